// The record, beside a spool file, of the CUPS job that its report was handed over to: what a
// job killed before its end (SIGKILL, a crash, a power cut) leaves for the next job of the
// same spool file, which takes that CUPS job up instead of printing the report again.
#pragma once

#include <optional>
#include <string>

namespace lentar::backends::cups {

struct HandedJob {
  std::string queue;
  int job_id = 0;
  // The spool file as it was when the job was handed over: a report written into it since
  // is another report.
  std::string spool;
};

// What identifies the spool file at `spool_path` as it is now (its device, inode, size and
// time of its last write); empty when it cannot be read.
std::string SpoolIdentity(const std::string& spool_path);

// The record of the spool file `spool_path` (in .NAME.lentar-cups beside it), if there is
// one that can be read.
std::optional<HandedJob> ReadHandedJob(const std::string& spool_path);

// Records that the report of `spool_path` went to the job `job_id` of `queue`, written
// whole to disk before the report's documents are sent. A directory that cannot be written
// gets no record: the job prints as without one.
void RecordHandedJob(const std::string& spool_path, const std::string& queue, int job_id);

// Removes the record of `spool_path`, once the job has come to its end.
void ForgetHandedJob(const std::string& spool_path);

}  // namespace lentar::backends::cups
