# Installing on Linux: the program, the launcher that screen-saver hosts run, and the entry by
# which xfce4-screensaver and mate-screensaver list it. The settings file lives beside the
# program, so in a system-wide install only root can save settings.
if(WIN32 OR NOT TARGET glimmerdust)
  return()
endif()
include(GNUInstallDirs)

# xfce4-screensaver and mate-screensaver run only programs from their own folders and
# /usr/libexec/xscreensaver, which this default becomes with the prefix /usr.
set(GLIMMERDUST_SAVER_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver" CACHE STRING
    "Folder of the screen-saver launcher: relative to the install prefix, or absolute")

install(TARGETS glimmerdust RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The GTK module, in the private folder the program's run path names.
install(TARGETS glimmerdust-gtk LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/glimmerdust)

# The launcher and the entry name installed files by absolute path, which is known only when
# installing: cmake --install --prefix may choose another prefix than the build did.
set(glimmerdust_generated ${CMAKE_BINARY_DIR}/packaging/linux)
install(CODE "
  set(glimmerdust_bindir [[${CMAKE_INSTALL_BINDIR}]])
  set(glimmerdust_saver_dir [[${GLIMMERDUST_SAVER_DIR}]])
  set(glimmerdust_templates [[${PROJECT_SOURCE_DIR}/packaging/linux]])
  set(glimmerdust_generated [[${glimmerdust_generated}]])
")
install(CODE [[
  foreach(dir IN ITEMS glimmerdust_bindir glimmerdust_saver_dir)
    if(NOT IS_ABSOLUTE "${${dir}}")
      set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
  endforeach()
  # The launcher quotes the path for the shell: single quotes, each ' inside as '\''.
  string(REPLACE "'" "'\\''" GLIMMERDUST_PROGRAM "${glimmerdust_bindir}/glimmerdust")
  set(GLIMMERDUST_PROGRAM "'${GLIMMERDUST_PROGRAM}'")
  set(GLIMMERDUST_LAUNCHER "${glimmerdust_saver_dir}/glimmerdust-saver")
  configure_file("${glimmerdust_templates}/glimmerdust-saver.in" "${glimmerdust_generated}/glimmerdust-saver" @ONLY)
  configure_file("${glimmerdust_templates}/glimmerdust.desktop.in" "${glimmerdust_generated}/glimmerdust.desktop"
                 @ONLY)
]])
install(PROGRAMS ${glimmerdust_generated}/glimmerdust-saver DESTINATION ${GLIMMERDUST_SAVER_DIR})
install(FILES ${glimmerdust_generated}/glimmerdust.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
