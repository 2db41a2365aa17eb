/*
 * Builds the archive's dates and file names from a time and a report's name, without touching the
 * disk: whether a name is free is for the caller to find out. Every date goes through Formatted
 * and so follows the process's time zone.
 */
#include "archive/archive_names.h"

#include <cstdint>

#include "platform/utf8_character.h"

namespace lentar::archive {
namespace {

constexpr std::size_t kMaxNameBytes = 200;

std::tm LocalTime(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return local;
}

std::string Formatted(std::time_t time, const char* format) {
  const std::tm local = LocalTime(time);
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace

std::string JournalTime(std::time_t time) {
  // strftime's %z is "+0200"; ISO 8601's extended form, which the rest follows, has "+02:00".
  std::string text = Formatted(time, "%Y-%m-%dT%H:%M:%S%z");
  // strftime returns 0 when the text does not fit, which makes the string empty; size() - 2 would
  // then wrap around.
  if (text.size() < 5)
    return text;
  const std::size_t minutes = text.size() - 2;
  return text.substr(0, minutes) + ":" + text.substr(minutes);
}

std::string MonthDirectory(std::time_t time) {
  return Formatted(time, "%Y/%m");
}

std::string ReportFileName(std::string_view report) {
  std::string name;
  while (!report.empty()) {
    const std::size_t length = platform::Utf8CharacterLength(report);
    const auto byte = static_cast<std::uint8_t>(report[0]);
    // A length of 0 marks a byte that begins no UTF-8 character: that one byte is taken and
    // replaced, and reading resumes at the next.
    const bool plain = length > 1 || (length == 1 && byte >= 0x20 && byte != 0x7F && byte != '/');
    const std::size_t taken = length == 0 ? 1 : length;
    // Checked before appending, so that no character is cut in two: after 199 bytes a two-byte
    // character ends the name there.
    if (name.size() + (plain ? taken : 1) > kMaxNameBytes)
      break;
    if (plain)
      name.append(report.substr(0, taken));
    else
      name += '_';
    report.remove_prefix(taken);
  }
  return name;
}

std::string JobStem(std::time_t time, std::string_view report) {
  return Formatted(time, "%Y-%m-%d_%H%M%S_") + ReportFileName(report);
}

std::string RotatedJournalName(std::time_t time) {
  return Formatted(time, "journal-%Y%m%d-%H%M%S.jsonl");
}

std::string ArchiveFileName(const std::string& stem, int job, int document) {
  std::string name = stem;
  if (job > 1)
    name.append("-").append(std::to_string(job));
  if (document > 1)
    name.append(".").append(std::to_string(document));
  return name.append(".pdf");
}

}  // namespace lentar::archive
