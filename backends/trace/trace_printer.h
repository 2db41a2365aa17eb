// A printer that draws nothing and writes one text line for every operation that puts
// something on paper or changes the document structure: the reference output of the agent.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "backends/common/canvas_state.h"
#include "platform/document_state.h"
#include "platform/printer.h"

namespace lentar::backends::trace {

struct TraceDevice {
  int dpi = 600;
  std::int32_t width = 4961;   // portrait page width in pixels
  std::int32_t height = 7016;  // portrait page height in pixels
};

class TracePrinter final : public platform::Printer, private common::StatefulCanvas {
 public:
  // Writes to the file at `path`, created or truncated now; "-" writes to standard output.
  // Throws PrinterError when the file cannot be created.
  TracePrinter(const std::string& path, TraceDevice device);
  // Writes to `out`, which stays open and is the caller's.
  TracePrinter(std::FILE* out, TraceDevice device);
  ~TracePrinter() override;
  TracePrinter(const TracePrinter&) = delete;
  TracePrinter& operator=(const TracePrinter&) = delete;

  void BeginDoc() override;
  void EndDoc() override;
  void NewPage() override;
  bool Printing() const override { return document_.printing(); }
  void SetOrientation(platform::Orientation orientation) override {
    document_.SetOrientation(orientation);
  }
  std::int32_t PageHeight() const override;
  platform::Canvas& GetCanvas() override { return *this; }

 private:
  enum class FontState { kNone, kMeasuring, kMade };

  void SetPointFont(std::string_view face, int points) override;
  void SetFont(const platform::LogFont& font) override;
  void ReleaseFont() override { font_state_ = FontState::kNone; }
  int FontPixelsPerInch() const override { return device_.dpi; }
  int TextWidth(std::string_view text) const override;
  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override;
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

  void AppendPen();
  void Flush();
  void Write();

  TraceDevice device_;
  std::FILE* out_ = nullptr;
  bool owns_out_ = false;
  std::string path_;
  std::string line_;
  platform::DocumentState document_;
  FontState font_state_ = FontState::kNone;
  platform::LogFont font_;
  int measuring_points_ = 12;
};

}  // namespace lentar::backends::trace
