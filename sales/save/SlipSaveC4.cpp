// The order balance: the order header RJZANH and its payments RJZANM.
#include "SlipSaveH1.h"
#include "SlipSaveWriters.h"

#include "Conversions.h"
#include "RecordErrors.h"
#include "SqlValue.h"

#include <optional>

namespace SlipSaveLib {

using namespace detail;

namespace {

// Gives the source name under which a method's errors are reported, so "InsRJZANH" becomes
// "SlipSaveLib.SlipSaveC4 InsRJZANH". The text is read as Latin-1, so pass plain ASCII names.
QString src(const char* member) { return QStringLiteral("SlipSaveLib.SlipSaveC4 ") + QLatin1String(member); }

} // namespace

// Opens the balance of a new order. The row names itself as the order: its order date is the slip
// date and its order key is its own key. JH_WATASHI_FLG starts at "0" and is later changed by
// UpdRJZANH. The header is read inside the try, so an empty header collection ends as -1 here,
// unlike in PrfInsTranH.
qint32 SlipSaveC4::InsRJZANH()
{
    try {
        const SaleTranLib::SaleTranC2& t = Header(m_r);
        const QString zero = QStringLiteral("0");
        InsertRow(m_save, src("InsRJZANH"), QStringLiteral("RJZANH"), {
            {"JH_SHOP_CD", Lit(m_save.shopCd)},
            {"JH_SHOPSUB_CD", Lit(kShopSub)},
            {"JH_UNIQ_KEY", Ado::Sql::Key(m_save.uniqKey)},
            {"JH_INQ_NO", Lit(m_r.inqNo)},
            {"JH_SLIP_DATE", LitDate(m_r.slipDate)},
            {"JH_AITE_SHOP_CD", Lit(m_r.aiteShopCd)},
            {"JH_AITE_SHOPSUB_CD", Lit(kShopSub)},
            {"JH_WK_SHOP_CD", Lit(m_save.shopCd)},
            {"JH_WKSHOPSUB_CD", Lit(kShopSub)},
            {"JH_JYUTYU_DATE", LitDate(m_r.slipDate)},
            {"JH_JYUTYU_UNIQ_NO", Ado::Sql::Key(m_save.uniqKey)},
            {"JH_WATASHI_FLG", Lit(zero)},
            {"JH_PLAN_DATE", LitDate(t.PLAN_DATE)},
            {"JH_HANBAI_KBN", Lit(t.HANBAI_KBN)},
            {"JH_TANTOU_CD", Lit(t.TANTOU_CD)},
            {"JH_SALESMAN_1", Lit(t.SALESMAN_1)},
            {"JH_SALESMAN_2", Lit(t.SALESMAN_2)},
            {"JH_GOODS_KBN", Lit(t.GOODS_KBN)},
            {"JH_KUMIAWASE_KBN", Lit(t.KUMIAWASE_KBN)},
            {"JH_LNS_NAME", Lit(t.LNS_NAME)},
            {"JH_FRM_NAME", Lit(t.FRM_NAME)},
            {"JH_OTH_NAME", Lit(t.OTH_NAME)},
            {"JH_TOTAL_MNY", Lit(t.TOTAL_MNY)},
            {"JH_INTOTAL_MNY", Lit(t.INTOTAL_MNY)},
            {"JH_INCASH_MNY", Lit(t.INCASH_MNY)},
            {"JH_IN_MNY", Lit(t.IN_MNY)},
            {"JH_SDISC1_MNY", Lit(t.SDISC1_MNY)},
            {"JH_IDISC_MNY", Lit(t.IDISC_MNY)},
            {"JH_TAX_MNY", Lit(t.TAX_MNY)},
            {"JH_MSET_MNY", Lit(t.MSET_MNY)},
            {"JH_CSET_MNY", Lit(t.CSET_MNY)},
            {"JH_DUMMY_MNY", Lit(t.DUMMY_MNY)},
            {"JH_FREE1_CD", LitInt(t.FREE1_CD)},
            {"JH_FREE2_CD", LitInt(t.FREE2_CD)},
            {"JH_FREE3_CD", LitInt(t.FREE3_CD)},
            {"JH_FREE4_CD", LitInt(t.FREE4_CD)},
            {"JH_FREE1_STR", Lit(t.FREE1_STR)},
            {"JH_FREE2_STR", Lit(t.FREE2_STR)},
            {"JH_FREE3_STR", Lit(t.FREE3_STR)},
            {"JH_FREE4_STR", Lit(t.FREE4_STR)},
            {"JH_TN_DAILY_FLG", Lit(zero)},
            {"JH_TN_DAY_UPD_DATE", LitDate({})},
            {"JH_MENTE_FLG", Lit(zero)},
            {"JH_MENTE_DATE", LitDate({})},
            {"JH_HN_DAILY_FLG", Lit(zero)},
            {"JH_HN_DAY_UPD_DATE", LitDate({})},
            {"JH_SAKUSEI_DATE", LitNow()},
            {"JH_UPDATE_DATE", LitDate({})},
        });
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), src("InsRJZANH"));
        return -1;
    }
}

// Finds the key and the highest history number of an order's payments by slip number. Only the
// first row of the sorted groups is used: with key 100 up to number 3 and key 120 up to number 1,
// it answers 100 and 3. It returns 0 when found and 1 otherwise, without reporting anything; that
// is left to InsRJZANM.
qint16 SlipSaveC4::prf_MaxRirekiNo(SlipKey& key, qint16& rireki)
{
    try {
        Ado::Recordset rs = m_save.Cn().Query(
            QStringLiteral("SELECT  JM_UNIQ_KEY,MAX(JM_RIREKI_NO)  FROM RJZANM  WHERE  JM_INQ_NO = ") + Lit(m_r.inqNo) +
            QStringLiteral(" AND JM_SHOP_CD = ") + Lit(m_save.shopCd) + QStringLiteral(" AND JM_SHOPSUB_CD = ") + Lit(kShopSub) +
            QStringLiteral(" GROUP  BY JM_UNIQ_KEY ORDER BY JM_UNIQ_KEY"));
        if (rs.Eof())
            return 1;
        bool ok = false;
        // The key is set before the number is checked, so after an answer of 1 the caller must use
        // neither output.
        key = ReadKey(rs.Fields(0).Value());
        const qlonglong n = rs.Fields(1).Value().toLongLong(&ok);
        // A value that does not convert, or lies outside the 16-bit range, counts as not found
        // instead of being cut down by the cast.
        if (!ok || n > 32767 || n < -32768)
            return 1;
        rireki = static_cast<qint16>(n);
        return 0;
    } catch (const Platform::ComError&) {
        // The error goes no further than this method, so it is also cleared from the connection.
        // Errors of other types pass through to the handler in InsRJZANM.
        m_save.Cn().errors().Clear();
        return 1;
    }
}

// Adds one payment row. "02" starts the history at number 1 under the key of the page being saved;
// "07" continues the history of an existing order; any other code is reported and refused.
qint32 SlipSaveC4::InsRJZANM(const QString& gyoumu)
{
    try {
        SlipKey key(0);
        qint16 rireki = 0;
        if (gyoumu == QLatin1String("02")) {
            key = m_save.uniqKey;
            rireki = 1;
        } else if (gyoumu == QLatin1String("07")) {
            // A later payment belongs under the order's key, not under the key of its own page. If
            // the search answers key 100 and number 3, the new row gets key 100 and number 4. An
            // order without an earlier payment row cannot take one this way.
            if (prf_MaxRirekiNo(key, rireki) != 0) {
                m_save.ReportUnraised(QStringLiteral("11015"), src("InsRJZANM"));
                return -1;
            }
            // The 16-bit history number raised past its largest overflows.
            if (rireki == 32767)
                Common::RaiseOverflow();
            ++rireki;
        } else {
            m_save.ReportUnraised(QStringLiteral("11015"), src("InsRJZANM"));
            return -1;
        }
        const SaleTranLib::SaleTranC2& t = Header(m_r);
        // JM_SELL_MNY takes the header's IN_MNY, the same amount that UpdRJZANH adds to the order
        // for "07"; the two must stay equal for the history to add up to the balance.
        InsertRow(m_save, src("InsRJZANM"), QStringLiteral("RJZANM"), {
            {"JM_SHOP_CD", Lit(m_save.shopCd)},
            {"JM_SHOPSUB_CD", Lit(kShopSub)},
            {"JM_UNIQ_KEY", Ado::Sql::Key(key)},
            {"JM_RIREKI_NO", LitInt(rireki)},
            {"JM_INQ_NO", Lit(m_r.inqNo)},
            {"JM_IN_DATE", LitDate(m_r.slipDate)},
            {"JM_SELL_MNY", Lit(t.IN_MNY)},
            {"JM_TANTO_CD", Lit(t.TANTOU_CD)},
            {"JM_MENTE_FLG", Lit(QStringLiteral("0"))},
            {"JM_MENTE_DATE", LitDate({})},
            {"JM_SAKUSEI_DATE", LitNow()},
        });
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), src("InsRJZANM"));
        return -1;
    }
}

// Picks the shop and the column changes by business kind, then finds the order's key and runs one
// update. Only the delivery codes look at syoriKbn; "06" and "07" act the same for every value of
// it.
qint32 SlipSaveC4::UpdRJZANH(const QString& gyoumu, qint16 syoriKbn)
{
    try {
        QString shop;
        QString set;
        if (gyoumu == QLatin1String("03") || gyoumu == QLatin1String("23")) {
            // A delivery finds the order under the shop that took it.
            shop = m_r.aiteShopCd;
            // New and corrected deliveries set the flag to '1' with the slip date; a deletion puts
            // the order back to '0' and clears the date.
            if (syoriKbn == 0 || syoriKbn == 1)
                set = QStringLiteral("JH_WATASHI_FLG = '1', JH_WATASHI_DATE = ") + LitDate(m_r.slipDate) +
                      QStringLiteral(", JH_MENTE_FLG = '0'");
            else if (syoriKbn == 2)
                set = QStringLiteral("JH_WATASHI_FLG = '0', JH_WATASHI_DATE = NULL, JH_MENTE_FLG = '0'");
        } else if (gyoumu == QLatin1String("06")) {
            shop = m_save.shopCd;
            // Here the flag becomes '9', and JH_WATASHI_DATE keeps whatever it held.
            set = QStringLiteral("JH_WATASHI_FLG = '9', JH_MENTE_FLG = '0'");
        } else if (gyoumu == QLatin1String("07")) {
            shop = m_save.shopCd;
            // Added in the statement itself: two payments at once both count.
            set = QStringLiteral("JH_INTOTAL_MNY = JH_INTOTAL_MNY + ") + Lit(Header(m_r).IN_MNY);
        }
        // An empty text means that no case above matched, for example "01", or "03" with a
        // processing kind of 3. Stopping here avoids an update that would change nothing but the
        // update date.
        if (set.isEmpty()) {
            m_save.ReportUnraised(QStringLiteral("11015"), src("UpdRJZANH"));
            return -1;
        }
        // The search and the update must use the same shop: for a delivery that is the shop
        // holding the order, not the one saving the page.
        const auto key = FirstKeyOfSlip(m_save, m_r.inqNo, QStringLiteral("RJZANH"), QStringLiteral("JH"), shop);
        if (!key) {
            // The order's first column change finds no current row.
            m_save.ReportError(QStringLiteral("11015"), src("UpdRJZANH"), Ado::NoCurrentRecordError());
            return -1;
        }
        m_save.Cn().Execute(QStringLiteral("UPDATE RJZANH SET ") + set + QStringLiteral(", JH_UPDATE_DATE = ") + LitNow() +
                     WhereShopKey(QStringLiteral("JH"), shop, *key));
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), src("UpdRJZANH"));
        return -1;
    }
}

// Removes an order together with its payments. The key is looked up in RJZANH by slip number, so
// this has to happen before the header row is deleted; afterwards the payments could no longer be
// reached through it.
qint32 SlipSaveC4::DelRJZAN()
{
    try {
        const QString& shop = m_save.shopCd;
        const auto key = FirstKeyOfSlip(m_save, m_r.inqNo, QStringLiteral("RJZANH"), QStringLiteral("JH"), shop);
        if (!key) {
            // Reading the order's key finds no current row.
            m_save.ReportError(QStringLiteral("11015"), src("DelRJZAN"), Ado::NoCurrentRecordError());
            return -1;
        }
        m_save.Cn().Execute(QStringLiteral("DELETE   FROM RJZANH ") + WhereShopKey(QStringLiteral("JH"), shop, *key));
        // Uses the key found above. The number of removed rows is not tested, so an order without
        // payment rows is deleted without an error.
        m_save.Cn().Execute(QStringLiteral("DELETE   FROM RJZANM ") + WhereShopKey(QStringLiteral("JM"), shop, *key));
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), src("DelRJZAN"));
        return -1;
    }
}

} // namespace SlipSaveLib
