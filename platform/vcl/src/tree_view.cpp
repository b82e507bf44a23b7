/*
 * Backs TTreeView with a one-column QTreeWidget. Each TTreeNode is owned by TTreeNodes and tied to
 * its QTreeWidgetItem by the node's address, kept in the item under kNodeRole, so NodeOfItem turns
 * any Qt item back into its node. TTreeNodes keeps its nodes in the order they were created, while
 * moving between parent, children and siblings follows the Qt item tree. The selected node is Qt's
 * current item, and changes of it reach OnChange through detail::Dispatch. Hit testing recomputes
 * the row layout of Qt's item views from style metrics, icon size and text width.
 */
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

#include "internal.h"

namespace vcl {

namespace {

// The data role under which each item keeps the address of its TTreeNode.
constexpr int kNodeRole = Qt::UserRole + 1;

QTreeWidgetItem *ItemOf(void *item) { return static_cast<QTreeWidgetItem *>(item); }

// A tree that leaves the selection alone on a right click unless asked to select.
class TreeWidget : public QTreeWidget {
public:
    void Attach(const TTreeView *view) { view_ = view; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // When RightClickSelect is off, a right press is accepted and dropped, so the current item
        // and the selection stay as they were.
        if (event->button() == Qt::RightButton && view_ != nullptr && !view_->RightClickSelect()) {
            event->accept();
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }

private:
    const TTreeView *view_ = nullptr;
};

}  // namespace

// ---- TTreeNode ----

TTreeNode::TTreeNode(TTreeView *view, TTreeNode *parent, void *item)
    : view_(view), parent_(parent), item_(item)
{}

// The text lives in column 0, the tree's only column.
std::string TTreeNode::Text() const { return detail::FromQt(ItemOf(item_)->text(0)); }

void TTreeNode::SetText(const std::string &text) { ItemOf(item_)->setText(0, detail::ToQt(text)); }

void TTreeNode::SetImageIndex(int index)
{
    imageIndex_ = index;
    ApplyIcon();
}

void TTreeNode::SetSelectedIndex(int index)
{
    selectedIndex_ = index;
    ApplyIcon();
}

void TTreeNode::ApplyIcon()
{
    QIcon icon;
    // Without an image list the icon is cleared; an index with no image leaves that state without
    // a picture.
    if (const TImageList *images = view_->Images()) {
        if (const QPixmap *normal = detail::Access::Image(*images, imageIndex_)) {
            icon.addPixmap(*normal, QIcon::Normal);
        }
        if (const QPixmap *selected = detail::Access::Image(*images, selectedIndex_)) {
            icon.addPixmap(*selected, QIcon::Selected);
        }
    }
    ItemOf(item_)->setIcon(0, icon);
}

int TTreeNode::Count() const { return ItemOf(item_)->childCount(); }

TTreeNode *TTreeNode::Item(int index) const
{
    // An index outside the children gives null rather than a node.
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return view_->NodeOfItem(ItemOf(item_)->child(index));
}

TTreeNode *TTreeNode::GetFirstChild() const { return Item(0); }

TTreeNode *TTreeNode::GetNextSibling() const
{
    QTreeWidgetItem *item = ItemOf(item_);
    if (QTreeWidgetItem *parent = item->parent()) {
        // The next sibling is the child one place further in the parent, or the next top-level
        // item. After the last one Qt gives no item, so the result is null.
        return view_->NodeOfItem(parent->child(parent->indexOfChild(item) + 1));
    }
    QTreeWidget *tree = item->treeWidget();
    return view_->NodeOfItem(tree->topLevelItem(tree->indexOfTopLevelItem(item) + 1));
}

int TTreeNode::Level() const
{
    // Counts the parent_ links: a top-level node is at level 0, its child at level 1.
    int level = 0;
    for (const TTreeNode *node = parent_; node != nullptr; node = node->parent_) {
        ++level;
    }
    return level;
}

bool TTreeNode::Expanded() const { return ItemOf(item_)->isExpanded(); }

void TTreeNode::SetExpanded(bool expanded) { ItemOf(item_)->setExpanded(expanded); }

void TTreeNode::Expand(bool recurse)
{
    SetExpanded(true);
    if (recurse) {
        for (int i = 0; i < Count(); ++i) {
            // Recursion goes as deep as the subtree.
            Item(i)->Expand(true);
        }
    }
}

void TTreeNode::Collapse(bool recurse)
{
    SetExpanded(false);
    if (recurse) {
        for (int i = 0; i < Count(); ++i) {
            Item(i)->Collapse(true);
        }
    }
}

bool TTreeNode::Selected() const { return view_->Selected() == this; }

void TTreeNode::SetSelected(bool selected)
{
    if (selected) {
        view_->SetSelected(this);
    } else if (Selected()) {
        view_->SetSelected(nullptr);
    }
}

TRect TTreeNode::DisplayRect() const
{
    const QRect rect = ItemOf(item_)->treeWidget()->visualItemRect(ItemOf(item_));
    // Right and bottom are one past the rectangle: a row at (10, 20) of 100 by 18 gives {10, 20,
    // 110, 38}.
    return TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// ---- TTreeNodes ----

TTreeNode *TTreeNodes::Item(int index) const
{
    // The index counts nodes of every level in the order they were created, not in tree order.
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return nodes_[static_cast<size_t>(index)].get();
}

TTreeNode *TTreeNodes::GetFirstNode() const
{
    auto *tree = static_cast<QTreeWidget *>(detail::Access::Widget(*view_));
    // The first node in tree order is the first top-level item; an empty tree gives null.
    return view_->NodeOfItem(tree->topLevelItem(0));
}

TTreeNode *TTreeNodes::Add(TTreeNode *sibling, const std::string &text)
{
    // The new node goes last under the sibling's parent; a null sibling, or a top-level one, adds
    // at the top level.
    return AddChildObject(sibling != nullptr ? sibling->Parent() : nullptr, text, nullptr);
}

TTreeNode *TTreeNodes::AddObject(TTreeNode *sibling, const std::string &text, void *data)
{
    return AddChildObject(sibling != nullptr ? sibling->Parent() : nullptr, text, data);
}

TTreeNode *TTreeNodes::AddChild(TTreeNode *parent, const std::string &text)
{
    return AddChildObject(parent, text, nullptr);
}

TTreeNode *TTreeNodes::AddChildObject(TTreeNode *parent, const std::string &text, void *data)
{
    auto *tree = static_cast<QTreeWidget *>(detail::Access::Widget(*view_));
    auto *item = new QTreeWidgetItem(QStringList{detail::ToQt(text)});
    // Items are editable only while the view is not read-only; SetReadOnly updates the items that
    // already exist.
    if (!view_->ReadOnly()) {
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    std::unique_ptr<TTreeNode> node(new TTreeNode(view_, parent, item));
    node->SetData(data);
    // The node's address is stored before the item joins the tree, so the item maps back to its
    // node as soon as the tree holds it.
    item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void *>(node.get())));
    if (parent != nullptr) {
        ItemOf(parent->item_)->addChild(item);
    } else {
        tree->addTopLevelItem(item);
    }
    // nodes_ owns the node; the Qt item belongs to the tree.
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

void TTreeNodes::Clear()
{
    auto *tree = static_cast<QTreeWidget *>(detail::Access::Widget(*view_));
    // Emptying the tree is no change of selection for OnChange.
    const QSignalBlocker quiet(tree);
    tree->clear();
    // The nodes are freed only after the items that point to them are gone.
    nodes_.clear();
    tree->viewport()->update();
}

// ---- TTreeView ----

TTreeView::TTreeView(TWinControl *parent) : TWinControl(parent, new TreeWidget(), true)
{
    static_cast<TreeWidget *>(Widget())->Attach(this);
    SetDefaultColor(clWindow);
    items_.reset(new TTreeNodes(this));
    auto *tree = static_cast<QTreeWidget *>(Widget());
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // Editing starts switched off; SetReadOnly(false) turns it on.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->header()->setStretchLastSection(true);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [this](QTreeWidgetItem *current, QTreeWidgetItem *) {
                         TTreeNode *node = NodeOfItem(current);
                         // A change to no current item, as after SetSelected(nullptr), does not
                         // reach OnChange.
                         if (node != nullptr && OnChange) {
                             detail::Dispatch(this, [this, node] { OnChange(this, node); });
                         }
                     });
    ListenToMouse();
}

TTreeView::~TTreeView()
{
    // The Qt items go with the widget; the nodes must not outlive their view's signals.
    const QSignalBlocker quiet(Widget());
    items_->Clear();
}

TTreeNode *TTreeView::NodeOfItem(void *item) const
{
    if (item == nullptr) {
        return nullptr;
    }
    // Reads back the address stored by AddChildObject.
    return static_cast<TTreeNode *>(ItemOf(item)->data(0, kNodeRole).value<void *>());
}

TTreeNode *TTreeView::Selected() const
{
    return NodeOfItem(static_cast<QTreeWidget *>(Widget())->currentItem());
}

void TTreeView::SetSelected(TTreeNode *node)
{
    auto *tree = static_cast<QTreeWidget *>(Widget());
    if (node == nullptr) {
        // Both the current item and the selection are cleared, so Selected then returns null.
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
        return;
    }
    tree->setCurrentItem(ItemOf(node->item_));
}

void TTreeView::FullExpand() { static_cast<QTreeWidget *>(Widget())->expandAll(); }

void TTreeView::SetImages(TImageList *images)
{
    images_ = images;
    if (images != nullptr) {
        // The icon size follows the image list; a null list keeps the old size but still rebuilds
        // every node's icon, which clears them.
        static_cast<QTreeWidget *>(Widget())->setIconSize(QSize(images->Width(), images->Height()));
    }
    for (int i = 0; i < items_->Count(); ++i) {
        items_->Item(i)->ApplyIcon();
    }
}

int TTreeView::Indent() const { return static_cast<QTreeWidget *>(Widget())->indentation(); }

void TTreeView::SetIndent(int pixels)
{
    static_cast<QTreeWidget *>(Widget())->setIndentation(pixels);
}

void TTreeView::SetShowRoot(bool show)
{
    showRoot_ = show;
    static_cast<QTreeWidget *>(Widget())->setRootIsDecorated(show);
}

void TTreeView::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    auto *tree = static_cast<QTreeWidget *>(Widget());
    // When editable, editing starts on a click on the selected item or on the edit key.
    tree->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::SelectedClicked |
                                         QAbstractItemView::EditKeyPressed);
    for (int i = 0; i < items_->Count(); ++i) {
        QTreeWidgetItem *item = ItemOf(items_->Item(i)->item_);
        item->setFlags(readOnly ? item->flags() & ~Qt::ItemIsEditable
                                : item->flags() | Qt::ItemIsEditable);
    }
}

THitTests TTreeView::GetHitTestInfoAt(int x, int y) const
{
    auto *tree = static_cast<QTreeWidget *>(Widget());
    const QWidget *viewport = tree->viewport();
    THitTests outside = 0;
    // Sides outside the viewport are combined: x = -5, y = -5 gives htToLeft and htAbove.
    if (x < 0) outside |= htToLeft;
    if (x >= viewport->width()) outside |= htToRight;
    if (y < 0) outside |= htAbove;
    if (y >= viewport->height()) outside |= htBelow;
    if (outside != 0) {
        return outside;
    }
    QTreeWidgetItem *item = tree->itemAt(x, y);
    if (item == nullptr) {
        return htNowhere;
    }
    const QRect row = tree->visualItemRect(item);
    if (x < row.left()) {
        // The last indent step in front of a node with children holds its expand button.
        const bool hasButton =
            item->childCount() > 0 && (item->parent() != nullptr || tree->rootIsDecorated());
        // With an indentation of 20 and a row starting at 40, x from 20 to 39 hits the button of a
        // node that has children, and x below 20 hits the indent. A top-level node has a button
        // only when the root is decorated.
        return hasButton && x >= row.left() - tree->indentation() ? htOnButton : htOnIndent;
    }
    // The item layout of Qt's item views: margin, icon, margin, text, margin.
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    const bool hasIcon = !item->icon(0).isNull();
    // With a margin of 3, a 16-pixel icon, a row at 40 and 50 pixels of text: iconRight is 59 and
    // labelRight is 115, so x 45 is on the icon, x 100 on the label and x 120 to its right.
    const int iconRight = row.left() + (hasIcon ? margin + tree->iconSize().width() : 0);
    const int textWidth = QFontMetrics(tree->font()).horizontalAdvance(item->text(0));
    const int labelRight = iconRight + 2 * margin + textWidth;
    if (hasIcon && x < iconRight) {
        return htOnItem | htOnIcon;
    }
    if (x < labelRight) {
        return htOnItem | htOnLabel;
    }
    return htOnRight;
}

TTreeNode *TTreeView::GetNodeAt(int x, int y) const
{
    auto *tree = static_cast<QTreeWidget *>(Widget());
    // x and y are viewport coordinates, as in GetHitTestInfoAt; a point on no row gives null.
    return NodeOfItem(tree->itemAt(x, y));
}

// Mouse events are taken from the viewport, whose coordinates GetNodeAt and GetHitTestInfoAt
// expect.
QWidget *TTreeView::MouseTarget() const { return static_cast<QTreeWidget *>(Widget())->viewport(); }

}  // namespace vcl
