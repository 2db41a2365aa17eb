#include "backends/win32/face_choice.h"

#include <windows.h>

#include <array>

#include "system/win32/text_win32.h"

namespace lentar::backends::win32 {
namespace {

struct MetricCompatibleFaces {
  std::string_view face;
  std::array<std::string_view, 2> in_its_place;  // in the order they are asked for
};

// Faces drawn to the same advances, heights and line spacing as the face they stand for.
// Wine has no Courier New of its own, but finds the host's fonts: Debian's fonts-liberation2
// has Liberation Mono, fonts-croscore Cousine.
constexpr std::array kMetricCompatible{
    MetricCompatibleFaces{"Courier New", {"Liberation Mono", "Cousine"}},
};

int CALLBACK CountFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return 0;  // one is enough
}

// Whether the system has a family named `face` (case does not matter). The fonts of a memory
// DC are the system's: a printer's DC also lists the printer's own fonts, which Wine's
// PostScript driver lists under names it does not make fonts of (it has a "Courier New").
bool Installed(std::string_view face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  const std::wstring name = system::Utf8ToWide(face);
  name.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  const HDC dc = ::CreateCompatibleDC(nullptr);
  if (dc == nullptr)
    return false;
  int count = 0;
  ::EnumFontFamiliesExW(dc, &wanted, CountFamily, reinterpret_cast<LPARAM>(&count), 0);
  ::DeleteDC(dc);
  return count > 0;
}

std::string Choose(std::string_view face) {
  for (const MetricCompatibleFaces& faces : kMetricCompatible) {
    if (faces.face != face || Installed(face))
      continue;
    for (const std::string_view other : faces.in_its_place) {
      if (Installed(other))
        return std::string(other);
    }
  }
  return std::string(face);
}

}  // namespace

const std::string& FaceChoice::For(std::string_view face) {
  auto found = chosen_.find(face);
  if (found == chosen_.end())
    found = chosen_.emplace(std::string(face), Choose(face)).first;
  return found->second;
}

}  // namespace lentar::backends::win32
