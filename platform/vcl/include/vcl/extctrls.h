// Panels, shapes and images.
#ifndef OUTFITTER_VCL_EXTCTRLS_H
#define OUTFITTER_VCL_EXTCTRLS_H

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

enum TBevelCut {
    bvNone,
    bvLowered,
    bvRaised
};

// A container with an optional caption and bevels. With no bevels and a bold font it makes a
// flat heading; two pixels high with a lowered outer bevel it makes a separator line.
class VCL_EXPORT TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl *parent);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut cut);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    void SetColor(TColor color) override;

protected:
    bool ClicksOnMouseUp() const override { return true; }

private:
    friend class PanelWidget;
    std::string caption_;
    TAlignment alignment_ = taCenter;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
};

enum TShapeType {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};
enum TBrushStyle {
    bsSolid,
    bsClear
};
enum TPenStyle {
    psSolid,
    psClear
};

// A filled figure; the brush fills, the pen outlines.
class VCL_EXPORT TShape : public TControl {
public:
    explicit TShape(TWinControl *parent);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType shape);
    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color);
    TBrushStyle BrushStyle() const { return brushStyle_; }
    void SetBrushStyle(TBrushStyle style);
    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor color);
    TPenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(TPenStyle style);
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int width);

protected:
    bool ClicksOnMouseUp() const override { return true; }

private:
    friend class ShapeWidget;
    TShapeType shape_ = stRectangle;
    TColor brushColor_ = clWhite;
    TBrushStyle brushStyle_ = bsSolid;
    TColor penColor_ = clBlack;
    TPenStyle penStyle_ = psSolid;
    int penWidth_ = 1;
};

// A picture from the artwork (vcl/art.h). AutoSize makes the control the picture's size;
// otherwise the picture is drawn at the top left, centred (Center) or stretched (Stretch).
class VCL_EXPORT TImage : public TControl {
public:
    explicit TImage(TWinControl *parent);
    ~TImage() override;

    // Throws std::invalid_argument for an unknown artwork name.
    void SetPicture(const std::string &artName);
    const std::string &Picture() const { return artName_; }
    int PictureWidth() const;
    int PictureHeight() const;
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Center() const { return center_; }
    void SetCenter(bool center);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

protected:
    bool ClicksOnMouseUp() const override { return true; }

private:
    friend class ImageWidget;
    std::string artName_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
};

}  // namespace vcl

#endif
