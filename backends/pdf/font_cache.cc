#include "backends/pdf/font_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace lentar::platform {
namespace {

constexpr char kMagic[] = "lentar font cache 1";

// The variables by which fontconfig chooses its configuration files.
constexpr const char* kVariables[] = {"FONTCONFIG_FILE",    "FONTCONFIG_PATH",
                                      "FONTCONFIG_SYSROOT", "HOME",
                                      "XDG_CONFIG_HOME",    "XDG_DATA_HOME"};

std::string EnvironmentLine() {
  std::string line = "env";
  for (const char* name : kVariables) {
    const char* value = std::getenv(name);
    line += '\t';
    line += value != nullptr ? value : "-";
  }
  return line;
}

// "SECONDS NANOSECONDS" of the path's modification time, "missing" when there is none.
std::string TimeOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return "missing";
  return std::to_string(status.st_mtim.tv_sec) + " " + std::to_string(status.st_mtim.tv_nsec);
}

bool Printable(std::string_view text) {
  for (const char c : text) {
    if (c == '\t' || c == '\n' || c == '\r')
      return false;
  }
  return true;
}

template <typename Number>
bool Parse(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The tab-separated fields of `line`.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos)
      return fields;
    start = tab + 1;
  }
}

}  // namespace

FaceLocations FontCache::Load() const {
  FaceLocations faces;
  if (path_.empty())
    return faces;
  std::ifstream in(path_);
  std::string line;
  if (!std::getline(in, line) || line != kMagic)
    return faces;
  if (!std::getline(in, line) || line != EnvironmentLine())
    return faces;
  while (std::getline(in, line)) {
    const std::vector<std::string_view> f = Fields(line);
    if (f[0] == "watch" && f.size() == 3) {
      if (TimeOf(std::string(f[2])) != f[1])
        return {};
    } else if (f[0] == "face" && f.size() == 8) {
      FaceRequest request{std::string(f[1]), 0, false};
      FaceLocation location{std::string(f[7]), 0, false, 0};
      int italic = 0;
      int embolden = 0;
      if (!Parse(f[2], request.weight) || !Parse(f[3], italic) || !Parse(f[4], location.index) ||
          !Parse(f[5], embolden) || !Parse(f[6], location.slant)) {
        return {};
      }
      request.italic = italic != 0;
      location.embolden = embolden != 0;
      faces[std::move(request)] = std::move(location);
    } else {
      return {};
    }
  }
  if (!in.eof())
    return {};
  return faces;
}

void FontCache::Save(const FaceLocations& faces, const std::vector<std::string>& watched) const {
  if (path_.empty())
    return;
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
    const auto end = std::to_chars(slant, slant + sizeof slant, location.slant).ptr;
    out << "face\t" << request.family << '\t' << request.weight << '\t' << request.italic << '\t'
        << location.index << '\t' << location.embolden << '\t' << std::string_view(slant, end)
        << '\t' << location.file << '\n';
  }
  // The directory and the one above it ($XDG_CACHE_HOME or ~/.cache) are made when missing;
  // the file is replaced whole, so that a job reading it meanwhile sees the old or the new.
  const std::size_t slash = path_.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string directory = path_.substr(0, slash);
    const std::size_t above = directory.find_last_of('/');
    if (above != std::string::npos && above > 0)
      ::mkdir(directory.substr(0, above).c_str(), 0700);
    ::mkdir(directory.c_str(), 0700);
  }
  const std::string temp = path_ + "." + std::to_string(::getpid());
  {
    std::ofstream file(temp, std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
      std::remove(temp.c_str());
      return;
    }
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0)
    std::remove(temp.c_str());
}

}  // namespace lentar::platform
