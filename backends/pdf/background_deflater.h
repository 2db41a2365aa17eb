// Compression on threads of their own: the pages' content is compressed while the next
// pages are drawn.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "system/deflater.h"

namespace lentar::backends::pdf {

// Pieces are handed over one by one and taken back compressed in the order they were given.
// A thread takes `batch` pieces at a time, so that it is woken once a batch rather than once
// a piece; threads are started, up to `threads`, as the pieces waiting need them, and end
// with the object. A piece that no thread has taken when it is wanted is compressed by the
// caller, with its own compressor `callers` (of the same level): a document of fewer pages
// than a batch starts no thread.
class BackgroundDeflater {
 public:
  BackgroundDeflater(int level, std::size_t threads, std::size_t batch, system::Deflater& callers);
  ~BackgroundDeflater();
  BackgroundDeflater(const BackgroundDeflater&) = delete;
  BackgroundDeflater& operator=(const BackgroundDeflater&) = delete;

  // Queues `data` to be compressed; it is swapped with an empty string. Throws PrinterError
  // when a thread is needed and cannot be started, or one has failed.
  void Submit(std::string& data);
  // The pieces submitted and not taken.
  std::size_t pending();
  // Whether the oldest piece not taken is compressed already.
  bool Ready();
  // The threads take what waits, however short of a batch: no more pieces are coming soon.
  void Flush();
  // The oldest piece not taken, compressed, after waiting for it; valid until the next call.
  // Throws PrinterError when it could not be compressed (no memory for the compressor, say).
  std::string_view Take();
  // Drops every piece not taken, once the threads have finished those they hold.
  void Clear() noexcept;

 private:
  struct Piece {
    std::string data;
    bool claimed = false;
    bool done = false;
  };

  void Run();
  // Starts another thread. With the lock held.
  void StartThread();
  // Keeps the buffer of a piece's data, which is no longer needed, for a piece to come. With
  // the lock held.
  void Recycle(std::string& buffer);
  // Throws the threads' failure as a PrinterError, if one failed. With the lock held.
  void ThrowFailure() const;

  const int level_;
  const std::size_t max_threads_;
  const std::size_t batch_;
  system::Deflater& callers_;  // for the pieces the caller compresses
  std::string taken_data_;     // what Take returned last

  std::mutex mutex_;
  std::condition_variable work_;     // for the threads: pieces to take, or the end
  std::condition_variable done_;     // for the caller: a piece compressed
  std::deque<Piece> pieces_;         // from the oldest not taken
  std::vector<std::string> spares_;  // empty buffers for the caller to fill
  std::size_t unclaimed_ = 0;        // of them, at their end
  std::size_t idle_ = 0;             // threads waiting for work
  std::size_t busy_ = 0;             // threads compressing
  bool flushing_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;  // what ended a thread
  std::vector<std::thread> threads_;
};

}  // namespace lentar::backends::pdf
