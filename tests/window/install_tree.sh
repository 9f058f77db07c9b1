#!/bin/bash
# `cmake --install` puts the program, its data folder, the launcher, the desktop entry and the
# icon in place; the installed program is the built one byte for byte (its integrity trailer
# intact), and the launcher, started from any folder, runs it in the data folder: the title
# screen shows and Esc ends it with exit code 0.
source "$(dirname "$0")/support/xvfb.bash"
build=$(readlink -f "${3:-}")

make_scratch
prefix="$WT_SCRATCH/prefix"
cmake --install "$build" --prefix "$prefix" >"$WT_SCRATCH/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$WT_SCRATCH/install.log")"

share="$prefix/share/hanvelo"
for f in bin/hanvelo lib/hanvelo/hanvelo share/applications/hanvelo.desktop \
    share/icons/hicolor/128x128/apps/hanvelo.png; do
    [ -s "$prefix/$f" ] || fail "not installed: $f"
done
for f in TESSAVIR.DAT TESSAVIR.CHR TESSAVIR.SIM COPYING NOTICE; do
    [ -s "$share/$f" ] || fail "not in the data folder: $f"
done
[ -x "$prefix/bin/hanvelo" ] || fail "the launcher is not executable"
cmp -s "$program" "$prefix/lib/hanvelo/hanvelo" || fail "the installed program differs from the built one"
for f in TESSAVIR.DAT TESSAVIR.CHR TESSAVIR.SIM; do
    cmp -s "$data/$f" "$share/$f" || fail "the installed $f differs from the built one"
done
[ "$(identify -format '%m %wx%h' "$prefix/share/icons/hicolor/128x128/apps/hanvelo.png")" = "PNG 128x128" ] ||
    fail "the icon is not a 128 x 128 PNG"
grep -qx 'Exec=.*/bin/hanvelo' "$prefix/share/applications/hanvelo.desktop" ||
    fail "the desktop entry does not start the launcher"
grep -qx 'Icon=hanvelo' "$prefix/share/applications/hanvelo.desktop" || fail "the desktop entry names no icon"

start_display
mkdir "$WT_SCRATCH/elsewhere"
run_program "$WT_SCRATCH/elsewhere" "$prefix/bin/hanvelo" N
program_window
sleep 1
[ ! -s "$WT_SCRATCH/rc" ] || fail "the program ended: $(cat "$WT_SCRATCH/stdout")"
press "$win" Escape
rc=$(wait_exit 15)
[ "$rc" = 0 ] || fail "exit code $rc after Esc, expected 0 (stdout: $(cat "$WT_SCRATCH/stdout"))"
echo "ok"
