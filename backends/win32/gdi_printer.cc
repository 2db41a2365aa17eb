#include "backends/win32/gdi_printer.h"

#include <windows.h>
#include <winspool.h>
// The canvas's TextOut is not the system's character-set dependent macro.
#undef TextOut

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "backends/common/canvas_state.h"
#include "backends/common/page_shapes.h"
#include "backends/win32/face_choice.h"
#include "backends/win32/gdi_hatch.h"
#include "backends/win32/gdi_page_text.h"
#include "backends/win32/gdi_spooler.h"
#include "platform/document_state.h"
#include "system/win32/text_win32.h"
#include "system/win32/wine_win32.h"

namespace lentar::backends::win32 {
namespace {

// The failure `what` of `printer` (when named), with the system's reason for the last
// error, which is read before anything else can change it: a printer of that name that the
// system does not have, and otherwise one of the kind `fault`.
platform::PrinterError Failure(
    const char* what, const std::wstring& printer = {},
    platform::PrinterFault fault = platform::PrinterFault::kUnexplained) {
  const DWORD error = ::GetLastError();
  std::string text = what;
  if (!printer.empty())
    text.append(" ").append(system::WideToUtf8(printer));
  if (error == ERROR_INVALID_PRINTER_NAME)
    fault = platform::PrinterFault::kUnknownQueue;
  return platform::PrinterError({fault, system::WideToUtf8(printer),
                                 text.append(": ").append(system::SystemErrorText(error))});
}

// The printer's own default device mode, with the driver's private part.
std::vector<std::uint8_t> DefaultDeviceMode(std::wstring& name) {
  HANDLE printer = nullptr;
  if (!::OpenPrinterW(name.data(), &printer, nullptr))
    throw Failure("cannot open the printer", name);
  const LONG size = ::DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
  std::vector<std::uint8_t> mode(size > 0 ? static_cast<std::size_t>(size) : 0);
  auto* out = reinterpret_cast<DEVMODEW*>(mode.data());
  const bool read = size > 0 && ::DocumentPropertiesW(nullptr, printer, name.data(), out, nullptr,
                                                      DM_OUT_BUFFER) == IDOK;
  const DWORD error = ::GetLastError();
  ::ClosePrinter(printer);
  if (!read) {
    ::SetLastError(error);
    throw Failure("cannot read the settings of the printer", name);
  }
  return mode;
}

// The papers that have a number of their own in a device mode, by their sizes.
struct NumberedPaper {
  short number;
  GdiPaper size;
};
constexpr NumberedPaper kNumberedPapers[] = {
    {DMPAPER_A4, {2100, 2970}}, {DMPAPER_LETTER, {2159, 2794}}, {DMPAPER_LEGAL, {2159, 3556}},
    {DMPAPER_A3, {2970, 4200}}, {DMPAPER_A5, {1480, 2100}},     {DMPAPER_EXECUTIVE, {1842, 2667}},
};

// Sets `mode` on `paper`: by its number where it has one (within a millimetre), else by its
// size.
void SetPaper(DEVMODEW& mode, const GdiPaper& paper) {
  for (const NumberedPaper& known : kNumberedPapers) {
    if (std::abs(known.size.width - paper.width) <= 10 &&
        std::abs(known.size.height - paper.height) <= 10) {
      mode.dmFields =
          (mode.dmFields | DM_PAPERSIZE) & ~static_cast<DWORD>(DM_PAPERWIDTH | DM_PAPERLENGTH);
      mode.dmPaperSize = known.number;
      return;
    }
  }
  mode.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
  mode.dmPaperSize = DMPAPER_USER;
  mode.dmPaperWidth = static_cast<short>(paper.width);
  mode.dmPaperLength = static_cast<short>(paper.height);
}

// The character of code page 1250 whose code is `code`.
wchar_t FromCodePage1250(std::uint8_t code) {
  const char byte = static_cast<char>(code);
  wchar_t wide = L'?';
  ::MultiByteToWideChar(1250, 0, &byte, 1, &wide, 1);
  return wide;
}

std::wstring FromCodePage1250(std::string_view text) {
  std::wstring wide;
  for (const char byte : text)
    wide += FromCodePage1250(static_cast<std::uint8_t>(byte));
  return wide;
}

constexpr COLORREF kBlack = RGB(0, 0, 0);

// A font, pen or brush that the canvas made, deleted with DeleteObject.
struct ObjectDeleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using OwnedObject = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, ObjectDeleter>;

// A font, pen or brush of the canvas: the object to select, and the same object as the
// canvas's own when the canvas made it (the system's stock objects are never deleted).
struct CanvasObject {
  HGDIOBJ selected = nullptr;
  OwnedObject owned;

  static CanvasObject Made(HGDIOBJ object) {
    CanvasObject made;
    made.selected = object;
    made.owned.reset(object);
    return made;
  }
  static CanvasObject Stock(int which) {
    CanvasObject stock;
    stock.selected = ::GetStockObject(which);
    return stock;
  }
};

bool IsHatch(platform::BrushStyle style) {
  return style == platform::BrushStyle::kBDiagonal || style == platform::BrushStyle::kCross ||
         style == platform::BrushStyle::kDiagCross;
}

class GdiPrinter final : public platform::Printer, private common::StatefulCanvas {
 public:
  // With `draw_for_wine`, the canvas draws what Wine's PostScript driver gets wrong in forms
  // that it renders right: it ignores a font's width, so text is stretched to its cells by
  // a world transform instead, and its hatch brushes are coarse and outline every area they
  // fill, so hatches are the PDF printers' patterns, in PostScript of the canvas's own. And
  // since the driver's work grows with the calls that draw more than with what they draw,
  // the text of one font on one line is one call, and the lines and hatches of a page are
  // gathered and drawn at its end, the pieces of a rule joined.
  GdiPrinter(std::wstring name, std::vector<std::uint8_t> device_mode, std::wstring document_name,
             bool draw_for_wine)
      : name_(std::move(name)),
        device_mode_(std::move(device_mode)),
        document_name_(std::move(document_name)),
        draw_for_wine_(draw_for_wine) {
    font_ = CanvasObject::Stock(DEVICE_DEFAULT_FONT);
    pen_ = MakePen();
    brush_ = MakeBrush();
    Context();  // an unusable printer fails now, before the job begins
  }

  ~GdiPrinter() override {
    if (context_ != nullptr) {
      if (state_.printing())
        ::AbortDoc(context_);
      ::DeleteDC(context_);
    }
  }

  GdiPrinter(const GdiPrinter&) = delete;
  GdiPrinter& operator=(const GdiPrinter&) = delete;

  void BeginDoc() override {
    state_.Begin([this] {
      DOCINFOW document{};
      document.cbSize = sizeof document;
      document.lpszDocName = document_name_.c_str();
      const int job_id = ::StartDocW(Context(), &document);
      if (job_id <= 0)
        throw Failure("cannot start a print document on", name_);
      job_ids_.push_back(job_id);
      outcome_.queue = system::WideToUtf8(name_);
      outcome_.job_id = job_id;
    });
    StartPage();
  }

  void EndDoc() override {
    state_.End();
    DrawGathered();
    const bool page_ended = ::EndPage(context_) > 0;
    if (::EndDoc(context_) <= 0 || !page_ended)
      throw Failure("cannot print the document on", name_);
  }

  void NewPage() override {
    state_.RequirePrinting();
    DrawGathered();
    if (::EndPage(context_) <= 0)
      throw Failure("cannot print the page on", name_);
    StartPage();
  }

  bool Printing() const override { return state_.printing(); }

  void SetOrientation(platform::Orientation orientation) override {
    state_.SetOrientation(orientation);
    DEVMODEW& mode = DeviceMode();
    mode.dmFields |= DM_ORIENTATION;
    mode.dmOrientation =
        orientation == platform::Orientation::kLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The next document starts on a context made with the new orientation.
    if (context_ != nullptr) {
      ::DeleteDC(context_);
      context_ = nullptr;
    }
  }

  std::int32_t PageHeight() const override { return ::GetDeviceCaps(Context(), VERTRES); }

  platform::Canvas& GetCanvas() override { return *this; }

  // Every document is a job of the spooler's: they are followed until they are printed.
  // A job without documents gave the spooler nothing.
  void EndJob() override {
    if (job_ids_.empty())
      return;
    GdiSpooler spooler(name_);
    outcome_ = common::FollowSpooledJobs(spooler, outcome_.queue, job_ids_);
  }

  platform::JobOutcome Outcome() const override { return outcome_; }

 private:
  void SetPointFont(std::string_view face, int points) override {
    platform::LogFont font;
    font.lfHeight = -::MulDiv(points, FontPixelsPerInch(), 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    // SetFont puts the face that the system prints for it in its place.
    face = face.substr(0, font.lfFaceName.size() - 1);
    std::copy(face.begin(), face.end(), font.lfFaceName.begin());
    SetFont(font);
  }

  void SetFont(const platform::LogFont& font) override {
    // The description is the system's own single-byte record, byte for byte.
    static_assert(sizeof(platform::LogFont) == sizeof(LOGFONTA));
    static_assert(offsetof(platform::LogFont, lfItalic) == offsetof(LOGFONTA, lfItalic));
    static_assert(offsetof(platform::LogFont, lfFaceName) == offsetof(LOGFONTA, lfFaceName));
    LOGFONTA record;
    std::memcpy(&record, &font, sizeof record);
    record.lfFaceName[LF_FACESIZE - 1] = '\0';
    const std::string& face = faces_.For(record.lfFaceName);
    if (face != record.lfFaceName) {
      std::memset(record.lfFaceName, 0, sizeof record.lfFaceName);
      face.copy(record.lfFaceName, LF_FACESIZE - 1);
    }
    const LONG width = std::abs(record.lfWidth);
    if (!draw_for_wine_ || width == 0) {
      SelectFont(::CreateFontIndirectA(&record));
      return;
    }
    // The face at its own width, stretched from its advance to the width asked for.
    record.lfWidth = 0;
    const HFONT made = ::CreateFontIndirectA(&record);
    SelectFont(made);
    const int advance_of_ten = made != nullptr ? TextWidth("MMMMMMMMMM") : 0;
    if (advance_of_ten > 0) {
      text_stretch_ = 10.0 * width / advance_of_ten;
      // The driver downloads a face of a weight and a slant once for all its sizes.
      const std::string face_identity = std::string(record.lfFaceName)
                                            .append(1, '\0')
                                            .append(std::to_string(record.lfWeight))
                                            .append(1, record.lfItalic != 0 ? 'i' : 'r');
      page_text_.SetFont(made, face_identity, text_stretch_, width);
    }
  }

  void ReleaseFont() override { SelectFont(nullptr); }

  int FontPixelsPerInch() const override { return ::GetDeviceCaps(Context(), LOGPIXELSY); }

  int TextWidth(std::string_view text) const override {
    const std::wstring wide = FromCodePage1250(text);
    SIZE size{};
    ::GetTextExtentPoint32W(Context(), wide.data(), static_cast<int>(wide.size()), &size);
    if (text_stretch_ == 1)
      return size.cx;
    return static_cast<int>(std::lround(size.cx * text_stretch_));
  }

  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override {
    state_.RequirePrinting();
    const wchar_t character = FromCodePage1250(code);
    if (text_stretch_ == 1) {
      ::TextOutW(context_, x, y, &character, 1);
      return;
    }
    page_text_.Add(x, y, character);
  }

  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    state_.RequirePrinting();
    if (draw_for_wine_) {
      shapes_.AddLine(state(), x1, y1, x2, y2);
      return;
    }
    ::MoveToEx(context_, x1, y1, nullptr);
    ::LineTo(context_, x2, y2);
  }

  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    state_.RequirePrinting();
    if (hatch_patterns_ && state().brush_colour != platform::Colour::kNone &&
        IsHatch(state().brush_style)) {
      shapes_.AddRectangle(state(), x1, y1, x2, y2);
      return;
    }
    ::Rectangle(context_, x1, y1, x2, y2);
  }

  // Draws what the page gathered under Wine: its text, font by font, its lines, each pen's
  // by one call, and its hatches, each brush's at once. Everything is black on white, so
  // the order in which it is drawn does not show.
  void DrawGathered() {
    if (!draw_for_wine_)
      return;
    page_text_.Draw(context_);
    ::SelectObject(context_, font_.selected);
    fonts_of_page_.clear();
    const std::vector<common::Segment> segments = shapes_.TakeSegments();
    std::vector<POINT> ends;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const common::Segment& s = segments[i];
      ends.push_back({s.x1, s.y1});
      ends.push_back({s.x2, s.y2});
      if (i + 1 < segments.size() && segments[i + 1].width == s.width)
        continue;
      const HPEN pen = ::CreatePen(PS_SOLID, s.width, kBlack);
      ::SelectObject(context_, pen);
      const std::vector<DWORD> counts(ends.size() / 2, 2);
      ::PolyPolyline(context_, ends.data(), counts.data(), static_cast<DWORD>(counts.size()));
      ::SelectObject(context_, pen_.selected);
      ::DeleteObject(pen);
      ends.clear();
    }
    const int dpi = ::GetDeviceCaps(context_, LOGPIXELSX);
    for (const platform::BrushStyle style : common::PageShapes::kFilledStyles) {
      std::vector<common::Box>& boxes = shapes_.Boxes(style);
      if (IsHatch(style))
        FillHatch(context_, boxes, style, dpi);
      boxes.clear();
    }
  }

  void PenChanged() override { Replace(pen_, MakePen()); }
  void BrushChanged() override { Replace(brush_, MakeBrush()); }

  DEVMODEW& DeviceMode() { return *reinterpret_cast<DEVMODEW*>(device_mode_.data()); }

  // The device context of the printer in its current settings, made when first needed and
  // again after the orientation has changed; the canvas's objects are selected into it.
  HDC Context() const {
    if (context_ == nullptr) {
      const auto* mode = reinterpret_cast<const DEVMODEW*>(device_mode_.data());
      context_ = ::CreateDCW(L"WINSPOOL", name_.c_str(), nullptr, mode);
      if (context_ == nullptr)
        throw Failure("cannot open the printer", name_);
      // Text has no background, and hatches leave the gaps between their lines untouched.
      ::SetBkMode(context_, TRANSPARENT);
      ::SetTextColor(context_, kBlack);
      hatch_patterns_ = draw_for_wine_ && TakesPostScript(context_);
      ::SelectObject(context_, font_.selected);
      ::SelectObject(context_, pen_.selected);
      ::SelectObject(context_, brush_.selected);
    }
    return context_;
  }

  void StartPage() {
    if (::StartPage(context_) <= 0)
      throw Failure("cannot start a page on", name_);
  }

  // Makes `replacement` the current object in place of `current`, which is deleted once it
  // is no longer selected.
  void Replace(CanvasObject& current, CanvasObject replacement) {
    if (context_ != nullptr)
      ::SelectObject(context_, replacement.selected);
    current = std::move(replacement);
  }

  // The font that the canvas failed to make is no font: text then comes out in the
  // printer's default font.
  void SelectFont(HFONT font) {
    text_stretch_ = 1;
    // The page's text is drawn at its end, in the fonts it was gathered in.
    if (draw_for_wine_ && font_.owned != nullptr)
      fonts_of_page_.push_back(std::move(font_.owned));
    Replace(font_,
            font != nullptr ? CanvasObject::Made(font) : CanvasObject::Stock(DEVICE_DEFAULT_FONT));
  }

  CanvasObject MakePen() const {
    if (state().pen_colour == platform::Colour::kNone)
      return CanvasObject::Stock(NULL_PEN);
    return CanvasObject::Made(::CreatePen(PS_SOLID, state().pen_width, kBlack));
  }

  CanvasObject MakeBrush() const {
    switch (state().brush_colour == platform::Colour::kNone ? platform::BrushStyle::kClear
                                                            : state().brush_style) {
      case platform::BrushStyle::kClear:
        return CanvasObject::Stock(NULL_BRUSH);
      case platform::BrushStyle::kSolid:
        return CanvasObject::Made(::CreateSolidBrush(kBlack));
      case platform::BrushStyle::kBDiagonal:
        return CanvasObject::Made(::CreateHatchBrush(HS_BDIAGONAL, kBlack));
      case platform::BrushStyle::kCross:
        return CanvasObject::Made(::CreateHatchBrush(HS_CROSS, kBlack));
      case platform::BrushStyle::kDiagCross:
        return CanvasObject::Made(::CreateHatchBrush(HS_DIAGCROSS, kBlack));
    }
    return CanvasObject::Stock(NULL_BRUSH);
  }

  std::wstring name_;
  std::vector<std::uint8_t> device_mode_;  // a DEVMODEW with the driver's private part
  std::wstring document_name_;
  bool draw_for_wine_;
  std::vector<int> job_ids_;  // of the documents begun, in their order
  platform::JobOutcome outcome_;
  // How much the current font is stretched horizontally, 1 but for a font of a given width
  // when drawing for Wine, whose text is then drawn at the page's end.
  double text_stretch_ = 1;
  GdiPageText page_text_;
  // The fonts of the page's text, under Wine, that the canvas no longer holds.
  std::vector<OwnedObject> fonts_of_page_;
  // Under Wine, the lines of the page not drawn yet, and its hatches when they are drawn
  // as patterns of the driver's PostScript; without it, they are the system's hatch brushes.
  common::PageShapes shapes_;
  mutable bool hatch_patterns_ = false;
  FaceChoice faces_;
  mutable HDC context_ = nullptr;
  platform::DocumentState state_;
  CanvasObject font_;
  CanvasObject pen_;
  CanvasObject brush_;
};

}  // namespace

std::wstring DefaultPrinterName() {
  DWORD size = 0;
  ::GetDefaultPrinterW(nullptr, &size);
  std::wstring name(size, L'\0');
  if (size == 0 || !::GetDefaultPrinterW(name.data(), &size))
    throw Failure("there is no default printer", {}, platform::PrinterFault::kNoDefaultQueue);
  name.resize(size - 1);  // the count included the terminator
  return name;
}

std::unique_ptr<platform::Printer> MakeGdiPrinter(const std::string& name,
                                                  std::vector<std::uint8_t> device_mode,
                                                  const std::string& document_name,
                                                  std::optional<GdiPaper> paper) {
  std::wstring wide_name = name.empty() ? DefaultPrinterName() : system::Utf8ToWide(name);
  if (device_mode.size() < sizeof(DEVMODEW)) {
    device_mode = DefaultDeviceMode(wide_name);
    if (paper)
      SetPaper(*reinterpret_cast<DEVMODEW*>(device_mode.data()), *paper);
  }
  return std::make_unique<GdiPrinter>(std::move(wide_name), std::move(device_mode),
                                      system::Utf8ToWide(document_name),
                                      system::RunningUnderWine());
}

}  // namespace lentar::backends::win32
