# Builds one probe of the product's layers (a source compiled as the console back end's) and
# checks how that ended:
#   cmake -DBUILD=<build dir> -DTARGET=<probe> -DEXPECT=<compiles|refuses> [-DREASON=<regex>]
#         -P tests/layers/compile_probe.cmake
# A refused probe must be refused for the reason that REASON matches, not for another.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "compiles" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} did not compile:\n${output}")
endif()
if(EXPECT STREQUAL "refuses")
  if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} compiled, but should be refused: ${REASON}")
  endif()
  if(NOT output MATCHES "${REASON}")
    message(FATAL_ERROR "${TARGET} failed, but not because ${REASON}:\n${output}")
  endif()
endif()
