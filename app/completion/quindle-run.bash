# SPDX-License-Identifier: MIT
# bash completion for quindle-run
_quindle_run() {
    local cur prev prefix=
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    # --opt=VALUE: with "=" in COMP_WORDBREAKS (bash's default) the words are
    # "--opt" "=" "VALUE"; without it the value is in the word itself, and
    # what is offered keeps its "--opt=".
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        prefix=$prev=
        cur=${cur#*=}
    fi
    if _quindle_run_value "$prev" "$cur"; then
        [[ -n $prefix ]] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
        return 0
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--in --not-in --not-under --text --name --name-regex --not-name
            --only-name --take-name -e --extension -d --max-depth --min-depth
            --changed-within --changed-before --skip-folder --one-file-system --contains --may-contain --lacks
            -w --whole-word -s --case-sensitive --regex --show-lines
            --before --since --attributes --all-of -S --size --file-type -0 --null --print0 --count --json
            --csv --max-results --stats -j --threads --log --save -h --help -V --version --' -- "$cur"))
        return
    fi
    # A search file or folders to search.
    COMPREPLY=($(compgen -f -X '!*.sea' -- "$cur") $(compgen -d -- "$cur"))
}

# The values of the option $1 that start with $2, in COMPREPLY; false when $1
# takes no value.
_quindle_run_value() {
    local prev=$1 cur=$2
    case $prev in
        --in|--not-in|--not-under)
            COMPREPLY=($(compgen -d -- "$cur"))
            return 0 ;;
        --save)
            COMPREPLY=($(compgen -f -X '!*.sea' -- "$cur") $(compgen -d -- "$cur"))
            return 0 ;;
        --log)
            COMPREPLY=($(compgen -f -- "$cur"))
            return 0 ;;
        --attributes)
            COMPREPLY=($(compgen -W 'r n s h a' -- "$cur"))
            return 0 ;;
        --file-type)
            COMPREPLY=($(compgen -W 'document image audio video archive source executable' -- "$cur"))
            return 0 ;;
        --name|--name-regex|--not-name|--only-name|--skip-folder|--contains|--may-contain|--lacks|--before|--since|-j|--threads|--max-results|-S|--size|--take-name|-e|--extension|-d|--max-depth|--min-depth)
            return 0 ;;
        --changed-within|--changed-before)
            COMPREPLY=($(compgen -W '10min 1h 1d 2d 1w' -- "$cur"))
            return 0 ;;
    esac
    return 1
}
complete -o filenames -F _quindle_run quindle-run
