// Standard controls: label, push button, check box, radio button, edit, memo, list box,
// check-list box and combo box.
#ifndef OUTFITTER_VCL_STDCTRLS_H
#define OUTFITTER_VCL_STDCTRLS_H

#include "vcl/export.h"
#include "vcl/forms.h"

namespace vcl {

// A text drawn on its parent. AutoSize (on by default) fits the size to the text, keeping
// the right edge for right-aligned labels. '&' marks an accelerator ("&&" shows '&').
class VCL_EXPORT TLabel : public TControl {
public:
    explicit TLabel(TWinControl *parent);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    void SetColor(TColor color) override;

protected:
    bool ClicksOnMouseUp() const override { return true; }
    void ApplyFont() override;

private:
    friend class LabelWidget;
    void AdjustBounds();
    int TextFlags() const;

    std::string caption_;
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    bool ownColor_ = false;
};

// A push button. Click() first sets the form's ModalResult to the button's (when non-zero),
// then fires OnClick, as a mouse click or the Space key does.
class VCL_EXPORT TButton : public TWinControl {
public:
    explicit TButton(TWinControl *parent);
    ~TButton() override;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    // The form's Enter button; only one button of a form is the default.
    bool Default() const { return default_; }
    void SetDefault(bool on);
    // The form's Escape button.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on);

    void Click() override;

protected:
    TButton(TWinControl *parent, QWidget *widget);

private:
    std::string caption_;
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

// Check boxes fire OnClick whenever Checked changes, by the user or by SetChecked.
class VCL_EXPORT TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TWinControl *parent);

    std::string Caption() const;
    void SetCaption(const std::string &caption);
    bool Checked() const;
    void SetChecked(bool checked);
};

// Radio buttons with the same parent exclude each other. OnClick fires when one becomes
// checked.
class VCL_EXPORT TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TWinControl *parent);

    std::string Caption() const;
    void SetCaption(const std::string &caption);
    bool Checked() const;
    void SetChecked(bool checked);
};

// A single-line edit. OnChange fires on every change of the text, typed or set.
class VCL_EXPORT TEdit : public TWinControl {
public:
    explicit TEdit(TWinControl *parent);

    std::string Text() const;
    void SetText(const std::string &text);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    int MaxLength() const;
    // 0: no limit.
    void SetMaxLength(int length);

    TNotifyEvent OnChange;

protected:
    void ApplyColor() override;
};

enum TScrollStyle {
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth
};

// A multi-line edit; Lines() holds its text line by line. Adding a line scrolls it into view.
class VCL_EXPORT TMemo : public TWinControl {
public:
    explicit TMemo(TWinControl *parent);
    ~TMemo() override;

    TStrings &Lines();
    const TStrings &Lines() const;
    std::string Text() const;
    void SetText(const std::string &text);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    TNotifyEvent OnChange;

protected:
    QWidget *MouseTarget() const override;
    void ApplyColor() override;

private:
    class MemoLines;
    void ApplyScrollBars();

    std::unique_ptr<MemoLines> lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
};

// A list of lines with one selected (ItemIndex, -1 for none). OnClick fires when the user
// selects a line; SetItemIndex does not fire it.
class VCL_EXPORT TListBox : public TWinControl {
public:
    explicit TListBox(TWinControl *parent);
    ~TListBox() override;

    TStrings &Items();
    const TStrings &Items() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    // Index of the line at client position x, y; -1 for none.
    int ItemAtPos(TPoint point) const;

protected:
    TListBox(TWinControl *parent, bool checkable);
    QWidget *MouseTarget() const override;
    void ApplyColor() override;

private:
    class ListItems;
    friend class ListItems;
    friend struct detail::Access;
    void SelectAsUser(int index);

    std::unique_ptr<ListItems> items_;
    int itemHeight_ = 13;
    bool userSelecting_ = true;
};

// A list box with a check box on every line.
class VCL_EXPORT TCheckListBox : public TListBox {
public:
    explicit TCheckListBox(TWinControl *parent);

    bool Checked(int index) const;
    void SetChecked(int index, bool checked);

    // Fires when the user ticks or unticks a line.
    TNotifyEvent OnClickCheck;

private:
    friend struct detail::Access;
    void TickAsUser(int index, bool checked);
    bool userTicking_ = true;
};

enum TComboBoxStyle {
    csDropDown,
    csDropDownList
};

// A drop-down list. OnChange fires when the user picks another item; SetItemIndex does not
// fire it.
class VCL_EXPORT TComboBox : public TWinControl {
public:
    explicit TComboBox(TWinControl *parent);
    ~TComboBox() override;

    TStrings &Items();
    const TStrings &Items() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const;
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);

    TNotifyEvent OnChange;

private:
    class ComboItems;
    friend class ComboItems;
    friend struct detail::Access;
    void SelectAsUser(int index);

    std::unique_ptr<ComboItems> items_;
    TComboBoxStyle style_ = csDropDown;
    int itemHeight_ = 13;
    bool userSelecting_ = true;
};

}  // namespace vcl

#endif
