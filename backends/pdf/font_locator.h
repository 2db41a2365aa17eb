// Finds the faces of the PDF printer's fonts through fontconfig, so that the user's
// configuration and its aliases (Courier New) hold, and keeps its answers in a FontCache.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backends/common/font_request.h"
#include "backends/pdf/face_location.h"
#include "backends/pdf/font_cache.h"

namespace lentar::backends::pdf {

class FontLocator {
 public:
  // Whether the PDF printer can print in the face at a location (and keeps it, if so).
  using Usable = std::function<bool(const FaceLocation& location)>;

  // Answers are kept in the cache file `cache_path` (none when empty).
  explicit FontLocator(const std::string& cache_path) : cache_(cache_path) {}

  // The face for `request` that the cache holds, while it is current and `usable`; else the
  // first of fontconfig's faces for it, best first, that is `usable`, which the cache then
  // keeps. nullopt when there is none. A bold request never prints lighter than bold, and
  // an italic one never upright: a family without such a face has its regular face
  // emboldened or slanted, as fontconfig says.
  std::optional<FaceLocation> Locate(const common::FaceRequest& request, const Usable& usable);

 private:
  // The faces of the cache, read when first needed, with the answers since.
  FaceLocations& Faces();
  std::optional<FaceLocation> Match(const common::FaceRequest& request, const Usable& usable) const;

  FontCache cache_;
  bool loaded_ = false;
  FaceLocations faces_;
};

}  // namespace lentar::backends::pdf
