/* One enable-database pass over DesignGraft.dll from plain C: loads the module with dlopen,
 * binds the four exports by name and calls Init, Transfer, Insert and Term in the
 * order DbOutfitter does, printing every log line as "INFO: text" or "ERROR: text".
 *
 * Usage: graft_run TEMPLATE TARGET [FORM_IDS COUNT]
 * Both databases are local; FORM_IDS is the note-ID list ("258:262"). Exit status 0 when
 * every call succeeded. */
#include <dlfcn.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "designgraft/designgraft.h"

typedef int32_t(WINAPI *InitFunction)(const char *, const char *, const char *, const char *,
                                      LogCallback, int32_t);
typedef int32_t(WINAPI *TermFunction)(void);
typedef int32_t(WINAPI *TransferFunction)(int32_t);
typedef int32_t(WINAPI *InsertFunction)(const char *, int32_t);

static void WINAPI PrintLogLine(const char *text, int32_t kind)
{
    printf("%s%s\n", kind == DESIGNGRAFT_LOG_ERROR ? "ERROR: " : "INFO: ", text);
    fflush(stdout);
}

/* The module is looked for in the program's own folder first, as Windows does for a bare
 * library name, then along the loader's search path. The folder is named explicitly because
 * a sanitizer's dlopen interceptor would otherwise search on its own behalf. */
static void *LoadEngine(void)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        char *slash = strrchr(path, '/');
        const char *name = "DesignGraft.dll";
        if (slash && (size_t)(slash - path) + 1 + strlen(name) < sizeof path) {
            strcpy(slash + 1, name);
            void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
            if (module) return module;
        }
    }
    return dlopen("DesignGraft.dll", RTLD_NOW | RTLD_LOCAL);
}

static int Fail(const char *text)
{
    PrintLogLine(text, DESIGNGRAFT_LOG_ERROR);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 5) {
        fprintf(stderr, "Usage: %s TEMPLATE TARGET [FORM_IDS COUNT]\n", argv[0]);
        return 2;
    }
    void *module = LoadEngine();
    if (!module) {
        Fail("Error loading 'DesignGraft.dll' library. This library is needed for normal "
             "operation.");
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    PrintLogLine("'DesignGraft.dll' library succefully loaded.", DESIGNGRAFT_LOG_INFO);

    InitFunction init = (InitFunction)dlsym(module, "DesignGraftInit");
    TermFunction term = (TermFunction)dlsym(module, "DesignGraftTerm");
    TransferFunction transfer = (TransferFunction)dlsym(module, "TavoTransferDesignElements");
    InsertFunction insert = (InsertFunction)dlsym(module, "TavoInsertTavoClientSubform");

    int ok = 1;
    if (!init || !term || !transfer || !insert ||
        init("", argv[1], "", argv[2], PrintLogLine, 0) != 0)
        ok = Fail("Error loading/initializing neccesary functions form 'DesignGraft.dll' library.");
    if (ok) PrintLogLine("'DesignGraft.dll' library succefully initialized.", DESIGNGRAFT_LOG_INFO);
    if (ok && transfer(1) != 0)
        ok = Fail("Error transferring Tavo design elements to target database. Aborting...");
    if (ok && argc == 5 && insert(argv[3], (int32_t)atol(argv[4])) != 0)
        ok = Fail("Error inserting 'Tavo Client' subform to selected forms. Aborting...");
    if (term) term();
    dlclose(module);
    PrintLogLine("'DesignGraft.dll' library succefully unloaded.", DESIGNGRAFT_LOG_INFO);
    PrintLogLine("Ready", DESIGNGRAFT_LOG_INFO);
    return ok ? 0 : 1;
}
