// The configuration files: a workplace's printer settings, the machine's in one file and the
// user's in another. One "key = value" a line; a line that begins with "#" is a comment.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace lentar::config {

// The keys.
inline constexpr char kPrinter[] = "printer";             // as LENTAR_PRINTER
inline constexpr char kPaper[] = "paper";                 // as LENTAR_PAPER
inline constexpr char kPdfMargins[] = "pdf-margins";      // millimetres, one value or four
inline constexpr char kPdfDirectory[] = "pdf-directory";  // of the default PDF printer
inline constexpr char kArchive[] = "archive";             // a PDF copy of every document
inline constexpr char kPreview[] = "preview";             // always, or never (the default)
inline constexpr char kNotify[] = "notify";               // which jobs' ends are told

// The values of kPreview: the preview shown before every job, or only when asked for.
inline constexpr char kPreviewAlways[] = "always";
inline constexpr char kPreviewNever[] = "never";

// The values of kNotify: every job sent to a queue is told, or only the news that a job went
// elsewhere than to the printer or waits (the default).
inline constexpr char kNotifyAll[] = "all";
inline constexpr char kNotifyProblems[] = "problems";

// What a key is, for a person checking a configuration.
struct KeyDescription {
  std::string_view key;
  std::string_view variable;       // the environment variable that goes over it; empty for none
  std::string_view default_value;  // what the agent takes without it, in words
  std::string_view meaning;
};

// Every key, in the order a person reads them.
std::span<const KeyDescription> Keys();

// The keys that mean something on a system, which is named in the fault of any other:
// "C:\ProgramData\lentar\lentar.conf:2: the key \"archive\" does not apply on Windows".
struct SystemKeys {
  std::string_view system;
  std::span<const std::string_view> keys;
};

// A file that cannot be read, or a line of it that is not understood. The message names the
// file and the line: "/etc/lentar/lentar.conf:3: unknown key \"papr\"".
class ConfigurationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value and where it was given: "FILE:LINE", or empty for one that no file gave.
struct Setting {
  std::string value;
  std::string origin;

  // `message` about the value, preceded by its origin when it has one.
  std::string Described(const std::string& message) const {
    return origin.empty() ? message : origin + ": " + message;
  }
};

// The insets of the printable area from the sheet's edges, in millimetres.
struct Margins {
  double top = 0;
  double right = 0;
  double bottom = 0;
  double left = 0;
};

// `text` as pdf-margins takes it: one number for every side, or four, blank-separated, for
// the top, right, bottom and left sides; each from 0 to 100. nullopt for anything else.
std::optional<Margins> ParseMargins(std::string_view text);

class Configuration {
 public:
  // Reads the files at `paths` in their order, a later file's values replacing those of an
  // earlier one; a file that does not exist gives nothing. Throws ConfigurationError for a
  // file that cannot be read, a line that is not "key = value", an unknown key, a key not of
  // `system` (where given: every key applies otherwise) or a value the key does not take.
  static Configuration Read(platform::FileIo& io, const std::vector<std::string>& paths,
                            const SystemKeys* system = nullptr);

  // What Check found: the files read, those that are not there, and every fault, each
  // naming its file and line as ConfigurationError's message does.
  struct Findings {
    std::vector<std::string> read;
    std::vector<std::string> missing;
    std::vector<std::string> faults;
  };
  // Reads the files as Read does, but goes on past a fault, keeping what it finds in
  // `findings`: the configuration of the lines without one. A key that a file gives twice
  // is a fault that names both lines (Read takes the last without a word).
  static Configuration Check(platform::FileIo& io, const std::vector<std::string>& paths,
                             Findings& findings);

  // The value of `key`; nullopt when no file gives it.
  std::optional<Setting> Find(std::string_view key) const;

 private:
  // Each fault goes to `findings` where it is given, else it is thrown.
  void ReadFile(platform::FileIo& io, const std::string& path, Findings* findings);
  // Takes the line's setting; returns its key, empty for a blank line or a comment.
  std::string ReadLine(std::string_view line, const std::string& origin);

  std::map<std::string, Setting, std::less<>> settings_;
  const SystemKeys* system_ = nullptr;
};

}  // namespace lentar::config
