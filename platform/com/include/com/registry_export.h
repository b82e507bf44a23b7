// The registry export file of a key and everything below it, in the form of Windows
// registry exports: "Windows Registry Editor Version 5.00", [key] sections, UTF-16LE with a
// byte-order mark and CRLF line ends.
#pragma once

#include <string>

#include "com/winreg.h"

namespace com {

// `key` is a root key and `subKey` the path below it ("" for the root itself). On success
// `fileBytes` holds the whole file. ERROR_FILE_NOT_FOUND when the key does not exist, or a
// registry error (ERROR_BADDB for a damaged registry file; RegGetStoreProblemA tells more).
WINAPI_EXPORT LONG exportRegistryKey(HKEY key, const std::u16string &subKey,
                                     std::string &fileBytes);

}  // namespace com
