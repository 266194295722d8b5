# Installation and the Debian package: the program, its desktop entry and its
# icon (as SVG and in the PNG sizes that desktops look for), the AppStream
# metainfo, the manual page, and the copyright and changelog of a native
# Debian package.
#
#   cmake --preset release && cmake --build build-release
#   (cd build-release && cpack -G DEB)
if(NOT TARGET tallaro)
  return()
endif()

include(GNUInstallDirs)

# The icon's PNG sizes, each in a folder named by its size (16x16 …), as
# app/CMakeLists.txt renders them (the small ones are the window icon too),
# and the SVG they are drawn from.
foreach(png IN LISTS tallaro_icon_pngs)
  get_filename_component(size_dir ${png} DIRECTORY)
  get_filename_component(size ${size_dir} NAME)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tallaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# One id names the desktop entry, the AppStream component and, through
# setDesktopFileName() in app/qt/desktop_identity.cpp, the running program.
set(tallaro_app_id io.github.tallaro.tallaro)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${tallaro_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${tallaro_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog, compressed as Debian wants them: at the
# highest level and without a time stamp (-n), so that builds are
# reproducible.
find_program(GZIP gzip REQUIRED)
set(tallaro_gzipped)
foreach(pair IN ITEMS "tallaro.1|tallaro.1.gz" "changelog|changelog.gz")
  string(REPLACE "|" ";" pair ${pair})
  list(GET pair 0 in)
  list(GET pair 1 out)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND sh -c "${GZIP} -9n -c \"$1\" > \"$2\"" _ ${PROJECT_SOURCE_DIR}/packaging/${in} ${PROJECT_BINARY_DIR}/packaging/${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${in}
    COMMENT "Compressing ${in}"
    VERBATIM)
  list(APPEND tallaro_gzipped ${PROJECT_BINARY_DIR}/packaging/${out})
endforeach()
add_custom_target(tallaro_docs ALL DEPENDS ${tallaro_gzipped})
install(FILES ${PROJECT_BINARY_DIR}/packaging/tallaro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its library dependencies are read off the program by
# dpkg-shlibdeps (package dpkg-dev); the fonts that prepare_fonts() in
# app/qt/fonts.cpp maps the forms' faces to are a dependency no library shows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallaro)
set(CPACK_PACKAGE_VENDOR Tallaro)
set(CPACK_PACKAGE_CONTACT "Tallaro developers <bugs@tallaro.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "counter-side cash tally for a small shop")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "The cashier starts a bill, enters each article with a fixed-price button\n"
  "or a typed price, and watches the sales log and the running total grow;\n"
  "a checkout window takes the amount received and shows the change.\n"
  "All texts are Simplified Chinese; nothing is stored between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-translations-l10n, qttranslations5-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What Debian's tools would do besides: stripped as dh_strip strips, whatever
# the build type, modes fixed and every file dated at the last commit
# (cmake/StripLikeDebian.cmake), and the archive written by dpkg-deb
# (cmake/PackLikeDebian.cmake), so that two builds of one commit give the
# same bytes.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/StripLikeDebian.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackLikeDebian.cmake)
set(CPACK_TALLARO_STRIP ${CMAKE_STRIP})
set(CPACK_TALLARO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
