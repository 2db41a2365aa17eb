// Through fontconfig, loaded when first asked.
#include <cstdlib>

#include "backends/pdf/face_finder.h"
#include "backends/pdf/posix/fontconfig_library.h"

namespace lentar::backends::pdf {
namespace {

// The variables by which fontconfig chooses its configuration files.
constexpr const char* kVariables[] = {"FONTCONFIG_FILE",    "FONTCONFIG_PATH",
                                      "FONTCONFIG_SYSROOT", "HOME",
                                      "XDG_CONFIG_HOME",    "XDG_DATA_HOME"};

// Copies each path into `paths` before FcStrListDone frees the list, since the strings that
// FcStrListNext returns belong to it. A null list adds nothing.
void AppendAll(const FontconfigFunctions& fc, FcStrList* list, std::vector<std::string>& paths) {
  if (list == nullptr)
    return;
  while (FcChar8* path = fc.FcStrListNext(list))
    paths.emplace_back(reinterpret_cast<const char*>(path));
  fc.FcStrListDone(list);
}

// Where the face that fontconfig prepared in `match` for `request` lies, and how it is to be
// printed; nullopt for a face without a file.
std::optional<FaceLocation> LocationOf(const FontconfigFunctions& fc,
                                       const common::FaceRequest& request, FcPattern* match) {
  FcChar8* file = nullptr;
  if (fc.FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
    return std::nullopt;
  FaceLocation location;
  // The string belongs to `match`, which the caller destroys right after this returns, so the
  // location must hold a copy.
  location.file = reinterpret_cast<const char*>(file);
  fc.FcPatternGetInteger(match, FC_INDEX, 0, &location.index);
  FcBool embolden = FcFalse;
  fc.FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
  int weight = 0;
  // Bold strokes are imitated when the configuration asks for it, or when a bold request got a
  // lighter face: a regular one has weight 80 on fontconfig's scale, below FC_WEIGHT_BOLD (200). A
  // face that states no weight is not emboldened by the second test.
  location.embolden = embolden == FcTrue ||
                      (request.weight >= common::kBoldWeight &&
                       fc.FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                       weight < FC_WEIGHT_BOLD);
  FcMatrix* matrix = nullptr;
  // The matrix's `xy` is the shear, x gained per unit of height, by which fontconfig slants an
  // upright face; 0.2 leans it by a fifth of its height.
  if (fc.FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch)
    location.slant = matrix->xy;
  return location;
}

}  // namespace

// Builds a pattern from the request, lets fontconfig rank the installed faces against it and
// returns the first that has a file and that `usable` accepts; nullopt without the library or such
// a face.
std::optional<FaceLocation> FindSystemFace(const common::FaceRequest& request,
                                           const UsableFace& usable) {
  const FontconfigFunctions* library = Fontconfig();
  if (library == nullptr)
    return std::nullopt;
  const FontconfigFunctions& fc = *library;
  FcPattern* pattern = fc.FcPatternCreate();
  fc.FcPatternAddString(pattern, FC_FAMILY,
                        reinterpret_cast<const FcChar8*>(request.family.c_str()));
  // Fontconfig has a weight scale of its own: OpenType's 400 becomes 80 and 700 becomes 200.
  fc.FcPatternAddInteger(pattern, FC_WEIGHT, fc.FcWeightFromOpenType(request.weight));
  fc.FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  fc.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must precede the sort, the configuration's rules first, so that the
  // defaults fill only what these leave unset.
  fc.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Every face, best first: the best may be one the PDF cannot embed (a CFF face).
  FcFontSet* sorted = fc.FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  std::optional<FaceLocation> location;
  for (int i = 0; sorted != nullptr && i < sorted->nfont && !location; ++i) {
    // Merges the request with the face found, applying the configuration's font rules, from which
    // the embolden flag and matrix come. The result is a new pattern, destroyed in each turn.
    FcPattern* match = fc.FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
    if (match == nullptr)
      continue;
    location = LocationOf(fc, request, match);
    fc.FcPatternDestroy(match);
    // Emptying the location lets the loop go on to the next best face.
    if (location && !usable(*location))
      location.reset();
  }
  if (sorted != nullptr)
    fc.FcFontSetDestroy(sorted);
  fc.FcPatternDestroy(pattern);
  return location;
}

// The configuration files fontconfig read, the places a user configuration would be read
// from, and every font directory, existing or not.
std::vector<std::string> FaceFinderWatchedPaths() {
  std::vector<std::string> paths;
  const FontconfigFunctions* library = Fontconfig();
  if (library == nullptr)
    return paths;
  const FontconfigFunctions& fc = *library;
  AppendAll(fc, fc.FcConfigGetConfigFiles(nullptr), paths);
  AppendAll(fc, fc.FcConfigGetConfigDirs(nullptr), paths);
  AppendAll(fc, fc.FcConfigGetFontDirs(nullptr), paths);
  std::string config_home;
  // An empty variable counts as unset, and `.config` under HOME takes its place.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
    config_home = xdg;
  else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    config_home = std::string(home) + "/.config";
  if (!config_home.empty()) {
    paths.push_back(config_home + "/fontconfig/fonts.conf");
    paths.push_back(config_home + "/fontconfig/conf.d");
  }
  // These older places depend on HOME alone, even where XDG_CONFIG_HOME is set.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    paths.push_back(std::string(home) + "/.fonts.conf");
    paths.push_back(std::string(home) + "/.fonts.conf.d");
  }
  return paths;
}

std::span<const char* const> FaceFinderVariables() {
  return kVariables;
}

}  // namespace lentar::backends::pdf
