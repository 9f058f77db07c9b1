#!/bin/bash
# Stripping keeps a working program: copies stripped as `cmake --install --strip`, packagers
# and Debian's dh_strip do pass the integrity check (without a display they get as far as the
# graphics error), and the stripped program opens its window and ends with Esc. A stripped copy
# with one byte of its read-only data changed is refused as damaged.
source "$(dirname "$0")/support/xvfb.bash"

make_scratch
cd "$data" || fail "no data folder $data"
damaged="Program file is damaged or has been altered. Please reinstall HANVELO."
for strip in "strip --strip-unneeded" "strip --strip-all" "strip --strip-debug" \
    "strip --remove-section=.comment --remove-section=.note --strip-unneeded"; do
    cp "$program" "$WT_SCRATCH/stripped"
    $strip "$WT_SCRATCH/stripped" || fail "$strip failed"
    [ "$(stat -c %s "$WT_SCRATCH/stripped")" -lt "$(stat -c %s "$program")" ] || fail "$strip stripped nothing"
    rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$WT_SCRATCH/stripped" </dev/null >/dev/null \
        2>"$WT_SCRATCH/stderr" || rc=$?
    grep -qF "$damaged" "$WT_SCRATCH/stderr" && fail "$strip: the stripped program counts as damaged"
    expect_text "$WT_SCRATCH/stderr" "Graphics error: "
    [ "$rc" = 1 ] || fail "$strip: exit code $rc, expected 1"
done

# The last copy, stripped, opens its window.
start_display
run_program "$data" "$WT_SCRATCH/stripped" N
program_window
press "$win" Escape
rc=$(wait_exit 15)
[ "$rc" = 0 ] || fail "exit code $rc after Esc, expected 0 (stderr: $(cat "$WT_SCRATCH/stderr"))"

# One byte of its read-only data changed: refused.
flip_byte "$WT_SCRATCH/stripped" $(($(section_offset "$WT_SCRATCH/stripped" .rodata) + 64))
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$WT_SCRATCH/stripped" </dev/null >/dev/null \
    2>"$WT_SCRATCH/stderr" || rc=$?
[ "$rc" = 1 ] || fail "exit code $rc for the patched program, expected 1"
expect_text "$WT_SCRATCH/stderr" "$damaged"
echo "ok"
