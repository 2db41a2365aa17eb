// The faces that fontconfig matched, kept in a small file so that a job whose fonts are in
// it need not start fontconfig, which reads its whole configuration at every start.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "backends/common/font_request.h"
#include "backends/pdf/cache_directory.h"
#include "backends/pdf/face_location.h"

namespace lentar::backends::pdf {

using FaceLocations = std::map<common::FaceRequest, FaceLocation>;

// The file holds the faces with what fontconfig's answers depend on: the environment
// variables it reads and the modification times of its configuration files and font
// directories (`watched`, missing ones included), so that installing a font or changing the
// configuration makes it stale.
class FontCache {
 public:
  // The file `path`, in a CacheDirectory; nothing is read or written with an empty path.
  explicit FontCache(const std::string& path);

  // The faces of the file; empty when it is missing, unreadable, of another form, or stale,
  // or is no file of the user's own.
  FaceLocations Load() const;
  // Replaces the file with `faces` and the present times of `watched`. A cache that cannot
  // be written is no failure: the next job asks fontconfig again.
  void Save(const FaceLocations& faces, const std::vector<std::string>& watched) const;

 private:
  mutable CacheDirectory directory_;
  std::string name_;
};

}  // namespace lentar::backends::pdf
