# Installing on Linux: the program and glimmerdust-idle beside it, its icon, the launcher that
# screen-saver hosts run, the entry by which xfce4-screensaver and mate-screensaver list it,
# XScreenSaver's description of it, the menu entry for its settings, and the manual pages and
# documents.
# Each user's settings live in that user's own config folder, never beside the installed
# program. The Debian package (cmake/Package.cmake) holds whatever these rules install.
if(WIN32 OR NOT TARGET glimmerdust)
  return()
endif()

# xfce4-screensaver and mate-screensaver run only programs from these folders, compared as
# written: XScreenSaver's folder (both paths the hosts know) and their own saver folders, as
# Debian builds mate-screensaver and as both hosts' own builds place them. The default below
# becomes the first with the prefix /usr.
set(glimmerdust_host_saver_dirs
    /usr/libexec/xscreensaver
    /usr/lib/xscreensaver
    /usr/lib/mate-screensaver/mate-screensaver
    /usr/libexec/mate-screensaver
    /usr/libexec/xfce4-screensaver)
set(GLIMMERDUST_SAVER_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver" CACHE STRING
    "Folder of the screen-saver launcher: relative to the install prefix, or absolute")

# The two hosts list every entry in their folder, and one that names a launcher they refuse to
# run gives a black screen and hides a working entry of the same name elsewhere: so the entry
# is installed only beside a launcher they run. Said here for this prefix, decided when
# installing (below).
cmake_path(ABSOLUTE_PATH GLIMMERDUST_SAVER_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE saver_dir)
string(REGEX REPLACE "(.)/$" "\\1" saver_dir "${saver_dir}")
if(saver_dir IN_LIST glimmerdust_host_saver_dirs)
  message(STATUS "Glimmerdust: installing puts the launcher in ${saver_dir}, with the entry by which "
                 "xfce4-screensaver and mate-screensaver list it")
else()
  message(STATUS "Glimmerdust: installing puts the launcher in ${saver_dir}, where xfce4-screensaver and "
                 "mate-screensaver run nothing, so without their entry (GLIMMERDUST_SAVER_DIR=/usr/libexec/xscreensaver "
                 "gives one; the package, under /usr, has it)")
endif()

install(TARGETS glimmerdust glimmerdust-idle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The GTK module, in the private folder the program's run path names.
install(TARGETS glimmerdust-gtk LIBRARY DESTINATION ${GLIMMERDUST_MODULE_INSTALL_DIR})
# A stripped install (the package's) strips as Debian does: the compilers' names (.comment)
# and the .note section go too, which nothing reads.
install(CODE "set(glimmerdust_binaries [[${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:glimmerdust>]]
                                       [[${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:glimmerdust-idle>]]
                                       [[${GLIMMERDUST_MODULE_INSTALL_DIR}/$<TARGET_FILE_NAME:glimmerdust-gtk>]])
              set(glimmerdust_strip [[${CMAKE_STRIP}]])")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(binary IN LISTS glimmerdust_binaries)
      execute_process(COMMAND "${glimmerdust_strip}" --remove-section=.comment --remove-section=.note
                              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${binary}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])
install(DIRECTORY ${GLIMMERDUST_ICON_THEME} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/glimmerdust.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# The menu entry that opens the settings dialog, in every desktop's menu.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/glimmerdust-settings.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
include(${CMAKE_CURRENT_LIST_DIR}/InstallDocs.cmake)

# The launcher and the entry name installed files by absolute path, which is known only when
# installing: cmake --install --prefix may choose another prefix than the build did.
set(glimmerdust_generated ${CMAKE_BINARY_DIR}/packaging/linux)
install(CODE "
  set(glimmerdust_bindir [[${CMAKE_INSTALL_BINDIR}]])
  set(glimmerdust_saver_dir [[${GLIMMERDUST_SAVER_DIR}]])
  set(glimmerdust_entry_dir [[${CMAKE_INSTALL_DATADIR}/applications/screensavers]])
  set(glimmerdust_host_saver_dirs [[${glimmerdust_host_saver_dirs}]])
  set(glimmerdust_templates [[${PROJECT_SOURCE_DIR}/packaging/linux]])
  set(glimmerdust_generated [[${glimmerdust_generated}]])
")
install(CODE [[
  foreach(dir IN ITEMS glimmerdust_bindir glimmerdust_saver_dir glimmerdust_entry_dir)
    cmake_path(ABSOLUTE_PATH ${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
    string(REGEX REPLACE "(.)/$" "\\1" ${dir} "${${dir}}")
  endforeach()
  # The launcher quotes the path for the shell: single quotes, each ' inside as '\''.
  string(REPLACE "'" "'\\''" GLIMMERDUST_PROGRAM "${glimmerdust_bindir}/glimmerdust")
  set(GLIMMERDUST_PROGRAM "'${GLIMMERDUST_PROGRAM}'")
  set(GLIMMERDUST_LAUNCHER "${glimmerdust_saver_dir}/glimmerdust-saver")
  configure_file("${glimmerdust_templates}/glimmerdust-saver.in" "${glimmerdust_generated}/glimmerdust-saver" @ONLY)
  list(FIND glimmerdust_host_saver_dirs "${glimmerdust_saver_dir}" host_saver_dir)
  if(host_saver_dir GREATER_EQUAL 0)
    configure_file("${glimmerdust_templates}/glimmerdust.desktop.in" "${glimmerdust_generated}/glimmerdust.desktop"
                   @ONLY)
    file(INSTALL "${glimmerdust_generated}/glimmerdust.desktop" DESTINATION "${glimmerdust_entry_dir}")
  else()
    message(STATUS "Not installing the screensavers entry: xfce4-screensaver and mate-screensaver do not run "
                   "${GLIMMERDUST_LAUNCHER}")
  endif()
]])
install(PROGRAMS ${glimmerdust_generated}/glimmerdust-saver DESTINATION ${GLIMMERDUST_SAVER_DIR})
