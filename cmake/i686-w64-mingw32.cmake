# Windows build for 32-bit x86 (i686); the rest is cmake/MinGW.cmake.
set(TALLARO_MINGW_TRIPLET i686-w64-mingw32)
set(TALLARO_MINGW_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
