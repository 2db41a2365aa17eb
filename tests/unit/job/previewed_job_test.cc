// A job whose printer setup dialog shows the preview, or that shows it before printing
// without the dialog: its "Tisk" prints what the job prints without it; cancelling it cancels
// the job; the spool file is read again for printing, with the checks of every reading, and
// a failure met by the preview ends the job as printing would end it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/application.h"
#include "tests/support/memory_file_io.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/trace_capture.h"

namespace lentar::testing {
namespace {

constexpr char kSpoolPath[] = "job.spl";
// Two pages, a line with an LF inside it, a drawn byte.
constexpr char kSpool[] =
    "A\r\n\x0C"
    "B\nC\r\n\xDA\r\n";
const std::string kPrefix = "Lentar04: Chyba: ";

// Lays the report out and draws every page of it whenever it is shown, then answers.
class PreviewingDialog final : public platform::PrinterDialog {
 public:
  // Keeps in `pages` what the preview drew of each page.
  PreviewingDialog(bool print, std::vector<std::string>& pages,
                   std::function<void(platform::ReportPreview*, bool)> shown)
      : print_(print), pages_(pages), shown_(std::move(shown)) {}

  std::optional<platform::PrinterSelection> Execute(
      std::int32_t, const platform::PreviewOffer& preview) override {
    platform::PrinterSelection selection;
    selection.printer = "trace:-";
    if (preview.report != nullptr)
      Look(*preview.report, &selection);
    shown_(preview.report, preview.always);
    if (!print_)
      return std::nullopt;
    return selection;
  }
  bool Preview(platform::ReportPreview& report) override {
    Look(report, nullptr);
    shown_(&report, true);
    return print_;
  }

 private:
  void Look(platform::ReportPreview& report, const platform::PrinterSelection* chosen) {
    TraceCapture canvas;
    const auto layout = report.LayOut(
        chosen, [&](int) -> platform::Canvas& { return canvas.printer().GetCanvas(); });
    if (!layout)
      return;
    canvas.printer().BeginDoc();
    canvas.Take();
    for (std::size_t page = 0; page < layout->pages.size(); ++page) {
      if (!report.DrawPage(page, canvas.printer().GetCanvas()))
        return;
      pages_.push_back(canvas.Take());
    }
  }

  bool print_;
  std::vector<std::string>& pages_;
  std::function<void(platform::ReportPreview*, bool)> shown_;
};

// "lentar $ job.spl" over files in memory, printing on the trace printer.
struct Job {
  explicit Job(const std::string& spool, bool ask_printer = true) {
    io.files[kSpoolPath] = spool;
    io.files["LENTAR98.INI"] = ask_printer ? "97,0,0,0,1" : "97,0,0,0,0";
  }

  // Runs the job; the dialog answers `print` after the preview. `preview_always` is the
  // configuration's preview; `with_sheets` false leaves the preview out.
  int Run(bool print = true, bool preview_always = false, bool with_sheets = true) {
    job::JobEnvironment environment{
        .arguments = {"$", kSpoolPath},
        .settings_directory = "",
        .io = io,
        .make_printer_dialog =
            [&](const std::string&) {
              return std::make_unique<PreviewingDialog>(
                  print, pages, [this](platform::ReportPreview* report, bool always) {
                    offered.push_back(report != nullptr);
                    always_offered = always;
                    reads_after_preview = io.reads;
                    if (after_preview)
                      after_preview();
                  });
            },
        .make_printer = [this](const std::string&, const platform::PrinterSelection*)
            -> std::unique_ptr<platform::Printer> { return capture.NewPrinter(); },
    };
    if (with_sheets) {
      environment.preview_sheet = [](const std::string&, const platform::PrinterSelection*) {
        const backends::trace::TraceDevice device;
        platform::PrinterSheet sheet;
        sheet.setup.dpi = device.dpi;
        sheet.printable_width = device.width;
        sheet.printable_height = device.height;
        return sheet;
      };
    }
    environment.preview_always = [preview_always] { return preview_always; };
    return job::RunAgent(environment, notifier, platform::EnglishOnly(), "lentar");
  }

  std::string Shown() const {
    std::string shown;
    for (const std::string& message : notifier.messages)
      shown += message + "\n";
    return shown;
  }

  MemoryFileIo io;
  RecordingNotifier notifier;
  TraceCapture capture;
  std::vector<std::string> pages;  // what the preview drew of each page
  std::vector<bool> offered;       // for each showing, whether a preview was offered
  bool always_offered = false;
  int reads_after_preview = 0;
  std::function<void()> after_preview;  // what happens to the file once it has been shown
};

// What the job prints without the dialog.
std::string PrintedWithoutDialog(const std::string& spool) {
  Job job(spool, false);
  EXPECT_EQ(job.Run(), 0);
  return job.capture.Text();
}

TEST(PreviewedJob, TiskPrintsWhatTheJobPrintsWithoutThePreview) {
  struct Case {
    const char* name;
    bool ask_printer;
    bool preview_always;
  };
  const Case cases[] = {
      {"the dialog's Náhled", true, false},
      {"preview = always, after the dialog", true, true},
      {"preview = always, without the dialog", false, true},
  };
  const std::string printed = PrintedWithoutDialog(kSpool);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job(kSpool, c.ask_printer);
    EXPECT_EQ(job.Run(true, c.preview_always), 0) << job.Shown();
    EXPECT_EQ(job.Shown(), "");
    EXPECT_EQ(job.offered, std::vector<bool>{true});
    EXPECT_EQ(job.always_offered, c.preview_always);
    EXPECT_EQ(job.capture.Text(), printed);
    EXPECT_FALSE(job.io.files.contains(kSpoolPath));
    // The preview drew the pages that were printed, each as it was printed.
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_NE(printed.find("\npage\n" + job.pages[1] + "end\n"), std::string::npos);
  }
}

// Cancelling the preview cancels the job as the dialog's Cancel does.
TEST(PreviewedJob, CancellingThePreviewCancelsTheJob) {
  for (const bool ask_printer : {true, false}) {
    SCOPED_TRACE(ask_printer ? "with the dialog" : "without the dialog");
    Job job(kSpool, ask_printer);
    EXPECT_EQ(job.Run(false, !ask_printer), 0);
    EXPECT_EQ(job.Shown(), "Lentar04: Tisk zrušen.\n");
    EXPECT_EQ(job.capture.Text(), "");
    EXPECT_TRUE(job.io.files.contains(kSpoolPath));
  }
}

// Without preview = always and without the dialog nothing is shown; without sheets to lay
// the report out on (a system without the preview), the dialog offers none and preview =
// always changes nothing.
TEST(PreviewedJob, NoPreviewWhereNoneIsAskedForOrCanBeShown) {
  const std::string printed = PrintedWithoutDialog(kSpool);
  Job quiet(kSpool, false);
  EXPECT_EQ(quiet.Run(), 0);
  EXPECT_TRUE(quiet.offered.empty());

  Job without_sheets(kSpool, false);
  EXPECT_EQ(without_sheets.Run(false, true, false), 0);
  EXPECT_TRUE(without_sheets.offered.empty());
  EXPECT_EQ(without_sheets.capture.Text(), printed);

  Job dialog_without_sheets(kSpool, true);
  EXPECT_EQ(dialog_without_sheets.Run(true, true, false), 0);
  EXPECT_EQ(dialog_without_sheets.offered, std::vector<bool>{false});
  EXPECT_EQ(dialog_without_sheets.capture.Text(), printed);
}

// The file is read again for printing: one that replaces it or is cut short once the
// preview has read it is what the job finds as it finds it between copies.
TEST(PreviewedJob, TheFileIsReadAgainWithTheChecksOfEveryReading) {
  struct Case {
    const char* name;
    std::function<void(MemoryFileIo&)> change;
    std::string shown;
    bool nothing_printed;
  };
  const Case cases[] = {
      {"replaced", [](MemoryFileIo& io) { io.Replace(kSpoolPath, "new report\r\n"); },
       kPrefix + "Nemohu otevřít soubor job.spl\n", true},
      {"cut short", [](MemoryFileIo& io) { io.files[kSpoolPath].resize(4); },
       kPrefix + "Nemohu číst soubor job.spl\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job(kSpool);
    job.after_preview = [&] { c.change(job.io); };
    EXPECT_EQ(job.Run(), 0);
    EXPECT_EQ(job.Shown(), c.shown);
    EXPECT_TRUE(job.io.files.contains(kSpoolPath));
    if (c.nothing_printed) {
      EXPECT_EQ(job.capture.Text(), "");
    }
  }
}

// A failure that the preview meets ends the job once the dialog has been left, with the
// message that printing would have given, not as a cancelled job: nothing is printed and the
// spool file stays. Every read of the preview fails in turn.
TEST(PreviewedJob, AFailureOfThePreviewEndsTheJobAsPrintingWould) {
  Job missing(kSpool);
  missing.io.files.erase(kSpoolPath);
  EXPECT_EQ(missing.Run(false), 0);
  EXPECT_EQ(missing.Shown(), kPrefix + "Nemohu otevřít soubor job.spl\n");

  Job clean(kSpool);
  clean.io.chunk_size = 1;  // one read a byte
  int reads_before_preview = 0;
  ASSERT_EQ(clean.Run(), 0);
  {
    // The reads before the preview: the settings and the header's count.
    Job before(kSpool);
    before.io.chunk_size = 1;
    ASSERT_EQ(before.Run(true, false, false), 0);
    reads_before_preview = before.reads_after_preview;
  }
  ASSERT_GT(clean.reads_after_preview, reads_before_preview);
  const std::vector<std::string> reported{
      kPrefix + "Nemohu otevřít soubor job.spl\n",
      kPrefix + "Nemohu číst soubor job.spl\n",
      "Application Error: read error in the spool file: Input/output error\n",
  };
  for (int n = reads_before_preview + 1; n <= clean.reads_after_preview; ++n) {
    SCOPED_TRACE("read " + std::to_string(n) + " fails");
    Job job(kSpool);
    job.io.chunk_size = 1;
    job.io.fail_read_number = n;
    job.Run();
    EXPECT_NE(std::find(reported.begin(), reported.end(), job.Shown()), reported.end())
        << job.Shown();
    EXPECT_EQ(job.capture.Text(), "");
    EXPECT_TRUE(job.io.files.contains(kSpoolPath));
  }
}

}  // namespace
}  // namespace lentar::testing
