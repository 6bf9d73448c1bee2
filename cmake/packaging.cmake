# What a distribution installs beside the program: the manual pages in
# English and Italian, the AppStream description and, unless the
# distribution's own tools install them (TOMBOLA_INSTALL_DOCS=OFF, as
# debian/rules does), the copyright file and the changelog. Their sources
# are in packaging/ and debian/. The Debian package is built from debian/:
#   tools/make-deb.sh
include(GNUInstallDirs)
option(TOMBOLA_INSTALL_DOCS "Install the copyright file and the changelog into the documentation folder" ON)
set(tombola_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(tombola_packaging_out ${PROJECT_BINARY_DIR}/packaging)

install(FILES ${tombola_packaging}/org.example.tombola.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages and the changelog compressed as Debian wants them, with
# gzip -9n: no name and no time stamp inside, so that the same sources give
# the same bytes.
configure_file(${tombola_packaging}/tombola.6.in ${tombola_packaging_out}/en/tombola.6 @ONLY)
configure_file(${tombola_packaging}/tombola.it.6.in ${tombola_packaging_out}/it/tombola.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/debian/changelog ${tombola_packaging_out}/changelog COPYONLY)
find_program(TOMBOLA_GZIP gzip REQUIRED)
set(tombola_compressed)
foreach(file en/tombola.6 it/tombola.6 changelog)
  add_custom_command(OUTPUT ${tombola_packaging_out}/${file}.gz
    COMMAND ${TOMBOLA_GZIP} -9nkf ${file}
    DEPENDS ${tombola_packaging_out}/${file}
    WORKING_DIRECTORY ${tombola_packaging_out}
    VERBATIM)
  list(APPEND tombola_compressed ${tombola_packaging_out}/${file}.gz)
endforeach()
add_custom_target(tombola_compressed_docs ALL DEPENDS ${tombola_compressed})
install(FILES ${tombola_packaging_out}/en/tombola.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${tombola_packaging_out}/it/tombola.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man6)
if(TOMBOLA_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${tombola_packaging_out}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
