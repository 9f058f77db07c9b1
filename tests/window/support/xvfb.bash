# Helpers for the window tests: a private Xvfb display, the program started on it in a
# scratch folder, waiting for windows, key presses and screenshots. Source it from a test (run
# as `bash test.sh PROGRAM DATA_DIR BUILD_DIR`), then call start_display. Everything started
# here is stopped when the script exits.

set -u

# The test's arguments as absolute paths: the program, the data folder, the build folder.
program=$(readlink -f "${1:-}")
data=$(readlink -f "${2:-}")

WT_XVFB_PID=""
WT_PROGRAM_PID=""
WT_SCRATCH=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    command -v "$1" >/dev/null 2>&1 || fail "this window test needs '$1', which is not installed"
}

wt_cleanup() {
    if [ -n "$WT_PROGRAM_PID" ] && kill -0 "$WT_PROGRAM_PID" 2>/dev/null; then
        kill "$WT_PROGRAM_PID" 2>/dev/null
        sleep 0.2
        kill -9 "$WT_PROGRAM_PID" 2>/dev/null
    fi
    if [ -n "$WT_XVFB_PID" ]; then
        kill "$WT_XVFB_PID" 2>/dev/null
        wait "$WT_XVFB_PID" 2>/dev/null
    fi
    if [ -n "$WT_SCRATCH" ] && [ -z "${KEEP_SCRATCH:-}" ]; then rm -rf "$WT_SCRATCH"; fi
}
trap wt_cleanup EXIT

# A scratch folder for this test: $WT_SCRATCH.
make_scratch() {
    WT_SCRATCH=$(mktemp -d /tmp/hanvelo-window-XXXXXX) || fail "no scratch folder"
}

# start_display [XVFB ARGS...]: starts Xvfb (1024 x 768, so the window opens at scale 1) on a
# display number the server picks itself among the free ones, so that window tests can run side
# by side, and exports DISPLAY. Extra arguments go to Xvfb (e.g. `-fp built-ins`: no core fonts).
start_display() {
    need Xvfb
    need xdotool
    local fifo n="" i
    [ -n "$WT_SCRATCH" ] || make_scratch
    fifo="$WT_SCRATCH/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo" || fail "no fifo for Xvfb"
    # -noreset: the server would otherwise reset when its last client (the check below) leaves,
    # and a program connecting during the reset, on a busy machine, finds no display.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$fifo" >"$WT_SCRATCH/xvfb.log" 2>&1 &
    WT_XVFB_PID=$!
    read -r -t 20 n <"$fifo"
    rm -f "$fifo"
    [ -n "$n" ] || fail "could not start Xvfb: $(tail -n 3 "$WT_SCRATCH/xvfb.log")"
    export DISPLAY=":$n"
    for i in $(seq 1 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        kill -0 "$WT_XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    fail "Xvfb on $DISPLAY does not answer"
}

# stop_display: ends the Xvfb started by start_display.
stop_display() {
    if [ -n "$WT_XVFB_PID" ]; then
        kill "$WT_XVFB_PID" 2>/dev/null
        wait "$WT_XVFB_PID" 2>/dev/null
    fi
    WT_XVFB_PID=""
}

# The settings every window test runs the program with: the pointer follows the desktop
# pointer, sound goes to a file (or nowhere).
export HANVELO_MOUSE=absolute
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=/dev/null

# run_program FOLDER PROGRAM [ARGS...]: starts the program in FOLDER in the background, with
# standard input not a terminal; its output goes to $WT_SCRATCH/stdout and stderr, its exit
# code to $WT_SCRATCH/rc when it ends. Sets WT_PROGRAM_PID.
run_program() {
    local folder=$1
    shift
    rm -f "$WT_SCRATCH/rc"
    (
        cd "$folder" || exit 99
        timeout 60 "$@" </dev/null >"$WT_SCRATCH/stdout" 2>"$WT_SCRATCH/stderr"
        echo $? >"$WT_SCRATCH/rc"
    ) &
    WT_PROGRAM_PID=$!
}

# wait_exit SECONDS: waits for the program started by run_program to end; prints its exit code.
wait_exit() {
    local limit=$(($1 * 10)) i
    for i in $(seq 1 "$limit"); do
        if [ -s "$WT_SCRATCH/rc" ]; then
            wait "$WT_PROGRAM_PID" 2>/dev/null
            WT_PROGRAM_PID=""
            cat "$WT_SCRATCH/rc"
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not end within $1 s (stdout: $(cat "$WT_SCRATCH/stdout" 2>/dev/null))"
}

# Prints "id WIDTHxHEIGHT" for every visible window titled HANVELO. (Listing all windows and
# asking each for its name also finds SDL's message box, whose UTF-8 title xdotool's name
# search does not match.)
hanvelo_windows() {
    local id
    for id in $(xdotool search --onlyvisible '' 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = HANVELO ] || continue
        echo "$id $(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')"
    done
}

# find_window WIDTH HEIGHT SECONDS: prints the id of a visible window titled HANVELO of that
# size, or nothing when none shows within SECONDS. WIDTH "any": of any size; WIDTH "box": any
# but the program's 640 x 480 window, i.e. a message box.
find_window() {
    local width=$1 height=$2 limit=$(($3 * 10)) i id geometry
    for i in $(seq 1 "$limit"); do
        while read -r id geometry; do
            [ -n "$id" ] || continue
            case "$width" in
                any) ;;
                box) [ -n "$geometry" ] && [ "$geometry" != "640x480" ] || continue ;;
                *) [ "$geometry" = "${width}x${height}" ] || continue ;;
            esac
            echo "$id"
            return 0
        done < <(hanvelo_windows)
        sleep 0.1
    done
    return 0
}

# find_message_box SECONDS: prints the id of a message box titled HANVELO, or nothing.
find_message_box() {
    find_window box box "$1"
}

# program_window: waits for the program's 640 x 480 window; sets win to its id and wx, wy to
# its position on the display.
program_window() {
    win=$(find_window 640 480 30)
    [ -n "$win" ] || fail "no 640 x 480 window (stderr: $(cat "$WT_SCRATCH/stderr"), windows: $(hanvelo_windows | tr '\n' ' '))"
    read -r wx wy <<<"$(xdotool getwindowgeometry "$win" |
        sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
}

# window_shot FILE: the program window's 640 x 480 pixels as they are on the display (after
# program_window).
window_shot() {
    screenshot "$WT_SCRATCH/root.png"
    convert "$WT_SCRATCH/root.png" -crop "640x480+$wx+$wy" +repage "$1"
}

# use_print_folder: screen prints go to $prints, a new folder in the scratch folder.
use_print_folder() {
    prints="$WT_SCRATCH/prints"
    mkdir "$prints" || fail "no print folder"
    export HANVELO_PRINT_DIR="$prints"
}

# colour_at X Y: the colour "RRGGBB" of the program window's pixel (X, Y) as the display shows
# it (after program_window).
colour_at() {
    import -window root -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}

# wait_colour X Y RRGGBB SECONDS: waits until the window's pixel (X, Y) has that colour; false
# when it does not within SECONDS.
wait_colour() {
    local until=$(($(date +%s%N) + $4 * 1000000000))
    while [ "$(date +%s%N)" -lt $until ]; do
        [ "$(colour_at "$1" "$2")" = "$3" ] && return 0
        sleep 0.05
    done
    return 1
}

# open_lesson_menu N: from the title screen (after program_window) to lesson N's menu, each
# step once the screen before it shows: the title's light-red frame, the white page of the
# lesson prompt, the grey button "Ende" of the menu. (In relative mouse mode the window holds
# the pointer already; moving it would move the program's pointer.)
open_lesson_menu() {
    wait_colour 2 2 FF5555 20 || fail "no title screen (its frame)"
    if [ "${HANVELO_MOUSE:-}" = absolute ]; then press "$win" Return; else xdotool key Return; fi
    wait_colour 2 2 FFFFFF 20 || fail "the title screen did not end after Enter"
    xdotool type --delay 50 "$1"
    xdotool key Return
    wait_colour 15 15 AAAAAA 20 || fail "no menu of lesson $1"
}

# wait_print FOLDER N: waits for the screen print number N in FOLDER (HANVELO_PRINT_DIR) and
# prints its path.
wait_print() {
    local file i
    file="$1/$(printf 'hanvelo-%04d.png' "$2")"
    for i in $(seq 1 50); do
        [ -s "$file" ] && identify "$file" >/dev/null 2>&1 && { echo "$file"; return 0; }
        sleep 0.1
    done
    fail "no print $file (prints: $(ls "$1"))"
}

# differing A B: the bounding box "WxH+X+Y" of the pixels in which two images differ.
differing() {
    convert "$1" "$2" -compose difference -composite -threshold 0 -format '%@' info:
}

# pointer_at: "X Y", where the program's pointer is in the picture, from the window against the
# frame buffer (a screen print; after use_print_folder and program_window).
pointer_at() {
    local next
    next=$(($(ls "$prints" | wc -l) + 1))
    window_shot "$WT_SCRATCH/shot.png"
    xdotool key Print
    convert "$(wait_print "$prints" $next)" -sample 25% "$WT_SCRATCH/frame.png"
    differing "$WT_SCRATCH/shot.png" "$WT_SCRATCH/frame.png" | sed 's/^[0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\)$/\1 \2/'
}

# move_by DX DY: moves the hand by (DX, DY) device pixels and gives the program a moment.
move_by() {
    xdotool mousemove_relative -- "$1" "$2"
    sleep 0.3
}

# press WINDOW KEY...: moves the pointer into the window (it gets the keyboard) and types the
# keys (xdotool key names).
press() {
    local id=$1
    shift
    xdotool mousemove --window "$id" 20 20 >/dev/null 2>&1
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
    xdotool key --clearmodifiers "$@"
}

# screenshot FILE: the whole display as PNG.
screenshot() {
    need import
    import -window root "$1" || fail "no screenshot"
}

# expect_text FILE TEXT: FILE contains TEXT literally.
expect_text() {
    grep -qF -- "$2" "$1" || fail "expected \"$2\" in $(basename "$1"), got: $(cat "$1")"
}

# click_menu_button TOP HEIGHT: clicks the first light-grey button box of the menu's left column
# that lies between window rows TOP and TOP + HEIGHT (after program_window), found on a
# screenshot, with a press and release 0.1 s apart.
click_menu_button() {
    local box bx by
    screenshot "$WT_SCRATCH/menu.png"
    box=$(convert "$WT_SCRATCH/menu.png" -crop "60x$2+$wx+$((wy + $1))" -depth 8 txt:- |
        awk -F'[,: ]+' -v g=": (170,170,170)" -v top="$1" 'index($0, g) { print $1, $2 + top; exit }')
    [ -n "$box" ] || fail "no menu button between rows $1 and $(($1 + $2))"
    read -r bx by <<<"$box"
    xdotool mousemove --window "$win" $((bx + 8)) $((by + 8))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 1
}

# leave_program: Esc three times (menu, lesson prompt, title screen), each once the screen
# before it has gone; the program must end with exit code 0.
leave_program() {
    local rc
    xdotool key Escape
    wait_colour 15 15 FFFFFF 10 || fail "the lesson menu did not end after Esc"
    xdotool key Escape
    wait_colour 2 2 FF5555 10 || fail "no title screen after Esc on the lesson prompt"
    xdotool key Escape
    rc=$(wait_exit 15)
    [ "$rc" = 0 ] || fail "exit code $rc, expected 0"
    echo "ok"
}

# section_offset FILE NAME: the file offset (decimal) of the ELF section NAME, e.g. .text.
section_offset() {
    local hex
    hex=$(readelf -SW "$1" | sed -n "s/.* $(printf '%s' "$2" | sed 's/\./\\./g') *[A-Z_]* *[0-9a-f]* \([0-9a-f]*\) .*/\1/p" | head -n 1)
    [ -n "$hex" ] || fail "no section $2 in $1"
    echo $((0x$hex))
}

# flip_byte FILE OFFSET: changes the byte at OFFSET in place (xor 0x5A).
flip_byte() {
    local byte
    byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    [ -n "$byte" ] || fail "no byte $2 in $1"
    printf "$(printf '\\%03o' $((byte ^ 0x5A)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
