#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that
# are missing, so running it again is cheap and changes nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6
    libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
    clang-14 libclang-rt-14-dev llvm-14
    libjpeg62-turbo-dev libjpeg-turbo-progs jpeginfo libssl-dev libsqlite3-dev
    xvfb xauth rhash python3 findutils fonts-dejavu-core dpkg-dev libimage-exiftool-perl
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
