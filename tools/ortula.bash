# bash completion for ortula(1).
#
# Nothing here is a table of its own: the commands and options come from
# `ortula --help` and `ortula COMMAND --help`, a choice option's values from
# its type in that help (en|ne), and the names of systems, datums, EPSG codes
# and strips from `ortula list --names`, which asks the library's catalogue.
# The program is the one being completed (build/tools/ortula works as well
# as an installed ortula).

# _ortula_options PROGRAM [COMMAND]: one line per option, "NAME TYPE", TYPE
# empty for a flag ("--axis-in en|ne", "--from SYSTEM", "--dms-in ").
_ortula_options() {
    local line
    while IFS= read -r line; do
        if [[ $line =~ ^[[:space:]]+(-[[:alnum:]],)?(--[[:alnum:]-]+)(\ ([^[:space:]]+))? ]]; then
            local type=${BASH_REMATCH[4]}
            type=${type%%=*} # "skip|mark|stop=mark": the default is no part of it
            type=${type%%:*} # "N:NONNEGATIVE"
            printf '%s %s\n' "${BASH_REMATCH[2]}" "$type"
            [[ -n ${BASH_REMATCH[1]} ]] && printf '%s %s\n' "${BASH_REMATCH[1]%,}" "$type"
        fi
    done < <("$@" --help 2>/dev/null)
}

# _ortula_commands PROGRAM: the commands, from the program's help.
_ortula_commands() {
    "$1" --help 2>/dev/null | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p'
}

_ortula() {
    local program=${COMP_WORDS[0]/#\~/$HOME}
    [[ -x $program ]] || program=$(type -P ortula) || return 0

    # The words as the user wrote them: bash splits "EPSG:31467" and
    # "--from=gk3" at ':' and '=' (COMP_WORDBREAKS); glue them back.
    local -a words=()
    local i j=-1 glue=0 cword=0 token
    for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
        token=${COMP_WORDS[i]}
        if ((j >= 0)) && { [[ $token == [:=] ]] || ((glue)); }; then
            words[j]+=$token
        else
            words[++j]=$token
        fi
        [[ $token == [:=] ]] && glue=1 || glue=0
        ((i == COMP_CWORD)) && cword=$j
        ((i == COMP_CWORD)) && break
    done
    local cur=${words[cword]} prev=""
    ((cword > 0)) && prev=${words[cword - 1]}
    # What bash replaces is what follows the last break character.
    local breaks=${COMP_WORDBREAKS-:=} keep="" rest=$cur
    while [[ -n $rest ]]; do
        local c=${rest:0:1}
        rest=${rest:1}
        [[ $breaks == *"$c"* && ($c == ":" || $c == "=") ]] && keep=${cur:0:${#cur}-${#rest}}
    done
    # --option=value
    local prefix=""
    if [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        prefix=$prev=
        cur=${cur#*=}
    fi

    # The command: the first word after the program that is no option.
    local command=""
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done

    local -a candidates=()
    local files=0 type="" option
    if [[ -n $command ]]; then
        # The type of the option before the cursor, when it takes a value.
        while read -r option type; do
            [[ $option == "$prev" ]] && break
            type=""
        done < <(_ortula_options "$program" "$command")
    fi
    if [[ -n $type ]]; then
        case $type in
            *"|"*) IFS='|' read -r -a candidates <<<"$type" ;;
            SYSTEM) mapfile -t candidates < <("$program" list --names systems 2>/dev/null
                                            "$program" list --names epsg 2>/dev/null) ;;
            REF) mapfile -t candidates < <("$program" list --names datums 2>/dev/null) ;;
            FILE) files=1 ;;
            *) [[ $prev == --strip ]] &&
                mapfile -t candidates < <("$program" list --names strips 2>/dev/null) ;;
        esac
    elif [[ $cur == -* ]]; then
        mapfile -t candidates < <(_ortula_options "$program" $command | cut -d' ' -f1)
    elif [[ -z $command ]]; then
        mapfile -t candidates < <(_ortula_commands "$program")
    else
        files=1 # input files
    fi

    COMPREPLY=()
    if ((files)); then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return 0
    fi
    local candidate
    for candidate in "${candidates[@]}"; do
        candidate=$prefix$candidate
        [[ $candidate == "$prefix$cur"* ]] && COMPREPLY+=("${candidate#"$keep"}")
    done
    return 0
}
complete -F _ortula ortula
