#pragma once
// The rows of a report's data source, without widgets: the report names a
// connection and the statement of its source; the rows are read here and
// handed to the run one at a time.

#include "Ado.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace Platform::Reports {

class ReportRows {
public:
    ReportRows() = default;
    // Runs the source statement on the connection.
    static ReportRows Open(Ado::Connection& connection, const QString& source);

    bool Eof() const { return m_rs.Eof(); }
    void MoveNext() { m_rs.MoveNext(); }
    // Puts the current row's values into fields, keyed by column name in
    // upper case.
    void LoadInto(QHash<QString, QVariant>& fields) const;

private:
    explicit ReportRows(Ado::Recordset rs) : m_rs(std::move(rs)) {}
    Ado::Recordset m_rs;
};

} // namespace Platform::Reports
