/*
 * Wraps Qt widgets as VCL-style controls: a painted label, a push button, a check box, a radio
 * button, a single-line edit and a memo. Each constructor hands a new Qt widget to the TControl or
 * TWinControl base and connects the widget's signal to the control's Click, or to OnChange run
 * through detail::Dispatch. LabelWidget keeps a back pointer to its TLabel and asks it for colour,
 * text flags and caption when painting; with AutoSize on, the label's bounds follow its text. A
 * TButton registers with its parent form as default or cancel button and hands its modal result to
 * the form when clicked. A memo's lines are served by MemoLines, which splits the widget's whole
 * text again on every access.
 */
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>

#include "internal.h"

namespace vcl {

// ---- TLabel ----

class LabelWidget : public QWidget {
public:
    // Until this is called, paintEvent draws nothing and a font change does not resize the label.
    void Attach(TLabel *label) { label_ = label; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (label_ == nullptr) {
            return;
        }
        QPainter painter(this);
        // The background is filled only for an opaque label that was given its own colour through
        // SetColor; otherwise the parent shows through.
        if (!label_->Transparent() && label_->ownColor_) {
            painter.fillRect(rect(), detail::ToQColor(label_->Color()));
        }
        painter.setFont(font());
        // A disabled label draws its text with the disabled palette group.
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(rect(), label_->TextFlags(), detail::ToQt(label_->Caption()));
    }

    void changeEvent(QEvent *event) override
    {
        // A font taken over from the parent resizes the label as its own font would.
        if (event->type() == QEvent::FontChange && label_ != nullptr) {
            label_->AdjustBounds();
        }
        QWidget::changeEvent(event);
    }

private:
    TLabel *label_ = nullptr;
};

TLabel::TLabel(TWinControl *parent) : TControl(parent, new LabelWidget())
{
    static_cast<LabelWidget *>(Widget())->Attach(this);
    // A label never takes keyboard focus; the constructor sizes it at once for its empty caption.
    Widget()->setFocusPolicy(Qt::NoFocus);
    AdjustBounds();
}

int TLabel::TextFlags() const
{
    // TextShowMnemonic underlines the letter after '&' instead of drawing the '&'. For taCenter
    // the flags are AlignTop, AlignHCenter and TextShowMnemonic, plus TextWordWrap when wrapping
    // is on.
    int flags = Qt::AlignTop | Qt::TextShowMnemonic;
    switch (alignment_) {
    case taLeftJustify: flags |= Qt::AlignLeft; break;
    case taRightJustify: flags |= Qt::AlignRight; break;
    case taCenter: flags |= Qt::AlignHCenter; break;
    }
    if (wordWrap_) {
        flags |= Qt::TextWordWrap;
    }
    return flags;
}

void TLabel::SetCaption(const std::string &caption)
{
    // An unchanged caption skips the resize and the repaint.
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    detail::ExposeCaption(*Widget(), caption);
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    AdjustBounds();
}

void TLabel::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    Invalidate();
}

void TLabel::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetColor(TColor color)
{
    // ownColor_ is set even when the colour equals the current one, so the label turns opaque in
    // paintEvent.
    ownColor_ = true;
    if (color != Color()) {
        SetDefaultColor(color);
    }
    Invalidate();
}

void TLabel::ApplyFont()
{
    // The base applies the font first, so the new size is measured with the new font.
    TControl::ApplyFont();
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    // Without AutoSize the label keeps whatever bounds it was given.
    if (!autoSize_) {
        return;
    }
    const QFontMetrics metrics(Widget()->font());
    const QString text = detail::ToQt(caption_);
    QSize size;
    if (wordWrap_) {
        // With wrapping the width stays and only the height is measured, by laying the text into
        // the current width (at least 1) in a very tall rectangle. At width 100, a text that wraps
        // to three lines gets three lines of height.
        size = metrics.boundingRect(QRect(0, 0, std::max(1, Width()), 100000), TextFlags(), text)
                   .size();
        size.setWidth(Width());
    } else {
        // An empty caption is measured as one space to get a line's height, then given a width of
        // 0.
        size = metrics.size(Qt::TextShowMnemonic, text.isEmpty() ? QStringLiteral(" ") : text);
        if (text.isEmpty()) {
            size.setWidth(0);
        }
    }
    // A label is never shorter than one line of its font.
    size.setHeight(std::max(size.height(), metrics.height()));
    int left = Left();
    // A right-aligned label keeps its right edge.
    if (alignment_ == taRightJustify) {
        // With left 200, width 80 and a new width of 50, left becomes 230, so the right edge stays
        // at 280.
        left += Width() - size.width();
    }
    TControl::SetBounds(left, Top(), size.width(), size.height());
}

// ---- TButton ----

TButton::TButton(TWinControl *parent) : TButton(parent, new QPushButton()) {}

TButton::TButton(TWinControl *parent, QWidget *widget) : TWinControl(parent, widget, true)
{
    auto *button = static_cast<QPushButton *>(Widget());
    // Without autoDefault a focused button does not take over Enter; only SetDefault makes a
    // button the default.
    button->setAutoDefault(false);
    // The button is the connection's context, so the connection ends when the Qt widget is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

TButton::~TButton()
{
    // The button withdraws from both roles, so its form is left with no pointer to a destroyed
    // button.
    if (TForm *form = ParentForm()) {
        form->SetDefaultButton(this, false);
        form->SetCancelButton(this, false);
    }
}

void TButton::SetCaption(const std::string &caption)
{
    caption_ = caption;
    static_cast<QPushButton *>(Widget())->setText(detail::ToQt(caption));
    detail::ExposeCaption(*Widget(), caption);
    Invalidate();
}

void TButton::SetDefault(bool on)
{
    // An unchanged state returns early, so the form is told only of real changes.
    if (default_ == on) {
        return;
    }
    default_ = on;
    static_cast<QPushButton *>(Widget())->setDefault(on);
    if (TForm *form = ParentForm()) {
        form->SetDefaultButton(this, on);
    }
}

void TButton::SetCancel(bool on)
{
    if (cancel_ == on) {
        return;
    }
    cancel_ = on;
    if (TForm *form = ParentForm()) {
        form->SetCancelButton(this, on);
    }
}

void TButton::Click()
{
    // The modal result reaches the form before the base Click runs the handler; mrNone leaves the
    // form's result alone.
    if (modalResult_ != mrNone) {
        if (TForm *form = ParentForm()) {
            form->SetModalResult(modalResult_);
        }
    }
    TControl::Click();
}

// ---- TCheckBox, TRadioButton ----

TCheckBox::TCheckBox(TWinControl *parent) : TWinControl(parent, new QCheckBox(), true)
{
    auto *box = static_cast<QCheckBox *>(Widget());
    // toggled fires on user clicks and on SetChecked alike, so Click runs whenever the state
    // changes, in either direction.
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool) { Click(); });
}

std::string TCheckBox::Caption() const
{
    return detail::FromQt(static_cast<QCheckBox *>(Widget())->text());
}

void TCheckBox::SetCaption(const std::string &caption)
{
    static_cast<QCheckBox *>(Widget())->setText(detail::ToQt(caption));
    detail::ExposeCaption(*Widget(), caption);
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox *>(Widget())->isChecked(); }

void TCheckBox::SetChecked(bool checked)
{
    static_cast<QCheckBox *>(Widget())->setChecked(checked);
}

TRadioButton::TRadioButton(TWinControl *parent) : TWinControl(parent, new QRadioButton(), true)
{
    auto *button = static_cast<QRadioButton *>(Widget());
    // Only the button being turned on clicks; one turned off by another button of its group stays
    // silent.
    QObject::connect(button, &QRadioButton::toggled, button, [this](bool on) {
        if (on) {
            Click();
        }
    });
}

std::string TRadioButton::Caption() const
{
    return detail::FromQt(static_cast<QRadioButton *>(Widget())->text());
}

void TRadioButton::SetCaption(const std::string &caption)
{
    static_cast<QRadioButton *>(Widget())->setText(detail::ToQt(caption));
    detail::ExposeCaption(*Widget(), caption);
}

bool TRadioButton::Checked() const { return static_cast<QRadioButton *>(Widget())->isChecked(); }

void TRadioButton::SetChecked(bool checked)
{
    static_cast<QRadioButton *>(Widget())->setChecked(checked);
}

// ---- TEdit ----

TEdit::TEdit(TWinControl *parent) : TWinControl(parent, new QLineEdit(), true)
{
    // Edits default to the window colour, which ApplyColor paints as the widget's base colour.
    SetDefaultColor(clWindow);
    auto *edit = static_cast<QLineEdit *>(Widget());
    // textChanged is also emitted by SetText. OnChange is looked up when the signal arrives and
    // then run through Dispatch.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
        if (OnChange) {
            detail::Dispatch(this, [this] { OnChange(this); });
        }
    });
}

std::string TEdit::Text() const
{
    return detail::FromQt(static_cast<QLineEdit *>(Widget())->text());
}

void TEdit::SetText(const std::string &text)
{
    static_cast<QLineEdit *>(Widget())->setText(detail::ToQt(text));
}

bool TEdit::ReadOnly() const { return static_cast<QLineEdit *>(Widget())->isReadOnly(); }

void TEdit::SetReadOnly(bool readOnly)
{
    static_cast<QLineEdit *>(Widget())->setReadOnly(readOnly);
}

int TEdit::MaxLength() const
{
    const int length = static_cast<QLineEdit *>(Widget())->maxLength();
    // 32767 is QLineEdit's default limit and is reported as 0, meaning no limit; SetMaxLength maps
    // 0 or less back to it.
    return length == 32767 ? 0 : length;
}

void TEdit::SetMaxLength(int length)
{
    static_cast<QLineEdit *>(Widget())->setMaxLength(length > 0 ? length : 32767);
}

void TEdit::ApplyColor() { detail::SetBaseColor(*Widget(), Color()); }

// ---- TMemo ----

class TMemo::MemoLines : public TStrings {
public:
    explicit MemoLines(QPlainTextEdit *edit) : edit_(edit) {}

    // Every call splits the whole text again, so each access costs time in proportion to the
    // memo's size.
    int Count() const override { return static_cast<int>(Split().size()); }

    std::string Strings(int index) const override
    {
        const auto lines = Split();
        // The index is checked against the current line count before it is used.
        CheckIndex(index, static_cast<int>(lines.size()));
        return detail::FromQt(lines[index]);
    }

    void SetStrings(int index, const std::string &text) override
    {
        auto lines = Split();
        CheckIndex(index, static_cast<int>(lines.size()));
        lines[index] = detail::ToQt(text);
        Join(lines);
    }

    void Insert(int index, const std::string &text) override
    {
        auto lines = Split();
        // Insert also accepts the index one past the last line: with two lines, index 2 appends
        // and scrolls to the new line instead of rewriting the text.
        CheckIndex(index, static_cast<int>(lines.size()) + 1);
        if (index == static_cast<int>(lines.size())) {
            Append(detail::ToQt(text));
            return;
        }
        lines.insert(index, detail::ToQt(text));
        // Join rewrites the whole text, so even a final line that had no break comes back with
        // one.
        Join(lines);
    }

    void Delete(int index) override
    {
        auto lines = Split();
        CheckIndex(index, static_cast<int>(lines.size()));
        lines.removeAt(index);
        Join(lines);
    }

    void Clear() override { edit_->setPlainText(QString()); }

private:
    // A final line break ends the last line; it does not start an empty one.
    QStringList Split() const
    {
        // For "a\nb\n" and for "a\nb" the lines are "a" and "b"; an empty text has none; a lone
        // "\n" is one empty line.
        const QString text = edit_->toPlainText();
        if (text.isEmpty()) {
            return {};
        }
        QStringList lines = text.split(QLatin1Char('\n'));
        if (text.endsWith(QLatin1Char('\n'))) {
            lines.removeLast();
        }
        return lines;
    }

    // Every line ends with a line break, as in the VCL's memo.
    void Join(const QStringList &lines)
    {
        QString text;
        for (const QString &line : lines) {
            text += line + QLatin1Char('\n');
        }
        edit_->setPlainText(text);
    }

    // Appends at the end and scrolls the new line into view, as adding to a log should.
    void Append(const QString &line)
    {
        // Inserting through a cursor keeps the rest of the document as it is; only the new line is
        // added.
        QTextCursor cursor(edit_->document());
        cursor.movePosition(QTextCursor::End);
        const QString text = edit_->toPlainText();
        // An open last line is closed first: "a" followed by "x" gives "a\nx\n".
        const bool openLastLine = !text.isEmpty() && !text.endsWith(QLatin1Char('\n'));
        cursor.insertText((openLastLine ? QStringLiteral("\n") : QString()) + line +
                          QLatin1Char('\n'));
        edit_->setTextCursor(cursor);
        edit_->ensureCursorVisible();
    }

    QPlainTextEdit *edit_;
};

TMemo::TMemo(TWinControl *parent) : TWinControl(parent, new QPlainTextEdit(), true)
{
    SetDefaultColor(clWindow);
    auto *edit = static_cast<QPlainTextEdit *>(Widget());
    // Tab moves focus to the next control instead of typing a tab.
    edit->setTabChangesFocus(true);
    lines_ = std::make_unique<MemoLines>(edit);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
        if (OnChange) {
            detail::Dispatch(this, [this] { OnChange(this); });
        }
    });
    // The constructor ends with the default scroll-bar style applied, word wrap on and mouse
    // events forwarded from the viewport.
    ApplyScrollBars();
    SetWordWrap(true);
    ListenToMouse();
}

TMemo::~TMemo() = default;

TStrings &TMemo::Lines() { return *lines_; }
const TStrings &TMemo::Lines() const { return *lines_; }

std::string TMemo::Text() const
{
    QString text = static_cast<QPlainTextEdit *>(Widget())->toPlainText();
    // Text reports CRLF line ends, and SetText accepts CRLF, a lone CR or LF and stores LF:
    // "a\r\nb\rc" is stored as "a\nb\nc" and read back as "a\r\nb\r\nc".
    return detail::FromQt(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void TMemo::SetText(const std::string &text)
{
    QString plain = detail::ToQt(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static_cast<QPlainTextEdit *>(Widget())->setPlainText(plain);
}

void TMemo::SetScrollBars(TScrollStyle style)
{
    scrollBars_ = style;
    ApplyScrollBars();
}

void TMemo::ApplyScrollBars()
{
    auto *edit = static_cast<QPlainTextEdit *>(Widget());
    const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    // A bar that is on is always shown, even when the text fits; ssNone turns both bars off.
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    static_cast<QPlainTextEdit *>(Widget())->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth
                                                                  : QPlainTextEdit::NoWrap);
}

bool TMemo::ReadOnly() const { return static_cast<QPlainTextEdit *>(Widget())->isReadOnly(); }

void TMemo::SetReadOnly(bool readOnly)
{
    static_cast<QPlainTextEdit *>(Widget())->setReadOnly(readOnly);
}

// The viewport is the child that receives the mouse events, so it is the one listened to.
QWidget *TMemo::MouseTarget() const { return static_cast<QPlainTextEdit *>(Widget())->viewport(); }

void TMemo::ApplyColor() { detail::SetBaseColor(*Widget(), Color()); }

}  // namespace vcl
