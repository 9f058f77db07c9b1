#!/bin/bash
# The README's two commands on a fresh minimal Debian 12, as root or as a user with sudo:
#
#   tests/package/fresh_debian.sh root|user [OUT_DIR]
#
# In a new copy of a debootstrap --variant=minbase bookworm chroot (see chroot.bash), with a
# clone of this repository and the node_modules of an `npm ci` run outside, `./hanvelo.sh` must
# install what it needs, build and open the program's window (on an Xvfb display of this
# machine; screenshot OUT_DIR/fresh-<who>-window.png), which Esc closes with exit code 0; then
# `./hanvelo.sh test` must pass. The times of both go to OUT_DIR/fresh-<who>.times. Run as root;
# takes a quarter of an hour or more.
source "$(dirname "$0")/chroot.bash"

who=${1:-}
out=$(readlink -f "${2:-.}")
repo=$(readlink -f "$(dirname "$0")/../..")
case "$who" in root | user) ;; *) fail "usage: $0 root|user [OUT_DIR]" ;; esac
[ "$(id -u)" = 0 ] || fail "run as root"
[ -d "$repo/node_modules" ] || fail "no node_modules in $repo: run npm ci there first"
mkdir -p "$out"

new_chroot "fresh-$who"
if [ "$who" = root ]; then
    home=/root
    as_learner() { in_chroot "cd $home/hanvelo && $*"; }
else
    home=/home/learner
    say "a user with sudo"
    in_chroot "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >/dev/null &&
               useradd -m -s /bin/bash learner && echo 'learner ALL=(ALL) NOPASSWD:ALL' >/etc/sudoers.d/learner" ||
        fail "no user"
    as_learner() { in_chroot "su - learner -c 'cd $home/hanvelo && $*'"; }
fi
git clone -q "$repo" "$CH_DIR$home/hanvelo"
git -C "$CH_DIR$home/hanvelo" checkout -q "$(git -C "$repo" rev-parse HEAD)"
cp -a "$repo/node_modules" "$CH_DIR$home/hanvelo/"
[ "$who" = user ] && in_chroot "chown -R learner:learner $home/hanvelo"

# 1. ./hanvelo.sh: set up, build, start.
start_x
say "./hanvelo.sh as $who"
start=$(date +%s)
as_learner "DISPLAY=$DISPLAY ./hanvelo.sh </dev/null" >"$out/fresh-$who-run.log" 2>&1 &
run_pid=$!
win=$(wait_hanvelo_window 1800 "$run_pid") || fail "no window after ./hanvelo.sh (log: $(tail -n 20 "$out/fresh-$who-run.log"))"
window_at=$(($(date +%s) - start))
sleep 2  # the title page drawn, the first strokes under way
import -window root "$out/fresh-$who-window.png"
xdotool mousemove --window "$win" 20 20 windowfocus --sync "$win" key Escape
rc=0
wait "$run_pid" || rc=$?
[ "$rc" = 0 ] || fail "./hanvelo.sh ended with $rc after Esc (log: $(tail -n 20 "$out/fresh-$who-run.log"))"
stop_x

# 2. ./hanvelo.sh test
say "./hanvelo.sh test as $who"
start=$(date +%s)
rc=0
as_learner "./hanvelo.sh test" >"$out/fresh-$who-test.log" 2>&1 || rc=$?
test_took=$(($(date +%s) - start))
{
    echo "./hanvelo.sh (to the window): $window_at s"
    echo "./hanvelo.sh test: $test_took s, exit code $rc"
} | tee "$out/fresh-$who.times"
[ "$rc" = 0 ] || fail "./hanvelo.sh test failed (log: $(grep -E 'FAIL|Failed|Error' "$out/fresh-$who-test.log" | head -n 20))"
echo "ok"
