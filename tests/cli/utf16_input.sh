#!/usr/bin/env bash
# UTF-16 inputs that the case files cannot carry: damaged ones, and inputs
# in different encodings on one command line.  The lines before the damage
# are converted and written back in UTF-16, the damaged line and the rest
# are not, the message names the line, and the exit status is 2; the next
# input is read.  An input in another encoding than the first is refused
# (the output would mix encodings).  Values: 9, 50 -> 3500000.000
# 5540279.542 (trans_geo_to_gk3.case).
#   utf16_input.sh ORTULA
set -uo pipefail
ortula="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

le() { printf '\xFF\xFE'; printf "$1" | iconv -f UTF-8 -t UTF-16LE; }
failed=0
check() {  # check LABEL STATUS EXPECTED_STDOUT_FILE MESSAGE ARGS...
  local label="$1" status_expected="$2" expected="$3" message="$4"; shift 4
  "$ortula" trans --from geo --to gk3 "$@" > out 2> err
  local status=$?
  [[ $status == "$status_expected" ]] || { echo "FAIL $label: status $status"; failed=1; }
  cmp -s "$expected" out || { echo "FAIL $label: output"; xxd out | head -5; failed=1; }
  grep -qF -- "$message" err || { echo "FAIL $label: message"; cat err; failed=1; }
}

le '9 50\r\n' > good.txt
le '3500000.000 5540279.542\r\n' > good.out

# Cut short at an odd byte, inside the second line.
{ le '9 50\r\n9 5'; printf '0'; } > odd.txt
check "odd byte" 2 good.out "odd.txt:2: the UTF-16 text ends in the middle of a character" odd.txt
check "odd byte, standard input" 2 good.out "<stdin>:2: the UTF-16 text ends" - < odd.txt

# A low surrogate alone on the third line; the next input is read.
{ le '9 50\r\n# note\r\n'; printf '\x1e\xdd'; le '\r\n9 50\r\n' | tail -c +3; } > lone.txt
# The output has one byte-order mark, the first input's.
{ le '3500000.000 5540279.542\r\n# note\r\n'; tail -c +3 good.out; } > lone.out
check "lone surrogate" 2 lone.out \
  "lone.txt:3: not valid UTF-16: the surrogate DD1E without its other half" lone.txt good.txt

# One output, one encoding: the UTF-8 input after a UTF-16 one is not read,
# the one after it in UTF-16 is.
printf '9 50\n' > plain.txt
{ cat good.out; tail -c +3 good.out; } > mixed.out
check "mixed encodings" 2 mixed.out \
  "plain.txt is UTF-8, but the output is UTF-16LE (as good.txt is): not read" \
  good.txt plain.txt good.txt

(( failed )) && exit 1
echo "damaged and mixed UTF-16 inputs refused as expected"
