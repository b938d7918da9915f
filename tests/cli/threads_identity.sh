#!/usr/bin/env bash
# Bit-identity and order of the converter's output for every thread count
# against --threads 1, on a file with every kind of line and failure: header,
# comments, blank lines, CR LF, quoted fields, decimal commas, malformed
# lines, points the library refuses, points the plausibility tests refuse,
# and results that are not finite.  The file spans many blocks, and the
# thread counts go well beyond the cores, so blocks finish out of order and
# must still be written in order, with their messages.
#   threads_identity.sh ORTULA
set -uo pipefail
ortula="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
  srand(12)
  print "ID;Lon;Lat;Note\r"
  for (i = 0; i < 60000; i++) {
    k = i % 13
    lon = 6 + 11 * rand(); lat = 46 + 9 * rand()
    if (k == 0) printf "# comment %d\n", i
    else if (k == 1) print ""
    else if (k == 2) printf "P%d;%s;%s;\"quoted; note\"\r\n", i, lon, lat
    else if (k == 3) { s = sprintf("P%d;%.6f;%.6f;comma", i, lon, lat); gsub(/\./, ",", s); print s }
    else if (k == 4) printf "P%d;x%d;50;malformed\n", i, i
    else if (k == 5) printf "P%d;%.6f;95;swapped\n", i, lon
    else if (k == 6) printf "P%d;-5;50;outside\n", i
    else if (k == 7) printf "P%d;1e300;50;not finite\n", i
    else if (k == 8) printf "P%d;%.6f\n", i, lon
    else printf "P%d;%.9f;%.9f;ok %d\n", i, lon, lat, i
  }
}' > "$work/mixed.csv"

run() {  # run THREADS EXTRA-ARGS...: output in $work/out.THREADS, messages in err.THREADS
  local threads="$1"; shift
  "$ortula" trans --from geo --to gk3 --id-column --threads "$threads" "$@" \
    "$work/mixed.csv" > "$work/out.$threads" 2> "$work/err.$threads"
  echo $? > "$work/status.$threads"
}

failed=0
# The library's range tests (on by default; --range-check is still taken)
# refuse -5 (501); without the range and plausibility tests 1e300 gives no
# finite result.
for checks in --range-check "--no-sanity-checks --no-range-check"; do
  for policy in mark skip stop; do
    run 1 --on-error "$policy" $checks
    for threads in 2 3 4 7 16 64; do
      run "$threads" --on-error "$policy" $checks
      for part in out err status; do
        if ! cmp -s "$work/$part.1" "$work/$part.$threads"; then
          echo "FAIL: $checks --on-error $policy --threads $threads: $part differs from --threads 1"
          diff "$work/$part.1" "$work/$part.$threads" | head -5
          failed=1
        fi
      done
    done
  done
  # The file must have given every kind of line, or the comparison proves little.
  run 1 --on-error mark $checks
  needles=("is not a number" "too few fields")
  if [[ "$checks" == --range-check ]]; then needles+=("latitude 95" "501 "); else needles+=("no finite result"); fi
  for needle in "${needles[@]}"; do
    grep -qF "$needle" "$work/err.1" || { echo "FAIL: $checks: no '$needle' in the messages"; failed=1; }
  done
done
(( failed )) && exit 1
echo "threads identity: passed"
