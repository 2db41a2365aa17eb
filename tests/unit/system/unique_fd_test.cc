#include "system/posix/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace lentar::system {
namespace {

int OpenNull() {
  return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

// A descriptor is closed once, by the owner that holds it last; one that an owner is given in
// place of its own closes that one.
TEST(UniqueFd, ClosesTheDescriptorOnceByItsLastOwner) {
  const int first = OpenNull();
  const int second = OpenNull();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  {
    UniqueFd moved_from(first);
    UniqueFd holder(std::move(moved_from));
    // A moved-from owner holds nothing, which is what is looked at here.
    EXPECT_FALSE(moved_from);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(holder.fd(), first);
    UniqueFd replaced(second);
    replaced = std::move(holder);
    EXPECT_FALSE(IsOpen(second));
    EXPECT_TRUE(IsOpen(first));
  }
  EXPECT_FALSE(IsOpen(first));
}

// Closing on the way out of a failure keeps the failure's errno; Close reports the error of
// the close itself (here of a descriptor already closed behind the owner's back), once.
TEST(UniqueFd, ResetKeepsErrnoAndCloseReportsItsOwnError) {
  struct Case {
    const char* what;
    bool closed_behind;
  };
  const Case cases[] = {{"an open descriptor", false}, {"a descriptor closed already", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = OpenNull();
    ASSERT_GE(fd, 0);
    UniqueFd reset(fd);
    if (c.closed_behind)
      ::close(fd);
    errno = ENOSPC;
    reset.Reset();
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(reset);

    const int other = OpenNull();
    ASSERT_GE(other, 0);
    UniqueFd closed(other);
    if (c.closed_behind)
      ::close(other);
    EXPECT_EQ(closed.Close(), c.closed_behind ? EBADF : 0);
    EXPECT_FALSE(closed);
    EXPECT_EQ(closed.Close(), 0);
  }
}

}  // namespace
}  // namespace lentar::system
