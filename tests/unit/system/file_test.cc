// The system's files: links refused where asked, only regular files read, files created only
// where nothing is, replaced by a rename, locked and mapped.
#include "system/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace lentar::system {
namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  FileTest() {
    fs::remove_all(dir_);
    fs::create_directories(dir_ + "/inner");
    std::ofstream(dir_ + "/regular") << "contents";
    fs::create_symlink(dir_ + "/regular", dir_ + "/link");
    fs::create_directory_symlink(dir_ + "/inner", dir_ + "/inner-link");
    ::mkfifo((dir_ + "/fifo").c_str(), 0600);
  }
  ~FileTest() override { fs::remove_all(dir_); }

  // The whole of `file` from where it stands.
  static std::string ReadAll(File& file) {
    std::string contents;
    char buffer[4];
    std::size_t count = 0;
    while (file.Read(buffer, sizeof buffer, count) == 0 && count > 0)
      contents.append(buffer, count);
    return contents;
  }

  // Of its own for every test, which ctest runs side by side.
  const std::string dir_ = ::testing::TempDir() + "lentar-file-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

// A regular file is read, through a link only where links are followed; a FIFO (which would
// wait for a writer), a device and a directory are refused at once.
TEST_F(FileTest, OpensOnlyRegularFilesForReadingAndLinksOnlyWhereAsked) {
  struct Case {
    std::string path;
    Links links;
    int error;
  };
  const Case cases[] = {
      {dir_ + "/regular", Links::kRefuse, 0},      {dir_ + "/link", Links::kFollow, 0},
      {dir_ + "/link", Links::kRefuse, ELOOP},     {dir_ + "/fifo", Links::kFollow, EINVAL},
      {"/dev/zero", Links::kFollow, EINVAL},       {dir_ + "/inner", Links::kFollow, EISDIR},
      {dir_ + "/missing", Links::kFollow, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    File file;
    EXPECT_EQ(OpenForReading(c.path, c.links, file), c.error);
    EXPECT_EQ(static_cast<bool>(file), c.error == 0);
    if (file) {
      EXPECT_EQ(ReadAll(file), "contents");
    }
  }
}

// Inside a directory, no link is followed, a file is created only where nothing is, and a
// rename replaces the old file whole.
TEST_F(FileTest, ReachesTheEntriesOfADirectoryWithoutFollowingLinks) {
  Directory directory;
  ASSERT_EQ(Directory::Open(dir_, Links::kRefuse, directory), 0);
  Directory inner;
  EXPECT_EQ(directory.OpenDirectory("inner", inner), 0);
  Directory through_link;
  EXPECT_NE(directory.OpenDirectory("inner-link", through_link), 0);
  EXPECT_FALSE(through_link);
  File file;
  EXPECT_EQ(directory.OpenForReading("link", file), ELOOP);

  File created;
  ASSERT_EQ(directory.CreateExclusive("regular.new", created), 0);
  ASSERT_EQ(created.Write("replaced"), 0);
  EXPECT_EQ(created.Sync(), 0);
  EXPECT_EQ(created.Close(), 0);
  for (const char* taken : {"regular.new", "link", "fifo"}) {
    File again;
    EXPECT_EQ(directory.CreateExclusive(taken, again), EEXIST) << taken;
  }
  ASSERT_EQ(directory.Rename("regular.new", "regular"), 0);
  ASSERT_EQ(directory.OpenForReading("regular", file), 0);
  EXPECT_EQ(ReadAll(file), "replaced");

  FileFacts facts;
  ASSERT_EQ(directory.Facts("regular", facts), 0);
  EXPECT_EQ(facts.kind, FileKind::kRegular);
  EXPECT_TRUE(facts.own);
  EXPECT_EQ(facts.size, 8u);
  ASSERT_EQ(directory.Facts("link", facts), 0);
  EXPECT_EQ(facts.kind, FileKind::kOther);

  EXPECT_EQ(directory.MakeDirectory("made"), 0);
  EXPECT_EQ(directory.Remove("link"), 0);
  std::vector<std::string> names;
  ASSERT_EQ(directory.List(names), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fifo", "inner", "inner-link", "made", "regular"}));
}

// A lock that another open file holds is waited for only as long as asked, and is taken once
// the other lets it go; shared locks are held side by side.
TEST_F(FileTest, LocksAgainstOtherOpenFilesWaitingAtMostAsLongAsAsked) {
  File first;
  File second;
  ASSERT_EQ(OpenForReading(dir_ + "/regular", Links::kRefuse, first), 0);
  ASSERT_EQ(OpenForReading(dir_ + "/regular", Links::kRefuse, second), 0);
  {
    const FileLock held(first, LockMode::kExclusive, std::chrono::milliseconds(0));
    ASSERT_EQ(held.error(), 0);
    const FileLock tried(second, LockMode::kShared, std::chrono::milliseconds(0));
    EXPECT_EQ(tried.error(), EWOULDBLOCK);
    const FileLock waited(second, LockMode::kExclusive, std::chrono::milliseconds(30));
    EXPECT_EQ(waited.error(), EWOULDBLOCK);
  }
  const FileLock shared(first, LockMode::kShared, std::chrono::milliseconds(0));
  EXPECT_EQ(shared.error(), 0);
  const FileLock beside(second, LockMode::kShared, std::chrono::milliseconds(0));
  EXPECT_EQ(beside.error(), 0);
}

// A file's bytes are mapped whole; an empty file cannot be.
TEST_F(FileTest, MapsAWholeFileReadOnly) {
  File file;
  ASSERT_EQ(OpenForReading(dir_ + "/regular", Links::kRefuse, file), 0);
  MappedFile mapped;
  ASSERT_EQ(MappedFile::Map(file, mapped), 0);
  file.Close();
  const MappedFile moved(std::move(mapped));
  EXPECT_EQ(moved.data(), "contents");

  File empty;
  ASSERT_EQ(CreateExclusive(dir_ + "/empty", empty), 0);
  MappedFile none;
  EXPECT_EQ(MappedFile::Map(empty, none), EINVAL);
  EXPECT_EQ(CreateExclusive(dir_ + "/empty", empty), EEXIST);
}

// A directory shared by a group stays shared below, whatever the maker's umask: a directory
// made in it takes its group, its permissions and setgid, a file appended to by all the
// permissions asked; neither is made through a link, and a FIFO is refused without waiting.
TEST_F(FileTest, MakesWhatIsSharedAsTheDirectoryIsWhateverTheUmask) {
  ASSERT_EQ(::chmod(dir_.c_str(), 02770), 0);
  const mode_t umask = ::umask(022);
  Directory directory;
  ASSERT_EQ(Directory::Open(dir_, Links::kRefuse, directory), 0);
  Directory made;
  EXPECT_EQ(directory.OpenOrMakeSharedDirectory("month", made), 0);
  Directory again;
  EXPECT_EQ(directory.OpenOrMakeSharedDirectory("month", again), 0);
  EXPECT_EQ(directory.OpenOrMakeSharedDirectory("inner-link", again), ENOTDIR);
  File journal;
  EXPECT_EQ(directory.OpenForAppending("journal", 0660, journal), 0);
  File refused;
  EXPECT_EQ(directory.OpenForAppending("link", 0660, refused), ELOOP);
  EXPECT_EQ(directory.OpenForAppending("fifo", 0660, refused), EINVAL);
  ::umask(umask);
  struct stat info {};
  ASSERT_EQ(::stat((dir_ + "/month").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 02770u);
  ASSERT_EQ(::stat((dir_ + "/journal").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0660u);
  // Two names exchanged in one step.
  ASSERT_EQ(directory.Exchange("journal", "regular"), 0);
  File regular;
  ASSERT_EQ(directory.OpenForReading("journal", regular), 0);
  EXPECT_EQ(ReadAll(regular), "contents");
}

}  // namespace
}  // namespace lentar::system
