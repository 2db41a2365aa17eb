#include "system/library_functions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

// Declared only, so that a table can name a function that no library has.
extern "C" void LentarNoSuchFunction();

namespace lentar::system {
namespace {

#define LENTAR_TEST_LIBC_FUNCTIONS(F) \
  F(puts)                             \
  F(strlen)
#define LENTAR_TEST_LACKING_FUNCTIONS(F) \
  F(puts)                                \
  F(LentarNoSuchFunction)                \
  F(strlen)

struct LibcFunctions {
  LENTAR_TEST_LIBC_FUNCTIONS(LENTAR_FUNCTION_POINTER)
  void Resolve(FunctionResolver& resolve) { LENTAR_TEST_LIBC_FUNCTIONS(LENTAR_RESOLVE_FUNCTION) }
};
struct LackingFunctions {
  LENTAR_TEST_LACKING_FUNCTIONS(LENTAR_FUNCTION_POINTER)
  void Resolve(FunctionResolver& resolve) { LENTAR_TEST_LACKING_FUNCTIONS(LENTAR_RESOLVE_FUNCTION) }
};
struct AbsentFunctions {
  LENTAR_TEST_LIBC_FUNCTIONS(LENTAR_FUNCTION_POINTER)
  void Resolve(FunctionResolver& resolve) { LENTAR_TEST_LIBC_FUNCTIONS(LENTAR_RESOLVE_FUNCTION) }
};

// A library with every function of its table gives the table, each function callable as its
// declaration types it, and the same table on every call.
TEST(LibraryFunctions, GivesTheTableOfALibraryThatHasEveryFunction) {
  const auto& library = LoadLibraryFunctions<LibcFunctions>("libc.so.6");
  EXPECT_TRUE(library.opened);
  EXPECT_EQ(library.failure, "");
  const LibcFunctions* functions = library.get();
  ASSERT_NE(functions, nullptr);
  EXPECT_EQ(functions->strlen("lentar"), 6u);
  EXPECT_EQ(&LoadLibraryFunctions<LibcFunctions>("libc.so.6"), &library);
}

// A library that lacks a function of the table, or that cannot be opened, gives no table and
// says why.
TEST(LibraryFunctions, GivesNoTableAndSaysWhyWhenAFunctionOrTheLibraryIsMissing) {
  const auto& lacking = LoadLibraryFunctions<LackingFunctions>("libc.so.6");
  EXPECT_TRUE(lacking.opened);
  EXPECT_EQ(lacking.failure, "libc.so.6 lacks LentarNoSuchFunction");
  EXPECT_EQ(lacking.get(), nullptr);
  EXPECT_EQ(lacking.functions.strlen, nullptr);

  const auto& absent = LoadLibraryFunctions<AbsentFunctions>("/nonexistent/libc.so.6");
  EXPECT_FALSE(absent.opened);
  EXPECT_NE(absent.failure.find("/nonexistent/libc.so.6"), std::string::npos) << absent.failure;
  EXPECT_EQ(absent.get(), nullptr);
}

}  // namespace
}  // namespace lentar::system
