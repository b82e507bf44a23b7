/* The Windows API subset the suite runs on: module loading, global memory, last-error,
 * code pages, locale-aware comparison, message boxes and regional date/time.
 * Declarations written for this project from what the suite uses; all functions have C
 * linkage and undecorated names so any C caller can bind them by name. */
#ifndef OUTFITTER_WIN_WINAPI_H
#define OUTFITTER_WIN_WINAPI_H

#include "win/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Calling conventions do not exist on x86-64 Linux; the names stay for readability. */
#define WINAPI
#define CALLBACK
#define APIENTRY
#define WINAPI_EXPORT __attribute__((visibility("default")))

/* Windows returns INT_PTR here; void is the one function type GCC and Clang let callers cast
 * to any other without -Wcast-function-type, and an export is always cast before the call. */
typedef void(WINAPI *FARPROC)(void);

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;

typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME;

#define MAX_PATH 260

/* ---- last error ---- */
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_MORE_DATA 234L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NO_UNICODE_TRANSLATION 1113L

WINAPI_EXPORT DWORD WINAPI GetLastError(void);
WINAPI_EXPORT void WINAPI SetLastError(DWORD dwErrCode);

/* ---- module loading ---- */
WINAPI_EXPORT HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
WINAPI_EXPORT HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName);
WINAPI_EXPORT FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
WINAPI_EXPORT BOOL WINAPI FreeLibrary(HMODULE hLibModule);
WINAPI_EXPORT HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
WINAPI_EXPORT HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName);
WINAPI_EXPORT DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
WINAPI_EXPORT DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

/* ---- global memory ---- */
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

WINAPI_EXPORT HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
WINAPI_EXPORT HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
WINAPI_EXPORT SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
WINAPI_EXPORT LPVOID WINAPI GlobalLock(HGLOBAL hMem);
WINAPI_EXPORT BOOL WINAPI GlobalUnlock(HGLOBAL hMem);

/* ---- code pages ---- */
#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_WINDOWS_1252 1252u
#define CP_UTF8 65001u

#define MB_PRECOMPOSED 0x00000001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_DISCARDNS 0x00000010u
#define WC_SEPCHARS 0x00000020u
#define WC_DEFAULTCHAR 0x00000040u
#define WC_ERR_INVALID_CHARS 0x00000080u
#define WC_COMPOSITECHECK 0x00000200u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

WINAPI_EXPORT UINT WINAPI GetACP(void);
WINAPI_EXPORT int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                                             int cbMultiByte, LPWSTR lpWideCharStr,
                                             int cchWideChar);
WINAPI_EXPORT int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                                             int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                             LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);

/* ---- locale-aware comparison ---- */
#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define LOCALE_INVARIANT 0x007Fu
#define NORM_IGNORECASE 0x00000001u
#define NORM_IGNORENONSPACE 0x00000002u
#define NORM_IGNORESYMBOLS 0x00000004u
#define SORT_STRINGSORT 0x00001000u
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

WINAPI_EXPORT int WINAPI CompareStringA(LCID Locale, DWORD dwCmpFlags, LPCSTR lpString1,
                                        int cchCount1, LPCSTR lpString2, int cchCount2);
WINAPI_EXPORT int WINAPI CompareStringW(LCID Locale, DWORD dwCmpFlags, LPCWSTR lpString1,
                                        int cchCount1, LPCWSTR lpString2, int cchCount2);
WINAPI_EXPORT int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);
WINAPI_EXPORT int WINAPI lstrlenA(LPCSTR lpString);
WINAPI_EXPORT int WINAPI lstrlenW(LPCWSTR lpString);

/* ---- message boxes ---- */
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_APPLMODAL 0x00000000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

WINAPI_EXPORT int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

/* Who shows message boxes is this suite's own extension: the window framework installs its
 * on-screen presenter; until then (console tools, tests) the console presenter answers
 * (see win/message_box_recorder.h). Passing a null presenter reinstalls the console one.
 * MessageBoxA checks the button bits (0 and ERROR_INVALID_PARAMETER for an unknown set),
 * hands the presenter a non-null text and caption (a null caption becomes "Error") and
 * records the box with the presenter's answer. Presenters draw the buttons, default button
 * and close answer that win/message_box.h gives for the type. */
typedef int (*MessageBoxPresenter)(void *context, HWND owner, LPCSTR text, LPCSTR caption,
                                   UINT type);
WINAPI_EXPORT void WINAPI SetMessageBoxPresenter(MessageBoxPresenter presenter, void *context);

/* ---- regional date and time ---- */
/* The user's locale is the environment's (LC_ALL, then LC_TIME, then LANG; C and POSIX read
 * as en_US). Without a picture string, DATE_SHORTDATE (or no flag) gives the short date and
 * the time functions the long time format; explicit pictures take d dd ddd dddd M MM MMM
 * MMMM y yy yyyy g and h hh H HH m mm s ss t tt and 'quoted' literals. */
#define LOCALE_NOUSEROVERRIDE 0x80000000u
#define DATE_SHORTDATE 0x00000001u
#define DATE_LONGDATE 0x00000002u
#define TIME_NOMINUTESORSECONDS 0x00000001u
#define TIME_NOSECONDS 0x00000002u
#define TIME_NOTIMEMARKER 0x00000004u
#define TIME_FORCE24HOURFORMAT 0x00000008u

WINAPI_EXPORT void WINAPI GetLocalTime(SYSTEMTIME *lpSystemTime);
WINAPI_EXPORT int WINAPI GetDateFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME *lpDate,
                                        LPCSTR lpFormat, LPSTR lpDateStr, int cchDate);
WINAPI_EXPORT int WINAPI GetTimeFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME *lpTime,
                                        LPCSTR lpFormat, LPSTR lpTimeStr, int cchTime);

#ifdef __cplusplus
}
#endif

#endif
