#pragma once
// Rows handed over one at a time, as their statement delivers them: the
// caller reads the current row, moves on, and may stop at any row. Copies
// share one cursor.

#include "Ado.h"

#include <QString>
#include <QVariant>

namespace CustEntryRecords {

class RowCursor {
public:
    // A cursor over no rows.
    RowCursor() = default;
    explicit RowCursor(Ado::Recordset rows) : m_rows(std::move(rows)), m_open(true) {}

    // True after the last row, and for a cursor over no statement.
    bool Eof() const { return !m_open || m_rows.Eof(); }
    void MoveNext() { m_rows.MoveNext(); }
    // The columns of the current row, by name (an unknown name raises) or
    // by position in the select list.
    Ado::Field Fields(const QString& column) const { return m_rows.Fields(column); }
    Ado::Field Fields(int index) const { return m_rows.Fields(index); }
    QVariant Value(const QString& column) const { return m_rows.Value(column); }
    void Close();

private:
    Ado::Recordset m_rows;
    bool m_open = false;
};

} // namespace CustEntryRecords
