#!/bin/bash
# Without a sound device the program opens its window and runs silent, saying so in one line on
# standard error, instead of the ALSA library's page of messages; Esc ends it with exit code 0.
source "$(dirname "$0")/support/xvfb.bash"

make_scratch
start_display
# ALSA, asked for a device that does not exist: what a machine without a sound card gives.
SDL_AUDIODRIVER=alsa AUDIODEV=hanvelo-no-such-device run_program "$data" "$program" N
program_window
press "$win" Escape
rc=$(wait_exit 15)
[ "$rc" = 0 ] || fail "exit code $rc after Esc, expected 0 (stderr: $(cat "$WT_SCRATCH/stderr"))"
[ "$(wc -l <"$WT_SCRATCH/stderr")" = 1 ] || fail "not one line on standard error: $(cat "$WT_SCRATCH/stderr")"
expect_text "$WT_SCRATCH/stderr" "HANVELO: no sound ("
[ ! -s "$WT_SCRATCH/stdout" ] || fail "output on standard output: $(cat "$WT_SCRATCH/stdout")"
echo "ok"
