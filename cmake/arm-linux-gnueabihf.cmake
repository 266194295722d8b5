# Cross build for 32-bit ARM with hardware floating point (Debian armhf, as on
# a Raspberry Pi with the 32-bit system) with Debian's cross compiler and the
# armhf libraries installed side by side with the build machine's
# (multiarch: dpkg --add-architecture armhf, then qt6-base-dev:armhf,
# libgtest-dev:armhf …). Qt's build tools (moc, rcc) are the build machine's.
# Tests run under qemu-user. size_t and long are 32 bits here and long double
# is double: the register logic computes in SoftExt (core/ext.h).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Libraries and packages of the armhf side only; programs of the build
# machine's.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_PREFIX_PATH /usr/lib/arm-linux-gnueabihf/cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The armhf loader and libraries sit where multiarch puts them, so qemu needs
# no prefix of its own.
find_program(TALLARO_QEMU qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TALLARO_QEMU})

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
