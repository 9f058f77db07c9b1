#!/bin/bash
# Without a display the window cannot open: the program names the reason after
# "Graphics error: " on standard error, asks for a key and ends with exit code 1. Nothing else
# is written: no library's complaint of its own before the program's message (XDG_RUNTIME_DIR
# unset as well, which makes Wayland's library complain when it is tried), and the last line
# ends with a line end.
source "$(dirname "$0")/support/xvfb.bash"

make_scratch
cd "$data" || fail "no data folder $data"
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 30 "$program" </dev/null \
    >"$WT_SCRATCH/stdout" 2>"$WT_SCRATCH/stderr" || rc=$?
[ "$rc" = 1 ] || fail "exit code $rc, expected 1 (stderr: $(cat "$WT_SCRATCH/stderr"))"
[ ! -s "$WT_SCRATCH/stdout" ] || fail "output on standard output: $(cat "$WT_SCRATCH/stdout")"
out=$(cat "$WT_SCRATCH/stderr")
grep -qE '^Graphics error: .+' "$WT_SCRATCH/stderr" || fail "no reason after \"Graphics error: \": $out"
[ "$(tail -n 1 "$WT_SCRATCH/stderr")" = "Press any key to halt:" ] ||
    fail "the last line is not \"Press any key to halt:\": $out"
[ "$(head -n 1 "$WT_SCRATCH/stderr" | cut -c 1-16)" = "Graphics error: " ] &&
    [ "$(wc -l <"$WT_SCRATCH/stderr")" = 2 ] || fail "more than the program's two lines: $out"
[ "$(tail -c 1 "$WT_SCRATCH/stderr" | od -An -c | tr -d ' ')" = '\n' ] || fail "no line end after the last line"
echo "ok"
