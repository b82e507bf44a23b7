/*
 * Backs TListBox, TCheckListBox and TComboBox with QListWidget and QComboBox, and gives each an
 * item list through a TStrings subclass that edits the Qt widget directly. Click, OnClickCheck and
 * OnChange are fired from Qt signals only while the owner's flag (userSelecting_ or userTicking_)
 * is true. Every programmatic change runs under Quietly, which clears that flag for its scope and
 * restores it afterwards. The *AsUser methods skip Quietly, so the modal hook's changes fire the
 * events as a user's would. Item heights are stored on the owner and applied to new items in
 * Insert and to existing ones by SetItemHeight.
 */
#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>

#include "internal.h"

namespace vcl {

namespace {

// Runs a programmatic change without the events that only user actions fire.
class Quietly {
public:
    // Saves the flag and clears it; the destructor restores the saved value, so nested guards
    // unwind correctly and the flag comes back even when the change throws.
    explicit Quietly(bool &userFlag) : flag_(userFlag), saved_(userFlag) { flag_ = false; }
    ~Quietly() { flag_ = saved_; }
    Quietly(const Quietly &) = delete;
    Quietly &operator=(const Quietly &) = delete;

private:
    // Refers to a flag of the owning control, which must outlive the guard's scope.
    bool &flag_;
    bool saved_;
};

// Stores the raw pointer in a QVariant; the list neither owns nor deletes the object.
QVariant ObjectValue(void *object) { return QVariant::fromValue(object); }

}  // namespace

// ---- TListBox ----

class TListBox::ListItems : public TStrings {
public:
    // The owner supplies the item height for new items and the user flag that Quietly clears.
    ListItems(TListBox *owner, QListWidget *list, bool checkable)
        : owner_(owner), list_(list), checkable_(checkable)
    {}

    int Count() const override { return list_->count(); }

    std::string Strings(int index) const override
    {
        CheckIndex(index, Count());
        // CheckIndex runs first because item() returns null for a row out of range.
        return detail::FromQt(list_->item(index)->text());
    }

    void SetStrings(int index, const std::string &text) override
    {
        CheckIndex(index, Count());
        Quietly quiet(owner_->userSelecting_);
        list_->item(index)->setText(detail::ToQt(text));
    }

    void Insert(int index, const std::string &text) override
    {
        // The bound is Count() + 1, so an index equal to Count() is allowed and appends.
        CheckIndex(index, Count() + 1);
        Quietly quiet(owner_->userSelecting_);
        auto *item = new QListWidgetItem(detail::ToQt(text));
        // Only the height matters here; all items share it, as setUniformItemSizes assumes.
        item->setSizeHint(QSize(0, owner_->itemHeight_));
        if (checkable_) {
            // Only a check list's items get a check box, and each starts unticked.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        list_->insertItem(index, item);
    }

    void Delete(int index) override
    {
        CheckIndex(index, Count());
        Quietly quiet(owner_->userSelecting_);
        // takeItem removes the item without deleting it, so it is deleted here.
        delete list_->takeItem(index);
    }

    void Clear() override
    {
        Quietly quiet(owner_->userSelecting_);
        list_->clear();
    }

    void *Objects(int index) const override
    {
        CheckIndex(index, Count());
        // An item whose object was never set holds no data and yields a null pointer.
        return list_->item(index)->data(Qt::UserRole).value<void *>();
    }

    void SetObjects(int index, void *object) override
    {
        CheckIndex(index, Count());
        list_->item(index)->setData(Qt::UserRole, ObjectValue(object));
    }

private:
    TListBox *owner_;
    QListWidget *list_;
    bool checkable_;
};

TListBox::TListBox(TWinControl *parent) : TListBox(parent, false) {}

TListBox::TListBox(TWinControl *parent, bool checkable)
    : TWinControl(parent, new QListWidget(), true)
{
    SetDefaultColor(clWindow);
    auto *list = static_cast<QListWidget *>(Widget());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes hold because Insert and SetItemHeight give every item the same height hint.
    list->setUniformItemSizes(true);
    items_ = std::make_unique<ListItems>(this, list, checkable);
    // The slot sees every selection change, but under Quietly userSelecting_ is false, so only
    // user and SelectAsUser changes reach Click. The list is the connection's context, so the
    // connection ends with the widget.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this] {
        if (userSelecting_) {
            Click();
        }
    });
    ListenToMouse();
}

TListBox::~TListBox() = default;

TStrings &TListBox::Items() { return *items_; }
const TStrings &TListBox::Items() const { return *items_; }

int TListBox::ItemIndex() const
{
    const auto *list = static_cast<QListWidget *>(Widget());
    const auto selected = list->selectedItems();
    // Reads the first selected item rather than the current row, so a current but unselected row
    // reads as -1.
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void TListBox::SetItemIndex(int index)
{
    Quietly quiet(userSelecting_);
    auto *list = static_cast<QListWidget *>(Widget());
    // Any out-of-range index, -1 included, clears the selection instead of throwing.
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        return;
    }
    // ClearAndSelect makes the row current and the only selected one.
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TListBox::SelectAsUser(int index)
{
    auto *list = static_cast<QListWidget *>(Widget());
    // Unlike SetItemIndex, a bad index throws, which the modal hook reports as a failed step.
    if (index < 0 || index >= list->count()) {
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    }
    // Runs without Quietly, so the selection change reaches Click as a user's would.
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    auto *list = static_cast<QListWidget *>(Widget());
    for (int i = 0; i < list->count(); ++i) {
        // Items inserted later take itemHeight_ in Insert, so old and new items agree.
        list->item(i)->setSizeHint(QSize(0, height));
    }
}

int TListBox::ItemAtPos(TPoint point) const
{
    const auto *list = static_cast<QListWidget *>(Widget());
    // The point is in viewport coordinates; a point below the last item gives -1.
    const QModelIndex index = list->indexAt(QPoint(point.X, point.Y));
    return index.isValid() ? index.row() : -1;
}

QWidget *TListBox::MouseTarget() const { return static_cast<QListWidget *>(Widget())->viewport(); }

// The colour goes to the palette's Base role, the list's background.
void TListBox::ApplyColor() { detail::SetBaseColor(*Widget(), Color()); }

// ---- TCheckListBox ----

TCheckListBox::TCheckListBox(TWinControl *parent) : TListBox(parent, true)
{
    auto *list = static_cast<QListWidget *>(Widget());
    // itemChanged fires for any change to an item, text included; only changes made while
    // userTicking_ is true dispatch OnClickCheck, and a handler's exception goes through Dispatch.
    QObject::connect(list, &QListWidget::itemChanged, list, [this](QListWidgetItem *) {
        if (userTicking_ && OnClickCheck) {
            detail::Dispatch(this, [this] { OnClickCheck(this); });
        }
    });
}

bool TCheckListBox::Checked(int index) const
{
    const auto *list = static_cast<QListWidget *>(Widget());
    if (index < 0 || index >= list->count()) {
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    }
    return list->item(index)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    // SetChecked and TickAsUser share one path and differ only in whether OnClickCheck can fire.
    Quietly quiet(userTicking_);
    TickAsUser(index, checked);
}

void TCheckListBox::TickAsUser(int index, bool checked)
{
    auto *list = static_cast<QListWidget *>(Widget());
    if (index < 0 || index >= list->count()) {
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    }
    list->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// ---- TComboBox ----

class TComboBox::ComboItems : public TStrings {
public:
    ComboItems(TComboBox *owner, QComboBox *combo) : owner_(owner), combo_(combo) {}

    int Count() const override { return combo_->count(); }

    std::string Strings(int index) const override
    {
        CheckIndex(index, Count());
        // CheckIndex runs first; out-of-range reads throw instead of returning Qt's empty text.
        return detail::FromQt(combo_->itemText(index));
    }

    void SetStrings(int index, const std::string &text) override
    {
        CheckIndex(index, Count());
        Quietly quiet(owner_->userSelecting_);
        combo_->setItemText(index, detail::ToQt(text));
    }

    void Insert(int index, const std::string &text) override
    {
        CheckIndex(index, Count() + 1);
        Quietly quiet(owner_->userSelecting_);
        // Read before inserting, so the check below knows whether the list had no current item.
        const int current = combo_->currentIndex();
        combo_->insertItem(index, detail::ToQt(text));
        // The height is kept as the item's SizeHintRole data, with width 0.
        combo_->setItemData(index, QSize(0, owner_->itemHeight_), Qt::SizeHintRole);
        // Qt selects the first item added to an empty list; the VCL list starts unselected.
        if (current < 0) {
            combo_->setCurrentIndex(-1);
        }
    }

    void Delete(int index) override
    {
        CheckIndex(index, Count());
        Quietly quiet(owner_->userSelecting_);
        // Any current-index change Qt makes while removing stays quiet and fires no OnChange.
        combo_->removeItem(index);
    }

    void Clear() override
    {
        Quietly quiet(owner_->userSelecting_);
        combo_->clear();
    }

    void *Objects(int index) const override
    {
        CheckIndex(index, Count());
        // An item whose object was never set yields a null pointer.
        return combo_->itemData(index, Qt::UserRole).value<void *>();
    }

    void SetObjects(int index, void *object) override
    {
        CheckIndex(index, Count());
        combo_->setItemData(index, ObjectValue(object), Qt::UserRole);
    }

private:
    TComboBox *owner_;
    QComboBox *combo_;
};

TComboBox::TComboBox(TWinControl *parent) : TWinControl(parent, new QComboBox(), true)
{
    SetDefaultColor(clWindow);
    auto *combo = static_cast<QComboBox *>(Widget());
    // The combo starts editable, so its text can differ from every item; SetStyle keeps it
    // editable only for csDropDown.
    combo->setEditable(true);
    items_ = std::make_unique<ComboItems>(this, combo);
    // Fires per change of current index, and only while userSelecting_ is true.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int) {
        if (userSelecting_ && OnChange) {
            detail::Dispatch(this, [this] { OnChange(this); });
        }
    });
}

TComboBox::~TComboBox() = default;

TStrings &TComboBox::Items() { return *items_; }
const TStrings &TComboBox::Items() const { return *items_; }

// -1 when no item is current.
int TComboBox::ItemIndex() const { return static_cast<QComboBox *>(Widget())->currentIndex(); }

void TComboBox::SetItemIndex(int index)
{
    Quietly quiet(userSelecting_);
    auto *combo = static_cast<QComboBox *>(Widget());
    // An out-of-range index clears the current item instead of throwing, and under Quietly fires
    // no OnChange.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void TComboBox::SelectAsUser(int index)
{
    auto *combo = static_cast<QComboBox *>(Widget());
    // A script's bad index throws, which the modal hook reports as a failed step.
    if (index < 0 || index >= combo->count()) {
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    }
    // Picking the item already shown changes nothing and fires nothing, as for a user.
    combo->setCurrentIndex(index);
}

std::string TComboBox::Text() const
{
    // In an editable combo this is the edit text, which may be typed text found in no item.
    return detail::FromQt(static_cast<QComboBox *>(Widget())->currentText());
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    // Quietly keeps any index change that setEditable causes from reaching OnChange.
    Quietly quiet(userSelecting_);
    static_cast<QComboBox *>(Widget())->setEditable(style == csDropDown);
}

void TComboBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    auto *combo = static_cast<QComboBox *>(Widget());
    for (int i = 0; i < combo->count(); ++i) {
        // Uses the same SizeHintRole data as Insert, so old and new items agree.
        combo->setItemData(i, QSize(0, height), Qt::SizeHintRole);
    }
}

}  // namespace vcl
