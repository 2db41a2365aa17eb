// The printer that the preview prints the report on: it lays the report out on the sheet of
// the printer that is to print it, measuring with the preview's canvas, finds the pages and
// what of each falls outside the printable area, and draws one page on that canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/document_state.h"
#include "platform/forwarding_canvas.h"
#include "platform/printer.h"
#include "platform/report_preview.h"

namespace lentar::job {

class PreviewPrinter final : public platform::Printer, private platform::ForwardingCanvas {
 public:
  // What the canvas was given last, which a canvas keeps from call to call.
  struct CanvasChoices {
    enum class Font { kNone, kPoints, kMade };

    bool has_point_font = false;  // SetPointFont was called
    std::string point_face;
    int points = 0;
    Font current = Font::kNone;  // the font the canvas prints in
    platform::LogFont font;      // the one made last
    platform::CanvasState pen_and_brush;
  };

  // The printer's state between two of its calls: what the preview goes on from.
  struct State {
    platform::DocumentState document;
    int pages = 0;      // begun since the copy began
    int documents = 0;  // begun since the copy began
    int page_in_document = 0;
    CanvasChoices canvas;
  };

  // Prints on `sheet`. `page_begins` is told before each page of the copy begins while the
  // printer lays the report out.
  PreviewPrinter(platform::PrinterSheet sheet, std::function<void()> page_begins);

  // From now on the printer measures with `canvas` and draws nothing: the pages it begins
  // are added to `pages`, each with what of it falls outside the printable area. It begins
  // with a fresh state, as a printer does for a job.
  void LayOut(platform::Canvas& canvas, std::vector<platform::PreviewPage>& pages);
  // From now on the printer goes on from `state` and draws the page `ordinal` of the copy
  // (from 1) on `canvas`, on which that page is begun: the other pages are drawn nowhere. The
  // canvas is given the choices of `state` at once.
  void Draw(platform::Canvas& canvas, int ordinal, const State& state);
  // True once the page that it draws is complete: a later one has begun.
  bool PastDrawnPage() const { return state_.pages > drawn_; }
  const State& state() const { return state_; }

  void BeginDoc() override;
  void EndDoc() override;
  void NewPage() override;
  bool Printing() const override { return state_.document.printing(); }
  void SetOrientation(platform::Orientation orientation) override;
  std::int32_t PageHeight() const override;
  platform::Canvas& GetCanvas() override { return *this; }

 private:
  void SetPointFont(std::string_view face, int points) override;
  void SetFont(const platform::LogFont& font) override;
  void ReleaseFont() override;
  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void SetPenColour(platform::Colour colour) override;
  void SetPenWidth(std::int32_t width) override;
  void SetBrushColour(platform::Colour colour) override;
  void SetBrushStyle(platform::BrushStyle style) override;

  void BeginPage();
  // Whether the page being printed is the one drawn.
  bool Drawing() const { return state_.pages == drawn_; }
  // Notes what of the box from (x1, y1) to (x2, y2) lies outside the printable area.
  void Reach(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  // Gives the canvas the choices made so far.
  void Replay();

  platform::PrinterSheet sheet_;
  std::function<void()> page_begins_;
  std::vector<platform::PreviewPage>* pages_ = nullptr;  // while laying out
  int drawn_ = 0;                                        // the page drawn; 0 for none
  State state_;
};

}  // namespace lentar::job
