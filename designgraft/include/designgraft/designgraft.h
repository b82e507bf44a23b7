/* The exports of DesignGraft.dll, for callers that link or bind them by name. C linkage,
 * undecorated names; texts are NUL-terminated ANSI (Windows-1252), owned by the caller and
 * read only during the call. */
#ifndef OUTFITTER_DESIGNGRAFT_DESIGNGRAFT_H
#define OUTFITTER_DESIGNGRAFT_DESIGNGRAFT_H

#include <stdint.h>

#include "win/winapi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DESIGNGRAFT_EXPORT __attribute__((visibility("default")))

/* Kinds of log lines. */
#define DESIGNGRAFT_LOG_INFO 0
#define DESIGNGRAFT_LOG_ERROR 1

/* Receives one complete line (no terminator), valid only during the call; the callee copies. */
typedef void(WINAPI *LogCallback)(const char *text, int32_t kind);

/* Starts the engine's Notes session and opens both databases. An empty server is the local
 * workstation. Only the lowest byte of skipDatabaseScript counts. 0 ready, -1 failed. */
DESIGNGRAFT_EXPORT int32_t WINAPI DesignGraftInit(const char *templateServer,
                                                  const char *templatePath,
                                                  const char *targetServer, const char *targetPath,
                                                  LogCallback logCallback,
                                                  int32_t skipDatabaseScript);

/* Closes what Init opened; safe in every state. 0 done, -1 a step failed. */
DESIGNGRAFT_EXPORT int32_t WINAPI DesignGraftTerm(void);

/* Copies the agent, forms, subforms and script libraries, then patches the database script
 * unless Init was asked to skip it. Only the lowest byte of overwrite counts. 0 when the run
 * reached its end. */
DESIGNGRAFT_EXPORT int32_t WINAPI TavoTransferDesignElements(int32_t overwrite);

/* Inserts the "Tavo Client" subform at the end of the body of each form whose note ID is in
 * formIdList (decimal IDs joined by ":"); count is the number of IDs to process. 0 when all
 * were processed, -1 on failure. */
DESIGNGRAFT_EXPORT int32_t WINAPI TavoInsertTavoClientSubform(const char *formIdList,
                                                              int32_t count);

#ifdef __cplusplus
}
#endif

#endif
