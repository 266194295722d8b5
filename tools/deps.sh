# Sourced by tools/run and tools/check: installs the Debian packages given as
# arguments when any of them is missing. PACKAGE:ARCH names a package of
# another architecture (multiarch); that architecture is added to dpkg first.
# As root it installs them; otherwise through sudo when there is one; without
# sudo it says in one line what to run as root, and fails.
install_packages() {
    local missing=() archs=() pkg arch
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' && continue
        missing+=("$pkg")
        if [[ $pkg == *:* ]]; then
            arch=${pkg#*:}
            dpkg --print-foreign-architectures | grep -qx "$arch" || [[ " ${archs[*]} " == *" $arch "* ]] ||
                archs+=("$arch")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local commands=""
    for arch in "${archs[@]}"; do commands+="dpkg --add-architecture $arch && "; done
    commands+="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing Debian packages; install them as root: su -c '$commands'" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    for arch in "${archs[@]}"; do "${as_root[@]}" dpkg --add-architecture "$arch"; done
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What building the program needs (dpkg-dev: the release presets take their
# flags from dpkg-buildflags), and Qt's texts in Chinese.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxcb1-dev libfontconfig-dev fonts-wqy-microhei
                librsvg2-bin dpkg-dev qt6-translations-l10n)

# What a cross build for ARCH (arm64 or armhf) needs beside that: Debian's
# cross compiler, qemu-user for its tests, and the libraries of ARCH
# (multiarch).
cross_packages() {
    local arch=$1 gnu
    gnu=$(case $arch in arm64) echo aarch64-linux-gnu ;; armhf) echo arm-linux-gnueabihf ;; esac)
    echo "g++-$gnu qemu-user qt6-base-dev:$arch libgl-dev:$arch libxcb1-dev:$arch libfontconfig-dev:$arch libgtest-dev:$arch"
}
