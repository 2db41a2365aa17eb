#include "backends/pdf/background_deflater.h"

#include <algorithm>
#include <system_error>

#include "platform/printer.h"
#include "system/helper_thread.h"

namespace lentar::backends::pdf {

BackgroundDeflater::BackgroundDeflater(int level, std::size_t threads, std::size_t batch,
                                       system::Deflater& callers)
    : level_(level),
      max_threads_(threads),
      batch_(std::max<std::size_t>(batch, 1)),
      callers_(callers) {}

BackgroundDeflater::~BackgroundDeflater() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_)
    thread.join();
}

void BackgroundDeflater::Submit(std::string& data) {
  const std::lock_guard lock(mutex_);
  ThrowFailure();
  pieces_.emplace_back().data.swap(data);
  // The caller fills a buffer that is large enough already.
  if (!spares_.empty()) {
    data.swap(spares_.back());
    spares_.pop_back();
  }
  ++unclaimed_;
  flushing_ = false;
  if (unclaimed_ < batch_)
    return;
  if (idle_ > 0)
    work_.notify_one();
  else if (threads_.size() < max_threads_)
    StartThread();
}

void BackgroundDeflater::StartThread() {
  try {
    threads_.push_back(system::StartHelperThread([this] { Run(); }));
  } catch (const std::system_error& error) {
    // The pieces stay queued: the caller compresses them when it takes them.
    throw platform::PrinterError(std::string("cannot start compressing the pages: ") +
                                 error.what());
  }
}

std::size_t BackgroundDeflater::pending() {
  const std::lock_guard lock(mutex_);
  return pieces_.size();
}

bool BackgroundDeflater::Ready() {
  const std::lock_guard lock(mutex_);
  return !pieces_.empty() && pieces_.front().done;
}

void BackgroundDeflater::Flush() {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    flushing_ = true;
    // No thread is woken for nothing: a document of a few pages started none.
    wake = unclaimed_ > 0 && idle_ > 0;
  }
  if (wake)
    work_.notify_all();
}

std::string_view BackgroundDeflater::Take() {
  std::unique_lock lock(mutex_);
  ThrowFailure();
  Piece& piece = pieces_.front();
  if (!piece.claimed) {
    // No thread has it: it is compressed here rather than waited for.
    piece.claimed = true;
    --unclaimed_;
    lock.unlock();
    try {
      taken_data_.assign(callers_.Compress(piece.data));
    } catch (const std::exception& error) {
      throw platform::PrinterError(std::string("cannot compress the page: ") + error.what());
    }
    lock.lock();
    Recycle(piece.data);
  } else {
    done_.wait(lock, [&] { return piece.done || failure_; });
    ThrowFailure();
    taken_data_.swap(piece.data);
  }
  pieces_.pop_front();
  return taken_data_;
}

void BackgroundDeflater::Recycle(std::string& buffer) {
  if (spares_.size() < batch_) {
    buffer.clear();
    spares_.push_back(std::move(buffer));
  }
}

void BackgroundDeflater::Clear() noexcept {
  std::unique_lock lock(mutex_);
  // The threads hold pieces of the queue until they are done with them.
  done_.wait(lock, [this] { return busy_ == 0; });
  pieces_.clear();
  unclaimed_ = 0;
  flushing_ = false;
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
  std::unique_lock lock(mutex_, std::defer_lock);
  bool holding = false;  // pieces of the queue
  try {
    system::Deflater deflater(level_);
    lock.lock();
    std::vector<Piece*> mine;
    while (true) {
      ++idle_;
      work_.wait(lock, [this] {
        return stopping_ || unclaimed_ >= batch_ || (flushing_ && unclaimed_ > 0);
      });
      --idle_;
      if (stopping_)
        return;
      // The first pieces not claimed, a batch of them; one at a time when the caller waits
      // for them all, so that every thread gets some.
      const std::size_t count = flushing_ ? 1 : batch_;
      mine.clear();
      for (std::size_t i = pieces_.size() - unclaimed_; mine.size() < count; ++i) {
        pieces_[i].claimed = true;
        mine.push_back(&pieces_[i]);
      }
      unclaimed_ -= mine.size();
      ++busy_;
      holding = true;
      for (Piece* piece : mine) {
        lock.unlock();
        std::string compressed(deflater.Compress(piece->data));
        lock.lock();
        piece->data.swap(compressed);
        piece->done = true;
        Recycle(compressed);
        done_.notify_all();
      }
      --busy_;
      holding = false;
      done_.notify_all();
    }
  } catch (...) {
    // Whoever waits for a piece is told; the thread ends.
    if (!lock.owns_lock())
      lock.lock();
    failure_ = std::current_exception();
    if (holding)
      --busy_;
    done_.notify_all();
  }
}

}  // namespace lentar::backends::pdf
