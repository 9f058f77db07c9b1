#!/bin/bash
# Runs bench_pointer_hand under Xvfb (a screen on which the window opens at twice the picture's
# size), once for each filter named (default: the host's own).
#   bash bench/pointer_hand.sh BUILD_DIR [FILTER ...] [-- OPTIONS]
set -u
build=${1:?usage: pointer_hand.sh BUILD_DIR [FILTER ...] [-- OPTIONS]}
shift
bench="$(cd "$build" && pwd)/bench/bench_pointer_hand"
filters=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do filters+=("$1"); shift; done
[ $# -gt 0 ] && shift
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool"; exit 1; }; done
# Xvfb takes a free display and writes its number once it is ready (runs side by side each get
# their own screen).
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
for i in $(seq 1 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
n=$(head -n 1 "$displayfile")
[ -n "$n" ] || { echo "Xvfb did not start"; exit 1; }
for i in $(seq 1 50); do DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=":$n" SDL_AUDIODRIVER=dummy
if [ ${#filters[@]} -eq 0 ]; then
    "$bench" "$@"
else
    for filter in "${filters[@]}"; do "$bench" "$filter" "$@"; echo; done
fi
