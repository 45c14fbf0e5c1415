/*
 * Turns text, variants and doubles into numeric types, throwing ValueError where a value has no
 * reading or no room. Text goes through NumericValue to a double, and the text overloads of CInt,
 * CLng and CSng hand that double to their numeric overloads. So a text can fail in two ways: type
 * mismatch while it is read, overflow while it is narrowed. Val stands apart, with its own scan
 * that stops at the first character it cannot use.
 */
#include "Conversions.h"

#include "NumberParse.h"
#include "Trim.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Common {

ValueError::ValueError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

void RaiseOverflow()
{
    throw ValueError(errOverflow, QStringLiteral("オーバーフローしました。"));
}

void RaiseTypeMismatch()
{
    throw ValueError(errTypeMismatch, QStringLiteral("型が一致しません。"));
}

std::optional<double> NumericValue(const QString& text)
{
    // The quick reader goes first; an empty answer from it only means that the full scan must
    // decide.
    if (const auto plain = Detail::PlainDecimalValue(text))
        return plain;
    const auto number = Detail::ScanNumber(text);
    if (!number)
        return std::nullopt;
    return number->value;
}

std::optional<double> NumericValueOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        const QString t = Trim(value.toString());
        if (t.isEmpty())
            return std::nullopt;
        return NumericValue(t);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return std::nullopt;
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    }
}

double CDbl(const QString& text)
{
    const auto value = NumericValue(text);
    if (!value)
        RaiseTypeMismatch();
    return *value;
}

bool CBool(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return CDbl(text) != 0;
}

double Val(const QString& text)
{
    // Blanks, tabs and line feeds are ignored wherever they stand.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;

    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        // The prefix decides the base, and digits are read until one does not fit it: "&O18" gives
        // 1.
        const int base = s[1].toUpper() == u'H' ? 16 : 8;
        qint64 value = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const char16_t c = s[i].toUpper().unicode();
            const int digit = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : 99;
            if (digit >= base)
                break;
            value = value * base + digit;
            // Checked after each digit, so value enters the next multiplication below 2^32 and the
            // 64-bit product cannot overflow.
            if (value > 0xFFFFFFFFLL)
                RaiseOverflow();
        }
        // As the runtime read such literals: 16 bits, else 32 bits, signed.
        if (value <= 0xFFFF)
            return static_cast<double>(static_cast<qint16>(value));
        return static_cast<double>(static_cast<qint32>(value));
    }

    qsizetype i = 0;
    QString literal;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        literal += s[i++];
    bool digits = false;
    // The code limit of 128 keeps out full-width and other national digits, which isDigit accepts.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        literal += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        literal += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            literal += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent is added only when digits follow it, so "12e" reads as 12; a D is rewritten as
    // e, so "1D3" gives 1000.
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exponent += s[j++];
        bool any = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exponent += s[j++];
            any = true;
        }
        if (any)
            literal += exponent;
    }
    const auto number = Detail::ScanNumber(literal);
    // The literal holds at least one digit by now, so a failed scan is reported as overflow.
    if (!number)
        RaiseOverflow();
    return number->value;
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

namespace {

// Rounds at `decimals` places on the 15-digit form (as the number format
// shows the value); halfEven chooses the tie rule.
double RoundDecimal(double value, int decimals, bool halfEven)
{
    if (!std::isfinite(value) || decimals < 0)
        return value;
    // A whole number has nothing below any places. Codes, counts and
    // amounts mostly are such numbers.
    if (value == std::trunc(value))
        return value;
    const Detail::DecimalText d = Detail::DecimalDigits(value);
    if (d.exponent >= -decimals) {
        // Fifteen digits reach no lower than the places: the 15-digit form
        // is the rounded value (266933778606473.72 is 266933778606474).
        return Detail::ScanNumber(Detail::CanonicalText(d))->value;
    }
    // Rounding works on decimal digits because the double nearest 2.675 lies slightly below it. At
    // two places the digits 2675 with exponent -3 become 2 and 68, and the literal 268e-2 reads
    // back as 2.68.
    const Detail::RoundedDigits r = Detail::RoundDigits(d, decimals, halfEven);
    // Returning here gives plain 0 for a small negative such as -0.001 at two places, where the
    // literal would give -0.
    if (r.IsZero())
        return 0.0;
    const QByteArray literal = (d.negative ? "-" : "") + (r.integer + r.fraction).toLatin1() + 'e'
        + QByteArray::number(-decimals);
    return literal.toDouble();
}

// Narrows to a 16-bit or 32-bit type. The range is tested after rounding, so 32767.4 passes as
// 32767 while 32767.5 goes to the even 32768 and raises overflow. The test needs limits that are
// exact as doubles; the upper 64-bit limit is not, so CLngLng has its own test.
template <typename T>
T WholeNumber(double value)
{
    if (!std::isfinite(value))
        RaiseOverflow();
    const double rounded = RoundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<T>::min())
        || rounded > static_cast<double>(std::numeric_limits<T>::max()))
        RaiseOverflow();
    return static_cast<T>(rounded);
}

} // namespace

double RoundHalfEven(double value, int decimals)
{
    return RoundDecimal(value, decimals, true);
}

double RoundHalfAway(double value, int decimals)
{
    return RoundDecimal(value, decimals, false);
}

qint16 CInt(double value)
{
    return WholeNumber<qint16>(value);
}

qint32 CLng(double value)
{
    return WholeNumber<qint32>(value);
}

qint16 CInt(const QString& text)
{
    return CInt(CDbl(text));
}

qint32 CLng(const QString& text)
{
    return CLng(CDbl(text));
}

qint64 CLngLng(double value)
{
    if (!std::isfinite(value))
        RaiseOverflow();
    const double rounded = RoundHalfEven(value);
    // 2^63 itself is out of range; it is exactly representable as a double.
    if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        RaiseOverflow();
    return static_cast<qint64>(rounded);
}

double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

float CSng(double value)
{
    // NaN needs its own test because a greater-than comparison with it is false; infinity is
    // caught by the range test below.
    if (std::isnan(value))
        RaiseOverflow();
    if (std::fabs(value) > static_cast<double>(FLT_MAX))
        RaiseOverflow();
    return static_cast<float>(value);
}

float CSng(const QString& text)
{
    return CSng(CDbl(text));
}

int SingleCompare(double a, double b)
{
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(b);
    return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

bool SingleEqual(double a, double b)
{
    return SingleCompare(a, b) == 0;
}

} // namespace Common
