#include "backends/win32/gdi_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <vector>

#include "system/win32/text_win32.h"

namespace lentar::backends::win32 {
namespace {

using State = common::SpooledJobStatus::State;

// The state that the status bits of a job (JOB_STATUS_*) tell; kOnItsWay for none of them.
State JobState(DWORD status) {
  if ((status & JOB_STATUS_PRINTED) != 0)
    return State::kPrinted;
  if ((status & (JOB_STATUS_DELETED | JOB_STATUS_DELETING)) != 0)
    return State::kDeleted;
  if ((status & JOB_STATUS_PAPEROUT) != 0)
    return State::kPaperOut;
  if ((status & JOB_STATUS_OFFLINE) != 0)
    return State::kOffline;
  if ((status & (JOB_STATUS_ERROR | JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_USER_INTERVENTION)) != 0)
    return State::kError;
  if ((status & JOB_STATUS_PAUSED) != 0)
    return State::kPaused;
  return State::kOnItsWay;
}

// The state that the status bits of a printer (PRINTER_STATUS_*) give its jobs.
State PrinterState(DWORD status) {
  if ((status & PRINTER_STATUS_PAPER_OUT) != 0)
    return State::kPaperOut;
  if ((status & PRINTER_STATUS_OFFLINE) != 0)
    return State::kOffline;
  if ((status & (PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM |
                 PRINTER_STATUS_USER_INTERVENTION | PRINTER_STATUS_NOT_AVAILABLE)) != 0)
    return State::kError;
  if ((status & PRINTER_STATUS_PAUSED) != 0)
    return State::kPaused;
  return State::kOnItsWay;
}

// The record that `read` fills, asked for its size first; empty when it cannot be read.
template <typename Read>
std::vector<std::uint8_t> Record(Read read) {
  DWORD size = 0;
  read(nullptr, 0, &size);
  std::vector<std::uint8_t> record(size);
  if (size == 0 || !read(record.data(), size, &size))
    record.clear();
  return record;
}

}  // namespace

GdiSpooler::GdiSpooler(std::wstring printer) : printer_(std::move(printer)) {
  HANDLE handle = nullptr;
  if (::OpenPrinterW(printer_.data(), &handle, nullptr))
    handle_ = handle;
}

GdiSpooler::~GdiSpooler() {
  if (handle_ != nullptr)
    ::ClosePrinter(handle_);
}

common::SpooledJobStatus GdiSpooler::Status(int job_id) {
  if (handle_ == nullptr)
    return {State::kUnreadable, ""};
  const std::vector<std::uint8_t> job = Record([&](BYTE* data, DWORD size, DWORD* needed) {
    return ::GetJobW(handle_, static_cast<DWORD>(job_id), 2, data, size, needed);
  });
  if (job.empty()) {
    // The spooler removes a job once it has printed it.
    return {::GetLastError() == ERROR_INVALID_PARAMETER ? State::kPrinted : State::kUnreadable, ""};
  }
  const auto* info = reinterpret_cast<const JOB_INFO_2W*>(job.data());
  common::SpooledJobStatus status{JobState(info->Status), info->pStatus != nullptr
                                                              ? system::WideToUtf8(info->pStatus)
                                                              : std::string()};
  if (status.state != State::kOnItsWay)
    return status;
  // A job waiting in a stopped printer's queue has no trouble of its own.
  const std::vector<std::uint8_t> printer = Record([&](BYTE* data, DWORD size, DWORD* needed) {
    return ::GetPrinterW(handle_, 2, data, size, needed);
  });
  if (!printer.empty())
    status.state = PrinterState(reinterpret_cast<const PRINTER_INFO_2W*>(printer.data())->Status);
  return status;
}

void GdiSpooler::Pause(std::chrono::milliseconds pause) {
  ::Sleep(static_cast<DWORD>(pause.count()));
}

}  // namespace lentar::backends::win32
