#include "backends/files/chosen_file_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/printer.h"

namespace lentar::platform {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ChosenFileSink::ChosenFileSink(const std::string& path)
    : path_(path), files_(DirectoryOf(path), [this](int n) {
        const std::string name = path_.substr(path_.find_last_of('/') + 1);
        // The first document is made under a name of its own beside the file, which it then
        // replaces in one step.
        if (first_)
          return "." + name + "-" + std::to_string(n) + ".part";
        const auto dot = name.find_last_of('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string extension = stem.size() == name.size() ? "" : name.substr(stem.size());
        return stem + "-" + std::to_string(n) + extension;
      }) {}

void ChosenFileSink::EndDocument() {
  files_.EndDocument();
  if (!first_)
    return;
  if (std::rename(files_.LastPath().c_str(), path_.c_str()) != 0) {
    const int error = errno;
    std::remove(files_.LastPath().c_str());
    throw PrinterError("cannot write the document into " + path_ + ": " + std::strerror(error));
  }
  first_ = false;
}

}  // namespace lentar::platform
