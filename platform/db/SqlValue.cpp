/*
 * Turns C++ values into literals for a statement's text, keeping no state between calls. Value
 * picks the renderer by the variant's type, and the others can be called directly. Text in a typed
 * form is parsed first and written anew from the result, so what was typed does not reach the
 * statement as it stood. Input that does not parse raises one shared type mismatch error, while
 * absent values become Null in the functions that allow them.
 */
#include "SqlValue.h"

#include "Dates.h"
#include "NumericText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Ado::Sql {

namespace {

// Being noreturn, it lets callers use the parsed result right after their check, with no else
// branch.
[[noreturn]] void mismatch()
{
    throw Platform::ComError(Platform::errTypeMismatch, Platform::TypeMismatchText(), QStringLiteral("Ado.Sql"));
}

} // namespace

QString Null()
{
    return QStringLiteral("Null");
}

QString Text(const QString& value)
{
    // Written in place into a text of its final length (one allocation):
    // the sale alone renders some 170 literals.
    const qsizetype quotes = value.count(QLatin1Char('\''));
    // The size must be exact, since the writes below go through a bare pointer: O'Neil has 6
    // characters and 1 quote, so 6 + 1 + 2 = 9.
    QString out(value.size() + quotes + 2, Qt::Uninitialized);
    QChar* o = out.data();
    *o++ = QLatin1Char('\'');
    if (quotes == 0) {
        std::copy(value.cbegin(), value.cend(), o);
        o += value.size();
    } else {
        for (QChar c : value) {
            if (c == QLatin1Char('\''))
                *o++ = QLatin1Char('\'');
            *o++ = c;
        }
    }
    *o = QLatin1Char('\'');
    return out;
}

QString TextOrNull(const QString& value)
{
    // Blanks alone are not empty here: they stay a quoted text, unlike in NumberOrNull and
    // DateText.
    return value.isEmpty() ? Null() : Text(value);
}

QString Integer(qint64 value)
{
    return QString::number(value);
}

QString Key(const QString& value)
{
    const QString t = value.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // toLongLong accepts a leading sign and nothing else: no blanks inside,
    // no point, no grouping, no exponent.
    if (!ok || t.isEmpty())
        mismatch();
    // Written from the parsed number, so " +007 " gives 7; a number beyond 64 bits has already
    // failed the parse.
    return QString::number(n);
}

QString Number(const QString& value)
{
    const auto canonical = Common::CanonicalNumber(value);
    if (!canonical)
        mismatch();
    return *canonical;
}

QString NumberOrNull(const QString& value)
{
    if (value.trimmed().isEmpty())
        return Null();
    return Number(value);
}

QString Number(double value)
{
    // NaN and the infinities have no numeric literal, so they are refused before any text is made.
    if (!std::isfinite(value))
        throw Platform::ComError(Platform::errInvalidArgument,
                                 QStringLiteral("A number that is not finite cannot be written."),
                                 QStringLiteral("Ado.Sql"));
    // The shortest text that reads back as the same double, written plainly.
    const QString shortest = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // The 'g' format may give an exponent, as in 1e+20, which the canonical form spells out.
    const auto canonical = Common::CanonicalNumber(shortest);
    return canonical ? *canonical : shortest;
}

QString Date(const QDate& value)
{
    if (!value.isValid())
        return Null();
    return QLatin1Char('\'') + Common::SlashDate(value) + QLatin1Char('\'');
}

QString DateText(const QString& value)
{
    if (value.trimmed().isEmpty())
        return Null();
    const auto d = Common::ParseDateText(value.trimmed());
    if (!d)
        mismatch();
    return Date(*d);
}

QString Stamp(const QDateTime& value)
{
    if (!value.isValid())
        return Null();
    return QLatin1Char('\'') + Common::SlashStamp(value) + QLatin1Char('\'');
}

QString LikeLiteral(const QString& typed)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        // A closing bracket needs no class of its own, as it is special only after an opening one:
        // 5%_a] becomes 5[%][_]a].
        if (c == u'%' || c == u'_' || c == u'[') out += u'[' + QString(c) + u']';
        else out += c;
    }
    return out;
}

QString Value(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Integer(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar: {
        // Kept apart from Integer, whose signed parameter would turn 18446744073709551615 into -1.
        const qulonglong u = value.toULongLong();
        return QString::number(u);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Number(value.toDouble());
    case QMetaType::QDate:
        return Date(value.toDate());
    case QMetaType::QDateTime:
        return Stamp(value.toDateTime());
    case QMetaType::QString:
        // Text stays quoted even when it looks like a number: "12" gives '12', where Key would
        // give 12.
        return Text(value.toString());
    case QMetaType::QByteArray:
        // Binary goes in as a hexadecimal literal the layer understands.
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        if (value.canConvert<QString>())
            return Text(value.toString());
        throw Platform::ComError(Platform::errTypeMismatch,
                                 QStringLiteral("A value of type %1 cannot be written into a statement.")
                                     .arg(QString::fromLatin1(value.typeName())),
                                 QStringLiteral("Ado.Sql"));
    }
}

} // namespace Ado::Sql
