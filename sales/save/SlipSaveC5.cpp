// The receivable: its header RUKAKEH and its payments RUKAKEM.
#include "SlipSaveH1.h"
#include "SlipSaveWriters.h"

#include "Conversions.h"

#include <optional>

namespace SlipSaveLib {

using namespace detail;

namespace {

QString sourceC5(const char* member) { return QStringLiteral("SlipSaveLib.SlipSaveC5 ") + QLatin1String(member); }

// The sum of the goods lines of a tax kind.
Currency taxKbnTotal(const QString& taxKbn)
{
    Currency sum;
    if (const auto& lines = H1().TranM)
        for (const auto& line : *lines)
            if (line->MEISAI_CD.left(1) == QLatin1String("0") && line->TAX_KBN == taxKbn)
                sum += line->SELL_MNY;
    return sum;
}

// The goods total of the sale or delivery of the slip number at the shop.
Currency saleTotals()
{
    try {
        const SlipSaveH1& h = H1();
        Ado::Recordset rs = Cn().Query(
            QStringLiteral("SELECT  TH_TOTAL_MNY, TH_SDISC1_MNY, TH_IDISC_MNY FROM RTRANH  WHERE  TH_SHOP_CD = ") +
            Lit(h.shopCd) + QStringLiteral(" AND    TH_SHOPSUB_CD = ") + Lit(kShopSub) +
            QStringLiteral(" AND    TH_INQ_NO = ") + Lit(h.InqNo) +
            QStringLiteral(" AND    (TH_GYOUMU_CD = '01' OR     TH_GYOUMU_CD = '03') ORDER BY TH_UNIQ_KEY"));
        if (rs.Eof())
            return {};
        Currency sum;
        for (int i = 0; i < 3; ++i)
            if (!rs.Fields(i).IsNull())
                sum += Currency::CCur(rs.Fields(i).Text());
        return sum;
    } catch (const Platform::ComError&) {
        Cn().errors().Clear();
        return {};
    } catch (const Common::ValueError&) {
        return {};
    }
}

} // namespace

qint32 SlipSaveC5::InsRUKAKEH()
{
    try {
        const SlipSaveH1& h = H1();
        const SaleTranLib::SaleTranC2& t = Header();
        InsertRow(QStringLiteral("RUKAKEH"), {
            {"UH_SHOP_CD", Lit(h.shopCd)},
            {"UH_SHOPSUB_CD", Lit(kShopSub)},
            {"UH_UNIQ_KEY", LitKey(h.uniqKey)},
            {"UH_INQ_NO", Lit(h.InqNo)},
            {"UH_SLIP_DATE", LitDate(h.SlipDate)},
            {"UH_AITE_SHOP_CD", Lit(h.shopCd)},
            {"UH_AITE_SHOPSUB_CD", Lit(kShopSub)},
            {"UH_WK_SHOP_CD", Lit(h.shopCd)},
            {"UH_WK_SHOPSUB_CD", Lit(kShopSub)},
            {"UH_TANTOU_CD", Lit(t.TANTOU_CD)},
            {"UH_GOODS_KBN", Lit(t.GOODS_KBN)},
            {"UH_LENS_NAME", Lit(t.LNS_NAME)},
            {"UH_FRAM_NAME", Lit(t.FRM_NAME)},
            {"UH_OTHR_NAME", Lit(t.OTH_NAME)},
            {"UH_TOTAL_MNY", Lit(t.TOTAL_MNY + t.SDISC1_MNY + t.IDISC_MNY)},
            {"UH_TOTAL_MNY1", Lit(taxKbnTotal(QStringLiteral("0")))},
            {"UH_TOTAL_MNY2", Lit(taxKbnTotal(QStringLiteral("1")))},
            {"UH_SDISC1_MNY", Lit(t.SDISC1_MNY)},
            {"UH_IDISC1_MNY", Lit(t.IDISC_MNY)},
            {"UH_INTOTAL_MNY", Lit(t.INTOTAL_MNY)},
            {"UH_TAX_MNY", Lit(t.TAX_MNY)},
            {"UH_LAST_IN_DATE", LitDate(h.SlipDate)},
            {"UH_MENTE_FLG", Lit(QStringLiteral("0"))},
            {"UH_MENTE_DATE", LitDate({})},
            {"UH_SAKUSEI_DATE", LitNow()},
        });
        return 0;
    } catch (...) {
        ReportCurrent(QStringLiteral("11015"), sourceC5("InsRUKAKEH"));
        return -1;
    }
}

qint32 SlipSaveC5::InsRUKAKEM(const QString& gyoumu)
{
    try {
        const SlipSaveH1& h = H1();
        const SaleTranLib::SaleTranC2& t = Header();
        QString rowShop = h.shopCd;
        double key = h.uniqKey;
        qint16 rireki = 1;
        Currency taore;
        QString taoreFlg = QStringLiteral("0");
        Currency sell = t.INTOTAL_MNY;
        if (gyoumu == QLatin1String("04")) {
            // A payment is filed under the shop that holds the receivable.
            rowShop = h.AiteShopCD;
            bool found = false;
            Ado::Recordset rs = Cn().Query(
                QStringLiteral("SELECT  UM_UNIQ_KEY,MAX(UM_RIREKI_NO)  FROM RUKAKEM  WHERE  UM_INQ_NO = ") +
                Lit(h.InqNo) + QStringLiteral(" AND UM_SHOP_CD = ") + Lit(rowShop) +
                QStringLiteral(" AND UM_SHOPSUB_CD = ") + Lit(kShopSub) +
                QStringLiteral(" GROUP  BY UM_UNIQ_KEY ORDER BY UM_UNIQ_KEY"));
            if (!rs.Eof()) {
                key = rs.Fields(0).Value().toDouble();
                const qlonglong n = rs.Fields(1).Value().toLongLong(&found);
                found = found && n >= 0 && n < 32767;
                rireki = static_cast<qint16>(n + 1);
            }
            if (!found) {
                ReportFailure(QStringLiteral("11015"), sourceC5("InsRUKAKEM"),
                              QStringLiteral("No payment history of receivable %1").arg(h.InqNo));
                return -1;
            }
            taore = h.TaoreTax + h.TaoreNotTax;
            taoreFlg = h.TaoreFlg;
            sell = t.IN_MNY;
        } else if (gyoumu != QLatin1String("01") && gyoumu != QLatin1String("03")) {
            ReportFailure(QStringLiteral("11015"), sourceC5("InsRUKAKEM"), QStringLiteral("Business %1").arg(gyoumu));
            return -1;
        }
        InsertRow(QStringLiteral("RUKAKEM"), {
            {"UM_SHOP_CD", Lit(rowShop)},
            {"UM_SHOPSUB_CD", Lit(kShopSub)},
            {"UM_UNIQ_KEY", LitKey(key)},
            {"UM_RIREKI_NO", LitInt(rireki)},
            {"UM_INQ_NO", Lit(h.InqNo)},
            {"UM_IN_DATE", LitDate(h.SlipDate)},
            {"UM_SELL_MNY", Lit(sell)},
            {"UM_TAX_MNY", Lit(taore)},
            {"UM_AITE_SHOP_CD", Lit(h.shopCd)},
            {"UM_TANTO_CD", Lit(t.TANTOU_CD)},
            {"UM_TAORE_FLG", Lit(taoreFlg)},
            {"UM_MENTE_FLG", Lit(QStringLiteral("0"))},
            {"UM_MENTE_DATE", LitDate({})},
            {"UM_SAKUSEI_DATE", LitNow()},
        });
        return 0;
    } catch (...) {
        ReportCurrent(QStringLiteral("11015"), sourceC5("InsRUKAKEM"));
        return -1;
    }
}

qint32 SlipSaveC5::UpdRUKAKEH(const QString& gyoumu, const QString& syoriKbn)
{
    try {
        const SlipSaveH1& h = H1();
        const bool payment = gyoumu == QLatin1String("04") || gyoumu == QLatin1String("24");
        const bool ret = gyoumu == QLatin1String("05");
        if (!payment && !ret) {
            ReportFailure(QStringLiteral("11015"), sourceC5("UpdRUKAKEH"), QStringLiteral("Business %1").arg(gyoumu));
            return -1;
        }
        // A payment finds the receivable under the shop that holds it.
        const QString shop = payment ? h.AiteShopCD : h.shopCd;
        const auto key = FirstKeyOfSlip(QStringLiteral("RUKAKEH"), QStringLiteral("UH"), shop);
        if (!key) {
            if (ret)
                return 0;  // a returned sale that left no receivable
            ReportFailure(QStringLiteral("11015"), sourceC5("UpdRUKAKEH"),
                          QStringLiteral("No receivable %1 at shop %2").arg(h.InqNo, shop));
            return -1;
        }
        QString set;
        if (payment) {
            // The amount received so far, as the payment slip states it.
            set = QStringLiteral("UH_INTOTAL_MNY = ") + Lit(Header().INTOTAL_MNY) +
                  QStringLiteral(", UH_LAST_IN_DATE = ") + LitDate(h.SlipDate) + QStringLiteral(", UH_MENTE_FLG = '0'");
        } else if (syoriKbn == QLatin1String("0") || syoriKbn == QLatin1String("1")) {
            set = QStringLiteral("UH_TOTAL_MNY = 0, UH_MENTE_FLG = '0'");
        } else if (syoriKbn == QLatin1String("2")) {
            set = QStringLiteral("UH_TOTAL_MNY = ") + Lit(saleTotals()) + QStringLiteral(", UH_MENTE_FLG = '0'");
        } else {
            ReportFailure(QStringLiteral("11015"), sourceC5("UpdRUKAKEH"), QStringLiteral("Processing %1").arg(syoriKbn));
            return -1;
        }
        Cn().Execute(QStringLiteral("UPDATE RUKAKEH SET ") + set + QStringLiteral(", UH_UPDATE_DATE = ") + LitNow() +
                     WhereShopKey(QStringLiteral("UH"), shop, *key));
        return 0;
    } catch (...) {
        ReportCurrent(QStringLiteral("11015"), sourceC5("UpdRUKAKEH"));
        return -1;
    }
}

qint32 SlipSaveC5::DelRUKAKE()
{
    try {
        const SlipSaveH1& h = H1();
        const auto key = FirstKeyOfSlip(QStringLiteral("RUKAKEH"), QStringLiteral("UH"), h.shopCd);
        if (!key)
            return 0;
        Cn().Execute(QStringLiteral("DELETE   FROM RUKAKEH ") + WhereShopKey(QStringLiteral("UH"), h.shopCd, *key));
        Cn().Execute(QStringLiteral("DELETE   FROM RUKAKEM ") + WhereShopKey(QStringLiteral("UM"), h.shopCd, *key));
        return 0;
    } catch (...) {
        ReportCurrent(QStringLiteral("11015"), sourceC5("DelRUKAKE"));
        return -1;
    }
}

} // namespace SlipSaveLib
