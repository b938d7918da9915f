#!/usr/bin/env bash
# Runs one test case of the ortula converter.
#
#   run_cli_case.sh ORTULA CASE_FILE
#
# A case file is a list of sections, each starting with a header line:
#
#   [args]               the command line after "ortula" (shell words)
#   [stdin]              standard input (else /dev/null)
#   [file NAME]          an input file written into the working directory
#   [stdout]             the expected standard output, line by line
#   [stdout-contains]    lines that must each occur in standard output
#   [stderr-contains]    lines that must each occur in standard error
#   [file-out NAME]      the expected content of a file the command writes
#   [status]             the expected exit status (default 0)
#   [tolerance]          compare numbers in [stdout] within this absolute
#                        tolerance instead of as text (default: exact text)
#   [encoding]           an iconv name (UTF-16LE, UTF-16BE): standard input,
#                        the input files and the expected output are that
#                        encoding of the section's text, byte for byte
#                        (with [tolerance], standard output is read back
#                        from it before the numbers are compared)
#
# With ORTULA_CASE_KEEP=DIR set, the run's standard output, standard error,
# exit status and written files are kept in DIR (stdout, stderr, status,
# file-NAME), for comparing two builds of the converter on the same case.
#
# Lines starting with "##" are comments of the case file.  Trailing blank
# lines of a section are dropped.  In content sections <TAB> stands for a
# tab, <CR> for a carriage return, <BOM> for a byte-order mark (UTF-8, or
# that of the [encoding]), and <NOEOL> at the very end means the content has
# no final line feed.
set -uo pipefail

ortula="$(realpath "$1")"
case_file="$2"
case_name="$(basename "$case_file" .case)"

args_text=""
status_expected=0
tolerance=0
encoding=""
have_stdin=0
stdin_text=""
have_stdout=0
stdout_expected=""
stdout_needles=()
stderr_needles=()
declare -A input_files=()
declare -A output_files=()
section=""
section_arg=""

add_content() {  # add_content SECTION ARG LINE
  case "$1" in
    stdin) stdin_text+="$3"$'\n' ;;
    stdout) stdout_expected+="$3"$'\n' ;;
    file) input_files["$2"]+="$3"$'\n' ;;
    file-out) output_files["$2"]+="$3"$'\n' ;;
  esac
}

while IFS= read -r line || [[ -n "$line" ]]; do
  [[ "$line" == '##'* ]] && continue
  if [[ "$line" =~ ^\[([a-z-]+)( ([^]]*))?\]$ ]]; then
    section="${BASH_REMATCH[1]}"
    section_arg="${BASH_REMATCH[3]}"
    case "$section" in
      stdin) have_stdin=1 ;;
      stdout) have_stdout=1 ;;
      file) input_files["$section_arg"]="" ;;
      file-out) output_files["$section_arg"]="" ;;
    esac
    continue
  fi
  case "$section" in
    args) [[ -n "$line" ]] && args_text+="$line " ;;
    status) [[ -n "$line" ]] && status_expected="$line" ;;
    tolerance) [[ -n "$line" ]] && tolerance="$line" ;;
    encoding) [[ -n "$line" ]] && encoding="$line" ;;
    stdout-contains) [[ -n "$line" ]] && stdout_needles+=("$line") ;;
    stderr-contains) [[ -n "$line" ]] && stderr_needles+=("$line") ;;
    stdin|stdout|file|file-out) add_content "$section" "$section_arg" "$line" ;;
    "") [[ -n "$line" ]] && { echo "$case_name: text before the first section: $line" >&2; exit 2; } ;;
    *) echo "$case_name: unknown section [$section]" >&2; exit 2 ;;
  esac
done < "$case_file"

# Drops trailing blank lines and expands the placeholders.
finish_content() {
  local text="$1"
  while [[ "$text" == *$'\n\n' ]]; do text="${text%$'\n'}"; done
  text="${text//<TAB>/$'\t'}"
  text="${text//<CR>/$'\r'}"
  text="${text//<BOM>/$'\xEF\xBB\xBF'}"
  if [[ "$text" == *$'<NOEOL>\n' ]]; then text="${text%$'<NOEOL>\n'}"; fi
  if [[ -n "$encoding" ]]; then
    printf '%s' "$text" | iconv -f UTF-8 -t "$encoding"
  else
    printf '%s' "$text"
  fi
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
for name in "${!input_files[@]}"; do
  finish_content "${input_files[$name]}" > "$work/run/$name"
done
finish_content "$stdin_text" > "$work/stdin"
finish_content "$stdout_expected" > "$work/expected"

eval "args=( $args_text )"
if (( have_stdin )); then stdin_source="$work/stdin"; else stdin_source=/dev/null; fi
( cd "$work/run" && "$ortula" "${args[@]}" < "$stdin_source" > "$work/stdout" 2> "$work/stderr" )
status=$?

if [[ -n "${ORTULA_CASE_KEEP:-}" ]]; then
  mkdir -p "$ORTULA_CASE_KEEP"
  cp "$work/stdout" "$work/stderr" "$ORTULA_CASE_KEEP/"
  echo "$status" > "$ORTULA_CASE_KEEP/status"
  for name in "${!output_files[@]}"; do
    [[ -f "$work/run/$name" ]] && cp "$work/run/$name" "$ORTULA_CASE_KEEP/file-$name"
  done
fi

failed=0
fail() { echo "FAIL $case_name: $*"; failed=1; }

if [[ "$status" != "$status_expected" ]]; then
  fail "exit status $status, expected $status_expected"
fi

if (( have_stdout )); then
  if [[ "$tolerance" == 0 ]]; then
    if ! cmp -s "$work/expected" "$work/stdout"; then
      fail "standard output differs (expected < > actual):"
      diff "$work/expected" "$work/stdout" | cat -A | head -40
    fi
  else
    if [[ -n "$encoding" ]]; then
      iconv -f "$encoding" -t UTF-8 "$work/expected" > "$work/expected-text"
      iconv -f "$encoding" -t UTF-8 "$work/stdout" > "$work/stdout-text" ||
        fail "standard output is not $encoding"
    else
      cp "$work/expected" "$work/expected-text"
      cp "$work/stdout" "$work/stdout-text"
    fi
    # Numbers within the tolerance, every other word exactly.
    if ! awk -v tol="$tolerance" '
        function abs(x) { return x < 0 ? -x : x }
        function is_number(s) { return s ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ }
        NR == FNR { expected[FNR] = $0; n_expected = FNR; next }
        {
          n_actual = FNR
          ne = split(expected[FNR], e, /[ \t,;|]+/)
          na = split($0, a, /[ \t,;|]+/)
          if (ne != na) { printf "line %d: %d words, expected %d: %s\n", FNR, na, ne, $0; bad = 1; next }
          for (i = 1; i <= ne; i++) {
            if (is_number(e[i]) && is_number(a[i])) {
              if (abs(e[i] - a[i]) > tol) {
                printf "line %d word %d: %s, expected %s (tolerance %s)\n", FNR, i, a[i], e[i], tol; bad = 1
              }
            } else if (e[i] != a[i]) {
              printf "line %d word %d: %s, expected %s\n", FNR, i, a[i], e[i]; bad = 1
            }
          }
        }
        END {
          if (n_actual != n_expected) { printf "%d lines, expected %d\n", n_actual, n_expected; bad = 1 }
          exit bad
        }' "$work/expected-text" "$work/stdout-text"; then
      fail "standard output differs beyond the tolerance"
    fi
  fi
fi

for needle in "${stdout_needles[@]+"${stdout_needles[@]}"}"; do
  needle="${needle//<TAB>/$'\t'}"
  grep -qF -- "$needle" "$work/stdout" || fail "standard output lacks: $needle"
done
for needle in "${stderr_needles[@]+"${stderr_needles[@]}"}"; do
  grep -qF -- "$needle" "$work/stderr" || fail "standard error lacks: $needle"
done
for name in "${!output_files[@]}"; do
  finish_content "${output_files[$name]}" > "$work/expected-$name"
  if ! cmp -s "$work/expected-$name" "$work/run/$name"; then
    fail "file $name differs (expected < > actual):"
    diff "$work/expected-$name" "$work/run/$name" | head -20
  fi
done

if (( failed )); then
  echo "--- standard output:"; head -40 "$work/stdout"
  echo "--- standard error:"; head -20 "$work/stderr"
  exit 1
fi
echo "PASS $case_name"
