#pragma once
// The voucher's and the deposit receipt's own reads and its work row,
// without widgets: each statement is built and run here, on the print
// connection the voucher hands in. Transactions stay with the voucher.

#include "Ado.h"
#include "Currency.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace VoucherRead {

// The name of the tax office that approved the stamp-duty declaration
// (list 84 of the item details) of a store; nothing when the store has no
// such row. Null reads as empty text; blanks are trimmed.
std::optional<QString> StampOfficeName(Ado::Connection& cn, const QString& store);

// The warranty texts of a warranty-text kind and goods kind: HT_MID_01 to
// HT_MID_03, then HT_BTM_01 to HT_BTM_10, each trimmed; nothing when there
// is no row.
std::optional<QStringList> WarrantyTexts(Ado::Connection& cn, const QString& kind, const QString& goodsKind);

// One terminal's row of the print work table.
struct WorkRow {
    QString terminal;
    QString kanjiName;
    QString plannedDate;    // as printed, or empty
    QString inqNo;
    QString staffName;
    QString storeName;
    QString telNo;
    QString goods[5];       // goods names 1 to 5
    Common::Currency tax, purchase, cash, otherMoney, received, balance;
    QStringList texts;      // the thirteen warranty texts
};

// Replaces the terminal's work row: its old row goes, the new one is added.
// The caller runs both in its transaction.
void ReplaceWorkRow(Ado::Connection& cn, const WorkRow& row);

// The statement the voucher layout's data control reads: the terminal's
// work row.
QString WorkSource(const QString& terminal);

// The cash taken (TH_INCASH_MNY as text) of the latest saved deposit of a
// slip of a store: of the sale group or of the order group, of one saved
// header when key is given; nothing when there is none.
std::optional<QString> DepositCash(Ado::Connection& cn, const QString& store, const QString& inqNo, bool sale,
                                   const QString& key);

} // namespace VoucherRead
