# The desktop entry, the icon, and the Debian package of both programs.

install(FILES ${CMAKE_CURRENT_LIST_DIR}/quvconv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quvconv.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quvconv.xpm DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)

set(CPACK_PACKAGE_NAME quvconv)
set(CPACK_PACKAGE_VENDOR "quvconv")
set(CPACK_PACKAGE_CONTACT "quvconv maintainers <maintainers@users.noreply.c-seed-3359a58b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "quvconv converts cheat-code lists for the QUV device between the text form people edit (.txt)
and the binary form the device loads (.bin), for PlayStation and Saturn, in both directions.
It ships a window program (quvconv) and a command-line program (quvconv-cli).")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY quvconv)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic")
include(CPack)
