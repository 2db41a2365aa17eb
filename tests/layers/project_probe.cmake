# Configures and builds the probe layers of tests/layers/project for one case, afresh, and
# checks how that ended: the case `allowed` builds; every other is refused, for its reason.
#   cmake -DCASE=<case> -DBUILD=<build dir> -DGENERATOR=<generator> -DCXX=<compiler>
#         -P tests/layers/project_probe.cmake
cmake_minimum_required(VERSION 3.25)
set(refusals
  header_uses "header_uses/probe.h: opens back/one/one.h of the layer one, which the headers of probe do not show"
  digraph "digraph/probe.cc: opens back/two/two.h of the layer two, which probe does not use"
  import "import/probe.cc: opens back/two/two.h of the layer two, which probe does not use"
  macro "macro/probe.cc: opens back/two/two.h of the layer two, which probe does not use"
  library "library/probe.cc: opens [^ ]*/dlfcn.h of the library dl, which probe does not link"
  unlisted "unlisted/forgotten.cc: a source of the layer probe that its declaration does not list"
  stray "stray/loose.cc: belongs to no layer"
  namespace "namespace/probe.cc: opens the namespace lentar::core, where the layer probe has lentar::probe")

file(REMOVE_RECURSE ${BUILD})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/project -B ${BUILD} -G ${GENERATOR}
          -DCMAKE_CXX_COMPILER=${CXX} -DCASE=${CASE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
endif()
if(CASE STREQUAL "allowed")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "what is allowed was refused:\n${output}")
  endif()
  return()
endif()
list(FIND refusals ${CASE} at)
math(EXPR at "${at} + 1")
list(GET refusals ${at} expected)
if(result EQUAL 0)
  message(FATAL_ERROR "the case ${CASE} was not refused:\n${output}")
endif()
# The reason stands on one line of its own, wherever CMake breaks its messages.
string(REGEX REPLACE "\n  +" " " joined "${output}")
if(NOT joined MATCHES "${expected}")
  message(FATAL_ERROR "the case ${CASE} was refused, but not because\n  ${expected}\n:\n${output}")
endif()
