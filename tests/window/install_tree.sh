#!/bin/bash
# `cmake --install` into three kinds of prefix -- a home folder's ~/.local, /usr under DESTDIR
# (stripped, as a package is) and a folder whose name has a space -- puts the program, its data
# folder, the launcher, the desktop entry, the icons at every size, the AppStream metainfo, the
# manual page and the documents in place. The desktop entry and the metainfo validate, and the
# command of the desktop entry, started from any folder, opens the program's window (with its
# icon set); Esc ends it with exit code 0.
source "$(dirname "$0")/support/xvfb.bash"
build=$(readlink -f "${3:-}")
need desktop-file-validate
need appstreamcli
need xprop

make_scratch
start_display
mkdir "$WT_SCRATCH/elsewhere"

# install_and_start LABEL ROOT PREFIX [INSTALL ARGS...]: installs to ROOT (DESTDIR) + PREFIX,
# checks the tree and starts the desktop entry's command.
install_and_start() {
    local label=$1 root=$2 prefix=$3
    shift 3
    local tree="$root$prefix"
    DESTDIR="$root" cmake --install "$build" --prefix "$prefix" "$@" >"$WT_SCRATCH/install.log" 2>&1 ||
        fail "$label: cmake --install failed: $(tail -n 5 "$WT_SCRATCH/install.log")"

    # install_manifest.txt names every file installed, so that an uninstall by it leaves none.
    diff <(find "$tree" -type f -printf '%P\n' | sed "s|^|$prefix/|" | sort) <(sort "$build/install_manifest.txt") >"$WT_SCRATCH/manifest.diff" ||
        fail "$label: install_manifest.txt is not the installed files (< installed, > listed): $(cat "$WT_SCRATCH/manifest.diff")"

    local f size
    for f in bin/hanvelo lib/hanvelo/hanvelo share/applications/hanvelo.desktop \
        share/metainfo/org.hanvelo.hanvelo.metainfo.xml share/man/man1/hanvelo.1.gz \
        share/doc/hanvelo/README.md share/doc/hanvelo/NOTICE share/doc/hanvelo/copyright \
        share/doc/hanvelo/changelog.gz share/doc/hanvelo/LICENSES/ARPHICPL.TXT \
        share/hanvelo/TESSAVIR.DAT share/hanvelo/TESSAVIR.CHR share/hanvelo/TESSAVIR.SIM \
        share/hanvelo/COPYING share/hanvelo/NOTICE; do
        [ -s "$tree/$f" ] || fail "$label: not installed: $f"
    done
    [ -x "$tree/bin/hanvelo" ] || fail "$label: the launcher is not executable"
    for f in TESSAVIR.DAT TESSAVIR.CHR TESSAVIR.SIM; do
        cmp -s "$data/$f" "$tree/share/hanvelo/$f" || fail "$label: the installed $f differs from the built one"
    done
    for size in 16 32 48 64 128 256; do
        f="$tree/share/icons/hicolor/${size}x${size}/apps/hanvelo.png"
        [ "$(identify -format '%m %wx%h' "$f" 2>/dev/null)" = "PNG ${size}x${size}" ] ||
            fail "$label: no ${size} x ${size} PNG icon"
    done
    desktop-file-validate "$tree/share/applications/hanvelo.desktop" >"$WT_SCRATCH/validate.log" 2>&1 ||
        fail "$label: the desktop entry does not validate: $(cat "$WT_SCRATCH/validate.log")"
    appstreamcli validate --no-net "$tree/share/metainfo/org.hanvelo.hanvelo.metainfo.xml" \
        >"$WT_SCRATCH/validate.log" 2>&1 ||
        fail "$label: the metainfo does not validate: $(cat "$WT_SCRATCH/validate.log")"
    grep -qx 'Icon=hanvelo' "$tree/share/applications/hanvelo.desktop" || fail "$label: no icon named"
    grep -q '^Keywords=' "$tree/share/applications/hanvelo.desktop" || fail "$label: no keywords"
    zcat "$tree/share/man/man1/hanvelo.1.gz" | grep -q '^\.SH ENVIRONMENT' || fail "$label: manual page without its environment"

    # The command as the desktop runs it: a bare name through the search path, or a full path,
    # quoted where it has a space.
    local exec
    exec=$(sed -n 's/^Exec=//p' "$tree/share/applications/hanvelo.desktop")
    case "$exec" in
        \"*\") exec=${exec#\"}; exec=${exec%\"} ;;
    esac
    echo "$label: Exec=$exec"
    PATH="$tree/bin:$PATH" run_program "$WT_SCRATCH/elsewhere" "$exec" N
    program_window
    if [ "$label" = ".local" ]; then
        xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window sets no 64 x 64 icon"
    fi
    press "$win" Escape
    local rc
    rc=$(wait_exit 15)
    [ "$rc" = 0 ] || fail "$label: exit code $rc after Esc, expected 0 (stderr: $(cat "$WT_SCRATCH/stderr"))"
}

home="$WT_SCRATCH/home"
install_and_start .local "" "$home/.local"
cmp -s "$program" "$home/.local/lib/hanvelo/hanvelo" || fail "the installed program differs from the built one"
[ "$(sed -n 's/^Exec=//p' "$home/.local/share/applications/hanvelo.desktop")" = "$home/.local/bin/hanvelo" ] ||
    fail "the desktop entry of ~/.local does not name its launcher by its full path"

install_and_start "/usr, DESTDIR, stripped" "$WT_SCRATCH/root" /usr --strip
[ "$(sed -n 's/^Exec=//p' "$WT_SCRATCH/root/usr/share/applications/hanvelo.desktop")" = hanvelo ] ||
    fail "the desktop entry of /usr does not run the launcher by its name"
readelf -SW "$WT_SCRATCH/root/usr/lib/hanvelo/hanvelo" | grep -q ' \.symtab ' && fail "--strip did not strip the program"

install_and_start "a folder with a space" "" "$WT_SCRATCH/opt dir"
echo "ok"
