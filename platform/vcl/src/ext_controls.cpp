/*
 * Implements the panel, shape and image controls as plain QWidget subclasses that paint themselves
 * from the properties of the control they serve. Each widget holds a back pointer that Attach sets
 * in the control's constructor, and it draws nothing while that pointer is null. The control keeps
 * the properties; its setters store a value and call Invalidate so the next paintEvent reads it
 * back. TImage is the exception: it keeps the loaded pixmap in its widget and reads the picture
 * sizes from there.
 */
#include <QPainter>
#include <QWidget>

#include "internal.h"
#include "vcl/extctrls.h"

namespace vcl {

// ---- TPanel ----

class PanelWidget : public QWidget {
public:
    void Attach(TPanel *panel) { panel_ = panel; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (panel_ == nullptr) {
            return;
        }
        QPainter painter(this);
        // area shrinks as each bevel is drawn, so the caption is laid out inside both bevels.
        QRect area = rect();
        painter.fillRect(area, detail::ToQColor(panel_->Color()));
        // The outer bevel is drawn first, then the inner one, one ring further in.
        DrawBevel(painter, area, panel_->BevelOuter());
        DrawBevel(painter, area, panel_->BevelInner());
        if (panel_->Caption().empty()) {
            return;
        }
        // Text is always centred vertically, and an & in the caption shows as an underlined
        // mnemonic.
        int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
        switch (panel_->Alignment()) {
        case taLeftJustify: flags |= Qt::AlignLeft; break;
        case taRightJustify: flags |= Qt::AlignRight; break;
        case taCenter: flags |= Qt::AlignHCenter; break;
        }
        // Text uses the widget's font and window-text colour; the panel's Color only fills the
        // background.
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, flags, detail::ToQt(panel_->Caption()));
    }

private:
    // Draws one bevel along the edge of area and shrinks area by its width.
    void DrawBevel(QPainter &painter, QRect &area, TBevelCut cut) const
    {
        if (cut == bvNone) {
            return;
        }
        const QColor shadow = detail::ToQColor(clBtnShadow);
        const QColor light = detail::ToQColor(clBtnHighlight);
        // Lowered puts the shadow at top-left and the highlight at bottom-right; any cut other
        // than bvNone and bvLowered is drawn raised.
        const QColor &topLeft = cut == bvLowered ? shadow : light;
        const QColor &bottomRight = cut == bvLowered ? light : shadow;
        // Draws one ring per pixel of BevelWidth and stops early if area collapses. A width of 2
        // on a 100x50 area draws two rings and leaves 96x46.
        for (int i = 0; i < panel_->BevelWidth() && area.width() > 0 && area.height() > 0; ++i) {
            painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), topLeft);
            painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), topLeft);
            painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), bottomRight);
            painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), bottomRight);
            area.adjust(1, 1, -1, -1);
        }
    }

    TPanel *panel_ = nullptr;
};

TPanel::TPanel(TWinControl *parent) : TWinControl(parent, new PanelWidget(), false)
{
    // Attached only after the base constructor has built the widget; until then paintEvent returns
    // early.
    static_cast<PanelWidget *>(Widget())->Attach(this);
    SetDefaultColor(clBtnFace);
}

void TPanel::SetCaption(const std::string &caption)
{
    caption_ = caption;
    detail::ExposeCaption(*Widget(), caption);
    Invalidate();
}

void TPanel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    bevelOuter_ = cut;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut cut)
{
    bevelInner_ = cut;
    Invalidate();
}

void TPanel::SetBevelWidth(int width)
{
    // Clamped to at least 1, so 0 or a negative width gives 1.
    bevelWidth_ = std::max(1, width);
    Invalidate();
}

void TPanel::SetColor(TColor color)
{
    SetDefaultColor(color);
    Invalidate();
}

// ---- TShape ----

class ShapeWidget : public QWidget {
public:
    void Attach(TShape *shape) { shape_ = shape; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (shape_ == nullptr) {
            return;
        }
        QPainter painter(this);
        // psClear draws no outline; any other pen style draws a solid outline at least 1 pixel
        // wide.
        const int pen = shape_->PenStyle() == psClear ? 0 : std::max(1, shape_->PenWidth());
        if (pen > 0) {
            QPen outline(detail::ToQColor(shape_->PenColor()));
            outline.setWidth(pen);
            outline.setJoinStyle(Qt::MiterJoin);
            painter.setPen(outline);
        } else {
            painter.setPen(Qt::NoPen);
        }
        if (shape_->BrushStyle() == bsSolid) {
            painter.setBrush(detail::ToQColor(shape_->BrushColor()));
        } else {
            painter.setBrush(Qt::NoBrush);
        }
        // The outline lies inside the control, as the VCL draws it.
        QRectF area = QRectF(rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0);
        const TShapeType type = shape_->Shape();
        // Square kinds use the largest centred square. With pen 3 on a 40x20 control, the half-pen
        // inset leaves 37x17, and the square kinds then use 17x17 starting 10 pixels in from the
        // left.
        if (type == stSquare || type == stRoundSquare || type == stCircle) {
            const qreal side = std::min(area.width(), area.height());
            area = QRectF(area.left() + (area.width() - side) / 2,
                          area.top() + (area.height() - side) / 2, side, side);
        }
        switch (type) {
        case stRectangle:
        case stSquare: painter.drawRect(area); break;
        case stRoundRect:
        case stRoundSquare: {
            // The corner radius is a quarter of the shorter side.
            const qreal radius = std::min(area.width(), area.height()) / 4;
            // Antialiasing is turned on only for the curved outlines; rectangles stay
            // pixel-aligned.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawRoundedRect(area, radius, radius);
            break;
        }
        case stEllipse:
        case stCircle:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawEllipse(area);
            break;
        }
    }

private:
    TShape *shape_ = nullptr;
};

TShape::TShape(TWinControl *parent) : TControl(parent, new ShapeWidget())
{
    static_cast<ShapeWidget *>(Widget())->Attach(this);
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TShape::SetShape(TShapeType shape)
{
    shape_ = shape;
    Invalidate();
}
void TShape::SetBrushColor(TColor color)
{
    brushColor_ = color;
    Invalidate();
}
void TShape::SetBrushStyle(TBrushStyle style)
{
    brushStyle_ = style;
    Invalidate();
}
void TShape::SetPenColor(TColor color)
{
    penColor_ = color;
    Invalidate();
}
void TShape::SetPenStyle(TPenStyle style)
{
    penStyle_ = style;
    Invalidate();
}
void TShape::SetPenWidth(int width)
{
    // Same clamp as the panel bevel; psClear, not a width of 0, is what hides the outline.
    penWidth_ = std::max(1, width);
    Invalidate();
}

// ---- TImage ----

class ImageWidget : public QWidget {
public:
    void Attach(TImage *image) { image_ = image; }
    void SetPixmap(const QPixmap &pixmap)
    {
        pixmap_ = pixmap;
        update();
    }
    const QPixmap &Pixmap() const { return pixmap_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (image_ == nullptr || pixmap_.isNull()) {
            return;
        }
        QPainter painter(this);
        // Stretch wins over Center; with neither set, the picture sits at the top-left, unscaled.
        if (image_->Stretch()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(rect(), pixmap_);
        } else if (image_->Center()) {
            // The offsets go negative when the picture is larger than the control, which crops it
            // evenly on both sides.
            painter.drawPixmap((width() - pixmap_.width()) / 2, (height() - pixmap_.height()) / 2,
                               pixmap_);
        } else {
            painter.drawPixmap(0, 0, pixmap_);
        }
    }

private:
    TImage *image_ = nullptr;
    QPixmap pixmap_;
};

TImage::TImage(TWinControl *parent) : TControl(parent, new ImageWidget())
{
    static_cast<ImageWidget *>(Widget())->Attach(this);
    Widget()->setFocusPolicy(Qt::NoFocus);
}

TImage::~TImage() = default;

void TImage::SetPicture(const std::string &artName)
{
    // The pixmap goes in before the AutoSize step, because PictureWidth and PictureHeight read the
    // widget's pixmap.
    static_cast<ImageWidget *>(Widget())->SetPixmap(detail::LoadArt(artName));
    artName_ = artName;
    if (autoSize_) {
        // Keeps Left and Top and takes the picture's own size.
        SetBounds(Left(), Top(), PictureWidth(), PictureHeight());
    }
}

int TImage::PictureWidth() const { return static_cast<ImageWidget *>(Widget())->Pixmap().width(); }

int TImage::PictureHeight() const
{
    return static_cast<ImageWidget *>(Widget())->Pixmap().height();
}

void TImage::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    // Resizes only when artName_ is non-empty; turning AutoSize off leaves the current size as it
    // is.
    if (autoSize_ && !artName_.empty()) {
        SetBounds(Left(), Top(), PictureWidth(), PictureHeight());
    }
}

void TImage::SetCenter(bool center)
{
    center_ = center;
    Invalidate();
}
void TImage::SetStretch(bool stretch)
{
    stretch_ = stretch;
    Invalidate();
}

}  // namespace vcl
