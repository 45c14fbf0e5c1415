#pragma once
// The customer search of the list program: its statement and count (their
// own columns, condition order and spacing), the count, the keys of the
// matches in the list's order and the rows of a page of them.

#include "Ado.h"
#include "Keys.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace CustSearchRecords {

// The conditions of one search, as the search screen hands them to the
// search class.
struct SearchConditions {
    int Menu = 0;
    int Proc = 0;
    QString InqNo;
    QString BirthMD;   // "mmdd" or empty
    QString BirthDT;   // "YYYY/MM/DD" or empty
    QString KanaMei;
    QString KanjMei;
    QString CstmMei;
    QString TelKey;
    QString CstmNo;
    QString Tenpo;
    QString TaTenpo;
    bool TaTenSrc = false;
    QString FrameNo;   // trimmed
    int Sex = 0;       // 0 any, 1 male, 2 female
};

// The search statement (without its order) and its count twin. A frame
// article number while no goods kind of frames is set up (or one that is no
// number, which is left out) leaves nothing after the goods kind's "=": the
// database refuses the statement, and the search reports its error.
struct SearchStatements {
    QString search;
    QString count;
};

SearchStatements MakeSearchStatements(const SearchConditions& c, const QString& ownStore, const QString& frameKbn);

// The first column of the count statement's row, 0 when it gives none.
long ReadListCount(Ado::Connection& cn, const QString& countSql);
// Whether the count statement gives a row, and its count.
bool ReadListCount(Ado::Connection& cn, const QString& countSql, long& count);

// The keys of the search statement's matches in the list's order.
QList<Common::CustomerKey> ReadListKeys(Ado::Connection& cn, const QString& searchSql);

// The search statement's rows of the customers of keys (the conditions
// chose them already), each handed over as its columns' values in the
// statement's order.
void ReadListRows(Ado::Connection& cn, const QString& searchSql, const QList<Common::CustomerKey>& keys,
                  const std::function<void(const QVector<QVariant>&)>& each);

} // namespace CustSearchRecords
