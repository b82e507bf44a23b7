// A temporary workstation per test (tests/support): a data directory, two servers (one
// unreachable), the workstation file, and helpers that build databases with the administration
// API; files are damaged on purpose through the store's fault seams (notes/fault_injection.h).
#ifndef OUTFITTER_TESTS_NOTES_FIXTURE_H
#define OUTFITTER_TESTS_NOTES_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "notes/admin.h"
#include "notes/fault_injection.h"
#include "notesapi/lncpp.h"
#include "test_support/temp_workstation.h"

namespace fs = std::filesystem;
namespace admin = notes::admin;
namespace seams = notes::testing;

constexpr const char *kUser = "CN=Ana Admin/O=Acme";

class NotesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(mail_);
        ASSERT_EQ(LNNOERROR, session_.Initialize(210, 0, nullptr, nullptr));
    }

    void TearDown() override
    {
        session_.Term(0);
        // Tests lock the server folder; the workstation can only go once it is open again.
        std::error_code ec;
        fs::permissions(mail_, fs::perms::owner_all, ec);
    }

    // Raw text, for tests of how the reader takes a file it did not write.
    void WriteIni(const std::string &content) const { workstation_.WriteIni(content); }

    // A database with the current user at the given level (created as Manager, then lowered).
    admin::Database MakeDatabase(const fs::path &file, const std::string &title,
                                 int level = LNACCESSLEVEL_MANAGER) const
    {
        fs::create_directories(file.parent_path());
        auto db = admin::Database::Create(file, {title, "", {}}, kUser);
        if (level != LNACCESSLEVEL_MANAGER) db.SetAclEntry({kUser, level});
        return db;
    }

    static NOTEID AddDesign(admin::Database &db, uint16_t noteClass, const std::string &flags,
                            const std::string &title, std::vector<admin::RichTextElement> body = {})
    {
        auto note = db.NewNote(noteClass, flags);
        note.SetItem(admin::Item::Text("$TITLE", title));
        note.SetItem(admin::Item::RichText("$Body", std::move(body)));
        note.Save();
        return note.Id();
    }

    static NOTEID AddForm(admin::Database &db, const std::string &title,
                          std::vector<admin::RichTextElement> body = {})
    {
        return AddDesign(db, NOTE_CLASS_FORM, "", title, std::move(body));
    }

    LNDatabase OpenLocal(const std::string &path)
    {
        LNDatabase db;
        EXPECT_EQ(LNNOERROR, session_.GetDatabase(path, &db, ""));
        EXPECT_EQ(LNNOERROR, db.Open());
        return db;
    }

    // Sets the $TITLE of the form `name` of the local database `path` through the LN classes
    // and saves it: the status Save throws, LNNOERROR when it saved.
    LNSTATUS RetitleFormThroughLN(const std::string &path, const char *name, const char *title);

    static std::string Text(LNSTATUS status)
    {
        char buffer[512];
        LNGetErrorMessageText(status, buffer, 512, 0);
        return buffer;
    }

    // Two servers: Mail01 reachable, Hub listed but its folder never made.
    const test_support::TempWorkstation workstation_{
        kUser, {{"CN=Mail01/OU=Sales/O=Acme", "mail01"}, {"CN=Hub/O=Acme", "missing-root"}}};
    fs::path root_ = workstation_.Root(), data_ = workstation_.DataFolder(),
             mail_ = root_ / "mail01", ini_ = workstation_.IniFile();
    LNNotesSession session_;
};

// Runs f and gives the LNSTATUS it throws (0 when it throws nothing).
template <class F>
LNSTATUS ThrownBy(F &&f)
{
    try {
        f();
    } catch (LNSTATUS s) {
        return s;
    }
    return LNNOERROR;
}

inline LNSTATUS NotesFixture::RetitleFormThroughLN(const std::string &path, const char *name,
                                                   const char *title)
{
    LNDatabase db = OpenLocal(path);
    LNForm form;
    if (const LNSTATUS found = db.GetFormXYZ(name, &form); found != LNNOERROR) return found;
    EXPECT_EQ(LNNOERROR, form.Open(0));
    LNText text;
    EXPECT_EQ(LNNOERROR, form.GetItem("$TITLE", &text));
    text.SetValue(LNString(title));
    return ThrownBy([&] { form.Save(0); });
}

#endif
