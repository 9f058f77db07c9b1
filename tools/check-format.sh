#!/bin/sh
# Fails when a C++ source of the repository is not as the project's clang-format (.clang-format
# at the root) writes it, and names those files. Usage: tools/check-format.sh [CLANG_FORMAT]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
format=${1:-clang-format}
if ! command -v "$format" >/dev/null 2>&1; then
    echo "check-format: $format not found" >&2
    exit 1
fi
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git ls-files -- '*.cpp' '*.h'; }
else
    list() { find src tests tools bench -name '*.cpp' -o -name '*.h'; }
fi
# One clang-format for all files (a process per file took most of the time): --dry-run reports
# each change it would make as "FILE:LINE:COLUMN: error: code should be clang-formatted".
report=$(list | tr '\n' '\0' | xargs -0 "$format" --style=file --dry-run -Werror 2>&1) || true
unformatted=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    echo "Not formatted as clang-format writes them (run clang-format -i on them):"
    printf '  %s\n' $unformatted
    exit 1
fi
if [ -n "$report" ]; then
    printf '%s\n' "$report"
    exit 1
fi
echo "$(list | wc -l) C++ sources formatted"
