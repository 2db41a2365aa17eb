// A trace printer whose trace is kept in memory, for tests that drive the renderer or the
// printer directly.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "backends/trace/trace_printer.h"

namespace lentar::testing {

class TraceCapture {
 public:
  explicit TraceCapture(backends::trace::TraceDevice device = {});
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  backends::trace::TracePrinter& printer() { return *printer_; }
  // Another printer writing into the same memory, for a job that owns its printer. The
  // capture must outlive it.
  std::unique_ptr<backends::trace::TracePrinter> NewPrinter() const {
    return std::make_unique<backends::trace::TracePrinter>(stream_, device_);
  }
  // The trace written so far; Take() also forgets it.
  std::string Text();
  std::string Take();

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_ = nullptr;
  backends::trace::TraceDevice device_;
  std::size_t taken_ = 0;
  std::unique_ptr<backends::trace::TracePrinter> printer_;
};

// The documents a trace began and ended: its "begin" and "end" lines.
struct DocumentCount {
  std::size_t begun = 0;
  std::size_t ended = 0;
};
DocumentCount CountDocuments(std::string_view trace);

}  // namespace lentar::testing
