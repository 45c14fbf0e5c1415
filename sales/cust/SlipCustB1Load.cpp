// Loading an earlier transaction into the slip: its header (RTRANH), its
// lines (RTRANM), the slip lock and the totals the payment entry needs.
#include "SlipCustB1.h"

#include "RecordLock.h"
#include "SlipCustB1Detail.h"
#include "SysValues.h"

#include <QList>
#include <QSet>

#include <optional>

namespace SlipCustCtl {

using namespace detail;
using Ado::Sql::Text;
using SaleTranLib::SaleTranC2;
using SaleTranLib::SaleTranC4;

namespace {

// The copy of an RTRANH row into a header (item 1 of the slip).
void copyHeaderRow(const Row& r, SaleTranC2& t)
{
    t.INQ_NO = r.text("TH_INQ_NO");
    t.GYOUMU_CD = r.text("TH_GYOUMU_CD");
    t.HANBAI_KBN = r.text("TH_HANBAI_KBN");
    t.TANTOU_CD = r.text("TH_TANTOU_CD");
    t.SALESMAN_1 = r.text("TH_SALESMAN_1");
    t.SALESMAN_2 = r.text("TH_SALESMAN_2");
    t.MTORI_FLG = r.text("TH_MTORI_FLG");
    t.GOODS_KBN = r.text("TH_GOODS_KBN");
    t.KUMIAWASE_KBN = r.text("TH_KUMIAWASE_KBN");
    t.LNS_NAME = r.text("TH_LNS_NAME");
    t.FRM_NAME = r.text("TH_FRM_NAME");
    t.OTH_NAME = r.text("TH_OTH_NAME");
    t.FREE1_STR = r.text("TH_FREE1_STR");
    t.FREE2_STR = r.text("TH_FREE2_STR");
    t.FREE3_STR = r.text("TH_FREE3_STR");
    t.FREE4_STR = r.text("TH_FREE4_STR");
    t.TN_DAILY_FLG = r.text("TH_TN_DAILY_FLG");
    t.MENTE_FLG = r.text("TH_MENTE_FLG");
    t.HN_DAILY_FLG = r.text("TH_HN_DAILY_FLG");
    // A Null date becomes the zero date. Text that neither date form can read raises a type
    // mismatch, which the trap of PrfGetTranH turns into -1 while the slip is still untouched.
    t.SLIP_DATE = r.date("TH_SLIP_DATE");
    t.JYUTYU_DATE = r.date("TH_JYUTYU_DATE");
    t.PLAN_DATE = r.date("TH_PLAN_DATE");
    t.TN_DAY_UPD_DATE = r.date("TH_TN_DAY_UPD_DATE");
    t.MENTE_DATE = r.date("TH_MENTE_DATE");
    t.HN_DAY_UPD_DATE = r.date("TH_HN_DAY_UPD_DATE");
    t.SAKUSEI_DATE = r.date("TH_SAKUSEI_DATE");
    // The keys pass through a double on the way to SlipKey, so a Null key arrives as 0.0 and not
    // as an error.
    t.UNIQ_KEY = Common::SlipKey::fromDouble(r.dbl("TH_UNIQ_KEY"));
    t.JYUTYU_UNIQ_NO = Common::SlipKey::fromDouble(r.dbl("TH_JYUTYU_UNIQ_NO"));
    t.TOTAL_MNY = r.cur("TH_TOTAL_MNY");
    t.INTOTAL_MNY = r.cur("TH_INTOTAL_MNY");
    t.INCASH_MNY = r.cur("TH_INCASH_MNY");
    t.IN_MNY = r.cur("TH_IN_MNY");
    t.SDISC1_MNY = r.cur("TH_SDISC1_MNY");
    t.IDISC_MNY = r.cur("TH_IDISC_MNY");
    t.IDSCT_MNY = r.cur("TH_IDSCT_MNY");
    t.TAX_MNY = r.cur("TH_TAX_MNY");
    t.MSET_MNY = r.cur("TH_MSET_MNY");
    t.CSET_MNY = r.cur("TH_CSET_MNY");
    t.DUMMY_MNY = r.cur("TH_DUMMY_MNY");
    t.FREE1_CD = r.int16("TH_FREE1_CD");
    t.FREE2_CD = r.int16("TH_FREE2_CD");
    t.FREE3_CD = r.int16("TH_FREE3_CD");
    t.FREE4_CD = r.int16("TH_FREE4_CD");
}

// The copy of an RTRANM row into a line; SHOP_CD and SYORI_KBN are the
// caller's.
void copyLineRow(const Row& r, SaleTranC4& l)
{
    l.TORI_CD1 = r.text("TM_TORI_CD1");
    l.TORI_CD2 = r.text("TM_TORI_CD2");
    l.MEISAI_CD = r.text("TM_MEISAI_CD");
    l.BC_KBN = r.text("TM_BC_KBN");
    l.GOODS_CD = r.text("TM_GOODS_CD");
    l.GOODS_NAME = r.text("TM_GOODS_NAME");
    l.BUNRUI_CD = r.text("TM_BUNRUI_CD");
    l.TAX_KBN = r.text("TM_TAX_KBN");
    l.DAILY_FLG = r.text("TM_DAILY_FLG");
    l.NYUKIN_MEMO = r.text("TM_NYUKIN_MEMO");
    l.SENSYOKU_KBN = r.text("TM_SENSYOKU_KBN");
    // For these three a Null gives "0" where the other text columns give empty text. A column that
    // holds blanks is not Null and still comes out empty.
    l.GYOUMU_CD = r.text("TM_GYOUMU_CD", QStringLiteral("0"));
    l.INQ_NO = r.text("TM_INQ_NO", QStringLiteral("0"));
    l.MENTE_FLG = r.text("TM_MENTE_FLG", QStringLiteral("0"));
    l.LINE_NO = r.int16("TM_LINE_NO");
    l.NYUKIN_MOTO = r.int16("TM_NYUKIN_MOTO");
    l.NYUKIN_KAISU = r.int16("TM_NYUKIN_KAISU");
    l.NYUKIN_KAISI = r.int16("TM_NYUKIN_KAISI");
    l.QTY = r.int32("TM_QTY");
    l.JTANKA = r.cur("TM_JTANKA");
    l.MTANKA = r.cur("TM_MTANKA");
    l.STANKA = r.cur("TM_STANKA");
    l.SDSC1_MNY = r.cur("TM_SDSC1_MNY");
    l.IDSC_MNY = r.cur("TM_IDSC_MNY");
    l.HYOJI_MNY = r.cur("TM_HYOJI_MNY");
    l.SELL_MNY = r.cur("TM_SELL_MNY");
    l.ADD_MNY = r.cur("TM_ADD_MNY");
    l.UNIQ_KEY = Common::SlipKey::fromDouble(r.dbl("TM_UNIQ_KEY"));
    l.MENTE_DATE = r.date("TM_MENTE_DATE");
    l.SAKUSEI_DATE = r.date("TM_SAKUSEI_DATE");
}

} // namespace

qint16 SlipCustB1::PrfGetTranH(qint16 Gyoumu, qint16 Syori_kbn, const QString& InqNo, QString& MsgNo)
{
    try {
        // The shop is taken before the search because a loaded delivery of kind "23" changes
        // pust_ShopCd at the end of this method.
        const QString shop = Text(pust_ShopCd);
        const QString kihyobi = Ado::Sql::Date(pust_Kihyobi);
        QString filter;
        switch (Gyoumu) {
        case 1:
        case 2:
            filter = QStringLiteral(" AND  TH_SHOP_CD = ") + shop + QStringLiteral(" AND  TH_SLIP_DATE = ") + kihyobi +
                     QStringLiteral(" AND  TH_GYOUMU_CD = ") + (Gyoumu == 1 ? QStringLiteral("'01'") : QStringLiteral("'02'"));
            break;
        case 3:
        // The shop is left out of the condition, so a delivery is found wherever it was booked,
        // and the business date narrows the search instead. The check for several shops below
        // matters for the cases without a shop.
        case 23:
            filter = QStringLiteral(" AND  TH_SLIP_DATE = ") + kihyobi + QStringLiteral(" AND  (TH_GYOUMU_CD IN ('03','23'))");
            break;
        case 4:
        case 24:
            filter = QStringLiteral(" AND  (TH_GYOUMU_CD IN ('01','03'))");
            break;
        case 5:
            // A correction or deletion looks for the return itself, booked on the business date. A
            // new return looks for the sale or delivery being returned, which may be of any date.
            if (Syori_kbn == 1 || Syori_kbn == 2)
                filter = QStringLiteral(" AND  TH_SHOP_CD = ") + shop + QStringLiteral(" AND TH_SLIP_DATE = ") + kihyobi +
                         QStringLiteral(" AND TH_GYOUMU_CD = '05'");
            else if (Syori_kbn == 0)
                filter = QStringLiteral(" AND  TH_SHOP_CD = ") + shop + QStringLiteral(" AND  (TH_GYOUMU_CD IN ('01','03'))");
            break;
        default:
            break;
        }
        // The order makes the first row, the one that is loaded, the same on each run when a
        // number has several slips in one shop.
        Ado::Recordset rs = Conn(puob_Conn).Query(
            QStringLiteral(" SELECT * FROM RTRANH ") + QStringLiteral(" WHERE  TH_INQ_NO = ") + Text(InqNo) + filter +
            QStringLiteral(" ORDER BY TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY"));
        if (rs.Eof()) {
            MsgNo = QStringLiteral("50002");
            return 1;
        }

        const Row r{rs};
        // The daily update blocks the kinds that look for a slip of the business date. A new
        // return (Gyoumu 5, Syori_kbn 0) and payments start from a slip of any date, so a
        // processed one is accepted there.
        const bool dailyCheck = Gyoumu == 1 || Gyoumu == 2 || Gyoumu == 3 || Gyoumu == 23 || (Gyoumu == 5 && Syori_kbn != 0);
        // Null and "0" both mean not yet processed; any other text, an empty one included, counts
        // as processed.
        const bool processed = !r.isNull("TH_TN_DAILY_FLG") && r.text("TH_TN_DAILY_FLG") != QLatin1String("0");
        // The row goes into a local record first, so a conversion error or a refusal further down
        // leaves puob_TranH as it was.
        SaleTranC2 read;
        copyHeaderRow(r, read);
        // Row is a view on the recordset's current row, so these two values must be taken before
        // the loop below moves on.
        const QString rowShop = r.raw("TH_SHOP_CD");
        const QString aiteShop = r.text("TH_AITE_SHOP_CD");

        // Slips of the number at more than one shop: which chain is meant
        // cannot be told, so none is loaded.
        for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
            if (Row{rs}.raw("TH_SHOP_CD") != rowShop) {
                rs.Close();
                MsgNo = kMsgSeveralShops;
                return 1;
            }
        }
        rs.Close();

        // This comes after the shop check, so a number that is both ambiguous and processed is
        // refused with kMsgSeveralShops and 1, not with "50042" and 2.
        if (dailyCheck && processed) {
            MsgNo = QStringLiteral("50042");
            return 2;
        }

        prs_ClearTranH();
        if (puob_TranH->Count() == 0)
            puob_TranH->Add();
        SaleTranC2& t = *puob_TranH->Item(1);
        // The assignment of the whole record would overwrite the collection key and the sub-shop
        // codes, which copyHeaderRow does not fill. They are saved from the newly added item and
        // put back.
        const SaleTranC2 kept = t;
        t = read;
        t.Key = kept.Key;
        t.SHOPSUB_CD = kept.SHOPSUB_CD;
        t.AITE_SHOPSUB_CD = kept.AITE_SHOPSUB_CD;
        t.WK_SHOPSUB_CD = kept.WK_SHOPSUB_CD;
        // The slip is written under the terminal's shop, whichever shop the row came from; the
        // shop searched is kept as the partner shop.
        t.SHOP_CD = pust_TermShopCd;
        t.WK_SHOP_CD = pust_TermShopCd;
        t.AITE_SHOP_CD = pust_ShopCd;
        // A delivery of another shop's order: the reads that follow look in
        // the shop where the order was taken.
        if (read.GYOUMU_CD == QLatin1String("23")) {
            t.AITE_SHOP_CD = aiteShop;
            // PrfGetTranM and prf_GetSellSum build their conditions from pust_ShopCd, so the
            // header must be loaded before they run. With a partner shop "02" in the row, both
            // then search shop "02".
            pust_ShopCd = aiteShop;
        }
        MsgNo.clear();
        return 0;
    } catch (...) {
        // ReportTrapped rethrows the exception in flight to read it, so it can be called only from
        // inside a catch block.
        ReportTrapped(puob_Conn.get(), "PrfGetTranH");
        return -1;
    }
}

qint16 SlipCustB1::prf_DenpyoLock(const QString& InqNo)
{
    // There is no trap here, unlike in the reads: an exception from the lock service goes on to
    // the caller.
    Outside::RecordLock lock;
    return lock.LockRecord(QStringLiteral("DENPYO"), InqNo);
}

Currency SlipCustB1::prf_GetSellSum(qint32 TaxKbn)
{
    try {
        // The key comes from item 1, so PrfGetTranH must have loaded a header; otherwise the
        // result depends on what item 1 gives, and an exception ends in 0.
        const Common::SlipKey key = puob_TranH->Item(1)->UNIQ_KEY;
        Ado::Recordset rs = Conn(puob_Conn).Query(
            QStringLiteral(" SELECT SUM(TM_SELL_MNY) ") + QStringLiteral(" FROM   RTRANM") +
            QStringLiteral(" WHERE  TM_SHOP_CD = ") + Text(pust_ShopCd) +
            QStringLiteral("   AND  TM_SHOPSUB_CD = ") + Text(QStringLiteral("00")) +
            QStringLiteral("   AND  TM_UNIQ_KEY = ") + Ado::Sql::Key(key) +
            QStringLiteral("   AND  TM_TAX_KBN  = ") + Text(QString::number(TaxKbn)) +
            QStringLiteral("   AND  TM_MEISAI_CD  LIKE '0%'"));
        // A SUM over no rows still returns one row, holding Null, so the test for the end alone
        // would not catch a slip without goods of this tax kind.
        if (rs.Eof() || rs.Fields(0).IsNull())
            return {};
        return Currency::CCur(Common::Trim(rs.Fields(0).Text()));
    } catch (...) {
        // The connection's errors are cleared because ReportTrapped shows whatever the connection
        // holds, and a later failure would otherwise list this one too.
        if (puob_Conn)
            puob_Conn->errors().Clear();
        return {};
    }
}

Currency SlipCustB1::prf_NyukinSum() const
{
    Currency sum;
    for (qint32 i = 1; i <= puob_NyukinHist->Count(); ++i)
        sum += puob_NyukinHist->Item(i)->SELL_MNY;
    return sum;
}

void SlipCustB1::prs_ClearTranH()
{
    // Items count from 1 and move down after a removal, so taking out item 1 until none is left
    // empties the collection.
    while (puob_TranH->Count() > 0)
        puob_TranH->Remove(1);
}

qint16 SlipCustB1::PrfGetTranM(qint16 Gyoumu, qint16 Syori_kbn, qint32& LockCount, QString& MsgNo)
{
    try {
        const SaleTranC2& h = *puob_TranH->Item(1);
        const QString inq = Text(h.INQ_NO);
        // The condition for a slip that reads back its own lines, such as a deletion of a delivery
        // or a correction of a return. The cases below replace it where the lines come from the
        // earlier slips of the number.
        const QString ownSlip = QStringLiteral(" WHERE TM_SHOP_CD = ") + Text(pust_ShopCd) +
                                QStringLiteral("   AND TM_SHOPSUB_CD = ") + Text(QStringLiteral("00")) +
                                QStringLiteral("   AND TM_UNIQ_KEY = ") + Ado::Sql::Key(h.UNIQ_KEY);
        const bool delivery = Gyoumu == 3 || Gyoumu == 23;
        QString condition = ownSlip;
        // The slip kinds the chain starts from, where the lines are looked
        // up by number across shops: they must all be of one shop.
        QStringList startKinds;
        if (delivery && (Syori_kbn == 0 || Syori_kbn == 1)) {
            condition = QStringLiteral(" WHERE (TM_GYOUMU_CD IN ('02','07'))") + QStringLiteral("   AND  TM_INQ_NO = ") + inq;
            // Kind "07" lines are read but do not count for the shop check. An order "02" in shop
            // "01" with "07" lines in shop "02" is loaded; "02" lines in both shops are refused.
            startKinds = {QStringLiteral("02")};
        } else if (Gyoumu == 5 && Syori_kbn == 0) {
            condition = QStringLiteral(" WHERE (TM_GYOUMU_CD IN ('01','03','23','04','24'))") +
                        QStringLiteral("   AND  TM_INQ_NO = ") + inq;
            // Kinds "04" and "24" are read along with the sale or delivery, but may lie in another
            // shop without making the number ambiguous.
            startKinds = {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("23")};
        } else if (Gyoumu == 6) {
            condition = QStringLiteral(" WHERE (TM_GYOUMU_CD IN ( '02','07'))") + QStringLiteral("   AND  TM_INQ_NO = ") + inq;
            startKinds = {QStringLiteral("02")};
        }
        // The sort decides the new line numbers, since PusSetLineNo counts in collection order:
        // the lines of kind "02" come before those of "07", each kind by its old line number.
        Ado::Recordset rs = Conn(puob_Conn).Query(
            QStringLiteral(" SELECT * FROM RTRANM") + condition +
            QStringLiteral(" ORDER BY TM_GYOUMU_CD, TM_LINE_NO , TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY"));
        if (rs.Eof()) {
            MsgNo = QStringLiteral("50002");
            return 1;
        }
        // The lines wait in a list until the shops are checked, so a refusal leaves puob_TranM
        // unchanged.
        QList<SaleTranC4> lines;
        QSet<QString> startShops;
        for (; !rs.Eof(); rs.MoveNext()) {
            const Row r{rs};
            SaleTranC4 l;
            copyLineRow(r, l);
            if (startKinds.contains(l.GYOUMU_CD))
                startShops.insert(r.raw("TM_SHOP_CD"));
            l.SHOP_CD = pust_TermShopCd;
            // A corrected delivery is rebuilt from the order's lines, which carry the order's key;
            // they take the key of the loaded delivery instead.
            if (delivery && Syori_kbn == 1)
                l.UNIQ_KEY = h.UNIQ_KEY;
            // The class comes from the code as stored. The conversion further down changes
            // MEISAI_CD but neither the class nor the line number is worked out again.
            l.SYORI_KBN = PufGetSyoriKbn(l.MEISAI_CD);
            lines.append(l);
        }
        rs.Close();
        // Where the slip reads its own lines, startKinds is empty, the set stays empty and this
        // test cannot refuse.
        if (startShops.size() > 1) {
            MsgNo = kMsgSeveralShops;
            return 1;
        }
        // The lines are added behind those already in puob_TranM, and the numbering and conversion
        // below run over the whole collection. A caller that wants just this slip's lines must
        // empty it first.
        for (const SaleTranC4& l : lines)
            *puob_TranM->Add() = l;

        PusSetLineNo();

        if ((Gyoumu == 5 && Syori_kbn == 0) || (delivery && (Syori_kbn == 0 || Syori_kbn == 1))) {
            std::optional<Outside::SysValues> values;
            values.emplace();
            for (qint32 i = 1; i <= puob_TranM->Count(); ++i) {
                auto line = puob_TranM->Item(i);
                QString converted;
                values->ConvMeisaiCd(Common::BusinessKind::fromNumber(Gyoumu).text(), line->MEISAI_CD, 0, 0, converted);
                line->MEISAI_CD = converted;
            }
        }

        // The count is set only after the lines are in, so an earlier return or error leaves the
        // caller's value.
        LockCount = 0;
        if (Syori_kbn != 2 && delivery) {
            for (qint32 i = 1; i <= puob_TranM->Count(); ++i) {
                // The test sees the converted codes. Lines with "01", "61", "62", "75" and "91"
                // give 3: "62", "75" and "91".
                const QString m = puob_TranM->Item(i)->MEISAI_CD;
                if (m.startsWith(QLatin1Char('7')) || m.startsWith(QLatin1Char('8')) || m == QLatin1String("62") ||
                    m == QLatin1String("91"))
                    ++LockCount;
            }
        }
        MsgNo.clear();
        return 0;
    } catch (...) {
        ReportTrapped(puob_Conn.get(), "PrfGetTranM");
        // Unlike PrfGetTranH, a failure here also sets a message number. Lines already added stay
        // in puob_TranM, for example when the conversion of a code raises.
        MsgNo = QStringLiteral("50002");
        return -1;
    }
}

} // namespace SlipCustCtl
