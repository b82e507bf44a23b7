// The whole job in the window: template, target and forms, the enable run with the wizard,
// and the target's profile document afterwards (read back with nsfadmin).
#include <cstdlib>
#include <regex>

#include "outfitter/post_install_step1.h"
#include "program_fixture.h"
#include "test_support/environment_variable.h"

using namespace outfitter;
using namespace vcl;

namespace {

using Lines = std::vector<std::string>;

// The user's locale as a desktop session sets it: LANG alone.
class UserLocale {
public:
    explicit UserLocale(const char *lang) : lang_("LANG", lang) {}

private:
    test_support::ScopedEnvironmentVariable lang_;
    test_support::ScopedEnvironmentVariable lcAll_{"LC_ALL", nullptr},
        lcCtype_{"LC_CTYPE", nullptr}, lcTime_{"LC_TIME", nullptr},
        override_{"OUTFITTER_ANSI_CODE_PAGE", nullptr};
};

// What the window hands the program for a typed text: the text in the ANSI code page.
std::string Typed(const std::u16string &text)
{
    char bytes[64] = {};
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    return bytes;
}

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

    struct LocaleOutcome {
        std::string firstLogLine;
        std::string profile;
    };
    // One enable run under the locale, with "Račun" typed as the description in step 2.
    LocaleOutcome RunTypingRacun(const char *lang);

    // Saves the main window's picture for the documentation when asked to.
    void SaveWindowPicture(const char *name) const
    {
        if (const char *folder = std::getenv("OUTFITTER_SCREENSHOT_DIR")) {
            // Shown, so that on a display with a window manager the picture has its frame.
            window->Show();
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

JobTest::LocaleOutcome JobTest::RunTypingRacun(const char *lang)
{
    UserLocale locale(lang);
    ModalHook::Next()
        .Inspect([](TForm &form) {
            auto &step1 = dynamic_cast<TStep1Dlg &>(form);
            step1.DbServer = "Local";
            step1.DbFileName = "tavo/tavoadmin.nsf";
            step1.Repaint();
        })
        .Type("SrvAddress", "tavo.example.com")
        .Click("NextBtn");
    ModalHook::Next().Type("Descriptions", Typed(u"Ra\u010Dun")).Click("NextBtn");
    ModalHook::Next().Click("NextBtn");
    ModalHook::Next().Click("NextBtn");
    const int first = LogCount();
    window->EnableDbBtn->Click();
    return {window->ProgressLog->Lines()[first], Profile()};
}

// A Slovenian user's description keeps its letters (code page 1250), and the log's stamps
// follow the Slovenian formats.
TEST_F(JobTest, UnderASlovenianLocaleTextsKeepTheirLettersAndStampsAreSlovenian)
{
    const LocaleOutcome outcome = RunTypingRacun("sl_SI.UTF-8");
    EXPECT_TRUE(std::regex_match(
        outcome.firstLogLine, std::regex(R"(\d{1,2}\. \d{2}\. \d{4} \d{2}:\d{2}:\d{2}   INFO: )")))
        << outcome.firstLogLine;
    EXPECT_TRUE(HasLine(outcome.profile, "TavoDescs (text list): \"Ra\u010Dun\""))
        << outcome.profile;
}

// Under C the code page is the Western one, which has no "č", and the stamps are the US ones.
TEST_F(JobTest, UnderTheCLocaleTheCodePageIsWesternAndStampsAreUS)
{
    const LocaleOutcome outcome = RunTypingRacun("C");
    EXPECT_TRUE(std::regex_match(
        outcome.firstLogLine,
        std::regex(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM)   INFO: )")))
        << outcome.firstLogLine;
    EXPECT_TRUE(HasLine(outcome.profile, "TavoDescs (text list): \"Ra?un\"")) << outcome.profile;
}

}  // namespace
