/* Loads libplatform_win.so with dlopen, binds the code-page conversions by their Windows
 * names and checks Windows' results. Usage: win_c_abi_check PATH-TO-libplatform_win.so */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "win/winapi.h"

/* The pointer types copy the Windows signatures, WINAPI included, so calls through the addresses
   that dlsym returns use the library's calling convention. */
typedef int(WINAPI *MultiByteToWideCharFn)(UINT, DWORD, LPCSTR, int, LPWSTR, int);
typedef int(WINAPI *WideCharToMultiByteFn)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);
typedef DWORD(WINAPI *GetLastErrorFn)(void);

/* These count check outcomes for the whole run, and main exits with 0 only when failed is still 0. */
static int passed, failed;

/* Records one outcome. A failure prints its description to stderr but does not stop the run, so
   every later check still executes. */
static void check(int ok, const char *what)
{
    if (ok) {
        ++passed;
    } else {
        ++failed;
        fprintf(stderr, "FAILED: %s\n", what);
    }
}

int main(int argc, char **argv)
{
    /* Exit code 2 means wrong usage. Code 1 is kept for load failures and failed checks. */
    if (argc != 2) {
        fprintf(stderr, "usage: %s PATH-TO-libplatform_win.so\n", argv[0]);
        return 2;
    }
    /* RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here and not
       at the first call. RTLD_LOCAL keeps the library's symbols out of the global scope, so the
       functions are reached only through the dlsym lookups below. */
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    /* The lookups use the plain Windows names, so this checks that the library exports unmangled C
       symbols. */
    MultiByteToWideCharFn toWide = (MultiByteToWideCharFn)dlsym(library, "MultiByteToWideChar");
    WideCharToMultiByteFn toNarrow = (WideCharToMultiByteFn)dlsym(library, "WideCharToMultiByte");
    GetLastErrorFn lastError = (GetLastErrorFn)dlsym(library, "GetLastError");
    /* Any one missing export ends the run before a null pointer could be called. */
    if (!toWide || !toNarrow || !lastError) {
        fprintf(stderr, "missing export: %s\n", dlerror());
        return 1;
    }

    /* 1252 to UTF-16: euro, trade mark, an undefined byte, an accented letter, terminator. */
    static const WCHAR expectedWide[] = {0x20AC, 0x2122, 0x0081, ' ', 'c', 'a', 'f', 0x00E9, 0};
    /* Sixteen units leave room for the nine the conversion writes, the terminator included. */
    WCHAR wide[16];
    /* A length of -1 makes the input run through its NUL and count it, so eight bytes plus the
       terminator give 9. A null buffer with size 0 asks only for that count. */
    check(toWide(CP_ACP, 0, "\x80\x99\x81 caf\xE9", -1, NULL, 0) == 9,
          "size query counts the terminator");
    /* memcmp over sizeof expectedWide compares all nine units, so the terminating 0 must be
       written too. */
    check(toWide(1252, 0, "\x80\x99\x81 caf\xE9", -1, wide, 16) == 9 &&
              memcmp(wide, expectedWide, sizeof expectedWide) == 0,
          "1252 bytes become Windows' UTF-16");

    /* UTF-16 to 1252 with composition and the default character. */
    char narrow[16];
    /* It starts FALSE, so a TRUE afterwards shows that the call itself set it. */
    BOOL usedDefault = FALSE;
    /* The expected 3 counts the composed letter, '?' and the terminator. A null lpDefaultChar
       leaves '?' as the substitute for the unmapped U+4E00. */
    check(toNarrow(CP_ACP, WC_COMPOSITECHECK, u"e\u0301\u4E00", -1, narrow, 16, NULL,
                   &usedDefault) == 3 &&
              strcmp(narrow, "\xE9?") == 0 && usedDefault,
          "e + combining acute composes to 0xE9, an unmapped character becomes '?'");
    /* An explicit length of 2 excludes any terminator, so only two bytes are written and compared. */
    check(toNarrow(1252, 0, u"\u2122\u0178", 2, narrow, 16, NULL, NULL) == 2 &&
              memcmp(narrow, "\x99\x9F", 2) == 0,
          "U+2122 and U+0178 map back to 0x99 and 0x9F");

    /* Buffer and parameter rules. */
    check(toNarrow(1252, 0, u"abc", -1, narrow, 3, NULL, NULL) == 0 &&
              lastError() == ERROR_INSUFFICIENT_BUFFER,
          "a short buffer fails with ERROR_INSUFFICIENT_BUFFER");
    /* Failure is the return value 0 plus the last-error code, and lastError reads that code right
       after the call. */
    check(toNarrow(CP_UTF8, 0, u"abc", -1, narrow, 16, NULL, &usedDefault) == 0 &&
              lastError() == ERROR_INVALID_PARAMETER,
          "lpUsedDefaultChar with CP_UTF8 is an invalid parameter");

    /* UTF-8: surrogate pairs and invalid sequences. */
    check(toWide(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 16) == 2 && wide[0] == 0xD83D &&
              wide[1] == 0xDE00,
          "a supplementary character becomes a surrogate pair");
    /* With no flags, 0xC3 followed by '(' becomes a single U+FFFD and '(' still decodes. The
       result is three units: 'a', U+FFFD and '('. */
    check(toWide(CP_UTF8, 0, "a\xC3(", 3, wide, 16) == 3 && wide[1] == 0xFFFD,
          "an invalid sequence becomes U+FFFD");
    /* The same three bytes with MB_ERR_INVALID_CHARS make the whole call return 0 instead of
       substituting. */
    check(toWide(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3(", 3, wide, 16) == 0 &&
              lastError() == ERROR_NO_UNICODE_TRANSLATION,
          "MB_ERR_INVALID_CHARS rejects an invalid sequence");

    /* The summary goes to stdout, and the exit status reports failure if any check failed. */
    printf("win_c_abi_check: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
