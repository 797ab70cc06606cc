#!/usr/bin/env bash
# Makes the README's pictures of the screens, docs/screens/*.png, at 1024x768 (or
# the size given, e.g. 800x600, into QUIL_SCREENS_DIR when set): the
# terminal's own screens (quil-screenshots) on a fresh demo database made as
# scripts/demo makes it, with the kitchen printer MUTFAK unplugged so that the
# notice of a printer that did not print shows. Needs a build (scripts/build.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIL_BUILD_DIR:-$root/build}"
out="${QUIL_SCREENS_DIR:-$root/docs/screens}"
cmake --build "$build" --target quil-screenshots quil-db -j2 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/quil-db" create --demo "$work/demo.db" >/dev/null
mkdir -p "$work/printers" "$out"
cat > "$work/quil.conf" <<CONF
[connection]
backend=embedded
[printers]
MUTFAK=file:$work/unplugged/mutfak.prn
IZGARA=file:$work/printers/izgara.prn
BAR=file:$work/printers/bar.prn
KASA=file:$work/printers/kasa.prn
FIS=file:$work/printers/fis.prn
[screen]
extended_buttons=true
CONF
printf '[POS]\r\nModul=WAITER\r\nServer=\r\n\r\nDataBase=demo.db\r\nKRKT   =1\r\nTUMYAZ =0\r\nSAT    =6\r\nGAR    =\r\nPPOS   =Salon\r\n' > "$work/POS.INI"
cd "$work"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QUIL_CONF="$work/quil.conf" "$build/quil-screenshots" "$out" "$@"
