#include "system/loadable_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace lentar::system {
namespace {

// A module that is at none of its places says why for each, and is not looked for again:
// one that appears there later is not loaded.
TEST(LoadableModule, AModuleAtNoPlaceSaysWhyForEachAndIsLookedForOnce) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("lentar-module-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const std::string first = (directory / "first.so").string();
  const std::string second = (directory / "second.so").string();
  LoadableModule module({first, second});
  EXPECT_FALSE(module.Load());
  const std::string why = module.failure();
  EXPECT_EQ(why.find(first), 0u) << why;
  EXPECT_NE(why.find("; " + second), std::string::npos) << why;

  std::filesystem::create_symlink("/dev/null", first);
  EXPECT_FALSE(module.Load());
  EXPECT_EQ(module.Function<int (*)()>("main"), nullptr);
  EXPECT_EQ(module.failure(), why);
  std::filesystem::remove_all(directory);
}

// A library that loads gives the functions it has, as their own types, and names the one it
// lacks.
TEST(LoadableModule, GivesTheFunctionsALibraryHasAndNamesTheOneItLacks) {
  LoadableModule library({"/nonexistent/libc.so.6", "libc.so.6"});
  ASSERT_TRUE(library.Load()) << library.failure();
  EXPECT_TRUE(library.failure().empty());
  const auto put = library.Function<decltype(&std::puts)>("puts");
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(library.Function<void (*)()>("LentarNoSuchFunction"), nullptr);
  EXPECT_NE(library.failure().find("LentarNoSuchFunction"), std::string::npos) << library.failure();
}

}  // namespace
}  // namespace lentar::system
