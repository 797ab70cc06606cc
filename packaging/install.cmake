# What `cmake --install` puts in place (prefix and DESTDIR respected), and the
# Debian packages that `cpack` makes of it: quil, the station (the terminal,
# quil-db, quil-receipt, the collation extension), and quil-load, which writes
# made-up bills and has no place on a station.
# Installing needs the programs only, not every test program: build them first
# (scripts/package does).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME station)
set(QUIL_MAINTAINER "The quil developers <quil@example.org>" CACHE STRING "Maintainer of the Debian packages")
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS quil quil-db quil-receipt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quil-load RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
install(TARGETS quiltext LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quil)
install(FILES ${packaging}/quil.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/quil-kiosk.service.in ${generated}/quil-kiosk.service @ONLY)
install(FILES ${generated}/quil-kiosk.service DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/user)
install(FILES ${packaging}/quil.conf DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/quil)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging}/examples/POS.INI ${packaging}/examples/POS.INI.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Manual pages and the changelog, compressed as Debian keeps them (gzip -n: the
# same bytes on every build); the copyright file is LICENSE under a Debian header.
file(MAKE_DIRECTORY ${generated})
function(install_gzipped source destination component)
  get_filename_component(name ${source} NAME)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${generated}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${generated}/${name}.gz DESTINATION ${destination} COMPONENT ${component})
endfunction()
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/changelog.in LICENSE)
file(READ LICENSE license)
string(REGEX REPLACE "\n$" "" license "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " license " ${license}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" notice "${license}")
file(WRITE ${generated}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: quil\n\nFiles: *\nCopyright: ${CMAKE_MATCH_1}\nLicense: Expat\n${license}\n")
foreach(package_component station tools)
  set(docs ${CMAKE_INSTALL_DATADIR}/doc/quil)
  if(package_component STREQUAL tools)
    set(docs ${CMAKE_INSTALL_DATADIR}/doc/quil-load)
  endif()
  install(FILES ${generated}/copyright DESTINATION ${docs} COMPONENT ${package_component})
  install_gzipped(${generated}/changelog ${docs} ${package_component})
endforeach()
foreach(page quil quil-db quil-receipt)
  install_gzipped(${packaging}/man/${page}.1 ${CMAKE_INSTALL_MANDIR}/man1 station)
endforeach()
install_gzipped(${packaging}/man/quil-load.1 ${CMAKE_INSTALL_MANDIR}/man1 tools)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL station tools)
set(CPACK_PACKAGE_NAME quil)
set(CPACK_PACKAGE_VENDOR "The quil developers")
set(CPACK_PACKAGE_CONTACT "${QUIL_MAINTAINER}")
# scripts/package configures the prefix /usr, as Debian packages have it.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_STATION_PACKAGE_NAME quil)
set(CPACK_COMPONENT_STATION_DESCRIPTION "Touch-screen waiter terminal for restaurants
The waiter terminal of a restaurant's stations: sign-in, the hall's tables,
order entry, kitchen tickets, bills and their closing, on touch screens. It
shares one SQL database with the cash desk and the other terminals (SQL Server
over ODBC, or an embedded SQLite file) and prints raw ESC/POS text to kitchen
and bill printers.
.
The package holds the terminal, quil-db (creates and checks the database),
quil-receipt (draws what a printer prints), a kiosk unit for systemd, the
SQLite extension quiltext (the terminal's text order for the sqlite3 shell)
and a sample POS.INI.")
# Linked libraries (Qt, SQLite, the ODBC driver manager) come from dpkg-shlibdeps; the
# Qt platform plugins the terminal loads are named, and Qt Network, which the linker
# drops while no code calls it yet.
set(CPACK_DEBIAN_STATION_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6network6")
set(CPACK_DEBIAN_STATION_PACKAGE_RECOMMENDS "tdsodbc, odbc-postgresql, fonts-dejavu-core")
# The station's quil.conf survives upgrades.
file(WRITE ${generated}/conffiles "${CMAKE_INSTALL_FULL_SYSCONFDIR}/quil/quil.conf\n")
set(CPACK_DEBIAN_STATION_PACKAGE_CONTROL_EXTRA ${generated}/conffiles)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quil-load)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "Load test of the quil waiter terminal
quil-load runs waiter terminals without screens, as processes, on one hall
of a test database (open tables, order, send, print and close bills), then
checks the database's invariants and prints the figures. It writes made-up
orders and cash desk lines, so it refuses a database holding bills that it
did not create; it is kept out of the station package.")
include(CPack)
