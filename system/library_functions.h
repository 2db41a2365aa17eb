// A library that the agent opens itself, seen as a table of its functions: a struct of
// pointers, each named and typed as the function's declaration, loaded and resolved on the
// first use and kept until the process ends. Every loader of such a table (fontconfig,
// FreeType, HarfBuzz, libcups...) is this one.
//
// A table lists its functions once, in a list macro `LIST(F)` of `F(name)`, and is
//
//   struct Functions {
//     LIST(LENTAR_FUNCTION_POINTER)
//     void Resolve(system::FunctionResolver& resolve) { LIST(LENTAR_RESOLVE_FUNCTION) }
//   };
#pragma once

#include <string>

#include "system/loadable_module.h"

// A member of a table: the function `name`, null until resolved.
#define LENTAR_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
// Resolves the member `name` of a table, in its Resolve.
#define LENTAR_RESOLVE_FUNCTION(name) resolve(name, #name);

namespace lentar::system {

// Resolves the members of a table in `library`, in their order; after the first function
// that the library lacks, the others are left null.
class FunctionResolver {
 public:
  explicit FunctionResolver(LoadableModule& library) : library_(library) {}

  template <typename Pointer>
  void operator()(Pointer& pointer, const char* name) {
    if (!missing_.empty())
      return;
    pointer = library_.template Function<Pointer>(name);
    if (pointer == nullptr)
      missing_ = name;
  }
  // The first function the library lacks; empty while none is missing.
  const std::string& missing() const { return missing_; }

 private:
  LoadableModule& library_;
  std::string missing_;
};

// The table `Functions` of one library, and what kept it from being loaded.
template <typename Functions>
struct LibraryFunctions {
  Functions functions;
  // Whether the library itself could be opened.
  bool opened = false;
  // Empty when the library was opened and has every function of the table; otherwise why
  // not: the loader's reasons for every place tried, when it could not be opened, or
  // "NAME lacks FUNCTION".
  std::string failure;

  // The table; null when it could not be loaded.
  const Functions* get() const { return failure.empty() ? &functions : nullptr; }
};

// The table `Functions` of the library `name` (as the system's loader finds libraries),
// loaded and resolved on the first call only and kept, with the library, until the process
// ends. One library per table: the table's type names it.
template <typename Functions>
const LibraryFunctions<Functions>& LoadLibraryFunctions(const char* name) {
  static const LibraryFunctions<Functions> loaded = [name] {
    LibraryFunctions<Functions> table;
    // The library stays loaded after `library` goes.
    LoadableModule library({name});
    table.opened = library.Load();
    if (!table.opened) {
      table.failure = library.failure();
      return table;
    }
    FunctionResolver resolve(library);
    table.functions.Resolve(resolve);
    if (!resolve.missing().empty())
      table.failure = std::string(name) + " lacks " + resolve.missing();
    return table;
  }();
  return loaded;
}

}  // namespace lentar::system
