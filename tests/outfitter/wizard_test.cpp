// The post-installation wizard through its four modal steps: navigation, the abort question,
// step 1's rules for Next and its labels, the dependent controls of steps 3 and 4. The main
// windows here hold no Notes objects: step 1's database selection fails (and is swallowed)
// and finishing has no target database to write into.
#include "outfitter/main_form.h"
#include "outfitter/post_install_step1.h"
#include "outfitter/post_install_step2.h"
#include "outfitter/post_install_step3.h"
#include "outfitter/post_install_step4.h"
#include "outfitter_fixture.h"
#include "vcl_test_support.h"
#include "win/message_box_recorder.h"

using namespace outfitter;
using namespace vcl;

namespace {

// The window is built directly instead of through ProgramTest, so there is no registry,
// workstation or creation-handler log line.
class WizardTest : public VclTest {
protected:
    FormPtr<TMainForm> window{new TMainForm};

    // The last log line without its time stamp.
    std::string LastLogLine() const { return LogWithoutStamps(*window->ProgressLog).back(); }
};

// A wrong component type makes the reference dynamic_cast throw std::bad_cast, so a mistyped
// control fails loudly.
template <class Control>
Control &Find(TForm &form, const char *name)
{
    return dynamic_cast<Control &>(*form.FindComponent(name));
}

// Stands in for a database chosen in step 1 (the picker needs the Notes objects).
void ChooseAdministrationDatabase(TForm &form, const std::string &fileName)
{
    // The cast requires step 1's form. Its fields are set directly and then repainted; the step 1
    // test reads the labels and Next's state from these values.
    auto &step1 = dynamic_cast<TStep1Dlg &>(form);
    step1.DbServer = "Local";
    step1.DbFileName = fileName;
    step1.DbTitle = "Tavo Administration";
    step1.DbReplicaId = "C1257A2B:0036F1E2";
    step1.Repaint();
}

void ExpectNext(TForm &form, bool enabled)
{
    EXPECT_EQ(Find<TButton>(form, "NextBtn").Enabled(), enabled);
}

// Step 1 ready to go on: a database chosen and an address typed.
ModalScript &FillStep1(ModalScript &script)
{
    // Step 1's Next needs both a database and an address, so both are filled here.
    return script.Inspect([](TForm &form) { ChooseAdministrationDatabase(form, "admin.nsf"); })
        .Type("SrvAddress", "tavo.example.com");
}

TEST_F(WizardTest, StepsHaveTheirDesignedCaptionsSizesAndButtons)
{
    const struct {
        const char *caption;
        int width;
        int height;
        const char *next;
        bool backEnabled;
    } design[] = {
        {"Step 1:  Select Tavo Administration database...", 475, 213, "&Next >>", false},
        {"Step 2:  Language selection and preset object descriptions...", 506, 212, "&Next >>",
         true},
        {"Step 3:  Tavo/OCR Server option...", 483, 211, "&Next >>", true},
        {"Step 4:  Tavo Remote delivery option...", 481, 211, "&Finish", true},
    };
    // One script per step is queued before the wizard runs. Step 0 is filled first, steps 0 to 2
    // press Next and step 3 presses Exit, so the run ends with the abort question.
    for (int step = 0; step < 4; ++step) {
        ModalScript &script = ModalHook::Next().Inspect([&, step](TForm &form) {
            const auto &designed = design[step];
            EXPECT_EQ(form.Caption(), designed.caption);
            EXPECT_EQ(form.ClientWidth(), designed.width);
            EXPECT_EQ(form.ClientHeight(), designed.height);
            EXPECT_EQ(form.BorderIcons(), biSystemMenu);
            EXPECT_EQ(Find<TButton>(form, "BackBtn").Caption(), "<< &Back");
            EXPECT_EQ(Find<TButton>(form, "BackBtn").Enabled(), designed.backEnabled);
            EXPECT_EQ(Find<TButton>(form, "NextBtn").Caption(), designed.next);
            EXPECT_EQ(Find<TButton>(form, "ExitBtn").Caption(), "E&xit");
            EXPECT_EQ(Find<TPanel>(form, "PicturePanel").BoundsRect(), Bounds(6, 5, 151, 201));
        });
        if (step == 0) {
            FillStep1(script);
        }
        script.Click(step < 3 ? "NextBtn" : "ExitBtn");
    }
    // Yes to the abort question; the canceled line is then logged.
    ModalHook::AnswerMessageBox(IDYES);
    window->RunPostInstallWizard();
    EXPECT_EQ(LastLogLine(), "INFO: Post installation procedures canceled.");
}

TEST_F(WizardTest, Step1EnablesNextOnlyWithADatabaseAndAnAddress)
{
    // The name has 60 characters. The label keeps its first 18, "..." and its last 19, which gives
    // "tavo/administratio.../admin-database.nsf".
    const std::string longName = "tavo/administration/very-long-folder-name/admin-database.nsf";
    ModalHook::Next()
        .Inspect([](TForm &form) { ExpectNext(form, false); })
        .Type("SrvAddress", "h")
        .Inspect([](TForm &form) { ExpectNext(form, false); })
        // Without Notes objects the selection fails; the failure is swallowed.
        .Click("SelectDbBtn")
        .Inspect([](TForm &form) {
            // A failed selection leaves every database label at "N/A" and Next disabled.
            ExpectNext(form, false);
            for (const char *label :
                 {"labelDbServer", "labelDbName", "labelDbTitle", "labelDbReplicaID"}) {
                EXPECT_EQ(Find<TLabel>(form, label).Caption(), "N/A") << label;
            }
        })
        .Inspect([&](TForm &form) {
            ChooseAdministrationDatabase(form, longName);
            ExpectNext(form, true);
            EXPECT_EQ(Find<TLabel>(form, "labelDbServer").Caption(), "Local");
            EXPECT_EQ(Find<TLabel>(form, "labelDbName").Caption(),
                      longName.substr(0, 18) + "..." + longName.substr(longName.size() - 19));
            EXPECT_EQ(Find<TLabel>(form, "labelDbReplicaID").Caption(), "C1257A2B:0036F1E2");
        })
        .Type("SrvAddress", "")
        .Inspect([](TForm &form) { ExpectNext(form, false); })
        .Type("SrvAddress", "1")
        .Inspect([](TForm &form) { ExpectNext(form, true); })
        .Close();
    // An answer is queued for the abort question that ends this wizard run.
    ModalHook::AnswerMessageBox(IDYES);
    window->RunPostInstallWizard();
}

TEST_F(WizardTest, ExitAsksFirstAndNoShowsTheSameStepWithItsEntries)
{
    win::message_box_recorder::Clear();
    // Exit asks first; the IDNO queued next keeps the wizard open, and the second script inspects
    // the step that is shown again.
    ModalHook::Next().Type("SrvAddress", "tavo.example.com").Click("ExitBtn");
    ModalHook::AnswerMessageBox(IDNO);
    ModalHook::Next()
        .Inspect([](TForm &form) {
            EXPECT_EQ(Find<TEdit>(form, "SrvAddress").Text(), "tavo.example.com");
        })
        .Close();
    ModalHook::AnswerMessageBox(IDYES);
    window->RunPostInstallWizard();

    const auto boxes = win::message_box_recorder::Records();
    // One question for each of the two exit attempts.
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto &box : boxes) {
        EXPECT_EQ(box.text, "Are you sure you want to abort 'Tavo post instalation procedures'?");
        EXPECT_EQ(box.caption, "Question...");
        EXPECT_EQ(box.type, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND);
    }
    // The window never ran its creation handler, so the canceled line is the whole log.
    EXPECT_EQ(LogWithoutStamps(*window->ProgressLog),
              std::vector<std::string>{"INFO: Post installation procedures canceled."})
        << "an abort writes nothing";
}

TEST_F(WizardTest, GoingBackKeepsEntriesAndFinishingWithoutATargetRaises)
{
    // Each script is consumed by the next step shown: step 1, step 2, step 3, then step 2 again
    // after Back, step 3 and step 4.
    FillStep1(ModalHook::Next()).Click("NextBtn");
    ModalHook::Next()
        .Select("langLocal")
        .Type("Descriptions", "Invoice scan\r\nDelivery note")
        .Click("NextBtn");
    ModalHook::Next()
        .Inspect([](TForm &form) {
            // Step 3's dependent controls stay disabled until checkEnable is ticked.
            for (const char *name : {"labelIdentity", "editIdentity", "labelSendAs", "radioImages",
                                     "radioTavoObjects"}) {
                EXPECT_FALSE(Find<TControl>(form, name).Enabled()) << name;
            }
        })
        .Tick("checkEnable")
        .Inspect([](TForm &form) {
            for (const char *name : {"labelIdentity", "editIdentity", "labelSendAs", "radioImages",
                                     "radioTavoObjects"}) {
                EXPECT_TRUE(Find<TControl>(form, name).Enabled()) << name;
            }
        })
        .Type("editIdentity", "CN=OCR/O=Acme")
        .Tick("checkEnable", 0, false)
        .Inspect([](TForm &form) {
            EXPECT_FALSE(Find<TEdit>(form, "editIdentity").Enabled());
            EXPECT_EQ(Find<TEdit>(form, "editIdentity").Text(), "CN=OCR/O=Acme")
                << "a disabled edit keeps its text";
        })
        .Click("BackBtn");
    ModalHook::Next()
        .Inspect([](TForm &form) {
            EXPECT_TRUE(Find<TRadioButton>(form, "langLocal").Checked());
            EXPECT_EQ(Find<TMemo>(form, "Descriptions").Lines().ToVector(),
                      (std::vector<std::string>{"Invoice scan", "Delivery note"}));
        })
        .Click("NextBtn");
    // Step 3 shown again after Back; Next moves on to step 4.
    ModalHook::Next().Click("NextBtn");
    ModalHook::Next()
        .Inspect([](TForm &form) {
            // Step 4's mail-in controls follow its own checkEnable, the same way step 3's controls
            // do.
            EXPECT_FALSE(Find<TEdit>(form, "editMailInDB").Enabled());
            EXPECT_FALSE(Find<TLabel>(form, "labelMailInDB").Enabled());
        })
        .Tick("checkEnable")
        .Inspect([](TForm &form) { EXPECT_TRUE(Find<TEdit>(form, "editMailInDB").Enabled()); })
        .Click("NextBtn");
    // Finish has no target database to write into, so RunPostInstallWizard throws EOutfitterError;
    // the log shows that writing had started.
    EXPECT_THROW(window->RunPostInstallWizard(), EOutfitterError);
    EXPECT_EQ(LastLogLine(), "INFO: Writting settings to database...");
}

}  // namespace
