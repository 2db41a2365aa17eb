/*
 * Compares report names with the spool paths they come from.
 */
#include "printers/report_name.h"

#include <gtest/gtest.h>

namespace lentar {
namespace {

TEST(ReportName, IsTheSpoolFilesNameWithoutItsDirectoryAndExtension) {
  struct Case {
    const char* spool_path;
    const char* name;
  };
  // Only the last extension goes, so c.d.spl gives c.d; a leading dot starts no extension, and an
  // empty file name gives "document".
  const Case cases[] = {
      {"/var/spool/výkaz.spl", "výkaz"}, {"TISK.SPL", "TISK"},
      {"/a.b/c.d.spl", "c.d"},           {"/x/.profile", ".profile"},
      {"/x/noextension", "noextension"}, {"/x/", "document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spool_path);
    EXPECT_EQ(printers::ReportName(c.spool_path), c.name);
  }
}

}  // namespace
}  // namespace lentar
