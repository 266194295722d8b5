#!/bin/sh
# The form faces (新宋体, 微软雅黑) and the Chinese faces Windows falls back
# on come with Windows, not with Wine: in the prefix that tools/wine-run
# prepares they are stood in for by WenQuanYi Micro Hei (Debian's
# fonts-wqy-microhei), so that Chinese shows on the screen under Wine as it
# does on Windows. Only what is drawn changes; the program asks for the same
# faces.
set -eu
key='HKCU\Software\Wine\Fonts\Replacements'
for face in 新宋体 宋体 微软雅黑 NSimSun SimSun "Microsoft YaHei"; do
    LC_ALL=C.UTF-8 /usr/lib/wine/wine64 reg add "$key" /v "$face" /t REG_SZ /d "WenQuanYi Micro Hei" /f >/dev/null
done
