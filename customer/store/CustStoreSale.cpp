/*
 * Keeps a customer's purchases in memory, rebuilds them from CSALE rows and totals them. Values
 * enter through setters that bring them to a fixed form and raise a changed flag. Add and SetDatas
 * use those same setters and then clear the flag, so a freshly built record counts as unchanged
 * until someone edits it. Totals are not stored: each call works them out in Currency, from the
 * lines up through the record to the collection.
 */
#include "CustStoreSale.h"

#include "HistoryOps.h"
#include "StoreRows.h"
#include "StoreValues.h"

using namespace CustStoreLib::Val;

namespace CustStoreLib {

namespace {
// Money and amounts: held in the general number format, read "#,##0".
QString MoneyIn(const QString& v) { return GeneralOrEmpty(v); }
// Formatting happens on reading only; SUBTOTAL works from the held text, so the grouping and
// rounding done here never enter a sum.
QString MoneyOut(const QString& held) { return Pattern(held, "#,##0"); }
} // namespace

// ---- CustStoreC13 ----------------------------------------------------

void CustStoreC13::setRL_KBN(qint32 v)
{
    // Out-of-range values become 0 before the comparison, so setting 7 on a line that holds 0 is
    // not a change.
    const qint32 kbn = (v >= 1 && v <= 3) ? v : 0;
    if (kbn != m_rlKbn) {
        m_changed = true;
        m_rlKbn = kbn;
    }
}

// The list counts from 0 and the held value from 1: 1 gives 0, 3 gives 2, and the held 0 gives -1.
qint32 CustStoreC13::RL_KBN_ListIndex() const { return (m_rlKbn >= 1 && m_rlKbn <= 3) ? m_rlKbn - 1 : -1; }

QString CustStoreC13::AMT() const { return MoneyOut(m_amt); }
// The value is normalised before Mark sees it, so the held form is compared with the held form and
// not with what was typed.
void CustStoreC13::setAMT(const QString& v) { Mark(m_amt, MoneyIn(v), m_changed); }
QString CustStoreC13::TANKA() const { return MoneyOut(m_tanka); }
void CustStoreC13::setTANKA(const QString& v) { Mark(m_tanka, MoneyIn(v), m_changed); }
QString CustStoreC13::NEBIKI() const { return MoneyOut(m_nebiki); }
void CustStoreC13::setNEBIKI(const QString& v) { Mark(m_nebiki, MoneyIn(v), m_changed); }
void CustStoreC13::setSUBTOTAL(const QString& v) { Mark(m_subtotal, MoneyIn(v), m_changed); }

// With AMT 12000 and NEBIKI 1500 the result is 10500. With AMT empty and NEBIKI 1500 it is empty,
// not -1500, and SumAMT then leaves the line out.
QString CustStoreC13::SUBTOTAL() const
{
    if (!IsNum(m_amt))
        return {};
    Currency amount = Currency::CCur(m_amt);
    if (IsNum(m_nebiki))
        amount -= Currency::CCur(m_nebiki);
    return amount.ToString();
}

QString CustStoreC13::QTY() const { return GeneralOrEmpty(m_qty); }
// Unlike the money fields, the quantity is held as entered apart from trimming; the number format
// is applied by the getter.
void CustStoreC13::setQTY(const QString& v) { Mark(m_qty, Trimmed(v), m_changed); }
void CustStoreC13::setBUNRUI(const QString& v) { Mark(m_bunrui, Trim(v), m_changed); }
void CustStoreC13::setMAKER(const QString& v) { Mark(m_maker, v, m_changed); }
void CustStoreC13::setGOODS_CD(const QString& v) { Mark(m_goodsCd, Trim(v), m_changed); }
void CustStoreC13::setGOODS_NM(const QString& v) { Mark(m_goodsNm, Trim(v), m_changed); }
QString CustStoreC13::GOODS_KBN() const { return Numeric(m_goodsKbn); }
// Padded before the comparison, so 5 and "005" are the same value and setting one over the other
// is no change.
void CustStoreC13::setGOODS_KBN(const QString& v) { Mark(m_goodsKbn, Pattern(v, "000"), m_changed); }

// ---- CustStoreC12 ----------------------------------------------------

std::shared_ptr<CustStoreC13> CustStoreC12::Add(const QString& GOODS_KBN, const QString& GOODS_NM,
    const QString& GOODS_CD, const QString& QTY, const QString& TANKA, const QString& AMT,
    const QString& BUNRUI, const QString& MAKER, qint32 RL_KBN)
{
    auto line = std::make_shared<CustStoreC13>();
    line->setGOODS_KBN(GOODS_KBN);
    line->setGOODS_NM(GOODS_NM);
    line->setGOODS_CD(GOODS_CD);
    line->setQTY(QTY);
    line->setTANKA(TANKA);
    line->setAMT(AMT);
    line->setBUNRUI(BUNRUI);
    line->setMAKER(MAKER);
    line->setRL_KBN(RL_KBN);
    // The setters above have raised the flag; without this a line just loaded would make its
    // record report a change.
    line->setChangeDataFLG(false);
    // Appended last and without a key: a failure in a setter leaves the collection as it was, and
    // the line is found by position.
    Append(line);
    return line;
}

Currency CustStoreC12::SumAMT() const
{
    Currency sum;
    for (const auto& line : *this) {
        const QString subtotal = line->SUBTOTAL();
        // A line whose AMT is not numeric has an empty subtotal and is passed over rather than
        // converted.
        if (IsNum(subtotal))
            sum += Currency::CCur(subtotal);
    }
    return sum;
}

// ---- CustStoreC11 ----------------------------------------------------

CustStoreC11::CustStoreC11() : m_lines(std::make_shared<CustStoreC12>()) {}

bool CustStoreC11::ChangeDataFLG() const
{
    if (m_changed)
        return true;
    // setURIAGE accepts a null pointer, so the lines are tested before the walk.
    if (m_lines) {
        for (const auto& line : *m_lines)
            if (line->ChangeDataFLG())
                return true;
    }
    return false;
}

// Touches the header flag only. Clearing it leaves the flags of the lines alone, so ChangeDataFLG
// can still return true afterwards.
void CustStoreC11::setChangeDataFLG(bool v) { m_changed = v; }
// Codes are held zero-padded to their own width, seven digits here, three and four below: 42
// becomes "0000042".
void CustStoreC11::setCHARGE_CD(const QString& v) { Mark(m_charge, Pattern(v, "0000000"), m_changed); }
void CustStoreC11::setTORI_TENPO_CD(const QString& v) { Mark(m_toriTenpo, Pattern(v, "000"), m_changed); }
void CustStoreC11::setINTRODUCER_CD(const QString& v) { Mark(m_introducer, Pattern(v, "0000"), m_changed); }
void CustStoreC11::setDENPYO_NO(const QString& v) { Mark(m_denpyo, v, m_changed); }
QString CustStoreC11::SALE_DT() const { return DateOrEmpty(m_saleDt); }
void CustStoreC11::setSALE_DT(const QString& v) { SetDate(m_saleDt, v, m_changed); }
// Leaves the changed flag alone, unlike the header setters above.
void CustStoreC11::setUNIQUE_KEY(const QString& v) { m_uniqueKey = Common::CustomerKey::fromText(Trim(v)); }

// ---- CustStoreC10 ----------------------------------------------------

std::shared_ptr<CustStoreC11> CustStoreC10::Add(const QString& STORE_CD, const QString& UNIQUE_KEY,
    qint32 URIAGE_KIND, qint32 HISTORY_NO, const QString& SALE_DT, const QString& DENPYO_NO,
    const QString& INTRODUCER_CD, const QString& TORI_TENPO_CD, const QString& CHARGE_CD)
{
    auto record = std::make_shared<CustStoreC11>();
    record->setSTORE_CD(STORE_CD);
    record->setUNIQUE_KEY(UNIQUE_KEY);
    record->setURIAGE_KIND(URIAGE_KIND);
    record->setHISTORY_NO(HISTORY_NO);
    record->setSALE_DT(SALE_DT);
    record->setDENPYO_NO(DENPYO_NO);
    record->setINTRODUCER_CD(INTRODUCER_CD);
    record->setTORI_TENPO_CD(TORI_TENPO_CD);
    record->setCHARGE_CD(CHARGE_CD);
    record->setChangeDataFLG(false);
    Append(record, QString::number(HISTORY_NO));
    return record;
}

Currency CustStoreC10::SumAMT() const
{
    Currency sum;
    for (const auto& record : *this)
        sum += record->URIAGE()->SumAMT();
    return sum;
}

qint32 CustStoreC10::NewHistoryNo() const { return HistoryOps::NewHistoryNo(*this); }
qint32 CustStoreC10::SearchDenpyoNo(const QString& stDenpyoNo) const { return HistoryOps::SearchDenpyoNo(*this, stDenpyoNo); }

qint32 CustStoreC10::SetDatas(const Rows::Table& rows)
{
    // Done before the guarded part, so the old records are gone even when loading fails on the
    // first row.
    Clear();
    const bool done = Guarded("CustStoreC10:SetDatas Method", [&] {
        const int count = Rows::Count(rows);
        // Both loops share this 1-based position. The inner loop moves it and the outer one opens
        // a record wherever it stands: history numbers 1, 1, 2 give one record with two lines and
        // one with a single line.
        int r = 1;
        while (r <= count) {
            HistoryOps::RowReader first(Rows::At(rows, r));
            const qint32 historyNo = Lng(first.text("CSALE_HISTORY_NO"));
            auto record = std::make_shared<CustStoreC11>();
            record->setSTORE_CD(first.text("CSALE_STORE_NO"));
            record->setUNIQUE_KEY(first.text("CSALE_UNIQUE_KEY"));
            record->setURIAGE_KIND(Lng(first.text("CSALE_KIND")));
            record->setHISTORY_NO(historyNo);
            {
                const QString* d = first.textOrNull("CSALE_SALE_DT");
                // A missing or unreadable date is stored as empty and does not fail the load.
                record->setSALE_DT(d && IsDate(*d) ? *d : QString());
            }
            record->setDENPYO_NO(first.numericOrEmpty("CSALE_INQ_NO"));
            record->setINTRODUCER_CD(first.numericOrEmpty("CSALE_INT_CD"));
            record->setTORI_TENPO_CD(first.numericOrEmpty("CSALE_ATUKAI_NO"));
            record->setCHARGE_CD(first.numericOrEmpty("CSALE_CLERK_CD"));
            record->setChangeDataFLG(false);

            while (r <= count) {
                HistoryOps::RowReader row(Rows::At(rows, r));
                if (Dbl(row.text("CSALE_HISTORY_NO")) != historyNo)
                    break;
                const QString rl = row.numericOrEmpty("CSALE_RL_KBN");
                auto line = record->URIAGE()->Add(row.numericOrEmpty("CSALE_GOODS_KBN"), row.orEmpty("CSALE_GOODS_NM"),
                    row.numericOrEmpty("CSALE_GOODS_CD"), row.numericOrEmpty("CSALE_GOODS_QTY"),
                    row.numericOrEmpty("CSALE_TANKA"), row.numericOrEmpty("CSALE_AMT"),
                    row.numericOrEmpty("CSALE_CLASS"), row.orEmpty("CSALE_MAKER"), rl.isEmpty() ? 0 : Lng(rl));
                const QString discount = row.numericOrEmpty("CSALE_SALE_DCNT");
                if (!discount.isEmpty()) {
                    // Add has no parameter for the discount, so it is set afterwards, and the flag
                    // this raises has to be cleared again.
                    line->setNEBIKI(discount);
                    line->setChangeDataFLG(false);
                }
                ++r;
            }
            // The record joins the collection only once its lines are complete, so a failure
            // midway drops it whole. Rows must arrive grouped by history number: one that returns
            // after another run is a duplicate key here and ends the load with -1.
            Append(record, QString::number(historyNo));
        }
    });
    return done ? 0 : -1;
}

} // namespace CustStoreLib
