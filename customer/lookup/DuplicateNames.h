#pragma once
// The customers registered under a name, for the duplicate-name check:
// live customers whose kana name is the searched one (runs of blanks made
// one, trimmed) and, when a kanji name is given, whose kanji name is it.

#include <QString>

#include <functional>

namespace Ado { class Connection; }

namespace CustLookupLib {

// Every run of CompChar in OrgStr collapsed to one.
QString StrCompress_2(const QString& OrgStr, const QString& CompChar);

// The search statement for the names, as sent; atShop: the store column
// holds the area name (a shop terminal).
QString DuplicateNameStatement(const QString& kanaMei, const QString& customMei, bool atShop);

struct DuplicateName {
    QString customerNo;
    QString kana;
    qint64 sex = 0;
    QString homeTel;
    QString storeNm;
    QString uniqueKey;
    qint64 storeNo = 0;
};

// Hands each customer found to `each`, in the order read. A sex or store
// number that is no whole number raises a type mismatch at its row, after
// the rows before it were handed over.
void ReadDuplicateNames(Ado::Connection& cn, const QString& kanaMei, const QString& customMei, bool atShop,
                        const std::function<void(const DuplicateName&)>& each);

} // namespace CustLookupLib
