// The inquiry row RINQ of a slip number at the shop.
#include "SlipSaveH1.h"
#include "SlipSaveWriters.h"

namespace SlipSaveLib {

using namespace detail;

qint32 SlipSaveC2::InsRINQ()
{
    try {
        const SlipSaveH1& h = H1();
        InsertRow(QStringLiteral("RINQ"), {
            {"IQ_INQ_NO", Lit(h.InqNo)},
            {"IQ_SHOP_CD", Lit(h.shopCd)},
            {"IQ_SHOPSUB_CD", Lit(QStringLiteral("00"))},
            {"IQ_KANA_NAME", Lit(h.KanaName)},
            {"IQ_KANJI_NAME", Lit(h.KanjiName)},
            {"IQ_HOME_TELNO", Lit(h.HomeTelNo)},
            {"IQ_RENRAKU_TELNO", Lit(h.RenrakuTelNo)},
            {"IQ_SEX", Lit(h.Sex)},
            {"IQ_AGE", LitInt(h.Age)},
            {"IQ_MENTE_FLG", Lit(QStringLiteral("0"))},
            {"IQ_MENTE_DATE", LitDate({})},
            // No customer of the register: no key.
            {"IQ_CUBS_UNIQE_KEY", h.CubsUniqKey != 0 ? LitKey(h.CubsUniqKey) : LitDate({})},
        });
        return 0;
    } catch (...) {
        ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC2 InsRINQ"));
        return -1;
    }
}

qint32 SlipSaveC2::DelRINQ()
{
    try {
        const SlipSaveH1& h = H1();
        const long removed = Cn().Execute(
            QStringLiteral("DELETE FROM RINQ  WHERE   IQ_INQ_NO = ") + Lit(h.InqNo) +
            QStringLiteral(" AND     IQ_SHOP_CD = ") + Lit(h.shopCd) + QStringLiteral(" AND     IQ_SHOPSUB_CD = '00'"));
        if (removed == 0) {
            ReportFailure(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC2 DelRINQ"),
                          QStringLiteral("No inquiry row of slip number %1").arg(h.InqNo));
            return -1;
        }
        return 0;
    } catch (...) {
        ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC2 DelRINQ"));
        return -1;
    }
}

} // namespace SlipSaveLib
