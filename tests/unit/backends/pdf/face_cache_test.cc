// The metrics of the faces read so far, kept for the file as it was.
#include "backends/pdf/face_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace lentar::backends::pdf {
namespace {

namespace fs = std::filesystem;

// The directory is removed before the test as well as after it, so a run that was broken off
// leaves nothing for the next one to find.
class FaceCacheTest : public ::testing::Test {
 protected:
  FaceCacheTest() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    metrics_.postscript_name = "LiberationMono";
    metrics_.units_per_em = 2048;
    metrics_.ascender = 1705;
    metrics_.descender = -615;
    // -12 << 16 is -786432; like the descender it is negative, so a sign lost on the way through
    // the file shows in the comparison.
    metrics_.italic_angle = -12 << 16;
    metrics_.bounding_box = {-49, -615, 1277, 1705};
    for (int code = 0; code < 256; ++code) {
      // Different for every code, and past one byte from code 86 on (86 * 3 = 258), so glyphs
      // shifted or cut to a byte do not compare equal.
      metrics_.glyphs[static_cast<std::size_t>(code)] = static_cast<std::uint16_t>(code * 3);
      metrics_.advances[static_cast<std::size_t>(code)] = 1229;
    }
  }
  ~FaceCacheTest() override { fs::remove_all(dir_); }

  const std::string dir_ = ::testing::TempDir() + "lentar-face-cache-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  FaceMetrics metrics_;
  const FileStamp stamp_{1, 2, 300000, 1700000000, 5};
};

TEST_F(FaceCacheTest, GivesTheMetricsOfTheFileAsItWasKept) {
  {
    CacheDirectory directory(dir_);
    FaceCache(directory).Keep("/fonts/mono.ttf", 0, stamp_, metrics_);
  }
  struct Case {
    const char* name;
    std::function<void()> change;
    std::string file = "/fonts/mono.ttf";
    int index = 0;
    FileStamp stamp;
    bool found;
  };
  FileStamp later = stamp_;
  // Only the nanoseconds differ from stamp_: a file written again within the same second already
  // counts as changed.
  later.nanoseconds = 6;
  const Case cases[] = {
      {"as it was", [] {}, "/fonts/mono.ttf", 0, stamp_, true},
      {"a file changed since", [] {}, "/fonts/mono.ttf", 0, later, false},
      {"another face of the file", [] {}, "/fonts/mono.ttf", 1, stamp_, false},
      {"another file", [] {}, "/fonts/other.ttf", 0, stamp_, false},
      {"a cache cut short",
       [&] {
         // The file must be longer than 40 bytes, as the subtraction is unsigned and would wrap.
         const std::string path = dir_ + "/faces";
         fs::resize_file(path, fs::file_size(path) - 40);
       },
       "/fonts/mono.ttf", 0, stamp_, false},
      {"a damaged cache", [&] { std::ofstream(dir_ + "/faces", std::ios::app) << "junk\n"; },
       "/fonts/mono.ttf", 0, stamp_, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Kept anew for each case, as some changes spoil the file. These objects are gone before the
      // change and Find works through new ones, so the answer comes from the file.
      CacheDirectory directory(dir_);
      FaceCache(directory).Keep("/fonts/mono.ttf", 0, stamp_, metrics_);
    }
    c.change();
    CacheDirectory directory(dir_);
    const std::optional<FaceMetrics> found = FaceCache(directory).Find(c.file, c.index, c.stamp);
    EXPECT_EQ(found.has_value(), c.found);
    if (found) {
      EXPECT_EQ(*found, metrics_);
    }
  }
}

TEST_F(FaceCacheTest, KeepsTheFacesKeptLast) {
  CacheDirectory directory(dir_);
  FaceCache cache(directory);
  // The bound is inclusive, so one face more than the limit is kept: number 0 has to go and number
  // 1 is the oldest left.
  for (std::size_t n = 0; n <= FaceCache::kMaxFaces; ++n)
    cache.Keep("/fonts/" + std::to_string(n) + ".ttf", 0, stamp_, metrics_);
  CacheDirectory again(dir_);
  FaceCache read(again);
  EXPECT_FALSE(read.Find("/fonts/0.ttf", 0, stamp_));
  EXPECT_TRUE(read.Find("/fonts/1.ttf", 0, stamp_));
  EXPECT_TRUE(read.Find("/fonts/" + std::to_string(FaceCache::kMaxFaces) + ".ttf", 0, stamp_));
}

}  // namespace
}  // namespace lentar::backends::pdf
