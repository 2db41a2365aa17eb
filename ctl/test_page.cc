#include "ctl/test_page.h"

#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "app/posix_agent.h"
#include "config/configuration.h"
#include "ctl/temporary_directory.h"
#include "ctl/test_page_report.h"
#include "printers/printer_choice.h"
#include "render/renderer.h"
#include "settings/settings.h"
#include "system/executable_path.h"
#include "system/system_file_io.h"

namespace lentar::ctl {
namespace {

namespace fs = std::filesystem;

// The lines a page of `printer` holds for a report printed with `settings`: the renderer's
// own metrics and the job's page-break rule.
int LinesOfAPage(const settings::JobSettings& settings, platform::Printer& printer) {
  render::RenderState state;
  render::Renderer renderer(settings, state, printer, [] { return true; });
  renderer.SetupPageMetrics();
  const render::PrintState& metrics = state.PrintState;
  int lines = 0;
  std::int64_t y = metrics.CursorY;
  do {
    ++lines;
    y += metrics.LineHeight;
  } while (printer.PageHeight() >= y + metrics.LineHeight && lines < 10000);
  return lines;
}

}  // namespace

int PrintTestPage(const CtlEnvironment& environment, const std::optional<std::string>& printer) {
  const settings::JobSettings job_settings = settings::LoadSettings(
      system::DirectoryOf(environment.executable) + settings::kSettingsFileName,
      system::SystemFileIo());
  const TemporaryDirectory directory;
  // The page is no report of the office's: its job reads a configuration of its own, the
  // configuration files' keys but the archive, so that it leaves no copy and no line there.
  const std::string configuration = directory.path() + "/lentar.conf";
  {
    const config::Configuration read =
        printers::LoadPrinterSettings(environment.lookup).configuration;
    std::ofstream file(configuration);
    for (const config::KeyDescription& key : config::Keys()) {
      if (key.key == config::kArchive)
        continue;
      if (const auto setting = read.Find(key.key))
        file << key.key << " = " << setting->value << "\n";
    }
  }
  const printers::EnvironmentLookup lookup =
      [&environment, printer, configuration,
       user_configuration = directory.path()](const char* name) -> std::optional<std::string> {
    const std::string_view variable(name);
    if (printer && variable == "LENTAR_PRINTER")
      return printer;
    if (variable == "LENTAR_MACHINE_CONFIG")
      return configuration;
    if (variable == "XDG_CONFIG_HOME")
      return user_configuration;
    return environment.lookup(name);
  };
  const std::string spool = directory.path() + "/test-page.spl";
  TestPageFacts facts{"", job_settings.ScalePercent, job_settings.TopMargin,
                      job_settings.LeftMargin};
  int lines = 0;
  {
    const printers::PrinterSettings settings = printers::LoadPrinterSettings(lookup);
    if (const auto named = settings.Find("LENTAR_PRINTER", config::kPrinter))
      facts.printer = named->value;
    // A printer of the page's own, which prints nothing: the agent makes the job's.
    const auto measured = printers::ChoosePrinter(settings, spool, nullptr);
    lines = LinesOfAPage(job_settings, *measured);
  }
  std::ofstream(spool, std::ios::binary) << TestPageReport(lines, facts);
  const int exit_code = app::RunPosixAgent({environment.executable, "$", spool}, lookup);
  // The agent erases the report it printed; one that stays was not printed whole.
  if (exit_code != 0 || fs::exists(spool))
    return kFailed;
  environment.out << "The test page was printed (" << lines << " lines)\n";
  return kDone;
}

}  // namespace lentar::ctl
