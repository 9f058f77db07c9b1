#!/bin/bash
# The README's steps on a fresh minimal Debian 12, as root or as a user with sudo:
#
#   tests/package/fresh_debian.sh root|user [OUT_DIR] [RUNS]
#
# In a new copy of a debootstrap --variant=minbase bookworm chroot (see chroot.bash), with a
# clone of this repository and the node_modules of an `npm ci` run outside:
# 1. `./hanvelo.sh` must install what it needs, build and open the program's window (on an Xvfb
#    display of this machine; screenshot OUT_DIR/fresh-<who>-window.png), which Esc closes with
#    exit code 0;
# 2. `./hanvelo.sh test` must pass, RUNS times in a row (default 1); with HANVELO_BUSY_CORES=N,
#    N busy loops keep as many cores of this machine busy during those runs;
# 3. the README's package step as it stands: `cd build && cpack -G DEB`, then
#    `sudo apt-get install ./hanvelo_*.deb`, after which `hanvelo --version` answers.
# The times go to OUT_DIR/fresh-<who>.times, the logs to OUT_DIR/fresh-<who>-*.log. Run as root;
# takes a quarter of an hour or more.
source "$(dirname "$0")/chroot.bash"

who=${1:-}
out=$(readlink -f "${2:-.}")
runs=${3:-1}
busy=${HANVELO_BUSY_CORES:-0}
repo=$(readlink -f "$(dirname "$0")/../..")
case "$who" in root | user) ;; *) fail "usage: $0 root|user [OUT_DIR] [RUNS]" ;; esac
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || fail "RUNS must be a number of runs"
[[ "$busy" =~ ^[0-9]+$ ]] || fail "HANVELO_BUSY_CORES must be a number of cores"
[ "$(id -u)" = 0 ] || fail "run as root"
mkdir -p "$out"
times="$out/fresh-$who.times"
: >"$times"

new_chroot "fresh-$who"
if [ "$who" = root ]; then
    home=/root
    sudo=""
    as_learner() { in_chroot "cd $home/hanvelo && $*"; }
    clone_into_chroot "$repo" "$home/hanvelo"
else
    home=/home/learner
    sudo="sudo "
    say "a user with sudo"
    add_learner
    as_learner() { in_chroot "su - learner -c 'cd $home/hanvelo && $*'"; }
    clone_into_chroot "$repo" "$home/hanvelo" learner
fi

# 1. ./hanvelo.sh: set up, build, start.
start_x
say "./hanvelo.sh as $who"
start=$(date +%s)
as_learner "DISPLAY=$DISPLAY ./hanvelo.sh </dev/null" >"$out/fresh-$who-run.log" 2>&1 &
run_pid=$!
win=$(wait_hanvelo_window 1800 "$run_pid") || fail "no window after ./hanvelo.sh (log: $(tail -n 20 "$out/fresh-$who-run.log"))"
echo "./hanvelo.sh (to the window): $(($(date +%s) - start)) s" | tee -a "$times"
sleep 2  # the title page drawn, the first strokes under way
import -window root "$out/fresh-$who-window.png"
xdotool mousemove --window "$win" 20 20 windowfocus --sync "$win" key Escape
rc=0
wait "$run_pid" || rc=$?
[ "$rc" = 0 ] || fail "./hanvelo.sh ended with $rc after Esc (log: $(tail -n 20 "$out/fresh-$who-run.log"))"
stop_x
grep -a 'installed:' "$out/fresh-$who-run.log" | sed 's/^/  /' | tee -a "$times"

# 2. ./hanvelo.sh test, RUNS times, with busy loops beside them when asked.
busy_pids=()
stop_busy() {
    [ ${#busy_pids[@]} -gt 0 ] && kill "${busy_pids[@]}" 2>/dev/null
    busy_pids=()
}
trap 'stop_busy; ch_cleanup' EXIT
for _ in $(seq 1 "$busy"); do
    bash -c 'while :; do :; done' &
    busy_pids+=($!)
done
[ "$busy" -gt 0 ] && say "$busy cores kept busy during the test runs"
failed=0
for run in $(seq 1 "$runs"); do
    say "./hanvelo.sh test as $who (run $run of $runs)"
    log="$out/fresh-$who-test-$run.log"
    start=$(date +%s)
    rc=0
    as_learner "./hanvelo.sh test" >"$log" 2>&1 || rc=$?
    echo "./hanvelo.sh test, run $run: $(($(date +%s) - start)) s, exit code $rc" \
        "$([ "$busy" -gt 0 ] && echo "($busy cores busy)")" | tee -a "$times"
    [ "$run" = 1 ] && grep -a 'installed:' "$log" | sed 's/^/  /' | tee -a "$times"
    if [ "$rc" != 0 ]; then
        failed=$((failed + 1))
        grep -aE 'FAIL|Failed|Error' "$log" | head -n 20
    fi
done
stop_busy
[ "$failed" = 0 ] || fail "./hanvelo.sh test failed in $failed of $runs runs (logs: $out/fresh-$who-test-*.log)"

# 3. The README's package step, in the build folder the test command set up.
say "the package step as the README has it"
start=$(date +%s)
as_learner "cd build && cpack -G DEB && ${sudo}apt-get install -y -q ./hanvelo_*.deb" \
    >"$out/fresh-$who-deb.log" 2>&1 ||
    fail "the README's package step failed (log: $(tail -n 20 "$out/fresh-$who-deb.log"))"
as_learner "cd / && hanvelo --version" | grep -qx "HANVELO [0-9.]*" ||
    fail "the installed hanvelo does not answer --version"
echo "cpack -G DEB and apt-get install: $(($(date +%s) - start)) s" | tee -a "$times"
echo "ok"
