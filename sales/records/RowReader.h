#pragma once
// The rows of one read, handed to the caller one at a time, so that a
// caller that does its own work between rows (fills a list, stops at an
// error) sees each row as the database hands it over.
//
//   SlipRecords::RowReader rows = SlipRecords::OpenSaleKinds(cn);
//   while (rows.next()) add(rows.text(1), rows.text(0));
//   rows.close();

#include "Ado.h"

#include <QString>
#include <QVariant>

namespace SlipRecords {

class RowReader {
public:
    explicit RowReader(Ado::Recordset rows);

    // Moves to the next row (the first on the first call): false when no
    // row is left. Errors of the read reach the caller.
    bool next();
    // The current row's column at a position of the select list, or by name.
    QString text(int column) const { return m_rows.Fields(column).Text(); }
    QString text(const QString& column) const { return m_rows.Fields(column).Text(); }
    bool isNull(int column) const { return m_rows.Fields(column).IsNull(); }
    QVariant value(int column) const { return m_rows.Fields(column).Value(); }
    QVariant value(const QString& column) const { return m_rows.Fields(column).Value(); }
    void close();

private:
    Ado::Recordset m_rows;
    bool m_started = false;
};

} // namespace SlipRecords
