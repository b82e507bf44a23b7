// A temporary workstation per test, the engine module loaded by name as DbOutfitter loads it,
// and a log capture that records every (text, kind) pair the engine hands over (tests/support).
#ifndef OUTFITTER_TESTS_DESIGNGRAFT_GRAFT_FIXTURE_H
#define OUTFITTER_TESTS_DESIGNGRAFT_GRAFT_FIXTURE_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "designgraft/designgraft.h"
#include "notes/admin.h"
#include "notes/fault_injection.h"
#include "test_support/log_capture.h"
#include "test_support/temp_workstation.h"

namespace graft_test {

namespace fs = std::filesystem;
namespace admin = notes::admin;

constexpr const char *kUser = "CN=Ana Admin/O=Acme";
constexpr const char *kTemplatePath = "tavo.ntf";
constexpr const char *kTargetPath = "apps/target.nsf";

using test_support::LogLine;
using test_support::LogLines;

inline LogLine Info(std::string text) { return {std::move(text), DESIGNGRAFT_LOG_INFO}; }
inline LogLine Error(std::string text) { return {std::move(text), DESIGNGRAFT_LOG_ERROR}; }

// The kinds of the elements the engine copies: agents, forms, subforms, script libraries.
using DesignKind = admin::NoteKind;

struct ElementName {
    DesignKind kind;
    const char *name;
};

// The eleven elements the engine copies, in the order it copies them.
const std::vector<ElementName> &TavoElements();

// The database script of the template, in the script editor's layout.
extern const char *const kTemplateScript;

// A design note as the administration API sees it, for before/after comparisons.
struct DesignNote {
    NOTEID id;
    std::string title;
    std::string flags;
    uint32_t sequence;
    bool operator==(const DesignNote &) const = default;
};
void PrintTo(const DesignNote &note, std::ostream *os);

// The four exports, bound by name from the loaded module.
struct Engine {
    decltype(&DesignGraftInit) init;
    decltype(&DesignGraftTerm) term;
    decltype(&TavoTransferDesignElements) transfer;
    decltype(&TavoInsertTavoClientSubform) insert;
};

const Engine &LoadedEngine();

class GraftTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Databases in the workstation's data directory, the current user at the given level.
    admin::Database CreateDatabase(const std::string &path, const std::string &title,
                                   int level = LNACCESSLEVEL_MANAGER) const;
    admin::Database OpenDatabase(const std::string &path) const;
    // The template: the eleven elements except those named in `leaveOut`, and the database
    // script when one is given.
    admin::Database CreateTemplate(const std::vector<std::string> &leaveOut = {},
                                   const std::optional<std::string> &script = kTemplateScript);
    static NOTEID AddElement(admin::Database &db, DesignKind kind, const std::string &title,
                             std::vector<admin::RichTextElement> body = {});
    static NOTEID AddForm(admin::Database &db, const std::string &title,
                          std::vector<admin::RichTextElement> body);
    // Script values are stored as given, one text value each.
    static void SetScriptValues(admin::Database &db, const std::vector<std::string> &values);
    static std::optional<std::vector<std::string>> ScriptValues(const admin::Database &db);
    static std::vector<DesignNote> DesignNotes(const admin::Database &db);
    static std::vector<admin::RichTextElement> Body(const admin::Database &db, NOTEID id);
    // While the result lives, every store of a note with this title in the file fails the way
    // a full disk would (the engine runs in this process, on the same store).
    notes::testing::FailingWrites RefuseStoring(const std::string &path,
                                                const std::string &title) const;

    int32_t Init(int32_t skipDatabaseScript = 0, const char *templatePath = kTemplatePath,
                 const char *targetPath = kTargetPath);
    int32_t Term();
    int32_t Transfer(int32_t overwrite);
    int32_t Insert(const char *list, int32_t count);

    const LogLines &Log() const;
    void ClearLog();
    // The lines between two lines of the log, both excluded (to the end when `last` is absent).
    LogLines LinesBetween(const std::string &first, const std::string &last) const;

    // Raw text, for workstation files the Notes client must refuse.
    void WriteIni(const std::string &content) const;

    const test_support::TempWorkstation workstation_{kUser};
    fs::path root_ = workstation_.Root(), data_ = workstation_.DataFolder(),
             ini_ = workstation_.IniFile();

private:
    test_support::LogCapture log_;
};

}  // namespace graft_test

#endif
