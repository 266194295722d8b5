#!/usr/bin/env bash
# Makes the Windows files that are shipped from a built tallaro.exe:
#   zip        tallaro-VERSION-windows-ARCH.zip: a folder of that name with
#              tallaro.exe, LICENSE.txt and README.txt
#   installer  tallaro-VERSION-windows-ARCH-setup.exe, by NSIS (tallaro.nsi)
# Both are reproducible: the program is stripped, every file is dated at
# SOURCE_DATE_EPOCH (from the environment, else the last commit) and the
# zip is written in a fixed order without extra fields (-X) in UTC; the
# installer keeps no file times (SetDateSave off).
# Usage: pack.sh zip|installer OUT_DIR EXE VERSION ARCH SOURCE_DIR STRIP [ICON]
# TALLARO_NSIS_TARGET: the installer's own kind (amd64-unicode, the default,
# or x86-unicode).
set -euo pipefail
kind=$1 out=$2 exe=$3 version=$4 arch=$5 src=$6 strip=$7 icon=${8:-}
here=$(cd "$(dirname "$0")" && pwd)
: "${SOURCE_DATE_EPOCH:=$(git -C "$src" log -1 --format=%ct 2>/dev/null || echo 0)}"
# strip writes the time into the program's PE header: this one (binutils
# takes it from the environment).
export SOURCE_DATE_EPOCH
name=tallaro-$version-windows-$arch
# Each kind stages its own copy: the two may be made at once.
stage=$out/stage-$kind/$name
rm -rf "$stage" && mkdir -p "$stage"

"$strip" --strip-all -o "$stage/tallaro.exe" "$exe"
# Texts as Windows' Notepad reads them: CRLF line ends; the read-me in UTF-8
# with a byte order mark, which Notepad needs to show its Chinese.
sed 's/$/\r/' "$src/LICENSE" >"$stage/LICENSE.txt"
{ printf '\357\273\277'; sed 's/$/\r/' "$here/README.txt"; } >"$stage/README.txt"
chmod 0644 "$stage"/*.txt
chmod 0755 "$stage/tallaro.exe" "$stage"
touch --date=@"$SOURCE_DATE_EPOCH" "$stage"/* "$stage"

case $kind in
zip)
    rm -f "$out/$name.zip"
    (cd "$out/stage-zip" && TZ=UTC zip -X -q -9 "$out/$name.zip" "$name/" "$name/tallaro.exe" "$name/LICENSE.txt" \
        "$name/README.txt")
    echo "$out/$name.zip"
    ;;
installer)
    defines=(-DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$out/$name-setup.exe"
             -DTARGET="${TALLARO_NSIS_TARGET:-amd64-unicode}")
    [ -n "$icon" ] && defines+=(-DICON="$icon")
    makensis -V2 -INPUTCHARSET UTF8 "${defines[@]}" "$here/tallaro.nsi"
    echo "$out/$name-setup.exe"
    ;;
*)
    echo "pack.sh: no kind '$kind' (zip or installer)" >&2
    exit 2
    ;;
esac
