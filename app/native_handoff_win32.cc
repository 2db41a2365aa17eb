#include "app/native_handoff_win32.h"

#include <windows.h>

#include <chrono>
#include <cwctype>
#include <stdexcept>
#include <utility>

#include "app/handoff_listener_win32.h"
#include "app/handoff_protocol.h"
#include "app/program_entry.h"
#include "system/executable_path.h"
#include "system/win32/text_win32.h"
#include "system/win32/wine_win32.h"

namespace lentar::app {
namespace {

// How long a native agent, once started, may take to take the job. It takes it as it starts,
// in milliseconds; one that has not by then has failed, and is refused the job if it comes.
constexpr std::chrono::seconds kTakingTime(10);

constexpr char kPrinterVariable[] = "LENTAR_PRINTER";

// A variable of the native agent's environment: its value, or nullopt to leave it unset.
using Variable = std::pair<std::string, std::optional<std::string>>;

// The native agent's printer for the one of lentar.exe's own settings: LENTAR_PRINTER, else
// its configuration files' printer. nullopt where the files cannot be read: lentar.exe
// reports their fault itself.
std::optional<NativePrinter> HandedOverPrinter(const printers::EnvironmentLookup& lookup) {
  try {
    const auto named =
        printers::LoadPrinterSettings(lookup).Find(kPrinterVariable, config::kPrinter);
    return NativePrinterFor(named ? std::optional(named->value) : std::nullopt);
  } catch (const config::ConfigurationError&) {
    return std::nullopt;
  }
}

bool IsFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(system::Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string FullPath(const std::string& path) {
  const std::wstring wide = system::Utf8ToWide(path);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0)
      return path;
    if (length < full.size())
      return system::WideToUtf8(full.substr(0, length));
    full.resize(length);
  }
}

// `argument` quoted as the command line's parser splits it (backslashes doubled only
// before a quote).
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i]))
      return false;
  }
  return true;
}

// This process's environment block with `variables` set or removed.
std::wstring EnvironmentWith(const std::vector<Variable>& variables) {
  std::wstring block;
  wchar_t* const strings = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; entry != nullptr && *entry != L'\0';
       entry += std::wcslen(entry) + 1) {
    const std::wstring_view text(entry);
    // Names begin after a first "=" (the current directories of the drives, =C:=C:\...).
    const std::wstring_view name = text.substr(0, text.find(L'=', 1));
    bool replaced = false;
    for (const auto& variable : variables)
      replaced = replaced || SameName(name, system::Utf8ToWide(variable.first));
    if (!replaced)
      block.append(text).push_back(L'\0');
  }
  if (strings != nullptr)
    ::FreeEnvironmentStringsW(strings);
  for (const auto& [name, value] : variables) {
    if (value)
      block.append(system::Utf8ToWide(name + "=" + *value)).push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

// Starts the native agent at the Windows path `agent` as `lentar $ SPOOL` in `environment`.
// Wine runs it natively, and tells nothing of it after its start.
bool StartAgent(const std::string& agent, const std::string& spool, std::wstring environment) {
  const std::wstring application = system::Utf8ToWide(agent);
  std::wstring command = L"lentar $ " + Quoted(system::Utf8ToWide(spool));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup,
                        &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

}  // namespace

std::optional<int> HandOffToNativeAgent(const std::vector<std::string>& command_line,
                                        const printers::EnvironmentLookup& lookup,
                                        platform::Notifier& notifier,
                                        const platform::Catalogue& catalogue) {
  // A command line that is no job's is lentar.exe's to answer, as on Windows.
  if (command_line.size() != 3 || command_line[1] != "$" || !system::RunningUnderWine())
    return std::nullopt;
  const std::string agent = lookup(kNativeAgentVariable).value_or(kInstalledNativeAgent);
  const std::optional<NativePrinter> printer =
      agent.empty() ? std::nullopt : HandedOverPrinter(lookup);
  if (!printer || !printer->hands_off)
    return std::nullopt;
  // The spool file and the settings file beside lentar.exe, as the native agent names them.
  // A spool file that is not there is reported by lentar.exe under the host's name of it.
  const std::string spool = FullPath(command_line[2]);
  const auto agent_path = system::DosFileName(agent);
  const auto native_spool = system::UnixFileName(spool);
  const auto settings_directory =
      system::UnixFileName(system::DirectoryOf(ExecutableOf(command_line)));
  if (!agent_path || !IsFile(*agent_path) || !IsFile(spool) || !native_spool || !settings_directory)
    return std::nullopt;

  std::optional<HandOffListener> listener;
  try {
    listener.emplace();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  const std::wstring environment = EnvironmentWith({
      {kHandOffVariable, FormatHandOffPoint(listener->point())},
      {kSettingsDirectoryVariable, *settings_directory},
      {kPrinterVariable, printer->printer},
  });
  if (!StartAgent(*agent_path, *native_spool, environment) ||
      !listener->AwaitTaking(std::chrono::steady_clock::now() + kTakingTime))
    return std::nullopt;
  // The job is the agent's now, whatever becomes of it.
  if (const auto code = listener->AwaitExit())
    return code;
  std::string reason = "the native agent " + agent + " ended without confirming the job's end";
  if (IsFile(spool))
    reason += "; the spool file " + command_line[2] + " is kept";
  notifier.ShowError("Application Error",
                     catalogue.Translate("The Linux program lentar, to which the report was "
                                         "handed, ended before it told how printing went. The "
                                         "report may not have been printed: print it again; if "
                                         "this happens again, tell your administrator."),
                     reason);
  return 1;
}

}  // namespace lentar::app
