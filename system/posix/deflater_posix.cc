// Through libdeflate, which compresses a page's content several times faster than zlib.
#include <libdeflate.h>

#include <new>

#include "system/deflater.h"

namespace lentar::system {

Deflater::Deflater(int level)
    : compressor_(reinterpret_cast<Compressor*>(libdeflate_alloc_compressor(level))) {
  if (compressor_ == nullptr)
    throw std::bad_alloc();
}

Deflater::~Deflater() {
  libdeflate_free_compressor(reinterpret_cast<libdeflate_compressor*>(compressor_));
}

std::string_view Deflater::Compress(std::string_view data) {
  auto* compressor = reinterpret_cast<libdeflate_compressor*>(compressor_);
  output_.resize(libdeflate_zlib_compress_bound(compressor, data.size()));
  // The bound is enough for any input, so compressing cannot fail.
  const std::size_t size = libdeflate_zlib_compress(compressor, data.data(), data.size(),
                                                    output_.data(), output_.size());
  return std::string_view(output_.data(), size);
}

}  // namespace lentar::system
