/*
 * Joins the parts of an error into its source, title and message texts; ErrorTitle takes its last
 * word from ProcKindName.
 */
#include "ErrorText.h"

namespace Common {

QString ErrorSource(const QString& object, const QString& procedure)
{
    return object + u'.' + procedure;
}

QString ProcKindName(ProcKind kind)
{
    switch (kind) {
    case ProcKind::Function:
        return QStringLiteral("Function");
    case ProcKind::Event:
        return QStringLiteral("Event");
    case ProcKind::Sub:
        return QStringLiteral("Sub");
    case ProcKind::Method:
        return QStringLiteral("Method");
    case ProcKind::Property:
        return QStringLiteral("Property");
    }
    // Reached only by a value outside the enumerators; ErrorTitle then ends in a blank with no
    // word after it.
    return {};
}

QString ErrorTitle(const QString& object, const QString& procedure, ProcKind kind)
{
    return object + u':' + procedure + u' ' + ProcKindName(kind);
}

QString ErrorMessage(long number, const QString& description, const QString& separator)
{
    return QString::number(number) + separator + description;
}

} // namespace Common
