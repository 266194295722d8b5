# What a cross build for a Debian architecture needs once the toolchain file
# has named it: Debian's cross compiler for the triplet, that architecture's
# libraries installed side by side with the build machine's (multiarch:
# dpkg --add-architecture, then qt6-base-dev:ARCH, libgtest-dev:ARCH …), Qt's
# build tools (moc, rcc) from the build machine, whichever it is (amd64, or
# arm64 building for armhf), and the tests under qemu-user when the build
# machine cannot run them itself. Set TALLARO_CROSS_TRIPLET,
# TALLARO_CROSS_PROCESSOR, TALLARO_CROSS_QEMU and TALLARO_CROSS_DEB_ARCH, then
# include this file. dpkg-buildpackage -a ARCH passes the toolchain file of
# ARCH's triplet (debian/rules).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TALLARO_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${TALLARO_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${TALLARO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TALLARO_CROSS_TRIPLET}-g++)

# Libraries and packages of the target's side only; programs of the build
# machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${TALLARO_CROSS_TRIPLET})
set(CMAKE_PREFIX_PATH /usr/lib/${TALLARO_CROSS_TRIPLET}/cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TALLARO_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE tallaro_build_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${tallaro_build_multiarch}/cmake)

# The target's loader and libraries sit where multiarch puts them, so qemu
# needs no prefix of its own. A machine of the target's own architecture
# runs the tests itself; a package build (no tests) needs no qemu.
if(NOT tallaro_build_multiarch STREQUAL TALLARO_CROSS_TRIPLET)
  find_program(TALLARO_QEMU ${TALLARO_CROSS_QEMU})
  if(TALLARO_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TALLARO_QEMU})
  endif()
endif()

set(TALLARO_DEB_HOST_ARCH ${TALLARO_CROSS_DEB_ARCH})
