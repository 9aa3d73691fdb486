# The Debian package: cmake --build build --target package gives glimmerdust_VERSION_ARCH.deb
# with everything cmake/Install.cmake installs, under the prefix /usr: the launcher then lands in
# /usr/libexec/xscreensaver, where XScreenSaver, xfce4-screensaver and mate-screensaver find it.
if(WIN32 OR NOT TARGET glimmerdust)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerdust)
set(CPACK_PACKAGE_VENDOR "The Glimmerdust developers")
set(CPACK_PACKAGE_CONTACT "The Glimmerdust developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver of glowing coloured dots")
# Each line within 80 columns, with the space the control file puts before it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Coloured dots glow and drift in straight lines over a black screen: a dot\n"
       "that leaves the picture comes back at a random place with the same speed.\n"
       "It runs full screen, in a host's preview window, or as its own settings\n"
       "dialog (colour and number of dots). mate-screensaver and xfce4-screensaver\n"
       "list it once installed, XScreenSaver once a line names it in its settings.\n"
       "On desktops without a screen-saver host (GNOME, KDE Plasma, sway, bare\n"
       "window managers) glimmerdust-idle starts it when the session is idle.")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Without symbol tables, as Debian ships binaries: the program and the module alike (the module
# keeps what it takes from the program's dynamic symbols, which stripping leaves).
set(CPACK_STRIP_FILES ON)

# Depends: the shared libraries the installed binaries use (dpkg-shlibdeps), and the fonts the
# settings dialog's credits ask for by metric.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_ENHANCES "xscreensaver, mate-screensaver, xfce4-screensaver")

# The install rules write absolute paths into the launcher and the entry, and decide by the
# launcher's folder whether the entry belongs: they must see /usr as the prefix, with the
# package's staging folder as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

include(CPack)
