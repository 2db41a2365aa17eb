#include "backends/pdf/font_cache.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "backends/pdf/cache_lines.h"
#include "backends/pdf/face_finder.h"
#include "system/file.h"

namespace lentar::backends::pdf {
namespace {

constexpr char kMagic[] = "lentar font cache 1";
// A cache of a few faces is a few kilobytes: anything larger is no cache of ours.
constexpr std::size_t kMaxSize = 1 << 20;

// The values of the variables by which the font configuration is chosen.
std::string EnvironmentLine() {
  std::string line = "env";
  for (const char* name : FaceFinderVariables()) {
    const char* value = std::getenv(name);
    line += '\t';
    line += value != nullptr ? value : "-";
  }
  return line;
}

// "SECONDS NANOSECONDS" of the path's modification time, "missing" when there is none.
std::string TimeOf(const std::string& path) {
  system::FileFacts facts;
  if (system::PathFacts(path, system::Links::kFollow, facts) != 0)
    return "missing";
  return std::to_string(facts.modified_seconds) + " " + std::to_string(facts.modified_nanoseconds);
}

// The tab-separated fields of `line`.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    // After the last tab the count is far too large, and substr cuts it at the end of the line. An
    // empty line gives one empty field, so f[0] exists for every line.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos)
      return fields;
    start = tab + 1;
  }
}

}  // namespace

// Without a slash, find_last_of gives npos, npos + 1 wraps to 0, and the whole path is the name.
FontCache::FontCache(const std::string& path)
    : directory_(DirectoryOf(path)), name_(path.substr(path.find_last_of('/') + 1)) {}

FaceLocations FontCache::Load() const {
  FaceLocations faces;
  std::string contents;
  if (!directory_.Read(name_, contents, kMaxSize))
    return faces;
  std::string_view text = contents;
  std::string_view line;
  if (!TakeLine(text, line) || line != kMagic)
    return faces;
  if (!TakeLine(text, line) || line != EnvironmentLine())
    return faces;
  while (TakeLine(text, line)) {
    const std::vector<std::string_view> f = Fields(line);
    if (f[0] == "watch" && f.size() == 3) {
      // A path saved as missing matches as long as it is missing; once it exists, the cache is
      // stale.
      if (TimeOf(std::string(f[2])) != f[1])
        return {};
    } else if (f[0] == "face" && f.size() == 8) {
      common::FaceRequest request{std::string(f[1]), 0, false};
      FaceLocation location{std::string(f[7]), 0, false, 0};
      int italic = 0;
      int embolden = 0;
      // A face's weight, switches, index and slant as fontconfig gives them, nothing else:
      // a value out of range (an infinite slant, say) would reach the page.
      if (!ParseNumber(f[2], request.weight) || !ParseNumber(f[3], italic) ||
          !ParseNumber(f[4], location.index) || !ParseNumber(f[5], embolden) ||
          !ParseNumber(f[6], location.slant) || request.weight < 0 || request.weight > 1000 ||
          (italic != 0 && italic != 1) || (embolden != 0 && embolden != 1) || location.index < 0 ||
          location.index > 65535 || !std::isfinite(location.slant) ||
          std::abs(location.slant) > 1 || f[7].empty()) {
        return {};
      }
      request.italic = italic != 0;
      location.embolden = embolden != 0;
      // Of two lines with the same request, the later one wins.
      faces[std::move(request)] = std::move(location);
    } else {
      return {};
    }
  }
  // A remainder that TakeLine did not take as a line discards the faces already read.
  if (!text.empty())
    return {};
  return faces;
}

void FontCache::Save(const FaceLocations& faces, const std::vector<std::string>& watched) const {
  std::ostringstream out;
  out << kMagic << '\n' << EnvironmentLine() << '\n';
  for (const std::string& path : watched) {
    if (Printable(path))
      out << "watch\t" << TimeOf(path) << '\t' << path << '\n';
  }
  for (const auto& [request, location] : faces) {
    if (!Printable(request.family) || !Printable(location.file))
      continue;
    char slant[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // whatever the locale; they fit in 32 characters.
    const auto end = std::to_chars(slant, slant + sizeof slant, location.slant).ptr;
    // Courier New at weight 700, emboldened from an upright face, gives: face, Courier New, 700,
    // 0, 0, 1, 0, and the file. These are the eight fields, in the order that Load expects.
    out << "face\t" << request.family << '\t' << request.weight << '\t' << request.italic << '\t'
        << location.index << '\t' << location.embolden << '\t' << std::string_view(slant, end)
        << '\t' << location.file << '\n';
  }
  directory_.Write(name_, out.str());
}

}  // namespace lentar::backends::pdf
