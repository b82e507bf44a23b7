// TavoTransferDesignElements: copies the suite's design elements from the template into the
// target, kind by kind, then runs the database-script step.
#include <cstdint>
#include <string>

#include "database_script.h"
#include "engine_state.h"
#include "notes/same_items.h"
#include "step_unit.h"
#include "tavo/design_elements.h"

using namespace designgraft;

namespace {

struct KindTexts {
    const char *logPrefix;
    const char *gettingPrefix;
    const char *successText;
    const char *closingLine;
};

// Each kind below names the Notes operations of one kind of design element; the transfer
// algorithm is the same for all of them.

// Kinds whose replacement is copied from the template element already fetched and opened.
template <class Kind>
struct CopiesFetchedElement {
    template <class Element>
    static void CopyReplacing(LNDatabase &target, const Element &source, const LNString &)
    {
        Kind::Copy(target, source);
    }
};

struct AgentKind {
    using Element = LNAgent;
    static constexpr auto names = tavo::NamesOfKind<notes::admin::NoteKind::Agent>();
    static constexpr KindTexts texts{"DLL: Agent '", "DLL: Getting & opening agent '",
                                     "' successfully transferred and saved.",
                                     "DLL: Transfer of AGENTS completed"};
    static bool Exists(const LNDatabase &db, const LNString &name) { return db.AgentExists(name); }
    static LNSTATUS Get(const LNDatabase &db, const LNString &name, LNAgent *agent)
    {
        return db.GetAgent(name, agent);
    }
    static void Delete(LNDatabase &db, const LNString &name) { db.DeleteAgent(name); }
    static void Copy(LNDatabase &target, const LNAgent &source)
    {
        LNAgent copy;
        target.CreateAgent(source, &copy);
        copy.Save(0);
    }
    // A replaced agent is copied from a fresh fetch of the template's agent.
    static void CopyReplacing(LNDatabase &target, const LNAgent &, const LNString &elementName)
    {
        LNAgent source;
        ThrowOnFailure(TemplateDb().GetAgent(elementName, &source));
        Copy(target, source);
    }
};

struct FormKind : CopiesFetchedElement<FormKind> {
    using Element = LNForm;
    static constexpr auto names = tavo::NamesOfKind<notes::admin::NoteKind::Form>();
    static constexpr KindTexts texts{"DLL: Form '", "DLL: Getting & opening form '",
                                     "' successfully transffered and saved.",
                                     "DLL: Transfer of FORMS completed"};
    static bool Exists(const LNDatabase &db, const LNString &name) { return db.FormExists(name); }
    static LNSTATUS Get(const LNDatabase &db, const LNString &name, LNForm *form)
    {
        return db.GetFormXYZ(name, form);
    }
    static void Delete(LNDatabase &db, const LNString &name) { db.DeleteFormXYZ(name); }
    static void Copy(LNDatabase &target, const LNForm &source) { target.CreateForm(source); }
};

struct SubformKind : CopiesFetchedElement<SubformKind> {
    using Element = LNSubform;
    static constexpr auto names = tavo::NamesOfKind<notes::admin::NoteKind::Subform>();
    static constexpr KindTexts texts{"DLL: Subform '", "DLL: Getting & opening subform '",
                                     "' successfully transffered and saved.",
                                     "DLL: Transfer of SUBFORMS completed"};
    static bool Exists(const LNDatabase &db, const LNString &name)
    {
        return db.SubformExists(name);
    }
    static LNSTATUS Get(const LNDatabase &db, const LNString &name, LNSubform *subform)
    {
        return db.GetSubform(name, subform);
    }
    static void Delete(LNDatabase &db, const LNString &name) { db.DeleteSubform(name); }
    static void Copy(LNDatabase &target, const LNSubform &source) { target.CreateSubform(source); }
};

struct ScriptLibraryKind : CopiesFetchedElement<ScriptLibraryKind> {
    using Element = LNScriptLibrary;
    static constexpr LNINT kLotusScript = 0;
    static constexpr auto names = tavo::NamesOfKind<notes::admin::NoteKind::ScriptLibrary>();
    static constexpr KindTexts texts{
        "DLL: Script library '", "DLL: Getting & opening script library '",
        "' successfully transffered and saved.", "DLL: Transfer of SCRIPT LIBRARIES completed"};
    static bool Exists(const LNDatabase &db, const LNString &name)
    {
        return db.ScriptLibraryExists(name, kLotusScript);
    }
    static LNSTATUS Get(const LNDatabase &db, const LNString &name, LNScriptLibrary *library)
    {
        return db.GetScriptLibrary(name, library, kLotusScript);
    }
    static void Delete(LNDatabase &db, const LNString &name)
    {
        db.DeleteScriptLibrary(name, kLotusScript);
    }
    static void Copy(LNDatabase &target, const LNScriptLibrary &source)
    {
        target.CreateScriptLibrary(source);
    }
};

// Replaces the target's element by the template's. Delete and copy are one unit of work, so
// a copy that fails brings the deleted element back. An element that already reads the same
// as the template's is kept: rewriting it would change nothing but its note ID.
template <class Kind>
void Replace(LNDatabase &target, const typename Kind::Element &source, const LNString &elementName)
{
    LNUnitOfWork unit(target);
    typename Kind::Element existing;
    ThrowOnFailure(Kind::Get(target, elementName, &existing));
    ThrowOnFailure(existing.Open(0));
    if (LNHaveSameItems(existing, source)) return;
    Kind::Delete(target, elementName);
    Kind::CopyReplacing(target, source, elementName);
    unit.Commit();
}

template <class Kind>
void TransferElement(const char *listName, bool overwrite)
{
    const KindTexts &texts = Kind::texts;
    LNDatabase &templateDb = TemplateDb();
    LNDatabase &targetDb = TargetDb();
    const LNString name(listName);
    if (!Kind::Exists(templateDb, name)) {
        Log(std::string(texts.logPrefix) + listName + "' does not exists in template. Skipping...",
            DESIGNGRAFT_LOG_ERROR);
        return;
    }
    Log(std::string(texts.gettingPrefix) + listName + "' from template...");
    typename Kind::Element source;
    ThrowOnFailure(Kind::Get(templateDb, name, &source));
    ThrowOnFailure(source.Open(0));
    std::string line = std::string(texts.logPrefix) + listName;
    const LNString elementName = source.GetName();
    // The look-up and the copy under one write lock of the target, so that a transfer
    // running in parallel never finds the element missing and copies it a second time.
    LNUnitOfWork unit(targetDb);
    if (!Kind::Exists(targetDb, elementName)) {
        Kind::Copy(targetDb, source);
        line += texts.successText;
    } else if (overwrite) {
        line += "' exists. Deleting and creating new one...";
        Replace<Kind>(targetDb, source, elementName);
        line += "  Successful.";
    } else {
        line += "' already exists. Skipping...";
    }
    unit.Commit();
    Log(line);
}

// One kind step: 0 when done or stopped by a Notes failure, -1 when stopped by another one.
template <class Kind>
int TransferKind(bool overwrite)
{
    return GuardedStep([overwrite] {
        for (const char *listName : Kind::names)
            TransferElement<Kind>(listName, overwrite);
        Log(Kind::texts.closingLine);
        return 0;
    });
}

}  // namespace

extern "C" DESIGNGRAFT_EXPORT int32_t WINAPI TavoTransferDesignElements(int32_t overwrite)
{
    const bool replace = static_cast<uint8_t>(overwrite) != 0;
    try {
        Log("DLL: Transfer of design elements initialized...");
        StepUnit step;
        Log("DLL: AGENT transfer:");
        TransferKind<AgentKind>(replace);
        Log("DLL: FORM transfer:");
        TransferKind<FormKind>(replace);
        Log("DLL: SUBFORM transfer:");
        TransferKind<SubformKind>(replace);
        Log("DLL: SCRIPT LIBRARY transfer:");
        TransferKind<ScriptLibraryKind>(replace);
        if (State().skipDatabaseScript) {
            Log("DLL: Skipping modifications to DATABASE SCRIPT...");
        } else {
            Log("DLL: Modifying DATABASE SCRIPT...");
            UpdateDatabaseScript();
        }
        step.Commit();
        Log("DLL: Transfer of design elements finished.");
        return 0;
    } catch (LNSTATUS status) {
        // The step's unit could not begin or end: nothing of it was kept.
        LogNotesError(status);
        return -1;
    } catch (...) {
        return -1;
    }
}
