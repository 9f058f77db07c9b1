#!/bin/bash
# The practice sheets' figures: how long the sheet maker takes (wall and CPU seconds, peak
# memory, the median of five runs), the size of every lesson's PDF (largest, mean) and of all
# of them, and the pages per lesson.
#
#   bench/sheets_figures.sh <build folder> [<lesson table> <folder of its TESSAVIR.DAT>]
#
# Without the last two it measures the build's own course; with them another one (a longer
# course built elsewhere by the data-set builder), to see the figures it would reach.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
lessons=${2:-$source_dir/lessons/lessons.txt}
data=${3:-$build/data}
tool=$build/tools/sheets/hanvelo_sheets
fonts=/usr/share/fonts/truetype/dejavu
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

times=()
for run in 1 2 3 4 5 6; do
    rm -rf "$out/sheets"
    /usr/bin/time -f "%e %U %S %M" -o "$out/time" "$tool" --lessons "$lessons" \
        --strokes "$source_dir/node_modules/hanzi-writer-data" --data "$data" \
        --font "$fonts/DejaVuSans.ttf" --bold-font "$fonts/DejaVuSans-Bold.ttf" \
        --version bench --date 2026-12-24T00:00:00 --out "$out/sheets" >/dev/null
    [ "$run" -gt 1 ] && times+=("$(cat "$out/time")")  # the first run warms the caches
done
printf '%s\n' "${times[@]}" | sort -n | awk 'NR == 3 {
    printf "sheet maker, median of 5: %.2f s wall, %.2f s CPU, %d MB peak\n", $1, $2 + $3, $4 / 1024 }'

lesson_count=$(ls "$out/sheets"/*.pdf | wc -l)
total=$(cat "$out/sheets"/*.pdf | wc -c)
largest=$(ls -S "$out/sheets"/*.pdf | head -1)
echo "sheets: $lesson_count PDF files, $((total / 1024)) KB in all," \
     "$((total / lesson_count / 1024)) KB a file on average"
echo "largest: $(basename "$largest"), $(($(stat -c %s "$largest") / 1024)) KB"
for f in "$out/sheets"/*.pdf; do pdfinfo "$f" | awk '/^Pages:/ { print $2 }'; done |
    sort -n | uniq -c | awk '{ printf "%d files of %d pages\n", $1, $2 }'
