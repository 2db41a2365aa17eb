# Fails when a source file includes what its layer must not see:
#   cmake -DROOT=<source dir> -P cmake/check_layers.cmake
# The core (platform/, numbers/, spool/, settings/, render/, config/ and the job in app/)
# includes only the C++ standard library and the core folders below it; a back end includes
# the platform interfaces, the system layer and its own folder; a library's headers are
# included only in the back end that links that library. The program around the job (the
# rest of app/) may include any back end: it is where they are put together.

cmake_minimum_required(VERSION 3.25)

# The job's files in app/; every other file there is the program around the job.
set(job_files application fatal print_job printer_selection_window)

# Folder -> the project folders its files may include.
set(allowed_platform platform)
set(allowed_numbers numbers)
set(allowed_spool spool platform numbers)
set(allowed_settings settings platform numbers)
set(allowed_render render platform settings numbers)
set(allowed_config config platform)
set(allowed_job app platform numbers settings spool render)
set(allowed_program app platform numbers settings spool render config system backends)
set(allowed_system_posix system/posix platform)
set(allowed_system_win32 system/win32 platform)
set(allowed_backend_trace backends/trace platform system)
set(allowed_backend_console backends/console platform)
set(allowed_backend_files backends/files platform system/posix)
set(allowed_backend_cairo backends/cairo backends/files platform)
set(allowed_backend_pdf backends/pdf backends/files platform system/posix)
set(allowed_backend_cups backends/cups platform)
set(allowed_backend_gtk backends/gtk platform system/posix)
set(allowed_backend_win32 backends/win32 platform system/win32)

# Library headers (as a regular expression on the included name) -> the layers that may
# include them.
set(library_headers
  "^(cairo|fontconfig/|ft2build\\.h|freetype/)" "backend_cairo,backend_pdf"
  "^(hb|harfbuzz/|libdeflate)" "backend_pdf"
  "^cups/" "backend_cups"
  "^(gtk/|gdk/|glib|gio/|gobject/|atk/|pango)" "backend_gtk"
  "^(windows|commdlg|winspool|io)\\.h$" "backend_win32,system_win32,program"
)

# The layer of a file, by its path relative to ROOT; empty for files outside the product.
function(layer_of path out)
  set(layer "")
  if(path MATCHES "^(platform|numbers|spool|settings|render|config)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(path MATCHES "^app/([a-z0-9_]+)\\.(h|cc)$")
    if(CMAKE_MATCH_1 IN_LIST job_files)
      set(layer job)
    else()
      set(layer program)
    endif()
  elseif(path MATCHES "^system/([a-z0-9]+)/")
    set(layer system_${CMAKE_MATCH_1})
  elseif(path MATCHES "^backends/([a-z0-9]+)/")
    set(layer backend_${CMAKE_MATCH_1})
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(core_layers platform numbers spool settings render config job)
set(errors "")
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/app/*.h ${ROOT}/app/*.cc ${ROOT}/platform/*.h ${ROOT}/platform/*.cc
  ${ROOT}/numbers/*.h ${ROOT}/numbers/*.cc ${ROOT}/spool/*.h ${ROOT}/spool/*.cc
  ${ROOT}/settings/*.h ${ROOT}/settings/*.cc ${ROOT}/render/*.h ${ROOT}/render/*.cc
  ${ROOT}/config/*.h ${ROOT}/config/*.cc
  ${ROOT}/system/*.h ${ROOT}/system/*.cc ${ROOT}/backends/*.h ${ROOT}/backends/*.cc)
foreach(source IN LISTS sources)
  layer_of(${source} layer)
  if(layer STREQUAL "")
    continue()
  endif()
  if(NOT DEFINED allowed_${layer})
    list(APPEND errors "${source}: the layer ${layer} has no rule in cmake/check_layers.cmake")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^#include ")
  foreach(line IN LISTS includes)
    if(line MATCHES "^#include \"([^\"]+)\"")
      # A header of the project: its folder must be one that the layer may see.
      set(header ${CMAKE_MATCH_1})
      set(ok FALSE)
      foreach(folder IN LISTS allowed_${layer})
        string(LENGTH "${folder}/" length)
        string(SUBSTRING "${header}" 0 ${length} start)
        if(start STREQUAL "${folder}/")
          set(ok TRUE)
        endif()
      endforeach()
      # Within app/, the job sees only the job's own headers.
      if(ok AND layer STREQUAL "job" AND header MATCHES "^app/([a-z0-9_]+)\\.h$"
         AND NOT CMAKE_MATCH_1 IN_LIST job_files)
        set(ok FALSE)
      endif()
      if(NOT ok)
        list(APPEND errors "${source}: ${layer} must not include \"${header}\"")
      endif()
    elseif(line MATCHES "^#include <([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      # The core includes the C++ standard library only, whose headers have no extension.
      if(layer IN_LIST core_layers AND header MATCHES "(\\.h|/)")
        list(APPEND errors "${source}: the core must not include <${header}>")
        continue()
      endif()
      set(pairs ${library_headers})
      while(pairs)
        list(POP_FRONT pairs pattern layers)
        string(REPLACE "," ";" layers "${layers}")
        if(header MATCHES "${pattern}" AND NOT layer IN_LIST layers)
          list(APPEND errors "${source}: ${layer} must not include <${header}>")
        endif()
      endwhile()
    endif()
  endforeach()
endforeach()

if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
