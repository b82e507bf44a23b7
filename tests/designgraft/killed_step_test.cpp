// A run killed in the middle of an export: the step it was in is absent from the target, the
// steps before it whole. Each child process is killed from the engine's own log callback, at
// the line that shows the step half done, as a power cut or a kill -9 would end it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "graft_fixture.h"

namespace graft_test {
namespace {

using KilledStepTest = GraftTest;

// The line the child dies at, and how many times it must have come before.
const char *dieAt = nullptr;
int dieAtCount = 0;

void WINAPI DieAtLine(const char *text, int32_t)
{
    if (std::string(text) == dieAt && --dieAtCount == 0) ::kill(::getpid(), SIGKILL);
}

// Runs steps in a child whose engine logs through DieAtLine; true when the child was killed.
bool KilledWhileRunning(const char *line, int count, const std::function<void()> &steps)
{
    const pid_t child = ::fork();
    if (child == 0) {
        dieAt = line;
        dieAtCount = count;
        if (LoadedEngine().init("", kTemplatePath, "", kTargetPath, DieAtLine, 0) == 0) steps();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(KilledStepTest, KilledTransferLeavesNoElementAndTheScriptAsItWas)
{
    CreateTemplate();
    auto target = CreateDatabase(kTargetPath, "Target");
    AddForm(target, "Order", {admin::RichTextElement::Paragraph("Order")});
    const std::string script = "'++LotusScript Development Environment:2:5:(Options):0:74\n"
                               "Option Public\n";
    target.SetDatabaseScript(script);
    const auto before = DesignNotes(target);

    // The agent and the five forms are copied by then.
    ASSERT_TRUE(
        KilledWhileRunning("DLL: SUBFORM transfer:", 1, [] { LoadedEngine().transfer(1); }));

    const auto after = OpenDatabase(kTargetPath);
    EXPECT_EQ(before, DesignNotes(after));
    EXPECT_EQ(std::vector<std::string>{script}, ScriptValues(after));
}

TEST_F(KilledStepTest, KilledInsertionLeavesEveryFormAsItWasAndTheTransferWhole)
{
    CreateTemplate();
    auto target = CreateDatabase(kTargetPath, "Target");
    const NOTEID order = AddForm(target, "Order", {admin::RichTextElement::Paragraph("Order")});
    const NOTEID invoice =
        AddForm(target, "Invoice", {admin::RichTextElement::Paragraph("Invoice")});
    const std::string list = std::to_string(order) + ":" + std::to_string(invoice);

    // Killed once the first form is saved, before the second.
    ASSERT_TRUE(
        KilledWhileRunning("DLL: 'Tavo Client' subform inserted and form saved.", 1, [&list] {
            LoadedEngine().transfer(1);
            LoadedEngine().insert(list.c_str(), 2);
        }));

    const auto after = OpenDatabase(kTargetPath);
    EXPECT_EQ(Body(after, order), std::vector{admin::RichTextElement::Paragraph("Order")});
    EXPECT_EQ(Body(after, invoice), std::vector{admin::RichTextElement::Paragraph("Invoice")});
    for (const auto &element : TavoElements())
        EXPECT_TRUE(after.FindDesignNote(element.kind, element.name)) << element.name;
}

TEST_F(KilledStepTest, ReplacingKeepsAnElementThatReadsAsTheTemplatesAndLogsAsBefore)
{
    CreateTemplate();
    CreateDatabase(kTargetPath, "Target");
    ASSERT_EQ(0, Init());
    ASSERT_EQ(0, Transfer(1));
    ASSERT_EQ(0, Term());
    // One element edited after the first transfer: only that one differs from the template.
    auto target = OpenDatabase(kTargetPath);
    const NOTEID edited = target.FindDesignNote(DesignKind::Form, "Tavo Desc")->id;
    {
        auto form = target.OpenNote(edited);
        form.SetItem(admin::Item::Text("$HelpText", "Edited here"));
        form.Save();
    }
    const auto before = DesignNotes(target);
    ASSERT_EQ(0, Init());
    ClearLog();

    ASSERT_EQ(0, Transfer(1));

    // The database script is saved by every transfer; the elements only when they differ.
    const auto after = DesignNotes(OpenDatabase(kTargetPath));
    for (const auto &element : TavoElements()) {
        const auto same = [&element](const DesignNote &note) {
            return note.title.rfind(std::string(element.name) + "|", 0) == 0;
        };
        const auto was = std::find_if(before.begin(), before.end(), same);
        const auto is = std::find_if(after.begin(), after.end(), same);
        ASSERT_NE(was, before.end()) << element.name;
        ASSERT_NE(is, after.end()) << element.name;
        EXPECT_EQ(*was == *is, was->id != edited) << element.name;
    }
    // Every existing element logs the replacement line, kept or replaced.
    const auto lines = Log();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         Info("DLL: Form 'Tavo Admin' exists. Deleting and creating new one...  "
                              "Successful.")),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         Info("DLL: Form 'Tavo Desc' exists. Deleting and creating new one...  "
                              "Successful.")),
              1);
}

}  // namespace
}  // namespace graft_test
