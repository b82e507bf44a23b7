// Buttons with a glyph: TBitBtn (a push button) and TSpeedButton (a tool button that takes no
// focus).
#ifndef OUTFITTER_VCL_BUTTONS_H
#define OUTFITTER_VCL_BUTTONS_H

#include "vcl/export.h"
#include "vcl/stdctrls.h"

namespace vcl {

enum TButtonLayout {
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom
};

// The glyph sits Margin pixels from the layout edge (-1: glyph and caption centred together)
// with Spacing pixels between glyph and caption.
class VCL_EXPORT TBitBtn : public TButton {
public:
    explicit TBitBtn(TWinControl *parent);

    // An artwork name from vcl/art.h; throws std::invalid_argument for an unknown one.
    void SetGlyph(const std::string &artName);
    const std::string &Glyph() const { return glyph_; }
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);

private:
    friend class GlyphButtonWidget;
    std::string glyph_;
    int margin_ = -1;
    int spacing_ = 4;
    TButtonLayout layout_ = blGlyphLeft;
};

class VCL_EXPORT TSpeedButton : public TBitBtn {
public:
    explicit TSpeedButton(TWinControl *parent);

    bool Flat() const { return flat_; }
    void SetFlat(bool flat);

private:
    friend class GlyphButtonWidget;
    bool flat_ = false;
};

}  // namespace vcl

#endif
