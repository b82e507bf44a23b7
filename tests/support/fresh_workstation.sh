# Sourced by the end-to-end check scripts: a fresh demo workstation in a temporary folder that
# is removed on exit ($work, with the workstation in $work/ws and NOTES_INI exported), and
# fail, which ends the check with one line.
# Usage: source fresh_workstation.sh NSFADMIN
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" workstation "$work/ws" > /dev/null
export NOTES_INI=$work/ws/notes.ini

fail() { echo "FAILED: $*" >&2; exit 1; }
