/* The design queries of NotesPickers.dll from plain C: loads the module with dlopen, binds
 * TavoGetForms and TavoGetFormFields by name and prints what the records hold.
 *
 * Usage: forms_run SERVER DATABASE          one line a form: "form", its note ID as
 *                                           NTxxxxxxxx, "Name|aliases" (as nsfadmin lists)
 *        forms_run SERVER DATABASE FORM     one line a field: its name and its field type
 * Texts are ASCII or UTF-8 on the command line and on the output. Exit status 0 when the
 * query succeeded. */
#include <dlfcn.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "notespickers/notes_pickers.h"

typedef int32_t(WINAPI *GetFormsFunction)(LPCWSTR, LPCWSTR, FormRecord **, int32_t *, int32_t);
typedef int32_t(WINAPI *GetFormFieldsFunction)(LPCWSTR, LPCWSTR, LPCWSTR, FieldRecord **, int32_t *,
                                               int32_t);
typedef void *(WINAPI *GlobalFreeFunction)(void *);

/* The module is looked for in the program's own folder first, as Windows does for a bare
 * library name, then along the loader's search path. */
static void *LoadPickers(void)
{
    char path[PATH_MAX];
    const char *name = "NotesPickers.dll";
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        char *slash = strrchr(path, '/');
        if (slash && (size_t)(slash - path) + 1 + strlen(name) < sizeof path) {
            strcpy(slash + 1, name);
            void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
            if (module) return module;
        }
    }
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

/* A UTF-8 argument as UTF-16 (ASCII and two-byte sequences are all the tests pass). */
static WCHAR *Wide(const char *text)
{
    WCHAR *wide = calloc(strlen(text) + 1, sizeof(WCHAR));
    size_t n = 0;
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p) {
        if (*p >= 0xC0 && (p[1] & 0xC0) == 0x80) {
            wide[n++] = (WCHAR)(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
            ++p;
        } else {
            wide[n++] = *p;
        }
    }
    return wide;
}

/* Prints a zero-terminated UTF-16 text of at most `units` code units as UTF-8. */
static void PrintText(const WCHAR *text, size_t units)
{
    for (size_t i = 0; i < units && text[i]; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            putchar((int)c);
        } else if (c < 0x800) {
            putchar((int)(0xC0 | c >> 6));
            putchar((int)(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            putchar((int)(0xE0 | c >> 12));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else {
            putchar((int)(0xF0 | c >> 18));
            putchar((int)(0x80 | ((c >> 12) & 0x3F)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        }
    }
}

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "Usage: %s SERVER DATABASE [FORM]\n", argv[0]);
        return 2;
    }
    void *pickers = LoadPickers();
    void *windows = dlopen("libplatform_win.so", RTLD_NOW | RTLD_NOLOAD);
    if (!pickers || !windows) {
        fprintf(stderr, "cannot load NotesPickers.dll: %s\n", dlerror());
        return 1;
    }
    GetFormsFunction getForms = (GetFormsFunction)dlsym(pickers, "TavoGetForms");
    GetFormFieldsFunction getFields = (GetFormFieldsFunction)dlsym(pickers, "TavoGetFormFields");
    GlobalFreeFunction globalFree = (GlobalFreeFunction)dlsym(windows, "GlobalFree");
    if (!getForms || !getFields || !globalFree) {
        fprintf(stderr, "NotesPickers.dll lacks an export\n");
        return 1;
    }

    WCHAR *server = Wide(argv[1]);
    WCHAR *database = Wide(argv[2]);
    int32_t result;
    if (argc == 3) {
        FormRecord *forms = NULL;
        int32_t count = 0;
        result = getForms(server, database, &forms, &count, 1);
        for (int32_t i = 0; result == 0 && i < count; ++i) {
            printf("form            NT%08X  ", forms[i].NoteID);
            PrintText(forms[i].Name, TAVO_FORM_NAME_UNITS);
            if (forms[i].Aliases[0]) putchar('|');
            PrintText(forms[i].Aliases, TAVO_FORM_ALIAS_UNITS);
            putchar('\n');
        }
        if (forms) globalFree(forms);
    } else {
        WCHAR *form = Wide(argv[3]);
        FieldRecord *fields = NULL;
        int32_t count = 0;
        result = getFields(server, database, form, &fields, &count, 1);
        for (int32_t i = 0; result == 0 && i < count; ++i) {
            PrintText(fields[i].Name, TAVO_FIELD_NAME_UNITS);
            printf(" %u\n", fields[i].FieldType);
        }
        if (fields) globalFree(fields);
        free(form);
    }
    free(server);
    free(database);
    return result == 0 ? 0 : 1;
}
