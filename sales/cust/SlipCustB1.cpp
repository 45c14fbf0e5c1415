// The reads of the slip customer side: conflicting transactions, the
// slip-side customer, the open order and the receivable with their payment
// histories, and the classing and numbering of slip lines.
#include "SlipCustB1.h"

#include "SlipCustB1Detail.h"

#include <QSet>

namespace SlipCustCtl {

using namespace detail;
using Ado::Sql::Text;
using SaleTranLib::SaleTranC2;
using SaleTranLib::SaleTranC6;

SlipCustB1::SlipCustB1() = default;
SlipCustB1::~SlipCustB1() = default;

// True, with MsgNo emptied, means that no stored transaction of this shop and number stands in the
// way. False means that one was found or that the read failed. MsgNo gets a number for kinds 1, 3,
// 23 and 2; for the others, and after a failed read, it stays as the caller passed it.
bool SlipCustB1::PufTranChk(const QString& Gyoumu, const QString& ShopCd, const QString& InqNo, QString& MsgNo)
{
    try {
        // Kinds that a later step of the chain forbids to correct or delete.
        QString filter;
        // Gyoumu is compared as text without a leading zero, "3" and not "03", while the column
        // holds two digits. A kind not listed leaves the filter empty, and then any transaction of
        // the number counts as a conflict.
        if (Gyoumu == QLatin1String("1") || Gyoumu == QLatin1String("3") || Gyoumu == QLatin1String("23"))
            filter = QStringLiteral(" AND  ( TH_GYOUMU_CD = '05' OR TH_GYOUMU_CD ='04' OR TH_GYOUMU_CD = '24' )");
        else if (Gyoumu == QLatin1String("2"))
            filter = QStringLiteral(" AND  ( TH_GYOUMU_CD = '03' OR TH_GYOUMU_CD ='06' OR TH_GYOUMU_CD = '07' )");
        else if (Gyoumu == QLatin1String("4") || Gyoumu == QLatin1String("5"))
            filter = QStringLiteral(" AND    TH_GYOUMU_CD = '05' ");
        else if (Gyoumu == QLatin1String("7"))
            filter = QStringLiteral(" AND    TH_GYOUMU_CD = '06' ");

        // The sort order matters: just the first row is looked at, so with several conflicting
        // rows the lowest TH_SHOPSUB_CD and TH_UNIQ_KEY decide which message is given.
        Ado::Recordset rs = Conn(puob_Conn).Query(
            QStringLiteral("SELECT * FROM RTRANH ") + QStringLiteral(" WHERE   TH_SHOP_CD = ") + Text(ShopCd) +
            QStringLiteral("   AND   TH_INQ_NO  = ") + Text(InqNo) + filter +
            QStringLiteral(" ORDER BY TH_SHOPSUB_CD, TH_UNIQ_KEY"));
        if (rs.Eof()) {
            MsgNo.clear();
            return true;
        }
        // The kind is copied out before the recordset is closed, since the message is chosen
        // afterwards.
        const QString found = Row{rs}.text("TH_GYOUMU_CD");
        rs.Close();
        // Picks the message from the kind asked for and the kind found: Gyoumu "2" with a first
        // row of "06" gives 50032. The kinds tested here match those in the filter above, so a
        // kind added there needs its message here.
        if (Gyoumu == QLatin1String("1") || Gyoumu == QLatin1String("3") || Gyoumu == QLatin1String("23")) {
            if (found == QLatin1String("05"))
                MsgNo = QStringLiteral("50029");
            else if (found == QLatin1String("04") || found == QLatin1String("24"))
                MsgNo = QStringLiteral("50030");
        } else if (Gyoumu == QLatin1String("2")) {
            if (found == QLatin1String("03"))
                MsgNo = QStringLiteral("50031");
            else if (found == QLatin1String("06"))
                MsgNo = QStringLiteral("50032");
            else if (found == QLatin1String("07"))
                MsgNo = QStringLiteral("50033");
        }
        return false;
    } catch (...) {
        // A failed read ends in the same false as a conflict, so the slip is not released for
        // correction on an unanswered question.
        ReportTrapped(puob_Conn.get(), "PufTranChk");
        return false;
    }
}

// Looks for the number in every shop, as the query has no shop condition. False comes back for an
// unused number and also after a failed read.
bool SlipCustB1::PufInqUsed(const QString& InqNo)
{
    try {
        Ado::Recordset rs = Conn(puob_Conn).Query(QStringLiteral("SELECT IQ_INQ_NO FROM RINQ ") +
                                                  QStringLiteral(" WHERE  IQ_INQ_NO  = ") + Text(InqNo));
        return !rs.Eof();
    } catch (...) {
        ReportTrapped(puob_Conn.get(), "PufGetInq");
        return false;
    }
}

// Looks up the customer of a number and copies name, telephones, sex, age and key into the
// members. They are written together at the end, so each false return leaves the previous
// customer's values in place.
bool SlipCustB1::PufGetInq(const QString& ShopCd, const QString& InqNo, QString& MsgNo)
{
    struct Customer {
        QString kana, kanji, home, contact;
        qint16 sex = 0, age = 0;
        Common::CustomerKey key;
    };
    try {
        Ado::Recordset rs = Conn(puob_Conn).Query(QStringLiteral("SELECT * FROM RINQ ") +
                                                  QStringLiteral(" WHERE  IQ_INQ_NO  = ") + Text(InqNo) +
                                                  QStringLiteral(" ORDER BY IQ_SHOP_CD, IQ_SHOPSUB_CD"));
        // A number has one customer row per shop: the chain's own shop
        // (ShopCd) is read when it has one; another shop's row only when
        // it is the one shop that uses the number.
        std::optional<Customer> own, first;
        // Counts distinct shops, not rows: two rows of the same shop with different IQ_SHOPSUB_CD
        // still make one shop.
        QSet<QString> shops;
        for (; !rs.Eof(); rs.MoveNext()) {
            const Row r{rs};
            const QString shop = r.text("IQ_SHOP_CD");
            shops.insert(shop);
            // A row is read in full just when it can become own or first. With ShopCd "02" and
            // rows for "01" and "02", the first row fills first and the second fills own; later
            // rows add nothing but their shop code.
            if ((shop == Common::Trim(ShopCd) && !own) || !first) {
                Customer c;
                c.kana = r.text("IQ_KANA_NAME");
                c.kanji = r.text("IQ_KANJI_NAME");
                c.home = r.text("IQ_HOME_TELNO");
                c.contact = r.text("IQ_RENRAKU_TELNO");
                c.sex = r.int16("IQ_SEX");
                c.age = r.int16("IQ_AGE");
                // A null key leaves c.key at its default and is not converted.
                if (!r.isNull("IQ_CUBS_UNIQE_KEY"))
                    c.key = Common::CustomerKey::fromDouble(r.dbl("IQ_CUBS_UNIQE_KEY"));
                if (shop == Common::Trim(ShopCd) && !own)
                    own = c;
                if (!first)
                    first = c;
            }
        }
        rs.Close();
        if (shops.isEmpty()) {
            MsgNo = QStringLiteral("50002");
            return false;
        }
        // With ShopCd "02" and rows at "01" and "03" there is no own row and two shops, so the
        // number is refused. With a row at "03" alone, that row is used.
        if (!own && shops.size() > 1) {
            MsgNo = kMsgSeveralShops;
            return false;
        }
        // first is certain to be filled here: the empty case has returned above, and the first row
        // read always sets it.
        const Customer& c = own ? *own : *first;
        pust_KanaName = c.kana;
        pust_KanjiName = c.kanji;
        pust_HomeTelNo = c.home;
        pust_RenrakuTelNo = c.contact;
        puin_Sex = c.sex;
        puin_Age = c.age;
        pudb_CubsUniqKey = c.key;
        MsgNo.clear();
        return true;
    } catch (...) {
        ReportTrapped(puob_Conn.get(), "PufGetInq");
        return false;
    }
}

// Loads the open order of a number into header item 1. Returns 0 when it was taken, 1 when there
// is no order, and -1 when it was refused or the read failed, which has then been reported. The
// order's values wait in h until the checks have passed, so a refused order does not overwrite the
// header.
qint32 SlipCustB1::PufGetJzan(const QString& Gyoumu, const QString& ShopCd, const QString& InqNo)
{
    try {
        QString sql = QStringLiteral(" SELECT * FROM RJZANH") + QStringLiteral(" WHERE JH_INQ_NO = ") + Text(InqNo);
        // An empty ShopCd searches all shops; the shop comparison after the read then decides
        // whether the result is clear enough to use.
        if (!ShopCd.isEmpty())
            sql += QStringLiteral(" AND JH_SHOP_CD = ") + Text(ShopCd);
        sql += QStringLiteral(" ORDER BY JH_SHOP_CD, JH_SHOPSUB_CD, JH_UNIQ_KEY");
        Ado::Recordset rs = Conn(puob_Conn).Query(sql);
        if (rs.Eof())
            return 1;

        const Row r{rs};
        const QString shop = r.raw("JH_SHOP_CD");
        // Null is tested first and counts as not closed; "1" and "9" both count as closed.
        const bool closedFlag = !r.isNull("JH_WATASHI_FLG") &&
                                (r.text("JH_WATASHI_FLG") == QLatin1String("1") ||
                                 r.text("JH_WATASHI_FLG") == QLatin1String("9"));
        SaleTranC2 h;  // the values read, copied once the order is accepted
        h.SHOPSUB_CD = r.text("JH_SHOPSUB_CD");
        h.UNIQ_KEY = Common::SlipKey::fromDouble(r.dbl("JH_UNIQ_KEY"));
        h.INQ_NO = r.text("JH_INQ_NO");
        h.SLIP_DATE = r.date("JH_SLIP_DATE");
        h.JYUTYU_UNIQ_NO = Common::SlipKey::fromDouble(r.dbl("JH_JYUTYU_UNIQ_NO"));
        h.PLAN_DATE = r.date("JH_PLAN_DATE");
        h.HANBAI_KBN = r.text("JH_HANBAI_KBN");
        h.TANTOU_CD = r.text("JH_TANTOU_CD");
        h.SALESMAN_1 = r.text("JH_SALESMAN_1");
        h.SALESMAN_2 = r.text("JH_SALESMAN_2");
        h.GOODS_KBN = r.text("JH_GOODS_KBN");
        h.KUMIAWASE_KBN = r.text("JH_KUMIAWASE_KBN");
        h.LNS_NAME = r.text("JH_LNS_NAME");
        h.FRM_NAME = r.text("JH_FRM_NAME");
        h.OTH_NAME = r.text("JH_OTH_NAME");
        h.TOTAL_MNY = r.cur("JH_TOTAL_MNY");
        h.INTOTAL_MNY = r.cur("JH_INTOTAL_MNY");
        h.INCASH_MNY = r.cur("JH_INCASH_MNY");
        h.IN_MNY = r.cur("JH_IN_MNY");
        h.SDISC1_MNY = r.cur("JH_SDISC1_MNY");
        h.IDISC_MNY = r.cur("JH_IDISC_MNY");
        h.TAX_MNY = r.cur("JH_TAX_MNY");
        h.MSET_MNY = r.cur("JH_MSET_MNY");
        h.CSET_MNY = r.cur("JH_CSET_MNY");
        h.DUMMY_MNY = r.cur("JH_DUMMY_MNY");
        h.FREE1_CD = r.int16("JH_FREE1_CD");
        h.FREE2_CD = r.int16("JH_FREE2_CD");
        h.FREE3_CD = r.int16("JH_FREE3_CD");
        h.FREE4_CD = r.int16("JH_FREE4_CD");
        h.FREE1_STR = r.text("JH_FREE1_STR");
        h.FREE2_STR = r.text("JH_FREE2_STR");
        h.FREE3_STR = r.text("JH_FREE3_STR");
        h.FREE4_STR = r.text("JH_FREE4_STR");
        h.TN_DAILY_FLG = r.text("JH_TN_DAILY_FLG");
        h.TN_DAY_UPD_DATE = r.date("JH_TN_DAY_UPD_DATE");
        h.MENTE_FLG = r.text("JH_MENTE_FLG");
        h.MENTE_DATE = r.date("JH_MENTE_DATE");
        h.HN_DAILY_FLG = r.text("JH_HN_DAILY_FLG");
        h.HN_DAY_UPD_DATE = r.date("JH_HN_DAY_UPD_DATE");
        h.SAKUSEI_DATE = r.date("JH_SAKUSEI_DATE");

        // Orders of the number at more than one shop: which chain is meant
        // cannot be told, so none is taken.
        for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
            // Further orders at the same shop are passed over without a message. The one used is
            // the first by JH_SHOPSUB_CD and JH_UNIQ_KEY.
            if (Row{rs}.raw("JH_SHOP_CD") != shop) {
                rs.Close();
                Notice(kMsgSeveralShops, "PufGetJzan");
                return -1;
            }
        }
        rs.Close();

        const qint64 kind = Common::BusinessKind::fromText(Gyoumu).number();
        // A closed order stops just these five kinds. For another kind, such as 2, the flag has no
        // effect and the order is loaded.
        if ((kind == 3 || kind == 23 || kind == 4 || kind == 24 || kind == 6) && closedFlag) {
            Notice(QStringLiteral("50007"), "PufGetJzan");
            return -1;
        }

        // The throw lands in this method's own catch, so a missing header object reaches the
        // caller as a reported -1 and not as an exception.
        if (!puob_TranH)
            throw Platform::ComError(Platform::errObjectRequired, Platform::ObjectRequiredText(),
                                     Source("PufGetJzan"));
        // The collection counts from 1, and Item(1) needs an entry to exist, so an empty one gets
        // its header item first.
        if (puob_TranH->Count() == 0)
            puob_TranH->Add();
        SaleTranC2& t = *puob_TranH->Item(1);
        const QString aite = pust_ShopCd;
        // The assignment of h below replaces the whole record. Key and the three fields on the
        // next line do not come from the order, so they are saved here and put back afterwards.
        // Any other field that must survive the load needs the same treatment.
        const QString key = t.Key;
        const QString mtori = t.MTORI_FLG, aiteSub = t.AITE_SHOPSUB_CD, wkSub = t.WK_SHOPSUB_CD;
        const Currency idsct;
        t = h;
        t.Key = key;
        t.MTORI_FLG = mtori;
        t.AITE_SHOPSUB_CD = aiteSub;
        t.WK_SHOPSUB_CD = wkSub;
        // The slip belongs to the terminal's shop, not to the shop that holds the order; the
        // order's shop is entered further down.
        t.SHOP_CD = pust_TermShopCd;
        t.GYOUMU_CD = Gyoumu;
        t.AITE_SHOP_CD = aite;
        t.WK_SHOP_CD = pust_TermShopCd;
        t.JYUTYU_DATE = h.SLIP_DATE;
        t.IDSCT_MNY = idsct;
        // With terminal shop "01" and an order at "02", SHOP_CD and WK_SHOP_CD are "01", while
        // AITE_SHOP_CD and pust_ShopCd become "02". When both shops are the same, AITE_SHOP_CD
        // keeps the pust_ShopCd read above.
        if (shop != pust_TermShopCd) {
            t.AITE_SHOP_CD = shop;
            pust_ShopCd = shop;
        }
        return 0;
    } catch (...) {
        ReportTrapped(puob_Conn.get(), "PufGetJzan");
        return -1;
    }
}

namespace {

// One payment history row of an order (RJZANM, prefix "JM_") or of a
// receivable (RUKAKEM, prefix "UM_").
SaleTranC6 historyRow(const Row& r, bool receivable)
{
    // Builds the full column name, so that one list of fields serves both tables: "SELL_MNY"
    // becomes "UM_SELL_MNY" for a receivable and "JM_SELL_MNY" for an order.
    auto col = [receivable](const char* name) {
        // The buffer is static so that the returned pointer outlives the call. The next call
        // overwrites it, so use each name at once and never two in one expression.
        static thread_local QByteArray buf;
        buf = QByteArray(receivable ? "UM_" : "JM_") + name;
        return buf.constData();
    };
    SaleTranC6 n;
    n.SHOP_CD = r.text(col("SHOP_CD"));
    n.SHOPSUB_CD = r.text(col("SHOPSUB_CD"));
    n.UNIQ_KEY = Common::SlipKey::fromDouble(r.dbl(col("UNIQ_KEY")));
    n.RIREKI_NO = r.int16(col("RIREKI_NO"));
    n.INQ_NO = QVariant(r.text(col("INQ_NO")));
    n.IN_DATE = r.date(col("IN_DATE"));
    n.SELL_MNY = r.cur(col("SELL_MNY"));
    // These three columns are read for receivables alone; in an order's row the fields keep their
    // defaults.
    if (receivable) {
        n.TAX_MNY = r.cur(col("TAX_MNY"));
        n.AITE_SHOP_CD = r.text(col("AITE_SHOP_CD"));
        n.TAORE_FLG = r.text(col("TAORE_FLG"));
    }
    n.TANTO_CD = r.text(col("TANTO_CD"));
    n.MENTE_FLG = r.text(col("MENTE_FLG"), QStringLiteral("0"));
    n.MENTE_DATE = r.date(col("MENTE_DATE"));
    n.SAKUSEI_DATE = r.date(col("SAKUSEI_DATE"));
    return n;
}

} // namespace

// Appends the payment history of an order to puob_NyukinHist, oldest RIREKI_NO first. The list is
// not cleared here, so rows already in it stay. False means no rows or a failed read.
bool SlipCustB1::PufGetJzanM(const QString& ShopCd, const QString& InqNo)
{
    try {
        Ado::Recordset rs = Conn(puob_Conn).Query(
            QStringLiteral(" SELECT * FROM RJZANM") + QStringLiteral(" WHERE JM_SHOP_CD    = ") + Text(ShopCd) +
            QStringLiteral("   AND JM_SHOPSUB_CD = ") + Text(QStringLiteral("00")) +
            QStringLiteral("   AND JM_INQ_NO     = ") + Text(InqNo) +
            QStringLiteral(" ORDER BY JM_RIREKI_NO , JM_UNIQ_KEY"));
        if (rs.Eof())
            return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            // The row is converted completely before Add() is called, so a column that fails to
            // read leaves no half-filled entry in the list.
            const SaleTranC6 n = historyRow(Row{rs}, false);
            *puob_NyukinHist->Add() = n;
        }
        rs.Close();
        return true;
    } catch (...) {
        ReportTrapped(puob_Conn.get(), "PufGetJzanM");
        return false;
    }
}

// Finds the receivable of a number and hands back its key. UniqKey and pust_ShopCd change on
// success alone. When nothing is found, MsgNo stays as it was; it is set when the number has
// receivables at more than one shop.
bool SlipCustB1::PufGetUkake(const QString& Gyoumu, const QString& /*ShopCd*/, const QString& InqNo,
                             Common::SlipKey& UniqKey, QString& MsgNo)
{
    try {
        QString sql = QStringLiteral(" SELECT * FROM RUKAKEH ") + QStringLiteral(" WHERE    UH_INQ_NO = ") + Text(InqNo);
        // Kind 3 must also match the slip date in pust_Kihyobi; other kinds accept any date.
        if (Common::BusinessKind::fromText(Gyoumu).number() == 3)
            sql += QStringLiteral(" AND  UH_SLIP_DATE = ") + Ado::Sql::Date(pust_Kihyobi);
        sql += QStringLiteral(" ORDER BY UH_SHOP_CD, UH_SHOPSUB_CD, UH_UNIQ_KEY");
        Ado::Recordset rs = Conn(puob_Conn).Query(sql);
        if (rs.Eof())
            return false;
        const Row r{rs};
        // Key and shop are copied out before the loop moves the recordset off the first row.
        const Common::SlipKey key = Common::SlipKey::fromDouble(r.dbl("UH_UNIQ_KEY"));
        const QString shop = r.raw("UH_SHOP_CD");
        for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
            if (Row{rs}.raw("UH_SHOP_CD") != shop) {
                rs.Close();
                MsgNo = kMsgSeveralShops;
                return false;
            }
        }
        rs.Close();
        UniqKey = key;
        if (shop != pust_TermShopCd)
            pust_ShopCd = shop;
        return true;
    } catch (...) {
        ReportTrapped(puob_Conn.get(), "PufGetUkake");
        return false;
    }
}

// Appends the payment history of one receivable, found by its key, to puob_NyukinHist, and like
// PufGetJzanM does not clear the list first.
bool SlipCustB1::PufGetUkakeM(const QString& ShopCd, const Common::SlipKey& UniqKey, Currency Adjust)
{
    try {
        Ado::Recordset rs = Conn(puob_Conn).Query(
            QStringLiteral(" SELECT * FROM RUKAKEM") + QStringLiteral(" WHERE UM_SHOP_CD    = ") + Text(ShopCd) +
            QStringLiteral("   AND UM_SHOPSUB_CD = ") + Text(QStringLiteral("00")) +
            QStringLiteral("   AND UM_UNIQ_KEY   = ") + Ado::Sql::Key(UniqKey) +
            QStringLiteral(" ORDER BY UM_RIREKI_NO "));
        if (rs.Eof())
            return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            SaleTranC6 n = historyRow(Row{rs}, true);
            // Adjust is taken off the entry with history number 1 and no other: SELL_MNY 5000 with
            // Adjust 300 is listed as 4700. Without such an entry Adjust has no effect.
            if (n.RIREKI_NO == 1)
                n.SELL_MNY = n.SELL_MNY - Adjust;
            *puob_NyukinHist->Add() = n;
        }
        rs.Close();
        return true;
    } catch (...) {
        ReportTrapped(puob_Conn.get(), "PufGetUkakeM");
        return false;
    }
}

// Sorts a line's code into class "1", "2" or "3": "52" gives "1", "61" gives "2", "75" gives "3".
// A code outside the ranges, such as "60", or a text that is not a number gives an empty class,
// which PusSetLineNo leaves unnumbered.
QString SlipCustB1::PufGetSyoriKbn(const QString& MeisaiCd)
{
    const auto v = Common::NumericValue(MeisaiCd);
    // The limits are checked before the conversion, because a value beyond 32 bits would make CLng
    // raise an overflow.
    if (!v || *v < -1.0e6 || *v > 1.0e6)
        return {};
    const qint32 n = Common::CLng(*v);
    if ((n >= 1 && n <= 9) || n == 51 || n == 52)
        return QStringLiteral("1");
    if (n == 61)
        return QStringLiteral("2");
    if (n == 62 || (n >= 70 && n <= 89) || n == 91)
        return QStringLiteral("3");
    return {};
}

// Numbers the lines of each class from 1 in their list order, one pass per class. Lines of classes
// 1, 3, 1, 2 get the numbers 1, 1, 2, 1. A line whose class is not 1 to 3 keeps its number.
void SlipCustB1::PusSetLineNo()
{
    for (int k = 1; k <= 3; ++k) {
        // Declared inside the outer loop so that the count starts again at 1 for each class.
        qint16 counter = 1;
        for (qint32 i = 1; i <= puob_TranM->Count(); ++i) {
            auto line = puob_TranM->Item(i);
            // A line without a class is not numbered: it keeps its number.
            const QString kind = Common::Trim(line->SYORI_KBN);
            if (!kind.isEmpty() && Common::Val(kind) == k)
                line->LINE_NO = counter++;
        }
    }
}

} // namespace SlipCustCtl
