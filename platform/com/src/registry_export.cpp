/*
 * Exports one key of the merged registry as UTF-16 little-endian file bytes. The key is named by a
 * predefined root and a sub-key path and is looked up in the tree from readTree. writeSections
 * turns it into UTF-8 text, which is then widened and written out behind a byte order mark.
 */
#include "com/registry_export.h"

#include "com/text.h"
#include "registry_store.h"
#include "registry_text.h"

namespace com {

LONG exportRegistryKey(HKEY key, const std::u16string &subKey, std::string &fileBytes)
{
    std::optional<registry::Root> root;
    if (key == HKEY_CLASSES_ROOT) root = registry::Root::ClassesRoot;
    if (key == HKEY_CURRENT_USER) root = registry::Root::CurrentUser;
    if (key == HKEY_LOCAL_MACHINE) root = registry::Root::LocalMachine;
    // Only the three predefined roots are accepted; handles from RegOpenKeyEx are not.
    if (!root) return ERROR_INVALID_HANDLE;
    const auto parts = registry::splitKeyPath(subKey);
    if (!parts) return ERROR_BAD_PATHNAME;
    try {
        const auto held = registry::readTree();
        const registry::Tree &tree = *held;
        const registry::Key *found = &tree.root(*root);
        std::u16string path(registry::rootName(*root));
        for (const auto &part : *parts) {
            found = found->child(part);
            if (!found) return ERROR_FILE_NOT_FOUND;
            path += u'\\' + found->name();  // the names as stored, whatever case was asked for
        }
        const std::string text =
            registry::writeSections(registry::kExportHeader, *found, path, "\r\n");
        const std::u16string wide = com::utf8ToUtf16(text);
        // The bytes start with FF FE, the UTF-16 little-endian byte order mark, and each unit
        // follows low byte first.
        fileBytes.assign("\xFF\xFE");
        for (char16_t c : wide) {
            fileBytes.push_back(static_cast<char>(c & 0xFF));
            fileBytes.push_back(static_cast<char>(c >> 8));
        }
        return ERROR_SUCCESS;
    } catch (const registry::StoreError &e) {
        registry::rememberProblem(e.what());
        return e.code();
    }
}

}  // namespace com
