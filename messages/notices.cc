/*
 * Builds the summary, body and standard error line that tell a user how a print job ended, from
 * facts the caller passes in. Texts are translated first and filled afterwards, so the catalogue
 * is asked for the template with its placeholders, not for the finished sentence. The counted
 * texts take their plural form and their number from the same value. Nothing is shown or written
 * here: each notice is returned to the caller, and no state is kept between calls.
 */
#include "messages/notices.h"

#include <cstdint>
#include <string>
#include <utility>

#include "messages/failure_explanation.h"
#include "messages/placeholders.h"

namespace lentar::messages {
namespace {

// A notification names this many files at most; more are told by their directory and
// their number.
constexpr std::size_t kFilesNamed = 3;

// The separator goes in only once some text has been gathered, so there is none at the front or at
// the end, and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts)
    joined.append(joined.empty() ? "" : separator).append(part);
  return joined;
}

// `text`, the form of a text "{count} ..." for `count`, with the count filled in.
std::string WithCount(const std::string& text, std::uint64_t count) {
  // The temporary number string lives until the whole expression ends, which outlasts the view of
  // it that is passed along.
  return Filled(text, {{"count", std::to_string(count)}});
}

// What the queue's state reason `keyword` says, as a clerk would say it; the keyword itself
// for one of no such words, and empty for "none".
std::string ReasonText(std::string_view keyword, const platform::Catalogue& catalogue) {
  // The severity that a printer may add to a reason changes nothing of what it says.
  for (const std::string_view severity : {"-error", "-warning", "-report"}) {
    // The suffix has to go before the comparisons below, which know bare keywords only:
    // "media-empty-warning" becomes "media-empty" and is told as "out of paper".
    if (keyword.ends_with(severity))
      keyword.remove_suffix(severity.size());
  }
  // A paused queue is what the notice says already, that the printer is stopped.
  if (keyword == "none" || keyword == "paused")
    return "";
  if (keyword == "media-empty")
    return catalogue.Translate("out of paper");
  if (keyword == "media-needed")
    return catalogue.Translate("paper needed");
  if (keyword == "media-jam")
    return catalogue.Translate("paper jam");
  if (keyword == "toner-empty")
    return catalogue.Translate("out of toner");
  if (keyword == "marker-supply-empty")
    return catalogue.Translate("out of ink or toner");
  if (keyword == "door-open")
    return catalogue.Translate("a door is open");
  if (keyword == "cover-open")
    return catalogue.Translate("the cover is open");
  if (keyword == "offline")
    return catalogue.Translate("offline");
  // An unlisted keyword comes back untranslated and without its severity: "fuser-over-temp-error"
  // gives "fuser-over-temp".
  return std::string(keyword);
}

// The line of standard error of the notice `summary`: `body`.
std::string LineOf(const std::string& summary, const std::string& body) {
  // Expects a body that reads as a single line, since it is copied unchanged.
  return "lentar: " + summary + ": " + body + "\n";
}

}  // namespace

Notice FallbackNotice(const platform::PrinterFailure& why, const std::vector<std::string>& files,
                      const platform::Catalogue& catalogue) {
  const std::string reason = ReasonInOneLine(why, catalogue);
  Notice notice;
  notice.summary =
      catalogue.TranslatePlural("Printed to a PDF file", "Printed to PDF files", files.size());
  std::string named;
  // With three files the body lists all three, one below the other; with four it gives the count
  // and the directory. The branch also guarantees that `files` is not empty when its first element
  // is read below.
  if (files.size() <= kFilesNamed) {
    named = Joined(files, "\n");
  } else {
    const std::string& first = files.front();
    // The directory is taken from the first file alone and stands for all of them, so the files
    // must share one. The final slash is cut off too: "/tmp/out/a.pdf" gives "/tmp/out".
    named = Filled(catalogue.TranslatePlural("{count} file in {directory}",
                                             "{count} files in {directory}", files.size()),
                   {{"count", std::to_string(files.size())},
                    {"directory", first.substr(0, first.find_last_of('/'))}});
  }
  notice.body =
      Filled(catalogue.Translate("No CUPS printer: {reason}"), {{"reason", reason}}) + "\n" + named;
  // Built from a text of its own rather than with LineOf, because the body holds a line break.
  // Every file is named here, however many there are.
  notice.line =
      Filled(catalogue.TranslatePlural("lentar: no CUPS printer ({reason}); printed to the PDF "
                                       "file {files}",
                                       "lentar: no CUPS printer ({reason}); printed to the PDF "
                                       "files {files}",
                                       files.size()),
             {{"reason", reason}, {"files", Joined(files, ", ")}}) +
      "\n";
  return notice;
}

// The queue's own message comes first, then the reasons in the order given.
Notice StoppedQueueNotice(std::string_view report, const platform::JobOutcome& outcome,
                          const platform::Catalogue& catalogue) {
  std::vector<std::string> why;
  if (!outcome.queue_message.empty())
    why.push_back(outcome.queue_message);
  for (const std::string& keyword : outcome.queue_reasons) {
    // Reasons that translate to nothing, such as "paused", are dropped here; otherwise they would
    // leave stray separators in the joined text.
    if (std::string text = ReasonText(keyword, catalogue); !text.empty())
      why.push_back(std::move(text));
  }
  Notice notice;
  notice.summary =
      Filled(catalogue.Translate("The report {report} waits in the queue of the printer {queue}"),
             {{"report", report}, {"queue", outcome.queue}});
  // Without any reason a separate sentence is used, so no colon is left with nothing after it. For
  // an empty message and the reasons "paused" and "media-empty-warning", the body begins "The
  // printer is stopped: out of paper."
  notice.body =
      why.empty()
          ? catalogue.Translate(
                "The printer is stopped. The report prints when the printer is started again.")
          : Filled(catalogue.Translate("The printer is stopped: {why}. The report prints when "
                                       "the printer is started again."),
                   {{"why", Joined(why, "; ")}});
  notice.line = LineOf(notice.summary, notice.body);
  return notice;
}

Notice NotConfirmedNotice(std::string_view report, const platform::JobOutcome& outcome,
                          const platform::Catalogue& catalogue) {
  Notice notice;
  notice.summary =
      Filled(catalogue.Translate("The printer {queue} has not confirmed the report {report}"),
             {{"report", report}, {"queue", outcome.queue}});
  // The job number is in the body, and so reaches the standard error line as well.
  notice.body = Filled(catalogue.Translate("The print server did not say whether job {job} "
                                           "printed. It may still print: look at the printer "
                                           "before printing the report again."),
                       {{"job", std::to_string(outcome.job_id)}});
  notice.line = LineOf(notice.summary, notice.body);
  return notice;
}

Notice SentNotice(std::string_view report, std::string_view queue, int pages, int copies,
                  const platform::Catalogue& catalogue) {
  Notice notice;
  notice.summary =
      Filled(catalogue.Translate("The report {report} was sent to the printer {queue}"),
             {{"report", report}, {"queue", queue}});
  // Neither number may be negative: the conversion to unsigned would turn -1 into an enormous
  // count.
  const auto page_count = static_cast<std::uint64_t>(pages);
  const auto copy_count = static_cast<std::uint64_t>(copies);
  // Pages and copies are counted apart, each with its own plural form, and are not multiplied: 3
  // pages in 1 copy read "3 pages, 1 copy" in English.
  notice.body = WithCount(catalogue.TranslatePlural("{count} page", "{count} pages", page_count),
                          page_count) +
                ", " +
                WithCount(catalogue.TranslatePlural("{count} copy", "{count} copies", copy_count),
                          copy_count);
  notice.line = LineOf(notice.summary, notice.body);
  return notice;
}

}  // namespace lentar::messages
