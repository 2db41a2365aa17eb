// lentar_page_difference A.pgm B.pgm: how much two renderings of a page differ, as the share
// of their ink that has no ink of the other page within two pixels, once the pages are
// aligned. The pages are binary-format grey maps (pdftoppm -gray, ghostscript pgmraw) of the
// same resolution; a pixel darker than middle grey is ink. Writes the share, 0 for the same
// page, 1 for pages with nothing in common, and exits with 0; exits with 2 when a file cannot
// be read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Page {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;  // 1 where there is ink, row by row

  // The index in `ink` of the pixel (x, y), and the number of pixels.
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(std::ptrdiff_t{y} * width + x);
  }
  std::size_t Size() const { return Index(0, height); }
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[Index(x, y)] != 0;
  }
};

// Reads a binary grey map (P5) with 8-bit samples.
bool ReadGreyMap(const char* path, Page& page) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int max_value = 0;
  file >> magic;
  // Comments may follow any header field.
  const auto field = [&file](int& value) {
    while (file >> std::ws && file.peek() == '#')
      file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return static_cast<bool>(file >> value);
  };
  if (magic != "P5" || !field(page.width) || !field(page.height) || !field(max_value) ||
      max_value != 255 || page.width <= 0 || page.height <= 0)
    return false;
  file.get();  // the single blank before the samples
  std::vector<char> samples(page.Size());
  if (!file.read(samples.data(), static_cast<std::streamsize>(samples.size())))
    return false;
  page.ink.resize(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    page.ink[i] = static_cast<std::uint8_t>(samples[i]) < 128 ? 1 : 0;
  return true;
}

constexpr int kReach = 2;  // ink this close to ink of the other page is matched

// The pixels within kReach of ink.
Page Near(const Page& page) {
  Page near{page.width, page.height, std::vector<std::uint8_t>(page.ink.size())};
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (!page.At(x, y))
        continue;
      for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (dx * dx + dy * dy <= kReach * kReach && nx >= 0 && ny >= 0 && nx < page.width &&
              ny < page.height)
            near.ink[near.Index(nx, ny)] = 1;
        }
      }
    }
  }
  return near;
}

// The ink of `page` that lies outside `near` when `near` is moved by (dx, dy), and all of
// the ink of `page`.
struct Count {
  long unmatched = 0;
  long ink = 0;
};

Count Unmatched(const Page& page, const Page& near, int dx, int dy) {
  Count count;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (!page.At(x, y))
        continue;
      ++count.ink;
      if (!near.At(x - dx, y - dy))
        ++count.unmatched;
    }
  }
  return count;
}

// The top left corner of the ink, or the page's when there is none.
void InkCorner(const Page& page, int& left, int& top) {
  left = page.width;
  top = page.height;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (page.At(x, y)) {
        left = std::min(left, x);
        top = std::min(top, y);
      }
    }
  }
  if (left == page.width)
    left = top = 0;
}

}  // namespace

int main(int argc, char** argv) {
  Page a;
  Page b;
  if (argc != 3 || !ReadGreyMap(argv[1], a) || !ReadGreyMap(argv[2], b)) {
    std::cerr << "usage: lentar_page_difference A.pgm B.pgm (binary grey maps)\n";
    return 2;
  }
  const Page near_a = Near(a);
  const Page near_b = Near(b);
  // The pages are aligned by the corners of their ink, then by the shift nearby that
  // matches most: printers place the same page at different offsets.
  int a_left = 0, a_top = 0, b_left = 0, b_top = 0;
  InkCorner(a, a_left, a_top);
  InkCorner(b, b_left, b_top);
  constexpr int kSearch = 4;
  double best = 1;
  for (int sy = -kSearch; sy <= kSearch; ++sy) {
    for (int sx = -kSearch; sx <= kSearch; ++sx) {
      // A point (x, y) of b lies at (x + dx, y + dy) on a.
      const int dx = a_left - b_left + sx;
      const int dy = a_top - b_top + sy;
      const Count of_a = Unmatched(a, near_b, dx, dy);
      const Count of_b = Unmatched(b, near_a, -dx, -dy);
      const long ink = of_a.ink + of_b.ink;
      const double share = ink == 0 ? 0
                                    : static_cast<double>(of_a.unmatched + of_b.unmatched) /
                                          static_cast<double>(ink);
      best = std::min(best, share);
    }
  }
  std::printf("%.3f\n", best);
  return 0;
}
