#!/bin/bash
# Started on a damaged data set, the program closes its window, says on standard error which
# file is damaged (or which cannot be read, and why) and ends with exit code 1; not started
# from a terminal, it shows the message in a box as well. A FIFO in place of a data file counts
# as a missing file and never holds the start up.
source "$(dirname "$0")/support/xvfb.bash"
need python3

make_scratch
[ -s "$data/TESSAVIR.DAT" ] || fail "no data set in $data"
start_display

# damage NAME FOLDER: the built data set in FOLDER with the damage NAME done to it.
damage() {
    local folder=$2
    mkdir "$folder"
    cp "$data/TESSAVIR.DAT" "$data/TESSAVIR.CHR" "$data/TESSAVIR.SIM" "$folder/"
    case $1 in
        strokes-0xff)  # every byte of the traditional strokes 0xFF
            python3 -c 'import sys; n = len(open(sys.argv[1], "rb").read()); open(sys.argv[1], "wb").write(b"\xff" * n)' \
                "$folder/TESSAVIR.CHR" ;;
        cut-record)  # the character file cut in the middle of its last record
            truncate -s -70 "$folder/TESSAVIR.DAT" ;;
        fifo)  # a FIFO nobody writes to in place of the character file
            rm "$folder/TESSAVIR.DAT" && mkfifo "$folder/TESSAVIR.DAT" ;;
        link-loop)  # the simplified strokes a link that leads back to itself
            rm "$folder/TESSAVIR.SIM" && ln -s TESSAVIR.SIM "$folder/TESSAVIR.SIM" ;;
    esac
}

while read -r name message; do
    folder="$WT_SCRATCH/$name"
    damage "$name" "$folder"
    run_program "$folder" "$program" N
    box=$(find_message_box 20)
    [ -n "$box" ] || fail "$name: no message box (stderr: $(cat "$WT_SCRATCH/stderr"))"
    [ -z "$(find_window 640 480 1)" ] || fail "$name: the program window is still open"
    if [ "$name" = strokes-0xff ]; then
        xdotool windowmove --sync "$box" 0 0 >/dev/null 2>&1
        sleep 0.3
        screenshot "$WT_SCRATCH/box.png"
        [ -z "${KEEP_SCRATCH:-}" ] || echo "message box: $WT_SCRATCH/box.png"
    fi
    press "$box" Return
    rc=$(wait_exit 10)
    [ "$rc" = 1 ] || fail "$name: exit code $rc, expected 1"
    # (Lines of SDL's disk audio driver aside.)
    [ "$(grep -v '^CRITICAL: ' "$WT_SCRATCH/stderr")" = "$message" ] ||
        fail "$name: expected \"$message\", got: $(cat "$WT_SCRATCH/stderr")"
done <<'CASES'
strokes-0xff Error: Damaged file TESSAVIR.CHR
cut-record Error: Damaged file TESSAVIR.DAT
fifo Error: Missing file TESSAVIR.DAT
link-loop Error: Cannot read file TESSAVIR.SIM: Too many levels of symbolic links
CASES
echo "ok"
