/*
 * Keeps a customer's contact-lens history as a tree: CustStoreC6 collects examinations
 * (CustStoreC7), and each of these starts with its own CustStoreC8 collection of lens lines
 * (CustStoreC9). Values are held as formatted text; setters bring input into that form and note
 * changes, while getters filter what is held, so held and returned text can differ. SetDatas
 * builds the tree from a base and a detail table, and the Add methods build single items from
 * values. Both go through the ordinary setters and therefore reset the change flag before
 * appending. Maxima and degrees are worked out from the lines on request.
 */
#include "CustStoreContact.h"

#include "HistoryOps.h"
#include "StoreRows.h"
#include "StoreValues.h"

using namespace CustStoreLib::Val;

namespace CustStoreLib {

// ---- CustStoreC9 -----------------------------------------------------

qint32 CustStoreC9::ReCalcDegree(qint32 usePur)
{
    // The lens values are held as text, so power, cylinder and addition are converted to numbers
    // for the calculation, right eye before left. Base curve, axis and size play no part. The
    // call's outcome is kept in m_farN, m_nearN and m_cylN, so run this again after changing a
    // lens value.
    const bool done = Guarded("CustStoreC9:ReCalcDegree Function", [&] {
        CustStoreH2::pus_CalcDegree(usePur, SngOrZero(m_power[0]), SngOrZero(m_power[1]), SngOrZero(m_cyl[0]),
                                    SngOrZero(m_cyl[1]), SngOrZero(m_add[0]), SngOrZero(m_add[1]),
                                    m_farN, m_nearN, m_cylN);
    });
    // A failure inside the guarded body reaches the caller as this return code, not as an
    // exception.
    return done ? 0 : -1;
}

QString CustStoreC9::KIND() const { return Numeric(m_kind); }
void CustStoreC9::setKIND(const QString& v) { m_kind = Trimmed(v); }
QString CustStoreC9::SIZ(int i) const { return NonZero(m_siz[Eye(i)]); }
// Eye maps the callers' 1 (right) and 2 (left) to the array slots. The pattern fixes one decimal,
// so "14" is held as "14.0".
void CustStoreC9::setSIZ(int i, const QString& v) { Mark(m_siz[Eye(i)], Pattern(v, "0.0"), m_changed); }
QString CustStoreC9::Addition(int i) const { return NonZero(m_add[Eye(i)]); }
void CustStoreC9::setAddition(int i, const QString& v) { Mark(m_add[Eye(i)], Pattern(v, "0.00"), m_changed); }
// The axis is a whole number of degrees, so it is held trimmed but without a decimal pattern.
QString CustStoreC9::AX(int i) const { return WholeNonZero(m_ax[Eye(i)]); }
void CustStoreC9::setAX(int i, const QString& v) { Mark(m_ax[Eye(i)], Trimmed(v), m_changed); }
QString CustStoreC9::CYL(int i) const { return NonZero(m_cyl[Eye(i)]); }
// The sign is part of the held text: "0.75" becomes "+0.75" and "-1.5" becomes "-1.50".
void CustStoreC9::setCYL(int i, const QString& v) { Mark(m_cyl[Eye(i)], Pattern(v, "+0.00;-0.00"), m_changed); }
QString CustStoreC9::BaseCurve(int i) const { return NonZero(m_bc[Eye(i)]); }
void CustStoreC9::setBaseCurve(int i, const QString& v) { Mark(m_bc[Eye(i)], Pattern(v, "0.00"), m_changed); }
// Zero is a real power, so this reads through Numeric where the cylinder and addition use NonZero:
// a power set to "0" comes back as "+0.00", while a zero cylinder reads empty.
QString CustStoreC9::Power(int i) const { return Numeric(m_power[Eye(i)]); }
void CustStoreC9::setPower(int i, const QString& v) { Mark(m_power[Eye(i)], Pattern(v, "+0.00;-0.00;+0.00"), m_changed); }
// Sight has three slots where the lens values have two: 1 right, 2 left, 3 both eyes together.
QString CustStoreC9::SIGHT(int i) const { return NonZero(m_sight[Sight(i)]); }
void CustStoreC9::setSIGHT(int i, const QString& v) { Mark(m_sight[Sight(i)], Pattern(v, "0.00"), m_changed); }

// True only while the line has no lens value: all twelve texts, six for each eye, must be empty.
// Kind and sight are not looked at.
bool CustStoreC9::EnabledGetOrder() const
{
    // Tests the held text, not the getters. A power set to "0" is held as "+0.00" and so already
    // makes the answer false.
    for (int i = 0; i < 2; ++i)
        for (const QString* t : {&m_power[i], &m_bc[i], &m_cyl[i], &m_ax[i], &m_add[i], &m_siz[i]})
            if (!t->isEmpty())
                return false;
    return true;
}

// ---- CustStoreC8 -----------------------------------------------------

std::shared_ptr<CustStoreC9> CustStoreC8::Add(const QString& KenganKind,
    const QString& SIGHT_R, const QString& SIGHT_L, const QString& SIGHT_RL,
    const QString& BC_R, const QString& BC_L, const QString& Power_R, const QString& Power_L,
    const QString& CYL_R, const QString& CYL_L, const QString& AX_R, const QString& AX_L,
    const QString& ADD_R, const QString& ADD_L, const QString& SIZ_R, const QString& SIZ_L,
    const QString& sKey)
{
    // Assigned as the last step of the guarded body, so the caller gets null when a step fails and
    // must check before using the line.
    std::shared_ptr<CustStoreC9> added;
    Guarded("CustStoreC8:ADD Method", [&] {
        auto line = std::make_shared<CustStoreC9>();
        line->setKIND(KenganKind);
        line->setSIGHT(1, SIGHT_R);
        line->setSIGHT(2, SIGHT_L);
        line->setSIGHT(3, SIGHT_RL);
        line->setBaseCurve(1, BC_R);
        line->setBaseCurve(2, BC_L);
        line->setPower(1, Power_R);
        line->setPower(2, Power_L);
        line->setCYL(1, CYL_R);
        line->setCYL(2, CYL_L);
        line->setAX(1, AX_R);
        line->setAX(2, AX_L);
        line->setAddition(1, ADD_R);
        line->setAddition(2, ADD_L);
        line->setSIZ(1, SIZ_R);
        line->setSIZ(2, SIZ_L);
        // The setters above may have marked the line as changed. Resetting here, after the last of
        // them, lets a new line start out unchanged, whether it comes from a load or from a
        // screen.
        line->setChangeDataFLG(false);
        Append(line, sKey);
        added = line;
    });
    return added;
}

// ---- CustStoreC7 -----------------------------------------------------

CustStoreC7::CustStoreC7() : m_lines(std::make_shared<CustStoreC8>()) {}

// Takes both the examination's own flag and its lines, so an edit made on a line counts as a
// change of the examination.
bool CustStoreC7::ChangeDataFLG() { return LatchLines(m_changed, m_lines); }
void CustStoreC7::setDOCTOR_CD(const QString& v) { Mark(m_doctor, Pattern(v, "0000"), m_changed); }

// Number view of the field that USE_PUR gives as text; a purpose that is empty or not numeric
// reads 0.
qint32 CustStoreC7::USE_PURPOSE() const { return IsNum(m_usePur) ? Lng(m_usePur) : 0; }
void CustStoreC7::setUSE_PURPOSE(qint32 v)
{
    // Compares in the padded form in which the purpose is held: 5 becomes "0005", so setting 5
    // twice marks a change only the first time. Zero means no purpose and is stored as empty text,
    // which USE_PURPOSE reads back as 0.
    const QString text = Pattern(QString::number(v), "0000");
    if (text != m_usePur) {
        m_changed = true;
        m_usePur = v == 0 ? QString() : text;
    }
}
QString CustStoreC7::USE_PUR() const { return Numeric(m_usePur); }
void CustStoreC7::setUSE_PUR(const QString& v) { Mark(m_usePur, Pattern(v, "0000"), m_changed); }

float CustStoreC7::FAR_DEGREE(qint32 index) const
{
    return HistoryOps::LineDegree<CustStoreC9>(m_lines, index, [](const CustStoreC9& l, int i) { return l.Power(i); });
}
// The near value is the line's addition as entered, not the sum of power and addition.
float CustStoreC7::NEAR_DEGREE(qint32 index) const
{
    return HistoryOps::LineDegree<CustStoreC9>(m_lines, index, [](const CustStoreC9& l, int i) { return l.Addition(i); });
}
float CustStoreC7::CYL_DEGREE(qint32 index) const
{
    return HistoryOps::LineDegree<CustStoreC9>(m_lines, index, [](const CustStoreC9& l, int i) { return l.CYL(i); });
}
// This and the next two differ only in the lens value they pick. They read through the line's
// getters, so a zero addition or cylinder arrives as empty text, but a zero power arrives as a
// value.
QString CustStoreC7::MaxS() const
{
    return HistoryOps::FirstLineMax<CustStoreC9>(m_lines, [](const CustStoreC9& l, int i) { return l.Power(i); });
}
QString CustStoreC7::MaxADD() const
{
    return HistoryOps::FirstLineMax<CustStoreC9>(m_lines, [](const CustStoreC9& l, int i) { return l.Addition(i); });
}
QString CustStoreC7::MaxC() const
{
    return HistoryOps::FirstLineMax<CustStoreC9>(m_lines, [](const CustStoreC9& l, int i) { return l.CYL(i); });
}

void CustStoreC7::setREMARKS(const QString& v) { Mark(m_remarks, v, m_changed); }
QString CustStoreC7::AXIS(int i) const { return WholeNonZero(m_axis[Eye(i)]); }
void CustStoreC7::setAXIS(int i, const QString& v) { Mark(m_axis[Eye(i)], Trimmed(v), m_changed); }
QString CustStoreC7::VKerat(int i) const { return NonZero(m_vKerat[Eye(i)]); }
void CustStoreC7::setVKerat(int i, const QString& v) { Mark(m_vKerat[Eye(i)], Pattern(v, "0.00"), m_changed); }
QString CustStoreC7::HKerat(int i) const { return NonZero(m_hKerat[Eye(i)]); }
void CustStoreC7::setHKerat(int i, const QString& v) { Mark(m_hKerat[Eye(i)], Pattern(v, "0.00"), m_changed); }

// Mean of the vertical and horizontal keratometry values of one eye, computed on each call and not
// stored. With 7.80 and 8.00 the sum is 15.80 and the result "7.90".
QString CustStoreC7::AGV(int i) const
{
    const QString& v = m_vKerat[Eye(i)];
    const QString& h = m_hKerat[Eye(i)];
    // Both readings are needed; with one missing there is no mean, and the result is empty rather
    // than half of the other.
    if (!IsNum(v) || !IsNum(h))
        return {};
    const float sum = Sng(h) + Sng(v);
    // Two zero readings count as not measured and give empty text instead of "0.00".
    if (sum == 0)
        return {};
    return Fmt(double(sum / 2), "0.00");
}

QString CustStoreC7::NOMAL_SIGHT(int i) const { return NonZero(m_nomalSight[Sight(i)]); }
void CustStoreC7::setNOMAL_SIGHT(int i, const QString& v) { Mark(m_nomalSight[Sight(i)], Pattern(v, "0.00"), m_changed); }
// The zero-padded width belongs to the code: three digits here, four for the introducer and
// doctor, seven for the person in charge. Store "7" is held as "007".
void CustStoreC7::setTORI_TENPO_CD(const QString& v) { Mark(m_toriTenpo, Pattern(v, "000"), m_changed); }
void CustStoreC7::setINTRODUCER_CD(const QString& v) { Mark(m_introducer, Pattern(v, "0000"), m_changed); }
QString CustStoreC7::EXAM_DT() const { return DateOrEmpty(m_examDt); }
void CustStoreC7::setEXAM_DT(const QString& v) { SetDate(m_examDt, v, m_changed); }
void CustStoreC7::setCHARGE_CD(const QString& v) { Mark(m_charge, Pattern(v, "0000000"), m_changed); }
// The slip number is held exactly as given, without padding, so searches must use the same form.
void CustStoreC7::setDENPYO_NO(const QString& v) { Mark(m_denpyo, v, m_changed); }
void CustStoreC7::setYOBI2(const QString& v) { Mark(m_yobi2, Pattern(v, "0000000"), m_changed); }

// ---- CustStoreC6 -----------------------------------------------------

std::shared_ptr<CustStoreC7> CustStoreC6::Add(const QString& STORE_CD, const QString& UNIQUE_KEY, qint32 HISTORY_NO,
    const QString& EXAM_DT, const QString& DENPYO_NO, qint32 UsePur,
    const QString& DOCTOR_CD, const QString& INTRODUCER_CD, const QString& CHARGE_CD,
    const QString& TORI_TENPO_CD,
    float NOMAL_SIGHT_1, float NOMAL_SIGHT_2, float NOMAL_SIGHT_3,
    float HK_1, float HK_2, float VK_1, float VK_2, float AXIS_1, float AXIS_2,
    const QString& REMARKS, const QString& sKey)
{
    // Stays null when the guarded body fails. On success the examination has no lens lines yet;
    // the caller adds them through KENGAN_DOSU.
    std::shared_ptr<CustStoreC7> added;
    Guarded("CustStoreC6:ADD Method", [&] {
        auto e = std::make_shared<CustStoreC7>();
        e->setSTORE_CD(STORE_CD);
        e->setUNIQUE_KEY(UNIQUE_KEY);
        e->setHISTORY_NO(QString::number(HISTORY_NO));
        e->setEXAM_DT(EXAM_DT);
        e->setDENPYO_NO(DENPYO_NO);
        e->setINTRODUCER_CD(INTRODUCER_CD);
        e->setCHARGE_CD(CHARGE_CD);
        // Zero or a negative purpose means none was given, and the field is left empty.
        if (UsePur > 0)
            e->setUSE_PURPOSE(UsePur);
        e->setDOCTOR_CD(DOCTOR_CD);
        e->setTORI_TENPO_CD(TORI_TENPO_CD);
        // The measurements arrive as numbers, where 0 stands for not measured. Only positive ones
        // are turned into text and set; 0 or less leaves the field empty instead of holding
        // "0.00".
        auto whenPositive = [](float x, auto set) {
            if (x > 0)
                set(SngText(x));
        };
        whenPositive(NOMAL_SIGHT_1, [&](const QString& t) { e->setNOMAL_SIGHT(1, t); });
        whenPositive(NOMAL_SIGHT_2, [&](const QString& t) { e->setNOMAL_SIGHT(2, t); });
        whenPositive(NOMAL_SIGHT_3, [&](const QString& t) { e->setNOMAL_SIGHT(3, t); });
        whenPositive(HK_1, [&](const QString& t) { e->setHKerat(1, t); });
        whenPositive(HK_2, [&](const QString& t) { e->setHKerat(2, t); });
        whenPositive(VK_1, [&](const QString& t) { e->setVKerat(1, t); });
        whenPositive(VK_2, [&](const QString& t) { e->setVKerat(2, t); });
        whenPositive(AXIS_1, [&](const QString& t) { e->setAXIS(1, t); });
        whenPositive(AXIS_2, [&](const QString& t) { e->setAXIS(2, t); });
        e->setREMARKS(REMARKS);
        e->setChangeDataFLG(false);
        Append(e, sKey);
        added = e;
    });
    return added;
}

qint32 CustStoreC6::SearchDenpyoNo(const QString& stDenpyoNo) const { return HistoryOps::SearchDenpyoNo(*this, stDenpyoNo); }
qint32 CustStoreC6::DenpyoNoCount() const { return HistoryOps::DenpyoNoCount(*this); }
qint32 CustStoreC6::NewHistoryNo() const { return HistoryOps::NewHistoryNo(*this); }
// Works in two stages: each examination gives its own maximum from its lines, then these are
// compared across the history. The same holds for the addition and cylinder below.
QString CustStoreC6::MaxS() const { return HistoryOps::MaxOver(*this, [](const CustStoreC7& e) { return e.MaxS(); }); }
QString CustStoreC6::MaxADD() const { return HistoryOps::MaxOver(*this, [](const CustStoreC7& e) { return e.MaxADD(); }); }
QString CustStoreC6::MaxC() const { return HistoryOps::MaxOver(*this, [](const CustStoreC7& e) { return e.MaxC(); }); }

// Replaces the whole history with the rows of the two tables. Without a detail table the
// examinations are loaded with no lens lines.
qint32 CustStoreC6::SetDatas(const Rows::Table& base, const Rows::Table* detail)
{
    // Runs before the guarded part, so the old examinations are gone even if the load fails. After
    // -1 the collection may hold the examinations appended up to the failure.
    Clear();
    const bool done = Guarded("CustStoreC6:SetDatas Method", [&] {
        const int rows = Rows::Count(base);
        // Rows are counted from 1, in both tables.
        for (int r = 1; r <= rows; ++r) {
            const Rows::Row& row = Rows::At(base, r);
            auto e = std::make_shared<CustStoreC7>();
            HistoryOps::RowReader in(row);
            // The conditional readers call the setter only when the column holds a usable value;
            // otherwise the field keeps the state of a new examination.
            in.ifNumeric("CNT_STORE_NO", [&](const QString& t) { e->setSTORE_CD(t); });
            e->setUNIQUE_KEY(in.text("CNT_UNIQUE_KEY"));
            e->setHISTORY_NO(in.text("CNT_HISTORY_NO"));
            in.ifDate("CNT_EXAM_DT", [&](const QString& t) { e->setEXAM_DT(t); });
            in.ifNumeric("CNT_INQ_NO", [&](const QString& t) { e->setDENPYO_NO(t); });
            in.ifNumeric("CNT_INT_CD", [&](const QString& t) { e->setINTRODUCER_CD(t); });
            in.ifNumeric("CNT_CLERK_CD", [&](const QString& t) { e->setCHARGE_CD(t); });
            in.ifNumeric("CNT_DOCTOR_CD", [&](const QString& t) { e->setDOCTOR_CD(t); });
            in.ifNumeric("CNT_USE_PUR", [&](const QString& t) { e->setUSE_PURPOSE(Lng(t)); });
            in.ifNumeric("CNT_ATUKAI_NO", [&](const QString& t) { e->setTORI_TENPO_CD(t); });
            in.ifNumeric("CNT_NAKED_SIGHT_1", [&](const QString& t) { e->setNOMAL_SIGHT(1, t); });
            in.ifNumeric("CNT_NAKED_SIGHT_2", [&](const QString& t) { e->setNOMAL_SIGHT(2, t); });
            in.ifNumeric("CNT_NAKED_SIGHT_3", [&](const QString& t) { e->setNOMAL_SIGHT(3, t); });
            in.ifNumeric("CNT_HK_1", [&](const QString& t) { e->setHKerat(1, t); });
            in.ifNumeric("CNT_HK_2", [&](const QString& t) { e->setHKerat(2, t); });
            in.ifNumeric("CNT_VK_1", [&](const QString& t) { e->setVKerat(1, t); });
            in.ifNumeric("CNT_VK_2", [&](const QString& t) { e->setVKerat(2, t); });
            in.ifNumeric("CNT_KRT_AX_1", [&](const QString& t) { e->setAXIS(1, t); });
            in.ifNumeric("CNT_KRT_AX_2", [&](const QString& t) { e->setAXIS(2, t); });
            in.ifNotNull("CNT_REMARKS", [&](const QString& t) { e->setREMARKS(t); });
            in.ifNumeric("CNT_YOBI1", [&](const QString& t) { e->setYOBI1(Lng(t)); });
            in.ifNumeric("CNT_YOBI2", [&](const QString& t) { e->setYOBI2(t); });
            in.ifNotNull("CNT_YOBI3", [&](const QString& t) { e->setYOBI3(t); });
            // Must follow the setters above, which mark changes. The lines added below do not
            // disturb it, as their Add resets each line's own flag.
            e->setChangeDataFLG(false);
            e->setDbDataFlag(true);

            if (detail) {
                const int lines = Rows::Count(*detail);
                // Goes through the whole detail table for each examination, so detail rows need no
                // particular order, and lines keep the order of the table. Three examinations and
                // five detail rows take fifteen comparisons.
                for (int d = 1; d <= lines; ++d) {
                    HistoryOps::RowReader l(Rows::At(*detail, d));
                    const QString* no = l.textOrNull("CNT_HISTORY_NO");
                    // Only the history number is compared, and as text. Both tables must therefore
                    // hold rows of the same customer and write the number alike; a detail row
                    // without a number belongs to no examination.
                    if (!no || *no != e->HISTORY_NO())
                        continue;
                    // The arguments go by position: column endings 1, 2 and 3 are right, left and
                    // both eyes, matching the parameter order of CustStoreC8::Add. Absent values
                    // are passed as empty text.
                    e->KENGAN_DOSU()->Add(l.orEmpty("CNT_KIND1"), l.orEmpty("CNT_SIGHT_1"), l.orEmpty("CNT_SIGHT_2"),
                        l.orEmpty("CNT_SIGHT_3"), l.orEmpty("CNT_BC_1"), l.orEmpty("CNT_BC_2"),
                        l.orEmpty("CNT_P_1"), l.orEmpty("CNT_P_2"), l.orEmpty("CNT_C_1"), l.orEmpty("CNT_C_2"),
                        l.orEmpty("CNT_AX_1"), l.orEmpty("CNT_AX_2"), l.orEmpty("CNT_ADD_1"), l.orEmpty("CNT_ADD_2"),
                        l.orEmpty("CNT_SIZ_1"), l.orEmpty("CNT_SIZ_2"));
                }
            }
            // Appended last, once its lines are in place, and without a key, unlike in Add.
            Append(e);
        }
    });
    return done ? 0 : -1;
}

} // namespace CustStoreLib
