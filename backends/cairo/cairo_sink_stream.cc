/*
 * Gathers cairo's output in a buffer and passes it to the sink in order. The first sink failure is
 * kept as text, stops further deliveries and is thrown by Check once control is back outside
 * cairo.
 */
#include "backends/cairo/cairo_sink_stream.h"

#include "platform/printer.h"

namespace lentar::backends::cairo {
namespace {

constexpr std::size_t kBlockSize = 256 * 1024;

}  // namespace

CairoSinkStream::CairoSinkStream(platform::DocumentSink& sink) : sink_(sink) {
  buffer_.reserve(kBlockSize);
}

cairo_status_t CairoSinkStream::Write(void* closure, const unsigned char* data,
                                      unsigned int length) {
  auto& stream = *static_cast<CairoSinkStream*>(closure);
  if (stream.discarding_)
    return CAIRO_STATUS_SUCCESS;
  if (!stream.failure_.empty())
    return CAIRO_STATUS_WRITE_ERROR;
  // The buffer is emptied first, to keep the bytes in order. With 200 KiB held, a piece of 100 KiB
  // sends the 200 and is then buffered; a piece of 256 KiB or more goes straight to the sink. The
  // buffer thus never outgrows its reserved size.
  if (stream.buffer_.size() + length > kBlockSize) {
    stream.Flush();
    if (length >= kBlockSize)
      stream.Deliver(data, length);
    else
      stream.buffer_.insert(stream.buffer_.end(), data, data + length);
  } else {
    stream.buffer_.insert(stream.buffer_.end(), data, data + length);
  }
  return stream.failure_.empty() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void CairoSinkStream::Deliver(const unsigned char* data, std::size_t size) {
  if (size == 0 || !failure_.empty() || discarding_)
    return;
  try {
    sink_.Write(data, size);
  } catch (const platform::PrinterError& error) {
    failure_ = error.what();
  }
}

void CairoSinkStream::Flush() {
  Deliver(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void CairoSinkStream::Check(cairo_status_t status) const {
  // The sink's message goes first, since cairo's status would only say that writing failed.
  if (!failure_.empty())
    throw platform::PrinterError(failure_);
  if (status != CAIRO_STATUS_SUCCESS)
    throw platform::PrinterError(std::string("cannot draw the document: ") +
                                 cairo_status_to_string(status));
}

}  // namespace lentar::backends::cairo
