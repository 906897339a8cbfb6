# Bash completion for quorvane-cli: commands, their options, entry kinds, weekdays, formats,
# --dir folders and contact or calendar files.
_quorvane_cli() {
    local cur prev command i
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()

    local commands="show add delete import-contacts import-ical export-ical publish search upcoming merge-conflicts"
    command=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --dir) ((i++)) ;;
            -*) ;;
            *) command=${COMP_WORDS[i]}; break ;;
        esac
    done

    # The value of an option.
    case $prev in
        --dir)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --ca-file)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --to|--user)
            return ;;
        --only-on)
            COMPREPLY=($(compgen -W "today sun mon tue wed thu fri sat" -- "$cur"))
            return ;;
        --format)
            case $command in
                show|import-contacts) COMPREPLY=($(compgen -W "text json" -- "$cur")) ;;
                search) COMPREPLY=($(compgen -W "lines json" -- "$cur")) ;;
                *) COMPREPLY=($(compgen -W "lines text json" -- "$cur")) ;;
            esac
            return ;;
        --from|--until)
            COMPREPLY=($(compgen -W "today tomorrow yesterday" -- "$cur"))
            return ;;
        --days|--any-month)
            return ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local options
    case $command in
        show) options="--demo --format" ;;
        add) options="--until --only-on --any-month" ;;
        import-contacts) options="--dry-run --format --no-anniversaries" ;;
        import-ical|merge-conflicts) options="--dry-run" ;;
        publish) options="--to --user --dry-run --ca-file" ;;
        search) options="--format" ;;
        upcoming) options="--days --from --format" ;;
        *) options="" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options --dir --help" -- "$cur"))
        return
    fi
    case $command in
        add)
            # The kind comes first after the command.
            local words=0
            for ((i = 1; i < COMP_CWORD; i++)); do
                case ${COMP_WORDS[i]} in
                    --dir|--until|--only-on|--any-month) ((i++)) ;;
                    -*) ;;
                    *) ((words++)) ;;
                esac
            done
            if ((words == 1)); then
                COMPREPLY=($(compgen -W "birthday event reminder" -- "$cur"))
            elif ((words == 2)); then
                COMPREPLY=($(compgen -W "today tomorrow yesterday" -- "$cur"))
            fi ;;
        show|delete)
            COMPREPLY=($(compgen -W "today tomorrow yesterday" -- "$cur")) ;;
        import-contacts)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -X '!*.[vV][cC][fF]' -- "$cur") $(compgen -d -- "$cur")) ;;
        import-ical|export-ical)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -X '!*.[iI][cC][sS]' -- "$cur") $(compgen -d -- "$cur")) ;;
    esac
}
complete -F _quorvane_cli quorvane-cli
