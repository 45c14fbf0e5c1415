#include "Render.h"

#include "Clock.h"
#include "ComError.h"
#include "Conversions.h"
#include "KeyLiteral.h"
#include "NumericText.h"
#include "Remembered.h"
#include "SqlValue.h"
#include "Trim.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace CustUpdateLib {

QString KeyLiteral(Common::CustomerKey key)
{
    if (!key)
        throw Platform::ComError(Platform::errTypeMismatch, Platform::TypeMismatchText(),
                                 QStringLiteral("Ado.Sql"));
    return Ado::Sql::Key(key);
}

} // namespace CustUpdateLib

namespace CustUpdateLib::Render {

namespace {

[[noreturn]] void refuse(const QString& what, const QString& value)
{
    throw Platform::ComError(Platform::errInvalidArgument,
                             QStringLiteral("%1 refused: \"%2\"").arg(what, value),
                             QStringLiteral("CustUpdate.Render"));
}

bool isBlank(const QString& value)
{
    return Common::Trim(value).isEmpty();
}

} // namespace

QString Store(const QString& value)
{
    return Ado::Sql::Text(value);
}

QString Key(const QString& value)
{
    return Ado::Sql::Key(value);
}

QString Key(Common::CustomerKey key)
{
    // A row written without its customer's key would belong to nobody.
    return KeyLiteral(key);
}

QString Long(qint32 value)
{
    return Ado::Sql::Integer(value);
}

QString Date(const QString& value)
{
    if (value.isEmpty())
        return Ado::Sql::Null();
    const auto render = [](const QString& v) {
        if (!Common::IsDate(v))
            return Ado::Sql::Null();
        const auto date = Common::ParseDateText(v);
        return date ? Ado::Sql::Date(*date) : Ado::Sql::Null();
    };
    // A date written out in full ("yyyy/mm/dd", as the customer object
    // holds its dates) means the same day whenever it is read, so its
    // literal is kept; a shorter one may take the current year.
    const auto digit = [&](qsizetype i) { return value.at(i).isDigit() && value.at(i).unicode() < 0x80; };
    if (value.size() == 10 && value.at(4) == QLatin1Char('/') && value.at(7) == QLatin1Char('/') && digit(0)
        && digit(1) && digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9)) {
        thread_local Remembered answers;
        return answers(value, render);
    }
    return render(value);
}

QString Code(const QString& value)
{
    if (value.isEmpty())
        return Ado::Sql::Null();
    thread_local Remembered answers;
    return answers(value, [](const QString& v) {
        return Common::IsNumeric(v) ? Ado::Sql::Text(Common::Trim(v)) : Ado::Sql::Null();
    });
}

QString Number(const QString& value)
{
    if (value.isEmpty())
        return Ado::Sql::Null();
    thread_local Remembered answers;
    return answers(value, [](const QString& v) {
        return Common::IsNumeric(v) ? Ado::Sql::Number(v) : Ado::Sql::Null();
    });
}

QString Whole(const QString& value)
{
    if (value.isEmpty())
        return Ado::Sql::Null();
    thread_local Remembered answers;
    return answers(value, [](const QString& v) {
        const auto number = Common::NumericValue(v);
        if (!number)
            return Ado::Sql::Null();
        const double rounded = Common::RoundHalfAway(*number, 0);
        if (std::fabs(rounded) < 9.0e18)
            return Ado::Sql::Integer(static_cast<qint64>(rounded));
        return Ado::Sql::Number(rounded);
    });
}

QString Text(const QString& value)
{
    if (value.isEmpty())
        return Ado::Sql::Null();
    // Flags, levels and codes come again in every save; a name or a remark
    // only takes a place.
    thread_local Remembered answers;
    return answers(value, [](const QString& v) {
        const QString trimmed = Common::Trim(v);
        return trimmed.isEmpty() ? Ado::Sql::Null() : Ado::Sql::Text(trimmed);
    });
}

QString Untrimmed(const QString& value)
{
    return isBlank(value) ? Ado::Sql::Null() : Ado::Sql::Text(value);
}

QString Kept(const QString& value)
{
    return value.isEmpty() ? Ado::Sql::Null() : Ado::Sql::Text(value);
}

QString Side(const QString& value)
{
    const auto number = Common::NumericValue(value);
    if (!number)
        return Ado::Sql::Null();
    const qint32 side = Common::CLng(*number);   // raises overflow beyond 32 bits
    return (side >= 1 && side <= 3) ? Ado::Sql::Integer(side) : Ado::Sql::Null();
}

QString Raw(const QString& value)
{
    return value.isEmpty() ? Ado::Sql::Null() : Literal(value);
}

QString Stamp()
{
    if (Common::Clock::IsSet())
        return Ado::Sql::Stamp(Common::Clock::Now());
    // The statements write the stamp to the second. A local time costs a
    // look at the time zone, and a save writes one in nearly every
    // statement: the text is made once a second.
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QString text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        text = Ado::Sql::Stamp(QDateTime::fromSecsSinceEpoch(now));
        second = now;
    }
    return text;
}

QString Literal(const QString& value)
{
    const QString v = Common::Trim(value);
    if (v.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        return Ado::Sql::Null();
    static const QRegularExpression quoted(QStringLiteral("^'((?:[^']|'')*)'$"));
    const QRegularExpressionMatch m = quoted.match(v);
    if (m.hasMatch()) {
        QString inner = m.captured(1);
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return Ado::Sql::Text(inner);
    }
    // A bare number as SQL writes one: sign, digits, point, exponent; no
    // grouping (a comma would separate two values).
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (number.match(v).hasMatch())
        return Ado::Sql::Number(v);
    refuse(QStringLiteral("Not an SQL literal"), value);
}

} // namespace CustUpdateLib::Render
