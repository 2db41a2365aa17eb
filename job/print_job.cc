#include "job/print_job.h"

#include <algorithm>
#include <string_view>

#include "job/fatal.h"
#include "numbers/parse_integer.h"
#include "render/pixel_math.h"

namespace lentar::job {
namespace {

constexpr std::uint8_t kLandscapeMarker = 24;
constexpr std::uint8_t kBlank = 32;

std::string_view Text(const spool::ShortString& line, std::size_t from) {
  const auto bytes = line.bytes();
  if (from >= bytes.size())
    return {};
  return {reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from};
}

bool StartsWith(const spool::ShortString& line, std::string_view prefix) {
  return Text(line, 0).substr(0, prefix.size()) == prefix;
}

}  // namespace

PrintJob::PrintJob(JobEnvironment& environment, std::string& title)
    : environment_(environment),
      title_(title),
      spool_file_(environment.io),
      reader_(spool_file_, job_.Line,
              [this] { FatalError("Nemohu číst soubor " + job_.SpoolFileName); }) {}

void PrintJob::RunPrintJob() {
  job_.CopiesLeft = 0;
  LoadSettings();
  SelectPrinter();
  renderer_.emplace(job_.JobSettings, job_.Render, *printer_,
                    [this] { return spool_file_.AtEnd(); });
  do {
    PrintCopy();
    // A negative count ends the copies like 0 does, without running past the 32-bit range.
    job_.CopiesLeft = std::max(job_.CopiesLeft, 1) - 1;
  } while (job_.CopiesLeft > 0);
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
  job_.frmDialog.emplace(environment_.make_printer_dialog());
  std::optional<platform::PrinterSelection> chosen;
  if (job_.JobSettings.AskPrinter) {
    chosen = job_.frmDialog->dlgPrinter().Execute();
    if (!chosen)
      FatalMessage("Tisk zrušen.");
    job_.frmDialog.reset();
  }
  printer_ = environment_.make_printer(job_.SpoolFileName, chosen ? &*chosen : nullptr);
}

void PrintJob::PrintCopy() {
  const int open_error = spool_file_.Open(job_.SpoolFileName);
  if (open_error == 0)
    reader_.Prime();
  if (open_error != 0 || spool_file_.FetchError() != 0) {
    FatalError("Nemohu otevřít soubor " + job_.SpoolFileName);
  }
  ReadHeader();

  render::Renderer& renderer = *renderer_;
  renderer.BeginCopyDocument();
  render::PrintState& state = job_.Render.PrintState;
  while (!job_.Line.EndOfSpool) {
    state.CursorX = state.LeftMarginX;
    renderer.PrintLine(job_.Line.LineBuffer.bytes());
    state.CursorY = render::AddPixels(state.CursorY, state.LineHeight);
    ApplyPageBreakRule();
    reader_.ReadSpoolLine();
  }

  if (printer_->Printing())
    printer_->EndDoc();
  printer_->GetCanvas().ReleaseFont();
  if (spool_file_.Close() != 0)
    FatalError("Nemohu zavřít soubor " + job_.SpoolFileName);
}

void PrintJob::ReadHeader() {
  reader_.ReadSpoolLine();
  const spool::ShortString& line = job_.Line.LineBuffer;
  while (!job_.Line.EndOfSpool && !line.empty() && line[0] == '.') {
    // Only the first copy takes a copy count, and only until one other than 0 was given.
    if (job_.CopiesLeft == 0 && StartsWith(line, ".ti"))
      job_.CopiesLeft = numbers::ParseInteger(Text(line, 3));
    if (StartsWith(line, ".po"))
      job_.Render.PrintState.PageOffset = numbers::ParseInteger(Text(line, 3));
    reader_.ReadSpoolLine();
  }
  // The landscape marker line is consumed whole before the copy's document begins.
  if (!job_.Line.EndOfSpool && !line.empty() && line[0] == kLandscapeMarker) {
    job_.Render.PrintState.LandscapeFlag = true;
    printer_->SetOrientation(platform::Orientation::kLandscape);
    reader_.ReadSpoolLine();
  }
}

void PrintJob::ApplyPageBreakRule() {
  const render::PrintState& state = job_.Render.PrintState;
  if (printer_->PageHeight() >= std::int64_t{state.CursorY} + state.LineHeight)
    return;
  // No page is started for a file that ends here, nor for a last line that is a single
  // control byte. A last line of one byte that puts something on paper does get the new
  // page: on this one it would be printed below the printable area and lost. A blank puts
  // nothing there unless underlined, and a page for it would stay empty.
  const std::uint8_t last = job_.Line.NextChar;
  const bool last_prints = last > kBlank || (last == kBlank && state.UnderlineFlag);
  if (!spool_file_.AtEnd() || last_prints)
    renderer_->StartNewPage();
}

void PrintJob::EndOpenDocument() {
  if (printer_ && printer_->Printing())
    printer_->EndDoc();
}

}  // namespace lentar::job
