#include "ctl/check_command.h"
#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>

#include "app/handoff_protocol.h"
#include "archive/archive_error.h"
#include "archive/job_folders.h"
#include "config/configuration.h"
#include "printers/configuration_files.h"
#include "printers/printer_kinds.h"
#include "printers/printer_options.h"
#include "system/system_file_io.h"

namespace lentar::ctl {
namespace {

namespace fs = std::filesystem;

// What is wrong with the printer that the settings name; empty when nothing is. A print
// queue is asked for as a job asks for it, within the bound of a job's connection: a queue
// that the server does not have, or a server that does not answer, is a fault.
std::string PrinterFault(const printers::PrinterSettings& settings) {
  const auto named = settings.Find("LENTAR_PRINTER", config::kPrinter);
  if (!named)
    return "";
  const printers::PrinterName name = printers::ParsePrinterName(named->value);
  if (name.kind == nullptr)
    return named->Described(printers::UnknownPrinter(named->value));
  try {
    const std::string target = printers::TargetOf(settings, *named, *name.kind, name.target);
    std::error_code error;
    if (name.kind->target == printers::PrinterKind::Target::kPath &&
        !fs::is_directory(target, error))
      return named->Described("the printer's directory " + target + " is not there");
    if (name.kind->target == printers::PrinterKind::Target::kQueue && name.kind->sheet != nullptr) {
      const std::string no_spool;
      try {
        name.kind->sheet(target, printers::PrinterRequest{settings, no_spool, nullptr});
      } catch (const platform::PrinterError& unusable) {
        return named->Described(unusable.what());
      }
    }
  } catch (const platform::PrinterError& error) {
    return error.what();
  }
  return "";
}

// What is wrong with the archive's directory; empty when nothing is.
std::string ArchiveFault(const printers::PrinterSettings& settings) {
  const auto archive = settings.configuration.Find(config::kArchive);
  if (!archive)
    return "";
  try {
    const std::string directory = settings.PathOf(*archive);
    std::error_code error;
    if (!fs::is_directory(directory, error))
      return archive->Described("the archive " + directory + " is not there");
    // Where the next job of the user would write: the month's directories, the copy, the
    // journal.
    archive::ProbeArchive(directory, std::time(nullptr));
  } catch (const platform::PrinterError& error) {
    return error.what();
  } catch (const archive::ArchiveError& error) {
    return archive->Described("the archive cannot take a job: " + std::string(error.what()));
  }
  return "";
}

// Whether lentar.exe under Wine, run by this user, hands its jobs to this desktop's native
// agent: where the agent it looks for is a program.
std::string WineHandOff(const printers::EnvironmentLookup& lookup) {
  const std::string agent = lookup(app::kNativeAgentVariable).value_or(app::kInstalledNativeAgent);
  if (agent.empty())
    return "prints every job itself (" + std::string(app::kNativeAgentVariable) + " is empty)";
  if (::access(agent.c_str(), X_OK) == 0 && !fs::is_directory(agent))
    return "hands its jobs to " + agent;
  return "prints every job itself: " + agent + " is not installed";
}

// Puts `faults` in the order of their origins, "FILE:LINE: ...", the files in the order of
// `files` and their lines in theirs; those of no origin after them, in their order.
void SortByOrigin(std::vector<std::string>& faults, const std::vector<std::string>& files) {
  const auto origin = [&files](const std::string& fault) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!fault.starts_with(files[i] + ":"))
        continue;
      std::size_t line = 0;
      const char* begin = fault.data() + files[i].size() + 1;
      const auto [end, error] = std::from_chars(begin, fault.data() + fault.size(), line);
      if (error == std::errc() && end != begin && *end == ':')
        return std::pair{i, line};
    }
    return std::pair{files.size(), std::size_t{0}};
  };
  std::stable_sort(faults.begin(), faults.end(), [&](const std::string& a, const std::string& b) {
    return origin(a) < origin(b);
  });
}

}  // namespace

int Check(const CtlEnvironment& environment) {
  std::ostream& out = environment.out;
  config::Configuration::Findings findings;
  printers::PrinterSettings settings{
      environment.lookup,
      config::Configuration::Check(system::SystemFileIo(),
                                   printers::ConfigurationFiles(environment.lookup), findings),
      {}};
  out << "Configuration files, each later one over those before it:\n";
  for (const std::string& file : printers::ConfigurationFiles(environment.lookup)) {
    const bool read =
        std::find(findings.read.begin(), findings.read.end(), file) != findings.read.end();
    const bool missing =
        std::find(findings.missing.begin(), findings.missing.end(), file) != findings.missing.end();
    out << "  " << file << (read ? "" : missing ? " (not there)" : " (cannot be read)") << "\n";
  }
  out << "\nKeys:\n";
  for (const config::KeyDescription& key : config::Keys()) {
    const std::string variable(key.variable);
    auto from_environment = variable.empty() ? std::nullopt : environment.lookup(variable.c_str());
    // As the agent takes it: a variable set empty is not set.
    if (from_environment && from_environment->empty())
      from_environment.reset();
    const auto from_file = settings.configuration.Find(key.key);
    out << "  " << key.key << " = ";
    if (from_environment)
      out << *from_environment << "\n      from the environment, " << variable;
    else if (from_file)
      out << from_file->value << "\n      from " << from_file->origin;
    else
      out << key.default_value << "\n      the default";
    out << "\n      " << key.meaning << "\n";
  }
  out << "\nlentar.exe under Wine " << WineHandOff(environment.lookup) << ".\n";
  std::vector<std::string> faults = findings.faults;
  for (const std::string& fault : {PrinterFault(settings), ArchiveFault(settings)}) {
    if (!fault.empty())
      faults.push_back(fault);
  }
  try {
    printers::PageSetupFrom(settings, nullptr, 600);
  } catch (const platform::PrinterError& error) {
    faults.emplace_back(error.what());
  }
  if (faults.empty()) {
    out << "\nNo faults.\n";
    return kDone;
  }
  SortByOrigin(faults, printers::ConfigurationFiles(environment.lookup));
  out << "\nFaults:\n";
  for (const std::string& fault : faults)
    out << "  " << fault << "\n";
  return kFailed;
}

}  // namespace lentar::ctl
