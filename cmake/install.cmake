# Where `cmake --install` puts the agent, after the Filesystem Hierarchy Standard: the
# executable and its GTK and cairo modules in a directory of their own, lib/lentar, with bin/lentar a
# link to the executable; the settings file, which an administrator edits, in the system's
# configuration directory (/etc/lentar with the prefix /usr), with a link to it beside the
# executable, where the agent reads it; and the manual page.
include(GNUInstallDirs)

set(LENTAR_INSTALL_DIR lib/lentar)
set(lentar_settings_dir ${CMAKE_INSTALL_FULL_SYSCONFDIR}/lentar)

install(TARGETS lentar RUNTIME DESTINATION ${LENTAR_INSTALL_DIR})
install(TARGETS lentar_gtk_module lentar_cairo_module LIBRARY DESTINATION ${LENTAR_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/lentar.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# bin/lentar -> ../lib/lentar/lentar, relative, so that the tree can be moved (and packaged)
# as a whole; the link to the settings file names it in full, as it lies outside the prefix.
file(RELATIVE_PATH lentar_link_target ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${LENTAR_INSTALL_DIR}/lentar)
# An installation over an earlier one keeps the settings that an administrator has edited.
install(CODE "
  set(root \"\$ENV{DESTDIR}\")
  if(NOT EXISTS \"\${root}${lentar_settings_dir}/LENTAR98.INI\")
    file(INSTALL \"${PROJECT_SOURCE_DIR}/settings/LENTAR98.INI\"
         DESTINATION \"${lentar_settings_dir}\")
  endif()
  file(MAKE_DIRECTORY \"\${root}${CMAKE_INSTALL_FULL_BINDIR}\")
  file(CREATE_LINK \"${lentar_link_target}\" \"\${root}${CMAKE_INSTALL_FULL_BINDIR}/lentar\" SYMBOLIC)
  file(CREATE_LINK \"${lentar_settings_dir}/LENTAR98.INI\"
       \"\${root}${CMAKE_INSTALL_PREFIX}/${LENTAR_INSTALL_DIR}/LENTAR98.INI\" SYMBOLIC)
")

# The message catalogues, as every program's: share/locale/LANGUAGE/LC_MESSAGES/lentar.mo.
foreach(language catalogue IN ZIP_LISTS LENTAR_CATALOGUE_LANGUAGES LENTAR_CATALOGUES)
  install(FILES ${catalogue} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
