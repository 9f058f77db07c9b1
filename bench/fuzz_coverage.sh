#!/bin/bash
# Line coverage of src/ by the fuzz corpora, per folder: builds the fuzz targets with clang's
# source-based coverage into build-fuzz-cov/, replays the seed corpora (and, when there, what
# ./hanvelo.sh fuzz found and kept in build-fuzz/tests/fuzz/found/) once through each target,
# and sums llvm-cov's per-file line counts by folder of src/.
#
#   bench/fuzz_coverage.sh [seeds]    "seeds": the committed seed corpora only
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
build=build-fuzz-cov
jobs=${HANVELO_JOBS:-4}
only_seeds=${1:-}

for tool in clang++-14 llvm-profdata-14 llvm-cov-14; do
    command -v $tool >/dev/null || { echo "needs $tool (Debian clang-14, llvm-14)" >&2; exit 1; }
done
cmake -S . -B "$build" -DHANVELO_FUZZ=ON -DHANVELO_FUZZ_COVERAGE=ON -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DHANVELO_BUILD_TESTS=OFF -DHANVELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets >/dev/null

profiles="$PWD/$build/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"
objects=()
for target in "$build"/tests/fuzz/fuzz_*; do
    name=$(basename "$target")
    name=${name#fuzz_}
    dirs=("$PWD/tests/fuzz/corpus/$name")
    found="$PWD/build-fuzz/tests/fuzz/found/$name"
    [ -z "$only_seeds" ] && [ -d "$found" ] && dirs+=("$found")
    inputs=$(find "${dirs[@]}" -type f | wc -l)
    LLVM_PROFILE_FILE="$profiles/$name-%p.profraw" "$target" -runs=0 "${dirs[@]}" >/dev/null 2>&1
    echo "fuzz_$name: $inputs inputs replayed"
    objects+=(-object "$PWD/$target")
done
llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$profiles/all.profdata"

# Per file: lines and lines missed; summed by the folder under src/.
llvm-cov-14 report -instr-profile="$profiles/all.profdata" "${objects[@]:1}" \
    "$PWD/src" 2>/dev/null |
    awk -v root="$PWD/src/" '
        index($1, root) == 1 || $1 ~ /^[a-z_]+\/[^ ]+\.(cpp|h)$/ {
            file = $1; sub(root, "", file)
            split(file, part, "/"); folder = part[1]
            # Columns: regions, missed, cover, functions, missed, executed, lines, missed, cover, ...
            lines[folder] += $8; missed[folder] += $9
            all += $8; allMissed += $9
        }
        END {
            printf "%-12s %7s %7s %7s\n", "src/", "lines", "covered", "share"
            for (f in lines) printf "%-12s %7d %7d %6.1f%%\n", f, lines[f], lines[f] - missed[f], 100 * (lines[f] - missed[f]) / lines[f] | "sort"
            close("sort")
            printf "%-12s %7d %7d %6.1f%%\n", "all", all, all - allMissed, 100 * (all - allMissed) / all
        }'
