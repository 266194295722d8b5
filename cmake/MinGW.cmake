# What a Windows build needs once the toolchain file has named its triplet:
# Debian's mingw-w64 cross compiler (the posix thread model, for the C++
# standard library's threads), the C++ runtime linked in statically so that
# the program is one .exe with no DLL beside it, and GoogleTest built from
# Debian's sources (/usr/src/googletest) for the tests. Set
# TALLARO_MINGW_TRIPLET and TALLARO_MINGW_PROCESSOR, then include this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TALLARO_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${TALLARO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALLARO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TALLARO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TALLARO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Reproducible programs: no link time in the PE header, and neither the
# source nor the build directory in the program (assertion messages,
# debugging information), so that two builds of one commit in other places
# give the same bytes.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--no-insert-timestamp")
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=./build")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
