/*
 * Implements bitmap and speed buttons on a QPushButton subclass. The style draws only the bevel,
 * and the widget then places the glyph and caption itself from the TBitBtn's Layout, Margin and
 * Spacing. TBitBtn stores those properties and calls Invalidate; SetGlyph loads the picture into
 * the widget and keeps its name. TSpeedButton is a TBitBtn that takes no focus and is no tab stop,
 * and its Flat is passed on to QPushButton::setFlat.
 */
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

#include "internal.h"
#include "vcl/buttons.h"

namespace vcl {

// A push button that draws its glyph and caption where the VCL puts them.
class GlyphButtonWidget : public QPushButton {
public:
    void Attach(TBitBtn *button) { button_ = button; }
    void SetGlyph(const QPixmap &glyph)
    {
        glyph_ = glyph;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Text and icon are cleared so the style draws only the frame; both are drawn further down
        // at positions computed here.
        option.text.clear();
        option.icon = QIcon();
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        if (button_ == nullptr) {
            return;
        }
        const QString caption = text();
        const QSize textSize =
            caption.isEmpty() ? QSize(0, 0) : fontMetrics().size(Qt::TextShowMnemonic, caption);
        const QSize glyphSize = glyph_.isNull() ? QSize(0, 0) : glyph_.size();
        // Spacing applies only when both a glyph and a caption are present.
        const int spacing = (caption.isEmpty() || glyph_.isNull()) ? 0 : button_->Spacing();
        const TButtonLayout layout = button_->Layout();
        const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
        const int along = horizontal ? width() : height();
        const int total = horizontal ? glyphSize.width() + spacing + textSize.width()
                                     : glyphSize.height() + spacing + textSize.height();
        // A negative Margin centres the glyph-plus-text block along the layout axis; otherwise the
        // glyph starts Margin pixels from its edge. For example, with blGlyphLeft, width 100,
        // glyph 16, spacing 4 and text 40, the total is 60 and start is 20. The glyph then sits at
        // x 20 and the text spans 40 to 80.
        const int start = button_->Margin() < 0 ? (along - total) / 2 : button_->Margin();
        QPoint glyphAt;
        QRect textArea;
        switch (layout) {
        case blGlyphLeft:
            glyphAt = QPoint(start, (height() - glyphSize.height()) / 2);
            textArea = QRect(start + glyphSize.width() + spacing, 0, textSize.width(), height());
            break;
        case blGlyphRight: {
            // For glyph-right, start counts from the right edge, and the text goes to the glyph's
            // left.
            const int glyphLeft = width() - start - glyphSize.width();
            glyphAt = QPoint(glyphLeft, (height() - glyphSize.height()) / 2);
            textArea = QRect(glyphLeft - spacing - textSize.width(), 0, textSize.width(), height());
            break;
        }
        case blGlyphTop:
            glyphAt = QPoint((width() - glyphSize.width()) / 2, start);
            // Vertical layouts give the text the full width, centred across it.
            textArea = QRect(0, start + glyphSize.height() + spacing, width(), textSize.height());
            break;
        case blGlyphBottom: {
            const int glyphTop = height() - start - glyphSize.height();
            glyphAt = QPoint((width() - glyphSize.width()) / 2, glyphTop);
            textArea = QRect(0, glyphTop - spacing - textSize.height(), width(), textSize.height());
            break;
        }
        }
        // Pressed content moves one pixel down and right, like the bevel.
        const QPoint pressed = isDown() ? QPoint(1, 1) : QPoint(0, 0);
        if (!glyph_.isNull()) {
            // A disabled button shows the style's greyed version of the glyph.
            const QPixmap shown =
                isEnabled() ? glyph_
                            : style()->generatedIconPixmap(QIcon::Disabled, glyph_, &option);
            painter.drawPixmap(glyphAt + pressed, shown);
        }
        if (!caption.isEmpty()) {
            // The caption colour follows the enabled state.
            painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::ButtonText));
            painter.drawText(textArea.translated(pressed), Qt::AlignCenter | Qt::TextShowMnemonic,
                             caption);
        }
    }

private:
    TBitBtn *button_ = nullptr;
    QPixmap glyph_;
};

TBitBtn::TBitBtn(TWinControl *parent) : TButton(parent, new GlyphButtonWidget())
{
    static_cast<GlyphButtonWidget *>(Widget())->Attach(this);
}

void TBitBtn::SetGlyph(const std::string &artName)
{
    static_cast<GlyphButtonWidget *>(Widget())->SetGlyph(detail::LoadArt(artName));
    // glyph_ keeps the art name; the pixmap itself lives in the widget.
    glyph_ = artName;
}

void TBitBtn::SetMargin(int margin)
{
    margin_ = margin;
    Invalidate();
}

void TBitBtn::SetSpacing(int spacing)
{
    spacing_ = spacing;
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout layout)
{
    layout_ = layout;
    Invalidate();
}

TSpeedButton::TSpeedButton(TWinControl *parent) : TBitBtn(parent)
{
    // A speed button is neither a tab stop nor focusable by click.
    SetTabStop(false);
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetFlat(bool flat)
{
    flat_ = flat;
    static_cast<GlyphButtonWidget *>(Widget())->setFlat(flat);
}

}  // namespace vcl
