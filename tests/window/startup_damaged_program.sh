#!/bin/bash
# A copy of the program with one byte of its code changed warns that it is damaged, waits for a key and
# ends with exit code 1 -- from a terminal it waits there; otherwise the warning shows in a
# message box that must be confirmed. The warning goes to standard error.
source "$(dirname "$0")/support/xvfb.bash"
need script

make_scratch
start_display
copy="$WT_SCRATCH/hanvelo"
cp "$program" "$copy" || fail "cannot copy the program"
# A byte of the program's code, where a damaged sector or a bad copy would hit what runs.
flip_byte "$copy" $(($(section_offset "$copy" .text) + 1000))
cmp -s "$program" "$copy" && fail "the copy was not changed"

warning="Program file is damaged or has been altered. Please reinstall HANVELO."

# From a terminal: the program waits for a key there.
mkfifo "$WT_SCRATCH/keys"
(
    cd "$data" || exit 99
    timeout 30 script -qefc "'$copy'" /dev/null <"$WT_SCRATCH/keys" >"$WT_SCRATCH/terminal"
    echo $? >"$WT_SCRATCH/terminal_rc"
) &
terminal_pid=$!
exec 3>"$WT_SCRATCH/keys"
sleep 1.5
[ ! -s "$WT_SCRATCH/terminal_rc" ] || fail "did not wait for a key: $(cat "$WT_SCRATCH/terminal")"
expect_text "$WT_SCRATCH/terminal" "$warning"
expect_text "$WT_SCRATCH/terminal" "Press any key to halt:"
[ -z "$(find_window any any 1)" ] || fail "a window opened for the damaged program"
printf 'x' >&3
wait "$terminal_pid"
exec 3>&-
[ "$(cat "$WT_SCRATCH/terminal_rc")" = 1 ] || fail "exit code $(cat "$WT_SCRATCH/terminal_rc") from the terminal run, expected 1"

# Not from a terminal: the same message, in a box as well.
run_program "$data" "$copy"
box=$(find_message_box 20)
[ -n "$box" ] || fail "no message box (stderr: $(cat "$WT_SCRATCH/stderr"))"
press "$box" Return
rc=$(wait_exit 10)
[ "$rc" = 1 ] || fail "exit code $rc, expected 1"
expect_text "$WT_SCRATCH/stderr" "$warning"
expect_text "$WT_SCRATCH/stderr" "Press any key to halt:"
[ ! -s "$WT_SCRATCH/stdout" ] || fail "the warning went to standard output: $(cat "$WT_SCRATCH/stdout")"
echo "ok"
