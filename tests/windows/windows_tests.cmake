# The checks of lentar.exe under Wine, each a ctest test labelled "windows"
# (scripts/test-windows.sh runs them with ctest -L windows): the end-to-end tests of
# lentar_e2e_tests against lentar.exe, the check of the system layer (system_check/), and
# the checks of its printing through GDI (gdi_checks.sh). LENTAR_WINDOWS_TESTS names the
# mingw-w64 build directory of lentar.exe, configured apart (cmake/mingw-w64.cmake).
# Included by tests/CMakeLists.txt, in whose directory the test programs are made.
#
# Their fixtures are tests of their own (fixture.sh), which keep what they start in a
# directory of the fixtures' own: the mingw-w64 build brought up to date, the tests' private
# CUPS scheduler (whose queue takes what lentar.exe prints) and the Wine prefixes. The
# end-to-end tests have a scheduler and a prefix of their own, and run one at a time (the
# resource "wine_e2e": side by side they take longer, not shorter), beside the checks of
# printing, which read back what the one queue of theirs took, and so run one at a time too
# (the resource "wine_printing"), in prefixes of their own: one as a user's is once made,
# one whose Wine sees no face of Courier New's metrics, one whose desktop opens on a
# virtual display.
set(windows_tests_dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(environment LENTAR_TEST_BUILD=${PROJECT_BINARY_DIR}
                LENTAR_WINDOWS_BUILD=${LENTAR_WINDOWS_TESTS})

add_test(NAME Windows.Build COMMAND ${CMAKE_COMMAND} --build ${LENTAR_WINDOWS_TESTS})
set_tests_properties(Windows.Build PROPERTIES LABELS windows FIXTURES_SETUP windows_build)

# lentar_windows_fixture(GROUP NAME WHAT [NEEDS FIXTURE]): the tests
# Windows.GROUP.NAME.Start and .Stop that set up and end `fixture.sh STATE WHAT`, STATE the
# group's directory, as the fixture windows_GROUP_WHAT.
function(lentar_windows_fixture group name what)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "NEEDS" "")
  set(fixture bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fixture.sh ${windows_tests_dir}/${group})
  set(test Windows.${group}.${name})
  add_test(NAME ${test}.Start COMMAND ${fixture} ${what} start)
  add_test(NAME ${test}.Stop COMMAND ${fixture} ${what} stop)
  set_tests_properties(${test}.Start PROPERTIES FIXTURES_SETUP windows_${group}_${what})
  set_tests_properties(${test}.Stop PROPERTIES FIXTURES_CLEANUP windows_${group}_${what})
  set_tests_properties(${test}.Start ${test}.Stop PROPERTIES LABELS windows
                       ENVIRONMENT "${environment}")
  if(arg_NEEDS)
    set_tests_properties(${test}.Start ${test}.Stop PROPERTIES FIXTURES_REQUIRED ${arg_NEEDS})
  endif()
endfunction()

# The end-to-end tests of the test program against lentar.exe, run by Wine in their prefix;
# those of the POSIX back ends (lentar_e2e_posix_tests) do not apply to it. The tests hand
# their runner nothing but the command: it is made with its fixtures' directory in it.
lentar_windows_fixture(E2e PrintServer print-server)
lentar_windows_fixture(E2e Prefix prefix NEEDS windows_E2e_print-server)
set(LENTAR_WINE_STATE ${windows_tests_dir}/E2e)
set(LENTAR_SOURCE_DIR ${PROJECT_SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_runner.sh ${windows_tests_dir}/wine_runner.sh
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# The system layer's files, locks, mappings and compression on Windows
# (tests/windows/system_check), in the same prefix.
add_test(NAME Windows.SystemCheck
         COMMAND ${windows_tests_dir}/wine_runner.sh ${LENTAR_WINDOWS_TESTS}/lentar_system_check.exe)
set_tests_properties(Windows.SystemCheck PROPERTIES LABELS windows RESOURCE_LOCK wine_e2e
  FIXTURES_REQUIRED "windows_build;windows_E2e_print-server;windows_E2e_prefix")
# Their properties are set by a file of ctest's own, read after the list of the tests: the
# discovery's PROPERTIES cannot take the lists that ENVIRONMENT and FIXTURES_REQUIRED are.
gtest_discover_tests(lentar_e2e_tests TEST_PREFIX Windows. TEST_LIST lentar_windows_e2e_tests
                     DISCOVERY_TIMEOUT 60)
set(e2e_properties ${windows_tests_dir}/e2e_properties.cmake)
set(e2e_environment LENTAR_TEST_RUNNER=${windows_tests_dir}/wine_runner.sh
                    LENTAR_TEST_BINARY=${LENTAR_WINDOWS_TESTS}/lentar.exe)
file(WRITE ${e2e_properties} "if(lentar_windows_e2e_tests)
  set_tests_properties(\${lentar_windows_e2e_tests} PROPERTIES LABELS windows
    RESOURCE_LOCK wine_e2e ENVIRONMENT [==[${e2e_environment}]==]
    FIXTURES_REQUIRED [==[windows_build;windows_E2e_print-server;windows_E2e_prefix]==])
endif()
")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${e2e_properties})

# The checks of printing through GDI, in the prefix each needs; those that share a prefix
# run in this order, as a check may leave its prefix's fonts changed.
lentar_windows_fixture(Gdi PrintServer print-server)
foreach(what prefix fonts-prefix display)
  lentar_windows_fixture(Gdi ${what} ${what} NEEDS windows_Gdi_print-server)
endforeach()
set(checks_in_prefix
  CopiesOnTheDefaultPrinter OrientationFromTheMarkerLineAndCode24 PageHeightAndResolution
  MeasuringFontAndCellGrid LinesAndShadesLikeTheNativeAgent PageOfShadesLikeTheNativeAgent
  MissingSpoolFile MissingPrinter NoPrinterAtAll NoPrinterAtAllAskingForThePrinter
  MissingPrinterOnACzechDesktop NoPrinterAtAllOnACzechDesktop
  MachinesConfigurationNamesThePrinter UsersConfigurationGoesOverTheMachines
  AKeyThatDoesNotApplyOnWindows NotifyAllTellsEveryReportSent HandedToTheNativeAgent
  HandedOverWithTheSettingsBesideLentarExe HandedOverToAFailingDefaultQueue
  HandedOverOnThePrinterOfLentarExesConfiguration HandedToANativeAgentKilledDuringTheJob
  GdiWhereTheNativeAgentIsNotInstalled
  GdiWhereTheNativeAgentIsNoProgram GdiWhereTheNativeAgentFails
  LiberationMonoSetForCourierNew)
set(checks_in_fonts-prefix
  NoFaceOfCourierNewsMetrics CousineWithoutCourierNewOrLiberationMono
  CourierNewWhereTheSystemHasIt)
set(checks_in_display
  HeaderCopiesFromTheDialog DialogOpensOnTheConfigurationsPrinter CopiesAndPagesFromTheDialog
  PrinterPaperAndOrientationFromTheDialog CancellingTheDialog TheGenericReportIsABox
  ABoxAtLeastAsWideAsItsCaption ABoxOfAShortTextLeavesRoomForItsCaption
  HandedOverWithTheNativeAgentsDialog)
foreach(what prefix fonts-prefix display)
  set(previous "")
  foreach(check ${checks_in_${what}})
    add_test(NAME Windows.Gdi.${check}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/gdi_checks.sh ${windows_tests_dir}/Gdi
                     ${check})
    set_tests_properties(Windows.Gdi.${check} PROPERTIES LABELS windows
      RESOURCE_LOCK wine_printing ENVIRONMENT "${environment}"
      FIXTURES_REQUIRED "windows_build;windows_Gdi_print-server;windows_Gdi_${what}")
    if(previous)
      set_tests_properties(Windows.Gdi.${check} PROPERTIES DEPENDS Windows.Gdi.${previous})
    endif()
    set(previous ${check})
  endforeach()
endforeach()
