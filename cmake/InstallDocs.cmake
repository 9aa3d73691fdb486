# The documents a Debian package carries: the manual page, the changelog and the copyright in
# the formats Debian reads, and the reasons for what lintian would otherwise report. The manual
# page and the changelog are compressed as Debian wants them: gzip -9, without the file's name
# and time, so that the same sources give the same package.
find_program(GLIMMERDUST_GZIP gzip REQUIRED)
set(docs_dir ${CMAKE_BINARY_DIR}/packaging/docs)

# The manual pages name the version, and the saver's the module's folder, which the build decides.
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/glimmerdust.6.in ${docs_dir}/glimmerdust.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/glimmerdust-idle.1.in ${docs_dir}/glimmerdust-idle.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/changelog ${docs_dir}/changelog COPYONLY)

set(compressed_docs)
foreach(doc IN ITEMS glimmerdust.6 glimmerdust-idle.1 changelog)
  add_custom_command(OUTPUT ${docs_dir}/${doc}.gz
    COMMAND ${GLIMMERDUST_GZIP} -9n -f -k ${docs_dir}/${doc}
    DEPENDS ${docs_dir}/${doc}
    COMMENT "Compressing ${doc}"
    VERBATIM)
  list(APPEND compressed_docs ${docs_dir}/${doc}.gz)
endforeach()
add_custom_target(glimmerdust_docs ALL DEPENDS ${compressed_docs})

install(FILES ${docs_dir}/glimmerdust.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${docs_dir}/glimmerdust-idle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/linux/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glimmerdust)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME glimmerdust)
