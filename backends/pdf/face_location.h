// Where a face of the PDF printer's fonts lies.
#pragma once

#include <string>

namespace lentar::backends::pdf {

struct FaceLocation {
  std::string file;
  int index = 0;  // of the face in its file
  // A bold face asked of a family that has none: its regular face is emboldened.
  bool embolden = false;
  // An italic face asked of a family that has none: the upright face slanted, x growing by
  // `slant` times the height above the baseline.
  double slant = 0;

  friend auto operator<=>(const FaceLocation&, const FaceLocation&) = default;
};

}  // namespace lentar::backends::pdf
