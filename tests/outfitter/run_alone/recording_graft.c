/* A stand-in for DesignGraft.dll that records how it is called: every call writes one log line
 * through the callback it was given, with its arguments. OUTFITTER_GRAFT_FAILS names the call
 * that reports failure ("init", "transfer" or "insert"). Built once with all four exports and
 * once without TavoInsertTavoClientSubform (RECORDING_GRAFT_WITHOUT_INSERT). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "designgraft/designgraft.h"

static LogCallback logLine;

static int32_t Result(const char *call)
{
    const char *failing = getenv("OUTFITTER_GRAFT_FAILS");
    return failing != NULL && strcmp(failing, call) == 0 ? -1 : 0;
}

/* Every call is also named on stderr, so that a call made without a log callback (the
 * termination after a failed binding) is seen too. */
static void Called(const char *name) { fprintf(stderr, "call: %s\n", name); }

static void Log(const char *text)
{
    if (logLine != NULL) logLine(text, DESIGNGRAFT_LOG_INFO);
}

int32_t WINAPI DesignGraftInit(const char *templateServer, const char *templatePath,
                               const char *targetServer, const char *targetPath,
                               LogCallback logCallback, int32_t skipDatabaseScript)
{
    char line[2048];
    Called("DesignGraftInit");
    logLine = logCallback;
    snprintf(line, sizeof line, "DLL: Init %s|%s|%s|%s|%d", templateServer, templatePath,
             targetServer, targetPath, skipDatabaseScript & 0xFF);
    Log(line);
    return Result("init");
}

int32_t WINAPI DesignGraftTerm(void)
{
    Called("DesignGraftTerm");
    Log("DLL: Term");
    logLine = NULL;
    return 0;
}

int32_t WINAPI TavoTransferDesignElements(int32_t overwrite)
{
    char line[64];
    Called("TavoTransferDesignElements");
    snprintf(line, sizeof line, "DLL: Transfer %d", overwrite & 0xFF);
    Log(line);
    return Result("transfer");
}

#ifndef RECORDING_GRAFT_WITHOUT_INSERT
int32_t WINAPI TavoInsertTavoClientSubform(const char *formIdList, int32_t count)
{
    char line[2048];
    Called("TavoInsertTavoClientSubform");
    snprintf(line, sizeof line, "DLL: Insert %s %d", formIdList, count);
    Log(line);
    return Result("insert");
}
#endif
