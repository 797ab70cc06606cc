#!/usr/bin/env bash
# Installs a build into a scratch root (DESTDIR) and makes its Debian packages:
# the installed files are where a station looks for them, every program answers
# --version from the install, the station package depends on Debian runtime
# packages (each one installed here, so each is a real package name), runs once
# unpacked and holds no quil-load, which has a package of its own; lintian, when
# installed, finds no error and no warning in either package.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version="$(cache_value CMAKE_PROJECT_VERSION)"
prefix="$(cache_value CMAKE_INSTALL_PREFIX)"
sysconf="$prefix/etc"
[ "$prefix" = /usr ] && sysconf=/etc

# Answers --version with "NAME VERSION", from under ROOT.
check_programs() {
  local root="$1"
  for program in quil quil-db quil-load quil-receipt; do
    local shown
    shown="$(QT_QPA_PLATFORM=offscreen "$root$prefix/bin/$program" --version 2>/dev/null)" || true
    [ "$shown" = "$program $version" ] || fail "$root$prefix/bin/$program --version printed '$shown'"
  done
}

DESTDIR="$scratch/root" cmake --install "$build" >/dev/null
libdir="$(cache_value CMAKE_INSTALL_LIBDIR)"
for file in "$prefix/bin/quil" "$prefix/share/applications/quil.desktop" "$prefix/lib/systemd/user/quil-kiosk.service" \
            "$sysconf/quil/quil.conf" "$prefix/share/doc/quil/README.md" "$prefix/share/doc/quil/copyright" \
            "$prefix/share/doc/quil/changelog.gz" "$prefix/share/doc/quil/examples/POS.INI" \
            "$prefix/share/doc/quil-load/copyright" "$prefix/share/man/man1/quil-load.1.gz" \
            "$prefix/$libdir/quil/quiltext.so"; do
  [ -f "$scratch/root$file" ] || fail "cmake --install did not put $file"
done
check_programs "$scratch/root"
grep -qx "ExecStart=$prefix/bin/quil" "$scratch/root$prefix/lib/systemd/user/quil-kiosk.service" ||
  fail "the kiosk unit does not start $prefix/bin/quil"
grep -qx "Restart=on-failure" "$scratch/root$prefix/lib/systemd/user/quil-kiosk.service" ||
  fail "the kiosk unit does not restart after a crash"
for program in quil quil-db quil-load quil-receipt; do
  [ -f "$scratch/root$prefix/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
done

cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" >/dev/null
deb="$(ls "$scratch"/package/quil_*.deb)"
load_deb="$(ls "$scratch"/package/quil-load_*.deb)"
grep -q '/bin/quil-load$' <<<"$(dpkg-deb -c "$deb")" && fail "the station package holds quil-load"
grep -q '/bin/quil-load$' <<<"$(dpkg-deb -c "$load_deb")" || fail "the quil-load package lacks quil-load"
[ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] || fail "the station package has no extended description"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6widgets6 libqt6network6 libqt6serialport6 libsqlite3-0 libodbc2 qt6-qpa-plugins; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# The terminal talks to SQLite and the ODBC driver manager itself, not through Qt's SQL drivers.
grep -q "libqt6sql6" <<<"$depends" && fail "Depends names Qt SQL, which the terminal no longer uses: $depends"
for package in $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    fail "Depends names $package, which is no installed Debian package here"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for wanted in tdsodbc odbc-postgresql; do
  grep -q "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: $recommends"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx "$sysconf/quil/quil.conf" ||
  fail "quil.conf is no conffile of the package"
dpkg-deb -x "$deb" "$scratch/unpacked"
dpkg-deb -x "$load_deb" "$scratch/unpacked"
check_programs "$scratch/unpacked"

# lintian judges Debian packages, which live under /usr.
if [ "$prefix" = /usr ] && command -v lintian >/dev/null; then
  findings="$(lintian --no-tag-display-limit "$deb" "$load_deb" 2>&1 | grep -E '^[EW]: ' || true)"
  [ -z "$findings" ] || fail "lintian: $findings"
fi

if [ "$failures" -eq 0 ]; then echo "package: $(basename "$deb") passed"; else exit 1; fi
