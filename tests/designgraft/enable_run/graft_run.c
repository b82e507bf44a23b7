/* One enable-database pass over DesignGraft.dll from plain C: loads the module by its bare
 * name, binds the four exports by name and calls Init, Transfer, Insert and Term in the
 * order DbOutfitter does, printing every log line as "INFO: text" or "ERROR: text".
 *
 * Usage: graft_run TEMPLATE TARGET [FORM_IDS COUNT]
 * Both databases are local; FORM_IDS is the note-ID list ("258:262"). Exit status 0 when
 * every call succeeded. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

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
    void *module = dlopen("DesignGraft.dll", RTLD_NOW | RTLD_LOCAL);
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
    if (ok)
        PrintLogLine("'DesignGraft.dll' library succefully initialized.", DESIGNGRAFT_LOG_INFO);
    if (ok && transfer(1) != 0)
        ok = Fail("Error transferring Tavo design elements to target database. Aborting...");
    if (ok && argc == 5 && insert(argv[3], (int32_t)atol(argv[4])) != 0)
        ok = Fail("Error inserting 'Tavo Client' subform to selected forms. Aborting...");
    if (term)
        term();
    dlclose(module);
    PrintLogLine("'DesignGraft.dll' library succefully unloaded.", DESIGNGRAFT_LOG_INFO);
    PrintLogLine("Ready", DESIGNGRAFT_LOG_INFO);
    return ok ? 0 : 1;
}
