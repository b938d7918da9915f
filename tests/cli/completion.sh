#!/usr/bin/env bash
# The bash completion, driven as bash drives it: the words of a command line
# in COMP_WORDS (split at ':' and '=' as COMP_WORDBREAKS splits them), the
# cursor's word in COMP_CWORD, then the function; COMPREPLY must hold the
# expected words.  Commands and options come from the program's help, names
# from `ortula list --names`, so the cases check that path end to end.
#   completion.sh ORTULA COMPLETION_FILE
set -uo pipefail
ortula="$1"
source "$2" || exit 1
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'
failed=0

# case WORDS... -- EXPECTED...: the last word is the one being completed;
# COMPREPLY must be exactly EXPECTED, in that order.
case_() {
  local -a words=() expected=()
  while [[ "$1" != -- ]]; do words+=("$1"); shift; done
  shift
  expected=("$@")
  COMP_WORDS=("$ortula" "${words[@]}")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _ortula
  if [[ "${COMPREPLY[*]}" != "${expected[*]}" ]]; then
    echo "FAIL: ortula ${words[*]}<TAB>: got '${COMPREPLY[*]}', expected '${expected[*]}'"
    failed=1
  fi
}

case_ tr                                 -- trans
case_ m                                  -- meritrans
case_ trans --ref-o                      -- --ref-out
case_ distanz --geo                      -- --geodesic
case_ list --na                          -- --names
case_ trans --ref-in et                  -- etrs89
case_ trans --from gk3 --ref-out wgs     -- wgs84 wgs72
case_ meritrans --ref kras               -- krassowsky krasovsky
case_ trans --from gk                    -- gk3 gk6
case_ trans --from EPSG : 3146           -- 31466 31467 31468 31469
case_ trans --to = EPSG : 2583           -- 25832 25833
case_ trans --to=utm --strip M           -- M28 M31 M34
case_ trans --axis-in n                  -- ne
case_ meritrans --on-error s             -- skip stop
case_ list --names e                     -- epsg
case_ trans --dms-in --ref-out mg        -- mgi

# Every datum name the library takes is offered after --ref-in.
COMP_WORDS=("$ortula" trans --ref-in "")
COMP_CWORD=3
COMPREPLY=()
_ortula
if [[ "${COMPREPLY[*]}" != "$("$ortula" list --names datums | tr '\n' ' ' | sed 's/ $//')" ]]; then
  echo "FAIL: ortula trans --ref-in <TAB>: got '${COMPREPLY[*]}'"
  failed=1
fi
exit $failed
