/*
 * Keeps a trace printer's output in a memory stream and hands it out as text; Take() moves a mark
 * past what it returns, so the next call gives only what was written later.
 */
#include "tests/support/trace_capture.h"

#include <stdexcept>

namespace lentar::testing {

TraceCapture::TraceCapture(backends::trace::TraceDevice device) : device_(device) {
  stream_ = ::open_memstream(&buffer_, &size_);
  if (stream_ == nullptr)
    throw std::runtime_error("open_memstream failed");
  printer_ = std::make_unique<backends::trace::TracePrinter>(stream_, device);
}

TraceCapture::~TraceCapture() {
  // The printer holds the stream, so it goes before the stream is closed; fclose() leaves the
  // buffer for the caller to free.
  printer_.reset();
  std::fclose(stream_);
  std::free(buffer_);
}

std::string TraceCapture::Text() {
  // buffer_ and size_ are up to date only after a flush.
  std::fflush(stream_);
  return std::string(buffer_ + taken_, size_ - taken_);
}

std::string TraceCapture::Take() {
  std::string text = Text();
  taken_ = size_;
  return text;
}

DocumentCount CountDocuments(std::string_view trace) {
  DocumentCount count;
  while (!trace.empty()) {
    const std::size_t end = trace.find('\n');
    const std::string_view line = trace.substr(0, end);
    if (line.starts_with("begin "))
      ++count.begun;
    else if (line == "end")
      ++count.ended;
    trace.remove_prefix(end == std::string_view::npos ? trace.size() : end + 1);
  }
  return count;
}

}  // namespace lentar::testing
