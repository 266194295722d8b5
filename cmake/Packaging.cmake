# What is installed: the program, its desktop entry and its icon (as SVG and
# in the PNG sizes that desktops look for), the AppStream metainfo and the
# manual page. The Debian package (debian/) installs these same rules with
# cmake --install.
#
#   cmake --preset release && cmake --build build-release && cmake --install build-release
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

# The manual page; Debian's packaging compresses it (dh_compress) and adds
# the copyright and changelog of debian/.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tallaro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
