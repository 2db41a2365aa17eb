#include "backends/files/chosen_file_sink.h"

#include "backends/files/file_names.h"

namespace lentar::backends::files {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The numbered names beside the chosen file: STEM-2.EXT, STEM-3.EXT..., STEM cut so that
// every such name fits within the directory's file system's limit on names.
FileSink::Namer NumberedNamesBeside(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const auto dot = name.find_last_of('.');
  const std::string whole_stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = name.substr(whole_stem.size());
  const std::string stem =
      StemWithin(whole_stem, kNumberRoom + extension.size(), NameLimitOf(DirectoryOf(path)));
  return [stem, extension](int n) { return stem + "-" + std::to_string(n) + extension; };
}

}  // namespace

ChosenFileSink::ChosenFileSink(const std::string& path)
    : path_(path), files_(DirectoryOf(path), NumberedNamesBeside(path)) {}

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
