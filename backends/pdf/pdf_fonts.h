// The PDF printer's fonts: faces found once through the FontLocator, sized as the canvas's
// font descriptions ask, and embedded in every document as subsets of what it printed.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/common/font_request.h"
#include "backends/pdf/cache_directory.h"
#include "backends/pdf/face_cache.h"
#include "backends/pdf/font_locator.h"
#include "backends/pdf/font_programs.h"
#include "backends/pdf/pdf_face.h"
#include "backends/pdf/pdf_file.h"
#include "backends/pdf/pdf_syntax.h"
#include "platform/printer.h"

namespace lentar::backends::pdf {

// A face at a size, in printer pixels: the font size and the horizontal scaling that make
// its characters advance as asked.
struct PdfFont {
  PdfFace* face = nullptr;  // owned by PdfFonts
  double size = 0;          // the em, pixels
  double stretch = 1;       // of the face's advances
  double scaling = 100;     // the PDF's horizontal scaling, per cent, for its advances
  double ascent = 0;        // pixels from the top of the cell to the baseline
  bool underline = false;
  double underline_offset = 0;  // pixels from the baseline down to the underline's middle
  double underline_thickness = 0;

  // The advance of the glyph of `code`, in pixels.
  double Advance(std::uint8_t code) const { return advances[code]; }
  // The same as the PDF's rounded widths and scaling make it.
  double PdfAdvance(std::uint8_t code) const { return pdf_advances[code]; }

  std::array<double, 256> advances{};
  std::array<double, 256> pdf_advances{};
};

class PdfFonts {
 public:
  // Faces are found through fontconfig, its answers kept in `cache_path` (none if empty);
  // the faces' metrics and the subsets made are kept beside it.
  explicit PdfFonts(const std::string& cache_path);
  PdfFonts(const PdfFonts&) = delete;
  PdfFonts& operator=(const PdfFonts&) = delete;

  // As CairoFonts does: null when no face can be found or the size is 0.
  const PdfFont* FromLogFont(const platform::LogFont& font) {
    return Make(common::RequestOf(font));
  }
  const PdfFont* FromPoints(std::string_view face, int points, int dpi) {
    return Make(common::RequestOf(face, points, dpi));
  }

  // Whether a face can be found for `request`.
  bool HasFace(const common::FaceRequest& request) { return Face(request) != nullptr; }
  // A document begins, printing nothing yet.
  void BeginDocument();
  // The resource name by which the current document prints in `face` ("F3").
  const std::string& ResourceName(PdfFace& face, PdfFile& file);
  // Writes every face the document printed in, as a subset of the glyphs it used, and the
  // entries of its font resources into `resources` ("/F1 12 0 R/F2 17 0 R").
  void WriteUsed(PdfFile& file, PdfSyntax& resources);

 private:
  const PdfFont* Make(const common::FontRequest& request);
  PdfFace* Face(const common::FaceRequest& request);

  CacheDirectory cache_directory_;
  FaceCache face_cache_;
  FontPrograms programs_;
  FontLocator locator_;
  std::map<common::FaceRequest, PdfFace*> requested_;       // null: none found
  std::map<FaceLocation, std::unique_ptr<PdfFace>> faces_;  // each file's face once
  std::map<common::FontRequest, std::unique_ptr<PdfFont>> fonts_;
  std::vector<PdfFace*> used_;  // by the document, in the order of their resource names
};

}  // namespace lentar::backends::pdf
