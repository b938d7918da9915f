#!/usr/bin/env bash
# Regression: on a pipe the converter held its answers until 1 MiB of output
# or the end of the input, so a program that writes one point and waits for
# its answer waited for ever.  Here a point goes in, its answer must come out
# while the input is still open, then the next one.
#   pipe_dialogue.sh ORTULA [MORE OPTIONS]
set -uo pipefail
ortula="$1"

coproc converter { "$ortula" trans --from geo --to gk3 "${@:2}"; }
# Bash unsets converter_PID once it reaps a coprocess that has exited, which
# on a busy machine can happen before the final wait: keep our own copy.
converter_pid=$converter_PID
to=${converter[1]}
from=${converter[0]}

ask() {  # point, expected answer (9 50 and 10 52: the Bessel GK examples)
  printf '%s\n' "$1" >&"$to"
  local answer
  if ! IFS= read -r -t 20 answer <&"$from"; then
    echo "FAIL: no answer to '$1' while the input stays open" >&2
    exit 1
  fi
  if [[ "$answer" != "$2" ]]; then
    echo "FAIL: '$1' gave '$answer', expected '$2'" >&2
    exit 1
  fi
}

ask "9 50" "3500000.000 5540279.542"
ask "10 52" "3568668.781 5763222.909"
exec {to}>&-  # end of input: the converter finishes
wait "$converter_pid" || { echo "FAIL: converter exited with $?" >&2; exit 1; }

# Regression: with --on-error stop, a line that stops the run left the
# converter waiting for more input before it exited.  It must end (its
# output closes) while the input is still open.
coproc stopper { "$ortula" trans --from geo --to gk3 --on-error stop "${@:2}" 2>/dev/null; }
stopper_pid=$stopper_PID
to=${stopper[1]}
from=${stopper[0]}
printf '9 50\nnot a point\n' >&"$to"
lines=0
while :; do
  IFS= read -r -t 20 answer <&"$from"
  read_status=$?
  (( read_status == 0 )) || break
  lines=$((lines + 1))
done
if (( read_status > 128 )); then  # the read timed out, the output is still open
  echo "FAIL: --on-error stop: the converter still waits for input after the stop" >&2
  kill "$stopper_pid" 2>/dev/null
  exit 1
fi
wait "$stopper_pid"
status=$?
exec {to}>&-
if [[ $lines != 1 || $status != 1 ]]; then
  echo "FAIL: --on-error stop: $lines output line(s), exit status $status (want 1 and 1)" >&2
  exit 1
fi
echo "pipe dialogue: passed"
