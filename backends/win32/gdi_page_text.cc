#include "backends/win32/gdi_page_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace lentar::backends::win32 {

void GdiPageText::SetFont(HFONT font, std::string identity, double stretch, int advance) {
  font_ = font;
  identity_ = std::move(identity);
  stretch_ = stretch;
  advance_ = advance;
}

void GdiPageText::Add(std::int32_t x, std::int32_t y, wchar_t character) {
  // A character in another font or on another line, or not right of the run's last,
  // begins a run of its own; the blank cells between the characters of a run are not
  // drawn.
  if (runs_.empty() || runs_.back().font != font_ || runs_.back().y != y ||
      x <= runs_.back().x.back())
    runs_.push_back({font_, identity_, stretch_, advance_, y, {}, {}});
  runs_.back().x.push_back(x);
  runs_.back().text += character;
}

void GdiPageText::Draw(HDC dc) {
  std::stable_sort(runs_.begin(), runs_.end(),
                   [](const Run& a, const Run& b) { return a.identity < b.identity; });
  for (const Run& run : runs_) {
    ::SelectObject(dc, run.font);
    DrawRun(dc, run);
  }
  runs_.clear();
}

void GdiPageText::DrawRun(HDC dc, const Run& run) {
  const std::size_t count = run.text.size();
  const std::int32_t origin = run.x.front();
  // The cells' offsets in the stretched space, each rounded on its own so that the
  // rounding does not add up along the run.
  const auto offset = [&run, origin](std::int32_t x) {
    return static_cast<INT>(std::lround((x - origin) / run.stretch));
  };
  std::vector<INT> advances(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t next = i + 1 < count ? run.x[i + 1] : run.x[i] + run.advance;
    advances[i] = offset(next) - offset(run.x[i]);
  }
  ::SetGraphicsMode(dc, GM_ADVANCED);
  const XFORM stretch{static_cast<FLOAT>(run.stretch), 0, 0, 1, static_cast<FLOAT>(origin), 0};
  ::SetWorldTransform(dc, &stretch);
  ::ExtTextOutW(dc, 0, run.y, 0, nullptr, run.text.data(), static_cast<UINT>(count),
                advances.data());
  ::ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  ::SetGraphicsMode(dc, GM_COMPATIBLE);
}

}  // namespace lentar::backends::win32
