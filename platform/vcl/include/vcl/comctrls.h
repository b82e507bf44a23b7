// The tree view.
#ifndef OUTFITTER_VCL_COMCTRLS_H
#define OUTFITTER_VCL_COMCTRLS_H

#include "vcl/controls.h"
#include "vcl/export.h"
#include "vcl/imglist.h"

namespace vcl {

class TTreeView;
class TTreeNodes;

// A node of a tree view, owned by the view's Items(). Data() is an untyped pointer the caller
// keeps; the node never frees it.
class VCL_EXPORT TTreeNode : public TObject {
public:
    std::string Text() const;
    void SetText(const std::string &text);
    void *Data() const { return data_; }
    void SetData(void *data) { data_ = data; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);

    TTreeNode *Parent() const { return parent_; }
    int Count() const;
    TTreeNode *Item(int index) const;
    TTreeNode *GetFirstChild() const;
    TTreeNode *GetNextSibling() const;
    int Level() const;
    bool HasChildren() const { return Count() > 0; }

    bool Expanded() const;
    void SetExpanded(bool expanded);
    // Recurse: also every node below.
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool selected);
    // Label and icon area in the view's client coordinates (empty while not shown).
    TRect DisplayRect() const;

private:
    friend class TTreeNodes;
    friend class TTreeView;
    TTreeNode(TTreeView *view, TTreeNode *parent, void *item);
    void ApplyIcon();

    TTreeView *view_;
    TTreeNode *parent_;
    void *item_;  // the Qt item
    void *data_ = nullptr;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
};

class VCL_EXPORT TTreeNodes {
public:
    int Count() const { return static_cast<int>(nodes_.size()); }
    // Nodes in the order they were added; null outside 0..Count()-1.
    TTreeNode *Item(int index) const;
    TTreeNode *GetFirstNode() const;
    // Adds after the last sibling of `sibling` (at top level for null).
    TTreeNode *Add(TTreeNode *sibling, const std::string &text);
    TTreeNode *AddObject(TTreeNode *sibling, const std::string &text, void *data);
    // Adds as the last child of parent (at top level for null).
    TTreeNode *AddChild(TTreeNode *parent, const std::string &text);
    TTreeNode *AddChildObject(TTreeNode *parent, const std::string &text, void *data);
    void Clear();

private:
    friend class TTreeView;
    explicit TTreeNodes(TTreeView *view) : view_(view) {}
    TTreeView *view_;
    std::vector<std::unique_ptr<TTreeNode>> nodes_;
};

enum THitTest : unsigned {
    htAbove = 1u << 0,
    htBelow = 1u << 1,
    htNowhere = 1u << 2,
    htOnItem = 1u << 3,
    htOnButton = 1u << 4,
    htOnIcon = 1u << 5,
    htOnIndent = 1u << 6,
    htOnLabel = 1u << 7,
    htOnRight = 1u << 8,
    htToLeft = 1u << 9,
    htToRight = 1u << 10,
};
using THitTests = unsigned;

using TTVChangedEvent = std::function<void(TObject *Sender, TTreeNode *Node)>;

// A tree of labelled nodes with icons from an image list. OnChange fires whenever the
// selected node changes.
class VCL_EXPORT TTreeView : public TWinControl {
public:
    explicit TTreeView(TWinControl *parent);
    ~TTreeView() override;

    TTreeNodes &Items() { return *items_; }
    const TTreeNodes &Items() const { return *items_; }
    TTreeNode *Selected() const;
    void SetSelected(TTreeNode *node);
    void FullExpand();

    TImageList *Images() const { return images_; }
    void SetImages(TImageList *images);
    int Indent() const;
    void SetIndent(int pixels);
    bool ShowRoot() const { return showRoot_; }
    // Off: no lines or expand buttons for top-level nodes.
    void SetShowRoot(bool show);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool RightClickSelect() const { return rightClickSelect_; }
    void SetRightClickSelect(bool on) { rightClickSelect_ = on; }

    // What lies at client position x, y: htOnIcon / htOnLabel (both also htOnItem),
    // htOnIndent, htOnButton, htOnRight, htNowhere, or htAbove/htBelow/htToLeft/htToRight
    // outside the client area.
    THitTests GetHitTestInfoAt(int x, int y) const;
    // The node on the row at client position x, y; null for none.
    TTreeNode *GetNodeAt(int x, int y) const;

    TTVChangedEvent OnChange;

protected:
    QWidget *MouseTarget() const override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    friend struct detail::Access;
    TTreeNode *NodeOfItem(void *item) const;

    std::unique_ptr<TTreeNodes> items_;
    TImageList *images_ = nullptr;
    bool showRoot_ = true;
    bool readOnly_ = false;
    bool rightClickSelect_ = false;
};

}  // namespace vcl

#endif
