#include "job/print_job.h"

#include "job/copies.h"
#include "job/copy_run.h"
#include "job/fatal.h"
#include "job/job_preview.h"
#include "job/spool_header.h"

namespace lentar::job {

PrintJob::PrintJob(JobEnvironment& environment, std::string& title)
    : environment_(environment), title_(title), spool_file_(environment.io) {}

void PrintJob::RunPrintJob() {
  job_.CopiesLeft = 0;
  LoadSettings();
  SelectPrinter();
  do {
    PrintCopy();
    ++copies_printed_;
    printer_->EndCopy();
  } while (--job_.CopiesLeft > 0);
  EndPrinterJob();
  // A job that the print server has not confirmed may still print, or may have failed: the
  // printer has told the user so, and the spool file stays for printing again if it did not.
  if (printer_->Outcome().state == platform::JobOutcome::State::kNotConfirmed)
    return;
  // Only the file that was printed is erased, and only as it was printed: a new report that
  // the host put under the same name in the meantime stays, and so does one it wrote into
  // the file itself after the last copy had read it.
  const spool::SpoolFile::Standing standing = spool_file_.StandingAt(job_.SpoolFileName);
  if (standing == spool::SpoolFile::Standing::kChanged)
    FatalError("Nemohu číst soubor " + job_.SpoolFileName);
  if (standing == spool::SpoolFile::Standing::kElsewhere ||
      environment_.io.Erase(job_.SpoolFileName) != 0) {
    FatalError("Nemohu zrušit soubor " + job_.SpoolFileName);
  }
}

void PrintJob::LoadSettings() {
  const auto& arguments = environment_.arguments;
  if (arguments.size() != 2 || arguments[0] != "$")
    FatalMessage("Pro tisk z programu VERMIO.");
  job_.SpoolFileName = arguments[1];
  job_.JobSettings = settings::LoadSettings(
      environment_.settings_directory + settings::kSettingsFileName, environment_.io);
}

void PrintJob::SelectPrinter() {
  title_ = kApplicationTitle;
  // The window exists whether or not the dialog is run; after a confirmed choice it is
  // closed, otherwise it lives as long as the job.
  job_.frmDialog.emplace(environment_.make_printer_dialog(job_.SpoolFileName));
  const bool ask = job_.JobSettings.AskPrinter;
  const bool preview_always = environment_.preview_always && environment_.preview_always();
  std::optional<platform::PrinterSelection> chosen;
  if (ask || preview_always) {
    // The dialog opens with the copies that the header asks for. A file that cannot be read
    // gives none, and is reported when the first copy reads it, as it would be without.
    const std::int32_t header_copies =
        ReadHeaderCopies(environment_.io, job_.SpoolFileName).value_or(0);
    // The preview reads the file that the job prints, and ends the job with the failure that
    // printing would meet, once the dialog or the preview has been left.
    std::optional<JobPreview> preview;
    if (environment_.preview_sheet) {
      preview.emplace(job_.JobSettings, job_.SpoolFileName, spool_file_, header_copies,
                      [this](const platform::PrinterSelection* selection) {
                        return environment_.preview_sheet(job_.SpoolFileName, selection);
                      });
    }
    platform::PrinterDialog& dialog = job_.frmDialog->dlgPrinter();
    bool confirmed = true;
    if (ask) {
      chosen =
          dialog.Execute(JobCopies(header_copies), {preview ? &*preview : nullptr, preview_always});
      confirmed = chosen.has_value();
    } else if (preview) {
      confirmed = dialog.Preview(*preview);
    }
    if (preview)
      preview->RethrowFailure();
    if (!confirmed)
      FatalMessage("Tisk zrušen.");
  }
  if (chosen) {
    job_.frmDialog.reset();
    // The copies confirmed are printed in place of the header's.
    dialog_copies_ = chosen->copies;
  }
  printer_ = environment_.make_printer(job_.SpoolFileName, chosen ? &*chosen : nullptr);
}

void PrintJob::PrintCopy() {
  CopyRun copy(job_.JobSettings, job_.SpoolFileName, spool_file_, job_.Line, job_.Render,
               *printer_);
  copy.Begin([this](std::int32_t header_copies) {
    // The copies are decided once, when the first copy has read its header (JobCopies makes
    // one at least): the headers of the copies after it count for nothing. The printer
    // learns which copy of how many begins before its document does.
    if (job_.CopiesLeft == 0)
      job_.CopiesLeft = JobCopies(header_copies, dialog_copies_);
    printer_->BeginCopy(copies_printed_ + 1, copies_printed_ + job_.CopiesLeft);
  });
  copy.PrintLines();
  copy.End();
}

void PrintJob::AbandonOpenDocument() {
  if (!printer_ || printer_job_ended_)
    return;
  if (printer_->Printing())
    printer_->AbandonDoc();
  EndPrinterJob();
}

void PrintJob::EndPrinterJob() {
  // Once, whether it is delivered or not: a job that the printer could not deliver is not
  // delivered again.
  printer_job_ended_ = true;
  printer_->EndJob();
}

}  // namespace lentar::job
