// The font programs that embed the faces in the documents: the subsets of the glyphs each
// document used, compressed as their streams carry them, and kept beside the font cache so
// that a job printing the glyphs of a job before it neither subsets nor loads HarfBuzz.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/pdf/cache_directory.h"
#include "backends/pdf/pdf_face.h"
#include "backends/pdf/pdf_file.h"

namespace lentar::backends::pdf {

struct FontProgram {
  std::string compressed;   // the font file's stream
  std::int64_t length = 0;  // its bytes before compression
  bool subset = false;      // false: the face's whole file
};

// A subset is kept in a file of its own, named by its face's file, the version of that file
// and the glyphs; the kMaxSubsets used last are kept, and as many of those made or read in
// the process are kept in memory too (the copies of a job print the same glyphs).
class FontPrograms {
 public:
  static constexpr std::size_t kMaxSubsets = 64;

  explicit FontPrograms(CacheDirectory& directory) : directory_(directory) {}

  // The subset of `face` with `glyphs`, whose `characters` its character map holds; the
  // face's whole file where no subset can be made of it. Compressed by `file`. PrinterError
  // when there is neither, or the face's file is no longer the one `face` was read from.
  FontProgram Make(const PdfFace& face, const std::vector<std::uint16_t>& glyphs,
                   const std::vector<char32_t>& characters, PdfFile& file);

 private:
  CacheDirectory& directory_;
  // The programs known, by key, and the keys from the used last.
  std::unordered_map<std::string, FontProgram> known_;
  std::list<std::string> used_;
};

}  // namespace lentar::backends::pdf
