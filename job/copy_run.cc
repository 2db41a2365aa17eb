#include "job/copy_run.h"

#include <algorithm>

#include "job/fatal.h"
#include "job/spool_header.h"
#include "render/pixel_math.h"

namespace lentar::job {
namespace {

constexpr std::uint8_t kLandscapeMarker = 24;
constexpr std::uint8_t kBlank = 32;

}  // namespace

CopyRun::CopyRun(const settings::JobSettings& settings, const std::string& spool_name,
                 spool::SpoolFile& file, spool::LineState& line, render::RenderState& render,
                 platform::Printer& printer)
    : spool_name_(spool_name),
      file_(file),
      line_(line),
      render_(render),
      printer_(printer),
      reader_(file, line, [this] { Unreadable(); }),
      renderer_(settings, render, printer, [this] { return file_.AtEnd(); }) {}

std::int32_t CopyRun::Begin(const std::function<void(std::int32_t)>& before_document) {
  const int open_error = file_.Open(spool_name_);
  if (open_error == 0)
    reader_.Prime();
  if (open_error != 0 || file_.FetchError() != 0)
    Unopenable();
  const std::int32_t copies = ReadHeader();
  if (before_document)
    before_document(copies);
  renderer_.BeginCopyDocument();
  return copies;
}

void CopyRun::Resume(const Place& place) {
  if (file_.Open(spool_name_) != 0)
    Unopenable();
  // The look-ahead was read there already, and is taken as it was.
  if (file_.Skip(place.position) != 0)
    Unreadable();
  line_.NextChar = place.next_char;
  line_.EndOfSpool = false;
  reader_.ReadSpoolLine();
}

void CopyRun::PrintLines(const std::function<bool()>& go_on) {
  render::PrintState& state = render_.PrintState;
  while (!line_.EndOfSpool) {
    state.CursorX = state.LeftMarginX;
    renderer_.PrintLine(line_.LineBuffer.bytes());
    state.CursorY = render::AddPixels(state.CursorY, state.LineHeight);
    ApplyPageBreakRule();
    if (go_on && !go_on())
      return;
    reader_.ReadSpoolLine();
  }
}

void CopyRun::End() {
  if (printer_.Printing())
    printer_.EndDoc();
  printer_.GetCanvas().ReleaseFont();
  if (file_.Close() != 0)
    FatalError("Nemohu zavřít soubor " + spool_name_);
}

std::int32_t CopyRun::ReadHeader() {
  std::int32_t copies = 0;
  ReadHeaderLines(reader_, line_, [&](const spool::ShortString& header) {
    TakeCopies(header, copies);
    if (const auto offset = HeaderValue(header, ".po"))
      render_.PrintState.PageOffset = *offset;
  });
  // The landscape marker line is consumed whole before the copy's document begins.
  const spool::ShortString& line = line_.LineBuffer;
  if (!line_.EndOfSpool && !line.empty() && line[0] == kLandscapeMarker) {
    render_.PrintState.LandscapeFlag = true;
    printer_.SetOrientation(platform::Orientation::kLandscape);
    reader_.ReadSpoolLine();
  }
  return copies;
}

void CopyRun::ApplyPageBreakRule() {
  const render::PrintState& state = render_.PrintState;
  if (printer_.PageHeight() >= std::int64_t{state.CursorY} + state.LineHeight)
    return;
  // No page is started for a file that ends here, nor for a last line that is a single
  // control byte. A last line of one byte that puts something on paper does get the new
  // page: on this one it would be printed below the printable area and lost. A blank puts
  // nothing there unless underlined, and a page for it would stay empty.
  const std::uint8_t last = line_.NextChar;
  const bool last_prints = last > kBlank || (last == kBlank && state.UnderlineFlag);
  if (!file_.AtEnd() || last_prints)
    renderer_.StartNewPage();
}

void CopyRun::Unopenable() const {
  FatalError("Nemohu otevřít soubor " + spool_name_);
}

void CopyRun::Unreadable() const {
  FatalError("Nemohu číst soubor " + spool_name_);
}

}  // namespace lentar::job
