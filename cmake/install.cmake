# Where `cmake --install` puts the agent, after the Filesystem Hierarchy Standard: the
# executable, lentarctl and the GTK and cairo modules in a directory of their own, lib/lentar,
# with bin/lentar and bin/lentarctl links to the executables; the settings file and the
# configuration file, which an administrator edits, in the system's configuration directory
# (/etc/lentar with the prefix /usr), with a link to the settings file beside the
# executable, where the agent reads it; the manual pages; and the README, the administrator's
# guide and an example configuration in the documentation's directory.
include(GNUInstallDirs)

set(LENTAR_INSTALL_DIR lib/lentar)
set(lentar_settings_dir ${CMAKE_INSTALL_FULL_SYSCONFDIR}/lentar)

install(TARGETS lentar lentarctl RUNTIME DESTINATION ${LENTAR_INSTALL_DIR})
install(TARGETS lentar_gtk_module lentar_cairo_module LIBRARY DESTINATION ${LENTAR_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/lentar.1 ${PROJECT_SOURCE_DIR}/docs/lentarctl.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/administration.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/lentar.conf
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# bin/lentar -> ../lib/lentar/lentar, relative, so that the tree can be moved (and packaged)
# as a whole; the link to the settings file names it in full, as it lies outside the prefix.
file(RELATIVE_PATH lentar_link_directory ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${LENTAR_INSTALL_DIR})
# An installation over an earlier one keeps the settings and the configuration that an
# administrator has edited.
install(CODE "
  set(root \"\$ENV{DESTDIR}\")
  foreach(file settings/LENTAR98.INI config/lentar.conf)
    get_filename_component(name \${file} NAME)
    if(NOT EXISTS \"\${root}${lentar_settings_dir}/\${name}\")
      file(INSTALL \"${PROJECT_SOURCE_DIR}/\${file}\" DESTINATION \"${lentar_settings_dir}\")
    endif()
  endforeach()
  file(MAKE_DIRECTORY \"\${root}${CMAKE_INSTALL_FULL_BINDIR}\")
  foreach(program lentar lentarctl)
    file(CREATE_LINK \"${lentar_link_directory}/\${program}\"
         \"\${root}${CMAKE_INSTALL_FULL_BINDIR}/\${program}\" SYMBOLIC)
  endforeach()
  file(CREATE_LINK \"${lentar_settings_dir}/LENTAR98.INI\"
       \"\${root}${CMAKE_INSTALL_PREFIX}/${LENTAR_INSTALL_DIR}/LENTAR98.INI\" SYMBOLIC)
")

# The message catalogues, as every program's: share/locale/LANGUAGE/LC_MESSAGES/lentar.mo.
foreach(language catalogue IN ZIP_LISTS LENTAR_CATALOGUE_LANGUAGES LENTAR_CATALOGUES)
  install(FILES ${catalogue} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
