# The layers of the agent, each declared once: the function that makes a layer's target also
# gives it an include root that holds only its own folder and the layers it uses, links those
# layers and its libraries PRIVATE, and records the declaration, from which the layer check
# (cmake/check_layers.cmake) and the architecture document's table are made. A wrong include
# of a project header therefore does not compile; the check catches what the compiler cannot
# (a library's header outside the layers that link it, a path that climbs out of its folder).
#
#   lentar_library(NAME [PKG module...] [FIND package] [LINK library...] [DEFINES definition...]
#                  [HEADERS regex] [LOADED] [SYSTEMS posix|win32...])
#     An outside library: how it is found (pkg-config modules, a CMake package, plain
#     libraries to link), the definitions its headers want, the headers that are its own (a
#     regular expression on the included name, none when empty), and LOADED for one that the
#     agent opens at run time itself (only its headers are used at build time). Realised where
#     one of SYSTEMS is the target system; elsewhere it stands for nothing.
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
#     include; LIBRARIES the outside libraries it links and whose headers only it includes.
#     MODULE makes lentar_NAME_module, a module that the agent loads when it needs it, out of
#     the entry file given and the layer. SYSTEMS: where it is built (both by default); the
#     declaration is recorded on every system.
#
#   lentar_layer_executable(TARGET LAYER name SOURCES file...)
#     An executable whose sources belong to the layer `name` and see what it sees.

set(LENTAR_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layer-roots)
if(WIN32)
  set(lentar_system win32)
else()
  set(lentar_system posix)
endif()

define_property(GLOBAL PROPERTY LENTAR_LAYERS BRIEF_DOCS "the declared layers, bottom up"
                FULL_DOCS "the declared layers, bottom up")
define_property(GLOBAL PROPERTY LENTAR_LIBRARIES BRIEF_DOCS "the declared libraries"
                FULL_DOCS "the declared libraries")

function(lentar_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LOADED" "FIND;HEADERS" "PKG;LINK;DEFINES;SYSTEMS")
  if(NOT arg_SYSTEMS)
    set(arg_SYSTEMS posix win32)
  endif()
  set_property(GLOBAL APPEND PROPERTY LENTAR_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY LENTAR_LIBRARY_${name}_HEADERS "${arg_HEADERS}")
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

# The layers whose headers the layer `name` may include: itself, the layers it uses, and
# those that their headers show, through every layer's headers.
function(lentar_closure name out)
  get_property(public GLOBAL PROPERTY LENTAR_LAYER_${name}_PUBLIC_USES)
  get_property(private GLOBAL PROPERTY LENTAR_LAYER_${name}_USES)
  set(closure ${name})
  set(pending ${public} ${private})
  while(pending)
    list(POP_FRONT pending layer)
    if(layer IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${layer})
    get_property(shown GLOBAL PROPERTY LENTAR_LAYER_${layer}_PUBLIC_USES)
    list(APPEND pending ${shown})
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# An include root for the layer `name`: a directory with a link to the folder of every layer it
# may see, and nothing else.
function(lentar_include_root name out)
  get_property(closure GLOBAL PROPERTY LENTAR_LAYER_${name}_CLOSURE)
  set(root ${LENTAR_LAYER_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(layer IN LISTS closure)
    get_property(folder GLOBAL PROPERTY LENTAR_LAYER_${layer}_FOLDER)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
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
  lentar_closure(${name} closure)
  set_property(GLOBAL PROPERTY LENTAR_LAYER_${name}_CLOSURE "${closure}")
  if(NOT lentar_system IN_LIST arg_SYSTEMS)
    return()
  endif()

  set(sources ${arg_SOURCES})
  if(WIN32)
    list(APPEND sources ${arg_WIN32_SOURCES})
  else()
    list(APPEND sources ${arg_POSIX_SOURCES})
  endif()
  set(target lentar_${name})
  lentar_include_root(${name} root)
  lentar_links(linked USES ${arg_PUBLIC_USES} ${arg_USES} LIBRARIES ${arg_LIBRARIES})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PRIVATE ${root})
    target_link_libraries(${target} PRIVATE ${linked})
  else()
    # Headers only: what they need, their users link.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${linked})
  endif()
  set_property(TARGET ${target} PROPERTY LENTAR_INCLUDE_ROOT ${root})
  if(arg_MODULE)
    add_library(${target}_module MODULE ${arg_MODULE})
    set_target_properties(${target}_module PROPERTIES OUTPUT_NAME lentar_${name} PREFIX ""
                          CXX_VISIBILITY_PRESET hidden
                          LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    target_include_directories(${target}_module PRIVATE ${root})
    target_link_libraries(${target}_module PRIVATE ${target} ${linked})
  endif()
endfunction()

function(lentar_layer_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER" "SOURCES")
  add_executable(${target} ${arg_SOURCES})
  get_property(root TARGET lentar_${arg_LAYER} PROPERTY LENTAR_INCLUDE_ROOT)
  get_property(public GLOBAL PROPERTY LENTAR_LAYER_${arg_LAYER}_PUBLIC_USES)
  get_property(private GLOBAL PROPERTY LENTAR_LAYER_${arg_LAYER}_USES)
  get_property(libraries GLOBAL PROPERTY LENTAR_LAYER_${arg_LAYER}_LIBRARIES)
  lentar_links(linked USES ${arg_LAYER} ${public} ${private} LIBRARIES ${libraries})
  target_include_directories(${target} PRIVATE ${root})
  target_link_libraries(${target} PRIVATE ${linked} lentar_leak_suppressions)
endfunction()

# Writes what the declarations say, for the layer check: every layer's folder, namespace, the
# layers it may see and the header patterns of its libraries, and the table of the layers for
# the architecture document.
function(lentar_layers_finish file)
  get_property(layers GLOBAL PROPERTY LENTAR_LAYERS)
  get_property(libraries GLOBAL PROPERTY LENTAR_LIBRARIES)
  set(text "# Made by cmake/layers.cmake from the layers' declarations.\n")
  string(APPEND text "set(layers ${layers})\n")
  string(APPEND text "set(all_libraries ${libraries})\n")
  foreach(library IN LISTS libraries)
    get_property(headers GLOBAL PROPERTY LENTAR_LIBRARY_${library}_HEADERS)
    string(APPEND text "set(library_${library}_headers [==[${headers}]==])\n")
  endforeach()
  set(table "| layer | folder | namespace | its headers show | it uses | libraries | what it is |\n")
  string(APPEND table "|---|---|---|---|---|---|---|\n")
  foreach(layer IN LISTS layers)
    foreach(field FOLDER NAMESPACE CLOSURE LIBRARIES PUBLIC_USES USES DESCRIPTION SYSTEMS)
      get_property(${field} GLOBAL PROPERTY LENTAR_LAYER_${layer}_${field})
    endforeach()
    string(APPEND text "set(layer_${layer}_folder ${FOLDER})\n")
    string(APPEND text "set(layer_${layer}_namespace ${NAMESPACE})\n")
    string(APPEND text "set(layer_${layer}_closure ${CLOSURE})\n")
    string(APPEND text "set(layer_${layer}_libraries ${LIBRARIES})\n")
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
