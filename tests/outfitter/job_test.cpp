// The whole job in the window: template, target and forms, the enable run with the wizard,
// and the target's profile document afterwards (read back with nsfadmin).
#include <cstdlib>

#include "outfitter/post_install_step1.h"
#include "program_fixture.h"

using namespace outfitter;
using namespace vcl;

namespace {

using Lines = std::vector<std::string>;

class JobTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Start();
        PickDatabase(ModalHook::Next(), {"Local", "Tavo Design template"});
        window->SelectTmplBtn->Click();
        PickDatabase(ModalHook::Next(), {"Local", "apps", "Order Tracking"});
        TickForms(ModalHook::Next(), {"Order", "Invoice"});
        window->SelectTargBtn->Click();
    }

    std::string Profile() const
    {
        return workstation.Nsfadmin({"profile", "apps/orders.nsf", "Tavo Nastavitve"});
    }

    // Saves the main window's picture for the documentation when asked to.
    void SaveWindowPicture(const char *name) const
    {
        if (const char *folder = std::getenv("OUTFITTER_SCREENSHOT_DIR")) {
            window->SaveScreenshot((std::filesystem::path(folder) / name).string());
        }
    }
};

bool HasLine(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(JobTest, TheWizardsAnswersLandInTheTargetsProfileDocument)
{
    ModalHook::Next()
        .Click("SelectDbBtn")
        .Inspect([](TForm &form) {
            auto &step1 = dynamic_cast<TStep1Dlg &>(form);
            EXPECT_EQ(step1.labelDbServer->Caption(), "Local");
            EXPECT_EQ(step1.labelDbTitle->Caption(), "Tavo Administration");
            EXPECT_EQ(step1.labelDbReplicaID->Caption().size(), 17u);
            EXPECT_EQ(step1.labelDbReplicaID->Caption()[8], ':');
        })
        .Type("SrvAddress", "tavo.example.com")
        .Click("NextBtn");
    PickDatabase(ModalHook::Next(), {"Local", "tavo", "Tavo Administration"});
    ModalHook::Next()
        .Select("langLocal")
        .Type("Descriptions", "Invoice scan\r\nDelivery note")
        .Click("NextBtn");
    ModalHook::Next()
        .Tick("checkEnable")
        .Type("editIdentity", "CN=OCR/O=Acme")
        .Select("radioTavoObjects")
        .Click("NextBtn");
    ModalHook::Next().Tick("checkEnable").Type("editMailInDB", "mail\\tavoin.nsf").Click("NextBtn");
    const int first = LogCount();
    window->EnableDbBtn->Click();
    SaveWindowPicture("outfitter-main-after-run.png");

    const Lines log = Log(first);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "INFO: ");
    EXPECT_EQ(log.back(), "INFO: Ready");
    for (const auto &line : log) {
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
    }
    const std::string profile = Profile();
    for (const char *item :
         {"MSSInfoServer (text): \"\"", "MSSInfoDatabase (text): \"tavoadmin.nsf\"",
          "MSSInfoserverHost (text): \"tavo.example.com\"", "TavoLang (text): \"0\"",
          "TavoDescs (text list): \"Invoice scan\", \"Delivery note\"", "OCRServer (text): \"1\"",
          "OCRServerName (text): \"CN=OCR/O=Acme\"", "OCRServerMode (text): \"0\"",
          "RDActive (text): \"1\"", "RDName (text): \"mail\\\\tavoin.nsf\""}) {
        EXPECT_TRUE(HasLine(profile, item)) << item << "\n" << profile;
    }
}

TEST_F(JobTest, TheDefaultsAreWrittenAndAnEmptyMemoGivesAnEmptyList)
{
    // Stands in for an administration database on a server, with a long file name (the
    // picker's choice of one is shown in the first test).
    ModalHook::Next()
        .Type("SrvAddress", "10.0.0.7")
        .Inspect([](TForm &form) {
            auto &step1 = dynamic_cast<TStep1Dlg &>(form);
            step1.DbServer = "CN=Mail01/O=Acme";
            step1.DbFileName = "administration/tavo-suite/settings/administration-database.nsf";
            step1.Repaint();
            EXPECT_EQ(step1.labelDbName->Caption(), "administration/tav...ration-database.nsf");
        })
        .Click("NextBtn");
    ModalHook::Next().Click("NextBtn");
    ModalHook::Next().Click("NextBtn");
    ModalHook::Next().Click("NextBtn");
    window->EnableDbBtn->Click();
    const std::string profile = Profile();
    for (const char *item :
         {"MSSInfoServer (text): \"CN=Mail01/O=Acme\"",
          "MSSInfoDatabase (text): "
          "\"administration/tavo-suite/settings/administration-database.nsf\"",
          "MSSInfoserverHost (text): \"10.0.0.7\"", "TavoLang (text): \"1\"",
          "OCRServer (text): \"0\"", "OCRServerName (text): \"\"", "OCRServerMode (text): \"1\"",
          "RDActive (text): \"0\"", "RDName (text): \"\""}) {
        EXPECT_TRUE(HasLine(profile, item)) << item << "\n" << profile;
    }
    EXPECT_NE(profile.find("TavoDescs (text list):"), std::string::npos) << profile;
    EXPECT_FALSE(HasLine(profile, "TavoDescs (text list): \"\"")) << "no elements, not one empty";
}

}  // namespace
