// The slip page: its header row in RTRANH and its lines in RTRANM.
#include "SlipSaveH1.h"
#include "SlipSaveWriters.h"

#include "MessageService.h"
#include "SqlValue.h"
#include "Settings.h"

namespace SlipSaveLib {

using namespace detail;

namespace {

// Builds the condition that picks one page in either table, since their column names differ only
// in the prefix: "TH" gives TH_SHOP_CD, TH_SHOPSUB_CD and TH_UNIQ_KEY. Only the fixed text goes
// through arg; the shop and key literals are appended afterwards, so a percent sign in a value is
// not taken for a placeholder.
QString whereKey(const QString& prefix, const QString& shop, const SlipKey& key)
{
    return QStringLiteral(" WHERE   %1_SHOP_CD = ").arg(prefix) + Lit(shop) +
           QStringLiteral(" AND     %1_SHOPSUB_CD = '00'").arg(prefix) +
           QStringLiteral(" AND     %1_UNIQ_KEY = ").arg(prefix) + Ado::Sql::Key(key);
}

// Decides whether the header row refers back to an order. UpdRJZANH in SlipSaveC4 tests for the
// same two codes, so a further delivery code has to be added in both places.
bool isDelivery(const QString& gyoumu)
{
    return gyoumu == QLatin1String("03") || gyoumu == QLatin1String("23");
}

} // namespace

// Both settings are read once, when the writer is built, and are only compared in PrfInsTranM. A
// setting changed later is not seen by this writer.
SlipSaveC3::SlipSaveC3(const SlipSaveRequest& request, detail::SaveContext& save)
    : SlipSaveWriter(request, save),
      m_termcd(Platform::Settings::Common(QStringLiteral("termcd"))),
      m_kigyo(Platform::Settings::Common(QStringLiteral("KIGYO")))
{
}

// Header first, then lines, stopping at the first failure. If the lines fail, the header row is
// already inserted and goes away only when the caller rolls the transaction back, so -1 must not
// be followed by a commit.
qint32 SlipSaveC3::InsRTRAN()
{
    if (PrfInsTranH() != 0)
        return -1;
    if (PrfInsTranM() != 0)
        return -1;
    return 0;
}

// Fails in two ways: an error while the row is built or inserted is reported and answered with -1,
// while one from reading the header collection leaves as an exception, because that read stands
// before the try.
qint32 SlipSaveC3::PrfInsTranH()
{
    // An empty header collection is the writer's fault, not the table's: it
    // goes on to the save's own error handler.
    const SaleTranLib::SaleTranC2& t = Header(m_r);
    try {
        // For "03" and "23" the order's date and key are taken from the header; for any other
        // code, such as "01", both columns get the empty date literal, so values left in the
        // header are not stored.
        const bool delivery = isDelivery(m_r.gyoumu);
        const QString zero = QStringLiteral("0");
        // Shop, key, slip number, date and business kind come from the save and the request, not
        // from the header object. PrfInsTranM takes them from the same places, which keeps the
        // header and its lines joined.
        InsertRow(m_save, QStringLiteral("SlipSaveLib.SlipSaveC3 PrfInsTranH"), QStringLiteral("RTRANH"), {
            {"TH_SHOP_CD", Lit(m_save.shopCd)},
            {"TH_SHOPSUB_CD", Lit(QStringLiteral("00"))},
            {"TH_UNIQ_KEY", Ado::Sql::Key(m_save.uniqKey)},
            {"TH_INQ_NO", Lit(m_r.inqNo)},
            {"TH_SLIP_DATE", LitDate(m_r.slipDate)},
            {"TH_GYOUMU_CD", Lit(m_r.gyoumu)},
            {"TH_AITE_SHOP_CD", Lit(m_r.aiteShopCd)},
            {"TH_AITE_SHOPSUB_CD", Lit(QStringLiteral("00"))},
            {"TH_WK_SHOP_CD", Lit(t.WK_SHOP_CD)},
            {"TH_WK_SHOPSUB_CD", Lit(t.WK_SHOPSUB_CD)},
            {"TH_JYUTYU_DATE", delivery ? LitDate(t.JYUTYU_DATE) : LitDate({})},
            {"TH_JYUTYU_UNIQ_NO", delivery ? Ado::Sql::Key(t.JYUTYU_UNIQ_NO) : LitDate({})},
            {"TH_PLAN_DATE", LitDate(t.PLAN_DATE, false)},
            {"TH_HANBAI_KBN", Lit(t.HANBAI_KBN)},
            {"TH_TANTOU_CD", Lit(t.TANTOU_CD)},
            {"TH_SALESMAN_1", Lit(t.SALESMAN_1)},
            {"TH_SALESMAN_2", Lit(t.SALESMAN_2)},
            {"TH_MTORI_FLG", Lit(t.MTORI_FLG)},
            {"TH_GOODS_KBN", Lit(t.GOODS_KBN)},
            {"TH_KUMIAWASE_KBN", Lit(t.KUMIAWASE_KBN)},
            {"TH_LNS_NAME", Lit(t.LNS_NAME)},
            {"TH_FRM_NAME", Lit(t.FRM_NAME)},
            {"TH_OTH_NAME", Lit(t.OTH_NAME)},
            {"TH_TOTAL_MNY", Lit(t.TOTAL_MNY)},
            {"TH_INTOTAL_MNY", Lit(t.INTOTAL_MNY)},
            {"TH_INCASH_MNY", Lit(t.INCASH_MNY)},
            {"TH_IN_MNY", Lit(t.IN_MNY)},
            {"TH_SDISC1_MNY", Lit(t.SDISC1_MNY)},
            {"TH_IDISC_MNY", Lit(t.IDISC_MNY)},
            {"TH_IDSCT_MNY", Lit(t.IDSCT_MNY)},
            {"TH_TAX_MNY", Lit(t.TAX_MNY)},
            {"TH_MSET_MNY", Lit(t.MSET_MNY)},
            {"TH_CSET_MNY", Lit(t.CSET_MNY)},
            {"TH_DUMMY_MNY", Lit(t.DUMMY_MNY)},
            {"TH_FREE1_CD", LitInt(t.FREE1_CD)},
            {"TH_FREE2_CD", LitInt(t.FREE2_CD)},
            {"TH_FREE3_CD", LitInt(t.FREE3_CD)},
            {"TH_FREE4_CD", LitInt(t.FREE4_CD)},
            {"TH_FREE1_STR", Lit(t.FREE1_STR)},
            {"TH_FREE2_STR", Lit(t.FREE2_STR)},
            {"TH_FREE3_STR", Lit(t.FREE3_STR)},
            {"TH_FREE4_STR", Lit(t.FREE4_STR)},
            {"TH_TN_DAILY_FLG", Lit(zero)},
            {"TH_TN_DAY_UPD_DATE", LitDate({})},
            {"TH_MENTE_FLG", Lit(zero)},
            {"TH_MENTE_DATE", LitDate({})},
            {"TH_HN_DAILY_FLG", Lit(zero)},
            {"TH_HN_DAY_UPD_DATE", LitDate({})},
            {"TH_SAKUSEI_DATE", LitNow()},
        });
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC3 PrfInsTranH"));
        return -1;
    }
}

// Writes the lines grouped by processing kind and numbers them in that order, not in the order of
// the collection. Lines of kinds 2, 1, 3, 1 are written as second, fourth, first, third and get
// the numbers 1 to 4. A replaced item code is written back into the caller's line object, so it is
// still there after the save.
qint32 SlipSaveC3::PrfInsTranM()
{
    const QString source = QStringLiteral("SlipSaveLib.SlipSaveC3 PrfInsTranM");
    try {
        // The lines are found again only by shop and key, so neither may be missing. Nothing has
        // been thrown at this point, hence the report for a failure without an error.
        if (!IsKey(m_save.uniqKey) || m_save.shopCd.isEmpty()) {
            m_save.ReportUnraised(QStringLiteral("11015"), source);
            return -1;
        }
        // Wider than the 16-bit limit tested below, so that it can reach 32768 and be refused
        // instead of wrapping round.
        qint32 lineNo = 1;
        // Declared outside both loops, so the last goods code carries over from one pass into the
        // next. It is empty until a line with BC_KBN "01" has been met.
        QString keptBunrui;
        const QString now = LitNow();   // one creation time for the page's lines
        // A page handed over without its line collection has no lines to
        // read: a failure, as reading the lines of no collection raises.
        if (!m_r.tranM)
            throw Platform::ComError(Platform::errObjectNotSet, Platform::ObjectNotSetText(), source);
        // One pass over the whole collection for each kind; within a pass the lines keep their
        // order. A line whose number is not 1, 2 or 3 matches no pass and gets no row.
        for (int kind = 1; kind <= 3; ++kind) {
            for (const auto& line : *m_r.tranM) {
                bool ok = false;
                // Surrounding blanks are allowed, so " 2 " reads as 2, but empty or non-numeric
                // text stops the page. The text is read before the kind is compared, so a bad line
                // already fails the first pass, whatever kinds the other lines have.
                const int lineKind = line->SYORI_KBN.trimmed().toInt(&ok);
                if (!ok)
                    throw Platform::ComError(Platform::errTypeMismatch, Platform::TypeMismatchText(), source);
                if (lineKind != kind)
                    continue;
                if (lineNo > 32767)
                    throw Platform::ComError(6, Platform::OverflowText(), source);
                // A processing line takes the item code of the goods line
                // before it.
                if (line->BC_KBN == QLatin1String("01"))
                    keptBunrui = line->BUNRUI_CD;
                // Both conditions must hold: no goods code and an item code starting with 920.
                // With "10001" kept from the goods line, a line coded "92015" is stored as
                // "10001".
                if (line->GOODS_CD.isEmpty() && line->BUNRUI_CD.left(3) == QLatin1String("920")) {
                    line->BUNRUI_CD = keptBunrui;
                    if (m_termcd == QLatin1String("003") && m_kigyo == QLatin1String("000003")) {
                        const auto show = [] {
                            Platform::MessageService::Current().MsgBox(
                                QStringLiteral("恐れ入りますが、ソルベックまでご連絡下さい。"), Platform::vbOKOnly);
                        };
                        // The transaction is still open here, so the message is handed to the save
                        // instead of being shown at once; a box waiting for an answer would hold
                        // the transaction open. The lambda captures nothing and can therefore run
                        // after this loop has ended. It is handed over once for each line
                        // replaced.
                        m_save.Deliver(show);
                    }
                }
                InsertRow(m_save, source, QStringLiteral("RTRANM"), {
                    {"TM_SHOP_CD", Lit(m_save.shopCd)},
                    {"TM_SHOPSUB_CD", Lit(QStringLiteral("00"))},
                    {"TM_UNIQ_KEY", Ado::Sql::Key(m_save.uniqKey)},
                    {"TM_LINE_NO", LitInt(lineNo)},
                    {"TM_GYOUMU_CD", Lit(m_r.gyoumu)},
                    {"TM_INQ_NO", Lit(m_r.inqNo)},
                    {"TM_TORI_CD1", Lit(line->TORI_CD1)},
                    {"TM_TORI_CD2", Lit(line->TORI_CD2)},
                    {"TM_MEISAI_CD", Lit(line->MEISAI_CD)},
                    {"TM_BC_KBN", Lit(line->BC_KBN)},
                    {"TM_GOODS_CD", Lit(line->GOODS_CD)},
                    {"TM_GOODS_NAME", Lit(line->GOODS_NAME)},
                    {"TM_SENSYOKU_KBN", Lit(line->SENSYOKU_KBN)},
                    {"TM_QTY", LitInt(line->QTY)},
                    {"TM_JTANKA", Lit(line->JTANKA)},
                    {"TM_MTANKA", Lit(line->MTANKA)},
                    {"TM_STANKA", Lit(line->STANKA)},
                    {"TM_SDSC1_MNY", Lit(line->SDSC1_MNY)},
                    {"TM_IDSC_MNY", Lit(line->IDSC_MNY)},
                    {"TM_HYOJI_MNY", Lit(line->HYOJI_MNY)},
                    {"TM_SELL_MNY", Lit(line->SELL_MNY)},
                    {"TM_ADD_MNY", Lit(line->ADD_MNY)},
                    {"TM_TAX_KBN", Lit(line->TAX_KBN)},
                    {"TM_DAILY_FLG", Lit(QStringLiteral("0"))},
                    {"TM_NYUKIN_MOTO", LitInt(line->NYUKIN_MOTO)},
                    {"TM_NYUKIN_KAISU", LitInt(line->NYUKIN_KAISU)},
                    {"TM_NYUKIN_KAISI", LitInt(line->NYUKIN_KAISI)},
                    {"TM_NYUKIN_MEMO", Lit(line->NYUKIN_MEMO)},
                    {"TM_MENTE_FLG", Lit(QStringLiteral("0"))},
                    {"TM_MENTE_DATE", LitDate({})},
                    {"TM_BUNRUI_CD", Lit(line->BUNRUI_CD)},
                    {"TM_SAKUSEI_DATE", now},
                });
                // Raised only after a row has been inserted, so skipped lines leave no gaps in the
                // numbering.
                ++lineNo;
            }
        }
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), source);
        return -1;
    }
}

// The header decides the result: if no header row is removed, the method fails before it touches
// the lines.
qint32 SlipSaveC3::DelRTRAN()
{
    try {
        if (m_save.Cn().Execute(QStringLiteral("DELETE   FROM RTRANH ") +
                                whereKey(QStringLiteral("TH"), m_save.shopCd, m_save.uniqKey)) == 0) {
            // Nothing to delete: a failure no error was raised for.
            m_save.ReportUnraised(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC3 DelRTRAN"));
            return -1;
        }
        // The count is not looked at here, because a page may have a header and no lines, and
        // deleting it must still succeed.
        m_save.Cn().Execute(QStringLiteral("DELETE   FROM RTRANM ") +
                            whereKey(QStringLiteral("TM"), m_save.shopCd, m_save.uniqKey));
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC3 DelRTRAN"));
        return -1;
    }
}

} // namespace SlipSaveLib
