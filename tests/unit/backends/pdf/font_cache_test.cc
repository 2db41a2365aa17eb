// The cache of the faces fontconfig found: kept while nothing it depends on changed.
#include "backends/pdf/font_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "backends/pdf/font_locator.h"
#include "backends/pdf/pdf_fonts.h"

namespace lentar::platform {
namespace {

namespace fs = std::filesystem;

// Any face the cache or fontconfig names will do.
bool AnyFace(const backends::pdf::FaceLocation&) {
  return true;
}

class FontCacheTest : public ::testing::Test {
 protected:
  FontCacheTest() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(watched_) << "<fontconfig/>";
  }
  ~FontCacheTest() override { fs::remove_all(dir_); }

  // Of its own for every test, which ctest runs side by side.
  const std::string dir_ = ::testing::TempDir() + "lentar-font-cache-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Nothing here creates the directories between dir_ and the file; Save has to make them.
  const std::string path_ = dir_ + "/cache/lentar/fonts";
  const std::string watched_ = dir_ + "/fonts.conf";
  // The two differ in every field, and one path holds a blank, so fields mixed up or a path split
  // at the blank would show.
  const backends::pdf::FaceLocations faces_ = {
      {{"Courier New", 400, false}, {"/fonts/mono.ttf", 0, false, 0}},
      {{"Courier New", 700, true}, {"/fonts/mono bold.ttf", 2, true, 0.2}},
  };
};

TEST_F(FontCacheTest, KeepsTheFacesWhileWhatTheyDependOnStaysAsItWas) {
  const backends::pdf::FontCache cache(path_);
  // The second file does not exist. Its absence is part of what the cache depends on, so that its
  // appearing later can count as a change.
  cache.Save(faces_, {watched_, dir_ + "/missing.conf"});
  EXPECT_EQ(cache.Load(), faces_);

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a watched file changed",
       [&] {
         // The first entry is the access time, the second the modification time, set back to 12345
         // seconds after the epoch. The content stays the same and the time is older, so a check
         // for newer files alone would miss it.
         struct timespec times[2] = {{0, UTIME_NOW}, {12345, 0}};
         ::utimensat(AT_FDCWD, watched_.c_str(), times, 0);
       }},
      {"a missing watched file appeared", [&] { std::ofstream(dir_ + "/missing.conf") << ""; }},
      {"the configuration is chosen otherwise",
       [&] { ::setenv("FONTCONFIG_FILE", watched_.c_str(), 1); }},
      {"the file is damaged", [&] { std::ofstream(path_, std::ios::app) << "face\tjunk\n"; }},
      {"a slant that is no number of a page",
       [&] {
         // Apart from inf, the line is made like that of the next case. Its face is not among
         // faces_, so it is the value that gets the cache refused, not a repeated key.
         std::ofstream(path_, std::ios::app)
             << "face\tCourier New\t400\t1\t0\t0\tinf\t/fonts/mono.ttf\n";
       }},
      {"an index beyond any file's faces",
       [&] {
         std::ofstream(path_, std::ios::app)
             << "face\tCourier New\t400\t1\t99999\t0\t0\t/fonts/mono.ttf\n";
       }},
      {"the file is a FIFO, which is not waited for",
       [&] {
         // The path must be free, or mkfifo fails. Opening a FIFO to read normally blocks until a
         // writer comes, so a Load that waited would hang the test. The next case also needs Save
         // to put a regular file back in its place.
         fs::remove(path_);
         ::mkfifo(path_.c_str(), 0600);
       }},
      {"the file is gone", [&] { fs::remove(path_); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both must be undone before Save, which would otherwise record the changed state as the one
    // to expect.
    fs::remove(dir_ + "/missing.conf");
    ::unsetenv("FONTCONFIG_FILE");
    cache.Save(faces_, {watched_, dir_ + "/missing.conf"});
    // Shows that the cache was good just before the change; without this, a cache that never
    // loaded would pass every case.
    ASSERT_EQ(cache.Load(), faces_);
    c.change();
    EXPECT_TRUE(cache.Load().empty());
  }
  ::unsetenv("FONTCONFIG_FILE");
}

TEST_F(FontCacheTest, ACacheThatCannotBeWrittenIsNoFailure) {
  // A regular file where a directory is needed stops the cache from being made even for root, whom
  // permissions would not hold back.
  std::ofstream(dir_ + "/file") << "";
  const backends::pdf::FontCache cache(dir_ + "/file/lentar/fonts");
  cache.Save(faces_, {watched_});
  EXPECT_TRUE(cache.Load().empty());
  backends::pdf::FontLocator locator(dir_ + "/file/lentar/fonts");
  // With no cache to read or write, the answer has to come from fontconfig, which must have some
  // match for the family.
  EXPECT_TRUE(locator.Locate({"Courier New", 400, false}, AnyFace).has_value());
}

TEST_F(FontCacheTest, TheLocatorTakesTheCachedFaceAndMatchesOnlyWhatIsMissing) {
  // A cached face of a family whose file exists, and a request the cache lacks.
  backends::pdf::FontLocator first(path_);
  const std::optional<backends::pdf::FaceLocation> regular =
      first.Locate({"Courier New", 400, false}, AnyFace);
  ASSERT_TRUE(regular.has_value());
  // Read while the first locator still exists, so Locate must have written its match by the time
  // it returns.
  backends::pdf::FaceLocations faces = backends::pdf::FontCache(path_).Load();
  ASSERT_EQ(faces.size(), 1u);
  // The cached answer counts, even where fontconfig would say otherwise.
  faces[{"Courier New", 400, false}].index = 7;
  // Saved before the second locator is made, and watching only the test's own file.
  backends::pdf::FontCache(path_).Save(faces, {watched_});
  backends::pdf::FontLocator second(path_);
  // AnyFace does not look into the file, so an index that the file may not have is still accepted.
  EXPECT_EQ(second.Locate({"Courier New", 400, false}, AnyFace)->index, 7);
  const std::optional<backends::pdf::FaceLocation> bold =
      second.Locate({"Courier New", 700, false}, AnyFace);
  ASSERT_TRUE(bold.has_value());
  // Needs a bold face installed in a file of its own.
  EXPECT_NE(bold->file, regular->file);
  // The new match is added to the cached one, not written in its place.
  EXPECT_EQ(backends::pdf::FontCache(path_).Load().size(), 2u);
}

// A cached face whose file is no face (replaced since) is asked of fontconfig again, and the
// cache then keeps the new answer.
TEST_F(FontCacheTest, AFileThatIsNoFaceIsMatchedAgain) {
  const std::string not_a_font = dir_ + "/not-a-font.ttf";
  std::ofstream(not_a_font) << "no font";
  backends::pdf::FontCache(path_).Save({{{"Courier New", 400, false}, {not_a_font, 0, false, 0}}},
                                       {watched_});
  backends::pdf::PdfFonts fonts(path_);
  ASSERT_NE(fonts.FromPoints("Courier New", 12, 600), nullptr);
  // at() throws if the entry was dropped, so the test also fails when the new match is not saved.
  EXPECT_NE(backends::pdf::FontCache(path_).Load().at({"Courier New", 400, false}).file,
            not_a_font);
}

}  // namespace
}  // namespace lentar::platform
