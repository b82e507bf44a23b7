// A server path stays inside its data root when the database is opened, not only when it is
// bound: links swapped in between must not lead the open (or anything it writes) out of it.

#include <fstream>
#include <iterator>
#include <optional>

#include "notes_fixture.h"

namespace {

constexpr const char *kServer = "CN=Mail01/OU=Sales/O=Acme";

std::string Bytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class PathConfinementTest : public NotesFixture {
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        outside_ = root_ / "outside";
        auto outside = MakeDatabase(outside_ / "a.nsf", "Outside");
        AddForm(outside, "Outside form");
    }

    fs::path outside_;  // a folder beside the server's root, with a database of one form
};

TEST_F(PathConfinementTest, OpenRefusesAPathThatLeftTheRootAfterBinding)
{
    struct Case {
        const char *what;
        const char *path;  // as bound on the server
        void (*swap)(const fs::path &mail, const fs::path &outside);
        // Also while the open is under way: the bound link was resolved by then, and the
        // file it led to is the one opened.
        bool duringOpen;
    };
    const Case cases[] = {
        {"the file becomes a link out", "apps/a.nsf",
         [](const fs::path &mail, const fs::path &outside) {
             fs::remove(mail / "apps" / "a.nsf");
             fs::create_symlink(outside / "a.nsf", mail / "apps" / "a.nsf");
         },
         true},
        {"its folder becomes a link out", "apps/a.nsf",
         [](const fs::path &mail, const fs::path &outside) {
             fs::rename(mail / "apps", mail / "apps-before");
             fs::create_directory_symlink(outside, mail / "apps");
         },
         true},
        {"a link inside the root is turned outwards", "current.nsf",
         [](const fs::path &mail, const fs::path &outside) {
             fs::remove(mail / "current.nsf");
             fs::create_symlink(outside / "a.nsf", mail / "current.nsf");
         },
         false},
    };
    const std::optional<seams::OpeningStep> timings[] = {
        std::nullopt,  // between binding and opening
        seams::OpeningStep::Checked,
        seams::OpeningStep::Descriptor,
    };
    const std::string before = Bytes(outside_ / "a.nsf");
    for (const auto &c : cases) {
        for (const auto &step : timings) {
            if (step && !c.duringOpen) continue;
            const std::string what =
                std::string(c.what) +
                (step ? " while opening, step " + std::to_string(static_cast<int>(*step))
                      : " before opening");
            fs::remove_all(mail_);
            fs::create_directories(mail_);
            MakeDatabase(mail_ / "apps" / "a.nsf", "Inside");
            fs::create_symlink("apps/a.nsf", mail_ / "current.nsf");
            LNDatabase db;
            ASSERT_EQ(LNNOERROR, session_.GetDatabase(c.path, &db, kServer)) << what;
            const auto swap = [&] { c.swap(mail_, outside_); };
            if (!step) swap();
            std::optional<seams::PathChange> change;
            if (step) change.emplace(*step, swap);
            EXPECT_EQ(LNERR_PATH_OUTSIDE_ROOT, db.Open()) << what;
            EXPECT_EQ(step.has_value(), change && change->Ran()) << what;
            EXPECT_FALSE(db.IsOpen()) << what;
            LNForm form;
            EXPECT_EQ(LNERR_DATABASE_NOT_OPEN,
                      ThrownBy([&] { db.GetFormXYZ("Outside form", &form); }))
                << what;
            EXPECT_EQ(before, Bytes(outside_ / "a.nsf")) << what;
        }
    }
    EXPECT_EQ(1u, admin::Database::Open(outside_ / "a.nsf", kUser).Notes(NOTE_CLASS_FORM).size());
}

TEST_F(PathConfinementTest, LinksThatStayInsideTheRootAreStillOpened)
{
    MakeDatabase(mail_ / "apps" / "a.nsf", "A");
    MakeDatabase(mail_ / "apps" / "b.nsf", "B");
    fs::create_symlink("apps/a.nsf", mail_ / "current.nsf");
    LNDatabase db;
    ASSERT_EQ(LNNOERROR, session_.GetDatabase("current.nsf", &db, kServer));
    fs::remove(mail_ / "current.nsf");
    fs::create_symlink("apps/b.nsf", mail_ / "current.nsf");
    ASSERT_EQ(LNNOERROR, db.Open());
    EXPECT_STREQ("B", db.GetTitle().GetBuf());
    EXPECT_STREQ("current.nsf", db.GetFilename().GetBuf());
}
