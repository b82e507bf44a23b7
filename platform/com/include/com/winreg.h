/* The registry: three root keys kept in one file (environment variable COM_REGISTRY, default
 * $XDG_CONFIG_HOME/outfitter/registry). Standard names and signatures; key and value names
 * ignore letter case as on Windows. Windows' limits hold (ERROR_INVALID_PARAMETER beyond them):
 * key names of 255 characters, 512 levels below a root, key paths of 32,767 characters below
 * their root, value names of 16,383 characters. */
#ifndef OUTFITTER_COM_WINREG_H
#define OUTFITTER_COM_WINREG_H

#include "win/winapi.h"

extern "C" {

typedef struct HKEY__ *HKEY;
typedef HKEY *PHKEY;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define REG_OPTION_NON_VOLATILE 0x0u
#define REG_CREATED_NEW_KEY 0x1u
#define REG_OPENED_EXISTING_KEY 0x2u

/* Access rights are accepted and recorded nowhere: the file belongs to one user. */
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009L /* the registry file is damaged */
#endif
#ifndef ERROR_BADKEY
#define ERROR_BADKEY 1010L
#endif
#ifndef ERROR_CANTOPEN
#define ERROR_CANTOPEN 1011L
#endif
#ifndef ERROR_CANTREAD
#define ERROR_CANTREAD 1012L
#endif
#ifndef ERROR_CANTWRITE
#define ERROR_CANTWRITE 1013L
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif

WINAPI_EXPORT LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved,
                                          LPWSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                                          const void *lpSecurityAttributes, PHKEY phkResult,
                                          LPDWORD lpdwDisposition);
WINAPI_EXPORT LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                          DWORD dwOptions, REGSAM samDesired,
                                          const void *lpSecurityAttributes, PHKEY phkResult,
                                          LPDWORD lpdwDisposition);
WINAPI_EXPORT LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions,
                                        REGSAM samDesired, PHKEY phkResult);
WINAPI_EXPORT LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions,
                                        REGSAM samDesired, PHKEY phkResult);
WINAPI_EXPORT LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved,
                                         DWORD dwType, const BYTE *lpData, DWORD cbData);
WINAPI_EXPORT LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved,
                                         DWORD dwType, const BYTE *lpData, DWORD cbData);
WINAPI_EXPORT LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved,
                                           LPDWORD lpType, BYTE *lpData, LPDWORD lpcbData);
WINAPI_EXPORT LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved,
                                           LPDWORD lpType, BYTE *lpData, LPDWORD lpcbData);
WINAPI_EXPORT LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
WINAPI_EXPORT LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
WINAPI_EXPORT LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
WINAPI_EXPORT LONG WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                                        LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                                        void *lpftLastWriteTime);
WINAPI_EXPORT LONG WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName,
                                        LPDWORD lpcchValueName, LPDWORD lpReserved, LPDWORD lpType,
                                        BYTE *lpData, LPDWORD lpcbData);
WINAPI_EXPORT LONG WINAPI RegCloseKey(HKEY hKey);

/* This build's own addition: why the last registry call that returned ERROR_BADDB,
 * ERROR_CANTREAD or ERROR_CANTWRITE failed on this thread (file name, line, reason), as a
 * NUL-terminated UTF-8 text; an empty text when there is nothing to tell. Returns the
 * length of the whole text. */
WINAPI_EXPORT DWORD WINAPI RegGetStoreProblemA(LPSTR buffer, DWORD size);
}

#endif
