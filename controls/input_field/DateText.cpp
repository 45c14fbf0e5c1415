#include "DateText.h"

#include "Sjis.h"

#include <array>

namespace InputFieldCtl {

namespace {

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The characters of the text with its blanks taken out, one cell per
// Shift-JIS byte: a double-byte character fills two cells with a character
// that is no digit, as its bytes read alone would. 20 cells, NUL beyond.
struct Cells {
    std::array<QChar, 21> moji{};   // positions 1..20
    std::array<bool, 21> slash{};

    explicit Cells(const QString& text)
    {
        int pos = 1;
        auto put = [&](QChar c) {
            if (pos <= 20)
                moji[size_t(pos)] = c;
            ++pos;
        };
        for (const QChar c : text) {
            if (c == QLatin1Char(' '))
                continue;
            if (Common::SjisWidth(c) == 2) {
                put(QChar(0xFFFD));
                put(QChar(0xFFFD));
            } else {
                put(c);
            }
        }
        for (size_t i = 1; i <= 20; ++i)
            slash[i] = moji[i] == QLatin1Char('/');
    }
    QString at(int i) const { return i >= 1 && i <= 20 ? QString(moji[size_t(i)]) : QString(QChar(0)); }
    QString cat(int a, int b) const { return at(a) + at(b); }
    QString cat(int a, int b, int c, int d) const { return at(a) + at(b) + at(c) + at(d); }
    // Exactly these positions (of 1..lenB) hold a slash.
    bool slashesAt(std::initializer_list<int> positions) const
    {
        for (int p : positions)
            if (p < 1 || p > 20 || !slash[size_t(p)])
                return false;
        return true;
    }
};

std::optional<DateParts> dateSet(const QString& nen, const QString& tuki, const QString& hi)
{
    // A part read past the end of the text holds a NUL; only digits make a date.
    if (nen.size() != 4 || tuki.size() != 2 || hi.size() != 2)
        return std::nullopt;
    if (!allDigits(nen) || !allDigits(tuki) || !allDigits(hi))
        return std::nullopt;
    DateParts p{nen, tuki, hi};
    if (!p.date().isValid())
        return std::nullopt;
    return p;
}

bool lengthOk(int inKbn, bool hasSlash, int lenB, int slashes)
{
    switch (inKbn) {
    case InKbnYMD:
        return hasSlash ? (lenB >= 6 && lenB <= 10 && slashes == 2) : (lenB == 6 || lenB == 8);
    case InKbnYM:
        return hasSlash ? (lenB >= 4 && lenB <= 7 && slashes == 1) : (lenB == 4 || lenB == 6);
    case InKbnMD:
        return hasSlash ? (lenB >= 3 && lenB <= 5 && slashes == 1) : lenB == 4;
    default:
        return true;
    }
}

} // namespace

QDate DateParts::date() const
{
    return QDate(nen.toInt(), tuki.toInt(), hi.toInt());
}

QString prf_Nen2To4(const QString& twoDigits)
{
    if (twoDigits.size() != 2 || !allDigits(twoDigits))
        return {};
    const int n = twoDigits.toInt();
    return (n >= 90 ? QStringLiteral("19") : QStringLiteral("20")) + twoDigits;
}

std::optional<DateParts> ParseFieldDate(const QString& text, int inKbn, int currentYear)
{
    if (inKbn < InKbnYMD || inKbn > InKbnMD)
        return std::nullopt;
    const int lenB = Common::LenB(text);
    const int slashes = int(text.count(QLatin1Char('/')));
    const bool hasSlash = slashes > 0;
    if (!lengthOk(inKbn, hasSlash, lenB, slashes))
        return std::nullopt;
    const Cells c(text);
    const QString now = QString::number(currentYear).rightJustified(4, QLatin1Char('0'));
    const QString zero = QStringLiteral("0");
    const QString first = QStringLiteral("01");

    if (inKbn == InKbnYMD) {
        if (!hasSlash) {
            if (lenB == 8) return dateSet(c.cat(1, 2, 3, 4), c.cat(5, 6), c.cat(7, 8));
            if (lenB == 6) return dateSet(prf_Nen2To4(c.cat(1, 2)), c.cat(3, 4), c.cat(5, 6));
            return std::nullopt;
        }
        if (lenB == 10 && c.slashesAt({5, 8})) return dateSet(c.cat(1, 2, 3, 4), c.cat(6, 7), c.cat(9, 10));
        if (lenB == 9 && c.slashesAt({5, 7})) return dateSet(c.cat(1, 2, 3, 4), zero + c.at(6), c.cat(8, 9));
        if (lenB == 9 && c.slashesAt({5, 8})) return dateSet(c.cat(1, 2, 3, 4), c.cat(6, 7), zero + c.at(9));
        if (lenB == 8 && c.slashesAt({5, 7})) return dateSet(c.cat(1, 2, 3, 4), zero + c.at(6), zero + c.at(8));
        if (lenB == 8 && c.slashesAt({3, 6})) return dateSet(prf_Nen2To4(c.cat(1, 2)), c.cat(4, 5), c.cat(7, 8));
        if (lenB == 7 && c.slashesAt({3, 5})) return dateSet(prf_Nen2To4(c.cat(1, 2)), zero + c.at(4), c.cat(6, 7));
        if (lenB == 6 && c.slashesAt({3, 5})) return dateSet(prf_Nen2To4(c.cat(1, 2)), zero + c.at(4), zero + c.at(6));
        return std::nullopt;
    }
    if (inKbn == InKbnYM) {
        if (!hasSlash) {
            if (lenB == 6) return dateSet(c.cat(1, 2, 3, 4), c.cat(5, 6), first);
            if (lenB == 4) return dateSet(prf_Nen2To4(c.cat(1, 2)), c.cat(3, 4), first);
            return std::nullopt;
        }
        if (lenB == 7 && c.slashesAt({5})) return dateSet(c.cat(1, 2, 3, 4), c.cat(6, 7), first);
        if (lenB == 6 && c.slashesAt({5})) return dateSet(c.cat(1, 2, 3, 4), zero + c.at(6), first);
        if (lenB == 5 && c.slashesAt({3})) return dateSet(prf_Nen2To4(c.cat(1, 2)), c.cat(4, 5), first);
        if (lenB == 4 && c.slashesAt({3})) return dateSet(prf_Nen2To4(c.cat(1, 2)), zero + c.at(4), first);
        return std::nullopt;
    }
    // Month and day in the current year.
    if (!hasSlash)
        return lenB == 4 ? dateSet(now, c.cat(1, 2), c.cat(3, 4)) : std::nullopt;
    if (lenB == 5 && c.slashesAt({3})) return dateSet(now, c.cat(1, 2), c.cat(4, 5));
    if (lenB == 4 && c.slashesAt({3})) return dateSet(now, c.cat(1, 2), zero + c.at(4));
    if (lenB == 4 && c.slashesAt({2})) return dateSet(now, zero + c.at(1), c.cat(3, 4));
    if (lenB == 3 && c.slashesAt({2})) return dateSet(now, zero + c.at(1), zero + c.at(3));
    return std::nullopt;
}

} // namespace InputFieldCtl
