// Finds the faces of the PDF printer's fonts through fontconfig, so that the user's
// configuration and its aliases (Courier New) hold, and keeps its answers in a FontCache.
#pragma once

#include <optional>
#include <string>

#include "backends/common/font_request.h"
#include "backends/pdf/face_location.h"
#include "backends/pdf/font_cache.h"

namespace lentar::backends::pdf {

class FontLocator {
 public:
  // Answers are kept in the cache file `cache_path` (none when empty).
  explicit FontLocator(std::string cache_path) : cache_(std::move(cache_path)) {}

  // The face fontconfig matches for `request`, from the cache while it is current; nullopt
  // when there is none. A bold request never prints lighter than bold, and an italic one
  // never upright: a family without such a face has its regular face emboldened or
  // slanted, as fontconfig says.
  std::optional<FaceLocation> Locate(const common::FaceRequest& request);
  // The face that fontconfig matches for `request` now, whatever the cache says, which
  // then keeps that answer: for a cached face whose file turned out to be no face.
  std::optional<FaceLocation> Rematch(const common::FaceRequest& request);

 private:
  // The faces of the cache, read when first needed, with the answers since.
  FaceLocations& Faces();
  std::optional<FaceLocation> Match(const common::FaceRequest& request) const;

  FontCache cache_;
  bool loaded_ = false;
  FaceLocations faces_;
};

}  // namespace lentar::backends::pdf
