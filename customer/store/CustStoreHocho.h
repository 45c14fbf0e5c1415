#pragma once
// The hearing-aid history of a customer: records (CustStoreC15, rows of
// CHOCHOBS) in CustStoreC14, each with its audiogram lines (CustStoreC17,
// rows of CHOCHODTL) in a CustStoreC16. A line holds the thresholds of both
// ears at eleven points, air conduction (KIDO) and bone conduction (KODO):
// a number, the marker "*", or nothing.

#include "CustStoreEnums.h"
#include "StoreCollection.h"
#include "StoreRowTypes.h"
#include "Keys.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace CustStoreLib {

// One audiogram line.
class CustStoreC17 {
public:
    static constexpr int Points = 11;

    bool ChangeDataFLG() const { return m_changed; }
    void setChangeDataFLG(bool v) { m_changed = v; }
    QString KIND() const;
    void setKIND(const QString& v);
    // Ear 1 right, 2 left; point 1 to 11; another index raises error 9.
    // Reads the held number when it is not 0 as a 16-bit whole number, "*"
    // as "*", anything else as empty.
    QString KIDO(int indexRL, int index) const;
    void setKIDO(int indexRL, int index, const QString& v);
    QString KODO(int indexRL, int index) const;
    void setKODO(int indexRL, int index, const QString& v);

private:
    using Levels = std::array<std::array<QString, Points>, 2>;
    static QString Read(const Levels& levels, int indexRL, int index);
    void Write(Levels& levels, int indexRL, int index, const QString& v);

    QString m_kind;
    Levels m_kido, m_kodo;
    bool m_changed = false;
};

// The audiogram lines of one hearing-aid record.
class CustStoreC16 : public StoreCollection<CustStoreC17> {
public:
    // A new unchanged line. Each list gives the thresholds of points 1 to 11
    // in order; a list with fewer than 11 values, or a key already held, is
    // shown ("CustStoreC16:ADD Method") and gives no line.
    std::shared_ptr<CustStoreC17> Add(const QString& KensaKind, const QStringList& KidoR, const QStringList& KidoL,
                                      const QStringList& KodoR, const QStringList& KodoL, const QString& sKey = {});
};

// One hearing-aid record.
class CustStoreC15 {
public:
    CustStoreC15();

    bool DbDataFlag() const { return m_dbData; }
    void setDbDataFlag(bool v) { m_dbData = v; }
    // The record's own flag, raised for good once one of its lines reads changed.
    bool ChangeDataFLG();
    void setChangeDataFLG(bool v) { m_changed = v; }
    std::shared_ptr<CustStoreC16> AUDIOGRAM() const { return m_lines; }
    void setAUDIOGRAM(std::shared_ptr<CustStoreC16> lines) { m_lines = std::move(lines); }
    QString STORE_CD() const { return m_store; }
    void setSTORE_CD(const QString& v) { m_store = v; }
    // The customer's key; the property takes and gives it as text.
    QString UNIQUE_KEY() const { return m_uniqueKey.text(); }
    void setUNIQUE_KEY(const QString& v) { m_uniqueKey = Common::CustomerKey::fromText(v); }
    Common::CustomerKey UniqueKey() const { return m_uniqueKey; }
    QString HISTORY_NO() const { return m_historyNo; }
    void setHISTORY_NO(const QString& v) { m_historyNo = v; }
    QString EXAM_DT() const;
    void setEXAM_DT(const QString& v);
    QString DENPYO_NO() const { return m_denpyo; }
    void setDENPYO_NO(const QString& v);
    QString USE_PUR() const;
    void setUSE_PUR(const QString& v);
    QString WEAR_EAR() const;
    void setWEAR_EAR(const QString& v);
    QString SALES_CD() const { return m_sales; }
    void setSALES_CD(const QString& v);
    QString INTRODUCER_CD() const { return m_introducer; }
    void setINTRODUCER_CD(const QString& v);
    QString CLERK_CD() const { return m_clerk; }
    void setCLERK_CD(const QString& v);
    QString TORI_TENPO_CD() const { return m_toriTenpo; }
    void setTORI_TENPO_CD(const QString& v);
    QString DOCTOR_CD() const { return m_doctor; }
    void setDOCTOR_CD(const QString& v);
    QString SERIAL_NO_R() const { return m_serialR; }
    void setSERIAL_NO_R(const QString& v);
    QString SERIAL_NO_L() const { return m_serialL; }
    void setSERIAL_NO_L(const QString& v);
    QString KARTE_NO() const { return m_karte; }
    void setKARTE_NO(const QString& v);
    QString HOSHO_KIGEN() const;
    void setHOSHO_KIGEN(const QString& v);
    QString REMARKS1() const { return m_remarks[0]; }
    void setREMARKS1(const QString& v);
    QString REMARKS2() const { return m_remarks[1]; }
    void setREMARKS2(const QString& v);
    QString REMARKS3() const { return m_remarks[2]; }
    void setREMARKS3(const QString& v);
    // Spare values, 1 to 5 numbers and 6 to 10 texts; they never mark.
    qint32 YOBI1() const { return m_yobiN[0]; }
    void setYOBI1(qint32 v) { m_yobiN[0] = v; }
    qint32 YOBI2() const { return m_yobiN[1]; }
    void setYOBI2(qint32 v) { m_yobiN[1] = v; }
    qint32 YOBI3() const { return m_yobiN[2]; }
    void setYOBI3(qint32 v) { m_yobiN[2] = v; }
    qint32 YOBI4() const { return m_yobiN[3]; }
    void setYOBI4(qint32 v) { m_yobiN[3] = v; }
    qint32 YOBI5() const { return m_yobiN[4]; }
    void setYOBI5(qint32 v) { m_yobiN[4] = v; }
    QString YOBI6() const { return m_yobiT[0]; }
    void setYOBI6(const QString& v) { m_yobiT[0] = v; }
    QString YOBI7() const { return m_yobiT[1]; }
    void setYOBI7(const QString& v) { m_yobiT[1] = v; }
    QString YOBI8() const { return m_yobiT[2]; }
    void setYOBI8(const QString& v) { m_yobiT[2] = v; }
    QString YOBI9() const { return m_yobiT[3]; }
    void setYOBI9(const QString& v) { m_yobiT[3] = v; }
    QString YOBI10() const { return m_yobiT[4]; }
    void setYOBI10(const QString& v) { m_yobiT[4] = v; }
    qint32 FLG1() const { return m_flg[0]; }
    void setFLG1(qint32 v) { m_flg[0] = v; }
    qint32 FLG2() const { return m_flg[1]; }
    void setFLG2(qint32 v) { m_flg[1] = v; }

private:
    std::shared_ptr<CustStoreC16> m_lines;
    Common::CustomerKey m_uniqueKey;
    QString m_store, m_historyNo, m_examDt, m_denpyo, m_usePur, m_wearEar, m_sales, m_introducer,
        m_clerk, m_toriTenpo, m_doctor, m_serialR, m_serialL, m_karte, m_hoshoKigen;
    std::array<QString, 3> m_remarks;
    std::array<qint32, 5> m_yobiN{};
    std::array<QString, 5> m_yobiT;
    std::array<qint32, 2> m_flg{};
    bool m_dbData = false;
    bool m_changed = false;
};

// The hearing-aid records of one customer.
class CustStoreC14 : public StoreCollection<CustStoreC15> {
public:
    qint32 DenpyoNoCount() const;
    qint32 NewHistoryNo() const;
    // Numbers of 0 or below leave their property unset. A failure is shown
    // ("CustStoreC14:ADD Method") and gives no record.
    std::shared_ptr<CustStoreC15> Add(const QString& STORE_CD, const QString& UNIQUE_KEY, qint32 HISTORY_NO,
        const QString& EXAM_DT = {}, const QString& DENPYO_NO = {}, qint32 UsePur = 0, qint32 WEAR_EAR = 0,
        const QString& SALES_CD = {}, const QString& DOCTOR_CD = {}, const QString& INTRODUCER_CD = {},
        const QString& CLERK_CD = {}, const QString& TORI_TENPO_CD = {}, const QString& SERIAL_NO_R = {},
        const QString& SERIAL_NO_L = {}, const QString& KARTE_NO = {}, const QString& HOSHO_KIGEN = {},
        const QString& REMARKS1 = {}, const QString& REMARKS2 = {}, const QString& REMARKS3 = {},
        const QString& sKey = {});
    qint32 SearchDenpyoNo(const QString& stDenpyoNo) const;

    // Rebuilds the history from CHOCHOBS rows and, when given, CHOCHODTL rows
    // (matched on the history number as text). 0 done; -1 after a shown failure.
    qint32 SetDatas(const Rows::Table& base, const Rows::Table* detail);
};

} // namespace CustStoreLib
