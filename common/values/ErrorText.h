#pragma once
// The two texts by which errors are reported.

#include <QString>

namespace Common {

// The kind of procedure named in a message-box title.
enum class ProcKind { Function, Event, Sub, Method, Property };

// Source of a database error: object and procedure joined by a full stop
// ("CondView.prs_CreateSQLparamFG").
QString ErrorSource(const QString& object, const QString& procedure);

// Title of the box that shows an unexpected error: object, colon, procedure,
// blank, kind ("CustEntryF1:prs_Update Function").
QString ErrorTitle(const QString& object, const QString& procedure, ProcKind kind);

// The kind's word ("Function", "Event", "Sub", "Method", "Property").
QString ProcKindName(ProcKind kind);

// The text of such a box: error number, separator, description
// ("13 : 型が一致しません。"; some boxes use ":" with no blanks).
QString ErrorMessage(long number, const QString& description, const QString& separator = QStringLiteral(" : "));

} // namespace Common
