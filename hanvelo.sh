#!/usr/bin/env bash
# HANVELO: set up, build, and start the tutor or run its tests.
#
#   ./hanvelo.sh [N]     install what is missing, build, start the tutor ("N": no start-up tunes)
#   ./hanvelo.sh test    install what is missing, build, run the whole test suite: the headless
#                        tests, the window tests under Xvfb, and the headless tests again in a
#                        build with AddressSanitizer and UndefinedBehaviorSanitizer
#   ./hanvelo.sh gallery install what is missing, build, render every screen to build/gallery/
#
# Settings: HANVELO_BUILD_DIR (default build), HANVELO_SANITIZE_BUILD_DIR (default
# build-sanitize), HANVELO_JOBS (parallel compile jobs, default 4).
set -euo pipefail

cd "$(dirname "$(readlink -f "$0")")"
build=${HANVELO_BUILD_DIR:-build}
sanitize_build=${HANVELO_SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${HANVELO_JOBS:-4}

packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libbz2-dev nlohmann-json3-dev
          hershey-fonts-data console-data unicode-data libgtest-dev libbenchmark-dev
          xvfb xauth xfonts-base xdotool imagemagick python3 ca-certificates)

say() { printf '\033[1mhanvelo:\033[0m %s\n' "$*"; }

install_packages() {
    local missing=()
    # npm may come from elsewhere than Debian (e.g. a nodejs package that bundles it).
    command -v npm >/dev/null || missing+=(npm)
    for p in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            say "please install as root: apt-get install ${missing[*]}"
            exit 1
        fi
        as_root=(sudo)
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}"
}

install_node_modules() {
    # The stroke data comes from the npm package pinned in package-lock.json.
    if ! npm ls --offline >/dev/null 2>&1; then
        say "installing the pinned stroke data (npm ci)"
        npm ci --no-audit --no-fund
    fi
}

build_in() {
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
}

setup_and_build() {
    install_packages
    install_node_modules
    build_in "$build"
}

run_tests() {
    local status=0
    say "headless tests"
    ctest --test-dir "$build" -L headless --output-on-failure --timeout 120 -j "$jobs" || status=1
    say "window tests"
    ctest --test-dir "$build" -L window --output-on-failure || status=1
    say "headless tests with AddressSanitizer and UndefinedBehaviorSanitizer"
    build_in "$sanitize_build" -DHANVELO_SANITIZE=ON -DHANVELO_BUILD_BENCH=OFF
    ctest --test-dir "$sanitize_build" -L headless --output-on-failure --timeout 300 -j "$jobs" || status=1
    if [ $status -eq 0 ]; then say "all tests passed"; else say "some tests FAILED"; fi
    return $status
}

case "${1:-}" in
    test)
        setup_and_build
        run_tests
        ;;
    gallery)
        setup_and_build
        cmake --build "$build" --target gallery
        ;;
    *)
        setup_and_build
        cd "$build/data"
        exec ../hanvelo "$@"
        ;;
esac
