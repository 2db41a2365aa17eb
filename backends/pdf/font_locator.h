// Finds the faces of the PDF printer's fonts through the system's font configuration, and
// keeps its answers in a FontCache.
#pragma once

#include <optional>
#include <string>

#include "backends/common/font_request.h"
#include "backends/pdf/face_finder.h"
#include "backends/pdf/face_location.h"
#include "backends/pdf/font_cache.h"

namespace lentar::backends::pdf {

class FontLocator {
 public:
  using Usable = UsableFace;

  // Answers are kept in the cache file `cache_path` (none when empty).
  explicit FontLocator(const std::string& cache_path) : cache_(cache_path) {}

  // The face for `request` that the cache holds, while it is current and `usable`; else the
  // first of the system's faces for it, best first, that is `usable` (FindSystemFace),
  // which the cache then keeps. nullopt when there is none.
  std::optional<FaceLocation> Locate(const common::FaceRequest& request, const Usable& usable);

 private:
  // The faces of the cache, read when first needed, with the answers since.
  FaceLocations& Faces();

  FontCache cache_;
  bool loaded_ = false;
  FaceLocations faces_;
};

}  // namespace lentar::backends::pdf
