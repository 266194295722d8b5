# The compiler and linker flags Debian builds its packages with, as
# dpkg-buildflags gives them for the target's architecture, with every
# hardening feature on: the stack protector, _FORTIFY_SOURCE and format
# checks, full RELRO with immediate binding (-z relro -z now); position
# independence is the compiler's default. dpkg-buildflags also maps this
# source directory to "." (-ffile-prefix-map); the build directory, which
# Debian keeps inside the source tree but we need not, is mapped to "./build"
# besides, so that no build path reaches the program nor its build ID (the
# linker hashes the debugging information too). Debugging information (-g) stays in the build tree.
# A package build (debian/rules) needs none of this: dpkg-buildpackage hands
# these flags to CMake itself.
find_program(TALLARO_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TALLARO_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "The release presets take their flags from dpkg-buildflags: install dpkg-dev")
endif()

# The target's Debian architecture: the cross toolchain files name it, a
# native build has the machine's.
set(tallaro_deb_host_arch "${TALLARO_DEB_HOST_ARCH}")
if(NOT tallaro_deb_host_arch)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE tallaro_deb_host_arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()

foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_HOST_ARCH=${tallaro_deb_host_arch}
            ${TALLARO_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE tallaro_${kind}
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "dpkg-buildflags (${tallaro_deb_host_arch}): ${tallaro_CPPFLAGS} ${tallaro_CXXFLAGS} | ${tallaro_LDFLAGS}")

string(APPEND CMAKE_CXX_FLAGS " ${tallaro_CPPFLAGS} ${tallaro_CXXFLAGS} -ffile-prefix-map=${PROJECT_BINARY_DIR}=./build")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${tallaro_LDFLAGS}")
endforeach()
