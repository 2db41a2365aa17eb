# Builds one probe of the include roots and checks how that ended:
#   cmake -DBUILD=<build dir> -DTARGET=<probe> -DEXPECT=<compiles|refuses> [-DMISSING=<header>]
#         -P tests/layers/compile_probe.cmake
# A refused probe must fail for the header named in MISSING, not for another reason.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "compiles" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} did not compile:\n${output}")
endif()
if(EXPECT STREQUAL "refuses")
  if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} compiled, but its include root should hide ${MISSING}")
  endif()
  if(NOT output MATCHES "${MISSING}: No such file or directory")
    message(FATAL_ERROR "${TARGET} failed, but not for want of ${MISSING}:\n${output}")
  endif()
endif()
