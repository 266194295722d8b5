# 32-bit x86 Linux with Debian's g++-i686-linux-gnu, for the register logic's
# tests under qemu-i386: this machine's kernel runs no 32-bit x86 program
# itself. No Qt (TALLARO_WITH_QT OFF) and GoogleTest from Debian's sources.
#
# The floating-point code is generated as the i686 Windows compiler
# (i686-w64-mingw32-g++-posix) generates it by default: x87 arithmetic
# (-mfpmath=387, no SSE) for a Pentium Pro, so that these tests prove the
# 32-bit Windows program's arithmetic exact. tools/check compares the two
# compilers' target options before it builds.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(TALLARO_I686_FP_FLAGS "-march=pentiumpro -mtune=generic -mfpmath=387 -mno-sse -mno-sse2")
set(CMAKE_C_FLAGS_INIT "${TALLARO_I686_FP_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${TALLARO_I686_FP_FLAGS}")

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The loader and C library of the cross compiler's own tree (-L), and the
# C library's GBK converter from the 32-bit libraries of the build machine
# (package libc6-i386): the cross tree has no gconv modules.
find_program(TALLARO_QEMU qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR env GCONV_PATH=/usr/lib32/gconv ${TALLARO_QEMU} -L /usr/i686-linux-gnu)
