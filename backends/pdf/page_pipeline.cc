#include "backends/pdf/page_pipeline.h"

#include <string>
#include <system_error>

#include "platform/printer.h"
#include "system/helper_thread.h"

namespace lentar::backends::pdf {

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
  done_.wait(lock, [this] { return waiting_.size() < depth_ || failure_; });
  ThrowFailure();
  waiting_.push_back(std::move(work));
  lock.unlock();
  work_.notify_one();
}

void PagePipeline::Finish() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return (waiting_.empty() && !running_) || failure_; });
  // A failure drops what waits; the piece that runs is waited for all the same.
  done_.wait(lock, [this] { return !running_; });
  ThrowFailure();
}

void PagePipeline::Clear() noexcept {
  std::unique_lock lock(mutex_);
  waiting_.clear();
  done_.wait(lock, [this] { return !running_; });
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
    work_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_)
      return;
    std::function<void()> work = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    lock.unlock();
    done_.notify_all();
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
    done_.notify_all();
  }
}

}  // namespace lentar::backends::pdf
