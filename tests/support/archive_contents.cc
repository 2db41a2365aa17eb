/*
 * Lists the files of an archive on disk and reads its journal, both in a form that a test can
 * compare with fixed values.
 */
#include "tests/support/archive_contents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive/journal.h"
#include "archive/journal_verification.h"

namespace lentar::testing {

std::vector<std::string> ArchivedFiles(const std::string& directory) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    std::string path = entry.path().lexically_relative(directory).string();
    if (entry.is_directory() || path == archive::kJournalName)
      continue;
    std::replace_if(
        path.begin(), path.end(), [](char c) { return c >= '0' && c <= '9'; }, '#');
    files.push_back(path);
  }
  // Directory iteration has no set order. Sorting after the masking makes the order depend on the
  // masked names alone; files that differ only in digits stay as equal entries.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<archive::JournalEntry> JournalEntries(const std::string& directory) {
  std::vector<archive::JournalEntry> entries;
  for (const auto& entry : archive::ReadEntries(directory)) {
    EXPECT_TRUE(entry.has_value()) << "a line that is not one of the journal";
    if (entry)
      entries.push_back(*entry);
  }
  return entries;
}

}  // namespace lentar::testing
