#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage from a copy of the tracked
# files of the source tree (as they are in the working tree), without its
# tests (nocheck: the test command has run them), and keeps what the build
# made in OUT_DIR: the .deb files, the .changes and .buildinfo, the build
# log (build.log, what dpkg-buildpackage printed), and the source package
# (.dsc and .tar.xz, from dpkg-source). The copy is
# OUT_DIR/SUBDIR/tallaro, so that dpkg-buildpackage writes its results into
# OUT_DIR/SUBDIR. With ARCH it cross-builds (-a ARCH, profile cross).
# It builds under umask 022, TZ=UTC and LC_ALL=C.UTF-8 unless BUILD_UMASK,
# BUILD_TZ or BUILD_LC_ALL say otherwise (reproducible-package.sh varies
# them).
# Usage: build-package.sh SOURCE_DIR OUT_DIR [ARCH [SUBDIR]]
set -uo pipefail
src=$(realpath "$1")
out=$2
arch=${3:-}
sub=${4:-src}
[ -n "$arch" ] || arch=$(dpkg --print-architecture)
umask "${BUILD_UMASK:-022}"
export TZ=${BUILD_TZ:-UTC} LC_ALL=${BUILD_LC_ALL:-C.UTF-8}
# Compiled as Debian's builders compile, without ccache: ccache's base
# folder turns the source paths into relative ones, which changes the
# debugging information (and so the build ID) with the folder.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
export CCACHE_DISABLE=1
rm -rf "$out" && mkdir -p "$out/$sub/tallaro" || exit 1
out=$(realpath "$out")
copy=$out/$sub/tallaro
(cd "$src" && git ls-files -z --cached | xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$copy" || exit 1

profiles=nocheck
cross=()
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
    profiles=cross,nocheck
    cross=(-a "$arch")
fi
# The source package first, from the tracked files alone, for lintian's
# checks of debian/ itself.
(cd "$out/$sub" && dpkg-source -b tallaro) >"$out/source.log" 2>&1 ||
    { cat "$out/source.log"; echo "FAIL dpkg-source -b"; exit 1; }
echo "dpkg-buildpackage -us -uc -b ${cross[*]} -P$profiles -Jauto in $copy"
if ! (cd "$copy" && DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc -b "${cross[@]}" -P"$profiles" -Jauto) >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    echo "FAIL dpkg-buildpackage"
    exit 1
fi
mv "$out/$sub"/*.deb "$out/$sub"/*.changes "$out/$sub"/*.buildinfo "$out/$sub"/*.dsc "$out/$sub"/*.tar.xz "$out"/ || exit 1
rm -rf "${out:?}/${sub%%/*}"
(cd "$out" && ls -1 ./*.deb ./*.changes)
