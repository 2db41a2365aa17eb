// The PDF printer's writer under any sequence of drawing operations: every document it hands
// over must be a PDF whose cross-reference stream gives the place of every object, and whose
// streams all have the lengths they say and decompress.
#include <libdeflate.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/pdf/pdf_printer.h"
#include "fuzz/fuzz_target.h"

namespace {

using lentar::fuzz::Require;
using namespace lentar::platform;
using lentar::backends::pdf::PdfInformation;
using lentar::backends::pdf::PdfPrinter;

// The documents that the printers have ended since the input began.
std::vector<std::string>& EndedDocuments() {
  static std::vector<std::string> documents;
  return documents;
}

// Keeps every document ended in `documents`.
class MemorySink final : public DocumentSink {
 public:
  explicit MemorySink(std::vector<std::string>& documents) : documents_(documents) {}
  void BeginDocument() override { current_.clear(); }
  void Write(const unsigned char* data, std::size_t size) override {
    current_.append(reinterpret_cast<const char*>(data), size);
  }
  void EndDocument() override { documents_.push_back(current_); }
  void AbortDocument() noexcept override { current_.clear(); }

 private:
  std::vector<std::string>& documents_;
  std::string current_;
};

// The printer of an input at `dpi`, whose documents go to EndedDocuments(), emptied for the
// input. By default one
// printer a resolution serves every input, its faces found and loaded once (thousands of
// inputs a second); each input starts it from the same state (font, pen, brush, position,
// orientation), so that an input prints the same whatever ran before it. With
// LENTAR_FUZZ_NEW_PRINTER set, every input gets a printer of its own, which finds and loads
// its faces anew (through fontconfig and FreeType), some tens of inputs a second.
PdfPrinter& PrinterFor(int dpi) {
  static const bool new_printers = std::getenv("LENTAR_FUZZ_NEW_PRINTER") != nullptr;
  static std::map<int, std::unique_ptr<PdfPrinter>> printers;
  EndedDocuments().clear();
  std::unique_ptr<PdfPrinter>& printer = printers[dpi];
  if (!printer || new_printers) {
    PageSetup setup;
    setup.dpi = dpi;
    printer = std::make_unique<PdfPrinter>(setup, std::make_unique<MemorySink>(EndedDocuments()),
                                           PdfInformation{"fuzz", "lentar fuzz"}, "");
  }
  Canvas& canvas = printer->GetCanvas();
  canvas.ReleaseFont();
  canvas.SetPenColour(Colour::kBlack);
  canvas.SetPenWidth(1);
  canvas.SetBrushColour(Colour::kBlack);
  canvas.SetBrushStyle(BrushStyle::kSolid);
  canvas.MoveTo(0, 0);
  printer->SetOrientation(Orientation::kPortrait);
  return *printer;
}

// The number after `key` in `text` from `from` on; -1 when there is none.
long long NumberAfter(std::string_view text, std::string_view key, std::size_t from = 0) {
  const std::size_t at = text.find(key, from);
  if (at == std::string_view::npos)
    return -1;
  long long value = -1;
  const char* start = text.data() + at + key.size();
  std::from_chars(start, text.data() + text.size(), value);
  return value;
}

// The stream of the object at `offset`, decompressed where it is compressed; Require()s a
// sound one.
std::string StreamAt(std::string_view pdf, std::size_t offset) {
  const std::size_t start = pdf.find(">>stream\n", offset);
  Require(start != std::string_view::npos, "a stream");
  const std::string_view dictionary = pdf.substr(offset, start - offset);
  const long long length = NumberAfter(dictionary, "/Length ");
  const std::size_t data = start + 9;
  Require(length >= 0 && data + static_cast<std::size_t>(length) + 10 <= pdf.size(),
          "a stream length within the file");
  Require(pdf.substr(data + static_cast<std::size_t>(length), 10) == "\nendstream",
          "endstream after the stream's length");
  if (dictionary.find("/Filter/FlateDecode") == std::string_view::npos)
    return std::string(pdf.substr(data, static_cast<std::size_t>(length)));
  static libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::string out(std::max<std::size_t>(1024, static_cast<std::size_t>(length) * 8), '\0');
  while (true) {
    std::size_t produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(decompressor, pdf.data() + data,
                                                                static_cast<std::size_t>(length),
                                                                out.data(), out.size(), &produced);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
      out.resize(out.size() * 4);
      continue;
    }
    Require(result == LIBDEFLATE_SUCCESS, "a stream that decompresses");
    out.resize(produced);
    return out;
  }
}

void CheckDocument(std::string_view pdf) {
  Require(pdf.starts_with("%PDF-1.5\n"), "the header");
  Require(pdf.ends_with("%%EOF\n"), "the end mark");
  const long long xref = NumberAfter(pdf, "startxref\n", pdf.rfind("startxref\n"));
  Require(xref > 0 && static_cast<std::size_t>(xref) < pdf.size(), "startxref in the file");
  const std::string entries = StreamAt(pdf, static_cast<std::size_t>(xref));
  const long long size = NumberAfter(pdf, "/Size ", static_cast<std::size_t>(xref));
  const long long offset_bytes = NumberAfter(pdf, "/W[1 ", static_cast<std::size_t>(xref));
  Require(offset_bytes >= 1 && offset_bytes <= 8, "entries of a type and an offset");
  const auto entry_size = static_cast<std::size_t>(1 + offset_bytes);
  Require(size > 1 && entries.size() == static_cast<std::size_t>(size) * entry_size,
          "an entry a object");
  for (long long object = 1; object < size; ++object) {
    const auto* entry = reinterpret_cast<const unsigned char*>(entries.data()) +
                        static_cast<std::size_t>(object) * entry_size;
    Require(entry[0] == 1, "every object in use");
    std::uint64_t offset = 0;
    for (std::size_t i = 1; i < entry_size; ++i)
      offset = offset << 8 | entry[i];
    const std::string header = std::to_string(object) + " 0 obj\n";
    Require(offset < pdf.size() && pdf.substr(offset, header.size()) == header,
            "an object where the cross-reference says");
    const std::size_t end = pdf.find("endobj\n", offset);
    Require(end != std::string_view::npos, "the object's end");
    if (pdf.substr(offset, end - offset).find(">>stream\n") != std::string_view::npos)
      StreamAt(pdf, offset);
  }
}

// Reads the operations' operands from the input, zeros past its end.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t Coordinate() {
    const auto high = Byte();
    return static_cast<std::int32_t>(static_cast<std::int16_t>(high << 8 | Byte())) / 4;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  constexpr int kDpis[] = {72, 150, 300, 600};
  PdfPrinter& printer = PrinterFor(kDpis[in.Byte() % 4]);
  Canvas& canvas = printer.GetCanvas();
  constexpr BrushStyle kBrushes[] = {BrushStyle::kSolid, BrushStyle::kClear, BrushStyle::kBDiagonal,
                                     BrushStyle::kCross, BrushStyle::kDiagCross};
  printer.BeginDoc();
  canvas.SetPointFont("Courier New", 12);
  while (!in.empty()) {
    switch (in.Byte() % 12) {
      case 0:
      case 1:
      case 2: {
        const std::int32_t x = in.Coordinate();
        const std::int32_t y = in.Coordinate();
        canvas.TextOut(x, y, in.Byte());
        break;
      }
      case 3:
        canvas.MoveTo(in.Coordinate(), in.Coordinate());
        break;
      case 4:
        canvas.LineTo(in.Coordinate(), in.Coordinate());
        break;
      case 5: {
        const std::int32_t x1 = in.Coordinate();
        const std::int32_t y1 = in.Coordinate();
        const std::int32_t x2 = in.Coordinate();
        canvas.Rectangle(x1, y1, x2, in.Coordinate());
        break;
      }
      case 6:
        canvas.SetPenWidth(in.Byte() % 40);
        canvas.SetPenColour(in.Byte() % 4 == 0 ? Colour::kNone : Colour::kBlack);
        break;
      case 7:
        canvas.SetBrushStyle(kBrushes[in.Byte() % 5]);
        canvas.SetBrushColour(in.Byte() % 4 == 0 ? Colour::kNone : Colour::kBlack);
        break;
      case 8: {
        LogFont font;
        font.lfHeight = -(in.Byte() * 2);
        font.lfWidth = -(in.Byte() % 128);
        const std::uint8_t style = in.Byte();
        font.lfWeight = style & 1 ? 700 : style & 2 ? 900 : 400;
        font.lfItalic = (style & 4) != 0;
        font.lfUnderline = (style & 8) != 0;
        std::memcpy(font.lfFaceName.data(), "Courier New", 11);
        canvas.SetFont(font);
        break;
      }
      case 9:
        printer.NewPage();
        break;
      case 10:
        printer.EndDoc();
        printer.SetOrientation(in.Byte() % 2 ? Orientation::kLandscape : Orientation::kPortrait);
        printer.BeginDoc();
        break;
      default:
        canvas.ReleaseFont();
        break;
    }
  }
  printer.EndDoc();
  for (const std::string& pdf : EndedDocuments())
    CheckDocument(pdf);
  return 0;
}
