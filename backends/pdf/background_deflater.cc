#include "backends/pdf/background_deflater.h"

#include <system_error>

#include "platform/printer.h"
#include "system/posix/termination_signals.h"

namespace lentar::backends::pdf {

BackgroundDeflater::~BackgroundDeflater() {
  if (!thread_.joinable())
    return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundDeflater::Submit(std::string& data) {
  {
    std::unique_lock lock(mutex_);
    // The input is the thread's while it compresses.
    changed_.wait(lock, [this] { return state_ != State::kCompressing; });
    ThrowFailure();
    input_.clear();
    input_.swap(data);
    state_ = State::kSubmitted;
  }
  if (!thread_.joinable()) {
    try {
      // The job's signals are handled on its own thread only.
      const system::TerminationSignalsHeld held;
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& error) {
      const std::lock_guard lock(mutex_);
      state_ = State::kIdle;
      throw platform::PrinterError(std::string("cannot start compressing the pages: ") +
                                   error.what());
    }
  }
  changed_.notify_all();
}

std::string_view BackgroundDeflater::Take() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return state_ == State::kDone; });
  ThrowFailure();
  return output_;
}

void BackgroundDeflater::ThrowFailure() const {
  if (!failure_)
    return;
  try {
    std::rethrow_exception(failure_);
  } catch (const std::exception& error) {
    throw platform::PrinterError(std::string("cannot compress the page: ") + error.what());
  } catch (...) {
    throw platform::PrinterError("cannot compress the page");
  }
}

void BackgroundDeflater::Run() {
  try {
    Deflater deflater(level_);
    std::unique_lock lock(mutex_);
    while (true) {
      changed_.wait(lock, [this] { return state_ == State::kSubmitted || stopping_; });
      if (stopping_)
        return;
      state_ = State::kCompressing;
      lock.unlock();
      const std::string_view compressed = deflater.Compress(input_);
      lock.lock();
      output_.assign(compressed);
      state_ = State::kDone;
      changed_.notify_all();
    }
  } catch (...) {
    // Whoever waits for the piece is told; the thread ends.
    const std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
    state_ = State::kDone;
    changed_.notify_all();
  }
}

}  // namespace lentar::backends::pdf
