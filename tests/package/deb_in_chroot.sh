#!/bin/bash
# The Debian package, made and installed on fresh minimal Debian 12 machines:
#
#   tests/package/deb_in_chroot.sh [OUT_DIR]
#
# In a new copy of a debootstrap --variant=minbase bookworm chroot (see chroot.bash), a user with
# sudo makes the package from a clone of this repository with `./hanvelo.sh deb` alone (which
# installs what it needs); lintian checks it (no errors, no hardening notes: OUT_DIR/deb-lintian.log).
# Then the package is installed with dpkg -i in a second new chroot, where nothing was built
# (apt-get -f install brings the libraries it depends on), and started there as the desktop
# entry does: the window opens on an Xvfb display of this machine (screenshot
# OUT_DIR/deb-window.png) with the program's icon, and Esc ends it with exit code 0. The
# installed program must be stripped and pass its integrity check. Run as root; takes about ten
# minutes.
source "$(dirname "$0")/chroot.bash"

out=$(readlink -f "${1:-.}")
repo=$(readlink -f "$(dirname "$0")/../..")
[ "$(id -u)" = 0 ] || fail "run as root"
command -v lintian >/dev/null || fail "lintian is not installed"
mkdir -p "$out"

# 1. Made on a fresh machine by ./hanvelo.sh deb.
new_chroot deb-build
add_learner
clone_into_chroot "$repo" /home/learner/hanvelo learner
say "./hanvelo.sh deb in the chroot"
start=$(date +%s)
in_chroot "su - learner -c 'cd hanvelo && ./hanvelo.sh deb'" >"$out/deb-build.log" 2>&1 ||
    fail "./hanvelo.sh deb failed: $(tail -n 20 "$out/deb-build.log")"
echo "./hanvelo.sh deb from nothing: $(($(date +%s) - start)) s"
deb=$(ls -t "$CH_DIR"/home/learner/hanvelo/build/hanvelo_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || fail "no package in the chroot's build folder"
cp "$deb" "$out/"
deb="$out/$(basename "$deb")"
drop_chroot

say "lintian $(basename "$deb")"
lintian --display-info "$deb" >"$out/deb-lintian.log" 2>&1
grep -v '^running with root privileges' "$out/deb-lintian.log"
grep -q '^E: ' "$out/deb-lintian.log" && fail "lintian reports errors"
grep -q 'hardening-' "$out/deb-lintian.log" && fail "lintian misses hardening flags"

# 2. Installed on another fresh machine.
new_chroot deb
cp "$deb" "$CH_DIR/tmp/"
say "dpkg -i in a second chroot"
in_chroot "dpkg -i /tmp/$(basename "$deb")" >"$out/deb-install.log" 2>&1 ||
    in_chroot "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get -f install -y --no-install-recommends" \
        >>"$out/deb-install.log" 2>&1 || fail "the package does not install: $(tail -n 10 "$out/deb-install.log")"
in_chroot "dpkg-query -W -f='\${Status}' hanvelo" | grep -q 'install ok installed' || fail "hanvelo is not installed"
in_chroot "test -x /usr/bin/hanvelo && test -s /usr/share/hanvelo/TESSAVIR.CHR && test -s /usr/share/man/man1/hanvelo.1.gz" ||
    fail "files missing from the installed package"
exec_line=$(sed -n 's/^Exec=//p' "$CH_DIR/usr/share/applications/hanvelo.desktop")
[ "$exec_line" = hanvelo ] || fail "the desktop entry runs \"$exec_line\", expected hanvelo"
readelf -SW "$CH_DIR/usr/lib/hanvelo/hanvelo" | grep -q ' \.symtab ' && fail "the packaged program is not stripped"
readelf -dW "$CH_DIR/usr/lib/hanvelo/hanvelo" | grep -q 'BIND_NOW' || fail "the packaged program is not bound at start"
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
