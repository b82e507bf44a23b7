#!/bin/bash
# A design brought in from DXL, outfitted by the engine, taken back out. Imports DXL into a
# new database of a fresh demo workstation, runs the engine over it (template tavo.ntf, the
# forms Order and Invoice chosen), exports it again and checks the DXL: both forms end with
# the client subform, what they held before is still there, and the database script is
# patched.
# Usage: check_dxl_enable_run.sh NSFADMIN GRAFT_RUN DXL
set -euo pipefail
nsfadmin=$1
graft_run=$2
dxl=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$nsfadmin" workstation "$work/ws" > /dev/null
export NOTES_INI=$work/ws/notes.ini
cd "$work/ws/data"

fail() { echo "FAILED: $*" >&2; exit 1; }

"$nsfadmin" import-dxl "$dxl" apps/imported.nsf

note_id() {
    local hex
    hex=$("$nsfadmin" list apps/imported.nsf | awk -v t="$1" '$1 == "form" && ($3 == t || index($3, t "|") == 1) { print $2 }')
    [ -n "$hex" ] || fail "form $1 not found in apps/imported.nsf"
    printf '%d' "0x${hex#NT}"
}
order=$(note_id Order)
invoice=$(note_id Invoice)

"$graft_run" tavo.ntf apps/imported.nsf "$order:$invoice" 2 > "$work/log.txt" ||
    { cat "$work/log.txt"; fail "graft_run reported a failure"; }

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
grep -q "^<subform name='Tavo Client'" <<< "$flat" || fail "the export lacks the subform Tavo Client"
grep -q "^<view name='All Orders'" <<< "$flat" || fail "the view was not kept"

script=$(grep "^<note class='filter'>" <<< "$flat") || fail "the export lacks the database script"
for piece in "<item name='\$DBScript'><text>'++LotusScript Development Environment:2:5:(Options):0:74<break/>Use \"TavoGlobSprem\"	'Added by DbOutfitter<break/>" \
             "<break/>	TavoDatabaseOpen	'Added by DbOutfitter<break/>	Set orderSession = New NotesSession<break/>" \
             "<break/>Sub Terminate<break/>	TavoDatabaseClose	'Added by DbOutfitter<break/>End Sub</text></item>" \
             "<item name='\$ScriptCompiled' sign='true'><rawitemdata type='1'>AAECAwQFBgc=</rawitemdata></item>"; do
    grep -qF "$piece" <<< "$script" || fail "the database script lacks: $piece"
done
echo "DXL enable run: the forms end with the client subform and the database script is patched"
