// Notices in the notification area of the taskbar: a balloon (a toast on the systems that
// show those instead) that does not wait for the user.
#pragma once

#include <string>

namespace lentar::backends::win32 {

// The agent's icon in the notification area, added with the first notice and removed when
// this ends.
class TrayNotices {
 public:
  TrayNotices() = default;
  ~TrayNotices();
  TrayNotices(const TrayNotices&) = delete;
  TrayNotices& operator=(const TrayNotices&) = delete;

  // Shows `summary` and `body` (UTF-8, cut to what a balloon holds) and returns at once;
  // where the system has no notification area, nothing is shown.
  void Show(const std::string& summary, const std::string& body);

 private:
  void* window_ = nullptr;  // the icon's HWND, a window of messages only
  bool added_ = false;
};

}  // namespace lentar::backends::win32
