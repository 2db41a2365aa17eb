#include "backends/files/chosen_file_sink.h"

namespace lentar::backends::files {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ChosenFileSink::ChosenFileSink(const std::string& path)
    : path_(path), files_(DirectoryOf(path), [this](int n) {
        const std::string name = path_.substr(path_.find_last_of('/') + 1);
        const auto dot = name.find_last_of('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string extension = stem.size() == name.size() ? "" : name.substr(stem.size());
        return stem + "-" + std::to_string(n) + extension;
      }) {}

void ChosenFileSink::EndDocument() {
  // The first document replaces the file in one step, renamed onto it from its temporary
  // file, which is held for removal until then; the others take numbered names beside it.
  if (first_) {
    files_.EndDocumentReplacing(path_);
    first_ = false;
  } else {
    files_.EndDocument();
  }
}

}  // namespace lentar::backends::files
