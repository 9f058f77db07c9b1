#!/bin/bash
# With "KORMALE!.CHR" in place of "TESSAVIR.CHR" the program opens its data files and shows
# the title screen in its window; Esc there ends it with exit code 0.
source "$(dirname "$0")/support/xvfb.bash"

make_scratch
start_display
folder="$WT_SCRATCH/data"
mkdir "$folder"
cp "$data/TESSAVIR.DAT" "$data/TESSAVIR.SIM" "$folder/" || fail "no data set in $data"
cp "$data/TESSAVIR.CHR" "$folder/KORMALE!.CHR" || fail "no data set in $data"
run_program "$folder" "$program" N

program_window
sleep 2
[ ! -s "$WT_SCRATCH/rc" ] || fail "the program ended: $(cat "$WT_SCRATCH/stdout")"
[ ! -s "$WT_SCRATCH/stdout" ] || fail "unexpected output: $(cat "$WT_SCRATCH/stdout")"

# Something is drawn in the window: the title page, not a black or empty screen.
screenshot "$WT_SCRATCH/title.png"
mean=$(convert "$WT_SCRATCH/title.png" -crop "640x480+$wx+$wy" -colorspace Gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.2) }' || fail "the window shows nothing (mean brightness $mean)"

press "$win" Escape
rc=$(wait_exit 15)
[ "$rc" = 0 ] || fail "exit code $rc after Esc, expected 0"
echo "ok"
