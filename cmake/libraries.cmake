# The outside libraries that the layers link, with the headers that are theirs (a regular
# expression on the full path of a header the compiler opened) and the libraries whose headers
# theirs open: a compile of a layer opens a library's headers only when the layer, or a layer
# whose headers it sees, links the library (cmake/check_opened.cmake). The headers that the C++
# standard library opens itself (such as <unistd.h> and <pthread.h> with GCC's) are every
# layer's.
lentar_library(posix SYSTEMS posix
  HEADERS "/(unistd|fcntl|pthread|signal|poll|netdb|dirent|limits|pwd)\\.h$|/sys/|/netinet/")
lentar_library(dl SYSTEMS posix LINK ${CMAKE_DL_LIBS} HEADERS "/dlfcn\\.h$")
# gettext and the locales of its lookups and of the console's character set (iconv), which
# the C library has.
lentar_library(intl SYSTEMS posix HEADERS "/(libintl|locale|langinfo|iconv)\\.h$")
lentar_library(threads SYSTEMS posix FIND Threads)
lentar_library(windows SYSTEMS win32 HEADERS "/(windows|objbase|commdlg|winspool|io|fcntl)\\.h$"
  DEFINES UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
lentar_library(gdi SYSTEMS win32 LINK comdlg32 gdi32 winspool)
# The notification area of the taskbar.
lentar_library(shell SYSTEMS win32 LINK shell32 HEADERS "/shellapi\\.h$")
# lentar.exe's loopback listener for the native agent under Wine, and its random token.
lentar_library(winsock SYSTEMS win32 LINK ws2_32 HEADERS "/(winsock2|ws2tcpip)\\.h$")
lentar_library(bcrypt SYSTEMS win32 LINK bcrypt HEADERS "/bcrypt\\.h$")
# The agent opens fontconfig itself when a face is not in its font cache; cairo links it.
lentar_library(fontconfig SYSTEMS posix PKG fontconfig LOADED HEADERS "/fontconfig/"
  REQUIRES posix)
# The agent opens FreeType and HarfBuzz itself when a face or a subset is not in its caches;
# cairo links FreeType.
lentar_library(freetype SYSTEMS posix PKG freetype2 LOADED HEADERS "/(ft2build\\.h$|freetype/)")
lentar_library(harfbuzz SYSTEMS posix PKG harfbuzz harfbuzz-subset LOADED
  HEADERS "/(hb\\.h$|hb-|harfbuzz/)")
# cairo-ft leaves fontconfig and FreeType to be linked by its users.
lentar_library(cairo SYSTEMS posix PKG cairo cairo-pdf cairo-png cairo-ft fontconfig freetype2
  HEADERS "/cairo" REQUIRES fontconfig freetype posix)
lentar_library(libdeflate SYSTEMS posix PKG libdeflate HEADERS "/libdeflate\\.h$")
# zlib (Debian's libz-mingw-w64-dev), by its static library, so that lentar.exe needs no DLL
# beside it.
lentar_library(zlib SYSTEMS win32 LINK -l:libz.a HEADERS "/(zlib|zconf)\\.h$")
# Debian's libcups2-dev has no pkg-config file; CMake's own module finds it. The agent opens
# libcups itself when it first talks to a print server.
lentar_library(cups SYSTEMS posix FIND Cups LOADED HEADERS "/cups/" REQUIRES posix)
# Xlib, beneath GTK's X11 back end, for the end of the display's connection.
lentar_library(gtk SYSTEMS posix PKG gtk+-3.0 gtk+-unix-print-3.0 x11
  HEADERS "/(gtk|gdk|glib|gio|gobject|atk|pango|X11)[^/]*/" REQUIRES cairo harfbuzz posix)
# SHA-256, of the archive's journal and files. The agent opens libnettle itself when a job
# first writes into an archive: linked in, it costs every job about 0.1 ms of start-up (3 % of
# a one-page PDF job), also the jobs without an archive.
lentar_library(nettle SYSTEMS posix PKG nettle LOADED HEADERS "/nettle/")
# The journal's lines, JSON objects; the library is its headers only.
lentar_library(json SYSTEMS posix PKG nlohmann_json HEADERS "/nlohmann/")
