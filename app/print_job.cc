#include "app/print_job.h"

#include <algorithm>
#include <string_view>

#include "app/fatal.h"
#include "numbers/parse_integer.h"
#include "render/pixel_math.h"

namespace lentar {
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
      SpoolFile(environment.io),
      reader_(SpoolFile, [this] { FatalError("Nemohu číst soubor " + SpoolFileName); }) {}

void PrintJob::RunPrintJob() {
  CopiesLeft = 0;
  LoadSettings();
  SelectPrinter();
  renderer_.emplace(JobSettings, *printer_, [this] { return SpoolFile.AtEnd(); });
  do {
    PrintCopy();
    // A negative count ends the copies like 0 does, without running past the 32-bit range.
    CopiesLeft = std::max(CopiesLeft, 1) - 1;
  } while (CopiesLeft > 0);
  if (environment_.io.Erase(SpoolFileName) != 0) {
    FatalError("Nemohu zrušit soubor " + SpoolFileName);
  }
}

void PrintJob::LoadSettings() {
  const auto& arguments = environment_.arguments;
  if (arguments.size() != 2 || arguments[0] != "$")
    FatalMessage("Pro tisk z programu VERMIO.");
  SpoolFileName = arguments[1];
  JobSettings = settings::LoadSettings(
      environment_.settings_directory + settings::kSettingsFileName, environment_.io);
}

void PrintJob::SelectPrinter() {
  title_ = kApplicationTitle;
  // The window exists whether or not the dialog is run; after a confirmed choice it is
  // closed, otherwise it lives as long as the job.
  frmDialog.emplace(environment_.make_printer_dialog());
  std::optional<platform::PrinterSelection> chosen;
  if (JobSettings.AskPrinter) {
    chosen = frmDialog->dlgPrinter().Execute();
    if (!chosen)
      FatalMessage("Tisk zrušen.");
    frmDialog.reset();
  }
  printer_ = environment_.make_printer(SpoolFileName, chosen ? &*chosen : nullptr);
}

void PrintJob::PrintCopy() {
  const int open_error = SpoolFile.Open(SpoolFileName);
  if (open_error == 0)
    reader_.Prime();
  if (open_error != 0 || SpoolFile.FetchError() != 0) {
    FatalError("Nemohu otevřít soubor " + SpoolFileName);
  }
  ReadHeader();

  render::Renderer& renderer = *renderer_;
  renderer.BeginCopyDocument();
  render::PrintState& state = renderer.PrintState;
  while (!reader_.EndOfSpool) {
    state.CursorX = state.LeftMarginX;
    renderer.PrintLine(reader_.LineBuffer.bytes());
    state.CursorY = render::AddPixels(state.CursorY, state.LineHeight);
    ApplyPageBreakRule();
    reader_.ReadSpoolLine();
  }

  if (printer_->Printing())
    printer_->EndDoc();
  printer_->GetCanvas().ReleaseFont();
  if (SpoolFile.Close() != 0)
    FatalError("Nemohu zavřít soubor " + SpoolFileName);
}

void PrintJob::ReadHeader() {
  reader_.ReadSpoolLine();
  const spool::ShortString& line = reader_.LineBuffer;
  while (!reader_.EndOfSpool && !line.empty() && line[0] == '.') {
    // Only the first copy takes a copy count, and only until one other than 0 was given.
    if (CopiesLeft == 0 && StartsWith(line, ".ti"))
      CopiesLeft = ParseInteger(Text(line, 3));
    if (StartsWith(line, ".po"))
      renderer_->PrintState.PageOffset = ParseInteger(Text(line, 3));
    reader_.ReadSpoolLine();
  }
  // The landscape marker line is consumed whole before the copy's document begins.
  if (!reader_.EndOfSpool && !line.empty() && line[0] == kLandscapeMarker) {
    renderer_->PrintState.LandscapeFlag = true;
    printer_->SetOrientation(platform::Orientation::kLandscape);
    reader_.ReadSpoolLine();
  }
}

void PrintJob::ApplyPageBreakRule() {
  const render::PrintState& state = renderer_->PrintState;
  if (printer_->PageHeight() >= std::int64_t{state.CursorY} + state.LineHeight)
    return;
  // No page is started for a file that ends here, nor for a last line that is a single
  // control byte. A last line of one byte that puts something on paper does get the new
  // page: on this one it would be printed below the printable area and lost. A blank puts
  // nothing there unless underlined, and a page for it would stay empty.
  const std::uint8_t last = reader_.NextChar;
  const bool last_prints = last > kBlank || (last == kBlank && state.UnderlineFlag);
  if (!SpoolFile.AtEnd() || last_prints)
    renderer_->StartNewPage();
}

void PrintJob::EndOpenDocument() {
  if (printer_ && printer_->Printing())
    printer_->EndDoc();
}

}  // namespace lentar
