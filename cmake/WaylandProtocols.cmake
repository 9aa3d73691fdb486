# Client code for Wayland protocols, generated from their XML descriptions with wayland-scanner
# when the program is built.
find_package(PkgConfig REQUIRED)
pkg_get_variable(GLIMMERDUST_WAYLAND_SCANNER wayland-scanner wayland_scanner)
pkg_get_variable(GLIMMERDUST_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
if(NOT GLIMMERDUST_WAYLAND_SCANNER OR NOT GLIMMERDUST_WAYLAND_PROTOCOLS)
  message(FATAL_ERROR "wayland-scanner and wayland-protocols are needed (Debian packages libwayland-bin, wayland-protocols)")
endif()

# glimmerdust_wayland_protocol(TARGET XML): TARGET compiles XML's client code and may include its
# header, NAME-client-protocol.h for XML's file NAME.xml.
function(glimmerdust_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
  set(header ${folder}/${name}-client-protocol.h)
  set(code ${folder}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${GLIMMERDUST_WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${GLIMMERDUST_WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml}
    COMMENT "Generating the client code of ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
