#!/usr/bin/env bash
# Builds the Debian packages the Debian way (dpkg-buildpackage, debian/) from a copy of the
# source tree in build/deb/: velumat (the program with its windows), velumatd (the service)
# and velumat-common (what both use). Then checks them: lintian on every package (no errors
# allowed; warnings are printed), that velumatd depends on no Qt Gui or Widgets library,
# systemd-analyze verify on the service's unit, velumatd --check-config on the example
# configuration, dbus-daemon on the bus policy, appstreamcli on the AppStream file and
# desktop-file-validate on the menu entry. Installs what that needs first. Build messages go
# to stderr; stdout gets only the path of the velumat package, so `deb=$(scripts/package.sh)`
# works; the other two lie beside it. Install all three, or either program with
# velumat-common, with: sudo apt-get install ./build/deb/*.deb
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
exec 3>&1 1>&2

scripts/deps.sh debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils systemd man-db
if ! dpkg-checkbuilddeps; then
    apt_get build-dep -y --no-install-recommends ./
fi

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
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

deb="$PWD/$out/velumat_${version}_$arch.deb"
debs=("$deb" "$PWD/$out/velumatd_${version}_$arch.deb" "$PWD/$out/velumat-common_${version}_all.deb")
for package in "${debs[@]}"; do
    [ -f "$package" ] || { echo "dpkg-buildpackage made no $package" >&2; exit 1; }
done

echo "== lintian on every package"
lintian --fail-on error --display-info "$out"/velumat_*.changes

echo "== velumatd depends on no Qt Gui or Widgets library"
depends=$(dpkg-deb -f "${debs[1]}" Depends)
echo "$depends"
if grep -Eq 'libqt6(gui|widgets)' <<<"$depends"; then
    echo "velumatd depends on Qt Gui or Widgets" >&2
    exit 1
fi

root="$out/root"
for package in "${debs[@]}"; do
    dpkg-deb -x "$package" "$root"
done

echo "== systemd-analyze verify on the unit, with its program and manual page from the packages"
# A copy whose ExecStart names the unpacked program, as verify looks for it; verify reports
# problems but still exits 0, so any line it prints fails the check.
check="$out/unit-check"
mkdir -p "$check"
sed "s|^ExecStart=/usr/sbin/velumatd|ExecStart=$PWD/$root/usr/sbin/velumatd|" \
    "$root/lib/systemd/system/velumatd.service" >"$check/velumatd.service"
said=$(MANPATH="$PWD/$root/usr/share/man" systemd-analyze verify "$check/velumatd.service" 2>&1)
if [ -n "$said" ]; then
    echo "$said" >&2
    exit 1
fi

echo "== the example configuration reads"
"$root/usr/sbin/velumatd" --check-config --config "$root/etc/velumat/velumat.conf"

echo "== dbus-daemon reads the bus policy of velumatd, and velumatctl runs"
# A bus of its own whose configuration includes the installed policy: the daemon refuses to
# start on any error in it. It warns of the user and group velumat where this machine has none.
bus_check="$out/bus-check"
mkdir -p "$bus_check"
cat >"$bus_check/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:tmpdir=/tmp</listen>
  <include>$PWD/$root/usr/share/dbus-1/system.d/org.velumat.Velumat1.conf</include>
</busconfig>
EOF
bus_pid=$(dbus-daemon --config-file="$bus_check/bus.conf" --fork --print-pid=1)
kill "$bus_pid"
"$root/usr/bin/velumatctl" --version

echo "== appstreamcli and desktop-file-validate on the installed files"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$root"/usr/share/applications/velumat.desktop

echo "$deb" >&3
