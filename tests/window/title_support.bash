# Helpers of the title-screen window tests (source after support/xvfb.bash).
need convert
need python3

# window_origin WINDOW: sets WX, WY to the window's top-left corner on the display.
window_origin() {
    local position
    position=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    read -r WX WY <<<"$position"
    [ -n "$WX" ] || fail "no position of window $1"
}

# colour_at FILE X Y: the colour (#RRGGBB) of window pixel X, Y in a screenshot of the display.
colour_at() {
    convert "$1" -crop "1x1+$((WX + $2))+$((WY + $3))" -depth 8 txt:- |
        sed -n 's/.* \(#[0-9A-F]\{6\}\).*/\1/p'
}

# expect_colour FILE X Y COLOUR WHAT
expect_colour() {
    local got
    got=$(colour_at "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$5: pixel $2, $3 is $got, expected $4"
}

# black_pixels FILE X Y WIDTH HEIGHT: how many pixels of that window rectangle are black.
black_pixels() {
    convert "$1" -crop "$4x$5+$((WX + $2))+$((WY + $3))" -depth 8 txt:- | grep -c '#000000'
}

# close_window WINDOW: sends the window the close request a window manager sends
# (WM_PROTOCOLS / WM_DELETE_WINDOW), through libX11 from Python.
close_window() {
    python3 - "$1" <<'PY' || fail "could not send the close request"
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(XEvent)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}
