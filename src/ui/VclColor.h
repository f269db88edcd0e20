#pragma once
// Colours as the class library writes them: 0x00BBGGRR (red in the low byte),
// or a system colour 0xFF0000nn whose low byte is a Windows COLOR_* index,
// resolved here through the application's palette.
#include <cstdint>

#include <QColor>

namespace ui {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                        clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                        clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                        clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;

inline constexpr TColor kSystemColorFlag = 0xFF000000;
inline constexpr TColor clWindow = kSystemColorFlag | 5, clWindowText = kSystemColorFlag | 8,
                        clHighlight = kSystemColorFlag | 13, clHighlightText = kSystemColorFlag | 14,
                        clBtnFace = kSystemColorFlag | 15, clBtnShadow = kSystemColorFlag | 16,
                        clGrayText = kSystemColorFlag | 17, clBtnText = kSystemColorFlag | 18,
                        clBtnHighlight = kSystemColorFlag | 20, clInfoText = kSystemColorFlag | 23,
                        clInfoBk = kSystemColorFlag | 24;

// RGB(r, g, b) as the Windows macro builds it.
constexpr TColor Rgb(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }

// A system colour resolved to its RGB value; any other value keeps its low 24 bits.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
// The RGB value of a Qt colour (alpha dropped).
TColor FromQColor(const QColor& color);

}  // namespace ui
