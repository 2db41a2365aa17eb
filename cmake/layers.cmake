# The layers of the agent, each declared once: the function that makes a layer's target links
# the layers its headers show PUBLIC, those only its sources use PRIVATE, and its libraries
# PUBLIC, with the source root as the one include directory, as CMake's usage requirements
# carry them: a test or a benchmark links the layers it uses and sees what they show. It
# records the declaration, from which the build checks every compile of the layer (every
# header the compiler opened, from its dependency file: cmake/check_opened.cmake), the
# layer check (cmake/check_layers.cmake) and the architecture document's table are made.
#
#   lentar_library(NAME [PKG module...] [FIND package] [LINK library...] [DEFINES definition...]
#                  [HEADERS regex] [REQUIRES library...] [LOADED] [SYSTEMS posix|win32...])
#     An outside library: how it is found (pkg-config modules, a CMake package, plain
#     libraries to link), the definitions its headers want, the headers that are its own (a
#     regular expression on the full path of a header the compiler opened, such as
#     "/cups/"; none when empty), the libraries whose headers its own headers open, and
#     LOADED for one that the agent opens at run time itself (only its headers are used at
#     build time). Realised where one of SYSTEMS is the target system; elsewhere it stands
#     for nothing.
#
#   lentar_layer(NAME [FOLDER folder] [NAMESPACE ns] [SOURCES file...] [POSIX_SOURCES file...]
#                [WIN32_SOURCES file...] [PUBLIC_USES layer...] [USES layer...]
#                [LIBRARIES library...]
#                [MODULE file] [SYSTEMS posix|win32...] DESCRIPTION text)
#     The layer NAME in FOLDER (the current source directory by default), with its code in
#     NAMESPACE (lentar:: and the folder, "/" as "::", by default), made into the static
#     library lentar_NAME of SOURCES and the sources of the target system; one without
#     sources is an interface library. PUBLIC_USES are the layers below it whose headers its
#     own headers include, which its users then see too; USES those that only its sources
#     include; LIBRARIES the outside libraries it links, whose headers its headers may
#     include too. MODULE makes lentar_NAME_module, a module that the agent loads when it
#     needs it, out of the entry file given and the layer. SYSTEMS: where it is built (both
#     by default); the declaration is recorded on every system.
#
#   lentar_layer_executable(TARGET LAYER name [SOURCES file...] [POSIX_SOURCES file...]
#                           [WIN32_SOURCES file...])
#     An executable whose sources belong to the layer `name` and see what it sees; made where
#     the layer is built and it has sources.
#
#   lentar_sources_of_other_targets(file...)
#     Files of the current folder's layer that another target compiles, such as one that
#     every executable takes in.
#
#   lentar_layers_finish(file [DOCUMENT architecture.md])
#     After the last declaration: writes what they say into `file` and the rules of each
#     layer's check, makes the checks of the layers' headers, and refuses a source of a
#     layer's folder that no declaration lists and a C++ file of the product's folders that
#     belongs to no layer. With DOCUMENT, the target check_layers (in every build) checks the
#     namespaces and the document's table, and architecture_table writes the table.

include(${CMAKE_CURRENT_LIST_DIR}/layer_files.cmake)
set(LENTAR_LAYER_RULES ${PROJECT_BINARY_DIR}/layer-rules)
set(lentar_layers_scripts ${CMAKE_CURRENT_LIST_DIR})
if(WIN32)
  set(lentar_system win32)
  set(lentar_other_system posix)
else()
  set(lentar_system posix)
  set(lentar_other_system win32)
endif()

define_property(GLOBAL PROPERTY LENTAR_LAYERS BRIEF_DOCS "the declared layers, bottom up"
                FULL_DOCS "the declared layers, bottom up")
define_property(GLOBAL PROPERTY LENTAR_LIBRARIES BRIEF_DOCS "the declared libraries"
                FULL_DOCS "the declared libraries")
define_property(GLOBAL PROPERTY LENTAR_LISTED BRIEF_DOCS "the sources the declarations list"
                FULL_DOCS "every source that a declaration lists, for any system")

function(lentar_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LOADED" "FIND;HEADERS" "PKG;LINK;DEFINES;SYSTEMS;REQUIRES")
  if(NOT arg_SYSTEMS)
    set(arg_SYSTEMS posix win32)
  endif()
  if(arg_HEADERS MATCHES "^\\^")
    message(FATAL_ERROR "the library ${name}: HEADERS match the full path of a header, such as /cups/, not its name from ^")
  endif()
  get_property(libraries GLOBAL PROPERTY LENTAR_LIBRARIES)
  foreach(required IN LISTS arg_REQUIRES)
    if(NOT required IN_LIST libraries)
      message(FATAL_ERROR "the library ${name} requires ${required}, which is not declared before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY LENTAR_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY LENTAR_LIBRARY_${name}_HEADERS "${arg_HEADERS}")
  set_property(GLOBAL PROPERTY LENTAR_LIBRARY_${name}_REQUIRES "${arg_REQUIRES}")
  set(target lentar_library_${name})
  add_library(${target} INTERFACE)
  if(NOT lentar_system IN_LIST arg_SYSTEMS)
    return()
  endif()
  set(found "")
  if(arg_PKG)
    pkg_check_modules(LENTAR_PKG_${name} REQUIRED IMPORTED_TARGET GLOBAL ${arg_PKG})
    set(found PkgConfig::LENTAR_PKG_${name})
  endif()
  if(arg_FIND)
    find_package(${arg_FIND} REQUIRED GLOBAL)
    set(found ${arg_FIND}::${arg_FIND})
  endif()
  if(arg_LOADED)
    foreach(imported IN LISTS found)
      target_include_directories(${target} SYSTEM INTERFACE
                                 $<TARGET_PROPERTY:${imported},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
  else()
    target_link_libraries(${target} INTERFACE ${found})
  endif()
  target_link_libraries(${target} INTERFACE ${arg_LINK})
  target_compile_definitions(${target} INTERFACE ${arg_DEFINES})
endfunction()

# Into `out`: the items given, and those that the global property
# LENTAR_<kind>_<item>_<field> of each item reached names, through all of them: the layers that
# the layers' headers show (LAYER, PUBLIC_USES), the libraries whose headers the libraries'
# headers open (LIBRARY, REQUIRES).
function(lentar_reach out kind field)
  set(reached "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST reached)
      continue()
    endif()
    list(APPEND reached ${item})
    get_property(next GLOBAL PROPERTY LENTAR_${kind}_${item}_${field})
    list(APPEND pending ${next})
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# What a target of the layers USES and the outside LIBRARIES links, into `out`: the targets
# of those layers that are built for this system (a header of another system's layer is seen,
# but never linked), then those of the libraries.
function(lentar_links out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBRARIES")
  set(links "")
  foreach(used IN LISTS arg_USES)
    if(TARGET lentar_${used})
      list(APPEND links lentar_${used})
    endif()
  endforeach()
  foreach(library IN LISTS arg_LIBRARIES)
    list(APPEND links lentar_library_${library})
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Records `sources` of the current folder as listed by a declaration.
function(lentar_record_listed)
  foreach(source IN LISTS ARGN)
    get_filename_component(source ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY LENTAR_LISTED ${source})
  endforeach()
endfunction()

# `sources` and those of `posix` or of `win32`, as the target system is, into `out`.
function(lentar_system_sources out sources posix win32)
  if(WIN32)
    set(${out} ${sources} ${win32} PARENT_SCOPE)
  else()
    set(${out} ${sources} ${posix} PARENT_SCOPE)
  endif()
endfunction()

function(lentar_sources_of_other_targets)
  lentar_record_listed(${ARGN})
endfunction()

# Has every compile of `target` checked by cmake/check_opened.cmake as one of the layer
# `layer`'s `kind` (source or header): the headers that the compile opened against what the
# layer may see. The other arguments are the target's sources in the current folder: their
# objects are made, and checked, again when the layer's rules or the check change.
function(lentar_check_compiles target layer kind)
  set(rules ${LENTAR_LAYER_RULES}/${layer}.cmake)
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
               ${CMAKE_COMMAND} -DRULES=${rules} -DKIND=${kind}
               -P ${lentar_layers_scripts}/check_opened.cmake -- ${CMAKE_CXX_COMPILER_LAUNCHER})
  set_property(SOURCE ${ARGN} APPEND PROPERTY OBJECT_DEPENDS ${rules}
               ${lentar_layers_scripts}/check_opened.cmake ${lentar_layers_scripts}/layer_files.cmake)
endfunction()

function(lentar_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;NAMESPACE;DESCRIPTION;MODULE"
                        "SOURCES;POSIX_SOURCES;WIN32_SOURCES;PUBLIC_USES;USES;LIBRARIES;SYSTEMS")
  if(NOT arg_FOLDER)
    file(RELATIVE_PATH arg_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT arg_NAMESPACE)
    string(REPLACE "/" "::" arg_NAMESPACE "lentar::${arg_FOLDER}")
  endif()
  if(NOT arg_SYSTEMS)
    set(arg_SYSTEMS posix win32)
  endif()
  if(NOT arg_DESCRIPTION)
    message(FATAL_ERROR "the layer ${name} has no DESCRIPTION")
  endif()
  get_property(layers GLOBAL PROPERTY LENTAR_LAYERS)
  if(name IN_LIST layers)
    message(FATAL_ERROR "the layer ${name} is declared twice")
  endif()
  foreach(used IN LISTS arg_PUBLIC_USES arg_USES)
    if(NOT used IN_LIST layers)
      message(FATAL_ERROR "the layer ${name} uses ${used}, which is not declared before it")
    endif()
  endforeach()
  get_property(libraries GLOBAL PROPERTY LENTAR_LIBRARIES)
  foreach(library IN LISTS arg_LIBRARIES)
    if(NOT library IN_LIST libraries)
      message(FATAL_ERROR "the layer ${name} links ${library}, which is no declared library")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY LENTAR_LAYERS ${name})
  foreach(field FOLDER NAMESPACE DESCRIPTION PUBLIC_USES USES LIBRARIES SYSTEMS)
    set_property(GLOBAL PROPERTY LENTAR_LAYER_${name}_${field} "${arg_${field}}")
  endforeach()
  # What its sources may see: itself, the layers it uses and what their headers show; what
  # its headers may: itself and what they show.
  lentar_reach(closure LAYER PUBLIC_USES ${name} ${arg_PUBLIC_USES} ${arg_USES})
  set_property(GLOBAL PROPERTY LENTAR_LAYER_${name}_CLOSURE "${closure}")
  lentar_reach(shown LAYER PUBLIC_USES ${name} ${arg_PUBLIC_USES})
  set_property(GLOBAL PROPERTY LENTAR_LAYER_${name}_SHOWN "${shown}")
  lentar_record_listed(${arg_SOURCES} ${arg_POSIX_SOURCES} ${arg_WIN32_SOURCES} ${arg_MODULE})
  if(NOT lentar_system IN_LIST arg_SYSTEMS)
    return()
  endif()

  lentar_system_sources(sources "${arg_SOURCES}" "${arg_POSIX_SOURCES}" "${arg_WIN32_SOURCES}")
  set(target lentar_${name})
  lentar_links(shown_links USES ${arg_PUBLIC_USES} LIBRARIES ${arg_LIBRARIES})
  lentar_links(used_links USES ${arg_USES})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${shown_links} PRIVATE ${used_links})
    lentar_check_compiles(${target} ${name} source ${sources})
  else()
    # Headers only: what they need, their users link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${shown_links} ${used_links})
  endif()
  if(arg_MODULE)
    add_library(${target}_module MODULE ${arg_MODULE})
    set_target_properties(${target}_module PROPERTIES OUTPUT_NAME lentar_${name} PREFIX ""
                          CXX_VISIBILITY_PRESET hidden
                          LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    target_link_libraries(${target}_module PRIVATE ${target} ${used_links})
    lentar_check_compiles(${target}_module ${name} source ${arg_MODULE})
  endif()
endfunction()

function(lentar_layer_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER" "SOURCES;POSIX_SOURCES;WIN32_SOURCES")
  lentar_record_listed(${arg_SOURCES} ${arg_POSIX_SOURCES} ${arg_WIN32_SOURCES})
  lentar_system_sources(sources "${arg_SOURCES}" "${arg_POSIX_SOURCES}" "${arg_WIN32_SOURCES}")
  if(NOT sources OR NOT TARGET lentar_${arg_LAYER})
    return()
  endif()
  add_executable(${target} ${sources})
  get_property(private GLOBAL PROPERTY LENTAR_LAYER_${arg_LAYER}_USES)
  lentar_links(used_links USES ${private})
  target_link_libraries(${target} PRIVATE lentar_${arg_LAYER} ${used_links}
                        lentar_leak_suppressions)
  lentar_check_compiles(${target} ${arg_LAYER} source ${sources})
endfunction()

# The libraries that a compile seeing the headers of `layers` may open, into `out`: those the
# layers link, and those whose headers their headers open.
function(lentar_reached_libraries layers out)
  set(linked "")
  foreach(layer IN LISTS layers)
    get_property(libraries GLOBAL PROPERTY LENTAR_LAYER_${layer}_LIBRARIES)
    list(APPEND linked ${libraries})
  endforeach()
  lentar_reach(reached LIBRARY REQUIRES ${linked})
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# The headers that the C++ standard library opens by itself, as this compiler opens them, into
# `out`: every layer may open them, whichever library they also belong to.
function(lentar_standard_library_headers out)
  set(probe ${LENTAR_LAYER_RULES}/standard_library.cc)
  set(text "")
  foreach(header IN ITEMS
      algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
      chrono cinttypes climits clocale cmath codecvt compare complex concepts
      condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib
      cstring ctime cuchar cwchar cwctype deque exception execution filesystem format
      forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
      istream iterator latch limits list locale map memory memory_resource mutex new numbers
      numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
      shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
      string_view syncstream system_error thread tuple type_traits typeindex typeinfo
      unordered_map unordered_set utility valarray variant vector version)
    string(APPEND text "#if __has_include(<${header}>)\n#include <${header}>\n#endif\n")
  endforeach()
  file(CONFIGURE OUTPUT ${probe} CONTENT "${text}")
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION} -M ${probe}
    RESULT_VARIABLE result OUTPUT_VARIABLE dependencies ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the compiler could not list the headers of its standard library:\n${errors}")
  endif()
  string(REGEX REPLACE "^[^:]*:" "" dependencies "${dependencies}")
  string(REGEX REPLACE "\\\\\r?\n" " " dependencies "${dependencies}")
  string(REGEX MATCHALL "[^ \t\r\n]+" headers "${dependencies}")
  list(REMOVE_ITEM headers ${probe})
  set(normal "")
  foreach(header IN LISTS headers)
    cmake_path(NORMAL_PATH header)
    list(APPEND normal ${header})
  endforeach()
  set(${out} ${normal} PARENT_SCOPE)
endfunction()

# Whether the header `path` (relative to its layer's folder) is one of this system: not in a
# folder or of a name of the other system (posix/, *_win32.h).
function(lentar_is_header_of_this_system path out)
  if(path MATCHES "(^|[/_])${lentar_other_system}([/_.]|$)")
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()


# The folder of every layer of the caller's `layers`, innermost first, into folders_of_layers,
# with its layer in layers_of_folders, and the first folders of all (the product's folders)
# into tops, in the caller's scope.
macro(lentar_order_folders)
  set(by_depth "")
  foreach(layer IN LISTS layers)
    get_property(folder GLOBAL PROPERTY LENTAR_LAYER_${layer}_FOLDER)
    string(REGEX REPLACE "[^/]" "" slashes "${folder}")
    string(LENGTH "${slashes}" depth)
    math(EXPR key "100 - ${depth}")
    list(APPEND by_depth "${key}|${folder}|${layer}")
  endforeach()
  list(SORT by_depth)
  set(folders_of_layers "")
  set(layers_of_folders "")
  set(tops "")
  foreach(entry IN LISTS by_depth)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 1 folder)
    list(GET entry 2 layer)
    list(APPEND folders_of_layers ${folder})
    list(APPEND layers_of_folders ${layer})
    string(REGEX REPLACE "/.*" "" top "${folder}")
    list(APPEND tops ${top})
  endforeach()
  list(REMOVE_DUPLICATES tops)
endmacro()

# The rules of every layer's check (cmake/check_opened.cmake), each written only when it
# changes, for the objects of its layer depend on it.
function(lentar_write_rules layers libraries)
  lentar_standard_library_headers(standard)
  set(common "set(source_root [==[${PROJECT_SOURCE_DIR}]==])\n")
  string(APPEND common "set(binary_root [==[${PROJECT_BINARY_DIR}]==])\n")
  string(APPEND common "set(folders_of_layers ${folders_of_layers})\n")
  string(APPEND common "set(layers_of_folders ${layers_of_folders})\n")
  string(APPEND common "set(all_libraries ${libraries})\n")
  foreach(library IN LISTS libraries)
    get_property(headers GLOBAL PROPERTY LENTAR_LIBRARY_${library}_HEADERS)
    string(APPEND common "set(library_${library}_headers [==[${headers}]==])\n")
  endforeach()
  list(JOIN standard "\n  " standard_text)
  string(APPEND common "set(standard_headers\n  ${standard_text})\n")
  foreach(layer IN LISTS layers)
    get_property(closure GLOBAL PROPERTY LENTAR_LAYER_${layer}_CLOSURE)
    get_property(shown GLOBAL PROPERTY LENTAR_LAYER_${layer}_SHOWN)
    lentar_reached_libraries("${closure}" closure_libraries)
    lentar_reached_libraries("${shown}" shown_libraries)
    set(text "# Made by cmake/layers.cmake from the layers' declarations.\n")
    string(APPEND text "set(layer ${layer})\n")
    string(APPEND text "set(source_layers ${closure})\n")
    string(APPEND text "set(source_libraries ${closure_libraries})\n")
    string(APPEND text "set(header_layers ${shown})\n")
    string(APPEND text "set(header_libraries ${shown_libraries})\n")
    file(CONFIGURE OUTPUT ${LENTAR_LAYER_RULES}/${layer}.cmake CONTENT "${text}${common}"
         @ONLY)
  endforeach()
endfunction()

# The files of the layer `layer`'s folder (not those of a layer inside it): every source one
# that a declaration lists, else a line in the caller's `errors`; and every header of this
# system checked on its own, preprocessed as the layer's users include it, by the target
# lentar_LAYER_headers: what it opens is what it shows.
function(lentar_check_layer_files layer listed)
  get_property(folder GLOBAL PROPERTY LENTAR_LAYER_${layer}_FOLDER)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false
       RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*)
  set(probes "")
  foreach(path IN LISTS files)
    lentar_owner_of("${path}" owner)
    if(NOT owner STREQUAL layer)
      continue()
    endif()
    get_filename_component(extension "${path}" LAST_EXT)
    string(SUBSTRING "${extension}" 1 -1 extension)
    if(extension IN_LIST lentar_source_extensions)
      if(NOT ${PROJECT_SOURCE_DIR}/${path} IN_LIST listed)
        list(APPEND errors "${path}: a source of the layer ${layer} that its declaration does not list")
      endif()
    elseif(extension IN_LIST lentar_header_extensions)
      file(RELATIVE_PATH in_folder ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_SOURCE_DIR}/${path})
      lentar_is_header_of_this_system("${in_folder}" ours)
      if(ours)
        set(probe ${LENTAR_LAYER_RULES}/headers/${path}.cc)
        file(CONFIGURE OUTPUT ${probe} CONTENT "#include \"${path}\"\n")
        list(APPEND probes ${probe})
      endif()
    endif()
  endforeach()
  if(probes)
    add_library(lentar_${layer}_headers OBJECT ${probes})
    target_link_libraries(lentar_${layer}_headers PRIVATE lentar_${layer})
    lentar_check_compiles(lentar_${layer}_headers ${layer} header ${probes})
  endif()
  set(errors ${errors} PARENT_SCOPE)
endfunction()

# Every C++ file of the product's folders (`tops`) that belongs to no layer, into the caller's
# `errors`.
function(lentar_check_stray_files tops)
  foreach(top IN LISTS tops)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false
         RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${top}/*)
    foreach(path IN LISTS files)
      get_filename_component(extension "${path}" LAST_EXT)
      string(SUBSTRING "${extension}" 1 -1 extension)
      if(extension IN_LIST lentar_source_extensions OR extension IN_LIST lentar_header_extensions)
        lentar_owner_of("${path}" owner)
        if(owner STREQUAL "")
          list(APPEND errors "${path}: belongs to no layer (cmake/layers.cmake)")
        endif()
      endif()
    endforeach()
  endforeach()
  set(errors ${errors} PARENT_SCOPE)
endfunction()

# What the declarations say into `file`, for cmake/check_layers.cmake: the layers' folders
# and namespaces, and the table of the layers for the architecture document.
function(lentar_write_declarations file layers)
  set(text "# Made by cmake/layers.cmake from the layers' declarations.\n")
  string(APPEND text "set(layers ${layers})\n")
  string(APPEND text "set(folders_of_layers ${folders_of_layers})\n")
  string(APPEND text "set(layers_of_folders ${layers_of_folders})\n")
  string(APPEND text "set(tops ${tops})\n")
  set(table "| layer | folder | namespace | its headers show | it uses | libraries | what it is |\n")
  string(APPEND table "|---|---|---|---|---|---|---|\n")
  foreach(layer IN LISTS layers)
    foreach(field FOLDER NAMESPACE LIBRARIES PUBLIC_USES USES DESCRIPTION SYSTEMS)
      get_property(${field} GLOBAL PROPERTY LENTAR_LAYER_${layer}_${field})
    endforeach()
    string(APPEND text "set(layer_${layer}_namespace ${NAMESPACE})\n")
    list(JOIN PUBLIC_USES ", " shown)
    list(JOIN USES ", " uses)
    list(JOIN LIBRARIES ", " linked)
    set(where "")
    if(NOT SYSTEMS STREQUAL "posix;win32")
      list(JOIN SYSTEMS ", " where)
      set(where " (${where} only)")
    endif()
    string(APPEND table
           "| ${layer} | `${FOLDER}/` | `${NAMESPACE}` | ${shown} | ${uses} | ${linked} | ${DESCRIPTION}${where} |\n")
  endforeach()
  string(APPEND text "set(layer_table [==[${table}]==])\n")
  file(WRITE ${file} "${text}")
endfunction()

function(lentar_layers_finish file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DOCUMENT" "")
  get_property(layers GLOBAL PROPERTY LENTAR_LAYERS)
  get_property(libraries GLOBAL PROPERTY LENTAR_LIBRARIES)
  get_property(listed GLOBAL PROPERTY LENTAR_LISTED)
  lentar_order_folders()
  lentar_write_rules("${layers}" "${libraries}")
  set(errors "")
  foreach(layer IN LISTS layers)
    if(TARGET lentar_${layer})
      lentar_check_layer_files(${layer} "${listed}")
    endif()
  endforeach()
  lentar_check_stray_files("${tops}")
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "The layers are not kept:\n  ${text}")
  endif()
  lentar_write_declarations(${file} "${layers}")

  set(check ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DLAYERS=${file})
  if(arg_DOCUMENT)
    list(APPEND check -DDOCUMENT=${arg_DOCUMENT})
  endif()
  add_custom_target(check_layers ALL
    COMMAND ${check} -P ${lentar_layers_scripts}/check_layers.cmake
    COMMENT "Checking the namespaces against the layers"
    VERBATIM)
  if(arg_DOCUMENT)
    add_custom_target(architecture_table
      COMMAND ${check} -DWRITE=ON -P ${lentar_layers_scripts}/check_layers.cmake
      COMMENT "Writing the table of the layers into ${arg_DOCUMENT}"
      VERBATIM)
  endif()
endfunction()
