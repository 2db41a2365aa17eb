# The layer check over the probes in probes/: every way of getting round it that the probes try
# is reported, with its file and line, and what is allowed is not.
#   cmake -DCHECK=<cmake/check_layers.cmake> -P tests/layers/check_probes.cmake
cmake_minimum_required(VERSION 3.25)
set(probes ${CMAKE_CURRENT_LIST_DIR}/probes)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${probes} -DLAYERS=${probes}/layers.cmake -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed the probes:\n${output}")
endif()
set(expected
  "back/end/angle.cc:1: includes the project's header <core/answer.h> in angle brackets"
  "back/end/climb.hpp:1: includes \"core/../back/ok/allowed.h\", a path that is not the header's own"
  "back/end/spellings.inc:1: includes \"back/ok/allowed.h\" of the layer ok, which end does not use"
  "back/end/spellings.inc:2: includes \"back/ok/allowed.h\" of the layer ok"
  "back/end/spellings.inc:3: includes \"back/ok/allowed.h\" of the layer ok"
  "back/end/spellings.inc:4: includes \"back/ok/allowed.h\" of the layer ok"
  "back/end/spellings.inc:5: includes \"back/ok/allowed.h\" of the layer ok"
  "back/end/libraries.h:1: includes <other.h> of the library other, which end does not link"
  "back/end/libraries.h:2: includes <zlib.h>, which is no standard header nor one of a library end links"
  "back/end/libraries.h:3: includes <OTHER_MACRO_H> of the library other, which end does not link"
  "back/end/libraries.h:4: includes \"stdio.h\": the project's headers are named from the source root"
  "back/end/namespace.cc:1: opens the namespace lentar::core, where the layer end has lentar::back::end"
  "core/sees_back.cc:1: includes <lib/lib.h> of the library lib, which core does not link"
  "core/sees_back.cc:2: includes \"back/end/x.h\" of the layer end, which core does not use"
  "core/sees_back.cc:3: includes \"back/missing.h\", which belongs to no layer"
  "back/stray.cc: belongs to no layer")
set(missing "")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at LESS 0)
    string(APPEND missing "\n  ${line}")
  endif()
endforeach()
if(output MATCHES "[ \n]back/ok/[a-z.]+:[0-9]+:")
  string(APPEND missing "\n  (nothing of back/ok, whose includes are allowed)")
endif()
if(missing)
  message(FATAL_ERROR "the check did not report:${missing}\nIt reported:\n${output}")
endif()
