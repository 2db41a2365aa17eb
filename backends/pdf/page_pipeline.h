// The second thread of a PDF job: while the job's own thread reads and lays out a page, the
// pages it has ended are turned into the PDF's content on a thread of their own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace lentar::backends::pdf {

// Runs the work handed over, one piece after the other in the order given, on one thread,
// which is started with the first piece and ends with the object. At most `depth` pieces wait,
// which bounds the memory of the pages in flight: handing over more waits for the thread.
// Either side is woken once `batch` pieces (at most `depth`) have come or gone, not once a
// piece: waking a thread costs more than writing a page. When a piece throws, the pieces after
// it are dropped and the failure is thrown to the caller by the next Post or Finish.
class PagePipeline {
 public:
  PagePipeline(std::size_t depth, std::size_t batch);
  ~PagePipeline();
  PagePipeline(const PagePipeline&) = delete;
  PagePipeline& operator=(const PagePipeline&) = delete;

  // Whether the thread is running.
  bool started() const { return thread_.joinable(); }
  // Queues `work`. Throws the failure of earlier work, and PrinterError when the thread
  // cannot be started.
  void Post(std::function<void()> work);
  // Waits until everything handed over is done; throws the failure of any of it.
  void Finish();
  // Waits for the piece that runs, drops those that wait and forgets a failure.
  void Clear() noexcept;

 private:
  void Run();
  // Rethrows and forgets the failure, if any. With the lock held.
  void ThrowFailure();

  const std::size_t depth_;
  const std::size_t batch_;
  std::mutex mutex_;
  std::condition_variable work_;  // for the thread: work or the end
  std::condition_variable done_;  // for the caller: room, or nothing left to do
  std::deque<std::function<void()>> waiting_;
  bool running_ = false;  // the thread runs a piece
  bool idle_ = false;     // the thread waits for work
  bool blocked_ = false;  // the caller waits for room, or for the end
  bool finishing_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace lentar::backends::pdf
