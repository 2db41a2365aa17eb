/*
 * Turns "key = value" files into a map from each key to its value and origin, which callers query
 * through Find. Read and Check share one path: ReadFile loads a file and cuts it into lines,
 * ReadLine splits and stores each, and Fault decides whether a key and value are accepted. The two
 * differ in the findings pointer: null makes the first fault end the reading with an exception,
 * otherwise faults are collected and reading goes on. Files are taken in the order given, so that
 * a later file's setting replaces an earlier one.
 */
#include "config/configuration.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "paper/paper.h"

namespace lentar::config {
namespace {

// A configuration of more than this is not one that a person wrote.
constexpr std::size_t kMaxFileSize = 64 * 1024;
constexpr double kMaxMargin = 100;
constexpr char kBlanks[] = " \t";

// Gives a view into the caller's text, not a copy, so the result must not outlive it. Text of
// nothing but blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return {};
  // For "  a4 " the first and last non-blanks are at 2 and 3, so the length is 3 - 2 + 1 = 2.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted += '"';
  return quoted;
}

// The whole file, or the system's error code.
int ReadAll(platform::FileIo& io, const std::string& path, std::string& text) {
  platform::FileIo::Handle handle = 0;
  if (const int error = io.Open(path, handle); error != 0)
    return error;
  std::array<unsigned char, 4096> buffer;
  int error = 0;
  // The count starts at 1 only to enter the loop; a read that gives 0 bytes is the end of the
  // file.
  for (std::size_t count = 1; count > 0 && error == 0;) {
    error = io.Read(handle, buffer.data(), buffer.size(), count);
    text.append(reinterpret_cast<const char*>(buffer.data()), count);
    if (text.size() > kMaxFileSize)
      error = EFBIG;
  }
  // The handle is closed after a failed read too, and the read's error is the one reported when
  // both fail.
  const int close_error = io.Close(handle);
  return error != 0 ? error : close_error;
}

// Fault knows a key only by its row here: a key without one is refused as unknown. Check prints
// the rows in this order.
constexpr std::array kKeys{
    KeyDescription{kPrinter, "LENTAR_PRINTER", "the CUPS default destination, else PDF files",
                   "the printer every report goes to: cups:QUEUE, pdf:DIR or png:DIR"},
    KeyDescription{kPaper, "LENTAR_PAPER", "a4", "the paper of the PDF and PNG printers"},
    KeyDescription{kPdfMargins, "", "6.35",
                   "where the PDF and PNG printers' printable area begins, in millimetres from "
                   "the edges: one value, or four for the top, right, bottom and left"},
    KeyDescription{kPdfDirectory, "", "~/PDF",
                   "where the PDF files go when there is no CUPS printer"},
    KeyDescription{kArchive, "", "none",
                   "the archive: a PDF copy of every report printed, and the journal of the "
                   "jobs"},
    KeyDescription{kPreview, "", "never",
                   "always: the report's pages are shown before every job, to print or cancel"},
    KeyDescription{kNotify, "", "problems",
                   "which ends of jobs a notification tells: problems (a report printed to PDF "
                   "files for want of a printer, or waiting in a stopped queue) or all (every "
                   "report sent to a printer too)"},
};

// What is wrong with `value` for `key` on `system` (null for every key); empty when nothing
// is.
std::string Fault(std::string_view key, std::string_view value, const SystemKeys* system) {
  // The order of the tests matters: a key must be known and apply before its value is looked at,
  // and the tests below the empty one can count on a value. A printer's value gets no test of its
  // own here.
  if (std::none_of(kKeys.begin(), kKeys.end(),
                   [key](const KeyDescription& known) { return known.key == key; }))
    return "unknown key " + Quoted(key);
  if (system != nullptr &&
      std::find(system->keys.begin(), system->keys.end(), key) == system->keys.end()) {
    return "the key " + Quoted(key) + " does not apply on " + std::string(system->system);
  }
  if (value.empty())
    return "no value for " + Quoted(key);
  if (key == kPaper && !paper::SizeOfPaper(value))
    return paper::UnknownPaper(value);
  // Only the verdict is used; the setting keeps the text, not the parsed numbers.
  if (key == kPdfMargins && !ParseMargins(value)) {
    return "invalid pdf-margins " + Quoted(value) +
           " (millimetres from 0 to 100: one value, or four for the top, right, bottom and "
           "left)";
  }
  if (key == kPreview && value != kPreviewAlways && value != kPreviewNever)
    return "invalid preview " + Quoted(value) + " (always or never)";
  if (key == kNotify && value != kNotifyAll && value != kNotifyProblems)
    return "invalid notify " + Quoted(value) + " (all or problems)";
  // This looks at the form alone, not at whether the directory exists: "~/PDF" passes, "PDF" and
  // "~" do not.
  if ((key == kPdfDirectory || key == kArchive) && !value.starts_with('/') &&
      !value.starts_with("~/")) {
    return Quoted(value) + " is not an absolute directory";
  }
  return "";
}

}  // namespace

// "6.35" gives that inset on every side and "10 5 10 5" gives four; no values, two, three or more
// than four give nullopt.
std::optional<Margins> ParseMargins(std::string_view text) {
  std::vector<double> values;
  for (std::string_view rest = Trimmed(text); !rest.empty(); rest = Trimmed(rest)) {
    double value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    const std::size_t length = static_cast<std::size_t>(end - rest.data());
    // Written as a negated range so that "nan", which from_chars accepts, fails as well. A number
    // must end at a blank or at the end of the text: "5mm" and "6,35" are refused. The length test
    // comes first to keep rest[length] inside the view.
    if (error != std::errc() || !(value >= 0 && value <= kMaxMargin) ||
        (length < rest.size() && std::strchr(kBlanks, rest[length]) == nullptr)) {
      return std::nullopt;
    }
    values.push_back(value);
    rest.remove_prefix(length);
  }
  if (values.size() == 1)
    return Margins{values[0], values[0], values[0], values[0]};
  if (values.size() == 4)
    return Margins{values[0], values[1], values[2], values[3]};
  return std::nullopt;
}

std::span<const KeyDescription> Keys() {
  return kKeys;
}

// The pointer to the system's keys is kept, not a copy, and must stay valid while the files are
// read.
Configuration Configuration::Read(platform::FileIo& io, const std::vector<std::string>& paths,
                                  const SystemKeys* system) {
  Configuration configuration;
  configuration.system_ = system;
  for (const std::string& path : paths)
    configuration.ReadFile(io, path, nullptr);
  return configuration;
}

// The system's keys stay null here, so every known key is accepted.
Configuration Configuration::Check(platform::FileIo& io, const std::vector<std::string>& paths,
                                   Findings& findings) {
  Configuration configuration;
  for (const std::string& path : paths)
    configuration.ReadFile(io, path, &findings);
  return configuration;
}

std::optional<Setting> Configuration::Find(std::string_view key) const {
  const auto found = settings_.find(key);
  if (found == settings_.end())
    return std::nullopt;
  return found->second;
}

void Configuration::ReadFile(platform::FileIo& io, const std::string& path, Findings* findings) {
  std::string text;
  const int error = ReadAll(io, path, text);
  // A file that is not there, also for want of its directory, is a configuration not made.
  if (error == ENOENT || error == ENOTDIR) {
    if (findings != nullptr)
      findings->missing.push_back(path);
    return;
  }
  // With findings this returns to its caller, which must then leave the bad file or line itself.
  const auto fault = [findings](const std::string& message) {
    if (findings == nullptr)
      throw ConfigurationError(message);
    findings->faults.push_back(message);
  };
  if (error != 0) {
    fault(path + ": cannot be read: " + std::error_code(error, std::generic_category()).message());
    return;
  }
  // A file that failed to read is in neither list, and the check command shows it as unreadable by
  // that.
  if (findings != nullptr)
    findings->read.push_back(path);
  // The line of each key that the file gives: one given again is taken from its last line,
  // and named as a fault where faults are kept, since the earlier line looks as if it held.
  std::map<std::string, std::string, std::less<>> given;
  std::string_view rest = text;
  if (rest.starts_with("\xEF\xBB\xBF"))  // the byte order mark of some editors
    rest.remove_prefix(3);
  // Blank lines and comments count too, so that the number matches what an editor shows. A newline
  // at the end of the file starts no further line.
  for (int number = 1; !rest.empty(); ++number) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Files with CRLF line ends would otherwise fail ReadLine's test for control characters.
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    const std::string origin = path + ":" + std::to_string(number);
    try {
      const std::string key = ReadLine(line, origin);
      if (key.empty())
        continue;
      const auto [earlier, first] = given.try_emplace(key, origin);
      if (!first && findings != nullptr) {
        findings->faults.push_back(origin + ": the key \"" + key + "\" is given again, after " +
                                   earlier->second + "; this line is taken");
      }
      earlier->second = origin;
    } catch (const ConfigurationError& line_fault) {
      // ReadLine throws in both modes; this either throws the same message on to the caller of
      // Read or records it and lets the loop go on.
      fault(line_fault.what());
    }
  }
}

std::string Configuration::ReadLine(std::string_view line, const std::string& origin) {
  // A control character (a NUL, say) would cut a path short where the system takes it, or
  // hide the rest of a message.
  if (std::any_of(line.begin(), line.end(),
                  [](char c) { return (c >= 0 && c < ' ' && c != '\t') || c == '\x7f'; })) {
    throw ConfigurationError(origin + ": a control character in the line");
  }
  // The test above comes before this, so a control character in a comment is a fault too.
  line = Trimmed(line);
  if (line.empty() || line.starts_with('#'))
    return "";
  // The first "=" divides the line, so a value may hold more of them: "printer = pdf:/a=b" gives
  // the value "pdf:/a=b".
  const auto equals = line.find('=');
  if (equals == std::string_view::npos)
    throw ConfigurationError(origin + ": not \"key = value\": " + Quoted(line));
  const std::string_view key = Trimmed(line.substr(0, equals));
  const std::string_view value = Trimmed(line.substr(equals + 1));
  // Nothing is stored before this passes, so a bad line leaves an earlier value of its key in
  // force. An empty key fails here as unknown, which leaves the empty return to mean a line
  // without a setting.
  if (const std::string fault = Fault(key, value, system_); !fault.empty())
    throw ConfigurationError(origin + ": " + fault);
  settings_.insert_or_assign(std::string(key), Setting{std::string(value), origin});
  return std::string(key);
}

}  // namespace lentar::config
