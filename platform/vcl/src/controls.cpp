/*
 * Implements the base controls over Qt widgets. Each TControl owns one QWidget and tags it with a
 * back-pointer property, so ControlOf can find the control from any widget. It also installs a
 * ControlEvents filter that turns Qt mouse events into the control's mouse, click and double-click
 * events and feeds the hint machinery. Handlers run through Dispatch, so exceptions reach
 * Application->HandleException rather than Qt. TWinControl keeps its list of children and a tab
 * order that it copies into Qt's focus chain.
 */
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "control_events.h"
#include "internal.h"

namespace vcl {

namespace detail {

// Walks up the parent chain, so a widget inside a control maps to the nearest tagged ancestor;
// returns null when no ancestor is tagged.
TControl *ControlOf(const QWidget *widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant value = widget->property(kControlProperty);
        if (value.isValid()) {
            return static_cast<TControl *>(value.value<void *>());
        }
    }
    return nullptr;
}

// Strips '&' markers to form the accessible name: "&&" keeps one '&' and a trailing lone '&' is
// dropped, so "Save && &Quit" becomes "Save & Quit".
void ExposeCaption(QWidget &widget, const std::string &caption)
{
    std::string name;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && ++i == caption.size()) break;
        name += caption[i];
    }
    widget.setAccessibleName(ToQt(name));
}

// Catches every exception a handler throws, so none unwinds into Qt's event dispatch.
void Dispatch(TObject *sender, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        Application->HandleException(sender);
    }
}

namespace {

// Combines keyboard modifiers and held buttons into one TShiftState bit set.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

// Any button other than right or middle, extra buttons included, counts as left.
TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

}  // namespace

// The filter is a child of the target, so Qt deletes it together with the widget; mouse tracking
// makes moves arrive even with no button held.
ControlEvents::ControlEvents(TControl *control, QWidget *target)
    : QObject(target), control_(control)
{
    target->installEventFilter(this);
    target->setMouseTracking(true);
}

// Qt hands a mouse event that a child widget ignored on to its parents (as a copy); in the
// VCL only the control under the mouse gets it. Recognises such a copy at an ancestor.
bool AlreadyDelivered(QObject *watched, const QEvent *event)
{
    // Remembers the last mouse event seen by any filter. A QPointer is used so that a deleted
    // widget reads as null.
    struct Delivered {
        QPointer<QWidget> target;
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
    };
    static Delivered last;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // The same type, timestamp and global position arriving at an ancestor of the last target
    // means this is Qt's propagated copy of an event already handled.
    if (widget != nullptr && last.target != nullptr && last.type == event->type() &&
        last.timestamp == mouse->timestamp() && last.global == mouse->globalPosition() &&
        widget != last.target && widget->isAncestorOf(last.target)) {
        return true;
    }
    // Every event not recognised as a copy becomes the new reference.
    last = Delivered{widget, event->type(), mouse->timestamp(), mouse->globalPosition()};
    return false;
}

// Returns false in every case, so the widget keeps its own mouse behaviour alongside the VCL
// events.
bool ControlEvents::eventFilter(QObject *watched, QEvent *event)
{
    TControl *control = control_;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (AlreadyDelivered(watched, event)) {
            return false;
        }
        break;
    default: break;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (control->OnMouseDown) {
            Dispatch(control, [&] {
                control->OnMouseDown(control, ButtonOf(mouse->button()),
                                     ShiftOf(mouse->modifiers(), mouse->buttons()), pos.x(),
                                     pos.y());
            });
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (control->OnMouseUp) {
            Dispatch(control, [&] {
                control->OnMouseUp(control, ButtonOf(mouse->button()),
                                   ShiftOf(mouse->modifiers(), mouse->buttons()), pos.x(), pos.y());
            });
        }
        // Only controls that ask for it click here, and only for a left release inside their own
        // rectangle, so dragging off the control before releasing cancels the click.
        if (control->ClicksOnMouseUp() && mouse->button() == Qt::LeftButton &&
            control->Widget()->rect().contains(pos)) {
            control->Click();
        }
        break;
    }
    // In Qt, the second press of a double click arrives only as this event, so OnMouseDown does
    // not fire for it.
    case QEvent::MouseButtonDblClick: control->DblClick(); break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        // The hint machinery sees the move before the handler does, in the control's own
        // coordinates.
        Application->HintMouseMessage(control, pos.x(), pos.y());
        if (control->OnMouseMove) {
            Dispatch(control, [&] {
                control->OnMouseMove(control, ShiftOf(mouse->modifiers(), mouse->buttons()),
                                     pos.x(), pos.y());
            });
        }
        break;
    }
    case QEvent::Leave: Application->ControlLeft(control); break;
    default: break;
    }
    return false;
}

}  // namespace detail

// Tags the widget first, so ControlOf works at once. A child's widget is moved into the parent's
// ChildHost, shown, and added to the parent's list; a widget without a parent is not shown here.
// Inside this constructor, the virtual MouseTarget call in ListenToMouse resolves to TControl's
// version, which returns the widget itself.
TControl::TControl(TWinControl *parent, QWidget *widget)
    : TComponent(parent), parent_(parent), widget_(widget)
{
    widget_->setProperty(detail::kControlProperty, QVariant::fromValue(static_cast<void *>(this)));
    if (parent_ != nullptr) {
        widget_->setParent(parent_->ChildHost());
        widget_->show();
        parent_->AddControl(this);
    }
    ListenToMouse();
}

// Order matters: Application forgets this control, the parent unlinks it, and owned components are
// destroyed while the widget still exists; only then are the filter and the widget deleted.
// disconnect stops signals from reaching handlers during the deletion.
TControl::~TControl()
{
    Application->ControlGone(this);
    if (parent_ != nullptr) {
        parent_->RemoveControl(this);
    }
    DestroyComponents();
    delete events_;
    widget_->disconnect();
    delete widget_;
}

// Replaces any earlier filter, so calling this again moves mouse handling to the current
// MouseTarget().
void TControl::ListenToMouse()
{
    delete events_;
    events_ = new detail::ControlEvents(this, MouseTarget());
}

QWidget *TControl::MouseTarget() const { return widget_; }

// Follows parents to the top; returns null when the topmost control is not a form.
TForm *TControl::ParentForm() const
{
    const TControl *control = this;
    while (control->parent_ != nullptr) {
        control = control->parent_;
    }
    return dynamic_cast<TForm *>(const_cast<TControl *>(control));
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }
void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

// Negative sizes are clamped to 0.
void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

TRect TControl::BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }

// A child reports its own visibility flag even while an ancestor is hidden; a top-level control
// reports whether it is actually shown.
bool TControl::Visible() const
{
    return parent_ != nullptr ? !widget_->isHidden() : widget_->isVisible();
}

void TControl::SetVisible(bool visible) { widget_->setVisible(visible); }

// Tests only this widget's own disabled flag, so a control inside a disabled parent still reads as
// enabled.
bool TControl::Enabled() const { return !widget_->testAttribute(Qt::WA_ForceDisabled); }

void TControl::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }

void TControl::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    switch (cursor) {
    case crDefault: widget_->unsetCursor(); break;
    case crHourGlass: widget_->setCursor(Qt::WaitCursor); break;
    case crCross: widget_->setCursor(Qt::CrossCursor); break;
    case crIBeam: widget_->setCursor(Qt::IBeamCursor); break;
    case crNo: widget_->setCursor(Qt::ForbiddenCursor); break;
    case crHandPoint: widget_->setCursor(Qt::PointingHandCursor); break;
    default: widget_->setCursor(Qt::ArrowCursor); break;
    }
}

// Setting the same colour again does nothing.
void TControl::SetColor(TColor color)
{
    if (color == color_) {
        return;
    }
    color_ = color;
    ApplyColor();
}

// autoFillBackground makes Qt paint the Window role; without it the colour would not show.
void TControl::ApplyColor()
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, detail::ToQColor(color_));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
}

// A control without a font of its own takes its parent's, and at the top a default TFont.
TFont TControl::Font() const
{
    if (font_) {
        return *font_;
    }
    return parent_ != nullptr ? parent_->Font() : TFont();
}

void TControl::SetFont(const TFont &font)
{
    if (font_ && *font_ == font) {
        return;
    }
    font_ = std::make_unique<TFont>(font);
    ApplyFont();
}

// Applies the effective font, whether inherited or set on this control, to the widget, and its
// colour to the text roles of the active and inactive palette groups.
void TControl::ApplyFont()
{
    const TFont font = Font();
    widget_->setFont(detail::ToQFont(font));
    QPalette palette = widget_->palette();
    const QColor color = detail::ToQColor(font.Color());
    // The disabled group keeps the application's grey text, so a disabled control looks it.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::ButtonText, color);
    }
    widget_->setPalette(palette);
    widget_->update();
}

void TControl::Invalidate() { widget_->update(); }

void TControl::Repaint()
{
    // Inside a form's own paint (its OnPaint) a synchronous repaint would recurse.
    if (widget_->window()->property(detail::kPaintingProperty).toBool()) {
        widget_->update();
    } else {
        widget_->repaint();
    }
}

void TControl::BringToFront() { widget_->raise(); }

// Maps from the mouse target's coordinates, which are the coordinates mouse events report.
TPoint TControl::ClientToScreen(TPoint point) const
{
    const QPoint global = MouseTarget()->mapToGlobal(QPoint(point.X, point.Y));
    return TPoint{global.x(), global.y()};
}

void TControl::Click()
{
    if (OnClick) {
        detail::Dispatch(this, [this] { OnClick(this); });
    }
}

void TControl::DblClick()
{
    if (OnDblClick) {
        detail::Dispatch(this, [this] { OnDblClick(this); });
    }
}

namespace {

// Only windowed controls take part, sorted by TabOrder; stable_sort keeps list order among equal
// values.
std::vector<TWinControl *> TabSiblings(const std::vector<TControl *> &controls)
{
    std::vector<TWinControl *> result;
    for (TControl *control : controls) {
        if (auto *win = dynamic_cast<TWinControl *>(control)) {
            result.push_back(win);
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](TWinControl *a, TWinControl *b) { return a->TabOrder() < b->TabOrder(); });
    return result;
}

}  // namespace

// A tab stop takes focus from Tab and from clicks; other controls take it only from clicks.
// TControl's constructor has already added this control to the parent's list, so the count minus
// one is its own position: the third windowed child gets 2.
TWinControl::TWinControl(TWinControl *parent, QWidget *widget, bool tabStop)
    : TControl(parent, widget), tabStop_(tabStop)
{
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (parent != nullptr) {
        // Creation order is the first tab order, as Qt's own focus chain has it.
        tabOrder_ = static_cast<int>(TabSiblings(parent->controls_).size()) - 1;
    }
}

// Children are destroyed while this object is still a TWinControl, before ~TControl runs.
TWinControl::~TWinControl() { DestroyComponents(); }

// By default, children's widgets are placed directly in this control's widget.
QWidget *TWinControl::ChildHost() const { return Widget(); }

TControl *TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount()) {
        throw std::out_of_range("control index out of range");
    }
    return controls_[static_cast<size_t>(index)];
}

void TWinControl::AddControl(TControl *control) { controls_.push_back(control); }

void TWinControl::RemoveControl(TControl *control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

// Moves this control to position order among its windowed siblings, clamped to 0..count-1, and
// renumbers them all from 0. Example: with A=0, B=1, C=2, calling SetTabOrder(0) on C gives C=0,
// A=1, B=2. Without a parent, only the number is stored.
void TWinControl::SetTabOrder(int order)
{
    if (Parent() == nullptr) {
        tabOrder_ = order;
        return;
    }
    auto siblings = TabSiblings(Parent()->controls_);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    const auto position =
        static_cast<size_t>(std::clamp(order, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), this);
    for (size_t i = 0; i < siblings.size(); ++i) {
        siblings[i]->tabOrder_ = static_cast<int>(i);
    }
    Parent()->RebuildTabChain();
}

// Links each windowed child to the next one in tab order in Qt's focus chain.
void TWinControl::RebuildTabChain()
{
    const auto siblings = TabSiblings(controls_);
    for (size_t i = 1; i < siblings.size(); ++i) {
        QWidget::setTabOrder(siblings[i - 1]->Widget(), siblings[i]->Widget());
    }
}

void TWinControl::SetTabStop(bool stop)
{
    tabStop_ = stop;
    Widget()->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// OtherFocusReason marks the focus change as programmatic rather than caused by a key or a click.
void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

}  // namespace vcl
