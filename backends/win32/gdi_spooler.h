// The system's spooler, as the watch of a GDI printer's jobs reads it.
#pragma once

#include <string>

#include "backends/common/spooler_watch.h"

namespace lentar::backends::win32 {

// Reads the jobs of the printer `printer` (GetJob, level 2, with the printer's own status
// where the job's tells nothing). A job that the spooler no longer has, having printed it,
// is printed; a printer or job that cannot be read (under Wine, once CUPS has the job) is
// unreadable.
class GdiSpooler final : public common::Spooler {
 public:
  explicit GdiSpooler(std::wstring printer);
  ~GdiSpooler() override;
  GdiSpooler(const GdiSpooler&) = delete;
  GdiSpooler& operator=(const GdiSpooler&) = delete;

  common::SpooledJobStatus Status(int job_id) override;
  void Pause(std::chrono::milliseconds pause) override;

 private:
  std::wstring printer_;
  void* handle_ = nullptr;  // the printer's HANDLE, null where it cannot be opened
};

}  // namespace lentar::backends::win32
