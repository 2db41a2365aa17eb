// The hand-off of a job from lentar.exe under Wine to the native agent of the same desktop:
// the variables that lentar.exe sets for the agent, the printer it names for it, and the
// lines that the two exchange on the loopback connection that lentar.exe listens on.
//
//   agent → lentar.exe   "take TOKEN"   the agent has started and takes the job
//   lentar.exe → agent   "go"           the job is the agent's: lentar.exe prints none of it
//   agent → lentar.exe   "exit CODE"    the job has ended with CODE
//
// A connection that ends without "exit" is an agent that died during the job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lentar::app {

// "PORT TOKEN": where lentar.exe listens (127.0.0.1:PORT) and the token of this one job.
inline constexpr char kHandOffVariable[] = "LENTAR_HANDOFF";
// The directory whose LENTAR98.INI the job takes instead of the one beside the agent.
inline constexpr char kSettingsDirectoryVariable[] = "LENTAR_SETTINGS_DIRECTORY";
// The native agent that lentar.exe hands its jobs to, instead of the installed one; empty
// for none.
inline constexpr char kNativeAgentVariable[] = "LENTAR_NATIVE_AGENT";
// The native agent as the lentar package installs it.
inline constexpr char kInstalledNativeAgent[] = "/usr/bin/lentar";

struct HandOffPoint {
  std::uint16_t port = 0;
  std::string token;  // 16 to 64 lower-case hexadecimal digits
};

std::string FormatHandOffPoint(const HandOffPoint& point);
// nullopt for a text that is no "PORT TOKEN".
std::optional<HandOffPoint> ParseHandOffPoint(std::string_view text);

// The lines, each with its line end.
std::string TakeLine(std::string_view token);
inline constexpr char kGoLine[] = "go\n";
std::string ExitLine(int code);
// The code of an "exit CODE" line (with or without its line end), nullopt for any other text.
std::optional<int> ParseExitLine(std::string_view line);

// The native agent's printer for lentar.exe's LENTAR_PRINTER: Wine's printers are the CUPS
// queues of the same names, and its default printer is the CUPS default destination.
struct NativePrinter {
  // False where lentar.exe prints the job itself: a kind of printer of its own (trace:).
  bool hands_off = false;
  // The native agent's LENTAR_PRINTER, cups:NAME for gdi:NAME; nullopt for the default
  // printer (the native configuration's, else the CUPS default).
  std::optional<std::string> printer;
};
NativePrinter NativePrinterFor(const std::optional<std::string>& windows_printer);

}  // namespace lentar::app
