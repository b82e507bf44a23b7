// Colours, fonts and cursors.
#ifndef OUTFITTER_VCL_GRAPHICS_H
#define OUTFITTER_VCL_GRAPHICS_H

#include <cstdint>
#include <string>

#include "vcl/export.h"

namespace vcl {

// 0x00BBGGRR for an RGB colour; values with the top bit set name a system colour.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor clInfoBk = clSystemColor | 24;

// The RGB value a colour stands for (system colours resolved to this build's fixed scheme).
VCL_EXPORT std::uint32_t ColorToRGB(TColor color);

enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3,
};
using TFontStyles = unsigned;

// A font description, copied by value: read a control's font, change it, set it back.
// Faces that are not installed ("MS Sans Serif", "Tahoma", "Arial") fall back to the nearest
// installed sans-serif face at the same pixel size.
class VCL_EXPORT TFont {
public:
    TFont() = default;
    TFont(std::string name, int size, TFontStyles style = 0, TColor color = clWindowText);

    const std::string &Name() const { return name_; }
    void SetName(const std::string &name) { name_ = name; }
    // Points at 96 dpi; Height() is the matching negative character height in pixels.
    int Size() const { return size_; }
    void SetSize(int points) { size_ = points; }
    int Height() const;
    void SetHeight(int pixels);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { style_ = style; }
    bool Bold() const { return (style_ & fsBold) != 0; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

    friend bool operator==(const TFont &, const TFont &) = default;

private:
    std::string name_ = "MS Sans Serif";
    int size_ = 8;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
};

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;

}  // namespace vcl

#endif
