# Compiles one file of a layer and checks every header that the compile opened, as its
# dependency file lists them (however the include was spelled: a digraph, #import, a macro,
# a path relative to the file), against what the layer's declaration lets it see. The
# compiler's launcher of every target of a layer (cmake/layers.cmake):
#   cmake -DRULES=<build>/layer-rules/NAME.cmake -DKIND=source|header
#         -P cmake/check_opened.cmake -- COMPILER ARGUMENT...
# A source may open the headers of its layer, of the layers it uses and of those that their
# headers show, and of the libraries those link; a header (KIND=header: the file compiled is
# one that includes the header alone, and is only preprocessed) those of the layers its layer
# shows (PUBLIC_USES) and their libraries. Every file may open what the C++ standard library
# opens. A project header of no layer is refused; a header of no declared library is one
# that a library's own headers open.
cmake_minimum_required(VERSION 3.25)
include(${RULES})
include(${CMAKE_CURRENT_LIST_DIR}/layer_files.cmake)

# The command, after "--"; the object it writes and its dependency file.
set(command "")
set(separated FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
  if(separated)
    list(APPEND command "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL "--")
    set(separated TRUE)
  endif()
endforeach()
list(FIND command "-MF" at)
list(FIND command "-o" object_at)
if(at LESS 0 OR object_at LESS 0)
  message(FATAL_ERROR "the layer check needs a compile that writes its dependencies (-MF) and an object (-o): ${command}")
endif()
math(EXPR at "${at} + 1")
list(GET command ${at} dependencies)
math(EXPR object_at "${object_at} + 1")
list(GET command ${object_at} object)
if(KIND STREQUAL "header")
  # What a header opens is known once it is preprocessed.
  list(REMOVE_AT command ${object_at})
  list(INSERT command ${object_at} /dev/null)
  list(APPEND command -E)
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the compile failed (${result})")
endif()
if(KIND STREQUAL "header")
  file(TOUCH ${object})
endif()

# The dependency file: the object, ":", and every file opened, the source first; lines are
# continued with a backslash, and a space in a name is escaped with one.
file(READ ${dependencies} text)
string(ASCII 31 space)
string(REGEX REPLACE "^[^:]*:" "" text "${text}")
string(REGEX REPLACE "\\\\\r?\n" " " text "${text}")
string(REPLACE "\\ " "${space}" text "${text}")
string(REGEX MATCHALL "[^ \t\r\n]+" opened "${text}")
list(TRANSFORM opened REPLACE "${space}" " ")
list(POP_FRONT opened compiled)

# What the compile stands for: the header of a header's check, or the source.
cmake_path(ABSOLUTE_PATH compiled NORMALIZE)
if(KIND STREQUAL "header")
  string(REGEX REPLACE "^.*/layer-rules/headers/(.*)\\.cc$" "\\1" what "${compiled}")
  set(allowed_layers ${header_layers})
  set(allowed_libraries ${header_libraries})
  set(refusal "the headers of ${layer} do not show (PUBLIC_USES)")
  set(may "the layers that the headers of ${layer} may include")
else()
  cmake_path(RELATIVE_PATH compiled BASE_DIRECTORY ${source_root} OUTPUT_VARIABLE what)
  set(allowed_layers ${source_layers})
  set(allowed_libraries ${source_libraries})
  set(refusal "${layer} does not use")
  set(may "the layers that the sources of ${layer} may include")
endif()
set(allowed_pattern "")
set(other_libraries ${all_libraries})
foreach(library IN LISTS allowed_libraries)
  list(REMOVE_ITEM other_libraries ${library})
  if(NOT library_${library}_headers STREQUAL "")
    list(APPEND allowed_pattern "${library_${library}_headers}")
  endif()
endforeach()
list(JOIN allowed_pattern "|" allowed_pattern)

set(problems "")
foreach(header IN LISTS opened)
  cmake_path(ABSOLUTE_PATH header NORMALIZE)
  if(header IN_LIST standard_headers)
    continue()
  endif()
  cmake_path(IS_PREFIX source_root "${header}" ours)
  cmake_path(IS_PREFIX binary_root "${header}" made)
  if(ours AND NOT made)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${source_root} OUTPUT_VARIABLE path)
    lentar_owner_of("${path}" owner)
    if(owner STREQUAL "")
      list(APPEND problems "opens ${path}, which belongs to no layer")
    elseif(NOT owner IN_LIST allowed_layers)
      list(APPEND problems "opens ${path} of the layer ${owner}, which ${refusal}")
    endif()
  elseif(NOT ours)
    if(NOT allowed_pattern STREQUAL "" AND header MATCHES "${allowed_pattern}")
      continue()
    endif()
    foreach(library IN LISTS other_libraries)
      if(NOT library_${library}_headers STREQUAL ""
         AND header MATCHES "${library_${library}_headers}")
        list(APPEND problems "opens ${header} of the library ${library}, which ${layer} does not link")
        break()
      endif()
    endforeach()
  endif()
endforeach()

if(problems)
  # Refused: made again in the next build, and checked again.
  file(REMOVE ${object})
  list(JOIN allowed_layers ", " seen)
  list(JOIN problems "\n${what}: " text)
  message(NOTICE "${what}: ${text}\n${what}: ${may}: ${seen}")
  message(FATAL_ERROR "The layers are not kept")
endif()
