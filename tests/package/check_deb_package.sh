#!/usr/bin/env bash
# Packs a built tree into its Debian package, as "cpack" does for a user, and
# checks that the package holds what installing it must put in place and names
# the libraries the programs need, so a forgotten install rule or a broken
# package setting shows up before anyone runs apt.
#   check_deb_package.sh BUILD_DIR VERSION WINDOW(ON|OFF)
set -euo pipefail
build=$1 version=$2 window=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
deb=$out/quillon_${version}_$(dpkg --print-architecture).deb
if [[ ! -f $deb ]]; then
    echo "no $(basename "$deb") among: $(ls -m "$out")"
    exit 1
fi

wanted=(/usr/bin/quillon-cli /usr/share/man/man1/quillon-cli.1.gz)
needs=(libc6 libstdc++6 libsqlite3-0)
if [[ $window == ON ]]; then
    wanted+=(/usr/bin/quillon /usr/share/man/man1/quillon.1.gz
        /usr/share/applications/quillon.desktop /usr/share/icons/hicolor/scalable/apps/quillon.svg)
    needs+=(libqt6widgets6 qt6-qpa-plugins libqt6svg6)
fi

failed=0
contents=$(dpkg-deb --contents "$deb" | awk '{ print substr($6, 2) }')
for path in "${wanted[@]}"; do
    if ! grep -qxF "$path" <<<"$contents"; then
        echo "the package lacks $path"
        failed=1
    fi
done
depends=$(dpkg-deb --field "$deb" Depends)
depended=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in "${needs[@]}"; do
    if ! grep -qxF "$package" <<<"$depended"; then
        echo "the package does not depend on $package: $depends"
        failed=1
    fi
done
# A manual page that is not gzip data would show as garbage in man.
for page in $(grep '^/usr/share/man/' <<<"$contents" | grep '\.gz$'); do
    if ! dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$page" | gzip -t; then
        echo "$page is not gzip data"
        failed=1
    fi
done
exit $failed
