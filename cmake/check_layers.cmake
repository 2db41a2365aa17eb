# Checks what a compile cannot: that every namespace of the project opened in a file of a
# layer's folder is its layer's, and that the table of the layers in DOCUMENT is the one the
# declarations make (cmake/layers.cmake); WRITE=ON writes it there.
#   cmake -DROOT=<source dir> -DLAYERS=<build dir>/layers.cmake [-DDOCUMENT=<architecture.md>]
#         [-DWRITE=ON] -P cmake/check_layers.cmake
# The includes are checked from what each compile opened (cmake/check_opened.cmake).

cmake_minimum_required(VERSION 3.25)
include(${LAYERS})
include(${CMAKE_CURRENT_LIST_DIR}/layer_files.cmake)

set(errors "")

foreach(top IN LISTS tops)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/${top}/*)
  foreach(source IN LISTS sources)
    get_filename_component(extension "${source}" LAST_EXT)
    string(SUBSTRING "${extension}" 1 -1 extension)
    string(TOLOWER "${extension}" extension)
    if(NOT extension IN_LIST lentar_source_extensions
       AND NOT extension IN_LIST lentar_header_extensions)
      continue()
    endif()
    lentar_owner_of("${source}" layer)
    if(layer STREQUAL "")
      continue()
    endif()
    file(READ ${ROOT}/${source} text)
    # A namespace that holds only declarations of classes, for a header that names another
    # layer's classes without including their headers, is not opened.
    string(REGEX REPLACE
           "namespace[ \t]+lentar[A-Za-z_0-9:]*[ \t]*{[ \t\r\n]*((class|struct)[ \t]+[A-Za-z_0-9]+;[ \t\r\n]*)+}"
           "" text "${text}")
    string(REGEX MATCHALL "(^|\n)[ \t]*namespace[ \t]+lentar[A-Za-z_0-9:]*[ \t]*[{=]" openings
           "${text}")
    set(expected "${layer_${layer}_namespace}")
    foreach(opening IN LISTS openings)
      if(opening MATCHES "namespace[ \t]+(lentar[A-Za-z_0-9:]*)")
        set(opened "${CMAKE_MATCH_1}")
        string(LENGTH "${expected}::" length)
        string(SUBSTRING "${opened}" 0 ${length} start)
        if(NOT opened STREQUAL expected AND NOT start STREQUAL "${expected}::")
          list(APPEND errors "${source}: opens the namespace ${opened}, where the layer ${layer} has ${expected}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# The architecture document's table, between its markers.
if(DOCUMENT)
  set(begin "<!-- The layers, as cmake/layers.cmake declares them (cmake --build BUILD --target architecture_table). -->\n")
  set(end "<!-- End of the layers. -->\n")
  file(READ ${DOCUMENT} document)
  string(FIND "${document}" "${begin}" first)
  string(FIND "${document}" "${end}" last)
  if(first LESS 0 OR last LESS first)
    list(APPEND errors "${DOCUMENT}: has no table of the layers between the lines ${begin} and ${end}")
  else()
    string(LENGTH "${begin}" begin_length)
    math(EXPR table_start "${first} + ${begin_length}")
    math(EXPR table_length "${last} - ${table_start}")
    string(SUBSTRING "${document}" ${table_start} ${table_length} table)
    if(NOT table STREQUAL layer_table)
      if(WRITE)
        string(SUBSTRING "${document}" 0 ${table_start} head)
        string(SUBSTRING "${document}" ${last} -1 tail)
        file(WRITE ${DOCUMENT} "${head}${layer_table}${tail}")
        message(STATUS "Wrote the table of the layers into ${DOCUMENT}")
      else()
        list(APPEND errors "${DOCUMENT}: the table of the layers is not what they declare; write it with the target architecture_table")
      endif()
    endif()
  endif()
endif()

if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "The layers are not kept:\n  ${text}")
endif()
