// The backup of one target: a manifest (template, target, time, user, run state) and a copy
// of every note the run may replace or modify, with the note IDs and checksums, written
// before the target is touched and updated when the run ends. docs/rollout.md gives the format.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rollout/note_record.h"

namespace rollout {

class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RunState {
    Started,     // written before the first change; a run that died leaves it so
    Complete,    // the run ended and every step succeeded
    Failed,      // the run ended with a failed step; the target may be partly changed
    RolledBack,  // the target was put back
};
const char *RunStateName(RunState state);

// What the run may change in the target, located again at rollback by its role.
struct BackupEntry {
    enum class Role {
        Element,         // one of the eleven design elements, by kind and name
        DatabaseScript,  // the database script
        Form,            // a chosen form, by note ID
        Profile,         // the settings profile document
    };
    Role role = Role::Element;
    notes::admin::NoteKind kind = notes::admin::NoteKind::Other;  // elements only
    std::string name;                  // element name, form name or profile name
    std::optional<NoteRecord> before;  // absent: the target had none, the run adds it

    std::string Label() const;  // "form 'Tavo Admin'", "database script", ...
};

// A note as the run left it, to tell at rollback whether the target changed since. An entry
// may have several (a copy the run made and one made after it) or none (the run removed it).
struct AfterNote {
    std::string label;
    NOTEID id = 0;
    std::string checksum;
};

struct Backup {
    std::string templateLabel;
    std::string targetServer;
    std::string targetPath;
    std::string targetFile;
    std::string replicaId;
    std::string user;
    std::string time;  // UTC, ISO 8601
    RunState state = RunState::Started;
    // Every design note the target held when the backup was made: a note named like an element
    // that is not among them was made after the backup's start (by the run, or later), and a
    // note among them is never taken for the run's copy.
    std::vector<NOTEID> designNotesBefore;
    std::vector<BackupEntry> entries;
    std::vector<AfterNote> after;  // filled when the run ends
};

// Written to a new file beside it, flushed to disk and renamed over it, so a reader sees the
// old file or the new one, never part of one. Throws BackupError.
void WriteBackup(const std::filesystem::path &file, const Backup &backup);
// Throws BackupError for a missing, truncated, altered or foreign file.
Backup ReadBackup(const std::filesystem::path &file);

}  // namespace rollout
