/*
 * Turns the text arguments of the archive commands into calls on the archive's functions and their
 * results into exit codes. Each command loads the printer settings and takes the directory from
 * ArchiveDirectory, which throws when no archive is configured. Arguments that cannot be
 * understood end as a UsageError. Reprint also hands over two callbacks, one that makes a
 * destination for a journal entry and one that runs the agent on a kept spool file.
 */
#include "ctl/archive_front.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "app/posix_agent.h"
#include "archive/journal_commands.h"
#include "archive/reprint.h"
#include "ctl/temporary_directory.h"
#include "ctl/usage_error.h"
#include "printers/document_destination.h"

namespace lentar::ctl {
namespace {

namespace fs = std::filesystem;

// The whole text must be the number: "12" gives 12, while "12x", "-1", an empty text, "0" and a
// number too large for the type are refused.
std::size_t LineNumber(const std::string& text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number == 0)
    throw UsageError("not a line of the journal (a number from 1): " + text);
  return number;
}

}  // namespace

std::string ArchiveDirectory(const printers::PrinterSettings& settings) {
  const auto archive = settings.configuration.Find(config::kArchive);
  if (!archive)
    throw std::runtime_error("the configuration names no archive (archive = DIRECTORY)");
  return settings.PathOf(*archive);
}

int ListArchive(const CtlEnvironment& environment, const std::optional<std::string>& since,
                const std::optional<std::string>& name) {
  std::optional<std::time_t> from;
  if (since) {
    // The date is checked before the settings are loaded, so a mistyped one is reported even when
    // the configuration is faulty.
    from = archive::LocalDayStart(*since);
    if (!from)
      throw UsageError("not a date (YYYY-MM-DD): " + *since);
  }
  const std::string directory = ArchiveDirectory(printers::LoadPrinterSettings(environment.lookup));
  archive::ListJournal(environment.out, directory, from, name);
  return kDone;
}

// Only an invalid_argument from the verification itself becomes a usage error; the directory is
// found outside the try, so its errors pass unchanged.
int VerifyArchive(const CtlEnvironment& environment, const std::optional<std::string>& seal) {
  const std::string directory = ArchiveDirectory(printers::LoadPrinterSettings(environment.lookup));
  try {
    return archive::ReportVerification(environment.out, directory, seal) ? kDone : kFailed;
  } catch (const std::invalid_argument& error) {
    throw UsageError(error.what());
  }
}

int RotateArchive(const CtlEnvironment& environment) {
  const std::string directory = ArchiveDirectory(printers::LoadPrinterSettings(environment.lookup));
  archive::RotateJournal(environment.out, directory);
  return kDone;
}

int SealArchive(const CtlEnvironment& environment) {
  const std::string directory = ArchiveDirectory(printers::LoadPrinterSettings(environment.lookup));
  return archive::SealJournal(environment.out, directory) ? kDone : kFailed;
}

int Reprint(const CtlEnvironment& environment, const std::string& entry,
            const std::optional<std::string>& printer, const std::optional<std::string>& copies) {
  const std::size_t number = LineNumber(entry);
  int count = 1;
  if (copies) {
    const auto [end, error] =
        std::from_chars(copies->data(), copies->data() + copies->size(), count);
    // The type is signed, so "-2" parses and is stopped by the range; "2x" is stopped by the test
    // of the end.
    if (error != std::errc() || end != copies->data() + copies->size() || count < 1 || count > 999)
      throw UsageError("not a number of copies (1 to 999): " + *copies);
  }
  const printers::PrinterSettings settings = printers::LoadPrinterSettings(environment.lookup);
  // The empty origin marks a destination that no configuration file gave, so messages about it
  // name no file and line.
  const auto make_destination = [&](const archive::JournalEntry& original) {
    printers::DocumentDestination destination = printers::PdfDestination(
        settings, config::Setting{printer.value_or(original.destination), ""}, original.report);
    return archive::ReprintDestination{destination.name, std::move(destination.sink)};
  };
  // A failed job's report is printed again from its spool file as the agent prints one,
  // from a copy, so that the spool file kept stays as it is; the job is a line of its own.
  const auto print_kept_spool = [&](const std::string& spool,
                                    const archive::JournalEntry& original) {
    const TemporaryDirectory directory;
    const std::string copy = directory.path() + "/" + fs::path(spool).filename().string();
    fs::copy_file(spool, copy);
    const std::string destination = printer.value_or(original.destination);
    // The chosen destination takes the place of the environment's LENTAR_PRINTER for this run
    // alone; other variables are looked up as before.
    const printers::EnvironmentLookup lookup =
        [&environment, destination](const char* name) -> std::optional<std::string> {
      if (std::string_view(name) == "LENTAR_PRINTER")
        return destination;
      return environment.lookup(name);
    };
    // Every copy is a full run of the agent. With a count of 3, a failure in the second run gives
    // false and the third is not started, though the first has already run.
    for (int copy_number = 0; copy_number < count; ++copy_number) {
      if (copy_number > 0)
        fs::copy_file(spool, copy);
      // Success needs both an exit code of 0 and the copy gone. The next round relies on that,
      // since copy_file fails when its target exists.
      if (app::RunPosixAgent({environment.executable, "$", copy}, lookup) != 0 || fs::exists(copy))
        return false;
    }
    return true;
  };
  return archive::Reprint(environment.out, environment.err, ArchiveDirectory(settings), number,
                          count, make_destination, print_kept_spool)
             ? kDone
             : kFailed;
}

}  // namespace lentar::ctl
