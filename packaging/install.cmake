# What `cmake --install` puts in place (prefix and DESTDIR respected), and the
# Debian package that `cpack` makes of it.
# Installing needs the programs only, not every test program: build them first
# (scripts/package does).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
install(TARGETS quil quil-db quil-load quil-receipt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/quil.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/quil-kiosk.service.in quil-kiosk.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/quil-kiosk.service DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/user)
install(FILES packaging/quil.conf DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/quil)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quil)
set(CPACK_PACKAGE_VENDOR quil)
set(CPACK_PACKAGE_CONTACT "quil maintainers <root@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Touch-screen waiter terminal for restaurants")
# scripts/package configures the prefix /usr, as Debian packages have it.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Linked libraries come from dpkg-shlibdeps; the Qt plugins the terminal loads are
# named, and Qt Network, which the linker drops while no code calls it yet.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-odbc, qt6-qpa-plugins, libqt6network6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, odbc-postgresql, fonts-dejavu-core")
# The station's quil.conf survives upgrades.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "${CMAKE_INSTALL_FULL_SYSCONFDIR}/quil/quil.conf\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
include(CPack)
