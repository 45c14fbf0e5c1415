// The receivable: its header RUKAKEH and its payments RUKAKEM.
#include "SlipSaveH1.h"
#include "SlipSaveWriters.h"

#include "Conversions.h"
#include "SqlValue.h"

#include <optional>

namespace SlipSaveLib {

using namespace detail;

namespace {

QString sourceC5(const char* member) { return QStringLiteral("SlipSaveLib.SlipSaveC5 ") + QLatin1String(member); }

// The sum of the goods lines of a tax kind.
Currency taxKbnTotal(const SlipSaveRequest& request, const QString& taxKbn)
{
    Currency sum;
    if (const auto& lines = request.tranM)
        for (const auto& line : *lines)
            if (line->MEISAI_CD.left(1) == QLatin1String("0") && line->TAX_KBN == taxKbn)
                sum += line->SELL_MNY;
    return sum;
}

// The goods total of the sale or delivery of the slip number at the shop.
Currency saleTotals(const SlipSaveRequest& request, SaveContext& save)
{
    try {
        Ado::Recordset rs = save.Cn().Query(
            QStringLiteral("SELECT  TH_TOTAL_MNY, TH_SDISC1_MNY, TH_IDISC_MNY FROM RTRANH  WHERE  TH_SHOP_CD = ") +
            Lit(save.shopCd) + QStringLiteral(" AND    TH_SHOPSUB_CD = ") + Lit(kShopSub) +
            QStringLiteral(" AND    TH_INQ_NO = ") + Lit(request.inqNo) +
            QStringLiteral(" AND    (TH_GYOUMU_CD = '01' OR     TH_GYOUMU_CD = '03') ORDER BY TH_UNIQ_KEY"));
        if (rs.Eof())
            return {};
        Currency sum;
        for (int i = 0; i < 3; ++i)
            if (!rs.Fields(i).IsNull())
                sum += Currency::CCur(rs.Fields(i).Text());
        return sum;
    } catch (const Platform::ComError&) {
        save.Cn().errors().Clear();
        return {};
    } catch (const Common::ValueError&) {
        return {};
    }
}

} // namespace

qint32 SlipSaveC5::InsRUKAKEH()
{
    try {
        const SaleTranLib::SaleTranC2& t = Header(m_r);
        InsertRow(m_save, sourceC5("InsRUKAKEH"), QStringLiteral("RUKAKEH"), {
            {"UH_SHOP_CD", Lit(m_save.shopCd)},
            {"UH_SHOPSUB_CD", Lit(kShopSub)},
            {"UH_UNIQ_KEY", Ado::Sql::Key(m_save.uniqKey)},
            {"UH_INQ_NO", Lit(m_r.inqNo)},
            {"UH_SLIP_DATE", LitDate(m_r.slipDate)},
            {"UH_AITE_SHOP_CD", Lit(m_save.shopCd)},
            {"UH_AITE_SHOPSUB_CD", Lit(kShopSub)},
            {"UH_WK_SHOP_CD", Lit(m_save.shopCd)},
            {"UH_WK_SHOPSUB_CD", Lit(kShopSub)},
            {"UH_TANTOU_CD", Lit(t.TANTOU_CD)},
            {"UH_GOODS_KBN", Lit(t.GOODS_KBN)},
            {"UH_LENS_NAME", Lit(t.LNS_NAME)},
            {"UH_FRAM_NAME", Lit(t.FRM_NAME)},
            {"UH_OTHR_NAME", Lit(t.OTH_NAME)},
            {"UH_TOTAL_MNY", Lit(t.TOTAL_MNY + t.SDISC1_MNY + t.IDISC_MNY)},
            {"UH_TOTAL_MNY1", Lit(taxKbnTotal(m_r, QStringLiteral("0")))},
            {"UH_TOTAL_MNY2", Lit(taxKbnTotal(m_r, QStringLiteral("1")))},
            {"UH_SDISC1_MNY", Lit(t.SDISC1_MNY)},
            {"UH_IDISC1_MNY", Lit(t.IDISC_MNY)},
            {"UH_INTOTAL_MNY", Lit(t.INTOTAL_MNY)},
            {"UH_TAX_MNY", Lit(t.TAX_MNY)},
            {"UH_LAST_IN_DATE", LitDate(m_r.slipDate)},
            {"UH_MENTE_FLG", Lit(QStringLiteral("0"))},
            {"UH_MENTE_DATE", LitDate({})},
            {"UH_SAKUSEI_DATE", LitNow()},
        });
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), sourceC5("InsRUKAKEH"));
        return -1;
    }
}

qint32 SlipSaveC5::InsRUKAKEM(const QString& gyoumu)
{
    try {
        const SaleTranLib::SaleTranC2& t = Header(m_r);
        QString rowShop = m_save.shopCd;
        SlipKey key = m_save.uniqKey;
        qint16 rireki = 1;
        Currency taore;
        QString taoreFlg = QStringLiteral("0");
        Currency sell = t.INTOTAL_MNY;
        if (gyoumu == QLatin1String("04")) {
            // A payment is filed under the shop that holds the receivable.
            rowShop = m_r.aiteShopCd;
            bool found = false;
            Ado::Recordset rs = m_save.Cn().Query(
                QStringLiteral("SELECT  UM_UNIQ_KEY,MAX(UM_RIREKI_NO)  FROM RUKAKEM  WHERE  UM_INQ_NO = ") +
                Lit(m_r.inqNo) + QStringLiteral(" AND UM_SHOP_CD = ") + Lit(rowShop) +
                QStringLiteral(" AND UM_SHOPSUB_CD = ") + Lit(kShopSub) +
                QStringLiteral(" GROUP  BY UM_UNIQ_KEY ORDER BY UM_UNIQ_KEY"));
            qlonglong n = 0;
            if (!rs.Eof()) {
                key = ReadKey(rs.Fields(0).Value());
                n = rs.Fields(1).Value().toLongLong(&found);
                found = found && n >= 0 && n <= 32767;
            }
            if (!found) {
                m_save.ReportUnraised(QStringLiteral("11015"), sourceC5("InsRUKAKEM"));
                return -1;
            }
            // The 16-bit history number raised past its largest overflows.
            if (n == 32767)
                Common::RaiseOverflow();
            rireki = static_cast<qint16>(n + 1);
            taore = m_r.taoreTax + m_r.taoreNotTax;
            taoreFlg = m_r.taoreFlg;
            sell = t.IN_MNY;
        } else if (gyoumu != QLatin1String("01") && gyoumu != QLatin1String("03")) {
            m_save.ReportUnraised(QStringLiteral("11015"), sourceC5("InsRUKAKEM"));
            return -1;
        }
        InsertRow(m_save, sourceC5("InsRUKAKEM"), QStringLiteral("RUKAKEM"), {
            {"UM_SHOP_CD", Lit(rowShop)},
            {"UM_SHOPSUB_CD", Lit(kShopSub)},
            {"UM_UNIQ_KEY", Ado::Sql::Key(key)},
            {"UM_RIREKI_NO", LitInt(rireki)},
            {"UM_INQ_NO", Lit(m_r.inqNo)},
            {"UM_IN_DATE", LitDate(m_r.slipDate)},
            {"UM_SELL_MNY", Lit(sell)},
            {"UM_TAX_MNY", Lit(taore)},
            {"UM_AITE_SHOP_CD", Lit(m_save.shopCd)},
            {"UM_TANTO_CD", Lit(t.TANTOU_CD)},
            {"UM_TAORE_FLG", Lit(taoreFlg)},
            {"UM_MENTE_FLG", Lit(QStringLiteral("0"))},
            {"UM_MENTE_DATE", LitDate({})},
            {"UM_SAKUSEI_DATE", LitNow()},
        });
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), sourceC5("InsRUKAKEM"));
        return -1;
    }
}

qint32 SlipSaveC5::UpdRUKAKEH(const QString& gyoumu, qint16 syoriKbn)
{
    try {
        const bool payment = gyoumu == QLatin1String("04") || gyoumu == QLatin1String("24");
        const bool ret = gyoumu == QLatin1String("05");
        if (!payment && !ret) {
            m_save.ReportUnraised(QStringLiteral("11015"), sourceC5("UpdRUKAKEH"));
            return -1;
        }
        // A payment finds the receivable under the shop that holds it.
        const QString shop = payment ? m_r.aiteShopCd : m_save.shopCd;
        const auto key = FirstKeyOfSlip(m_save, m_r.inqNo, QStringLiteral("RUKAKEH"), QStringLiteral("UH"), shop);
        if (!key) {
            if (ret)
                return 0;  // a returned sale that left no receivable
            m_save.ReportUnraised(QStringLiteral("11015"), sourceC5("UpdRUKAKEH"));
            return -1;
        }
        QString set;
        if (payment) {
            // The amount received so far, as the payment slip states it.
            set = QStringLiteral("UH_INTOTAL_MNY = ") + Lit(Header(m_r).INTOTAL_MNY) +
                  QStringLiteral(", UH_LAST_IN_DATE = ") + LitDate(m_r.slipDate) + QStringLiteral(", UH_MENTE_FLG = '0'");
        } else if (syoriKbn == 0 || syoriKbn == 1) {
            set = QStringLiteral("UH_TOTAL_MNY = 0, UH_MENTE_FLG = '0'");
        } else if (syoriKbn == 2) {
            set = QStringLiteral("UH_TOTAL_MNY = ") + Lit(saleTotals(m_r, m_save)) + QStringLiteral(", UH_MENTE_FLG = '0'");
        } else {
            m_save.ReportUnraised(QStringLiteral("11015"), sourceC5("UpdRUKAKEH"));
            return -1;
        }
        m_save.Cn().Execute(QStringLiteral("UPDATE RUKAKEH SET ") + set + QStringLiteral(", UH_UPDATE_DATE = ") + LitNow() +
                     WhereShopKey(QStringLiteral("UH"), shop, *key));
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), sourceC5("UpdRUKAKEH"));
        return -1;
    }
}

qint32 SlipSaveC5::DelRUKAKE()
{
    try {
        const QString& shop = m_save.shopCd;
        const auto key = FirstKeyOfSlip(m_save, m_r.inqNo, QStringLiteral("RUKAKEH"), QStringLiteral("UH"), shop);
        if (!key)
            return 0;
        m_save.Cn().Execute(QStringLiteral("DELETE   FROM RUKAKEH ") + WhereShopKey(QStringLiteral("UH"), shop, *key));
        m_save.Cn().Execute(QStringLiteral("DELETE   FROM RUKAKEM ") + WhereShopKey(QStringLiteral("UM"), shop, *key));
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), sourceC5("DelRUKAKE"));
        return -1;
    }
}

} // namespace SlipSaveLib
