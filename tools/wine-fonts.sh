#!/bin/sh
# The form faces (新宋体, 微软雅黑) and the Chinese faces Windows falls back
# on come with Windows, not with Wine: in the prefix that tools/wine-run
# prepares they are stood in for by WenQuanYi Micro Hei (Debian's
# fonts-wqy-microhei), so that Chinese shows on the screen under Wine as it
# does on Windows. Only what is drawn changes; the program asks for the same
# faces. One registry import (UTF-16, as regedit reads Chinese names).
#   wine-fonts.sh WINE
set -eu
wine=$1
reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in 新宋体 宋体 微软雅黑 NSimSun SimSun "Microsoft YaHei"; do
        printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
    done
} | iconv -f UTF-8 -t UTF-16 >"$reg"
"$wine" regedit /S "Z:$(printf '%s' "$reg" | sed 's|/|\\|g')"
