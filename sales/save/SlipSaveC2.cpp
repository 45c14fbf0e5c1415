// The inquiry row RINQ of a slip number at the shop.
#include "SlipSaveH1.h"
#include "SlipSaveWriters.h"

#include "RecordErrors.h"
#include "SqlValue.h"

namespace SlipSaveLib {

using namespace detail;

// Writes the inquiry row under the request's slip number and the save's shop, with the fixed
// shop-sub code "00" that DelRINQ also searches by. The flag starts at "0" with an empty date. An
// error raised by the insert is caught here, reported under 11015 and turned into -1, so the
// caller has to test the answer.
qint32 SlipSaveC2::InsRINQ()
{
    try {
        InsertRow(m_save, QStringLiteral("SlipSaveLib.SlipSaveC2 InsRINQ"), QStringLiteral("RINQ"), {
            {"IQ_INQ_NO", Lit(m_r.inqNo)},
            {"IQ_SHOP_CD", Lit(m_save.shopCd)},
            {"IQ_SHOPSUB_CD", Lit(QStringLiteral("00"))},
            {"IQ_KANA_NAME", Lit(m_r.kanaName)},
            {"IQ_KANJI_NAME", Lit(m_r.kanjiName)},
            {"IQ_HOME_TELNO", Lit(m_r.homeTelNo)},
            {"IQ_RENRAKU_TELNO", Lit(m_r.renrakuTelNo)},
            {"IQ_SEX", Lit(m_r.sex)},
            {"IQ_AGE", LitInt(m_r.age)},
            {"IQ_MENTE_FLG", Lit(QStringLiteral("0"))},
            {"IQ_MENTE_DATE", LitDate({})},
            // No customer of the register: no key (Null).
            {"IQ_CUBS_UNIQE_KEY", Ado::Sql::Key(m_r.cubsUniqKey)},
        });
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC2 InsRINQ"));
        return -1;
    }
}

// Deletes by the same three columns that InsRINQ fills, and takes the count of removed rows as the
// result. A count of 0 is a failure even though the statement itself ran: a second delete of the
// same number in one transaction would answer -1, not 0.
qint32 SlipSaveC2::DelRINQ()
{
    try {
        const long removed = m_save.Cn().Execute(
            QStringLiteral("DELETE FROM RINQ  WHERE   IQ_INQ_NO = ") + Lit(m_r.inqNo) +
            QStringLiteral(" AND     IQ_SHOP_CD = ") + Lit(m_save.shopCd) + QStringLiteral(" AND     IQ_SHOPSUB_CD = '00'"));
        if (removed == 0) {
            // The delete finds no current row.
            m_save.ReportError(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC2 DelRINQ"),
                               Ado::NoCurrentRecordError());
            return -1;
        }
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC2 DelRINQ"));
        return -1;
    }
}

} // namespace SlipSaveLib
