#include "backends/win32/gdi_hatch.h"

#include <charconv>
#include <cstddef>
#include <string>

#include "backends/common/hatch_tile.h"

namespace lentar::backends::win32 {
namespace {

// Appends `value` and a blank; the full stop is the decimal separator whatever the locale.
void Append(std::string& out, double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end).push_back(' ');
}

// The start of a piece of PostScript that fills with the tile's pattern: the pattern's
// space is the device's, as the driver has set it up for the page, with y downwards like
// the tile's.
std::string PatternStart(const common::HatchTile& tile) {
  std::string ps = "\ngsave\n<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 ";
  Append(ps, tile.size);
  Append(ps, tile.size);
  ps += "] /XStep ";
  Append(ps, tile.size);
  ps += "/YStep ";
  Append(ps, tile.size);
  ps += "\n/PaintProc { pop 0 setgray ";
  Append(ps, tile.width);
  ps += "setlinewidth 0 setlinecap\n";
  for (const common::TileLine& line : tile.lines) {
    Append(ps, line.x1);
    Append(ps, line.y1);
    ps += "moveto ";
    Append(ps, line.x2);
    Append(ps, line.y2);
    ps += "lineto\n";
  }
  ps += "stroke } >> matrix makepattern setpattern\n";
  return ps;
}

constexpr char kPatternEnd[] = "grestore\n";

// Hands `ps` to the driver as it is.
void Pass(HDC dc, const std::string& ps) {
  // The escape's data: the count of bytes as a 16-bit number, then the bytes.
  std::string data(2, '\0');
  data[0] = static_cast<char>(ps.size() & 0xff);
  data[1] = static_cast<char>(ps.size() >> 8);
  data += ps;
  ::ExtEscape(dc, POSTSCRIPT_PASSTHROUGH, static_cast<int>(data.size()), data.data(), 0, nullptr);
}

// The most bytes of PostScript in one escape, within what its 16-bit count can say.
constexpr std::size_t kMaxPiece = 60000;

}  // namespace

bool TakesPostScript(HDC dc) {
  const int escape = POSTSCRIPT_PASSTHROUGH;
  return ::ExtEscape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<const char*>(&escape), 0,
                     nullptr) > 0;
}

void FillHatch(HDC dc, const std::vector<common::Box>& areas, platform::BrushStyle style, int dpi) {
  if (areas.empty())
    return;
  const std::string start = PatternStart(common::TileFor(style, dpi));
  std::string ps = start;
  for (const common::Box& area : areas) {
    std::string fill;
    Append(fill, area.x1);
    Append(fill, area.y1);
    Append(fill, area.x2 - area.x1);
    Append(fill, area.y2 - area.y1);
    fill += "rectfill\n";
    if (ps.size() + fill.size() + sizeof kPatternEnd > kMaxPiece) {
      Pass(dc, ps + kPatternEnd);
      ps = start;
    }
    ps += fill;
  }
  Pass(dc, ps + kPatternEnd);
}

}  // namespace lentar::backends::win32
