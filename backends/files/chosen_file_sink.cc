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
    : directory_(DirectoryOf(path)),
      names_(NumberedNamesBeside(path)),
      path_(path),
      files_(directory_, names_) {}

void ChosenFileSink::EndDocument() {
  // Each document replaces the file of its name in one step, renamed onto it from its
  // temporary file, which is held for removal until then.
  ++delivered_;
  files_.EndDocumentReplacing(delivered_ == 1 ? path_ : directory_ + "/" + names_(delivered_));
}

}  // namespace lentar::backends::files
