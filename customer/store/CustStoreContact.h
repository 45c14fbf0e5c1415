#pragma once
// The contact-lens history of a customer: examinations (CustStoreC7, rows
// of CCNTBS) in CustStoreC6, each with its prescription lines (CustStoreC9,
// rows of CCNTDTL) in a CustStoreC8. Built like the eyeglass history; the
// history number is text here.

#include "CustStoreEnums.h"
#include "StoreCollection.h"
#include "StoreRowTypes.h"
#include "Keys.h"

#include <QString>

#include <array>
#include <memory>

namespace CustStoreLib {

// One contact-lens prescription line.
class CustStoreC9 {
public:
    bool ChangeDataFLG() const { return m_changed; }
    void setChangeDataFLG(bool v) { m_changed = v; }

    // As the eyeglass line, with the power in place of the sphere; 0 done,
    // -1 after a reported error.
    qint32 ReCalcDegree(qint32 usePur);
    float CYL_N() const { return m_cylN; }
    float N_DEGREE_N() const { return m_nearN; }
    float F_DEGREE_N() const { return m_farN; }

    QString KIND() const;
    void setKIND(const QString& v);
    QString SIZ(int index) const;
    void setSIZ(int index, const QString& v);
    QString Addition(int index) const;
    void setAddition(int index, const QString& v);
    QString AX(int index) const;
    void setAX(int index, const QString& v);
    QString CYL(int index) const;
    void setCYL(int index, const QString& v);
    QString BaseCurve(int index) const;
    void setBaseCurve(int index, const QString& v);
    QString Power(int index) const;
    void setPower(int index, const QString& v);
    QString SIGHT(int index) const;
    void setSIGHT(int index, const QString& v);
    // True when the line holds no lens value for either eye.
    bool EnabledGetOrder() const;

private:
    QString m_kind;
    std::array<QString, 3> m_sight;
    std::array<QString, 2> m_power, m_bc, m_cyl, m_ax, m_add, m_siz;
    float m_farN = 0, m_nearN = 0, m_cylN = 0;
    bool m_changed = false;
};

// The prescription lines of one contact-lens examination.
class CustStoreC8 : public StoreCollection<CustStoreC9> {
public:
    // A failure is shown ("CustStoreC8:ADD Method") and gives no line.
    std::shared_ptr<CustStoreC9> Add(const QString& KenganKind,
        const QString& SIGHT_R = {}, const QString& SIGHT_L = {}, const QString& SIGHT_RL = {},
        const QString& BC_R = {}, const QString& BC_L = {},
        const QString& Power_R = {}, const QString& Power_L = {},
        const QString& CYL_R = {}, const QString& CYL_L = {},
        const QString& AX_R = {}, const QString& AX_L = {},
        const QString& ADD_R = {}, const QString& ADD_L = {},
        const QString& SIZ_R = {}, const QString& SIZ_L = {},
        const QString& sKey = {});
};

// One contact-lens examination.
class CustStoreC7 {
public:
    CustStoreC7();

    bool ChangeDataFLG();
    void setChangeDataFLG(bool v) { m_changed = v; }
    QString DOCTOR_CD() const { return m_doctor; }
    void setDOCTOR_CD(const QString& v);
    qint32 USE_PURPOSE() const;
    void setUSE_PURPOSE(qint32 v);
    float FAR_DEGREE(qint32 index) const;
    float NEAR_DEGREE(qint32 index) const;
    float CYL_DEGREE(qint32 index) const;
    QString REMARKS() const { return m_remarks; }
    void setREMARKS(const QString& v);
    std::shared_ptr<CustStoreC8> KENGAN_DOSU() const { return m_lines; }
    void setKENGAN_DOSU(std::shared_ptr<CustStoreC8> lines) { m_lines = std::move(lines); }
    QString AXIS(int index) const;
    void setAXIS(int index, const QString& v);
    QString VKerat(int index) const;
    void setVKerat(int index, const QString& v);
    QString HKerat(int index) const;
    void setHKerat(int index, const QString& v);
    // Average keratometry of an eye, "0.00"; empty when either value is
    // missing or they sum to 0.
    QString AGV(int index) const;
    QString NOMAL_SIGHT(int index) const;
    void setNOMAL_SIGHT(int index, const QString& v);
    QString TORI_TENPO_CD() const { return m_toriTenpo; }
    void setTORI_TENPO_CD(const QString& v);
    QString INTRODUCER_CD() const { return m_introducer; }
    void setINTRODUCER_CD(const QString& v);
    QString EXAM_DT() const;
    void setEXAM_DT(const QString& v);
    QString CHARGE_CD() const { return m_charge; }
    void setCHARGE_CD(const QString& v);
    QString DENPYO_NO() const { return m_denpyo; }
    void setDENPYO_NO(const QString& v);
    QString HISTORY_NO() const { return m_historyNo; }
    void setHISTORY_NO(const QString& v) { m_historyNo = v; }
    // The customer's key; the property takes and gives it as text.
    QString UNIQUE_KEY() const { return m_uniqueKey.text(); }
    void setUNIQUE_KEY(const QString& v) { m_uniqueKey = Common::CustomerKey::fromText(v); }
    Common::CustomerKey UniqueKey() const { return m_uniqueKey; }
    QString STORE_CD() const { return m_store; }
    void setSTORE_CD(const QString& v) { m_store = v; }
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
    std::shared_ptr<CustStoreC8> m_lines;
    Common::CustomerKey m_uniqueKey;
    QString m_store, m_denpyo, m_charge, m_historyNo, m_examDt, m_usePur, m_doctor,
        m_introducer, m_toriTenpo;
    std::array<QString, 3> m_nomalSight;
    std::array<QString, 2> m_hKerat, m_vKerat, m_axis;
    QString m_remarks;
    qint32 m_yobi1 = 0;
    QString m_yobi2, m_yobi3;
    bool m_dbData = false;
    bool m_changed = false;
};

// The contact-lens examinations of one customer.
class CustStoreC6 : public StoreCollection<CustStoreC7> {
public:
    // Numbers of 0 or below leave their property unset. A failure is shown
    // ("CustStoreC6:ADD Method") and gives no examination.
    std::shared_ptr<CustStoreC7> Add(const QString& STORE_CD, const QString& UNIQUE_KEY, qint32 HISTORY_NO,
        const QString& EXAM_DT = {}, const QString& DENPYO_NO = {}, qint32 UsePur = 0,
        const QString& DOCTOR_CD = {}, const QString& INTRODUCER_CD = {}, const QString& CHARGE_CD = {},
        const QString& TORI_TENPO_CD = {},
        float NOMAL_SIGHT_1 = 0, float NOMAL_SIGHT_2 = 0, float NOMAL_SIGHT_3 = 0,
        float HK_1 = 0, float HK_2 = 0, float VK_1 = 0, float VK_2 = 0, float AXIS_1 = 0, float AXIS_2 = 0,
        const QString& REMARKS = {}, const QString& sKey = {});

    qint32 SearchDenpyoNo(const QString& stDenpyoNo) const;
    qint32 DenpyoNoCount() const;
    qint32 NewHistoryNo() const;
    QString MaxS() const;
    QString MaxADD() const;
    QString MaxC() const;

    // Rebuilds the collection from CCNTBS rows and, when given, CCNTDTL rows
    // (matched on the history number as text). 0 done; -1 after a shown failure.
    qint32 SetDatas(const Rows::Table& base, const Rows::Table* detail);
};

} // namespace CustStoreLib
