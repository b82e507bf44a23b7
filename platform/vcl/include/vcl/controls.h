// The control base classes: position, visibility, enabled state, hints, cursor, colour, font
// and the mouse events every control has.
#ifndef OUTFITTER_VCL_CONTROLS_H
#define OUTFITTER_VCL_CONTROLS_H

#include <memory>
#include <string>

#include "vcl/classes.h"
#include "vcl/export.h"
#include "vcl/graphics.h"

class QWidget;

namespace vcl {

class TWinControl;
class TForm;

namespace detail {
struct Access;
class ControlEvents;
}  // namespace detail

enum TMouseButton {
    mbLeft,
    mbRight,
    mbMiddle
};

enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

enum TAlignment {
    taLeftJustify,
    taRightJustify,
    taCenter
};

using TMouseEvent =
    std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;

// A visible element inside a form (or a form itself). Mouse positions handed to the events
// are client coordinates of the control (inside its border, below scrolling).
class VCL_EXPORT TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl *Parent() const { return parent_; }
    // The form the control sits on (the form itself for a form); null for none.
    TForm *ParentForm() const;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const;

    bool Visible() const;
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);

    const std::string &Hint() const { return hint_; }
    void SetHint(const std::string &hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) { showHint_ = show; }

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TColor Color() const { return color_; }
    virtual void SetColor(TColor color);
    // The control's own font, or the parent's while none was set (ParentFont).
    TFont Font() const;
    void SetFont(const TFont &font);

    void Invalidate();
    // Paints the control now (a form runs its OnPaint inside).
    void Repaint();
    void Update() { Repaint(); }
    void BringToFront();
    TPoint ClientToScreen(TPoint point) const;

    // Fires OnClick (buttons first set their form's modal result).
    virtual void Click();
    // Fires OnDblClick.
    virtual void DblClick();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    // widget: the Qt widget this control draws with (created by the subclass, owned here).
    TControl(TWinControl *parent, QWidget *widget);

    QWidget *Widget() const { return widget_; }
    // The widget that receives the mouse (a scroll area's viewport); the widget by default.
    virtual QWidget *MouseTarget() const;
    // Graphic controls (labels, images, shapes, panels) click on a mouse release.
    virtual bool ClicksOnMouseUp() const { return false; }
    // Lets a subclass restyle its widget after a colour or font change.
    virtual void ApplyColor();
    virtual void ApplyFont();
    // Installs the event bridge on MouseTarget(); subclasses with a viewport call it again
    // once the viewport exists. Called by the constructor.
    void ListenToMouse();
    // The colour the control starts with, before anyone sets one (not pushed to Qt).
    void SetDefaultColor(TColor color) { color_ = color; }

private:
    friend struct detail::Access;
    friend class detail::ControlEvents;

    TWinControl *parent_;
    QWidget *widget_;
    detail::ControlEvents *events_ = nullptr;
    std::string hint_;
    bool showHint_ = false;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
    std::unique_ptr<TFont> font_;  // null while the parent's font applies
};

// A control that can hold other controls and take the keyboard focus.
class VCL_EXPORT TWinControl : public TControl {
public:
    // Deletes the child controls while this control is still whole.
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl *Controls(int index) const;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool stop);
    void SetFocus();
    bool Focused() const;

protected:
    TWinControl(TWinControl *parent, QWidget *widget, bool tabStop);

    // Where child widgets go (the widget itself by default).
    virtual QWidget *ChildHost() const;

private:
    friend class TControl;
    void AddControl(TControl *control);
    void RemoveControl(TControl *control);
    void RebuildTabChain();

    std::vector<TControl *> controls_;
    int tabOrder_ = 0;
    bool tabStop_;
};

// A new control owned by `parent`, named and placed as a form's design gives it.
template <class Control>
Control *PlaceNew(TWinControl *parent, const std::string &name, int left, int top, int width,
                  int height)
{
    auto *control = new Control(parent);
    control->SetName(name);
    control->SetBounds(left, top, width, height);
    return control;
}

}  // namespace vcl

#endif
