#pragma once
// The eyeglass history of a customer: examinations (CustStoreC3, rows of
// CGLASBS) in CustStoreC2, each with its prescription lines (CustStoreC5,
// rows of CGLASDTL) in a CustStoreC4.
//
// Values are held as display texts. Each set normalises its value (a number
// pattern, trimming, a date, a code list) and, for most properties, marks
// the record changed when the normalised value differs from the held one.
// Per-eye indexes are 1 right, 2 left; sight indexes 1 right, 2 left, 3 both;
// another index raises error 9 and changes nothing.

#include "CustStoreEnums.h"
#include "StoreCollection.h"
#include "StoreRowTypes.h"
#include "Keys.h"

#include <QString>

#include <array>
#include <memory>

namespace CustStoreLib {

// One eyeglass prescription line.
class CustStoreC5 {
public:
    bool ChangeDataFLG() const { return m_changed; }
    void setChangeDataFLG(bool v) { m_changed = v; }

    // Far, near and cylinder power of the line for a purpose of use; 0 done,
    // -1 after a reported error (the values then stay as they were).
    qint32 ReCalcDegree(qint32 usePur);
    float CYL_N() const { return m_cylN; }
    float N_DEGREE_N() const { return m_nearN; }
    float F_DEGREE_N() const { return m_farN; }

    QString KIND() const;
    void setKIND(const QString& v);
    QString EYE_POINT(int index) const;
    void setEYE_POINT(int index, const QString& v);
    QString NPD(int index) const;
    void setNPD(int index, const QString& v);
    QString PD(int index) const;
    void setPD(int index, const QString& v);
    qint32 WAY(int index) const;
    void setWAY(int index, qint32 v);
    // Position of the prism direction in the four-entry pick list
    // (in, out, up, down); -1 for any other value.
    qint32 WAY_ListIndex(int index) const;
    QString HENSIN(int index) const;
    void setHENSIN(int index, const QString& v);
    QString Base(int index) const;
    void setBase(int index, const QString& v);
    QString Prism(int index) const;
    void setPrism(int index, const QString& v);
    QString Addition(int index) const;
    void setAddition(int index, const QString& v);
    QString AX(int index) const;
    void setAX(int index, const QString& v);
    QString CYL(int index) const;
    void setCYL(int index, const QString& v);
    QString SPH(int index) const;
    void setSPH(int index, const QString& v);
    QString SIGHT(int index) const;
    void setSIGHT(int index, const QString& v);
    // True when the line holds no value for either eye (sight and kind aside).
    bool EnabledGetOrder() const;

private:
    QString m_kind;
    std::array<QString, 3> m_sight;
    std::array<QString, 2> m_sph, m_cyl, m_ax, m_add, m_prism, m_base, m_hensin;
    std::array<qint32, 2> m_way{0, 0};
    std::array<QString, 2> m_pd, m_npd, m_eyePoint;
    float m_farN = 0, m_nearN = 0, m_cylN = 0;
    bool m_changed = false;
};

// The prescription lines of one eyeglass examination, in the order added.
class CustStoreC4 : public StoreCollection<CustStoreC5> {
public:
    // A new line set through its property rules and left unchanged; under
    // sKey when not empty. A failure is shown ("CustStoreC4:ADD Method")
    // and gives no line.
    std::shared_ptr<CustStoreC5> Add(const QString& KenganKind,
        const QString& SIGHT_R = {}, const QString& SIGHT_L = {}, const QString& SIGHT_RL = {},
        const QString& SPH_R = {}, const QString& SPH_L = {},
        const QString& CYL_R = {}, const QString& CYL_L = {},
        const QString& AX_R = {}, const QString& AX_L = {},
        const QString& ADD_R = {}, const QString& ADD_L = {},
        const QString& Prism_R = {}, const QString& Prism_L = {},
        const QString& Base_R = {}, const QString& Base_L = {},
        const QString& HENSIN_R = {}, const QString& HENSIN_L = {},
        qint32 WAY_R = emNOT, qint32 WAY_L = emNOT,
        const QString& PD_R = {}, const QString& PD_L = {},
        const QString& NPD_R = {}, const QString& NPD_L = {},
        const QString& EYE_POINT_R = {}, const QString& EYE_POINT_L = {},
        const QString& sKey = {});
};

// One eyeglass examination.
class CustStoreC3 {
public:
    CustStoreC3();

    // The record's own flag, raised for good once one of its lines reads
    // changed.
    bool ChangeDataFLG();
    void setChangeDataFLG(bool v) { m_changed = v; }

    // Per-line powers: the larger-magnitude right/left value of line Index
    // (sphere, addition, cylinder); 0 past the last line.
    float FAR_DEGREE(qint32 index) const;
    float NEAR_DEGREE(qint32 index) const;
    float CYL_DEGREE(qint32 index) const;

    QString COLOR_BUNRUI(int index) const;
    void setCOLOR_BUNRUI(int index, const QString& v);
    QString MATERIAL_CD(int index) const;
    void setMATERIAL_CD(int index, const QString& v);
    QString CYL_CONTROL(int index) const;
    void setCYL_CONTROL(int index, const QString& v);
    std::shared_ptr<CustStoreC4> KENGAN_DOSU() const { return m_lines; }
    void setKENGAN_DOSU(std::shared_ptr<CustStoreC4> lines) { m_lines = std::move(lines); }
    QString REMARKS() const { return m_remarks; }
    void setREMARKS(const QString& v);
    QString SPECIAL_ORDER(int index) const;
    void setSPECIAL_ORDER(int index, const QString& v);
    QString LENS_NOUDO(int index) const;
    void setLENS_NOUDO(int index, const QString& v);
    QString LENS_NOUDO_UD(int index) const;
    void setLENS_NOUDO_UD(int index, const QString& v);
    QString LENS_COLOR(int index) const;
    void setLENS_COLOR(int index, const QString& v);
    QString NOMAL_SIGHT(int index) const;
    void setNOMAL_SIGHT(int index, const QString& v);
    QString TORI_TENPO_CD() const { return m_toriTenpo; }
    void setTORI_TENPO_CD(const QString& v);
    QString PUR_DISTANCE() const { return m_purDistance; }
    void setPUR_DISTANCE(const QString& v);
    QString TUNING() const;
    void setTUNING(const QString& v);
    QString CHARGE_CD() const { return m_charge; }
    void setCHARGE_CD(const QString& v);
    QString INTRODUCER_CD() const;
    void setINTRODUCER_CD(const QString& v);
    QString STORE_CD() const { return m_store; }
    void setSTORE_CD(const QString& v);
    qint32 USE_PURPOSE() const;
    void setUSE_PURPOSE(qint32 v);
    QString DENPYO_NO() const { return m_denpyo; }
    void setDENPYO_NO(const QString& v);
    QString EXAM_DT() const;
    void setEXAM_DT(const QString& v);
    qint32 HISTORY_NO() const { return m_historyNo; }
    void setHISTORY_NO(qint32 v) { m_historyNo = v; }
    // The customer's key; the property takes and gives it as text.
    QString UNIQUE_KEY() const { return m_uniqueKey.text(); }
    void setUNIQUE_KEY(const QString& v) { m_uniqueKey = Common::CustomerKey::fromText(v); }
    Common::CustomerKey UniqueKey() const { return m_uniqueKey; }
    // Summaries of the first line: larger-magnitude right/left sphere,
    // addition and cylinder as plain decimal text; empty without lines.
    QString MaxS() const;
    QString MaxADD() const;
    QString MaxC() const;
    QString USE_PUR() const;
    void setUSE_PUR(const QString& v);
    bool DbDataFlag() const { return m_dbData; }
    void setDbDataFlag(bool v) { m_dbData = v; }
    qint32 YOBI1() const { return m_yobi1; }
    void setYOBI1(qint32 v) { m_yobi1 = v; }
    QString YOBI2() const { return m_yobi2; }
    void setYOBI2(const QString& v);
    QString YOBI3() const { return m_yobi3; }
    void setYOBI3(const QString& v) { m_yobi3 = v; }

private:
    std::shared_ptr<CustStoreC4> m_lines;
    QString m_store;
    Common::CustomerKey m_uniqueKey;
    qint32 m_historyNo = 0;
    QString m_examDt, m_denpyo, m_usePur, m_purDistance, m_tuning, m_introducer, m_charge, m_toriTenpo;
    std::array<QString, 2> m_lensColor;
    QString m_remarks;
    std::array<QString, 3> m_nomalSight;
    std::array<QString, 2> m_lensNoudo, m_lensNoudoUd, m_specialOrder, m_colorBunrui, m_materialCd, m_cylControl;
    qint32 m_yobi1 = 0;
    QString m_yobi2, m_yobi3;
    bool m_dbData = false;
    bool m_changed = false;
};

// The eyeglass examinations of one customer.
class CustStoreC2 : public StoreCollection<CustStoreC3> {
public:
    // A new examination (unchanged, not from the database); numbers of 0 or
    // below leave their property unset. A failure is shown
    // ("CustStoreC2:ADD Method") and gives no examination.
    std::shared_ptr<CustStoreC3> Add(const QString& STORE_CD, const QString& UNIQUE_KEY, qint32 HISTORY_NO,
        const QString& EXAM_DT = {}, const QString& DENPYO_NO = {}, qint32 USE_PURPOSE = 0,
        const QString& PUR_DISTANCE = {}, const QString& TUNING = {}, const QString& INTRODUCER_CD = {},
        const QString& CHARGE_CD = {}, const QString& TORI_TENPO_CD = {},
        float NOMAL_SIGHT_R = 0, float NOMAL_SIGHT_L = 0, float NOMAL_SIGHT_RL = 0,
        const QString& LENS_COLOR_R = {}, const QString& LENS_COLOR_L = {},
        qint32 LENS_NOUDO_R = 0, qint32 LENS_NOUDO_L = 0, qint32 LENS_NOUDO_UD_R = 0, qint32 LENS_NOUDO_UD_L = 0,
        const QString& SPECIAL_ORDER_R = {}, const QString& SPECIAL_ORDER_L = {},
        const QString& COLOR_BUNRUI_R = {}, const QString& COLOR_BUNRUI_L = {},
        const QString& MATERIAL_CD_R = {}, const QString& MATERIAL_CD_L = {},
        const QString& CYL_CTRL_R = {}, const QString& CYL_CTRL_L = {},
        const QString& REMARKS = {}, const QString& sKey = {});

    // Position of the last examination with this slip number, 0 when none.
    qint32 SearchDenpyoNo(const QString& stDenpyoNo) const;
    // Position of the last examination whose date reads as a date, 0 when none.
    qint32 DenpyoNoCount() const;
    // One more than the largest history number held (at least 2), 1 when empty.
    qint32 NewHistoryNo() const;
    // Strongest sphere, addition and cylinder over all examinations (each
    // by its first line); the later examination wins a tie.
    QString MaxS() const;
    QString MaxADD() const;
    QString MaxC() const;

    // Rebuilds the collection from CGLASBS rows and, when given, CGLASDTL
    // rows. 0 done; -1 after a shown failure, keeping what was loaded.
    qint32 SetDatas(const Rows::Table& base, const Rows::Table* detail);
};

} // namespace CustStoreLib
