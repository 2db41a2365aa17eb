// One print job, from the command line to the erased spool file: the settings, the printer
// choice, the copies, the spool file's header and the page-break rule.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/printer_selection_window.h"
#include "platform/file_io.h"
#include "platform/printer.h"
#include "platform/printer_dialog.h"
#include "render/print_state.h"
#include "settings/settings.h"
#include "spool/line_reader.h"
#include "spool/spool_file.h"

namespace lentar::job {

inline constexpr char kApplicationTitle[] = "Lentar04";

// Makes the printer setup dialog that the printer selection window owns, for the report at
// the spool path given.
using PrinterDialogFactory =
    std::function<std::unique_ptr<platform::PrinterDialog>(const std::string& spool_path)>;

// What the job takes from the platform.
struct JobEnvironment {
  std::vector<std::string> arguments;  // the command-line arguments after the program's name
  std::string settings_directory;      // the executable's directory, with its separator
  platform::FileIo& io;
  PrinterDialogFactory make_printer_dialog;
  // Makes the printer object the job prints on: the one the user chose in the printer setup
  // dialog, or the default one when `chosen` is null. Throws platform::PrinterError.
  std::function<std::unique_ptr<platform::Printer>(const std::string& spool_path,
                                                   const platform::PrinterSelection* chosen)>
      make_printer;
  // The sheet that the printer make_printer makes prints on, for the preview. Throws
  // platform::PrinterError as make_printer does. Where it is not given, no preview is shown.
  std::function<platform::PrinterSheet(const std::string& spool_path,
                                       const platform::PrinterSelection* chosen)>
      preview_sheet = {};
  // Whether the preview is to be shown before every job, also without the printer setup
  // dialog; not given for never.
  std::function<bool()> preview_always = {};
};

// The job's state under the names by which the host's behaviour describes it.
struct JobState {
  std::string SpoolFileName;  // the full path; only messages are cut
  settings::JobSettings JobSettings;
  std::int32_t CopiesLeft = 0;
  // The hidden printer selection window, from the printer choice until the job ends or the
  // choice is confirmed.
  std::optional<TfrmDialog> frmDialog;
  // The spool line being printed, which the line reader reads.
  spool::LineState Line;
  // The page being printed and the font description, which the renderer works on.
  render::RenderState Render;
};

class PrintJob {
 public:
  // `title` is the application title, the caption of every message box.
  PrintJob(JobEnvironment& environment, std::string& title);

  // Prints every copy and erases the spool file. Stops with FatalStop on a failure that the
  // agent reports itself, with any other exception on one it does not.
  void RunPrintJob();
  // Abandons the document left open by a stopped job (Printer::AbandonDoc: a printer that
  // makes its own documents discards it, one that prints as it draws ends it) and ends the
  // printer's job, which records the failure where the printer keeps a record. Throws the
  // printer's failure to end either.
  void AbandonOpenDocument();

 private:
  void LoadSettings();
  void SelectPrinter();
  // Prints a copy; the first decides the job's copies from its header (JobCopies).
  void PrintCopy();
  // Tells the printer that its job has ended, after the last copy or a stop.
  void EndPrinterJob();

  JobEnvironment& environment_;
  std::string& title_;
  JobState job_;
  spool::SpoolFile spool_file_;
  std::unique_ptr<platform::Printer> printer_;
  // The count of copies confirmed in the printer dialog; none where it was not run or asks
  // for none.
  std::optional<std::int32_t> dialog_copies_;
  int copies_printed_ = 0;  // the copies of the job printed so far
  bool printer_job_ended_ = false;
};

}  // namespace lentar::job
