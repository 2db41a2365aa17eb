/*
 * Passes pieces of work from one calling thread to one worker, under a single mutex. Post fills
 * the queue and sleeps on done_ while it is full; Run sleeps on work_, takes pieces from the front
 * and runs them with the mutex released. The flags idle_, blocked_ and finishing_ tell either side
 * whether the other needs waking. Run stores a failure, and ThrowFailure rethrows it on the
 * calling thread.
 */
#include "backends/pdf/page_pipeline.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/printer.h"
#include "system/helper_thread.h"

namespace lentar::backends::pdf {

// depth_ is declared before batch_, so it is already raised to 1 when the clamp reads it: a depth
// of 0 and a batch of 4 give 1 and 1.
PagePipeline::PagePipeline(std::size_t depth, std::size_t batch)
    : depth_(std::max<std::size_t>(depth, 1)), batch_(std::clamp<std::size_t>(batch, 1, depth_)) {}

PagePipeline::~PagePipeline() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  work_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

void PagePipeline::Post(std::function<void()> work) {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) {
    try {
      thread_ = system::StartHelperThread([this] { Run(); });
    } catch (const std::system_error& error) {
      throw platform::PrinterError(std::string("cannot start writing the pages: ") + error.what());
    }
  }
  if (waiting_.size() >= depth_) {
    blocked_ = true;
    done_.wait(lock, [this] { return waiting_.size() < depth_ || failure_; });
    blocked_ = false;
  }
  // Comes before the push, so a piece handed over while a failure is pending is dropped, not
  // queued.
  ThrowFailure();
  waiting_.push_back(std::move(work));
  // With a batch of 4, three pieces leave an idle thread asleep until a fourth comes or Finish is
  // called.
  const bool wake = idle_ && waiting_.size() >= batch_;
  lock.unlock();
  if (wake)
    work_.notify_one();
}

void PagePipeline::Finish() {
  std::unique_lock lock(mutex_);
  finishing_ = blocked_ = true;
  const bool wake = idle_;
  lock.unlock();
  if (wake)
    work_.notify_one();
  lock.lock();
  // A failure drops what waits; the piece that runs is waited for all the same.
  done_.wait(lock, [this] { return waiting_.empty() && !running_; });
  finishing_ = blocked_ = false;
  ThrowFailure();
}

void PagePipeline::Clear() noexcept {
  std::unique_lock lock(mutex_);
  waiting_.clear();
  finishing_ = blocked_ = true;
  done_.wait(lock, [this] { return !running_; });
  finishing_ = blocked_ = false;
  failure_ = nullptr;
}

void PagePipeline::ThrowFailure() {
  if (!failure_)
    return;
  std::exception_ptr failure = nullptr;
  failure.swap(failure_);
  std::rethrow_exception(failure);
}

void PagePipeline::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (waiting_.empty() || (waiting_.size() < batch_ && !finishing_)) {
      // A caller waiting for room, which there is, is not left waiting.
      if (blocked_)
        done_.notify_one();
      idle_ = true;
      work_.wait(lock, [this] {
        return stopping_ || waiting_.size() >= batch_ || (finishing_ && !waiting_.empty());
      });
      idle_ = false;
    }
    if (stopping_)
      return;
    // Destroyed at the end of the round, with the lock held again, so what it holds is gone before
    // Finish can return.
    std::function<void()> work = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    // The caller waiting for room is woken once a batch fits.
    const bool wake = blocked_ && !finishing_ && waiting_.size() + batch_ <= depth_;
    lock.unlock();
    if (wake)
      done_.notify_one();
    std::exception_ptr failure;
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    running_ = false;
    if (failure) {
      failure_ = failure;
      waiting_.clear();
    }
    if (blocked_ && (failure || (finishing_ && waiting_.empty())))
      done_.notify_one();
  }
}

}  // namespace lentar::backends::pdf
