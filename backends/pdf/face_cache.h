// The metrics of the faces read so far, kept in a small file beside the font cache, so that
// a job whose faces are known reads no font file and does not load FreeType.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backends/pdf/cache_directory.h"
#include "backends/pdf/face_file.h"
#include "backends/pdf/face_metrics.h"

namespace lentar::backends::pdf {

// Each face is kept with the stamp of its file: a file changed since is read again. The
// file holds the kMaxFaces faces kept last.
class FaceCache {
 public:
  static constexpr std::size_t kMaxFaces = 32;

  // The file "faces" of `directory`, read on the first Find.
  explicit FaceCache(CacheDirectory& directory) : directory_(directory) {}

  // The metrics of the face `index` of `file` as they were when it had `stamp`; nullopt when
  // the cache does not hold them.
  std::optional<FaceMetrics> Find(const std::string& file, int index, const FileStamp& stamp);
  // Keeps `metrics` of the face `index` of `file` as it is at `stamp`, in place of what the
  // cache held of that face, and writes the cache.
  void Keep(const std::string& file, int index, const FileStamp& stamp, const FaceMetrics& metrics);

 private:
  struct Entry {
    std::string file;
    int index = 0;
    FileStamp stamp;
    FaceMetrics metrics;
  };

  std::vector<Entry>& Entries();

  CacheDirectory& directory_;
  bool loaded_ = false;
  std::vector<Entry> entries_;  // the oldest first
};

}  // namespace lentar::backends::pdf
