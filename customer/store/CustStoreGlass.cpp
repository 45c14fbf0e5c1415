/*
 * Keeps a customer's eyeglass examinations as normalised display texts, in a tree of history,
 * examination and prescription lines. Data enters through Add for new entries or through SetDatas
 * for database rows, and both go through the property setters, so typed and loaded values end up
 * in the same form. Changes are tracked by a flag on each line and each examination. The build
 * paths clear that flag after the setters have run, and an examination later picks up changes from
 * its lines. Degree and maximum queries read back through the line getters, and the history
 * reduces the examinations' own maxima.
 */
#include "CustStoreGlass.h"

#include "HistoryOps.h"
#include "StoreRows.h"
#include "StoreValues.h"

using namespace CustStoreLib::Val;

namespace CustStoreLib {

// ---- CustStoreC5 -----------------------------------------------------

qint32 CustStoreC5::ReCalcDegree(qint32 usePur)
{
    // The results go straight into the three degree members, which are separate from the held
    // texts. No setter refreshes them, so they read 0 until the first call and keep the earlier
    // result after a power is edited, until this runs again.
    const bool done = Guarded("CustStoreC5:ReCalcDegree Function", [&] {
        // Arguments go in right and left pairs: sphere, cylinder, addition. SngOrZero turns each
        // held text into a number first, since the calculation works on floats. The last three
        // arguments receive far, near and cylinder, in that order.
        CustStoreH2::pus_CalcDegree(usePur, SngOrZero(m_sph[0]), SngOrZero(m_sph[1]), SngOrZero(m_cyl[0]),
                                    SngOrZero(m_cyl[1]), SngOrZero(m_add[0]), SngOrZero(m_add[1]),
                                    m_farN, m_nearN, m_cylN);
    });
    return done ? 0 : -1;
}

QString CustStoreC5::KIND() const { return Numeric(m_kind); }
// Stores without touching m_changed, so a new kind alone does not make the line read as changed.
void CustStoreC5::setKIND(const QString& v) { m_kind = Trimmed(v); }

QString CustStoreC5::EYE_POINT(int i) const { return Numeric(m_eyePoint[Eye(i)]); }
// Common form of the setters below: Eye turns index 1 or 2 into an array position, Pattern
// produces the normalised text, and Mark gets the held text and the flag by reference. The
// comparison is made on normalised text, so retyping a value in another notation, such as 2 for a
// held +2.0, is not a change.
void CustStoreC5::setEYE_POINT(int i, const QString& v) { Mark(m_eyePoint[Eye(i)], Pattern(v, "+0.0;-0.0"), m_changed); }
QString CustStoreC5::NPD(int i) const { return NonZero(m_npd[Eye(i)]); }
void CustStoreC5::setNPD(int i, const QString& v) { Mark(m_npd[Eye(i)], Pattern(v, "0.0"), m_changed); }
QString CustStoreC5::PD(int i) const { return NonZero(m_pd[Eye(i)]); }
void CustStoreC5::setPD(int i, const QString& v) { Mark(m_pd[Eye(i)], Pattern(v, "0.0"), m_changed); }

qint32 CustStoreC5::WAY(int i) const { return m_way[Eye(i)]; }
void CustStoreC5::setWAY(int i, qint32 v)
{
    // Eye runs before anything is written, so a bad index leaves both the value and the flag
    // alone. Directions are integers and are compared directly here; no check limits them to the
    // emWAY values.
    qint32& held = m_way[Eye(i)];
    if (held != v) {
        m_changed = true;
        held = v;
    }
}

qint32 CustStoreC5::WAY_ListIndex(int i) const
{
    // Translates stored codes into list positions: 6 gives 0, 7 gives 1, 8 gives 2 and 9 gives 3.
    // A stored 0, meaning no direction, falls to the default and gives -1, which selects nothing
    // in a list. The order must stay in step with the pick list.
    switch (m_way[Eye(i)]) {
    case emIN: return 0;
    case emOUT: return 1;
    case emUP: return 2;
    case emDOWN: return 3;
    default: return -1;
    }
}

QString CustStoreC5::HENSIN(int i) const { return NonZero(m_hensin[Eye(i)]); }
void CustStoreC5::setHENSIN(int i, const QString& v) { Mark(m_hensin[Eye(i)], Pattern(v, "0.00"), m_changed); }
QString CustStoreC5::Base(int i) const { return WholeNonZero(m_base[Eye(i)]); }
// Base and axis go through Number instead of a pattern, so they are not padded to a fixed count of
// decimals as the powers are.
void CustStoreC5::setBase(int i, const QString& v) { Mark(m_base[Eye(i)], Number(v), m_changed); }
QString CustStoreC5::Prism(int i) const { return NonZero(m_prism[Eye(i)]); }
void CustStoreC5::setPrism(int i, const QString& v) { Mark(m_prism[Eye(i)], Pattern(v, "0.00"), m_changed); }
QString CustStoreC5::Addition(int i) const { return NonZero(m_add[Eye(i)]); }
void CustStoreC5::setAddition(int i, const QString& v) { Mark(m_add[Eye(i)], Pattern(v, "0.00"), m_changed); }
QString CustStoreC5::AX(int i) const { return NonZero(m_ax[Eye(i)]); }
void CustStoreC5::setAX(int i, const QString& v) { Mark(m_ax[Eye(i)], Number(v), m_changed); }
QString CustStoreC5::CYL(int i) const { return NonZero(m_cyl[Eye(i)]); }
void CustStoreC5::setCYL(int i, const QString& v) { Mark(m_cyl[Eye(i)], Pattern(v, "+0.00;-0.00"), m_changed); }
// Sphere is read through Numeric where cylinder and addition use NonZero, because a sphere of zero
// is a real prescription value and has to remain visible.
QString CustStoreC5::SPH(int i) const { return Numeric(m_sph[Eye(i)]); }
void CustStoreC5::setSPH(int i, const QString& v) { Mark(m_sph[Eye(i)], Pattern(v, "+0.00;-0.00;+0.00"), m_changed); }
QString CustStoreC5::SIGHT(int i) const { return NonZero(m_sight[Sight(i)]); }
void CustStoreC5::setSIGHT(int i, const QString& v) { Mark(m_sight[Sight(i)], Pattern(v, "0.00"), m_changed); }

bool CustStoreC5::EnabledGetOrder() const
{
    // Counts array positions 0 and 1 directly, not the 1 and 2 of the properties. It looks at the
    // held texts and bypasses the filters in the getters, so a zero held as text still counts as a
    // value. One filled field on either side is enough to return false.
    for (int i = 0; i < 2; ++i) {
        for (const QString* t : {&m_sph[i], &m_cyl[i], &m_ax[i], &m_add[i], &m_prism[i], &m_base[i],
                                 &m_hensin[i], &m_pd[i], &m_npd[i], &m_eyePoint[i]})
            if (!t->isEmpty())
                return false;
        // Directions are integers, so their empty state is 0 and they need a test apart from the
        // texts.
        if (m_way[i] != 0)
            return false;
    }
    return true;
}

// ---- CustStoreC4 -----------------------------------------------------

std::shared_ptr<CustStoreC5> CustStoreC4::Add(const QString& KenganKind,
    const QString& SIGHT_R, const QString& SIGHT_L, const QString& SIGHT_RL,
    const QString& SPH_R, const QString& SPH_L, const QString& CYL_R, const QString& CYL_L,
    const QString& AX_R, const QString& AX_L, const QString& ADD_R, const QString& ADD_L,
    const QString& Prism_R, const QString& Prism_L, const QString& Base_R, const QString& Base_L,
    const QString& HENSIN_R, const QString& HENSIN_L, qint32 WAY_R, qint32 WAY_L,
    const QString& PD_R, const QString& PD_L, const QString& NPD_R, const QString& NPD_L,
    const QString& EYE_POINT_R, const QString& EYE_POINT_L, const QString& sKey)
{
    // Stays null until the last step of the guarded block. If a setter or Append fails, the
    // half-built line is dropped and the caller receives null, so the result has to be tested
    // before use.
    std::shared_ptr<CustStoreC5> added;
    Guarded("CustStoreC4:ADD Method", [&] {
        auto line = std::make_shared<CustStoreC5>();
        line->setKIND(KenganKind);
        line->setSIGHT(1, SIGHT_R);
        line->setSIGHT(2, SIGHT_L);
        line->setSIGHT(3, SIGHT_RL);
        line->setSPH(1, SPH_R);
        line->setSPH(2, SPH_L);
        line->setCYL(1, CYL_R);
        line->setCYL(2, CYL_L);
        line->setAX(1, AX_R);
        line->setAX(2, AX_L);
        line->setAddition(1, ADD_R);
        line->setAddition(2, ADD_L);
        line->setPrism(1, Prism_R);
        line->setPrism(2, Prism_L);
        line->setBase(1, Base_R);
        line->setBase(2, Base_L);
        line->setHENSIN(1, HENSIN_R);
        line->setHENSIN(2, HENSIN_L);
        line->setWAY(1, WAY_R);
        line->setWAY(2, WAY_L);
        line->setPD(1, PD_R);
        line->setPD(2, PD_L);
        line->setNPD(1, NPD_R);
        line->setNPD(2, NPD_L);
        line->setEYE_POINT(1, EYE_POINT_R);
        line->setEYE_POINT(2, EYE_POINT_L);
        // The setters above raise the flag for every value that differs from the empty start.
        // Clearing it must come after them, or each new line would make its examination read as
        // changed.
        line->setChangeDataFLG(false);
        Append(line, sKey);
        added = line;
    });
    return added;
}

// ---- CustStoreC3 -----------------------------------------------------

CustStoreC3::CustStoreC3() : m_lines(std::make_shared<CustStoreC4>()) {}

// Not const, because reading may raise m_changed from the lines. Clearing the examination's flag
// alone is therefore not lasting: while a line is still flagged, the next read raises it again.
// Clear the lines as well.
bool CustStoreC3::ChangeDataFLG() { return LatchLines(m_changed, m_lines); }


float CustStoreC3::FAR_DEGREE(qint32 index) const
{
    // The lambda only chooses which property is compared; the line lookup and the right and left
    // choice are shared by the three degree functions. It receives the eye index as 1 or 2, as the
    // getters expect.
    return HistoryOps::LineDegree<CustStoreC5>(m_lines, index, [](const CustStoreC5& l, int i) { return l.SPH(i); });
}
float CustStoreC3::NEAR_DEGREE(qint32 index) const
{
    return HistoryOps::LineDegree<CustStoreC5>(m_lines, index, [](const CustStoreC5& l, int i) { return l.Addition(i); });
}
float CustStoreC3::CYL_DEGREE(qint32 index) const
{
    return HistoryOps::LineDegree<CustStoreC5>(m_lines, index, [](const CustStoreC5& l, int i) { return l.CYL(i); });
}
QString CustStoreC3::MaxS() const
{
    return HistoryOps::FirstLineMax<CustStoreC5>(m_lines, [](const CustStoreC5& l, int i) { return l.SPH(i); });
}
QString CustStoreC3::MaxADD() const
{
    return HistoryOps::FirstLineMax<CustStoreC5>(m_lines, [](const CustStoreC5& l, int i) { return l.Addition(i); });
}
QString CustStoreC3::MaxC() const
{
    return HistoryOps::FirstLineMax<CustStoreC5>(m_lines, [](const CustStoreC5& l, int i) { return l.CYL(i); });
}

namespace {
QString FromList(const QString& v, std::initializer_list<const char*> allowed)
{
    // The match is exact, with no trimming or number conversion: "1" passes, while "01" or " 1"
    // gives an empty text. An unlisted code therefore erases the held one instead of leaving it in
    // place.
    for (const char* a : allowed)
        if (v == QLatin1String(a))
            return v;
    return {};
}
} // namespace

QString CustStoreC3::COLOR_BUNRUI(int i) const { return m_colorBunrui[Eye(i)]; }
// Colour class and material code are assigned directly, without Mark, so setting them does not
// raise the changed flag.
void CustStoreC3::setCOLOR_BUNRUI(int i, const QString& v) { m_colorBunrui[Eye(i)] = FromList(v, {"0", "1", "2", "3"}); }
QString CustStoreC3::MATERIAL_CD(int i) const { return m_materialCd[Eye(i)]; }
void CustStoreC3::setMATERIAL_CD(int i, const QString& v) { m_materialCd[Eye(i)] = FromList(v, {"1", "2", "3", "4"}); }
QString CustStoreC3::CYL_CONTROL(int i) const { return m_cylControl[Eye(i)]; }
// Padded to seven digits before the comparison, so 12 is held as 0000012.
void CustStoreC3::setCYL_CONTROL(int i, const QString& v) { Mark(m_cylControl[Eye(i)], Pattern(v, "0000000"), m_changed); }
void CustStoreC3::setREMARKS(const QString& v) { Mark(m_remarks, v, m_changed); }

QString CustStoreC3::SPECIAL_ORDER(int i) const { return m_specialOrder[Eye(i)]; }
void CustStoreC3::setSPECIAL_ORDER(int i, const QString& v)
{
    QString& held = m_specialOrder[Eye(i)];
    if (held != v) {
        m_changed = true;
        // The held text is limited to 24 by this call, so the getter may return less than was
        // passed in.
        held = CustStoreH2::puf_AnsiLeftB(v, 24);
    }
}

QString CustStoreC3::LENS_NOUDO(int i) const { return Numeric(m_lensNoudo[Eye(i)]); }
void CustStoreC3::setLENS_NOUDO(int i, const QString& v) { Mark(m_lensNoudo[Eye(i)], Trimmed(v), m_changed); }
QString CustStoreC3::LENS_NOUDO_UD(int i) const { return Numeric(m_lensNoudoUd[Eye(i)]); }
void CustStoreC3::setLENS_NOUDO_UD(int i, const QString& v) { Mark(m_lensNoudoUd[Eye(i)], Trimmed(v), m_changed); }
QString CustStoreC3::LENS_COLOR(int i) const { return m_lensColor[Eye(i)]; }
void CustStoreC3::setLENS_COLOR(int i, const QString& v) { Mark(m_lensColor[Eye(i)], v, m_changed); }
QString CustStoreC3::NOMAL_SIGHT(int i) const { return NonZero(m_nomalSight[Sight(i)]); }
void CustStoreC3::setNOMAL_SIGHT(int i, const QString& v) { Mark(m_nomalSight[Sight(i)], Pattern(v, "0.00"), m_changed); }
// Codes with a pattern compare in padded form: setting 7 over a held 007 changes nothing. The
// store code and slip number setters have no pattern and compare the text exactly as given, so
// there 7 and 007 differ.
void CustStoreC3::setTORI_TENPO_CD(const QString& v) { Mark(m_toriTenpo, Pattern(v, "000"), m_changed); }
void CustStoreC3::setPUR_DISTANCE(const QString& v) { Mark(m_purDistance, Trimmed(v), m_changed); }
QString CustStoreC3::TUNING() const { return Numeric(m_tuning); }
void CustStoreC3::setTUNING(const QString& v) { Mark(m_tuning, Pattern(v, "0.00"), m_changed); }
void CustStoreC3::setCHARGE_CD(const QString& v) { Mark(m_charge, Pattern(v, "0000000"), m_changed); }
QString CustStoreC3::INTRODUCER_CD() const { return Numeric(m_introducer); }
void CustStoreC3::setINTRODUCER_CD(const QString& v) { Mark(m_introducer, Pattern(v, "0000"), m_changed); }
void CustStoreC3::setSTORE_CD(const QString& v) { Mark(m_store, v, m_changed); }

// Text that is not a number reads as purpose 0, so Lng is never given such text.
qint32 CustStoreC3::USE_PURPOSE() const { return IsNum(m_usePur) ? Lng(m_usePur) : 0; }
void CustStoreC3::setUSE_PURPOSE(qint32 v)
{
    // Compared in its "0000" form, so setting 0 marks even when nothing was held.
    const QString text = Pattern(QString::number(v), "0000");
    // With 0002 held, setting 2 gives the same text and does nothing. Setting 0 gives 0000, which
    // differs, so the record is marked and the held text becomes empty, keeping "none" out of the
    // stored codes.
    if (text != m_usePur) {
        m_changed = true;
        m_usePur = v == 0 ? QString() : text;
    }
}
QString CustStoreC3::USE_PUR() const { return Numeric(m_usePur); }
void CustStoreC3::setUSE_PUR(const QString& v) { Mark(m_usePur, Pattern(v, "0000"), m_changed); }

void CustStoreC3::setDENPYO_NO(const QString& v) { Mark(m_denpyo, v, m_changed); }
QString CustStoreC3::EXAM_DT() const { return DateOrEmpty(m_examDt); }
void CustStoreC3::setEXAM_DT(const QString& v) { SetDate(m_examDt, v, m_changed); }
void CustStoreC3::setYOBI2(const QString& v) { Mark(m_yobi2, Pattern(v, "0000000"), m_changed); }

// ---- CustStoreC2 -----------------------------------------------------

std::shared_ptr<CustStoreC3> CustStoreC2::Add(const QString& STORE_CD, const QString& UNIQUE_KEY, qint32 HISTORY_NO,
    const QString& EXAM_DT, const QString& DENPYO_NO, qint32 USE_PURPOSE,
    const QString& PUR_DISTANCE, const QString& TUNING, const QString& INTRODUCER_CD,
    const QString& CHARGE_CD, const QString& TORI_TENPO_CD,
    float NOMAL_SIGHT_R, float NOMAL_SIGHT_L, float NOMAL_SIGHT_RL,
    const QString& LENS_COLOR_R, const QString& LENS_COLOR_L,
    qint32 LENS_NOUDO_R, qint32 LENS_NOUDO_L, qint32 LENS_NOUDO_UD_R, qint32 LENS_NOUDO_UD_L,
    const QString& SPECIAL_ORDER_R, const QString& SPECIAL_ORDER_L,
    const QString& COLOR_BUNRUI_R, const QString& COLOR_BUNRUI_L,
    const QString& MATERIAL_CD_R, const QString& MATERIAL_CD_L,
    const QString& CYL_CTRL_R, const QString& CYL_CTRL_L,
    const QString& REMARKS, const QString& sKey)
{
    std::shared_ptr<CustStoreC3> added;
    Guarded("CustStoreC2:ADD Method", [&] {
        auto e = std::make_shared<CustStoreC3>();
        e->setSTORE_CD(STORE_CD);
        e->setUNIQUE_KEY(UNIQUE_KEY);
        e->setHISTORY_NO(HISTORY_NO);
        e->setEXAM_DT(EXAM_DT);
        e->setDENPYO_NO(DENPYO_NO);
        // Zero and negative purposes are stopped here because the setter would turn a negative
        // number into text and hold it.
        if (USE_PURPOSE > 0)
            e->setUSE_PURPOSE(USE_PURPOSE);
        e->setPUR_DISTANCE(PUR_DISTANCE);
        e->setTUNING(TUNING);
        e->setINTRODUCER_CD(INTRODUCER_CD);
        e->setCHARGE_CD(CHARGE_CD);
        e->setTORI_TENPO_CD(TORI_TENPO_CD);
        // Puts the three sights in an array so that position i maps to sight index i + 1. A left
        // sight of 1.2, for example, reaches the setter with index 2 and is held as 1.20.
        const float sight[3] = {NOMAL_SIGHT_R, NOMAL_SIGHT_L, NOMAL_SIGHT_RL};
        for (int i = 0; i < 3; ++i)
            if (sight[i] > 0)
                e->setNOMAL_SIGHT(i + 1, SngText(sight[i]));
        e->setLENS_COLOR(1, LENS_COLOR_R);
        e->setLENS_COLOR(2, LENS_COLOR_L);
        // Without this test a default argument of 0 would be held as the text 0 and could not be
        // told from an entered value. Skipping the setter leaves the field empty.
        if (LENS_NOUDO_R > 0)
            e->setLENS_NOUDO(1, QString::number(LENS_NOUDO_R));
        if (LENS_NOUDO_L > 0)
            e->setLENS_NOUDO(2, QString::number(LENS_NOUDO_L));
        if (LENS_NOUDO_UD_R > 0)
            e->setLENS_NOUDO_UD(1, QString::number(LENS_NOUDO_UD_R));
        if (LENS_NOUDO_UD_L > 0)
            e->setLENS_NOUDO_UD(2, QString::number(LENS_NOUDO_UD_L));
        e->setSPECIAL_ORDER(1, SPECIAL_ORDER_R);
        e->setSPECIAL_ORDER(2, SPECIAL_ORDER_L);
        e->setCOLOR_BUNRUI(1, COLOR_BUNRUI_R);
        e->setCOLOR_BUNRUI(2, COLOR_BUNRUI_L);
        e->setMATERIAL_CD(1, MATERIAL_CD_R);
        e->setMATERIAL_CD(2, MATERIAL_CD_L);
        e->setCYL_CONTROL(1, CYL_CTRL_R);
        e->setCYL_CONTROL(2, CYL_CTRL_L);
        e->setREMARKS(REMARKS);
        // Needed after the last setter for the same reason as on a line. The database flag is not
        // touched and keeps its initial false, which tells this examination from one loaded by
        // SetDatas.
        e->setChangeDataFLG(false);
        Append(e, sKey);
        added = e;
    });
    return added;
}

qint32 CustStoreC2::SearchDenpyoNo(const QString& stDenpyoNo) const { return HistoryOps::SearchDenpyoNo(*this, stDenpyoNo); }
qint32 CustStoreC2::DenpyoNoCount() const { return HistoryOps::DenpyoNoCount(*this); }
qint32 CustStoreC2::NewHistoryNo() const { return HistoryOps::NewHistoryNo(*this); }
// A maximum is taken in two stages: each examination reduces its first line to one value, then
// MaxOver picks among those. A change to the examination's own MaxS, MaxADD or MaxC therefore
// changes the history's answer too.
QString CustStoreC2::MaxS() const { return HistoryOps::MaxOver(*this, [](const CustStoreC3& e) { return e.MaxS(); }); }
QString CustStoreC2::MaxADD() const { return HistoryOps::MaxOver(*this, [](const CustStoreC3& e) { return e.MaxADD(); }); }
QString CustStoreC2::MaxC() const { return HistoryOps::MaxOver(*this, [](const CustStoreC3& e) { return e.MaxC(); }); }

qint32 CustStoreC2::SetDatas(const Rows::Table& base, const Rows::Table* detail)
{
    // Done before the guarded block, so the former examinations are gone even when the load fails
    // at its first row.
    Clear();
    const bool done = Guarded("CustStoreC2:SetDatas Method", [&] {
        const int rows = Rows::Count(base);
        // Rows are numbered from 1, so the last row has the number given by Count.
        for (int r = 1; r <= rows; ++r) {
            const Rows::Row& row = Rows::At(base, r);
            auto e = std::make_shared<CustStoreC3>();
            HistoryOps::RowReader in(row);
            // Columns are read through conditional calls that hand their text to a setter. When a
            // call is skipped, the property keeps the default of the fresh object, so an unusable
            // column does not stop the load.
            in.ifNumeric("GLS_STORE_NO", [&](const QString& t) { e->setSTORE_CD(t); });
            e->setUNIQUE_KEY(in.text("GLS_UNIQUE_KEY"));
            // Read without a condition, unlike most columns, because this number links the
            // examination to its detail rows. It must be set before the detail loop below compares
            // against it.
            e->setHISTORY_NO(Lng(in.text("GLS_HISTORY_NO")));
            in.ifDate("GLS_EXAM_DT", [&](const QString& t) { e->setEXAM_DT(t); });
            in.ifNumeric("GLS_INQ_NO", [&](const QString& t) { e->setDENPYO_NO(t); });
            // A stored 0 goes through the setter's zero case and ends as an empty purpose.
            in.ifNumeric("GLS_USE_PUR", [&](const QString& t) { e->setUSE_PURPOSE(Lng(t)); });
            in.ifNumeric("GLS_PUR_DISTANCE", [&](const QString& t) { e->setPUR_DISTANCE(t); });
            in.ifNumeric("GLS_TUNING", [&](const QString& t) { e->setTUNING(t); });
            in.ifNumeric("GLS_INT_CD", [&](const QString& t) { e->setINTRODUCER_CD(t); });
            in.ifNumeric("GLS_CLERK_CD", [&](const QString& t) { e->setCHARGE_CD(t); });
            in.ifNumeric("GLS_ATUKAI_NO", [&](const QString& t) { e->setTORI_TENPO_CD(t); });
            in.ifNumeric("GLS_NAKED_SIGHT_1", [&](const QString& t) { e->setNOMAL_SIGHT(1, t); });
            in.ifNumeric("GLS_NAKED_SIGHT_2", [&](const QString& t) { e->setNOMAL_SIGHT(2, t); });
            in.ifNumeric("GLS_NAKED_SIGHT_3", [&](const QString& t) { e->setNOMAL_SIGHT(3, t); });
            in.ifNotNull("GLS_LENS_COLR1", [&](const QString& t) { e->setLENS_COLOR(1, t); });
            in.ifNotNull("GLS_LENS_COLR2", [&](const QString& t) { e->setLENS_COLOR(2, t); });
            in.ifNumeric("GLS_LENS_NODO1", [&](const QString& t) { e->setLENS_NOUDO(1, t); });
            in.ifNumeric("GLS_LENS_NODO2", [&](const QString& t) { e->setLENS_NOUDO(2, t); });
            in.ifNumeric("GLS_LENS_NODO_UD1", [&](const QString& t) { e->setLENS_NOUDO_UD(1, t); });
            in.ifNumeric("GLS_LENS_NODO_UD2", [&](const QString& t) { e->setLENS_NOUDO_UD(2, t); });
            in.ifNotNull("GLS_SPEC_1", [&](const QString& t) { e->setSPECIAL_ORDER(1, t); });
            in.ifNotNull("GLS_SPEC_2", [&](const QString& t) { e->setSPECIAL_ORDER(2, t); });
            in.ifNotNull("GLS_REMARKS", [&](const QString& t) { e->setREMARKS(t); });
            in.ifNumeric("GLS_COLR_CLS1", [&](const QString& t) { e->setCOLOR_BUNRUI(1, t); });
            in.ifNumeric("GLS_COLR_CLS2", [&](const QString& t) { e->setCOLOR_BUNRUI(2, t); });
            in.ifNumeric("GLS_MATERIAL_CD1", [&](const QString& t) { e->setMATERIAL_CD(1, t); });
            in.ifNumeric("GLS_MATERIAL_CD2", [&](const QString& t) { e->setMATERIAL_CD(2, t); });
            in.ifNumeric("GLS_CYL_CTRL1", [&](const QString& t) { e->setCYL_CONTROL(1, t); });
            in.ifNumeric("GLS_CYL_CTRL2", [&](const QString& t) { e->setCYL_CONTROL(2, t); });
            in.ifNumeric("GLS_YOBI1", [&](const QString& t) { e->setYOBI1(Lng(t)); });
            in.ifNumeric("GLS_YOBI2", [&](const QString& t) { e->setYOBI2(t); });
            in.ifNotNull("GLS_YOBI3", [&](const QString& t) { e->setYOBI3(t); });
            // Every column is set before the flags, so a loaded examination
            // starts unchanged whatever its columns hold.
            e->setChangeDataFLG(false);
            e->setDbDataFlag(true);

            // Without a detail table the examinations are still loaded, each with the empty line
            // collection made by its constructor.
            if (detail) {
                const int lines = Rows::Count(*detail);
                for (int d = 1; d <= lines; ++d) {
                    HistoryOps::RowReader l(Rows::At(*detail, d));
                    const QString* no = l.textOrNull("GLS_HISTORY_NO");
                    // The null test must come first, as the pointer is dereferenced right after
                    // it. A detail row without a history number joins no examination. The numbers
                    // are compared by value, not as text, unlike in the contact-lens history.
                    if (!no || Dbl(*no) != e->HISTORY_NO())
                        continue;
                    // The explicit return type keeps this a reference; a plain lambda would return
                    // a copy of each text.
                    auto t = [&](const char* column) -> const QString& { return l.orEmpty(column); };
                    auto way = [&](const char* column) {
                        // Add takes directions as integers, so an empty result becomes 0, the
                        // value for no direction.
                        const QString x = l.numericOrEmpty(column);
                        return x.isEmpty() ? 0 : Lng(x);
                    };
                    // The arguments must follow Add's parameter order exactly. Nearly all are
                    // texts, so two swapped columns would compile and load wrong values without
                    // any error. Add clears the new line's flag itself, so attaching lines here
                    // does not make the examination read as changed. A line that fails is reported
                    // inside Add, and the loop goes on with the next row.
                    e->KENGAN_DOSU()->Add(t("GLS_KIND1"), t("GLS_SIGHT_1"), t("GLS_SIGHT_2"), t("GLS_SIGHT_3"),
                        t("GLS_S_1"), t("GLS_S_2"), t("GLS_C_1"), t("GLS_C_2"), t("GLS_AX_1"), t("GLS_AX_2"),
                        t("GLS_ADD_1"), t("GLS_ADD_2"), t("GLS_P1_1"), t("GLS_P1_2"), t("GLS_B1_1"), t("GLS_B1_2"),
                        t("GLS_HEN1_1"), t("GLS_HEN1_2"), way("GLS_P_WAY1_1"), way("GLS_P_WAY1_2"),
                        t("GLS_PD_1"), t("GLS_PD_2"), t("GLS_NPD_1"), t("GLS_NPD_2"),
                        t("GLS_EYE_POINT_1"), t("GLS_EYE_POINT_2"));
                }
            }
            // Appended last and without a key, so an examination whose row fails midway never
            // enters the collection, while those appended before it stay.
            Append(e);
        }
    });
    return done ? 0 : -1;
}

} // namespace CustStoreLib
