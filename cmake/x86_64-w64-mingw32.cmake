# Windows build for x86-64; the rest is cmake/MinGW.cmake.
set(TALLARO_MINGW_TRIPLET x86_64-w64-mingw32)
set(TALLARO_MINGW_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
