#!/usr/bin/env bash
# HANVELO: set up, build, and start the tutor or run its tests.
#
#   ./hanvelo.sh [N]     install what running needs, build the program and its data, start the
#                        tutor ("N": no start-up tunes)
#   ./hanvelo.sh test    install what the tests need as well, build everything, run the whole
#                        test suite: the headless tests, the window tests under Xvfb, the browser
#                        test, and in a clang build with AddressSanitizer and
#                        UndefinedBehaviorSanitizer the headless tests, three window tests and
#                        the fuzz targets (their seeds, then a few seconds of fuzzing each)
#   ./hanvelo.sh gallery install what is missing, build, render every screen to build/gallery/
#   ./hanvelo.sh web     install what the browser build needs, build the web page into
#                        build-web/site/ and serve it on http://127.0.0.1:8000/ (HANVELO_PORT, or
#                        the next free port when 8000 is taken)
#   ./hanvelo.sh deb     install what the package needs, build, make the Debian package
#                        build/hanvelo_<version>_<arch>.deb
#   ./hanvelo.sh fuzz [SECONDS]  build the fuzz targets (clang 14) into build-fuzz/ and run each
#                        for SECONDS (default 60), four at a time; what they find stays in
#                        build-fuzz/tests/fuzz/found/, a failing input in build-fuzz/tests/fuzz/
#
# Settings: HANVELO_BUILD_DIR (default build), HANVELO_SANITIZE_BUILD_DIR (default
# build-sanitize), HANVELO_WEB_BUILD_DIR (default build-web), HANVELO_JOBS (parallel compile
# jobs, default 4), HANVELO_PORT (the web page's port). apt-get's output goes to apt.log in the
# build folder; one line per step is shown.
set -euo pipefail

cd "$(dirname "$(readlink -f "$0")")"
build=${HANVELO_BUILD_DIR:-build}
sanitize_build=${HANVELO_SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${HANVELO_JOBS:-4}
web_build=${HANVELO_WEB_BUILD_DIR:-build-web}
fuzz_build=${HANVELO_FUZZ_BUILD_DIR:-build-fuzz}

# Debian 12 packages, for a minimal system (debootstrap --variant=minbase) upwards.
# Building and running: compiler and build tools, the libraries, the font, Unihan and Jyutping
# sources of the data set; ca-certificates for npm's download of the stroke data.
run_packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libbz2-dev
              nlohmann-json3-dev hershey-fonts-data console-data unicode-data
              rime-data-jyut6ping3 ca-certificates libcairo2-dev libqpdf-dev fonts-dejavu-core)
# The Debian package (cpack -G DEB): dpkg-shlibdeps of dpkg-dev finds the libraries it depends on,
# and CPack's Debian generator asks `file` what each installed file is.
deb_packages=(dpkg-dev file)
# The tests besides: GoogleTest and Google Benchmark, the X server the window tests run the
# program on (with the core fonts SDL's message box draws its text with), their tools for
# keys, window properties, screenshots and sound, the checkers of the installed tree, and clang-format for the format check.
# dpkg-dev and file as well, so that `cpack -G DEB` works in the tested build folder.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xfonts-base xdotool x11-utils imagemagick
               python3 clang-format desktop-file-utils appstream "${deb_packages[@]}"
               qpdf poppler-utils)

# The browser build: Debian's emscripten (its system libraries come built with the package),
# python3 to serve the page; the browser tests drive Debian's chromium.
web_packages=(emscripten python3)

# The fuzz targets: clang 14 with libFuzzer and the sanitizer runtimes.
fuzz_packages=(clang-14 libclang-rt-14-dev)

usage() {
    cat >&2 <<'EOF'
usage: ./hanvelo.sh [N]      install what running needs, build, start the tutor
                             (N: without the start-up tunes)
       ./hanvelo.sh test     install and build everything, run the whole test suite
       ./hanvelo.sh gallery  build and render every screen to build/gallery/
       ./hanvelo.sh web      build the web page and serve it on http://127.0.0.1:8000/
                             (HANVELO_PORT, or the next free port when 8000 is taken)
       ./hanvelo.sh deb      build the Debian package build/hanvelo_<version>_<arch>.deb
       ./hanvelo.sh fuzz [SECONDS]  build the fuzz targets and run each for SECONDS (60)
EOF
    exit 2
}

say() { printf '\033[1mhanvelo:\033[0m [%3d s] %s\n' "$SECONDS" "$*"; }

# install_packages PACKAGE...: installs those not installed yet (through sudo when not root),
# and npm when there is none on the path. apt-get's output goes to apt.log in the build folder;
# each step shows one line, and a failing step the end of its output.
install_packages() {
    local missing=()
    # npm may come from elsewhere than Debian (e.g. a nodejs package that bundles it).
    command -v npm >/dev/null || missing+=(npm)
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            say "please install as root: apt-get install ${missing[*]}"
            exit 1
        fi
        as_root=(sudo)
    fi
    mkdir -p "$build"
    local log="$build/apt.log"
    say "installing ${missing[*]} and what they need (apt-get's output: $log)"
    say "apt-get update"
    apt_step "$log" "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q update
    say "apt-get install: downloading and unpacking"
    apt_step "$log" "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q install -y \
        --no-install-recommends "${missing[@]}"
    say "installed: $(apt_summary "$log")"
}

# apt_step LOG COMMAND...: runs the command with its output appended to LOG; on failure shows
# the end of that output and ends the script.
apt_step() {
    local log=$1
    shift
    local start=0
    [ -f "$log" ] && start=$(wc -l <"$log")
    echo "\$ ${*}" >>"$log"
    if ! "$@" >>"$log" 2>&1 </dev/null; then
        tail -n +"$((start + 2))" "$log" | tail -n 20 >&2
        say "apt-get FAILED (its whole output: $log)"
        exit 1
    fi
}

# apt_summary LOG: what the last apt-get install of LOG did, in one line: the number of
# packages, the download and the disk space.
apt_summary() {
    local count download disk
    count=$(sed -n 's/^[0-9]* upgraded, \([0-9]*\) newly installed.*/\1/p' "$1" | tail -n 1)
    download=$(sed -n 's/^Need to get \([^ ]* [kMG]*B\)\(\/[^ ]* [kMG]*B\)\{0,1\} of archives.*/\1/p' "$1" | tail -n 1)
    disk=$(sed -n 's/^After this operation, \([^ ]* [kMG]*B\) of additional disk space.*/\1/p' "$1" | tail -n 1)
    echo "${count:-?} packages, ${download:-nothing} downloaded, ${disk:-no more} on disk"
}

install_node_modules() {
    # The stroke data comes from the npm package pinned in package-lock.json.
    if ! npm ls --offline >/dev/null 2>&1; then
        say "installing the pinned stroke data (npm ci)"
        npm ci --no-audit --no-fund
    fi
}

# configure DIR [CMAKE ARGS...]
configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@"
}

# setup_for_running TARGET...: what running needs, and only the targets named (the program and
# its data, the gallery): no tests or benchmarks. A build folder the tests have been set up in
# keeps its settings.
setup_for_running() {
    install_packages "${run_packages[@]}"
    install_node_modules
    if [ -f "$build/CMakeCache.txt" ]; then
        configure "$build"
    else
        configure "$build" -DHANVELO_BUILD_TESTS=OFF -DHANVELO_BUILD_BENCH=OFF
    fi
    cmake --build "$build" -j "$jobs" --target "$@"
}

setup_for_testing() {
    install_packages "${run_packages[@]}" "${test_packages[@]}"
    install_node_modules
    configure "$build" -DHANVELO_BUILD_TESTS=ON -DHANVELO_BUILD_BENCH=ON
    cmake --build "$build" -j "$jobs"
}

# build_web: the web page in $web_build/site, from the desktop build's fonts and data set.
build_web() {
    # emscripten's tools need Debian's node modules (acorn), whichever node runs them.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    emcmake cmake -S web -B "$web_build" -DHANVELO_NATIVE_BUILD_DIR="$PWD/$build" >/dev/null
    cmake --build "$web_build" -j "$jobs"
}

# build_fuzz: the fuzz targets in $fuzz_build, instrumented by clang 14.
build_fuzz() {
    install_packages "${run_packages[@]}" "${fuzz_packages[@]}"
    install_node_modules
    configure "$fuzz_build" -DHANVELO_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 \
        -DCMAKE_CXX_COMPILER=clang++-14 -DHANVELO_BUILD_TESTS=OFF -DHANVELO_BUILD_BENCH=OFF
    cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
}

# build_sanitize: the program, its data, the tests and the fuzz targets with AddressSanitizer and
# UndefinedBehaviorSanitizer in $sanitize_build (no benchmarks), by clang 14: the fuzz targets
# need it, and so the library is instrumented once for both. A folder an older version of this
# script configured for g++ is set up afresh.
build_sanitize() {
    if [ -f "$sanitize_build/CMakeCache.txt" ] &&
        ! grep -q '^HANVELO_FUZZ:BOOL=ON' "$sanitize_build/CMakeCache.txt"; then
        rm -rf "$sanitize_build"
    fi
    configure "$sanitize_build" -DHANVELO_SANITIZE=ON -DHANVELO_FUZZ=ON -DHANVELO_BUILD_BENCH=OFF \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
    cmake --build "$sanitize_build" -j "$jobs"
}

# in_background NAME NICENESS: runs NAME (a build function) as a background job at that lower CPU
# priority, its output in NAME.log in the scratch folder; sets background_pid. The tests in the
# foreground keep the CPU whenever they want it, so their timing is as without the build.
in_background() {
    (
        renice -n "$2" -p "$BASHPID" >/dev/null
        "$1" >"$background_logs/$1.log" 2>&1
    ) &
    background_pid=$!
}

# finish_background NAME PID: waits for that build, shows its output and returns its status.
finish_background() {
    local result=0
    wait_showing "the $1" "$2" "$background_logs/$1.log" || result=$?
    cat "$background_logs/$1.log"
    [ $result -eq 0 ] || say "$1 FAILED"
    return $result
}

# wait_showing WHAT PID LOG: waits for process PID and returns its status; while it runs, says
# every 20 s how far it has come by its output in LOG (a build's percentage, the tests done).
wait_showing() {
    local next=$((SECONDS + 20))
    while kill -0 "$2" 2>/dev/null; do
        if [ "$SECONDS" -ge "$next" ]; then
            say "waiting for $1: $(progress_of "$3")"
            next=$((SECONDS + 20))
        fi
        sleep 1
    done
    wait "$2"
}

# progress_of LOG: how far the group of LOG has come by its last lines: a build's percentage,
# the tests done, else "running".
progress_of() {
    local last
    last=$(tail -n 5 "$1" 2>/dev/null | grep -aoE '^\[ *[0-9]+%\]|^ *[0-9]+/[0-9]+ Test' | tail -n 1 | tr -d '[] ')
    case "$last" in
        100%) echo "built, running" ;;
        *%) echo "$last built" ;;
        *Test) echo "${last%Test} tests done" ;;
        *) echo "running" ;;
    esac
}

# start_background_build: the sanitizer build compiles while the main build leaves cores free and
# while the first tests run (the window and browser tests mostly wait on the program). apt-get
# may not run twice at once, so whatever the later steps need is installed first.
start_background_build() {
    install_packages "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" chromium \
        "${fuzz_packages[@]}"
    install_node_modules
    background_logs=$(mktemp -d)
    trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$background_logs"' EXIT
    in_background build_sanitize 10
    sanitize_pid=$background_pid
}

# Test groups that run side by side: start_group NAME COMMAND... runs the command in the
# background with its output in NAME.log; finish_groups NAME... waits for each in turn, then
# shows its output whole (so that the outputs of groups never mix) and its time. Returns 1 when
# one of them failed.
declare -A group_pid group_start
start_group() {
    local name=$1
    shift
    group_start[$name]=$SECONDS
    "$@" >"$background_logs/$name.log" 2>&1 &
    group_pid[$name]=$!
}
finish_groups() {
    local name result status=0
    for name in "$@"; do
        result=0
        wait_showing "the $name" "${group_pid[$name]}" "$background_logs/$name.log" || result=$?
        say "$name: $(if [ $result -eq 0 ]; then echo passed; else echo FAILED; fi)" \
            "(started at ${group_start[$name]} s)"
        cat "$background_logs/$name.log"
        [ $result -eq 0 ] || status=1
    done
    return $status
}

browser_tests() {
    build_web && node tests/web/browser_test.mjs "$web_build/site" "$build/data" "$web_build/shots"
}

# The window tests of a build folder; they mostly wait on the program, so more of them run at
# once than there are cores. Each folder of tests keeps its own CTest records, so that several
# CTest runs at once never write the same files.
window_tests() {
    ctest --test-dir "$1/tests/window" -L window --output-on-failure -j 8 "${@:2}"
}

# Under the sanitizers, the window tests that go through start-up on a damaged data set and
# through every exercise; LeakSanitizer is told of what libdbus keeps until the process ends.
sanitizer_window_tests() {
    export LSAN_OPTIONS=suppressions=$PWD/tests/window/lsan.supp:print_suppressions=0
    window_tests "$sanitize_build" -R '^window_(startup_damaged_data|exercise_walk_.*)$'
}

run_tests() {
    local status=0
    say "headless tests, window tests and the browser test, side by side"
    start_group "window tests" window_tests "$build"
    start_group "headless tests" \
        ctest --test-dir "$build" -L headless --output-on-failure --timeout 120 -j "$jobs"
    start_group "browser test" browser_tests
    finish_groups "headless tests" "window tests" "browser test" || status=1
    say "the build with AddressSanitizer and UndefinedBehaviorSanitizer"
    if finish_background build_sanitize "$sanitize_pid"; then
        say "with the sanitizers: headless tests, window tests (a damaged data set, a walk" \
            "through every exercise), the fuzz targets' seeds and a few seconds of fuzzing each"
        # The format check reads the sources only: the first run has done it.
        start_group "sanitizer headless tests" ctest --test-dir "$sanitize_build" -L headless \
            -E '^source_format$' --output-on-failure --timeout 300 -j "$jobs"
        start_group "sanitizer window tests" sanitizer_window_tests
        start_group "fuzz targets" \
            ctest --test-dir "$sanitize_build/tests/fuzz" -L fuzz --output-on-failure -j "$jobs"
        finish_groups "sanitizer headless tests" "sanitizer window tests" "fuzz targets" || status=1
    else
        status=1
    fi
    if [ $status -eq 0 ]; then say "all tests passed"; else say "some tests FAILED"; fi
    return $status
}

command=${1:-}
case "$command" in
    test)
        [ $# -eq 1 ] || usage
        start_background_build
        setup_for_testing
        run_tests
        ;;
    gallery)
        [ $# -eq 1 ] || usage
        setup_for_running gallery
        ;;
    web)
        [ $# -eq 1 ] || usage
        install_packages "${web_packages[@]}"
        setup_for_running hanvelo_fonts chardata_files
        build_web
        # HANVELO_PORT, else 8000 or the next free port above it; the server says its address.
        exec python3 tools/serve_site.py "$web_build/site" "${HANVELO_PORT:-8000+}"
        ;;
    deb)
        [ $# -eq 1 ] || usage
        install_packages "${run_packages[@]}" "${deb_packages[@]}"
        install_node_modules
        [ -f "$build/CMakeCache.txt" ] || configure "$build" -DHANVELO_BUILD_TESTS=OFF -DHANVELO_BUILD_BENCH=OFF
        configure "$build"
        cmake --build "$build" -j "$jobs"
        say "cpack -G DEB"
        (cd "$build" && cpack -G DEB)
        deb=$(ls -t "$build"/hanvelo_*.deb | head -n 1)
        case "$deb" in /*) ;; *) deb=./$deb ;; esac
        say "the package: $deb (to install it: sudo apt-get install $deb)"
        ;;
    fuzz)
        [ $# -le 2 ] || usage
        seconds=${2:-60}
        [[ "$seconds" =~ ^[0-9]+$ ]] || usage
        build_fuzz
        fuzz_dir="$PWD/$fuzz_build/tests/fuzz"
        say "fuzzing each target for $seconds s"
        status=0
        for target in "$fuzz_dir"/fuzz_*; do
            name=$(basename "$target")
            name=${name#fuzz_}
            mkdir -p "$fuzz_dir/found/$name"
            echo "$target -max_total_time=$seconds -timeout=20 -rss_limit_mb=1024" \
                "-print_final_stats=1 -artifact_prefix=$fuzz_dir/crash-$name-" \
                "$fuzz_dir/found/$name $PWD/tests/fuzz/corpus/$name >$fuzz_dir/$name.log 2>&1"
        done | xargs -P "$jobs" -I{} sh -c '{}' || status=1
        for log in "$fuzz_dir"/*.log; do
            printf '%-14s %s\n' "$(basename "$log" .log)" \
                "$(grep -E '^stat::number_of_executed_units|^SUMMARY|invariant broken' "$log" | tr '\n' ' ')"
        done
        [ $status -eq 0 ] || say "a fuzz target FAILED: see $fuzz_dir/*.log and crash-*"
        exit $status
        ;;
    "" | N | n)
        [ $# -le 1 ] || usage
        setup_for_running hanvelo chardata_files
        cd "$build/data"
        exec ../hanvelo "$@"
        ;;
    *)
        usage
        ;;
esac
