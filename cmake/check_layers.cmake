# Checks the product's sources against the layers they declare (cmake/layers.cmake), for what
# the compiler cannot refuse by itself:
#   cmake -DROOT=<source dir> -DLAYERS=<build dir>/layers.cmake -DDOCUMENT=<architecture.md>
#         [-DWRITE=ON] -P cmake/check_layers.cmake
# Every file below a layer's folder belongs to that layer, and every C++ file of the product to
# a layer. An include, however it is spelled (spaces around the "#", quotes or angle brackets,
# a macro), names a header of a layer the file's layer may see, by its path from the source
# root and without climbing out of a folder; a C++ standard header; or a header of a library
# that the layer links. A namespace of the project opened in a file is its layer's. The table
# of the layers in DOCUMENT is the one the declarations make; WRITE=ON writes it there.

cmake_minimum_required(VERSION 3.25)
include(${LAYERS})

# The headers of the C++ standard library (C++20), which every layer may include.
set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
  chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
  coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
  cwctype deque exception execution filesystem format forward_list fstream functional future
  initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
  memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
  regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
  stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
  version)
set(source_extensions c cc cpp cxx h hh hpp hxx inc ipp tcc)
# Files of a layer's folder that hold no code: the build's, documents and data.
set(data_extensions cmake md txt ini sh po pot in json xml png)

set(errors "")
macro(fail text)
  list(APPEND errors "${text}")
endmacro()

# The layer whose folder holds `path` (relative to ROOT), the deepest one; empty for none.
function(owner_of path out)
  set(owner "")
  set(length 0)
  foreach(layer IN LISTS layers)
    set(folder "${layer_${layer}_folder}/")
    string(LENGTH "${folder}" folder_length)
    string(SUBSTRING "${path}" 0 ${folder_length} start)
    if(start STREQUAL folder AND folder_length GREATER length)
      set(owner ${layer})
      set(length ${folder_length})
    endif()
  endforeach()
  set(${out} "${owner}" PARENT_SCOPE)
endfunction()

# The first directory of every layer's folder: what a project include begins with.
set(project_tops "")
foreach(layer IN LISTS layers)
  string(REGEX REPLACE "/.*" "" top "${layer_${layer}_folder}")
  list(APPEND project_tops ${top})
endforeach()
list(REMOVE_DUPLICATES project_tops)

# The library of those in `libraries` whose headers `header` is; empty for none.
function(library_of header libraries out)
  set(found "")
  foreach(library IN LISTS libraries)
    set(pattern "${library_${library}_headers}")
    if(NOT pattern STREQUAL "" AND header MATCHES "${pattern}")
      set(found ${library})
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(check_include source layer kind header)
  set(problems "")
  if(kind STREQUAL "quote" OR kind STREQUAL "angle")
    string(REGEX REPLACE "/.*" "" top "${header}")
    if(top IN_LIST project_tops)
      if(kind STREQUAL "angle")
        list(APPEND problems "includes the project's header <${header}> in angle brackets")
      elseif(header MATCHES "(^|/)\\.\\.?(/|$)" OR header MATCHES "//")
        list(APPEND problems "includes \"${header}\", a path that is not the header's own")
      else()
        owner_of("${header}" owner)
        if(owner STREQUAL "")
          list(APPEND problems "includes \"${header}\", which belongs to no layer")
        elseif(NOT owner IN_LIST layer_${layer}_closure)
          list(APPEND problems "includes \"${header}\" of the layer ${owner}, which ${layer} does not use")
        endif()
      endif()
      set(problems "${problems}" PARENT_SCOPE)
      return()
    endif()
    if(kind STREQUAL "quote")
      list(APPEND problems "includes \"${header}\": the project's headers are named from the source root, the others in angle brackets")
      set(problems "${problems}" PARENT_SCOPE)
      return()
    endif()
    if(header IN_LIST standard_headers)
      return()
    endif()
  endif()
  library_of("${header}" "${layer_${layer}_libraries}" mine)
  if(NOT mine STREQUAL "")
    return()
  endif()
  library_of("${header}" "${all_libraries}" theirs)
  if(NOT theirs STREQUAL "")
    list(APPEND problems "includes <${header}> of the library ${theirs}, which ${layer} does not link")
  elseif(kind STREQUAL "angle")
    list(APPEND problems "includes <${header}>, which is no standard header nor one of a library ${layer} links")
  else()
    list(APPEND problems "includes ${header}, which names no header of a library ${layer} links")
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# Every file of the product's folders.
set(sources "")
foreach(top IN LISTS project_tops)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/${top}/*)
  list(APPEND sources ${found})
endforeach()

foreach(source IN LISTS sources)
  owner_of("${source}" layer)
  get_filename_component(extension "${source}" LAST_EXT)
  string(SUBSTRING "${extension}" 1 -1 extension)
  string(TOLOWER "${extension}" extension)
  if(layer STREQUAL "")
    if(extension IN_LIST source_extensions)
      fail("${source}: belongs to no layer (cmake/layers.cmake)")
    endif()
    continue()
  endif()
  get_filename_component(name "${source}" NAME)
  if(name STREQUAL "CMakeLists.txt" OR extension IN_LIST data_extensions)
    continue()
  endif()
  file(READ ${ROOT}/${source} text)
  # Lines continued with a backslash are one line for the preprocessor. What would break the
  # text into the wrong lines as a CMake list (";", and square brackets, which CMake pairs)
  # never belongs to a directive checked here.
  string(REGEX REPLACE "\\\\\r?\n" "" text "${text}")
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REGEX REPLACE "\r?\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # A comment before the directive is blank space to the preprocessor.
    string(REGEX REPLACE "^[ \t]*(/\\*[^*]*\\*+([^/*][^*]*\\*+)*/[ \t]*)+" "" line "${line}")
    if(line MATCHES "^[ \t]*#[ \t]*include(_next)?[ \t]*(.*)$")
      set(argument "${CMAKE_MATCH_2}")
      if(argument MATCHES "^\"([^\"]*)\"")
        check_include(${source} ${layer} quote "${CMAKE_MATCH_1}")
      elseif(argument MATCHES "^<([^>]*)>")
        check_include(${source} ${layer} angle "${CMAKE_MATCH_1}")
      elseif(argument MATCHES "^([A-Za-z_][A-Za-z_0-9]*)")
        check_include(${source} ${layer} macro "${CMAKE_MATCH_1}")
      else()
        set(problems "an include this check cannot read: ${line}")
      endif()
      foreach(problem IN LISTS problems)
        fail("${source}:${number}: ${problem}")
      endforeach()
      set(problems "")
    elseif(line MATCHES "^[ \t]*namespace[ \t]+(lentar[A-Za-z_0-9:]*)[ \t]*(\\{|=)")
      set(opened "${CMAKE_MATCH_1}")
      set(expected "${layer_${layer}_namespace}")
      string(LENGTH "${expected}::" length)
      string(SUBSTRING "${opened}" 0 ${length} start)
      if(NOT opened STREQUAL expected AND NOT start STREQUAL "${expected}::")
        fail("${source}:${number}: opens the namespace ${opened}, where the layer ${layer} has ${expected}")
      endif()
    endif()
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
    fail("${DOCUMENT}: has no table of the layers between the lines ${begin} and ${end}")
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
        fail("${DOCUMENT}: the table of the layers is not what they declare; write it with the target architecture_table")
      endif()
    endif()
  endif()
endif()

if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "The layers are not kept:\n  ${text}")
endif()
