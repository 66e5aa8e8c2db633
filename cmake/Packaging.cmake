# Install rules of the program and its Debian package (scripts/package).
include(GNUInstallDirs)

set(VRK_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS vrk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VRK_PACKAGING}/vrk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VRK_PACKAGING}/vrk-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vrk.xml)

set(VRK_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size ${VRK_ICON_SIZES})
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size})
    install(FILES ${VRK_PACKAGING}/icons/png/${size}/vrk.png DESTINATION ${icons}/apps)
    install(FILES ${VRK_PACKAGING}/icons/png/${size}/application-x-vrk-document.png DESTINATION ${icons}/mimetypes)
endforeach()
install(FILES ${VRK_PACKAGING}/icons/vrk.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VRK_PACKAGING}/icons/application-x-vrk-document.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)

# The manual page carries the project's version and is installed compressed, as
# Debian keeps manual pages.
set(VRK_VERSION ${PROJECT_VERSION})
configure_file(${VRK_PACKAGING}/vrk.1 ${CMAKE_BINARY_DIR}/packaging/vrk.1 @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/vrk.1.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/vrk.1
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/vrk.1
    VERBATIM)
add_custom_target(vrk_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/vrk.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/vrk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vrk)
set(CPACK_PACKAGE_VENDOR "VRK")
set(CPACK_PACKAGE_CONTACT "VRK developers <vrk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily book of receipts and payments with VAT")
set(CPACK_PACKAGE_DESCRIPTION "VRK keeps the receipts and payments of a Thai shop, with their VAT, in small
documents (.vx), shows them in two grids and prints them as a landscape report.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vrk_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binary; the fonts that the program's default faces are
# drawn in are no library, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-thai-tlwg, fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
