/*
 * Defines the colour value used for graph settings: a packed 0x00BBGGRR integer that can instead
 * name a desktop system colour. Alongside it are the named constants, the conversions to and from
 * Qt colours, and the names the property stream uses for colours and font character sets. Plain
 * colours keep red in the low byte, the reverse of the usual web notation. Code that needs an
 * actual shade goes through ColorToRGB or ToQColor, which resolve system colours.
 */
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

namespace zov {

// 0x00BBGGRR; a value with the top bit set names a system colour (index in the low byte).
using TColor = int32_t;

// Adds the index to the top byte, so SystemColor(13) is 0xFF00000D. The top bit makes every system
// colour a negative int32_t, which no plain 0x00BBGGRR value is.
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0xFF000000u + index);
}

// Plain colours in 0x00BBGGRR order: clMaroon, 0x000080, is half-intensity red, while clNavy,
// 0x800000, is half-intensity blue.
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
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// Both values lie above 0x00FFFFFF yet are positive, so they are neither a plain colour nor a
// system colour; ToQColor maps clNone to full transparency.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
// Index 25 has no constant; the indices otherwise run without a gap from 0 to 30.
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);

// Names used for colours in the property stream ("clRed"); nullopt for unnamed values.
std::optional<QString> ColorToIdent(TColor color);
// Reads a name such as "clRed" back to its TColor; the optional result leaves room for a name that
// matches no colour.
std::optional<TColor> IdentToColor(const QString& ident);

// The plain 0x00BBGGRR value: system colours resolve through a fixed table of the
// standard desktop scheme, so output is the same on every machine.
uint32_t ColorToRGB(TColor color);
// clNone becomes fully transparent; everything else opaque.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

using TFontCharset = uint8_t;

// Font character set codes, one byte each. CharsetToIdent takes an int, so any stored value can be
// passed to it, while IdentToCharset yields the one-byte code.
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset OEM_CHARSET = 255;

std::optional<QString> CharsetToIdent(int charset);
std::optional<TFontCharset> IdentToCharset(const QString& ident);

} // namespace zov
