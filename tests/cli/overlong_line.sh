#!/usr/bin/env bash
# A line over the 16 MiB limit between ordinary lines, on a file and on a
# pipe: the lines before it are taken in bulk, it is cut, marked and skipped
# in its place, and the lines after it are read normally.  10,000 lines
# (several blocks) come before it and a malformed line comes 2,000 lines
# after it, so the line numbers of both messages pin the count of lines
# read in bulk.  Each run must give one output line per input line.
#   overlong_line.sh ORTULA
set -uo pipefail
ortula="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
  for (i = 1; i <= 10000; i++) printf "%.6f %.6f\n", 6 + i / 2000, 50
  printf "9.0 "
  for (i = 0; i < 17 * 1024; i++) printf "%01024d", 1
  printf "\n"
  for (i = 1; i <= 3000; i++)
    if (i == 2000) printf "not a point\r\n"
    else printf "%.6f %.6f\r\n", 6 + i / 1000, 51
}' > "$work/in.txt"

failed=0
check() {  # check LABEL: looks at $work/out and $work/err
  local lines mark
  lines=$(wc -l < "$work/out")
  mark=$(grep -n '^# line longer than' "$work/out" | cut -d: -f1)
  if [[ "$lines" != 13001 || "$mark" != 10001 ]] ||
     ! grep -q ':10001: line longer than 16777216 bytes' "$work/err" ||
     ! grep -q ':12001: field 1 .not. is not a number' "$work/err" ||
     [[ $(grep -c $'\r$' "$work/out") != 3000 ]]; then
    echo "FAIL: $1: $lines output lines, mark at line '$mark'"
    head -c 600 "$work/err"
    failed=1
  fi
}
for threads in 1 3; do
  "$ortula" trans --from geo --to gk3 --threads "$threads" "$work/in.txt" \
    > "$work/out" 2> "$work/err"
  check "file, --threads $threads"
  cat "$work/in.txt" | "$ortula" trans --from geo --to gk3 --threads "$threads" \
    > "$work/out" 2> "$work/err"
  check "pipe, --threads $threads"
done
(( failed )) && exit 1
echo "overlong line: passed"
