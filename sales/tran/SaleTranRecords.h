#pragma once
// The records of one sales slip: a header (one RTRANH row), a line (one
// RTRANM row) and a payment history row (one RUKAKEM or RJZANM row). Each
// field mirrors the column of the same name without its table prefix and
// holds what it is given, unchanged. A new record holds empty text, zeros
// (slip key 0 among them) and the zero date-time (1899/12/30 00:00).
// A slip's key (UNIQ_KEY, and the order's key JYUTYU_UNIQ_NO of a delivery)
// is a Common::SlipKey.
//
// Records live in the collections of SaleTran.h and are always handled
// through std::shared_ptr: every holder sees one record, never a copy.

#include "Currency.h"
#include "Dates.h"
#include "Keys.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace SaleTranLib {

using Common::Currency;
using Common::SlipKey;

// The zero date-time: what an unset date holds.
inline QDateTime ZeroDateTime() { return QDateTime(Common::ZeroDate(), QTime(0, 0)); }
inline bool IsZeroDateTime(const QDateTime& d) { return !d.isValid() || d == ZeroDateTime(); }

// SaleTranC2: the slip header.
struct SaleTranC2 {
    QString Key;  // not a column; nothing reads or writes it but its holder

    QDateTime SAKUSEI_DATE = ZeroDateTime();
    QDateTime HN_DAY_UPD_DATE = ZeroDateTime();
    QString HN_DAILY_FLG;
    QDateTime MENTE_DATE = ZeroDateTime();
    QString MENTE_FLG;
    QDateTime TN_DAY_UPD_DATE = ZeroDateTime();
    QString TN_DAILY_FLG;
    QString FREE4_STR;
    QString FREE3_STR;
    QString FREE2_STR;
    QString FREE1_STR;
    qint16 FREE4_CD = 0;
    qint16 FREE3_CD = 0;
    qint16 FREE2_CD = 0;
    qint16 FREE1_CD = 0;
    Currency DUMMY_MNY;
    Currency CSET_MNY;
    Currency MSET_MNY;
    Currency TAX_MNY;
    Currency IDSCT_MNY;
    Currency IDISC_MNY;
    Currency SDISC1_MNY;
    Currency IN_MNY;       // payment lines "71" to "79"
    Currency INCASH_MNY;   // cash ("71")
    Currency INTOTAL_MNY;  // received with the slip ("71" to "89")
    Currency TOTAL_MNY;    // goods total before tax
    QString OTH_NAME;
    QString FRM_NAME;
    QString LNS_NAME;
    QString KUMIAWASE_KBN;
    QString GOODS_KBN;     // "1" eyeglasses, "2" contact lenses, "3" other goods
    QString MTORI_FLG;
    QString SALESMAN_2;
    QString SALESMAN_1;
    QString TANTOU_CD;
    QString HANBAI_KBN;
    QDateTime PLAN_DATE = ZeroDateTime();
    SlipKey JYUTYU_UNIQ_NO{0};
    QDateTime JYUTYU_DATE = ZeroDateTime();
    QString WK_SHOP_CD;
    QString AITE_SHOP_CD;
    QString GYOUMU_CD;
    QDateTime SLIP_DATE = ZeroDateTime();
    QString INQ_NO;
    SlipKey UNIQ_KEY{0};
    QString SHOP_CD;
    QString SHOPSUB_CD;
    QString AITE_SHOPSUB_CD;
    QString WK_SHOPSUB_CD;
};

// SaleTranC4: one slip line.
struct SaleTranC4 {
    QString Key;

    QDateTime SAKUSEI_DATE = ZeroDateTime();
    QDateTime MENTE_DATE = ZeroDateTime();
    QString MENTE_FLG;
    QString NYUKIN_MEMO;
    qint16 NYUKIN_KAISI = 0;
    qint16 NYUKIN_KAISU = 0;
    qint16 NYUKIN_MOTO = 0;
    QString DAILY_FLG;
    QString TAX_KBN;
    QString BUNRUI_CD;
    Currency ADD_MNY;
    Currency SELL_MNY;
    Currency HYOJI_MNY;
    Currency IDSC_MNY;
    Currency SDSC1_MNY;
    Currency STANKA;
    Currency MTANKA;
    Currency JTANKA;
    qint32 QTY = 0;
    QString GOODS_NAME;
    QString GOODS_CD;
    QString MEISAI_CD;
    QString TORI_CD2;
    QString TORI_CD1;   // the stock link books the lines of "01" and "06"
    QString INQ_NO;
    QString GYOUMU_CD;
    qint16 LINE_NO = 0;
    SlipKey UNIQ_KEY{0};
    QString SHOP_CD;
    QString SHOPSUB_CD;
    QString BC_KBN;
    QString SYORI_KBN;  // no column: "1" goods and discounts, "2" tax, "3" payments
    QString SENSYOKU_KBN;
};

// SaleTranC6: one payment on a receivable or on an order.
struct SaleTranC6 {
    QString Key;

    QDateTime SAKUSEI_DATE = ZeroDateTime();
    QDateTime MENTE_DATE = ZeroDateTime();
    QString MENTE_FLG;
    QString TAORE_FLG;
    QString TANTO_CD;
    QString AITE_SHOP_CD;
    Currency TAX_MNY;
    Currency SELL_MNY;
    QDateTime IN_DATE = ZeroDateTime();
    // A value of any kind, or an object: a QVariant holding a QObject* is
    // the object itself and reads back as that same object.
    QVariant INQ_NO;
    qint16 RIREKI_NO = 0;
    SlipKey UNIQ_KEY{0};
    QString SHOP_CD;
    QString SHOPSUB_CD;
};

} // namespace SaleTranLib
