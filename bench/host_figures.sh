#!/bin/bash
# Measures the window host's figures under Xvfb: CPU while polling idle, wait accuracy,
# event-to-present latency and rendered tone lengths (bench_host_figures), then the real
# program: start to first presented frame, CPU while its title screen waits, peak memory.
#   bash bench/host_figures.sh BUILD_DIR
set -u
build=${1:?usage: host_figures.sh BUILD_DIR}
build=$(cd "$build" && pwd)
bench="$build/bench/bench_host_figures"
program="$build/hanvelo"
data="$build/data"
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool"; exit 1; }; done

scratch=$(mktemp -d /tmp/hanvelo-bench-XXXXXX)
n=$((200 + RANDOM % 300))
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
for i in $(seq 1 50); do DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=":$n"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

echo "== host figures (bench_host_figures, SdlHost in a real window)"
"$bench" idle 10
HANVELO_MOUSE=absolute "$bench" latency 40
"$bench" waits
SDL_DISKAUDIOFILE="$scratch/sound.raw" "$bench" sound "$scratch/sound.raw"

echo "== the real program"
cd "$data" || exit 1
us_now() { echo $(($(date +%s%N) / 1000)); }
for run in 1 2 3 4 5; do
    log="$scratch/present-$run.log"
    start=$(us_now)
    HANVELO_PRESENT_LOG="$log" "$program" N </dev/null >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 1 100); do [ -s "$log" ] && [ "$(wc -l <"$log")" -ge 2 ] && break; sleep 0.05; done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    first=$(sed -n 1p "$log" | cut -d' ' -f1)
    drawn=$(awk -v v0="$(sed -n 1p "$log" | cut -d' ' -f2)" '$2 != v0 { print $1; exit }' "$log")
    echo "start $run: window shown after $(((first - start) / 1000)) ms, first drawn frame after $(((${drawn:-$first} - start) / 1000)) ms"
done

# CPU and peak memory while the title screen runs (tunes off, so it waits and polls).
/usr/bin/time -v -o "$scratch/time.txt" "$program" N </dev/null >/dev/null 2>&1 &
timepid=$!
sleep 1
pid=$(pgrep -P "$timepid" | head -n 1)
sleep 5
t0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
sleep 10
t1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
hz=$(getconf CLK_TCK)
echo "title screen CPU over 10 s: $(awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / 10 }') % of one core"
win=$(xdotool search --onlyvisible --name '^HANVELO$' | head -n 1)
xdotool mousemove --window "$win" 10 10 key Escape
wait "$timepid"
echo "peak memory: $(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/time.txt") kB"
