#pragma once
// The rendering rules of the customer writers: how each argument of a
// statement builder becomes a literal of the statement text. Every literal
// comes from the database layer's renderer (Ado::Sql); the rules decide
// only whether a value is written and in which form.
//
//   Store      'text' (quotes doubled); '' for empty
//   Key        a whole number; anything else, and no customer key, raises
//   Long       a 32-bit number
//   Date       'yyyy/mm/dd' when the text is a date, else Null
//   Code       'trimmed text' when the text is numeric, else Null
//   Number     the number written canonically ("1,200" -> 1200), else Null
//   Whole      rounded half away from zero, else Null
//   Text       'trimmed text' when not blank, else Null
//   Untrimmed  'text with its blanks' when not blank, else Null
//   Kept       'text with its blanks' when not empty, else Null
//   Side       1, 2 or 3 (the numeric value made whole), else Null
//   Raw        an SQL literal given by the caller (quoted text, number or
//              Null), re-rendered; empty gives Null; anything else raises
//   Stamp      'yyyy/mm/dd hh:mm:ss' of the clock, taken now

#include "Keys.h"

#include <QString>

namespace CustUpdateLib::Render {

QString Store(const QString& value);
QString Key(const QString& value);
QString Key(Common::CustomerKey key);
QString Long(qint32 value);
QString Date(const QString& value);
QString Code(const QString& value);
QString Number(const QString& value);
QString Whole(const QString& value);
QString Text(const QString& value);
QString Untrimmed(const QString& value);
QString Kept(const QString& value);
QString Side(const QString& value);
QString Raw(const QString& value);
QString Stamp();

// An SQL literal as a caller writes one: a quoted text with its quotes
// doubled, a number, or Null (any case). Answers the literal re-rendered;
// raises Platform::ComError (errInvalidArgument) for anything else.
QString Literal(const QString& value);

} // namespace CustUpdateLib::Render
