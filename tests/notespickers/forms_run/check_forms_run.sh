#!/bin/bash
# Runs forms_run on a fresh demo workstation: the forms of the sample target apps/orders.nsf must
# be the ones nsfadmin lists (note IDs, names and aliases, in the same order), and each form's
# fields the ones nsfadmin shows, with the API's field-type codes mapped onto the suite's.
# Usage: check_forms_run.sh NSFADMIN FORMS_RUN
set -euo pipefail
nsfadmin=$1
forms_run=$2

source "$(dirname "$0")/../../support/fresh_workstation.sh" "$nsfadmin"

target=apps/orders.nsf
listed=$("$nsfadmin" list "$work/ws/data/$target" | grep '^form ' || true)
[ -n "$listed" ] || fail "the demo target lists no form"
for server in Local local ""; do
    got=$("$forms_run" "$server" "$target") || fail "forms_run '$server' $target failed"
    diff -u <(echo "$listed") <(echo "$got") || fail "the forms differ for server '$server'"
done

# The API's codes 44..53 in the suite's enumeration.
declare -A suite=([44]=9 [45]=10 [46]=6 [47]=2 [48]=8 [49]=1 [50]=7 [51]=3 [52]=4 [53]=5)
while read -r _ _ title; do
    name=${title%%|*}
    expected=$("$nsfadmin" show "$work/ws/data/$target" "$name" |
        sed -n 's/^  field \([^ ]*\) .*(\([0-9]*\))$/\1 \2/p' |
        while read -r field code; do echo "$field ${suite[$code]:-0}"; done)
    got=$("$forms_run" Local "$target" "$name") || fail "forms_run Local $target $name failed"
    diff -u <(echo "$expected") <(echo "$got") || fail "the fields of $name differ"
    echo "$name: $(echo "$got" | wc -l) fields as expected"
done <<< "$listed"

"$forms_run" Local "$target" "No such form" > /dev/null && fail "an unknown form was found"
echo "forms run: the forms and fields of $target are as nsfadmin shows them"
