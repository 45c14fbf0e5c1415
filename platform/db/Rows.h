#pragma once
// The rows of one read, handed over one at a time from the open cursor:
// what every record library gives a screen, a control or a report that
// takes rows between its own steps. Eof() tells that no row is current,
// MoveNext() moves on; a default Rows holds no rows (Eof() is true).
// The read's errors reach the caller as they happen (Ado::ComError).

#include "Ado.h"

#include <QString>
#include <QVariant>

namespace Records {

class Rows {
public:
    Rows() = default;
    explicit Rows(Ado::Recordset rows) : m_rows(std::move(rows)), m_open(true) {}

    // Runs one statement on the connection given and holds its rows.
    static Rows Open(Ado::Connection& cn, const QString& statement) { return Rows(cn.Query(statement)); }

    bool Eof() const { return !m_open || m_rows.Eof(); }
    void MoveNext() { m_rows.MoveNext(); }
    int ColumnCount() const { return m_open ? m_rows.FieldCount() : 0; }
    QString ColumnName(int index) const { return m_rows.Fields(index).Name(); }
    // A column of the current row by name (case-insensitive; an unknown name
    // raises) or by its position in the select list.
    Ado::Field Fields(const QString& column) const { return m_rows.Fields(column); }
    Ado::Field Fields(int index) const { return m_rows.Fields(index); }
    QVariant Value(const QString& column) const { return m_rows.Fields(column).Value(); }
    QVariant ValueAt(int index) const { return m_rows.Fields(index).Value(); }
    QVariant Value(int index) const = delete;  // by position: ValueAt
    // The reader's text of a value: Null reads as empty text.
    QString Text(const QString& column) const { return m_rows.Fields(column).Text(); }
    QString Text(int index) const { return m_rows.Fields(index).Text(); }
    bool IsNull(const QString& column) const { return m_rows.Fields(column).IsNull(); }
    bool IsNull(int index) const { return m_rows.Fields(index).IsNull(); }
    void Close();

private:
    Ado::Recordset m_rows;
    bool m_open = false;
};

} // namespace Records
