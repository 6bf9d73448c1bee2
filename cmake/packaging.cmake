# What a distribution installs beside the program (manual page, AppStream
# description, copyright and changelog; their sources are in packaging/), and
# the Debian package that CPack makes from the whole install:
#   tools/make-deb.sh
include(GNUInstallDirs)
set(tombola_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(tombola_packaging_out ${PROJECT_BINARY_DIR}/packaging)

install(FILES ${tombola_packaging}/org.example.tombola.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog compressed as Debian wants them, with
# gzip -9n: no name and no time stamp inside, so that the same sources give
# the same bytes.
configure_file(${tombola_packaging}/tombola.6.in ${tombola_packaging_out}/tombola.6 @ONLY)
configure_file(${tombola_packaging}/changelog ${tombola_packaging_out}/changelog COPYONLY)
find_program(TOMBOLA_GZIP gzip REQUIRED)
set(tombola_compressed)
foreach(file tombola.6 changelog)
  add_custom_command(OUTPUT ${tombola_packaging_out}/${file}.gz
    COMMAND ${TOMBOLA_GZIP} -9nkf ${file}
    DEPENDS ${tombola_packaging_out}/${file}
    WORKING_DIRECTORY ${tombola_packaging_out}
    VERBATIM)
  list(APPEND tombola_compressed ${tombola_packaging_out}/${file}.gz)
endforeach()
add_custom_target(tombola_compressed_docs ALL DEPENDS ${tombola_compressed})
install(FILES ${tombola_packaging_out}/tombola.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${tombola_packaging}/copyright ${tombola_packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package: everything installed, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tombola)
set(CPACK_PACKAGE_VENDOR "Gli autori di tombola")
set(CPACK_PACKAGE_CONTACT "Gli autori di tombola <tombola@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.example.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Italian tombola: cards to print and a board that calls the numbers")
set(CPACK_PACKAGE_DESCRIPTION [=[
Tombola is the Italian family game of the numbers 1 to 90, a relative of
bingo played at home around Christmas. This program prepares and runs it:

  * it designs the cards on one preview card: the phrase, its font and
    colour, the numbers' font and colour, and a picture;
  * it prints as many cards as asked, one freshly generated sheet of six
    cards per page, with running serial numbers, and keeps every printed
    card in a register;
  * its board (tabellone) draws or marks the numbers, calls them aloud and
    finds the winning cards among those printed.

The program is in Italian.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip-notes.cmake)
set(CPACK_TOMBOLA_STRIP ${CMAKE_STRIP})
# The libraries the binaries link come from dpkg-shlibdeps; what the program
# only looks for at run time is named here: the fonts the windows ask for
# (through their metric-compatible substitutes) and Qt's Italian texts; the
# board's voice is recommended, since the board plays silently without it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, fonts-comic-neue, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, speech-dispatcher-espeak-ng, qt6-speech-speechd-plugin")
# Folders as Debian has them, whatever the umask of whoever builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
