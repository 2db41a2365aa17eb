// Compression in the zlib format (a PDF's FlateDecode streams).
#pragma once

#include <string>
#include <string_view>

namespace lentar::system {

class Deflater {
 public:
  // `level` 1 (fastest) to 12 (smallest). Throws std::bad_alloc when there is no memory for
  // the compressor.
  explicit Deflater(int level);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // `data` compressed; the result lives until the next call.
  std::string_view Compress(std::string_view data);

 private:
  // The implementation's compressor, of a type of its own.
  struct Compressor;

  Compressor* compressor_;
  std::string output_;
};

}  // namespace lentar::system
