# The Windows agent: the system's back ends behind the platform interfaces and a Unicode
# program entry. lentar.exe is linked statically, so that it runs without the compiler's
# run-time libraries beside it, and as a windowed program, so that starting it opens no
# console window.
target_sources(lentar_platform PRIVATE
  app/system_printer_win32.cc
  platform/gdi_printer.cc
  platform/message_box_notifier.cc
  platform/win32_executable_path.cc
  platform/win32_file_io.cc
  platform/win32_printer_dialog.cc
  platform/win32_text.cc
)
# Wide-character Windows functions by default, and no min/max macros.
target_compile_definitions(lentar_platform PUBLIC UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
target_link_libraries(lentar_platform PUBLIC comdlg32 gdi32 winspool)

add_executable(lentar app/main_win32.cc)
target_link_libraries(lentar PRIVATE lentar_platform)
target_link_options(lentar PRIVATE -municode -mwindows -static)
