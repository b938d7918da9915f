#!/usr/bin/env bash
# The converter against faults from outside: a full disk, an output pipe
# closed early, an unreadable input among several, a directory as input, an
# input cut off in the middle of a line, a 100 MB line, NUL bytes, SIGTERM
# and SIGINT in the middle of a run, an input nobody writes after a stop.  Each row gives the exit status and the
# messages the README and the manual page promise, and with --output the
# file is either whole or not there: an existing file stays as it was, and
# no temporary file is left beside it.
#   fault_table.sh ORTULA
set -uo pipefail
ortula="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# 9, 50 -> 3500000.000 5540279.542 (Bessel GK strip 3, the README's example).
point=$'9.0 50.0'
result=$'3500000.000 5540279.542'
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "%.6f %.6f\n", 7.5 + i / 100000, 50 }' > big.txt
printf '%s\n' "$point" > one.txt
printf '%s\n' "$point" "$point" > two.txt
convert=("$ortula" trans --from geo --to gk3 --strip 3 --no-progress)

failed=0
fail() {
  echo "FAIL: $*"
  echo "  status $status; standard error:"
  sed 's/^/    /' err | head -5
  failed=1
}
# expect LABEL STATUS STDERR: the last run's status and its whole standard error.
expect() {
  local label="$1" want_status="$2" want_err="$3"
  if [[ "$status" != "$want_status" ]]; then fail "$label: exit status $status, expected $want_status"; return; fi
  if [[ "$(cat err)" != "$want_err" ]]; then fail "$label: standard error differs"; echo "  expected: $want_err"; fi
}
# no_leftovers LABEL: no temporary output file is left in the directory.
no_leftovers() {
  if compgen -G "*.ortula-*.tmp" > /dev/null; then fail "$1: temporary file left: $(echo *.ortula-*.tmp)"; rm -f ./*.ortula-*.tmp; fi
}

# 1. A full disk, as the output file and as standard output: exit 2 at the
#    first failed write.
"${convert[@]}" -o /dev/full big.txt > out 2> err; status=$?
expect "-o /dev/full" 2 "ortula: cannot write the output: No space left on device"
"${convert[@]}" big.txt > /dev/full 2> err; status=$?
expect "standard output on /dev/full" 2 "ortula: cannot write the output: No space left on device"

# 2. The reader of the output pipe goes away (head): the run ends quietly
#    with 141, as a program SIGPIPE ends -- also when the shell ignores
#    SIGPIPE, where a write fails with EPIPE instead.
for threads in 1 3; do
  "${convert[@]}" --threads "$threads" big.txt 2> err | head -c 10 > head.out; status=${PIPESTATUS[0]}
  expect "output pipe closed early, --threads $threads" 141 ""
  (trap '' PIPE; "${convert[@]}" --threads "$threads" big.txt 2> err | head -c 10 > head.out
   exit "${PIPESTATUS[0]}"); status=$?
  expect "output pipe closed early, SIGPIPE ignored, --threads $threads" 141 ""
done
first="$(head -1 big.txt | "${convert[@]}")"
[[ "$(cat head.out)" == "${first:0:10}" ]] || fail "head: got '$(cat head.out)'"

# 3. An unreadable input among several: it is named, the others are
#    converted, exit 2.  Root reads any file whatever its mode: there a name
#    that is not there stands for it.
if [[ $(id -u) -eq 0 ]]; then
  unreadable=gone.txt
  reason="No such file or directory"
  echo "fault_table: running as root, where chmod 000 does not stop reading: a missing file stands for the unreadable one"
else
  cp one.txt unreadable.txt
  chmod 000 unreadable.txt
  unreadable=unreadable.txt
  reason="Permission denied"
fi
"${convert[@]}" one.txt "$unreadable" two.txt > out 2> err; status=$?
expect "unreadable input among several" 2 "ortula: cannot open $unreadable: $reason"
[[ "$(cat out)" == "$(printf '%s\n' "$result" "$result" "$result")" ]] ||
  fail "unreadable input among several: the other inputs' output is wrong"
# ... and with --output an existing file stays as it was.
echo "old result" > kept.txt
chmod 640 kept.txt
"${convert[@]}" one.txt "$unreadable" two.txt -o kept.txt > out 2> err; status=$?
expect "unreadable input, -o" 2 "ortula: cannot open $unreadable: $reason
ortula: kept.txt was not written"
[[ "$(cat kept.txt)" == "old result" ]] || fail "unreadable input, -o: kept.txt was changed"
no_leftovers "unreadable input, -o"

# 4. A directory as input.
mkdir folder
"${convert[@]}" one.txt folder > out 2> err; status=$?
expect "directory as input" 2 "ortula: cannot read folder: Is a directory"
[[ "$(cat out)" == "$result" ]] || fail "directory as input: the file before it was not converted"

# 5. An input cut off in the middle of a line: the last line is converted
#    and its output line ends with a line feed.
printf '%s\n9.0 50' "$point" > cut.txt
"${convert[@]}" cut.txt > out 2> err; status=$?
expect "input cut off in a line" 0 ""
[[ "$(od -An -c out | tr -d ' \n')" == *'\n'*'\n' && $(wc -l < out) == 2 ]] ||
  fail "input cut off in a line: $(od -c out | head -3)"

# 6. A 100 MB line between two points (made here, never stored): cut at the
#    16 MiB limit, marked in its place, exit 1; memory stays bounded.
for threads in 1 3; do
  { echo "$point"; printf '9.0 '; head -c 100000000 /dev/zero | tr '\0' 1; echo; echo "$point"; } |
    "${convert[@]}" --threads "$threads" > out 2> err; status=$?
  expect "100 MB line, --threads $threads" 1 "ortula: <stdin>:2: line longer than 16777216 bytes: cut there and skipped
ortula: 0 point(s) refused, 1 malformed line(s), 2 point(s) converted"
  [[ $(wc -l < out) == 3 && "$(sed -n 1p out)" == "$result" && "$(sed -n 3p out)" == "$result" &&
     "$(sed -n 2p out | cut -c1-70)" == "# line longer than 16777216 bytes: cut there and skipped | 9.0 1111111" ]] ||
    fail "100 MB line, --threads $threads: output $(wc -c < out) bytes"
done

# 7. NUL bytes: in a number the line is malformed (shown as ?), in a comment
#    it passes through; every line stays one line.
printf '9.0 50.0\n9.0\0 50.0\n# co\0mment\n' > nul.txt
"${convert[@]}" nul.txt > out 2> err; status=$?
expect "NUL bytes" 1 "ortula: nul.txt:2: field 1 '9.0?' is not a number (a point ID in the first column needs --id-column)
ortula: 0 point(s) refused, 1 malformed line(s), 1 point(s) converted"
[[ $(wc -l < out) == 3 && "$(sed -n 3p out | od -An -c | tr -d ' \n')" == '#co\0mment\n' ]] ||
  fail "NUL bytes: $(od -c out | head -4)"

# 8. SIGTERM and SIGINT in the middle of a run, while the converter waits on
#    its input pipe and while it converts a large file: exit 128 + the
#    signal, "stopped by" the signal, an existing --output file as it was,
#    no temporary file left.
mkfifo fifo
for signal in TERM INT; do
  case $signal in TERM) number=15 ;; INT) number=2 ;; esac
  for threads in 1 3; do
    echo "old result" > kept.txt
    "${convert[@]}" --threads "$threads" -o kept.txt < fifo 2> err & pid=$!
    exec 3> fifo
    printf '%s\n' "$point" "$point" >&3
    for _ in $(seq 100); do compgen -G "kept.txt.ortula-*.tmp" > /dev/null && break; sleep 0.05; done
    sleep 0.2
    kill -s "$signal" "$pid"
    wait "$pid"; status=$?
    exec 3>&-
    expect "SIG$signal on a waiting pipe, --threads $threads" $((128 + number)) "ortula: stopped by SIG$signal
ortula: kept.txt was not written"
    [[ "$(cat kept.txt)" == "old result" ]] || fail "SIG$signal, --threads $threads: kept.txt was changed"
    no_leftovers "SIG$signal on a waiting pipe, --threads $threads"
  done
done
# A large file converted to a pipe nobody reads yet: the run waits in a
# write of the full pipe (on a worker with --threads 3) when the signal comes.
mkfifo slow
for threads in 1 3; do
  exec 4<> slow  # a reader that reads nothing
  "${convert[@]}" --threads "$threads" big.txt > slow 2> err & pid=$!
  sleep 0.5
  kill -s TERM "$pid"
  wait "$pid"; status=$?
  exec 4<&-
  expect "SIGTERM while writing to a full pipe, --threads $threads" 143 "ortula: stopped by SIGTERM"
done

# 9. A run that succeeds replaces the --output file in one step and keeps
#    its permissions; a directory that cannot take the file refuses it.
echo "old result" > kept.txt
chmod 640 kept.txt
"${convert[@]}" two.txt -o kept.txt > out 2> err; status=$?
expect "-o replacing a file" 0 ""
[[ "$(cat kept.txt)" == "$(printf '%s\n' "$result" "$result")" ]] || fail "-o: kept.txt not replaced"
[[ "$(stat -c %a kept.txt)" == 640 ]] || fail "-o: kept.txt lost its permissions ($(stat -c %a kept.txt))"
no_leftovers "-o replacing a file"
ln -s kept.txt link.txt
"${convert[@]}" one.txt -o link.txt > out 2> err; status=$?
expect "-o through a symbolic link" 0 ""
[[ -L link.txt && "$(cat kept.txt)" == "$result" ]] || fail "-o through a symbolic link: the link was replaced"
"${convert[@]}" one.txt -o no/such/dir/out.txt > out 2> err; status=$?
expect "-o in a missing directory" 2 "ortula: cannot create no/such/dir/out.txt: No such file or directory"

# 10. --on-error stop ends the run before the next input is opened, with
#     threads too: a FIFO after the stop, which nobody writes, would hold
#     the run for ever at its open (it did with more than one thread).
{ cat big.txt; echo "no point"; } > stop.txt
mkfifo nobody.fifo
for threads in 1 3; do
  timeout 60 "${convert[@]}" --threads "$threads" --on-error stop stop.txt nobody.fifo > out 2> err
  status=$?
  expect "--on-error stop before a FIFO, --threads $threads" 1 \
"ortula: stop.txt:200001: field 1 'no' is not a number (a point ID in the first column needs --id-column)
ortula: 0 point(s) refused, 1 malformed line(s), 200000 point(s) converted"
done

(( failed )) && exit 1
echo "fault table: passed"
