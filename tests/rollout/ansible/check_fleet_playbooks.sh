#!/bin/bash
# The Ansible collection against three servers on this machine: each host has connection
# local and a workstation and data directory of its own. The collection is used straight
# from the checkout. Checked: check mode changes nothing and reports changed; apply outfits
# all three; the same play again reports changed=0; the rollback play restores them; a host
# with a refused target fails with its reason while the others finish.
# Usage: check_fleet_playbooks.sh NSFADMIN DBOUTFITTER_CLI COLLECTION SETTINGS
set -euo pipefail
nsfadmin=$(realpath "$1")
cli=$(realpath "$2")
collection=$3
settings=$4
hosts=(mail01 mail02 mail03)

source "$(dirname "$0")/../../support/fresh_workstation.sh" "$nsfadmin"
playbooks=$collection/playbooks

mkdir -p "$work/collections/ansible_collections/outfitter" "$work/tmp"
ln -s "$collection" "$work/collections/ansible_collections/outfitter/dboutfitter"
export ANSIBLE_COLLECTIONS_PATH=$work/collections ANSIBLE_LOCAL_TEMP=$work/tmp \
    ANSIBLE_REMOTE_TEMP=$work/tmp ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 \
    ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3 LC_ALL=C.UTF-8

for host in "${hosts[@]}"; do
    "$nsfadmin" workstation "$work/$host" > /dev/null
done

# An inventory of the three hosts; $1: extra lines for mail03.
inventory() {
    local file=$work/inventory-$RANDOM.yml
    {
        echo "fleet:"
        echo "  hosts:"
        for host in "${hosts[@]}"; do
            echo "    $host:"
            echo "      dboutfitter_notes_ini: $work/$host/notes.ini"
            echo "      dboutfitter_backup_dir: $work/$host/backups"
            [ "$host" = mail03 ] && [ -n "${1:-}" ] && echo "$1"
        done
        echo "  vars:"
        echo "    ansible_connection: local"
        echo "    dboutfitter_cli: $cli"
        echo "    dboutfitter_targets: [apps/orders.nsf, apps/contacts.nsf]"
        echo "    dboutfitter_forms: [all]"
        echo "    dboutfitter_settings: $settings"
    } > "$file"
    echo "$file"
}

# Runs a playbook into $work/play.txt; $1: the exit status expected (0 or "failed").
play() {
    local expect=$1
    shift
    local status=0
    ansible-playbook "$@" > "$work/play.txt" 2>&1 || status=$?
    if { [ "$expect" = 0 ] && [ $status -ne 0 ]; } || { [ "$expect" != 0 ] && [ $status -eq 0 ]; }; then
        cat "$work/play.txt"
        fail "ansible-playbook $* ended with status $status"
    fi
}

# The recap's counter of a host: recap HOST changed|failed
recap() {
    sed -n "s/^$1 *:.* $2=\([0-9]*\).*/\1/p" "$work/play.txt"
}

expect_recap() {
    local counter=$1 value=$2
    shift 2
    for host in "$@"; do
        [ "$(recap "$host" "$counter")" = "$value" ] ||
            { cat "$work/play.txt"; fail "$host: $counter is not $value"; }
    done
}

# What the host's targets carry, one line each: "outfitted script-patched".
carried() {
    NOTES_INI=$work/$1/notes.ini "$cli" status --json apps/orders.nsf apps/contacts.nsf |
        python3 -c 'import json, sys
for line in sys.stdin:
    s = json.loads(line)
    print(s["target"], s["outfitted"], "true" if s["scriptPatched"] else "false")'
}

# The design notes of both targets, to compare before and after.
listing() {
    (cd "$work/$1/data" && NOTES_INI=$work/$1/notes.ini "$nsfadmin" list apps/orders.nsf &&
        NOTES_INI=$work/$1/notes.ini "$nsfadmin" list apps/contacts.nsf)
}

fleet=$(inventory)
for host in "${hosts[@]}"; do listing "$host" > "$work/$host.before"; done

play 0 -i "$fleet" "$playbooks/outfit.yml" --check --diff
expect_recap changed 1 "${hosts[@]}"
grep -q "form 'Tavo Admin': add" "$work/play.txt" || { cat "$work/play.txt"; fail "the diff lacks the element verdicts"; }
for host in "${hosts[@]}"; do
    listing "$host" | cmp -s - "$work/$host.before" || fail "$host: check mode changed a target"
    [ ! -e "$work/$host/backups" ] || fail "$host: check mode made a run folder"
done

play 0 -i "$fleet" "$playbooks/outfit.yml"
expect_recap changed 1 "${hosts[@]}"
for host in "${hosts[@]}"; do
    [ "$(carried "$host")" = $'apps/orders.nsf yes true\napps/contacts.nsf yes true' ] ||
        { carried "$host"; fail "$host: apply did not outfit both targets"; }
done

play 0 -i "$fleet" "$playbooks/outfit.yml"
expect_recap changed 0 "${hosts[@]}"
expect_recap failed 0 "${hosts[@]}"

play 0 -i "$fleet" "$playbooks/rollback.yml"
expect_recap changed 1 "${hosts[@]}"
for host in "${hosts[@]}"; do
    listing "$host" | cmp -s - "$work/$host.before" ||
        { listing "$host" | diff "$work/$host.before" - || true; fail "$host: rollback did not restore the targets"; }
done

# mail03 also names a database its user is only Designer of: apply refuses it.
refusing=$(inventory "      dboutfitter_targets: [apps/orders.nsf, apps/contacts.nsf, finance/budget.nsf]")
play failed -i "$refusing" "$playbooks/outfit.yml"
expect_recap failed 1 mail03
expect_recap failed 0 mail01 mail02
expect_recap changed 1 mail01 mail02
grep -q "finance/budget.nsf: you are not Manager of the target" "$work/play.txt" ||
    { cat "$work/play.txt"; fail "the failure does not name the refused target and its reason"; }
for host in "${hosts[@]}"; do
    [ "$(carried "$host")" = $'apps/orders.nsf yes true\napps/contacts.nsf yes true' ] ||
        fail "$host: the other targets were not outfitted"
done
echo "Ansible: check mode, apply, an idempotent second play, rollback and a refused target behave"
