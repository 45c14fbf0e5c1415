#pragma once
// The matching-customer list's rows, read from the list statement of the
// search on the connection the list comes from, and handed to the list
// window one at a time: the window adds a row, then asks for the next, and
// may stop between any two.

#include "Ado.h"
#include "Keys.h"

#include <QDate>
#include <QString>

namespace HitListLib {

// One customer as the list shows it.
struct HitRow {
    QString customMei;
    int sex = 0;
    QString homeTel;
    QDate birth;
    QString customerNo;
    QString storeNm;
    QString storeNo;
    QString inqNo;
    Common::CustomerKey key; // empty when the row carries none
    QString karuteNo;
};

// The list's rows, from the current one on. An object made empty holds no
// read (isOpen() false).
class HitRows {
public:
    HitRows() = default;
    bool isOpen() const;
    bool atEnd() const;
    // The current row.
    HitRow row() const;
    void next();
    void close();

private:
    friend HitRows ReadFirstPage(Ado::Connection&, const QString&, long, int);
    friend HitRows ReadRest(Ado::Connection&, const QString&, int);
    explicit HitRows(Ado::Recordset rs);
    Ado::Recordset m_rs;
};

// The rows of the list's first page for `count` matches: the first page
// (FirstPage) when there are many, otherwise the whole list in its order.
HitRows ReadFirstPage(Ado::Connection& cn, const QString& listSql, long count, int rows);
// The rest of a list whose first `shown` rows are shown already: the whole
// list in the order of orderedSql (the list statement in its order), after
// those rows.
HitRows ReadRest(Ado::Connection& cn, const QString& orderedSql, int shown);

// The number of matches, from the first row of the count statement.
// Raises (Platform::ComError) when the statement fails.
long ReadCount(Ado::Connection& cn, const QString& countSql);

// The single match of a list of one.
struct OneHit {
    bool found = false;
    Common::CustomerKey key; // empty when the row carries none
    QString storeNo;
};
// The first row of the list in its order.
OneHit ReadOneHit(Ado::Connection& cn, const QString& listSql);

} // namespace HitListLib
