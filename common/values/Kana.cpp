/*
 * Converts Japanese text between full and half width and between hiragana and katakana, one UTF-16
 * unit at a time. A single positional array of full-width codes serves both directions: ToWide
 * indexes it directly, while ToNarrow looks up a reverse hash derived from it, so the two stay in
 * step. StrConv applies letter case first and then runs the four converters in a fixed order, each
 * working on the result of the one before. Characters that no rule covers pass through unchanged.
 */
#include "Kana.h"

#include <QHash>

namespace Common {

namespace {

constexpr char16_t VoicedMark = 0xFF9E;      // ﾞ
constexpr char16_t SemiVoicedMark = 0xFF9F;  // ﾟ

// Full-width forms of U+FF61 .. U+FF9F.
constexpr char16_t HalfKanaToFull[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2,                   // ｡｢｣､･ｦ
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7,   // ｧｨｩｪｫｬｭｮ
    0x30C3, 0x30FC,                                                   // ｯｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                           // ｱｲｳｴｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,                           // ｶｷｸｹｺ
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,                           // ｻｼｽｾｿ
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,                           // ﾀﾁﾂﾃﾄ
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                           // ﾅﾆﾇﾈﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                           // ﾊﾋﾌﾍﾎ
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                           // ﾏﾐﾑﾒﾓ
    0x30E4, 0x30E6, 0x30E8,                                           // ﾔﾕﾖ
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                           // ﾗﾘﾙﾚﾛ
    0x30EF, 0x30F3, 0x309B, 0x309C,                                   // ﾜﾝﾞﾟ
};

bool IsHalfKana(char16_t c)
{
    return c >= 0xFF61 && c <= 0xFF9F;
}

// The index is not checked, so callers must first make sure that c lies in U+FF61 .. U+FF9F. For
// ｶ, 0xFF76 - 0xFF61 = 21, which holds 0x30AB (カ).
char16_t FullOfHalf(char16_t c)
{
    return HalfKanaToFull[c - 0xFF61];
}

// カ..ト and ハ..ホ take the voiced mark (the voiced form is the next code),
// ウ too (ヴ); ハ..ホ also take the semi-voiced mark (two codes on).
bool TakesVoiced(char16_t full)
{
    // ッ (0x30C3) lies inside カ..ト but has no voiced form; without the exclusion "ｯﾞ" would become
    // ツ, the next code. The ranges also cover codes that are already voiced, which is harmless
    // because callers pass only results of FullOfHalf.
    return (full >= 0x30AB && full <= 0x30C8 && full != 0x30C3) || (full >= 0x30CF && full <= 0x30DB)
        || full == 0x30A6;
}

bool TakesSemiVoiced(char16_t full)
{
    return full >= 0x30CF && full <= 0x30DB;
}

// Full-width katakana (and marks) to their half-width spelling.
const QHash<char16_t, QString>& FullToHalf()
{
    // Built once, on the first call, and shared by later ones.
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        for (char16_t half = 0xFF61; half <= 0xFF9F; ++half) {
            const char16_t full = FullOfHalf(half);
            t.insert(full, QString(QChar(half)));
            // ヴ (0x30F4) does not follow ウ (0x30A6); the next code there is ェ, so this pair is
            // entered by hand.
            if (full == 0x30A6) {
                t.insert(0x30F4, QString(QChar(half)) + QChar(VoicedMark)); // ヴ
            } else if (TakesVoiced(full)) {
                t.insert(static_cast<char16_t>(full + 1), QString(QChar(half)) + QChar(VoicedMark));
                if (TakesSemiVoiced(full))
                    t.insert(static_cast<char16_t>(full + 2), QString(QChar(half)) + QChar(SemiVoicedMark));
            }
        }
        // The combining marks narrow to the half-width marks as well.
        t.insert(0x3099, QString(QChar(VoicedMark)));
        t.insert(0x309A, QString(QChar(SemiVoicedMark)));
        return t;
    }();
    return table;
}

} // namespace

QString ToWide(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            out += QChar(0x3000);
        } else if (c == u'\\') {
            // Must come before the ASCII range below, which would turn the backslash into U+FF3C
            // instead of the yen sign.
            out += QChar(0xFFE5);
        } else if (c >= 0x21 && c <= 0x7E) {
            out += QChar(static_cast<char16_t>(c - 0x21 + 0xFF01));
        } else if (IsHalfKana(c)) {
            char16_t full = FullOfHalf(c);
            // At the end of the text 0 stands in for the next character and matches neither mark.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (next == VoicedMark && TakesVoiced(full)) {
                full = full == 0x30A6 ? char16_t(0x30F4) : char16_t(full + 1);
                // The mark is now part of the joined character, so it is skipped. A mark that
                // cannot join is converted on its own in the next round, to ゛ or ゜.
                ++i;
            } else if (next == SemiVoicedMark && TakesSemiVoiced(full)) {
                full = static_cast<char16_t>(full + 2);
                ++i;
            }
            out += QChar(full);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString ToNarrow(const QString& text)
{
    const auto& table = FullToHalf();
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == 0x3000) {
            out += u' ';
        } else if (c == 0xFFE5) {
            out += u'\\';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            // U+FF3C also lands on the backslash here, so both it and "￥" narrow to the same
            // character.
            out += QChar(static_cast<char16_t>(c - 0xFF01 + 0x21));
        } else if (const auto it = table.constFind(c); it != table.constEnd()) {
            out += *it;
        } else {
            out += ch;
        }
    }
    return out;
}

QString ToKatakana(const QString& text)
{
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        // The two kana blocks lie 0x60 apart: ぁ 0x3041 becomes ァ 0x30A1. The marks between ゖ and ゝ
        // are left out, since ゛ 0x309B would turn into ・ 0x30FB.
        if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
            ch = QChar(static_cast<char16_t>(c + 0x60));
    }
    return out;
}

QString ToHiragana(const QString& text)
{
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        // Stops at ヶ (0x30F6), so "・" and the long mark "ー" stay as they are.
        if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
            ch = QChar(static_cast<char16_t>(c - 0x60));
    }
    return out;
}

QString StrConv(const QString& text, int flags)
{
    QString out = text;
    // The low two bits are one number rather than two flags: 3 means proper case, not upper and
    // lower together.
    const int caseFlags = flags & 3;
    if (caseFlags == vbUpperCase) {
        out = out.toUpper();
    } else if (caseFlags == vbLowerCase) {
        out = out.toLower();
    } else if (caseFlags == vbProperCase) {
        bool start = true;
        for (QChar& ch : out) {
            ch = start ? ch.toUpper() : ch.toLower();
            // A digit does not start a new word, but an apostrophe does: "1ST o'neil" becomes "1st
            // O'Neil".
            start = !ch.isLetterOrNumber();
        }
    }
    // Kana first when narrowing to katakana, width first otherwise, so that
    // each combination reaches the form it names.
    if (flags & vbKatakana)
        out = ToKatakana(out);
    if (flags & vbWide)
        out = ToWide(out);
    // ToNarrow finds only katakana in its table, so hiragana must have been converted by now: "が"
    // becomes "ガ", then "ｶﾞ".
    if (flags & vbNarrow)
        out = ToNarrow(out);
    // ToHiragana knows only full-width katakana, so with vbWide "ｱ" must first have become "ア" to
    // end as "あ".
    if (flags & vbHiragana)
        out = ToHiragana(out);
    return out;
}

} // namespace Common

