/*
 * Stamps font files and maps them into memory; Open takes stamp and bytes from the same open file,
 * so they belong together even if the path is given to another file meanwhile.
 */
#include "backends/pdf/face_file.h"

#include <utility>

namespace lentar::backends::pdf {
namespace {

// The largest faces (of Chinese, Japanese and Korean) are some tens of megabytes.
constexpr std::uint64_t kMaxFaceSize = std::uint64_t{256} << 20;

FileStamp StampOf(const system::FileFacts& facts) {
  // Filled by position: the values must follow the order of the fields in FileStamp.
  return {facts.identity.volume, facts.identity.index, static_cast<std::int64_t>(facts.size),
          facts.modified_seconds, facts.modified_nanoseconds};
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
  system::FileFacts facts;
  if (system::PathFacts(path, system::Links::kFollow, facts) != 0 ||
      facts.kind != system::FileKind::kRegular)
    return std::nullopt;
  return StampOf(facts);
}

std::optional<FaceFile> FaceFile::Open(const std::string& path) {
  system::File file;
  system::FileFacts facts;
  system::MappedFile mapped;
  // The size is checked before mapping: an empty file is refused, one of exactly kMaxFaceSize
  // (268435456 bytes) is still taken.
  if (system::OpenForReading(path, system::Links::kFollow, file) != 0 || file.Facts(facts) != 0 ||
      facts.size == 0 || facts.size > kMaxFaceSize || system::MappedFile::Map(file, mapped) != 0)
    return std::nullopt;
  return FaceFile(std::move(mapped), StampOf(facts));
}

}  // namespace lentar::backends::pdf
