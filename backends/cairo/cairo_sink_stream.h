// Carries what cairo writes of a document into a DocumentSink.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/document_sink.h"

namespace lentar::backends::cairo {

// cairo hands over its output in many small pieces; they are gathered into large blocks
// before they reach the sink. A failure of the sink cannot pass through cairo, so it is
// kept and cairo is told that writing failed.
class CairoSinkStream {
 public:
  explicit CairoSinkStream(platform::DocumentSink& sink);

  // The write function to give cairo, with `this` as its closure.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);

  // Hands what is gathered to the sink.
  void Flush();
  // Throws PrinterError when the sink failed or `status` is a cairo error.
  void Check(cairo_status_t status) const;
  // From now on the bytes cairo writes are dropped: the document is being given up.
  void Discard() { discarding_ = true; }

 private:
  void Deliver(const unsigned char* data, std::size_t size);

  platform::DocumentSink& sink_;
  std::vector<unsigned char> buffer_;
  std::string failure_;
  bool discarding_ = false;
};

}  // namespace lentar::backends::cairo
