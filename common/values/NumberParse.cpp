#include "NumberParse.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace Common {

namespace Detail {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsMoneySign(QChar c)
{
    return c == u'\\' || c == QChar(0xFFE5) || c == QChar(0x00A5);
}

bool IsSign(QChar c)
{
    return c == u'+' || c == u'-';
}

} // namespace

std::optional<DecimalText> ScanNumber(const QString& text)
{
    // Every property rule and statement builder asks this, so it works on
    // the text in place: the only allocation is the digits of the result.
    const QChar* s = text.constData();
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && IsBlank(s[i]))
        ++i;
    while (n > i && IsBlank(s[n - 1]))
        --n;
    DecimalText result;

    // Leading sign and money sign, in either order ("-\1,000", "\-1,000").
    bool leadingSign = false;
    bool money = false;
    for (int round = 0; round < 2 && i < n; ++round) {
        if (!leadingSign && IsSign(s[i])) {
            leadingSign = true;
            result.negative = s[i] == u'-';
            ++i;
        } else if (!money && IsMoneySign(s[i])) {
            money = true;
            ++i;
        }
    }

    // Mantissa: integer digits with grouping commas between digits, then
    // an optional point and fraction digits.
    QVarLengthArray<char, 64> mantissa;
    int fractionDigits = 0;
    bool anyDigit = false;
    while (i < n && (IsDigit(s[i]) || s[i] == u',')) {
        if (s[i] == u',') {
            if (!anyDigit || i + 1 >= n || !IsDigit(s[i + 1]))
                return std::nullopt;
        } else {
            mantissa.append(static_cast<char>(s[i].unicode()));
            anyDigit = true;
        }
        ++i;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && IsDigit(s[i])) {
            mantissa.append(static_cast<char>(s[i].unicode()));
            ++fractionDigits;
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    long long exponent = 0;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && IsSign(s[i])) {
            negativeExponent = s[i] == u'-';
            ++i;
        }
        if (i >= n || !IsDigit(s[i]))
            return std::nullopt;
        while (i < n && IsDigit(s[i])) {
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i].unicode() - u'0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    if (!leadingSign && i < n && IsSign(s[i])) {
        result.negative = s[i] == u'-';
        ++i;
    }
    if (i != n)
        return std::nullopt;

    // Digits without leading zeros; value = digits * 10^(exponent - fractionDigits).
    qsizetype first = 0;
    qsizetype last = mantissa.size();
    while (first < last && mantissa[first] == '0')
        ++first;
    exponent -= fractionDigits;
    // Trailing zeros move into the exponent.
    while (last > first && mantissa[last - 1] == '0') {
        --last;
        ++exponent;
    }

    if (first == last) {
        result.exponent = 0;
        result.value = 0.0;
        return result;
    }
    // Beyond the double range the old runtime answered "not numeric".
    const long long magnitude = exponent + (last - first);
    if (magnitude > 309)
        return std::nullopt;
    if (magnitude < -400) {
        // Far below the smallest double: the value is zero.
        result.exponent = 0;
        result.value = 0.0;
        return result;
    }
    result.digits = QString::fromLatin1(mantissa.data() + first, last - first);
    result.exponent = static_cast<int>(exponent);
    // digits "e" exponent: the correctly rounded double of the text.
    mantissa.resize(last);
    mantissa.append('e');
    const QByteArray exponentText = QByteArray::number(result.exponent);
    mantissa.append(exponentText.constData(), exponentText.size());
    double value = 0.0;
    const auto parsed = std::from_chars(mantissa.data() + first, mantissa.data() + mantissa.size(), value);
    if (parsed.ec != std::errc()) {
        // Out of range: beyond the largest double, or below the smallest.
        bool ok = false;
        value = QByteArray(mantissa.data() + first, mantissa.size() - first).toDouble(&ok);
    }
    if (std::isinf(value))
        return std::nullopt;
    if (value == 0.0) {
        result.digits.clear();
        result.exponent = 0;
    }
    result.value = result.negative ? -value : value;
    return result;
}

QString CanonicalText(const DecimalText& number)
{
    if (number.digits.isEmpty())
        return QStringLiteral("0");
    QString body;
    const int e = number.exponent;
    const qsizetype len = number.digits.size();
    if (e >= 0) {
        body = number.digits + QString(e, u'0');
    } else {
        const qsizetype point = len + e;
        if (point > 0)
            body = number.digits.left(point) + u'.' + number.digits.mid(point);
        else
            body = QStringLiteral("0.") + QString(-point, u'0') + number.digits;
    }
    return number.negative ? u'-' + body : body;
}

RoundedDigits RoundDigits(const DecimalText& number, int decimals, bool halfEven)
{
    RoundedDigits r;
    if (decimals < 0)
        decimals = 0;
    QString integer;
    QString fraction;
    if (!number.digits.isEmpty()) {
        if (number.exponent >= 0) {
            integer = number.digits + QString(number.exponent, u'0');
        } else {
            const qsizetype point = number.digits.size() + number.exponent;
            if (point > 0) {
                integer = number.digits.left(point);
                fraction = number.digits.mid(point);
            } else {
                fraction = QString(-point, u'0') + number.digits;
            }
        }
    }
    bool up = false;
    if (fraction.size() > decimals) {
        const QChar first = fraction[decimals];
        if (first > u'5') {
            up = true;
        } else if (first == u'5') {
            // The digits carry no trailing zeros: anything after the 5 is above half.
            const bool tie = fraction.size() == decimals + 1;
            if (!tie || !halfEven) {
                up = true;
            } else {
                const QString kept = integer + fraction.left(decimals);
                up = !kept.isEmpty() && (kept.back().unicode() - u'0') % 2 == 1;
            }
        }
        fraction.truncate(decimals);
    }
    fraction = fraction.leftJustified(decimals, u'0');
    if (up) {
        QString all = integer + fraction;
        qsizetype i = all.size() - 1;
        while (i >= 0 && all[i] == u'9') {
            all[i] = u'0';
            --i;
        }
        if (i < 0)
            all.prepend(u'1');
        else
            all[i] = QChar(all[i].unicode() + 1);
        integer = all.left(all.size() - decimals);
        fraction = all.right(decimals);
    }
    qsizetype lead = 0;
    while (lead < integer.size() && integer[lead] == u'0')
        ++lead;
    r.integer = integer.mid(lead);
    r.fraction = fraction;
    return r;
}

bool RoundedDigits::IsZero() const
{
    if (!integer.isEmpty())
        return false;
    for (QChar c : fraction)
        if (c != u'0')
            return false;
    return true;
}

} // namespace Detail

} // namespace Common
