# The desktop entry, the AppStream description, the icons, the licence and
# the changelog, and the Debian package of both programs (docs/ makes and
# installs the manual pages).
# scripts/test builds the package and checks it with lintian, appstreamcli
# and desktop-file-validate.

set(QUV_APP_ID io.github.quvconv.quvconv)
set(QUV_PACKAGING ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${QUV_PACKAGING}/${QUV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUV_PACKAGING}/${QUV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The 32 px icon is drawn by hand in sixteen colours; the others are the SVG
# and its renderings (packaging/icons/render makes them).
install(FILES ${QUV_PACKAGING}/quvconv.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
foreach(size 16 48 64 128 256)
    install(FILES ${QUV_PACKAGING}/icons/quvconv-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quvconv.png)
endforeach()
install(FILES ${QUV_PACKAGING}/icons/quvconv.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUV_PACKAGING}/quvconv.xpm DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)

# The changelog goes in gzipped, as Debian's policy asks (-n: no name or
# time in the header, so the same source gives the same bytes).
find_program(QUV_GZIP gzip REQUIRED)
set(QUV_GZIPPED)
function(quv_gzip source name)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name})
    add_custom_command(OUTPUT ${output}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
        COMMAND ${QUV_GZIP} -9nf ${output}
        DEPENDS ${source} VERBATIM)
    set(QUV_GZIPPED ${QUV_GZIPPED} ${output}.gz PARENT_SCOPE)
endfunction()
quv_gzip(${QUV_PACKAGING}/changelog changelog)
add_custom_target(quv_packaging_files ALL DEPENDS ${QUV_GZIPPED})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz ${QUV_PACKAGING}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME quvconv)
set(CPACK_PACKAGE_VENDOR "quvconv")
set(CPACK_PACKAGE_CONTACT "quvconv maintainers <maintainers@users.noreply.c-seed-3359a58b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 80 columns, as Debian's tools read them.
set(CPACK_PACKAGE_DESCRIPTION
    "quvconv converts cheat-code lists for the QUV device between the text form
people edit (.txt) and the binary form the device loads (.bin), for
PlayStation and Saturn, in both directions. It ships a window program
(quvconv), usable by keyboard alone and with a screen reader, and a
command-line program (quvconv-cli) that runs the same conversions.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY quvconv)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic")
include(CPack)
