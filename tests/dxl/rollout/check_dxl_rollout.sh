#!/bin/bash
# A design brought in from DXL, outfitted by dboutfitter-cli, taken back out. Imports DXL into
# a new database of a fresh demo workstation, applies the Tavo design to it (template
# tavo.ntf, the forms Order (by its alias) and Invoice chosen, the form Quote not), exports it again and
# checks the DXL: the chosen forms end with the client subform, what they held before is
# still there, the other form is untouched, and the database script is patched.
# Usage: check_dxl_rollout.sh NSFADMIN DBOUTFITTER_CLI DXL
set -euo pipefail
nsfadmin=$1
cli=$2
dxl=$3

source "$(dirname "$0")/../../support/fresh_workstation.sh" "$nsfadmin"
cd "$work/ws/data"

"$nsfadmin" import-dxl "$dxl" apps/imported.nsf

# Forms are chosen by name, as an administrator names them; the run is checked by its status
# and by its report.
"$cli" apply tavo.ntf apps/imported.nsf --forms ord,Invoice --backup-dir "$work/backups" \
    > "$work/apply.txt" 2>&1 || { cat "$work/apply.txt"; fail "dboutfitter-cli apply failed"; }
grep -q '"result":"ok"' "$work"/backups/run-*/report.jsonl ||
    { cat "$work"/backups/run-*/report.jsonl; fail "the run report does not say ok"; }

"$nsfadmin" export-dxl apps/imported.nsf "$work/out.dxl"
# One element a line from here on: each element's text with its line breaks removed.
flat=$(tr -d '\n' < "$work/out.dxl" | sed -e 's/<\(form\|subform\|agent\|scriptlibrary\|note\|view\|acl\|databaseinfo\) /\n&/g')
echo "$flat" | cut -c1-200

order_form=$(grep "^<form name='Order'" <<< "$flat") || fail "the export lacks the form Order"
grep -q "<table widthtype='fitmargins'>" <<< "$order_form" || fail "Order lost its table"
grep -q "<noteinfo noteid='10e'" <<< "$order_form" || fail "Order lost its noteinfo"
grep -q "<subformref name='Tavo Client'/></richtext></body></form>$" <<< "$order_form" ||
    fail "Order does not end with the Tavo Client subform"
grep -q "^<form name='Invoice'.*<subformref name='Tavo Client'/></richtext></body></form>$" <<< "$flat" ||
    fail "Invoice does not end with the Tavo Client subform"
grep -q "^<form name='Quote' publicaccess='false'><body><richtext><par>Quote</par></richtext></body></form>$" <<< "$flat" ||
    fail "Quote, not chosen, was changed"
grep -q "^<subform name='Tavo Client'" <<< "$flat" || fail "the export lacks the subform Tavo Client"
grep -q "^<view name='All Orders'" <<< "$flat" || fail "the view was not kept"

script=$(grep "^<note class='filter'>" <<< "$flat") || fail "the export lacks the database script"
for piece in "<item name='\$DBScript'><text>'++LotusScript Development Environment:2:5:(Options):0:74<break/>Use \"TavoGlobSprem\"	'Added by DbOutfitter<break/>" \
             "<break/>	TavoDatabaseOpen	'Added by DbOutfitter<break/>	Set orderSession = New NotesSession<break/>" \
             "<break/>Sub Terminate<break/>	TavoDatabaseClose	'Added by DbOutfitter<break/>End Sub</text></item>" \
             "<item name='\$ScriptCompiled' sign='true'><rawitemdata type='1'>AAECAwQFBgc=</rawitemdata></item>"; do
    grep -qF "$piece" <<< "$script" || fail "the database script lacks: $piece"
done
echo "DXL rollout: the chosen forms end with the client subform and the database script is patched"
