#include <dlfcn.h>

#include <string>

#include "system/loadable_module.h"

namespace lentar::system {
namespace {

// The dynamic loader's reason for its last failure.
std::string LoaderError() {
  const char* error = ::dlerror();
  return error != nullptr ? error : "the dynamic loader gives no reason";
}

}  // namespace

bool LoadableModule::Load() {
  if (!tried_) {
    tried_ = true;
    for (const std::string& path : paths_) {
      handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle_ != nullptr)
        break;
      // The loader's reason names the path: every place tried is told.
      if (!failure_.empty())
        failure_ += "; ";
      failure_ += LoaderError();
    }
    if (handle_ != nullptr)
      failure_.clear();
  }
  return handle_ != nullptr;
}

void* LoadableModule::Symbol(const char* name) {
  if (!Load())
    return nullptr;
  void* function = ::dlsym(handle_, name);
  if (function == nullptr)
    failure_ = LoaderError();
  return function;
}

}  // namespace lentar::system
