/*
 * Writes a run's Backup record as a text file of tagged field lines and reads it back. Encode
 * emits a magic line, then the template, target, run, design, entries and after lines in a fixed
 * order, and ends with a checksum line over every byte before it. Decode expects exactly that
 * order and those field counts. WriteBackup writes to a ".new" sibling, syncs it and renames it
 * over the file, so the backup's name never points at a half-written file. ReadBackup bounds the
 * size, checks the magic, the trailing checksum and its exact length, and only then decodes,
 * turning every format error into a BackupError that names the file.
 */
#include "rollout/backup_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "rollout/bounded_read.h"
#include "rollout/run_folder.h"
#include "rollout/tavo_design.h"

namespace rollout {

namespace admin = notes::admin;
namespace fs = std::filesystem;

namespace {

// ReadBackup requires the file to begin with these bytes, and Decode starts parsing just after
// them.
constexpr std::string_view kMagic = "DbOutfitter backup 2\n";
// Backups of the first format do not tell the run's copies from notes that were there before.
constexpr std::string_view kFirstFormat = "DbOutfitter backup 1\n";
// Opens the final line. ReadBackup finds it with rfind, so the split point is its last occurrence,
// which is the real checksum line.
constexpr std::string_view kChecksumTag = "checksum ";
// Far above the copies of a database's design; a file beyond it is no backup of ours.
constexpr std::size_t kBackupSizeLimit = std::size_t{1} << 30;

// The word stored for each role in entry lines. RoleFromName inverts it by trying every role, so a
// role added here must also be added to that list.
const char *RoleName(BackupEntry::Role role)
{
    switch (role) {
    case BackupEntry::Role::Element: return "element";
    case BackupEntry::Role::DatabaseScript: return "script";
    case BackupEntry::Role::Form: return "form";
    case BackupEntry::Role::Profile: return "profile";
    }
    return "";
}

// Each of the four roles is compared in turn. Any other word ends decoding with a
// FieldFormatError, which ReadBackup reports as a damaged file.
BackupEntry::Role RoleFromName(const std::string &name)
{
    for (auto role : {BackupEntry::Role::Element, BackupEntry::Role::DatabaseScript,
                      BackupEntry::Role::Form, BackupEntry::Role::Profile})
        if (name == RoleName(role)) return role;
    throw FieldFormatError("unknown entry role \"" + name + "\"");
}

// This list must hold every state RunStateName names, or a backup holding that state cannot be
// read back.
RunState StateFromName(const std::string &name)
{
    for (auto state :
         {RunState::Started, RunState::Complete, RunState::Failed, RunState::RolledBack})
        if (name == RunStateName(state)) return state;
    throw FieldFormatError("unknown run state \"" + name + "\"");
}

// The whole file is built in memory. Fields are gathered in `line` and flushed by EndLine. The
// design line carries a count followed by that many ids. A present note yields a 10-field line:
// entry, role, kind, name, "note", id, class, flags, item checksum and item count, followed by its
// items. An absent one yields 5 fields. Both shapes are exactly what Decode accepts.
std::string Encode(const Backup &backup)
{
    std::string out(kMagic);
    FieldLineWriter line;
    line.Add("template").Add(backup.templateLabel).EndLine(out);
    line.Add("target")
        .Add(backup.targetServer)
        .Add(backup.targetPath)
        .Add(backup.targetFile)
        .Add(backup.replicaId)
        .EndLine(out);
    line.Add("run").Add(backup.user).Add(backup.time).Add(RunStateName(backup.state)).EndLine(out);
    line.Add("design").Add(backup.designNotesBefore.size());
    for (const NOTEID id : backup.designNotesBefore)
        line.Add(id);
    line.EndLine(out);
    line.Add("entries").Add(backup.entries.size()).EndLine(out);
    for (const auto &entry : backup.entries) {
        line.Add("entry")
            .Add(RoleName(entry.role))
            .Add(static_cast<uint64_t>(entry.kind))
            .Add(entry.name);
        if (!entry.before) {
            line.Add("absent").EndLine(out);
            continue;
        }
        const auto &note = *entry.before;
        line.Add("note")
            .Add(note.id)
            .Add(note.noteClass)
            .Add(note.flags)
            .Add(ItemsChecksum(note.items))
            .Add(note.items.size())
            .EndLine(out);
        WriteItems(note.items, out);
    }
    line.Add("after").Add(backup.after.size()).EndLine(out);
    for (const auto &note : backup.after)
        line.Add("note").Add(note.label).Add(note.id).Add(note.checksum).EndLine(out);
    // The checksum covers the magic line as well, because ReadBackup recomputes it over everything
    // before the tag.
    const std::string checksum = Checksum(out);
    out += kChecksumTag;
    out += checksum;
    out += '\n';
    return out;
}

// Reads the next line and requires both the tag and the exact field count. For example,
// Line(reader, "target", 5) accepts only the tag plus four values. A missing line fails as well.
std::vector<std::string> Line(FieldLineReader &reader, const char *tag, std::size_t fields)
{
    auto line = reader.NextLine();
    if (line.empty() || line.front() != tag || line.size() != fields)
        throw FieldFormatError(std::string("a \"") + tag + "\" line was expected");
    return line;
}

// Reverses Encode step by step. The counts Encode wrote drive the entry, item and after loops.
Backup Decode(std::string_view body)
{
    FieldLineReader reader(body);
    Backup backup;
    backup.templateLabel = Line(reader, "template", 2)[1];
    const auto target = Line(reader, "target", 5);
    backup.targetServer = target[1];
    backup.targetPath = target[2];
    backup.targetFile = target[3];
    backup.replicaId = target[4];
    const auto run = Line(reader, "run", 4);
    backup.user = run[1];
    backup.time = run[2];
    backup.state = StateFromName(run[3]);
    const auto design = reader.NextLine();
    // The count must match the ids that follow. For example, "design 3 a b c" has 2 + 3 = 5
    // fields.
    if (design.size() < 2 || design[0] != "design" || design.size() != 2 + ParseNumber(design[1]))
        throw FieldFormatError("a \"design\" line was expected");
    for (std::size_t i = 2; i < design.size(); ++i)
        backup.designNotesBefore.push_back(static_cast<NOTEID>(ParseNumber(design[i])));
    const std::size_t entries = ParseNumber(Line(reader, "entries", 2)[1]);
    for (std::size_t i = 0; i < entries; ++i) {
        auto line = reader.NextLine();
        if (line.size() < 5 || line[0] != "entry") throw FieldFormatError("an entry was expected");
        BackupEntry entry;
        entry.role = RoleFromName(line[1]);
        entry.kind = static_cast<admin::NoteKind>(ParseNumber(line[2]));
        entry.name = line[3];
        // The items are read from the lines that follow and then compared with the checksum in
        // line[8], so a copy whose items were altered is refused rather than restored.
        if (line[4] == "note" && line.size() == 10) {
            NoteRecord note;
            note.id = static_cast<NOTEID>(ParseNumber(line[5]));
            note.noteClass = static_cast<uint16_t>(ParseNumber(line[6]));
            note.flags = line[7];
            note.items = ReadItems(reader, ParseNumber(line[9]));
            if (ItemsChecksum(note.items) != line[8])
                throw FieldFormatError("the copy of " + entry.Label() +
                                       " does not match its checksum");
            entry.before = std::move(note);
        } else if (line[4] != "absent" || line.size() != 5) {
            throw FieldFormatError("an entry is malformed");
        }
        backup.entries.push_back(std::move(entry));
    }
    const std::size_t after = ParseNumber(Line(reader, "after", 2)[1]);
    for (std::size_t i = 0; i < after; ++i) {
        const auto line = Line(reader, "note", 4);
        backup.after.push_back({line[1], static_cast<NOTEID>(ParseNumber(line[2])), line[3]});
    }
    // Anything left after the counted after-notes means the counts and the content disagree.
    if (!reader.AtEnd()) throw FieldFormatError("there is more after the last entry");
    return backup;
}

}  // namespace

// The word stored on the run line. StateFromName must list every state handled here.
const char *RunStateName(RunState state)
{
    switch (state) {
    case RunState::Started: return "started";
    case RunState::Complete: return "complete";
    case RunState::Failed: return "failed";
    case RunState::RolledBack: return "rolled-back";
    }
    return "";
}

// The human-readable name used in messages, for example "form 'Main'" in Decode's checksum error.
std::string BackupEntry::Label() const
{
    switch (role) {
    case Role::Element: return std::string(KindLabel(kind)) + " '" + name + "'";
    case Role::DatabaseScript: return "database script";
    case Role::Form: return "form '" + name + "'";
    case Role::Profile: return "profile document '" + name + "'";
    }
    return name;
}

void WriteBackup(const fs::path &file, const Backup &backup)
{
    const std::string bytes = Encode(backup);
    // The temporary file sits next to the target, so the rename stays within one directory.
    const fs::path temporary = file.string() + ".new";
    // What a write that died left behind is removed (the name itself, never what a link there
    // leads to), and the new file is made new.
    ::unlink(temporary.c_str());
    std::string reason;
    try {
        NewFile out(temporary);
        // reason takes errno's text when Write or Sync reports a failure, and the system error's
        // message when opening throws.
        if (!out.Write(bytes) || !out.Sync()) reason = std::strerror(errno);
    } catch (const std::system_error &error) {
        reason = error.code().message();
    }
    // Renaming happens only after a complete, synced write, and it replaces any existing backup of
    // that name.
    if (reason.empty() && ::rename(temporary.c_str(), file.c_str()) != 0)
        reason = std::strerror(errno);
    // On any failure the temporary file is removed and the existing backup at `file` is left as it
    // was.
    if (!reason.empty()) {
        ::unlink(temporary.c_str());
        throw BackupError("cannot write the backup " + file.string() + ": " + reason);
    }
}

Backup ReadBackup(const fs::path &file)
{
    std::string text;
    try {
        text = ReadBoundedFile(file, kBackupSizeLimit);
    } catch (const FileReadError &error) {
        throw BackupError(error.what());
    }
    const std::string damaged = file.string() + " is damaged or truncated";
    // A file that starts with the first format's line gets its own message instead of "not a
    // DbOutfitter backup".
    if (text.compare(0, kFirstFormat.size(), kFirstFormat) == 0)
        throw BackupError(file.string() +
                          " was written by an earlier version that did not record which notes "
                          "the run made; roll it back with that version");
    if (text.compare(0, kMagic.size(), kMagic) != 0)
        throw BackupError(file.string() + " is not a DbOutfitter backup");
    const auto tail = text.rfind(kChecksumTag);
    // text is not empty here, since it passed the magic check, so back() is defined.
    if (tail == std::string::npos || text.back() != '\n') throw BackupError(damaged);
    const std::string body = text.substr(0, tail);
    // The tail must be exactly the tag, 16 checksum characters and a newline. For example, a tag
    // at offset 1000 puts the checksum at 1009 to 1024 and the newline at 1025, so the size must
    // be 1000 + 9 + 17 = 1026.
    if (text.substr(tail + kChecksumTag.size(), 16) != Checksum(body) ||
        tail + kChecksumTag.size() + 17 != text.size())
        throw BackupError(damaged);
    try {
        // Decoding skips the magic line, which the checksum covered but which holds no fields.
        return Decode(std::string_view(body).substr(kMagic.size()));
    } catch (const FieldFormatError &error) {
        throw BackupError(damaged + " (" + error.what() + ")");
    }
}

}  // namespace rollout
