#pragma once
// The one fixed-pitch face of the system. Lines laid out in Shift-JIS bytes
// (the numbered lists, the byte columns of the condition grid) and the cells
// of the printed slips stand in it: a half-width character fills one cell
// and a full-width character exactly two, so a column that starts at byte n
// starts n cells from the left whatever characters come before it.

#include <QFont>
#include <QString>

class QFontMetricsF;

namespace Platform {

// "IPAGothic": every half-width glyph is half an em, every full-width glyph
// one em.
QString FixedPitchFamily();

// The IPA face that stands for a Windows face name of the designs ("ＭＳ
// ゴシック" -> IPAGothic, "ＭＳ 明朝" -> IPAMincho, "ＭＳ Ｐゴシック" ->
// IPAPGothic, "ＭＳ Ｐ明朝" -> IPAPMincho, the same in Latin letters);
// an empty text for any other name.
QString IpaFamilyOf(const QString& windowsName);

// Makes the Windows face names resolve to their IPA faces wherever a
// screen asks for one by name (QFont("ＭＳ ゴシック", 12)); without it the
// font matcher falls back to a face without the fixed cells of the design.
// Runs once; later calls do nothing.
void MapWindowsFontNames();

// The face for a screen at about the given point size. Its pixel size is
// even, so that a half-width cell is a whole number of pixels and the cells
// of a line add up exactly as drawn.
QFont FixedPitchFont(double pointSize = 11);

// Width of one half-width cell of the font (pixels of the font's own size).
double CellWidth(const QFont& font);

// The leading characters of text that fit whole into width under the
// metrics: never half a character, never a lone half of a surrogate pair
// or a base character without its marks.
QString FitWhole(const QString& text, const QFontMetricsF& metrics, double width);

} // namespace Platform
