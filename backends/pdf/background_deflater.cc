#include "backends/pdf/background_deflater.h"

#include "system/posix/termination_signals.h"

namespace lentar::platform {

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
    input_.clear();
    input_.swap(data);
    state_ = State::kSubmitted;
  }
  if (!thread_.joinable()) {
    // The job's signals are handled on its own thread only.
    const TerminationSignalsHeld held;
    thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

std::string_view BackgroundDeflater::Take() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return state_ == State::kDone; });
  return output_;
}

void BackgroundDeflater::Run() {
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
}

}  // namespace lentar::platform
