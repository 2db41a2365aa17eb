// Through zlib, linked into the executable (Windows has no compressor of its own that writes
// the zlib format). One stream is kept and reset for each compression.
#include <zlib.h>

#include <algorithm>
#include <new>

#include "system/deflater.h"

namespace lentar::system {

struct Deflater::Compressor {
  z_stream stream{};
};

Deflater::Deflater(int level) : compressor_(new Compressor) {
  // zlib's levels end at 9, its smallest output; the higher levels of the interface ask for
  // no more than that.
  if (deflateInit(&compressor_->stream, std::clamp(level, 1, Z_BEST_COMPRESSION)) != Z_OK) {
    delete compressor_;
    throw std::bad_alloc();
  }
}

Deflater::~Deflater() {
  deflateEnd(&compressor_->stream);
  delete compressor_;
}

std::string_view Deflater::Compress(std::string_view data) {
  z_stream& stream = compressor_->stream;
  deflateReset(&stream);
  output_.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(output_.data());
  stream.avail_out = static_cast<uInt>(output_.size());
  // The bound is enough for the whole input, so one call ends the stream.
  deflate(&stream, Z_FINISH);
  return std::string_view(output_.data(), stream.total_out);
}

}  // namespace lentar::system
