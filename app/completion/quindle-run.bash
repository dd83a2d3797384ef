# SPDX-License-Identifier: MIT
# bash completion for quindle-run
_quindle_run() {
    local cur prev
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --in|--not-in|--not-under)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --save)
            COMPREPLY=($(compgen -f -X '!*.sea' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
        --log)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --attributes)
            COMPREPLY=($(compgen -W 'r n s h a' -- "$cur"))
            return ;;
        --name|--not-name|--only-name|--skip-folder|--contains|--may-contain|--lacks|--before|--since|-j|--threads)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--in --not-in --not-under --text --name --not-name
            --only-name --skip-folder --one-file-system --contains --may-contain --lacks
            --before --since --attributes --all-of -0 --null --print0 --count --json
            --stats -j --threads --log --save -h --help -V --version --' -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -X '!*.sea' -- "$cur") $(compgen -d -- "$cur"))
}
complete -o filenames -F _quindle_run quindle-run
