# Helpers for the fresh-machine scripts: a minimal Debian 12 (debootstrap --variant=minbase
# bookworm, from the mirror this machine's apt uses) copied afresh for every run, with /proc,
# /dev and /sys mounted while it is used, and an Xvfb display on this machine that programs in
# the chroot can reach. Run as root. Source it, then call new_chroot.

set -u

CH_BASE=${HANVELO_CHROOT_BASE:-/var/tmp/hanvelo-chroots/base}
CH_DIR=""
CH_XVFB=""
CH_X_MOUNTED=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

say() { printf '\033[1mchroot:\033[0m %s\n' "$*"; }

# The first URI of this machine's Debian sources.
debian_mirror() {
    local uri
    uri=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n 1)
    [ -n "$uri" ] || uri=$(sed -n 's/^deb \(http[^ ]*\) bookworm .*/\1/p' /etc/apt/sources.list 2>/dev/null | head -n 1)
    echo "${uri:-http://deb.debian.org/debian}"
}

ensure_base() {
    [ -x "$CH_BASE/bin/bash" ] && return 0
    command -v debootstrap >/dev/null || fail "debootstrap is not installed"
    say "debootstrap --variant=minbase bookworm $CH_BASE $(debian_mirror)"
    mkdir -p "$(dirname "$CH_BASE")"
    debootstrap --variant=minbase bookworm "$CH_BASE" "$(debian_mirror)" >"$CH_BASE.log" 2>&1 ||
        fail "debootstrap failed: $(tail -n 5 "$CH_BASE.log")"
}

ch_cleanup() {
    [ -n "$CH_X_MOUNTED" ] && umount "$CH_DIR/tmp/.X11-unix" 2>/dev/null
    CH_X_MOUNTED=""
    if [ -n "$CH_DIR" ]; then
        local m
        for m in dev/pts dev sys proc; do umount -l "$CH_DIR/$m" 2>/dev/null; done
    fi
    if [ -n "$CH_XVFB" ]; then
        kill "$CH_XVFB" 2>/dev/null
        wait "$CH_XVFB" 2>/dev/null
        CH_XVFB=""
    fi
    if [ -n "$CH_DIR" ] && [ -z "${KEEP_CHROOT:-}" ]; then rm -rf --one-file-system "$CH_DIR"; fi
}
trap ch_cleanup EXIT

# new_chroot NAME: a fresh copy of the base in $CH_DIR, with this machine's apt sources (the
# same mirrors) and its name servers.
new_chroot() {
    ensure_base
    CH_DIR="$(dirname "$CH_BASE")/$1"
    rm -rf --one-file-system "$CH_DIR"
    cp -a "$CH_BASE" "$CH_DIR"
    rm -f "$CH_DIR/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$CH_DIR/etc/apt/sources.list.d/" 2>/dev/null ||
        echo "deb $(debian_mirror) bookworm main" >"$CH_DIR/etc/apt/sources.list"
    cp /etc/resolv.conf "$CH_DIR/etc/resolv.conf"
    # This machine's own certificate authorities (a network that reaches the npm registry
    # through a proxy of its own), taken in when the chroot installs ca-certificates.
    if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
        mkdir -p "$CH_DIR/usr/local/share/ca-certificates"
        cp /usr/local/share/ca-certificates/*.crt "$CH_DIR/usr/local/share/ca-certificates/"
    fi
    mount -t proc proc "$CH_DIR/proc"
    mount -t sysfs sys "$CH_DIR/sys"
    mount --bind /dev "$CH_DIR/dev"
    mount --bind /dev/pts "$CH_DIR/dev/pts"
    # What a booted system has (systemd-tmpfiles): the X sockets' folder, open to every user.
    mkdir -p "$CH_DIR/tmp/.X11-unix"
    chmod 1777 "$CH_DIR/tmp/.X11-unix"
}

# drop_chroot: unmounts and removes the chroot of new_chroot (unless KEEP_CHROOT is set), so
# that another can follow.
drop_chroot() {
    [ -n "$CH_X_MOUNTED" ] && stop_x
    ch_cleanup
    CH_DIR=""
}

# add_learner: a user "learner" with sudo without a password, as a desktop user has it.
add_learner() {
    in_chroot "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >/dev/null &&
               useradd -m -s /bin/bash learner && echo 'learner ALL=(ALL) NOPASSWD:ALL' >/etc/sudoers.d/learner" ||
        fail "no user"
}

# clone_into_chroot REPO DIR [OWNER]: a clone of REPO at its current commit in the chroot's DIR,
# with REPO's node_modules (the stroke data of an `npm ci` run outside), owned by OWNER.
clone_into_chroot() {
    [ -d "$1/node_modules" ] || fail "no node_modules in $1: run npm ci there first"
    git clone -q "$1" "$CH_DIR$2"
    git -C "$CH_DIR$2" checkout -q "$(git -C "$1" rev-parse HEAD)"
    cp -a "$1/node_modules" "$CH_DIR$2/"
    if [ -n "${3:-}" ]; then in_chroot "chown -R $3:$3 $2"; fi
}

# in_chroot COMMAND...: runs a shell command line in the chroot as root.
in_chroot() {
    chroot "$CH_DIR" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 /bin/bash -c "$*"
}

# start_x: an Xvfb display on this machine (1024 x 768) whose socket the chroot sees; sets
# DISPLAY. stop_x takes the socket away again (the chroot's own X servers need the folder).
start_x() {
    local fifo n=""
    fifo=$(mktemp -u /tmp/hanvelo-chroot-fd.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    CH_XVFB=$!
    read -r -t 20 n <"$fifo"
    rm -f "$fifo"
    [ -n "$n" ] || fail "no Xvfb"
    export DISPLAY=":$n"
    mount --bind /tmp/.X11-unix "$CH_DIR/tmp/.X11-unix"
    CH_X_MOUNTED=1
}

stop_x() {
    umount "$CH_DIR/tmp/.X11-unix"
    CH_X_MOUNTED=""
    kill "$CH_XVFB" 2>/dev/null
    wait "$CH_XVFB" 2>/dev/null
    CH_XVFB=""
}

# wait_hanvelo_window SECONDS [PID]: prints the id of the 640 x 480 HANVELO window once it
# shows; false after SECONDS or when process PID has ended.
wait_hanvelo_window() {
    local i id
    for i in $(seq 1 $(($1 * 5))); do
        [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null && return 1
        for id in $(xdotool search --onlyvisible --name '^HANVELO$' 2>/dev/null); do
            if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 640x480'; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}
