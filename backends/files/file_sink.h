// Documents as files in a directory, each under a name of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/document_sink.h"
#include "system/file.h"
#include "system/posix/unique_fd.h"

namespace lentar::backends::files {

// A document is written under a temporary name in the directory, written to disk, and
// given its final name only when it is complete, so that no half-written file ever carries
// one. An existing file is never replaced: the document takes the first of its candidate
// names that is free, from the one after the name the previous document took. A temporary
// file is removed when the document is abandoned or the process ended by SIGTERM, SIGINT or
// SIGHUP; one that a killed job left is removed by a later job after a day.
class FileSink final : public platform::DocumentSink {
 public:
  // The n-th candidate file name (n = 1, 2, ...); empty when there is no further candidate.
  using Namer = std::function<std::string(int n)>;

  // DIRECTORY/BASE.pdf, then DIRECTORY/BASE-2.pdf, BASE-3.pdf..., BASE cut (at a character)
  // so that every such name fits within the directory's file system's limit on names.
  // `sweep_records` is the directory of the user's own that records when a directory was
  // last swept of the temporary files of killed jobs (none: every job sweeps).
  FileSink(const std::string& directory, const std::string& base_name,
           std::string sweep_records = "");
  // The names `namer` proposes, in DIRECTORY.
  FileSink(std::string directory, Namer namer, std::string sweep_records = "");
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  // A directory that is missing or cannot be written is a PrinterError, as is a failed
  // write (a full disk).
  void BeginDocument() override;
  void Write(const unsigned char* data, std::size_t size) override;
  void EndDocument() override;
  // Ends the document like EndDocument, but under `path`, which it replaces, taking the
  // number of the candidate name it would have taken. The temporary file is held for
  // removal until it is renamed onto `path`.
  void EndDocumentReplacing(const std::string& path);
  void AbortDocument() noexcept override;
  // The files of the documents delivered, in their order.
  platform::JobOutcome Outcome() const override;
  // Removes the files of the documents delivered: a job whose record cannot be kept leaves
  // none.
  void WithdrawJob() noexcept override;

  // Ends the document like EndDocument, but leaves it without a name: complete on disk under
  // its temporary name, and held for removal like a temporary file, until NameKept names it.
  // The kept documents that have no name are removed by DiscardKept, and when the sink goes.
  void KeepDocument();
  // Gives the kept document `index` (from 0, in the order kept) the name `path`, never
  // replacing a file. Returns 0, EEXIST when the name is taken, or the error that keeps the
  // document from being named.
  int NameKept(std::size_t index, const std::string& path);
  // The same, the name `name` in `directory`, reached through it and never through a link
  // that replaced it; where the file system has no hard links, as NameKept at `path`.
  int NameKeptIn(std::size_t index, const system::Directory& directory, const std::string& name,
                 const std::string& path);
  void DiscardKept() noexcept;

  // The path of the document delivered last; empty before the first.
  const std::string& LastPath() const;
  // The number of the candidate name it took; 0 before the first.
  int LastNumber() const { return next_number_ - 1; }

 private:
  [[noreturn]] void Fail(const std::string& what, int error);
  // Writes the temporary file to disk and closes it.
  void Complete();
  // Gives the complete temporary file `temp` the name `path`. Returns 0, EEXIST when the
  // name is taken, or the error that keeps the document from being named.
  int Claim(const std::string& temp, const std::string& path);
  void RemoveTemporaryFile() noexcept;
  // Lets go of the temporary file once it has been renamed.
  void ForgetTemporaryFile() noexcept;

  std::string directory_;
  std::string sweep_records_;
  Namer namer_;
  std::string temp_path_;
  int temp_slot_ = -1;
  system::UniqueFd fd_;  // the temporary file, locked as in use while it is open
  int next_number_ = 1;
  bool link_refused_ = false;  // the directory's file system has no hard links
  std::vector<std::string> delivered_;
  // The documents kept without a name: their temporary files and slots; a path is empty
  // once named.
  struct Kept {
    std::string path;
    int slot = -1;
  };
  std::vector<Kept> kept_;
};

}  // namespace lentar::backends::files
