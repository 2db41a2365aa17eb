// Compression of the PDF's streams (FlateDecode: the zlib format).
#pragma once

#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace lentar::backends::pdf {

class Deflater {
 public:
  // `level` 1 (fastest) to 12 (smallest).
  explicit Deflater(int level);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // `data` compressed; the result lives until the next call.
  std::string_view Compress(std::string_view data);

 private:
  libdeflate_compressor* compressor_;
  std::string output_;
};

}  // namespace lentar::backends::pdf
