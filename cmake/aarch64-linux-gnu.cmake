# Cross build for 64-bit ARM (Debian arm64); the rest is cmake/DebianCross.cmake.
set(TALLARO_CROSS_TRIPLET aarch64-linux-gnu)
set(TALLARO_CROSS_PROCESSOR aarch64)
set(TALLARO_CROSS_QEMU qemu-aarch64)
set(TALLARO_CROSS_DEB_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
