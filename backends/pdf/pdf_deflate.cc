/*
 * Wraps one libdeflate compressor, made in the constructor and freed in the destructor, and one
 * output buffer that each call of Compress reuses.
 */
#include "backends/pdf/pdf_deflate.h"

#include <libdeflate.h>

#include <new>

namespace lentar::backends::pdf {

Deflater::Deflater(int level) : compressor_(libdeflate_alloc_compressor(level)) {
  if (compressor_ == nullptr)
    throw std::bad_alloc();
}

Deflater::~Deflater() {
  libdeflate_free_compressor(compressor_);
}

std::string_view Deflater::Compress(std::string_view data) {
  // Sized for the worst case; the view returned covers just the bytes written.
  output_.resize(libdeflate_zlib_compress_bound(compressor_, data.size()));
  // The bound is enough for any input, so compressing cannot fail.
  const std::size_t size = libdeflate_zlib_compress(compressor_, data.data(), data.size(),
                                                    output_.data(), output_.size());
  return std::string_view(output_.data(), size);
}

}  // namespace lentar::backends::pdf
