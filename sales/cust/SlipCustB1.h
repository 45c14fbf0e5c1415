#pragma once
// SlipCustB1: the slip-side reads of the sales tables that the slip
// customer header (SlipCustU1) runs on its own connection, and the state
// the header and these reads share. The header owns one SlipCustB1, sets
// its members when it starts and when the host hands over the slip, and
// passes it on; nothing here is per thread or global.
//
// The reads write nothing to the database. They fill the shared slip
// records (SaleTran.h) and the members below.
//
// Chains across shops. A slip number ties the slips of one transaction
// chain together, and a chain may reach into other shops: an order
// delivered in another shop, a receivable of another shop, a return of a
// sale of any date. The look-ups that find the first row of a chain search
// by number alone (PufGetJzan with an empty shop, PufGetUkake, PrfGetTranH,
// the order and sale lines of PrfGetTranM). When such a look-up finds rows
// of more than one shop under the number, the number is ambiguous: nothing
// is copied and the slip is refused with kMsgSeveralShops (the text of
// "50002" with a line saying that several shops use the number). Once the
// first row is found, the reads that follow name its shop ("00" sub-shop)
// and key. A "first row" is always the first in key order.
//
// Values read: a Null column gives the empty value of the target (empty
// text, 0, the zero date); other values are taken with the blanks around
// them removed and converted to the target's type.
//
// Failures: every read traps the errors of its own body, shows the
// database error ("11001", source "SlipCust.<read>") and answers its
// failure value; what it had copied before the error stays.

#include "Currency.h"
#include "Keys.h"
#include "SaleTran.h"

#include <QDate>
#include <QString>

#include <memory>

namespace Ado { class Connection; }

namespace SlipCustCtl {

using Common::Currency;

// "該当する伝票がありません。" followed by the line that several shops use
// the number: a look-up by number alone found rows of more than one shop.
inline const QString kMsgSeveralShops = QStringLiteral("50060");

class SlipCustB1 {
public:
    SlipCustB1();
    ~SlipCustB1();
    SlipCustB1(const SlipCustB1&) = delete;
    SlipCustB1& operator=(const SlipCustB1&) = delete;

    // ---- State, set by the header control ----
    std::shared_ptr<SaleTranLib::SaleTranC1> puob_TranH;       // the slip's header collection
    std::shared_ptr<SaleTranLib::SaleTranC3> puob_TranM;       // its lines
    std::shared_ptr<SaleTranLib::SaleTranC5> puob_NyukinHist;  // its payment history
    // The header's own open connection: every read below runs on it.
    std::shared_ptr<Ado::Connection> puob_Conn;
    // The shop whose slips are looked up: the terminal's shop, switched to
    // the shop of an order or receivable of another shop by PufGetJzan,
    // PufGetUkake and PrfGetTranH; the header puts it back to
    // pust_TermShopCd when it clears its fields or an entry fails.
    QString pust_ShopCd;
    QString pust_TermShopCd;  // the terminal's own shop ("termcd"), never changed
    QDate pust_Kihyobi;       // the business date

    // The slip-side customer (RINQ) last read by PufGetInq; kept when a
    // later read finds none.
    QString pust_KanaName;
    QString pust_KanjiName;
    QString pust_HomeTelNo;
    QString pust_RenrakuTelNo;
    qint16 puin_Sex = 0;
    qint16 puin_Age = 0;
    Common::CustomerKey pudb_CubsUniqKey;  // no key for Null

    // ---- Reads of the module ----
    // Gyoumu: the business kind as decimal text without a leading zero
    // ("1" sale ... "6" order cancellation, "23", "24"; "4" and "7" where
    // the entry asks about payments and order cancellations).

    // True when no transaction of a kind that conflicts with Gyoumu exists
    // for the number at ShopCd; MsgNo then becomes empty. False when one
    // exists: MsgNo becomes "50029" to "50033" for the kinds that name one
    // (the earliest conflicting slip by key decides) and is otherwise left
    // as passed; also false on a database error (MsgNo left as passed).
    bool PufTranChk(const QString& Gyoumu, const QString& ShopCd, const QString& InqNo, QString& MsgNo);

    // Whether the number has a slip-side customer at any shop: the check
    // that refuses a typed number for a new slip ("50001"). False on an
    // error (shown).
    bool PufInqUsed(const QString& InqNo);

    // Reads the slip-side customer of a number into the customer members:
    // the row of ShopCd when that shop has one, else the row of the one
    // shop that has the number. True when read (MsgNo empty). False with
    // MsgNo "50002" when no shop has the number, kMsgSeveralShops when
    // shops other than ShopCd have it, unchanged on an error (shown).
    bool PufGetInq(const QString& ShopCd, const QString& InqNo, QString& MsgNo);

    // The open order (RJZANH) of the number into item 1 of puob_TranH
    // (added when the collection is empty), at ShopCd or, for an empty
    // ShopCd, at any shop. 0 read; 1 no order; -1 refused or failed, the
    // message shown: "50007" the order is closed (deliveries, payments and
    // cancellations), kMsgSeveralShops orders of several shops, or a
    // database error. An order of another shop than the terminal's sets
    // AITE_SHOP_CD and pust_ShopCd to that shop.
    qint32 PufGetJzan(const QString& Gyoumu, const QString& ShopCd, const QString& InqNo);

    // Appends the payments on the number's order at ShopCd ("00"), by
    // history number. True when at least one was appended.
    bool PufGetJzanM(const QString& ShopCd, const QString& InqNo);

    // Finds the receivable (RUKAKEH) of the number at any shop (for Gyoumu
    // "3", of the business date). True with UniqKey its key; a receivable
    // of another shop than the terminal's switches pust_ShopCd to it.
    // False when none (MsgNo left as passed), with MsgNo kMsgSeveralShops
    // when receivables of several shops hold the number, or on an error
    // (shown; MsgNo left as passed). ShopCd is not used.
    bool PufGetUkake(const QString& Gyoumu, const QString& ShopCd, const QString& InqNo,
                     Common::SlipKey& UniqKey, QString& MsgNo);

    // Appends the payments on the receivable ShopCd/"00"/UniqKey, by
    // history number; Adjust is taken off the amount of history row 1.
    // True when at least one was appended.
    bool PufGetUkakeM(const QString& ShopCd, const Common::SlipKey& UniqKey, Currency Adjust);

    // The class of a line by its detail code: "1" goods and discounts (1 to
    // 9, 51, 52), "2" tax (61), "3" payments and adjustments (62, 70 to 89,
    // 91); empty for any other code or one that is not numeric.
    static QString PufGetSyoriKbn(const QString& MeisaiCd);

    // Numbers LINE_NO of puob_TranM from 1 within each class "1", "2",
    // "3", in collection order. A line without a class keeps its number.
    void PusSetLineNo();

    // ---- Loads of an earlier transaction for the header control ----
    // Gyoumu here: the header's business kind number (1..6, 23, 24);
    // Syori_kbn: 0 new, 1 correction, 2 deletion.

    // Loads the earlier slip header of InqNo (trimmed) into item 1 of
    // puob_TranH. 0 loaded (MsgNo empty); 1 no such slip ("50002") or
    // slips of several shops match (kMsgSeveralShops); 2 the daily update
    // has processed it ("50042"); -1 failure, shown (MsgNo unchanged).
    // Nothing of the slip is touched unless the result is 0.
    qint16 PrfGetTranH(qint16 Gyoumu, qint16 Syori_kbn, const QString& InqNo, QString& MsgNo);

    // Locks the slip number for this terminal (table "DENPYO"): the lock
    // service's answer, -2 when another terminal holds it.
    qint16 prf_DenpyoLock(const QString& InqNo);

    // The goods total (detail codes "0x") of the loaded slip (item 1 of
    // puob_TranH at pust_ShopCd) for a tax kind; 0 when none or on a
    // failure (not shown).
    Currency prf_GetSellSum(qint32 TaxKbn);

    // The total of the payment history loaded.
    Currency prf_NyukinSum() const;

    // Empties puob_TranH.
    void prs_ClearTranH();

    // Appends the lines the slip starts from (RTRANM) to puob_TranM, gives
    // each its class, renumbers by class, converts the detail codes of a
    // new return and of a new or corrected delivery, and counts the
    // protected payment lines of a delivery into LockCount. 0 loaded (MsgNo
    // empty); 1 no line ("50002") or the order or sale lines of several
    // shops match (kMsgSeveralShops); -1 failure, shown (MsgNo "50002").
    // On 1 nothing is touched, LockCount included.
    qint16 PrfGetTranM(qint16 Gyoumu, qint16 Syori_kbn, qint32& LockCount, QString& MsgNo);
};

} // namespace SlipCustCtl
