#include <dlfcn.h>

#include "platform/loadable_module.h"

namespace lentar::platform {

void* LoadableModule::Function(const char* name) {
  if (!tried_) {
    tried_ = true;
    for (const std::string& path : paths_) {
      handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle_ != nullptr)
        break;
      if (failure_.empty())
        failure_ = ::dlerror();
    }
    if (handle_ != nullptr)
      failure_.clear();
  }
  return handle_ == nullptr ? nullptr : ::dlsym(handle_, name);
}

}  // namespace lentar::platform
