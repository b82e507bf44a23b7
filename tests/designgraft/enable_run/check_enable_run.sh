#!/bin/bash
# Runs graft_run on a fresh demo workstation (template tavo.ntf, target apps/orders.nsf with the
# forms Order and Invoice chosen), compares its log with the expected lines, then checks with
# nsfadmin that the target holds the eleven elements, the patched script and the subforms.
# Usage: check_enable_run.sh NSFADMIN GRAFT_RUN EXPECTED_LOG
set -euo pipefail
nsfadmin=$1
graft_run=$2
expected=$3

source "$(dirname "$0")/../../support/fresh_workstation.sh" "$nsfadmin"
cd "$work/ws/data"

# The note IDs of the chosen forms, in decimal as DbOutfitter passes them.
note_id() {
    local hex
    hex=$("$nsfadmin" list apps/orders.nsf | awk -v t="$1" '$1 == "form" && ($3 == t || index($3, t "|") == 1) { print $2 }')
    [ -n "$hex" ] || fail "form $1 not found in apps/orders.nsf"
    printf '%d' "0x${hex#NT}"
}
order=$(note_id Order)
invoice=$(note_id Invoice)

"$graft_run" tavo.ntf apps/orders.nsf "$order:$invoice" 2 > "$work/log.txt" ||
    { cat "$work/log.txt"; fail "graft_run reported a failure"; }
sed -e "s/@ORDER@/$(printf 'NT%08X' "$order")/" -e "s/@INVOICE@/$(printf 'NT%08X' "$invoice")/" \
    "$expected" > "$work/expected.txt"
diff -u "$work/expected.txt" "$work/log.txt" || fail "the log differs from the expected lines"

listing=$("$nsfadmin" list apps/orders.nsf)
echo "$listing"
for element in "agent .*Tavo Setup" "form .*Tavo Admin" "form .*Tavo Desc" "form .*Tavo Send" \
               "form .*Tavo NoWin Select" "form .*Tavo UN" "subform .*Tavo Client" \
               "subform .*Tavo OCR Server ENG" "subform .*Tavo OCR Server LOC" \
               "scriptlibrary .*TavoGlobSprem" "scriptlibrary .*TavoMultiLang"; do
    grep -q "^$element" <<< "$listing" || fail "apps/orders.nsf lacks $element"
done

script=$("$nsfadmin" script apps/orders.nsf)
echo "$script"
tab=$'\t'
for line in "Use \"TavoGlobSprem\"${tab}'Added by DbOutfitter" "Declare Sub Initialize" \
            "Declare Sub Terminate" "${tab}TavoDatabaseOpen${tab}'Added by DbOutfitter" \
            "Sub Terminate" "${tab}TavoDatabaseClose${tab}'Added by DbOutfitter" \
            "${tab}Set orderSession = New NotesSession"; do
    grep -qxF "$line" <<< "$script" || fail "the database script lacks the line '$line'"
done

for form in "$order" "$invoice"; do
    "$nsfadmin" show apps/orders.nsf "$form" | tail -n 1 | grep -q 'subform "\?Tavo Client' ||
        fail "form $form does not end with the Tavo Client subform"
done
echo "enable run: the log, the elements, the script and the forms are as expected"
