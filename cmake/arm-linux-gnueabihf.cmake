# Cross build for 32-bit ARM with hardware floating point (Debian armhf, as on
# a Raspberry Pi with the 32-bit system); the rest is cmake/DebianCross.cmake.
# size_t and long are 32 bits here and long double is double: the register
# logic computes in SoftExt (core/ext.h).
set(TALLARO_CROSS_TRIPLET arm-linux-gnueabihf)
set(TALLARO_CROSS_PROCESSOR armv7l)
set(TALLARO_CROSS_QEMU qemu-arm)
set(TALLARO_CROSS_DEB_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
