#pragma once
// The one renderer through which every value enters a statement text.
// Each function returns the literal as SQL Server reads it; the database
// layer keeps that meaning on both engines.
//
//   Sql::Text("O'Neil")      -> 'O''Neil'
//   Sql::Key("12")           -> 12      (raises on anything but a whole number)
//   Sql::Key(CustomerKey(12)) -> 12    (no key -> Null)
//   Sql::Number(" 1,200.50") -> 1200.5  (raises on anything but numeric text)
//   Sql::Date(QDate)         -> '2015/04/01'
//   Sql::Stamp(QDateTime)    -> '2015/04/01 10:20:30'
//   Sql::Null()              -> Null

#include "ComError.h"
#include "Keys.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace Ado::Sql {

QString Null();
// A quoted text literal, quotes doubled. Nothing else is changed.
QString Text(const QString& value);
// A quoted text literal, or Null when value is empty.
QString TextOrNull(const QString& value);
// A whole number written plainly.
QString Integer(qint64 value);
// A whole number typed or passed as text (blanks around it allowed);
// raises Platform::ComError (errTypeMismatch) otherwise.
QString Key(const QString& value);
// A customer's or a slip's key, written plainly; no key gives Null.
template <class Tag>
QString Key(const Common::WholeKey<Tag>& key)
{
    return key.isNull() ? Null() : Integer(key.value());
}
// Numeric text (grouping commas, sign, point, exponent, blanks around),
// written canonically: no grouping, no trailing zeros. Raises otherwise.
QString Number(const QString& value);
// The same, but empty text gives Null.
QString NumberOrNull(const QString& value);
QString Number(double value);
// 'yyyy/mm/dd'; an invalid date gives Null.
QString Date(const QDate& value);
// A date typed as text in any shape the system accepts ("2015/4/1",
// "20150401", "2015-04-01"), written 'yyyy/mm/dd'; empty gives Null;
// anything else raises.
QString DateText(const QString& value);
// 'yyyy/mm/dd hh:mm:ss'; an invalid stamp gives Null.
QString Stamp(const QDateTime& value);
// Any QVariant by its type (Null, numbers, text, dates).
QString Value(const QVariant& value);
// Typed text made a literal part of a LIKE pattern: its %, _ and [ are
// written as one-character classes, so that they match themselves. The
// caller adds the pattern's own wildcards and renders it with Text.
QString LikeLiteral(const QString& typed);

} // namespace Ado::Sql
