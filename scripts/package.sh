#!/usr/bin/env bash
# Builds the Debian package the Debian way (dpkg-buildpackage, debian/) from a copy of the
# source tree in build/deb/, then checks it: lintian (no errors allowed; warnings are
# printed), appstreamcli on the AppStream file and desktop-file-validate on the menu entry.
# Installs what that needs first. Build messages go to stderr; stdout gets only the
# package's path, so `deb=$(scripts/package.sh)` works. Install it with:
# sudo apt-get install ./build/deb/velumat_*_amd64.deb
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
exec 3>&1 1>&2

scripts/deps.sh debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils
if ! dpkg-checkbuilddeps; then
    apt_get build-dep -y --no-install-recommends ./
fi

version=$(dpkg-parsechangelog -S Version)
out=build/deb
src="$out/velumat-$version"
rm -rf "$out"
mkdir -p "$src"
# A clean copy: nothing from earlier builds, and the .deb lands in build/deb, not beside
# the checkout.
tar --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . | tar -xf - -C "$src"

if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD/$src"
fi
(cd "$src" && dpkg-buildpackage -b -us -uc)

deb="$PWD/$out/velumat_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
[ -f "$deb" ] || { echo "dpkg-buildpackage made no $deb" >&2; exit 1; }

echo "== lintian"
lintian --fail-on error --display-info "$out"/velumat_*.changes

echo "== appstreamcli and desktop-file-validate on the installed files"
root="$out/root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$root"/usr/share/applications/velumat.desktop

echo "$deb" >&3
