#!/usr/bin/env bash
# The converter's threaded pipeline against convertText(), the engine's
# in-process entry point, on the same command lines: standard output,
# messages and exit status must be the same, byte for byte, for every
# thread count, from a file and from a pipe.  The input has a byte-order
# mark, a header row, comments, blank lines, CR LF, quoted fields, decimal
# commas, malformed lines, refused points, results that are not finite and
# a line over the length limit, over many blocks.  The same text in UTF-16
# (either byte order, with its mark) comes back in UTF-16, and cut short at
# an odd byte it stops at the same line.
#   engine_pipeline_identity.sh ORTULA ENGINE_CONVERT
set -uo pipefail
ortula="$1"
engine="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
  srand(5)
  printf "\xEF\xBB\xBF# survey 2026\n"
  print "ID;Lon;Lat;Note\r"
  for (i = 0; i < 30000; i++) {
    k = i % 11
    lon = 6 + 11 * rand(); lat = 46 + 9 * rand()
    if (k == 0) printf "# comment %d\n", i
    else if (k == 1) print ""
    else if (k == 2) printf "P%d;%s;%s;\"quoted; note\"\r\n", i, lon, lat
    else if (k == 3) { s = sprintf("P%d;%.6f;%.6f;comma", i, lon, lat); gsub(/\./, ",", s); print s }
    else if (k == 4) printf "P%d;x%d;50;malformed\n", i, i
    else if (k == 5) printf "P%d;%.6f;95;swapped\n", i, lon
    else if (k == 6) printf "P%d;1e300;50;not finite\n", i
    else if (k == 7) printf "P%d;%.6f\n", i, lon
    else printf "P%d;%.9f;%.9f;ok %d\n", i, lon, lat, i
    if (i == 20000) {
      printf "P-long;9;50;"
      for (j = 0; j < 17 * 1024; j++) printf "%01024d", 7
      printf "\n"
    }
  }
  printf "P-last;9.5;50.5;no line feed"
}' > "$work/in.utf8"
cp "$work/in.utf8" "$work/in.csv"

failed=0
compare() {  # compare LABEL ARGS...: file and pipe, thread counts 1 and 3
  local label="$1"; shift
  "$engine" "$@" "$work/in.csv" > "$work/e.out" 2> "$work/e.err"
  local expected=$?
  for threads in 1 3; do
    "$ortula" "$@" --threads "$threads" "$work/in.csv" > "$work/t.out" 2> "$work/t.err"
    local status=$?
    if [[ $status != "$expected" ]] || ! cmp -s "$work/e.out" "$work/t.out" ||
       ! cmp -s "$work/e.err" "$work/t.err"; then
      echo "FAIL: $label, file, --threads $threads (status $status, expected $expected)"
      diff "$work/e.err" "$work/t.err" | head -5
      failed=1
    fi
    "$ortula" "$@" --threads "$threads" < "$work/in.csv" > "$work/t.out" 2> "$work/t.err"
    sed -e "s|$work/in.csv|<stdin>|" "$work/e.err" > "$work/e-pipe.err"
    if ! cmp -s "$work/e.out" "$work/t.out" || ! cmp -s "$work/e-pipe.err" "$work/t.err"; then
      echo "FAIL: $label, standard input, --threads $threads"
      diff "$work/e-pipe.err" "$work/t.err" | head -5
      failed=1
    fi
  done
  [[ -s "$work/e.out" ]] || { echo "FAIL: $label gave no output"; failed=1; }
}

compare "by header names" trans --from geo --to gk3 --columns Lon,Lat
compare "German, kept input" trans --from geo --to utm --ref-out ed50 --columns 2,3 --keep-input --lang de --skip-lines 1
compare "skip" trans --from geo --to gk3 --id-column --on-error skip --delimiter tab
compare "stop" trans --from geo --to gk3 --id-column --on-error stop
compare "missing column" trans --from geo --to gk3 --columns East,North
# Excel's Unicode Text.  The long line stays out: it makes a 34 MB file.
grep -v '^P-long' "$work/in.utf8" | iconv -f UTF-8 -t UTF-16LE > "$work/in.csv"
compare "UTF-16LE, by header names" trans --from geo --to gk3 --columns Lon,Lat
compare "UTF-16LE, stop" trans --from geo --to gk3 --id-column --on-error stop
grep -v '^P-long' "$work/in.utf8" | iconv -f UTF-8 -t UTF-16BE > "$work/in.csv"
compare "UTF-16BE, German" trans --from geo --to utm --ref-out ed50 --columns 2,3 --lang de
head -c 1000001 "$work/in.csv" > "$work/cut.csv" && mv "$work/cut.csv" "$work/in.csv"
compare "UTF-16BE cut short" trans --from geo --to gk3 --columns Lon,Lat
grep -q 'the file is cut short' "$work/e.err" || { echo "FAIL: no message on the cut file"; failed=1; }
(( failed )) && exit 1
echo "engine and pipeline agree"
