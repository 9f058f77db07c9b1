#!/bin/bash
# The command line: --help and --version answer on standard output with exit code 0, an unknown
# option gets the usage on standard error with exit code 2 -- all without a display, a window or
# the data files (run in an empty folder with no DISPLAY: a window would fail to open).
source "$(dirname "$0")/support/xvfb.bash"

version=$(sed -n 's/^project(hanvelo VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
make_scratch
mkdir "$WT_SCRATCH/empty"
cd "$WT_SCRATCH/empty" || fail "no scratch folder"

# args | exit code | the stream that must hold the answer | its first line
cases=(
    "--help|0|stdout|Usage: hanvelo [N]"
    "-h|0|stdout|Usage: hanvelo [N]"
    "N --help|0|stdout|Usage: hanvelo [N]"
    "--version|0|stdout|HANVELO $version"
    "--bogus|2|stderr|hanvelo: unknown option --bogus"
    "-x|2|stderr|hanvelo: unknown option -x"
    "N -v|2|stderr|hanvelo: unknown option -v"
    "--bogus --help|0|stdout|Usage: hanvelo [N]"
)
for c in "${cases[@]}"; do
    IFS='|' read -r args want stream first <<<"$c"
    rc=0
    # shellcheck disable=SC2086  # the arguments are words on purpose
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$program" $args </dev/null \
        >"$WT_SCRATCH/stdout" 2>"$WT_SCRATCH/stderr" || rc=$?
    [ "$rc" = "$want" ] || fail "hanvelo $args: exit code $rc, expected $want"
    other=stderr
    [ "$stream" = stderr ] && other=stdout
    [ "$(head -n 1 "$WT_SCRATCH/$stream")" = "$first" ] ||
        fail "hanvelo $args: $stream begins \"$(head -n 1 "$WT_SCRATCH/$stream")\", expected \"$first\""
    [ ! -s "$WT_SCRATCH/$other" ] || fail "hanvelo $args: output on $other: $(cat "$WT_SCRATCH/$other")"
    if [ "$args" = --version ]; then
        [ "$(cat "$WT_SCRATCH/stdout")" = "HANVELO $version" ] || fail "--version: more than the version"
    else
        grep -q '^Usage: hanvelo \[N\]$' "$WT_SCRATCH/$stream" || fail "hanvelo $args: no usage"
    fi
done

# "N" still starts the program (here: no display, so the graphics error follows).
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$program" N </dev/null >/dev/null 2>"$WT_SCRATCH/stderr" || rc=$?
[ "$rc" = 1 ] || fail "hanvelo N: exit code $rc, expected 1"
expect_text "$WT_SCRATCH/stderr" "Graphics error: "
echo "ok"
