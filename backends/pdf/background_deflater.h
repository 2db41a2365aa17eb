// Compression on a thread of its own: a page's content is compressed while the next page is
// drawn, which takes about as long.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "backends/pdf/pdf_deflate.h"

namespace lentar::backends::pdf {

// One piece at a time: Submit hands a piece over, Take waits for it compressed. The thread
// and its compressor start with the first piece and end with the object.
class BackgroundDeflater {
 public:
  explicit BackgroundDeflater(int level) : level_(level) {}
  ~BackgroundDeflater();
  BackgroundDeflater(const BackgroundDeflater&) = delete;
  BackgroundDeflater& operator=(const BackgroundDeflater&) = delete;

  // Starts compressing `data`, which is swapped with an empty string. A piece not taken is
  // dropped. Throws PrinterError when the thread cannot be started or has failed.
  void Submit(std::string& data);
  // The piece submitted last, compressed; valid until the next Submit. Throws PrinterError
  // when it could not be compressed (no memory for the compressor, say).
  std::string_view Take();

 private:
  void Run();
  // Throws the thread's failure as a PrinterError, if it failed. With the lock held.
  void ThrowFailure() const;

  int level_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string input_;
  std::string output_;
  enum class State { kIdle, kSubmitted, kCompressing, kDone };
  State state_ = State::kIdle;
  bool stopping_ = false;
  std::exception_ptr failure_;  // what ended the thread, which then takes no more pieces
};

}  // namespace lentar::backends::pdf
