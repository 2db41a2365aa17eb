# The agent's message catalogues, one for each language: po/LANGUAGE.po, built with msgfmt
# (Debian's package gettext) into BUILD/locale/LANGUAGE/LC_MESSAGES/lentar.mo. There the
# agent of the build tree finds them (system/user_catalogue.h); cmake/install.cmake installs
# them where every program's are, and lentar.exe has them compiled in (app/CMakeLists.txt).
include(GNUInstallDirs)
find_program(LENTAR_MSGFMT msgfmt REQUIRED)

# Where the agent looks for its catalogues when there are none beside the executable: where
# the build made them (none for a package, which is not run from its build tree), then where
# they are installed.
set(LENTAR_BUILD_LOCALE_DIR "${PROJECT_BINARY_DIR}/locale" CACHE STRING
    "Where the agent looks for its catalogues when there are none beside the executable")
set(LENTAR_INSTALLED_LOCALE_DIR "${CMAKE_INSTALL_FULL_LOCALEDIR}")

file(GLOB lentar_po_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
set(LENTAR_CATALOGUE_LANGUAGES "")
set(LENTAR_CATALOGUES "")
foreach(po IN LISTS lentar_po_files)
  get_filename_component(language ${po} NAME_WE)
  set(directory ${PROJECT_BINARY_DIR}/locale/${language}/LC_MESSAGES)
  add_custom_command(OUTPUT ${directory}/lentar.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${LENTAR_MSGFMT} --check --output-file=${directory}/lentar.mo ${po}
    DEPENDS ${po}
    COMMENT "Building the message catalogue of ${language}"
    VERBATIM)
  list(APPEND LENTAR_CATALOGUE_LANGUAGES ${language})
  list(APPEND LENTAR_CATALOGUES ${directory}/lentar.mo)
endforeach()
add_custom_target(lentar_catalogues ALL DEPENDS ${LENTAR_CATALOGUES})
