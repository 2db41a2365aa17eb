#include "backends/pdf/font_locator.h"

namespace lentar::backends::pdf {

FaceLocations& FontLocator::Faces() {
  if (!loaded_) {
    faces_ = cache_.Load();
    loaded_ = true;
  }
  return faces_;
}

std::optional<FaceLocation> FontLocator::Locate(const common::FaceRequest& request,
                                                const Usable& usable) {
  const auto found = Faces().find(request);
  // A face whose file went away or is no longer a face is matched again.
  if (found != faces_.end() && usable(found->second))
    return found->second;
  std::optional<FaceLocation> location = FindSystemFace(request, usable);
  if (location) {
    Faces()[request] = *location;
    cache_.Save(faces_, FaceFinderWatchedPaths());
  }
  return location;
}

}  // namespace lentar::backends::pdf
