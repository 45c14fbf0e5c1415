#pragma once
// Width and kana conversions of Japanese text (StrConv).

#include <QString>

namespace Common {

// vbWide: ASCII to full width ("A1" -> "Ａ１", blank -> "　", "\" -> "￥"),
// half-width katakana to full width, a following voiced or semi-voiced
// mark joined into one character ("ｶﾞ" -> "ガ", "ﾊﾟ" -> "パ", "ｳﾞ" -> "ヴ").
QString ToWide(const QString& text);
// vbNarrow: the reverse; full-width katakana become half-width, voiced
// ones two characters ("ガ" -> "ｶﾞ"). Hiragana and kana without a
// half-width form (ヮ, ヵ, ヶ, ヰ, ヱ) stay as they are.
QString ToNarrow(const QString& text);
// vbKatakana: hiragana to full-width katakana ("ぁ".."ゖ", "ゝ", "ゞ").
QString ToKatakana(const QString& text);
// vbHiragana: full-width katakana to hiragana where one exists.
QString ToHiragana(const QString& text);

// The StrConv conversion flags that apply here; they combine.
enum StrConvFlag : int {
    vbUpperCase = 1,
    vbLowerCase = 2,
    vbProperCase = 3,
    vbWide = 4,
    vbNarrow = 8,
    vbKatakana = 16,
    vbHiragana = 32,
};
// StrConv with combined flags, e.g. vbNarrow | vbKatakana turns hiragana
// into half-width katakana and vbWide | vbKatakana half-width kana and
// hiragana into full-width katakana.
QString StrConv(const QString& text, int flags);

} // namespace Common
