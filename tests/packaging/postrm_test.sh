#!/bin/sh
# postrm against a temporary root: removing the package leaves the shared registry as it is;
# purging deletes it only when no key holds a value (another program's registrations stay).
set -eu

postrm=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
folder=$root/etc/xdg/outfitter
mkdir -p "$folder"

fail() {
    echo "postrm_test: $*" >&2
    exit 1
}

# Another program's server, left after the suite's keys went with prerm.
cat >"$folder/registry" <<'REG'
DbOutfitter Registry Version 1

[HKEY_CLASSES_ROOT\CLSID\{0B5A2C1E-3F4D-4E6A-9B7C-8D9E0F1A2B3C}\InprocServer32]
@="/opt/other/libother.so"
REG
cp "$folder/registry" "$root/expected"
: >"$folder/registry.lock"

for action in remove purge; do
    DPKG_ROOT=$root sh "$postrm" "$action" || fail "postrm $action exited with $?"
    [ -f "$folder/registry" ] || fail "postrm $action deleted a registry that holds another program's server"
    cmp -s "$folder/registry" "$root/expected" || fail "postrm $action changed the registry"
done

# Nothing but keys without values: purge deletes the file, its lock and the folder.
cat >"$folder/registry" <<'REG'
DbOutfitter Registry Version 1

[HKEY_CLASSES_ROOT\CLSID]
REG
DPKG_ROOT=$root sh "$postrm" remove || fail "postrm remove exited with $?"
[ -f "$folder/registry" ] || fail "postrm remove deleted the registry"
DPKG_ROOT=$root sh "$postrm" purge || fail "postrm purge exited with $?"
[ ! -e "$folder/registry" ] || fail "postrm purge left an empty registry"
[ ! -e "$folder/registry.lock" ] || fail "postrm purge left the registry's lock"
[ ! -e "$folder" ] || fail "postrm purge left the empty folder"
echo "postrm_test: ok"
