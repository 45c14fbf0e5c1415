/*
 * Reads a report's source query through a recordset and copies each row's values into a map,
 * replacing same-named keys and leaving others.
 */
#include "ReportRows.h"

namespace Platform::Reports {

ReportRows ReportRows::Open(Ado::Connection& connection, const QString& source)
{
    return ReportRows(connection.Query(source));
}

void ReportRows::LoadInto(QHash<QString, QVariant>& fields) const
{
    for (int i = 0; i < m_rs.FieldCount(); ++i) {
        const Ado::Field f = m_rs.Fields(i);
        fields.insert(f.Name().toUpper(), f.Value());
    }
}

} // namespace Platform::Reports
