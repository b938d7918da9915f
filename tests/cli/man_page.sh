#!/usr/bin/env bash
# The manual page ortula(1): man renders it without a warning (and groff
# with every warning switched on), and it names every command and every
# long option the converter's help lists, so that the page cannot fall
# behind the options.
#   man_page.sh ORTULA PAGE
set -uo pipefail
ortula="$1"
page="$2"
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0

warnings=$(man -l --warnings -E UTF-8 "$page" 2>&1 >/dev/null)
if [[ -n "$warnings" ]]; then
  echo "FAIL: man -l --warnings: $warnings"
  failed=1
fi
warnings=$(groff -man -t -ww -z -Kutf8 "$page" 2>&1)
if [[ -n "$warnings" ]]; then
  echo "FAIL: groff -ww: $warnings"
  failed=1
fi

text=$(man -l -E ascii "$page" 2>/dev/null)
commands=$("$ortula" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p')
if [[ -z "$commands" ]]; then
  echo "FAIL: no commands found in ortula --help"
  exit 1
fi
# Every command, as a word of the page.
for command in $commands; do
  if ! grep -qE "(^|[^[:alnum:]-])$command([^[:alnum:]-]|$)" <<<"$text"; then
    echo "FAIL: command $command is not in the manual page"
    failed=1
  fi
done
# Every long option of the program and of each command.
checked=0
for command in "" $commands; do
  options=$("$ortula" $command --help |
            grep -oE '^ +(-[[:alnum:]],)?--[[:alnum:]-]+' | sed 's/.*,//; s/^ *//')
  for option in $options; do
    checked=$((checked + 1))
    if ! grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|$)" <<<"$text"; then
      echo "FAIL: option $option of 'ortula $command' is not in the manual page"
      failed=1
    fi
  done
done
if ((checked < 30)); then
  echo "FAIL: only $checked options found in the help texts"
  failed=1
fi
exit $failed
