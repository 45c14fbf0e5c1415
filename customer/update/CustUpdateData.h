#pragma once
// The arguments of the statement builders of CustUpdateC3, one struct per
// row kind, fields named as the builders name their arguments. Every field
// but the customer's key is text as typed or as the customer object renders
// it; a field left empty is an argument left out.

#include "Keys.h"

#include <QList>
#include <QString>

#include <array>

namespace CustUpdateLib {

// State of a component's own connection.
enum emDB_Status : int { emDbError = -1, emDbNomal = 0 };


// Audiogram values: [ear - 1][point - 1], ear 1 right, 2 left, points 1 to 11.
using Audiogram = std::array<std::array<QString, 11>, 2>;

// CBASE (SetBaseData): one customer's base row by the columns of the
// table catalogue, as the customer object holds each value (text as typed or
// as the object renders it; a column left unset is empty). The writer takes
// every column of its CBASE list from here and renders it by the column's
// rule (CustUpdateC3.cpp); the columns it derives (telephone key, birth
// month and day, family kind and key, Lyra link, data flag, update stamp)
// read the values they derive from.
class BaseRow {
public:
    BaseRow();

    // Raises Platform::ComError (errInvalidArgument) for a column the
    // writer's CBASE list does not hold, or for a key column given as text.
    void Set(const QString& column, const QString& value);
    // A key column (CUBS_UNIQUE_KEY, CUBS_FAMILY_KEY); raises for another.
    void Set(const QString& column, Common::CustomerKey key);

    // Empty for a column not set; raises for a column not in the list.
    QString Value(const QString& column) const;
    // No key when not set; raises for a column that is not a key.
    Common::CustomerKey Key(const QString& column) const;

    Common::CustomerKey UniqueKey() const { return Key(QStringLiteral("CUBS_UNIQUE_KEY")); }
    QString StoreCd() const { return Value(QStringLiteral("CUBS_STORE_NO")); }

    // By position in the writer's CBASE list.
    const QString& At(qsizetype index) const { return m_values.at(index); }
    Common::CustomerKey KeyAt(qsizetype index) const { return m_keys.at(index); }

private:
    qsizetype indexOf(const QString& column, bool key) const;

    QList<QString> m_values;
    QList<Common::CustomerKey> m_keys;
};

// CGLASBS (SetG_BaseData).
struct GlassBaseData {
    QString StoreCd;
    Common::CustomerKey UniqueKey;
    QString HistoryNo, ExamDt, DenpyoNo;
    QString UsePur, PurDistance, Tun, IntCd, ClerkCd, AtukaiNo;
    QString Naked_S_1, Naked_S_2, Naked_S_3;
    QString LensColr_R, LensColr_L, LensNodo_R, LensNodo_L, LensNodo_Ud_R, LensNodo_Ud_L;
    QString Spec1, Spec2, ColrCls_R, ColrCls_L, MaterialCd_R, MaterialCd_L, CylCtrl_R, CylCtrl_L;
    QString OphtMedic, C_Remarks, OdKind_Flg;
    QString Fdegree_1, Ndegree_1, Cyl_N_1, Fdegree_2, Ndegree_2, Cyl_N_2;
    QString Fdegree_3, Ndegree_3, Cyl_N_3, Fdegree_4, Ndegree_4, Cyl_N_4;
    QString Yobi1, Yobi2, Yobi3, TranseFlg;
};

// CGLASDTL (SetG_DTLData).
struct GlassDtlData {
    QString StoreCd;
    Common::CustomerKey UniqueKey;
    QString HistoryNo, Kind, DenpyoNo;
    QString Sight1, Sight2, Sight3;
    QString S_1, C_1, Ax_1, Add_1, P1_1, B1_1, Hen1_1, P_Way1_1, Pd_1, Npd_1, EyePoint_1;
    QString S_2, C_2, Ax_2, Add_2, P1_2, B1_2, Hen1_2, P_Way1_2, Pd_2, Npd_2, EyePoint2;
    QString TranseFlg;
};

// CCNTBS (SetC_BaseData).
struct ContactBaseData {
    QString StoreCd;
    Common::CustomerKey UniqueKey;
    QString HistoryNo, ExamDt, DenpyoNo;
    QString UsePur, DoctorCd, IntCd, ClerkCd, AtukaiNo;
    QString Naked_S_1, Naked_S_2, Naked_S_3;
    QString Vk_1, Hk_1, Krt_Ax_1, Vk_2, Hk_2, Krt_Ax_2;
    QString SyoriKbn1, SyoriKbn2, Allergy, UseYear, Time, Remarks;
    QString Fdegree_1, Ndegree_1, Cyl_N_1, Fdegree_2, Ndegree_2, Cyl_N_2;
    QString Fdegree_3, Ndegree_3, Cyl_N_3, Fdegree_4, Ndegree_4, Cyl_N_4;
    QString Yobi1, Yobi2, Yobi3, TranseFlg;
};

// CCNTDTL (SetC_DTLData). ExamDt is accepted and written nowhere.
struct ContactDtlData {
    QString StoreCd;
    Common::CustomerKey UniqueKey;
    QString HistoryNo, Kind, ExamDt, DenpyoNo;
    QString Sight1, Sight2, Sight3;
    QString Bc_1, P_1, C_1, Ax_1, Siz_1, Add_1;
    QString Bc_2, P_2, C_2, Ax_2, Siz_2, Add_2;
    QString Yobi1, Yobi2, Yobi3, TranseFlg;
};

// CHOCHOBS (SetH_BaseData).
struct HochoBaseData {
    QString StoreCd;
    Common::CustomerKey UniqueKey;
    QString HistoryNo, ExamDt, DenpyoNo;
    QString UsePur, WearEar, SalesCd, IntCd, ClerkCd, AtukaiNo, DoctorCd;
    QString SerialNoR, SerialNoL, KarteNo, HoshoKigen;
    QString Remarks1, Remarks2, Remarks3;
    QString Yobi1, Yobi2, Yobi3, Yobi4, Yobi5, Yobi6, Yobi7, Yobi8, Yobi9, Yobi10;
    QString Flg1, Flg2;
};

// CHOCHODTL (SetH_DTLData). ExamDt is accepted and written nowhere.
struct HochoDtlData {
    QString StoreCd;
    Common::CustomerKey UniqueKey;
    QString HistoryNo, Kind, ExamDt, DenpyoNo;
    Audiogram Kido, Kodo;   // air and bone conduction
    QString Yobi1, Yobi2, Yobi3, Yobi4, Yobi5, Yobi6, Yobi7, Yobi8, Yobi9, Yobi10;
    QString Flg1, Flg2;
};

// CSALE (SetUriageData).
struct UriageData {
    QString StoreCd;
    Common::CustomerKey UniqueKey;
    qint32 Kind = 0, HistoryNo = 0, LineNo = 0;
    QString DenpyoNo, SaleDate, IntCd, ToriStoreCd, ClerkCd;
    QString GoodsKbn, GoodsName, GoodsCd, Maker, Class;
    QString GoodsQty, Tanka, Amt, SaleDiscount, SubTotal, Tax, ReceptDiscount, Total;
    QString RL_Kbn, Dummy;
    qint32 TranseFlg = 0;
};

// CMENTE_T (SetMENTEData). The key is text as the exchange takes it: the
// builder refuses text that is not a whole number.
struct MenteData {
    QString StoreCd, HtKbn, UniqueKey, KBN, MotoStore, KanaMei, CustomMei;
    QString Sex, BirthDt, HomeTel, NewbstComing, ClerkCd, ZyotaiKbn, TranseFlg, UpdFlg;
};

} // namespace CustUpdateLib
