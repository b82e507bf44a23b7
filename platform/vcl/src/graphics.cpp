#include <QPalette>
#include <QStringList>
#include <QWidget>
#include <cmath>

#include "internal.h"
#include "vcl/graphics.h"

namespace vcl {

namespace {

// The classic desktop scheme the dialogs were designed in.
std::uint32_t SystemColorRGB(int index)
{
    switch (index) {
    case 5: return 0xFFFFFF;   // window
    case 8: return 0x000000;   // window text
    case 13: return 0x6A240A;  // highlight (BGR)
    case 14: return 0xFFFFFF;  // highlight text
    case 15: return 0xC8D0D4;  // button face (BGR)
    case 16: return 0x808080;  // button shadow
    case 17: return 0x808080;  // grey text
    case 18: return 0x000000;  // button text
    case 20: return 0xFFFFFF;  // button highlight
    case 24: return 0xE1FFFF;  // hint background (BGR)
    default: return 0x000000;
    }
}

}  // namespace

std::uint32_t ColorToRGB(TColor color)
{
    if ((static_cast<std::uint32_t>(color) & 0x80000000u) != 0) {
        return SystemColorRGB(static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu));
    }
    return static_cast<std::uint32_t>(color) & 0xFFFFFFu;
}

TFont::TFont(std::string name, int size, TFontStyles style, TColor color)
    : name_(std::move(name)), size_(size), style_(style), color_(color)
{}

int TFont::Height() const { return -static_cast<int>(std::lround(size_ * 96.0 / 72.0)); }

void TFont::SetHeight(int pixels)
{
    size_ = static_cast<int>(std::lround(std::abs(pixels) * 72.0 / 96.0));
}

namespace detail {

QColor ToQColor(TColor color)
{
    const std::uint32_t bgr = ColorToRGB(color);
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

void SetBaseColor(QWidget &widget, TColor color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    widget.setPalette(palette);
}

QFont ToQFont(const TFont &font)
{
    QFont result;
    // The designed faces are not installed here; these come closest in width and height.
    result.setFamilies(QStringList{ToQt(font.Name()), QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans Condensed"),
                                   QStringLiteral("DejaVu Sans")});
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(std::max(1, -font.Height()));
    result.setBold((font.Style() & fsBold) != 0);
    result.setItalic((font.Style() & fsItalic) != 0);
    result.setUnderline((font.Style() & fsUnderline) != 0);
    result.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    return result;
}

}  // namespace detail
}  // namespace vcl
