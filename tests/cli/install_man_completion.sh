#!/usr/bin/env bash
# `cmake --install` puts the manual page where man finds it and the bash
# completion where Debian's bash-completion loads it on first use
# (XDG_DATA_DIRS/bash-completion/completions/ortula); both work from there.
#   install_man_completion.sh CMAKE BUILD_DIR WORK_DIR
set -uo pipefail
cmake="$1"
build="$2"
prefix="$3/prefix"
rm -rf "$3"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || exit 1
failed=0

page="$prefix/share/man/man1/ortula.1"
if ! LC_ALL=C.UTF-8 MANPATH="$prefix/share/man" man -w ortula 2>/dev/null | grep -qx "$page"; then
  echo "FAIL: man does not find ortula(1) under $prefix/share/man"
  failed=1
fi
if ! head -c 4000 "$page" | grep -q '^\.TH ORTULA 1 .*"ortula [0-9][0-9.]*"'; then
  echo "FAIL: $page has no .TH line with the version"
  failed=1
fi

completion="$prefix/share/bash-completion/completions/ortula"
if [[ ! -f "$completion" ]]; then
  echo "FAIL: no $completion"
  exit 1
fi
loader=/usr/share/bash-completion/bash_completion
if [[ -f "$loader" ]]; then
  # The loader finds the file by the command's name, and the function it
  # defines completes with the installed program.
  got=$(XDG_DATA_DIRS="$prefix/share" PATH="$prefix/bin:$PATH" bash -c '
    source "$1" >/dev/null 2>&1
    __load_completion ortula || exit 1
    complete -p ortula
    COMP_WORDS=(ortula trans --ref-in etrs); COMP_CWORD=3; COMPREPLY=()
    _ortula
    echo "${COMPREPLY[*]}"' bash "$loader")
  if [[ "$got" != $'complete -F _ortula ortula\netrs89' ]]; then
    echo "FAIL: bash-completion's loader: got '$got'"
    failed=1
  fi
else
  echo "bash-completion is not installed; its loader is not tried"
fi
exit $failed
