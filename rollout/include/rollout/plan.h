// What an enable run would do to one target, worked out from both databases read-only.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "notes/admin.h"
#include "rollout/targets.h"
#include "rollout/tavo_design.h"

namespace rollout {

// A failure that concerns one target only; the message begins with the target's label.
class TargetFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FormChoice {
    enum class Mode {
        None,
        All,    // every form of the target except the suite's own
        Named,  // the forms named (by name or alias)
    };
    Mode mode = Mode::None;
    std::vector<std::string> names;
};

struct RunOptions {
    FormChoice forms;
    bool keepExisting = false;  // keep elements the target holds already
    bool skipScript = false;    // leave the database script alone
    bool force = false;         // run every step even on a target that is up to date
    std::optional<std::vector<notes::admin::Item>> settings;  // the profile items to write
};

struct ElementPlan {
    enum class Action {
        Add,
        Replace,
        Keep,
        Same,  // the target's element reads the same as the template's: kept as it is
        MissingFromTemplate,
    };
    DesignElement element;
    Action action = Action::Add;
    std::optional<notes::admin::NoteSummary> existing;  // the target's element
};
const char *ActionName(ElementPlan::Action action);

struct ScriptPlan {
    enum class Action {
        Patch,
        AlreadyPatched,
        CopyFromTemplate,
        NoneAnywhere,  // neither database has a database script
        Skipped,
        Unpatchable,  // its layout does not take the patch; the reason says why
    };
    Action action = Action::Skipped;
    std::optional<NOTEID> existing;  // the target's script note
    std::string diff;                // Patch: the unified diff
    std::string reason;              // Unpatchable
};
const char *ActionName(ScriptPlan::Action action);

struct FormPlan {
    NOTEID id = 0;
    std::string name;
    bool holdsSubform = false;
    // Why the form cannot take the client subform (the run or a later DXL export would fail
    // on it); empty when it can.
    std::string refusal;
};

struct TargetPlan {
    DatabaseName target;
    std::string title;
    std::string replicaId;
    int templateAccess = 0;
    int targetAccess = 0;
    std::vector<ElementPlan> elements;
    ScriptPlan script;
    std::vector<FormPlan> forms;  // the chosen forms
    std::optional<std::vector<notes::admin::Item>> settings;
    std::optional<NOTEID> existingProfile;
    bool profileHoldsSettings = false;  // the profile holds every settings item already
    // Why an apply would refuse to touch this target; empty when it may go ahead.
    std::vector<std::string> problems;

    bool MayApply() const { return problems.empty(); }
    // Whether an enable run would change nothing: every element the same (or kept), the
    // script patched (or left alone), the chosen forms holding the subform, the profile
    // holding the settings.
    bool UpToDate() const;
};

// Opens both databases read-only. Throws TargetFailure when the target cannot be read, and
// for a template that cannot be read.
TargetPlan MakePlan(const notes::admin::Workstation &workstation, const DatabaseName &templateDb,
                    const DatabaseName &target, const RunOptions &options);

}  // namespace rollout
