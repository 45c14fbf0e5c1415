#pragma once
// The reads of the goods selection dialogs, on the dialog's connection:
// the search groups of an item, the goods found, the goods taken into the
// goods record, the add-on details of a list and the special processing
// goods. Errors of a read reach the caller, which reports them with its
// connection's errors.

#include "GoodsRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace Ado { class Connection; }

namespace GoodsPickLib {

// A search group of an item (list 51 of the item details).
struct SearchGroup {
    int number = 0;  // D_DETAIL_NO
    QString name;    // D_DETAIL_NM
};
// The search groups of the item (its code formatted "000"), in detail order.
QList<SearchGroup> ReadSearchGroups(Ado::Connection& cn, const QString& itemCd);

// A goods of the search: its display name (the name, then the model name
// and the detail after a blank each when not empty) and code.
struct FoundGoods {
    QString name;
    QString goodsCd;
};
// The goods of the item (its code formatted "000") that are not stopped,
// by name; narrowed by part of the name when nameLike is not empty, and by
// the search group when one is given. Read on a static cursor.
QList<FoundGoods> FindGoods(Ado::Connection& cn, const QString& itemCd, const QString& nameLike,
                            std::optional<int> group);

// Reads the goods (not stopped) into the record, field by field as the
// dialog takes it; false, the record untouched, when there is none.
bool ReadPickedGoods(Ado::Connection& cn, const QString& goodsCd, GoodsRecord& r);

// The number of details of coded list listNo (MITEMDTL), which sizes the
// add-on list.
int ReadDetailCount(Ado::Connection& cn, int listNo);
// The names of the details of coded list listNo (MITEMDTL), in detail order.
QStringList ReadDetailNames(Ado::Connection& cn, int listNo);

// A goods of the special processing: name, purchase and retail price (as
// read) and code.
struct ProcessingGoods {
    QString name;
    QVariant siirePrc;
    QVariant kouriPrc;
    QString goodsCd;
};
// The goods of the major class that system parameter 1180 names (class 0
// when the parameter is missing or not a whole number), not stopped, by
// code. Read on a static cursor.
QList<ProcessingGoods> ReadProcessingGoods(Ado::Connection& cn);

} // namespace GoodsPickLib
