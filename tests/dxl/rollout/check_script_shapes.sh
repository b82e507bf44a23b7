#!/bin/bash
# The database script in each shape an on-disk project keeps it, through a real run: the
# project is imported with nsfadmin, outfitted by dboutfitter-cli, exported, rolled back and
# exported again. A patchable script (NAME.patched beside it) ends exactly as that file says,
# which is the source with the engine's added lines; a script the patch cannot take
# (NAME.refusal) is refused by plan and apply with that reason and left as it was; an empty
# script file (NAME.copied) gets the template's script, and its listed lines. The outfitted
# project, imported again, is found patched by plan. Every other file of the project comes back
# as it was, and the rollback gives the whole project back byte for byte.
# Usage: check_script_shapes.sh NSFADMIN DBOUTFITTER_CLI SHAPES_FOLDER
set -euo pipefail
nsfadmin=$1
cli=$2
shapes=$3

source "$(dirname "$0")/../../support/fresh_workstation.sh" "$nsfadmin"
cd "$work/ws/data"
mkdir -p apps

for project in "$shapes"/*/; do
    name=$(basename "$project")
    db=apps/$name.nsf
    backups=$work/backups-$name
    "$nsfadmin" import-dxl "$project" "$db" > /dev/null

    if [[ -f $shapes/$name.refusal ]]; then
        reason=$(cat "$shapes/$name.refusal")
        "$cli" plan tavo.ntf "$db" > "$work/plan.txt"
        grep -qF "database script: cannot be patched ($reason)" "$work/plan.txt" ||
            { cat "$work/plan.txt"; fail "$name: plan does not name why the script cannot be patched"; }
        if "$cli" apply tavo.ntf "$db" --backup-dir "$backups" > "$work/apply.txt" 2>&1; then
            fail "$name: apply outfitted a target whose script cannot be patched"
        fi
        grep -qF "$reason" "$work/apply.txt" || { cat "$work/apply.txt"; fail "$name: apply does not say why"; }
        "$nsfadmin" export-dxl "$db" "$work/$name-refused/" > /dev/null
        diff -r "$project" "$work/$name-refused" || fail "$name: a refused target changed"
        echo "$name: refused by plan and apply, left as it was"
        continue
    fi

    # Plan says what apply does: the one script patched, or the template's copied in.
    action=patch
    [[ -f $shapes/$name.copied ]] && action="copied from the template"
    "$cli" plan tavo.ntf "$db" > "$work/plan.txt"
    grep -qF "database script: $action" "$work/plan.txt" ||
        { cat "$work/plan.txt"; fail "$name: plan does not say: database script: $action"; }
    "$cli" apply tavo.ntf "$db" --backup-dir "$backups" > "$work/apply.txt" 2>&1 ||
        { cat "$work/apply.txt"; fail "$name: dboutfitter-cli apply failed"; }
    "$nsfadmin" export-dxl "$db" "$work/$name-applied/" > /dev/null
    script=$work/$name-applied/Code/dbscript.lsdb
    if [[ -f $shapes/$name.patched ]]; then
        diff "$shapes/$name.patched" "$script" || fail "$name: the script is not patched as the rules say"
    else
        while IFS= read -r line; do
            grep -qF -- "$line" "$script" || { cat "$script"; fail "$name: the copied script lacks: $line"; }
        done < "$shapes/$name.copied"
    fi
    # Brought in again, the outfitted project is found outfitted.
    "$nsfadmin" import-dxl "$work/$name-applied/" "apps/$name-again.nsf" > /dev/null
    "$cli" plan tavo.ntf "apps/$name-again.nsf" > "$work/plan-again.txt"
    grep -qF "database script: already patched" "$work/plan-again.txt" ||
        { cat "$work/plan-again.txt"; fail "$name: the outfitted project's script is not found patched"; }
    # The project's other files as they were; the Tavo design comes as files of its own.
    (cd "$project" && find . -type f ! -path ./Code/dbscript.lsdb) | while IFS= read -r file; do
        cmp -s "$project/$file" "$work/$name-applied/$file" || fail "$name: $file changed"
    done

    "$cli" rollback "$backups"/run-*/*.backup > /dev/null
    "$nsfadmin" export-dxl "$db" "$work/$name-rolled-back/" > /dev/null
    diff -r "$project" "$work/$name-rolled-back" || fail "$name: the rollback did not give the source back"
    echo "$name: the script as the rules say, in its own shape; rolled back to the source"
done
