// The faces that the system's font configuration offers for a font asked for (fontconfig on
// POSIX), so that the user's configuration and its aliases (Courier New) hold.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backends/common/font_request.h"
#include "backends/pdf/face_location.h"

namespace lentar::backends::pdf {

// Whether the PDF printer can print in the face at a location (and keeps it, if so).
using UsableFace = std::function<bool(const FaceLocation& location)>;

// The first of the system's faces for `request`, best first, that is `usable`; nullopt when
// there is none, or the font configuration cannot be loaded. A bold request never prints
// lighter than bold, and an italic one never upright: a family without such a face has its
// regular face emboldened or slanted, as the configuration says.
std::optional<FaceLocation> FindSystemFace(const common::FaceRequest& request,
                                           const UsableFace& usable);

// What the answers of FindSystemFace depend on, so that installing a font or changing the
// configuration is seen: the files and directories (existing or not) whose modification may
// change them, after a face was found; and the environment variables by which the
// configuration is chosen, known without loading it.
std::vector<std::string> FaceFinderWatchedPaths();
std::span<const char* const> FaceFinderVariables();

}  // namespace lentar::backends::pdf
