/*
 * Turns the names and label paths that script steps give into the form's components and tree-view
 * nodes, throwing ScriptError with the name or label that could not be found.
 */
#include "modal_hook_lookup.h"

#include <QWidget>

#include "internal.h"

namespace vcl::detail {

TComponent &FindNamed(TForm &form, const std::string &name)
{
    TComponent *component = form.FindComponent(name);
    if (component == nullptr) {
        throw ScriptError("no control named " + name);
    }
    return *component;
}

void RequireEnabled(const TControl &control)
{
    const QWidget *widget = Access::Widget(control);
    // Enabled is tested before visible, so a control that is both disabled and hidden reports "is
    // disabled".
    if (!widget->isEnabled()) {
        throw ScriptError(control.Name() + " is disabled");
    }
    if (!widget->isVisible()) {
        throw ScriptError(control.Name() + " is not visible");
    }
}

TTreeNode *FindNode(TTreeView &tree, const std::vector<std::string> &path)
{
    if (path.empty()) {
        throw ScriptError("empty node path");
    }
    // `level` holds the nodes one depth can match: first the top-level siblings, then the children
    // of each match. The first node with the label wins, so later duplicates are never reached.
    std::vector<TTreeNode *> level;
    for (TTreeNode *node = tree.Items().GetFirstNode(); node != nullptr;
         node = node->GetNextSibling()) {
        level.push_back(node);
    }
    TTreeNode *found = nullptr;
    for (const std::string &label : path) {
        found = nullptr;
        for (TTreeNode *node : level) {
            if (node->Text() == label) {
                found = node;
                break;
            }
        }
        if (found == nullptr) {
            throw ScriptError("no tree node labelled \"" + label + "\"");
        }
        level.clear();
        for (int i = 0; i < found->Count(); ++i) {
            level.push_back(found->Item(i));
        }
    }
    return found;
}

}  // namespace vcl::detail
