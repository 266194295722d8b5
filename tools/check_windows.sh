#!/usr/bin/env bash
# The windows stage of tools/check, on an X server (Xvfb) with Wine from
# Debian (tools/wine-run prepares the stage's Wine prefix):
#  1. the i686 compilers: the 32-bit Linux build (cmake/i686-linux-gnu.cmake)
#     must generate the floating-point code that the i686 Windows compiler
#     generates by default;
#  2. the x86-64 Windows build (preset windows-x64) and its tests under Wine;
#  3. the i686 Windows program (preset windows-x86), built only: this
#     machine's kernel runs no 32-bit x86 program;
#  4. the import tables of both programs (packaging/windows/check-imports.sh);
#  5. the register logic's tests as a 32-bit x86 Linux build under qemu-i386
#     (preset linux-i686), with the i686 Windows program's x87 code;
#  6. the transcripts of Linux, Windows x86-64 and 32-bit x86, byte for byte;
#  7. the zip and the installer built twice, the same bytes; the installer
#     installed and uninstalled silently under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
t0=$SECONDS
step() { echo "-- [$((SECONDS - t0)) s] $*"; }

step "floating-point code of the i686 compilers"
fp_options() {  # the target options that decide the floating-point code
    "$@" -Q --help=target | grep -E '^\s+-(march|mtune|mfpmath|m80387|mhard-float|msse|msse2|msse3|mssse3|msse4|mavx|mieee-fp|mlong-double-(64|80|128)|mpc(32|64|80)|mstackrealign)[= ]' |
        tr -s ' \t' ' '
}
flags=$(sed -n 's/^set(TALLARO_I686_FP_FLAGS "\(.*\)")$/\1/p' cmake/i686-linux-gnu.cmake)
[ -n "$flags" ] || { echo "FAIL no TALLARO_I686_FP_FLAGS in cmake/i686-linux-gnu.cmake"; exit 1; }
# shellcheck disable=SC2086
if ! diff <(fp_options i686-w64-mingw32-g++-posix) <(fp_options i686-linux-gnu-g++ $flags); then
    echo "FAIL the 32-bit Linux build would compute otherwise than the i686 Windows program (< Windows, > Linux)"
    exit 1
fi
echo "ok   same options: $(fp_options i686-linux-gnu-g++ $flags | grep -E 'march|mfpmath' | tr '\n' ' ')"

step "Windows x86-64: build, and its tests under Wine"
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64
cmake --build --preset windows-x64 --target tallaro_zip tallaro_installer
# Under a window manager, as on a desktop: without one, Wine waits two
# seconds for a manager to withdraw each window it hides or destroys.
xvfb-run -a -s "-screen 0 2560x1600x24" bash -c \
    'WM=openbox; . tests/x11/lib.sh; start_window_manager || exit 1; ctest --preset windows-x64 -j2'

step "the command line through a console the program already has"
xvfb-run -a bash tests/win32/console_answers.sh tools/wine-run build-windows-x64/app/win32/tallaro.exe

step "the README's Windows build configures without a warning"
readme_build=$(mktemp -d)
warnings=$(cmake -S . -B "$readme_build" --preset windows-x64 -DBUILD_TESTING=OFF 2>&1 >/dev/null | grep -A4 'CMake Warning' || true)
rm -rf "$readme_build"
[ -z "$warnings" ] || { echo "FAIL the README's Windows build warns:"; echo "$warnings"; exit 1; }
echo "ok   no warning"

step "Windows i686: the program, built only"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 --target tallaro tallaro_zip tallaro_installer

step "import tables"
bash packaging/windows/check-imports.sh x86_64-w64-mingw32-objdump build-windows-x64/app/win32/tallaro.exe
bash packaging/windows/check-imports.sh i686-w64-mingw32-objdump build-windows-x86/app/win32/tallaro.exe
for exe in build-windows-x64/app/win32/tallaro.exe build-windows-x86/app/win32/tallaro.exe; do
    size=$(stat -c %s "$(dirname "$exe")/../../packaging/windows/stage-zip/"*/tallaro.exe)
    echo "     $exe: $size bytes stripped"
done

step "32-bit x86 Linux: the register logic's tests under qemu-i386"
cmake --preset linux-i686 >/dev/null
cmake --build --preset linux-i686
ctest --preset linux-i686 -j2

step "transcripts, byte for byte"
cmake --preset dev >/dev/null
cmake --build --preset dev --target transcript
tx=$(mktemp -d)
trap 'rm -rf "$tx"' EXIT
build/tests/transcript >"$tx/linux-x86-64"
tools/wine-run build-windows-x64/tests/transcript.exe >"$tx/windows-x86-64"
env GCONV_PATH=/usr/lib32/gconv qemu-i386 -L /usr/i686-linux-gnu build-linux-i686/tests/transcript >"$tx/linux-i686"
for t in windows-x86-64 linux-i686; do
    cmp "$tx/linux-x86-64" "$tx/$t" || { echo "FAIL the $t transcript differs from Linux x86-64's"; exit 1; }
done
cmp "$tx/linux-x86-64" tests/transcript.txt || { echo "FAIL the transcripts differ from tests/transcript.txt"; exit 1; }
echo "ok   Linux x86-64, Windows x86-64 and 32-bit x86: $(wc -l <"$tx/linux-x86-64") lines, the same bytes"

step "zip and installer: built twice, installed and uninstalled"
bash packaging/windows/reproducible.sh . build-windows-x64 windows-x64
xvfb-run -a bash packaging/windows/install-test.sh build-windows-x64/packaging/windows/*-setup.exe tools/wine-run

step "done"
