#!/bin/bash
# The command line: --help and --version answer on standard output with exit code 0, an unknown
# option gets the usage on standard error with exit code 2 -- all without a display, a window or
# the data files (run in an empty folder with no DISPLAY: a window would fail to open). Only the
# first argument counts: what follows it changes nothing. --help and the manual page name every
# environment variable the program's sources read.
source "$(dirname "$0")/support/xvfb.bash"
build=$(readlink -f "${3:-}")
src=$(readlink -f "$(dirname "$0")/../../src")

version=$(sed -n 's/^project(hanvelo VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
make_scratch
mkdir "$WT_SCRATCH/empty"
cd "$WT_SCRATCH/empty" || fail "no scratch folder"

# args | exit code | the stream that must hold the answer | its first line
cases=(
    "--help|0|stdout|Usage: hanvelo [N]"
    "-h|0|stdout|Usage: hanvelo [N]"
    "--help --bogus|0|stdout|Usage: hanvelo [N]"
    "--version|0|stdout|HANVELO $version"
    "--version --help|0|stdout|HANVELO $version"
    "--bogus|2|stderr|hanvelo: unknown option --bogus"
    "-x|2|stderr|hanvelo: unknown option -x"
    "--bogus --help|2|stderr|hanvelo: unknown option --bogus"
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
    if [ "${args%% *}" = --version ]; then
        [ "$(cat "$WT_SCRATCH/stdout")" = "HANVELO $version" ] || fail "--version: more than the version"
    else
        grep -q '^Usage: hanvelo \[N\]$' "$WT_SCRATCH/$stream" || fail "hanvelo $args: no usage"
    fi
done

# "N" still starts the program, whatever follows it (here: no display, so the graphics error
# follows).
for args in "N" "N --bogus" "n --help" "N -v --version" "x --bogus"; do
    rc=0
    # shellcheck disable=SC2086  # the arguments are words on purpose
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$program" $args </dev/null >"$WT_SCRATCH/stdout" \
        2>"$WT_SCRATCH/stderr" || rc=$?
    [ "$rc" = 1 ] || fail "hanvelo $args: exit code $rc, expected 1 (a start without a display)"
    [ ! -s "$WT_SCRATCH/stdout" ] || fail "hanvelo $args: output on stdout: $(cat "$WT_SCRATCH/stdout")"
    expect_text "$WT_SCRATCH/stderr" "Graphics error: "
done

# Every variable the sources read, by the helpers that read the environment.
vars=$(grep -rhoE '(getenv|envString|envIs)\("[A-Z_]+"' "$src" | sed 's/.*("//; s/"$//' | sort -u)
[ -n "$vars" ] || fail "no environment variables found in $src"
help=$("$program" --help)
manual=$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH FILES/p' "$build/install/hanvelo.1")
[ -n "$manual" ] || fail "no ENVIRONMENT section in the manual page $build/install/hanvelo.1"
for v in $vars; do
    grep -qw -- "$v" <<<"$help" || fail "hanvelo --help does not name $v"
    grep -qw -- "$v" <<<"$manual" || fail "the manual page's ENVIRONMENT does not name $v"
done
echo "variables named: $(echo $vars)"
echo "ok"
