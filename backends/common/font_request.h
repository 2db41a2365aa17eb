// What a printer that makes its own fonts needs to know of a font the canvas is given: the
// face to look for and the size and stretch to print it at.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "platform/printer.h"

namespace lentar::backends::common {

// A face by its family, weight (400 regular, 700 bold, 900 heavy) and slant.
struct FaceRequest {
  std::string family;
  int weight = 400;
  bool italic = false;

  friend auto operator<=>(const FaceRequest&, const FaceRequest&) = default;
};

// The weight from which a face is printed bold: a family without a bold face gets its
// regular face emboldened.
inline constexpr int kBoldWeight = 700;

struct FontRequest {
  FaceRequest face;
  double em = 0;       // pixels
  double advance = 0;  // pixels a character advances; 0 keeps the face's own proportions
  bool underline = false;

  friend auto operator<=>(const FontRequest&, const FontRequest&) = default;
};

// A logical font description: an em of -lfHeight pixels, stretched so that a character
// advances -lfWidth pixels (the magnitudes count, whatever their signs).
FontRequest RequestOf(const platform::LogFont& font);
// `face` at `points` points, at `dpi` pixels per inch, in its own proportions.
FontRequest RequestOf(std::string_view face, int points, int dpi);

}  // namespace lentar::backends::common
