#include "archive/journal_commands.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <ostream>

#include "archive/archive_names.h"
#include "archive/job_line.h"
#include "archive/journal.h"
#include "archive/journal_verification.h"
#include "platform/console_text.h"

namespace lentar::archive {
namespace {

// The number of `digits` digits at `at` in `text`; nullopt for anything else.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
  if (text.size() < at + digits)
    return std::nullopt;
  int value = 0;
  const char* begin = text.data() + at;
  const auto [end, error] = std::from_chars(begin, begin + digits, value);
  if (error != std::errc() || end != begin + digits)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::time_t> JournalMoment(std::string_view time) {
  const auto year = Digits(time, 0, 4);
  const auto month = Digits(time, 5, 2);
  const auto day = Digits(time, 8, 2);
  const auto hour = Digits(time, 11, 2);
  const auto minute = Digits(time, 14, 2);
  const auto second = Digits(time, 17, 2);
  const auto offset_hours = Digits(time, 20, 2);
  const auto offset_minutes = Digits(time, 23, 2);
  if (time.size() != 25 || !year || !month || !day || !hour || !minute || !second ||
      !offset_hours || !offset_minutes || (time[19] != '+' && time[19] != '-')) {
    return std::nullopt;
  }
  std::tm utc{};
  utc.tm_year = *year - 1900;
  utc.tm_mon = *month - 1;
  utc.tm_mday = *day;
  utc.tm_hour = *hour;
  utc.tm_min = *minute;
  utc.tm_sec = *second;
  const long offset = (*offset_hours * 60L + *offset_minutes) * 60L;
  return ::timegm(&utc) - (time[19] == '+' ? offset : -offset);
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Counted(int count, const char* one, const char* more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

// `text` for the terminal: a name with a newline, a tab or an escape sequence in it adds
// no row or field to the list, and the terminal acts on none of it.
std::string Shown(std::string_view text) {
  return platform::ConsoleText(text);
}

// Whether `entry` is of the report `name` and from `from` on, where they are asked for.
bool IsListed(const JournalEntry& entry, const std::optional<std::time_t>& since, std::time_t from,
              const std::optional<std::string>& name) {
  if (name && !SameIgnoringCase(entry.report, *name))
    return false;
  const auto moment = JournalMoment(entry.time);
  return !since || (moment && *moment >= from);
}

// The time of `entry` as listed: its date and time of day, to the second.
std::string ListedTime(const JournalEntry& entry) {
  std::string time = entry.time.substr(0, 19);
  if (time.size() > 10)
    time[10] = ' ';
  return time;
}

// Where `entry`'s job was printed, with its CUPS job where it has one.
std::string ListedDestination(const JournalEntry& entry) {
  std::string destination = entry.destination;
  if (entry.cups_job != 0)
    destination += " (CUPS job " + std::to_string(entry.cups_job) + ")";
  return destination;
}

// How `entry`'s job ended, with the journals it links and the job it printed again.
std::string ListedOutcome(const JournalEntry& entry) {
  std::string outcome(IsRotation(entry) ? kRotated : archive::OutcomeName(entry.outcome));
  if (!entry.continues.empty())
    outcome += ", continues " + entry.continues;
  if (!entry.continued_in.empty())
    outcome += ", continued in " + entry.continued_in;
  if (entry.reprint_of != 0)
    outcome += ", again from line " + std::to_string(entry.reprint_of);
  if (!entry.message.empty())
    outcome += ": " + entry.message;
  return outcome;
}

// Writes the row of the list for `entry`, the journal's line `number`.
void WriteRow(std::ostream& out, const std::string& number, const JournalEntry& entry) {
  out << number << "\t" << Shown(ListedTime(entry)) << "\t" << Shown(entry.user) << "@"
      << Shown(entry.workstation) << "\t" << Shown(entry.report) << "\t"
      << Shown(ListedDestination(entry)) << "\t" << Counted(entry.pages, "page", "pages") << ", "
      << Counted(entry.documents, "document", "documents") << ", "
      << Counted(entry.copies, "copy", "copies") << "\t" << Shown(ListedOutcome(entry)) << "\t"
      << Shown(entry.files.empty() ? "" : entry.files.front().path) << "\n";
}

}  // namespace

std::optional<std::time_t> LocalDayStart(const std::string& date) {
  const auto year = Digits(date, 0, 4);
  const auto month = Digits(date, 5, 2);
  const auto day = Digits(date, 8, 2);
  if (date.size() != 10 || !year || !month || !day || date[4] != '-' || date[7] != '-' ||
      *month < 1 || *month > 12 || *day < 1 || *day > 31) {
    return std::nullopt;
  }
  std::tm local{};
  local.tm_year = *year - 1900;
  local.tm_mon = *month - 1;
  local.tm_mday = *day;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

void ListJournal(std::ostream& out, const std::string& directory,
                 const std::optional<std::time_t>& since, const std::optional<std::string>& name) {
  // The beginning of the day `since`, or of the earliest time.
  const std::time_t from = since.value_or(std::numeric_limits<std::time_t>::min());
  ForEachEntry(directory, [&](std::size_t line, const std::optional<JournalEntry>& read) {
    const std::string number = std::to_string(line);
    if (!read) {
      if (!since && !name)
        out << number << "\t(not a line of the journal)\n";
      return;
    }
    if (IsListed(*read, since, from, name))
      WriteRow(out, number, *read);
  });
}

bool ReportVerification(std::ostream& out, const std::string& directory,
                        const std::optional<std::string>& seal) {
  const archive::Verification verification = archive::VerifyArchive(directory, seal);
  for (const std::string& problem : verification.problems)
    out << Shown(problem) << "\n";
  for (const std::string& note : verification.notes)
    out << "note: " << note << "\n";
  const std::string counted = Counted(verification.lines, "line", "lines") + " and " +
                              Counted(verification.files, "file", "files");
  if (!verification.problems.empty()) {
    out << directory << ": "
        << Counted(static_cast<int>(verification.problems.size()), "fault", "faults")
        << " in the journal's " << counted << "\n";
    return false;
  }
  // The chain tells no more than that each line follows the one before it: what was removed
  // from its end, or a chain written anew, only a seal kept elsewhere tells.
  out << directory << ": the journal's " << counted
      << " are as they were written, each line after the one before it"
      << (seal ? ", up to the seal " + *seal : std::string()) << "; seal " << verification.seal
      << "\n";
  return true;
}

void RotateJournal(std::ostream& out, const std::string& directory) {
  const std::time_t now = std::time(nullptr);
  const std::string kept = RotatedJournalName(now);
  JournalWriter(directory).Rotate(kept, JobEntry({"", "", "", now, ""}));
  out << directory << ": the journal's lines are kept in " << kept << ", which " << kJournalName
      << " continues\n";
}

bool SealJournal(std::ostream& out, const std::string& directory) {
  const archive::Verification verification = archive::VerifyArchive(directory);
  if (!verification.problems.empty()) {
    for (const std::string& problem : verification.problems)
      out << Shown(problem) << "\n";
    out << directory << ": not sealed, the journal has faults (lentarctl archive verify)\n";
    return false;
  }
  out << directory << ": the journal's " << Counted(verification.lines, "line", "lines")
      << ", sealed: " << verification.seal << "\n";
  return true;
}

}  // namespace lentar::archive
