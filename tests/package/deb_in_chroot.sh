#!/bin/bash
# The Debian package on a fresh minimal Debian 12:
#
#   tests/package/deb_in_chroot.sh BUILD_DIR [OUT_DIR]
#
# makes the package in BUILD_DIR (cpack -G DEB), has lintian check it (no errors allowed),
# installs it with dpkg -i in a new copy of a debootstrap --variant=minbase bookworm chroot
# (apt-get -f install then brings the libraries it depends on), and starts it there as the
# desktop entry does: the window opens on an Xvfb display of this machine (screenshot
# OUT_DIR/deb-window.png) with the program's icon, and Esc ends it with exit code 0. The
# installed program must be stripped and pass its integrity check. Run as root; takes a few
# minutes.
source "$(dirname "$0")/chroot.bash"

build=$(readlink -f "${1:-}")
out=$(readlink -f "${2:-.}")
[ -f "$build/CMakeCache.txt" ] || fail "usage: $0 BUILD_DIR [OUT_DIR]"
[ "$(id -u)" = 0 ] || fail "run as root"
mkdir -p "$out"

say "cpack -G DEB"
(cd "$build" && cpack -G DEB) >"$out/deb-cpack.log" 2>&1 || fail "cpack failed: $(tail -n 5 "$out/deb-cpack.log")"
deb=$(ls -t "$build"/hanvelo_*.deb | head -n 1)
[ -f "$deb" ] || fail "no package"

say "lintian $(basename "$deb")"
lintian --display-info "$deb" >"$out/deb-lintian.log" 2>&1
cat "$out/deb-lintian.log"
grep -q '^E: ' "$out/deb-lintian.log" && fail "lintian reports errors"

new_chroot deb
cp "$deb" "$CH_DIR/tmp/"
say "dpkg -i in the chroot"
in_chroot "dpkg -i /tmp/$(basename "$deb")" >"$out/deb-install.log" 2>&1 ||
    in_chroot "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get -f install -y --no-install-recommends" \
        >>"$out/deb-install.log" 2>&1 || fail "the package does not install: $(tail -n 10 "$out/deb-install.log")"
in_chroot "dpkg-query -W -f='\${Status}' hanvelo" | grep -q 'install ok installed' || fail "hanvelo is not installed"
in_chroot "test -x /usr/bin/hanvelo && test -s /usr/share/hanvelo/TESSAVIR.CHR && test -s /usr/share/man/man1/hanvelo.1.gz" ||
    fail "files missing from the installed package"
exec_line=$(sed -n 's/^Exec=//p' "$CH_DIR/usr/share/applications/hanvelo.desktop")
[ "$exec_line" = hanvelo ] || fail "the desktop entry runs \"$exec_line\", expected hanvelo"
readelf -SW "$CH_DIR/usr/lib/hanvelo/hanvelo" | grep -q ' \.symtab ' && fail "the packaged program is not stripped"
in_chroot "hanvelo --version" | grep -qx "HANVELO [0-9.]*" || fail "hanvelo --version does not answer"

start_x
say "starting $exec_line in the chroot"
in_chroot "cd /tmp && DISPLAY=$DISPLAY $exec_line N </dev/null" >"$out/deb-run.log" 2>&1 &
run_pid=$!
win=$(wait_hanvelo_window 30 "$run_pid") || fail "no window (log: $(cat "$out/deb-run.log"))"
xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no icon"
sleep 2
import -window root "$out/deb-window.png"
xdotool mousemove --window "$win" 20 20 windowfocus --sync "$win" key Escape
rc=0
wait "$run_pid" || rc=$?
[ "$rc" = 0 ] || fail "exit code $rc after Esc (log: $(cat "$out/deb-run.log"))"
grep -q "damaged" "$out/deb-run.log" && fail "the installed program counts as damaged"
echo "stderr of the run: $(cat "$out/deb-run.log")"
echo "ok"
