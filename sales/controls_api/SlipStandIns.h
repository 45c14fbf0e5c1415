/*
 * Lets the slip form run against small widgets that keep what the setters hand them and answer
 * from those values or from their own fields. Goods, payment, checkout and customer header each
 * hold a TranH and a TranM handle given by the form, so they meet in the slip's records and not by
 * calling one another. The form therefore has to hand over the records and the modes before it
 * asks for a total. Setters with an empty body accept their value and drop it, and a number of
 * getters answer a fixed value. Printing is the one part with state shared by the whole process:
 * each ticket adds to a common list.
 */
#pragma once
// Plain stand-ins of the slip controls, used by the slip program until the
// controls themselves are written: a goods line is a code and an amount, a
// payment line a cash amount, the checkout sums the lines with the tax of
// the slip's tax mode, the customer header takes a slip number (issued for
// a new slip), a kana name, a name and a telephone number; the free items
// have none, the voucher printer prints nothing. Each keeps to its
// interface, so the slip form drives them as it will drive the controls.

#include "SaleKindU1.h"
#include "SlipCustHeader.h"
#include "SlipFreeU1.h"
#include "SlipGoodsU1.h"
#include "SlipPayU1.h"
#include "SlipRoster.h"
#include "SlipTotalU1.h"
#include "TailorTicketC1.h"

#include "FuncKeyBar.h"

#include <QPointer>
#include <QStringList>

#include <array>

// Pointers to these are all that the classes below hold, so the declarations are enough here.
class QLabel;
class QLineEdit;

namespace SlipControlsApi {

// Keeps the records, the tax mode and the key bar as the form sets them, and takes its entry
// through two line edits. The initial values in the members count until the form calls the
// setters.
class StandInGoods : public SlipGoodsU1 {
    Q_OBJECT
public:
    explicit StandInGoods(QWidget* parent = nullptr);
    void setGyoumu(long gyoumu) override { m_gyoumu = gyoumu; }
    void setTaxFlg(int taxFlg) override { m_tax = taxFlg; }
    // Answers the stored value as it stands; nothing is worked out from the lines at the time of
    // the call.
    int Kakutei() const override { return m_kakutei; }
    void setKakutei(int kakutei) override { m_kakutei = kakutei; }
    // The handle comes by value and is moved into the member, which saves a second copy of it.
    void setTranH(TranHPtr tranH) override { m_h = std::move(tranH); }
    void setTranM(TranMPtr tranM) override { m_m = std::move(tranM); }
    void setButtonEnabled(Platform::FuncKeyBar* bar) override { m_bar = bar; }
    // The key numbers given here and in the next two setters are dropped, so another key
    // assignment changes nothing in this class.
    void setLineDelFncNo(int) override {}
    void setSansyoFncNo(int) override {}
    void setKakuteiFncNo(int) override {}
    void setMakerToriFrmCd(const QString& code) override { m_frm = code; }
    void setOtherInf(GoodsInf inf) override { m_inf = std::move(inf); }
    // This setter and the three after it drop their argument: flags and sums passed here reach no
    // line and no total of this class.
    void setProb_NextFlg(bool) override {}
    void setProb_EndFlg(bool) override {}
    void setProb_TaxMny(long) override {}
    void setProb_TotalMny(long) override {}
    void Requery() override;
    void FieldClear() override;

protected:
    // Qt calls this before a watched object gets its event. Returning true swallows the event,
    // returning false lets the object handle it, and it is called just for objects on which the
    // filter was installed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    long m_gyoumu = 1;
    int m_tax = 1;
    int m_kakutei = 0;
    TranHPtr m_h;
    TranMPtr m_m;
    GoodsInf m_inf;
    QString m_frm;
    // A QPointer turns null when the bar is destroyed, so a bar that goes away before this control
    // leaves no dangling pointer. Test it before each use; it is also null until setButtonEnabled
    // is called.
    QPointer<Platform::FuncKeyBar> m_bar;
    // These three have no initial value here, so the constructor must set them before anything
    // reads them.
    QLineEdit* m_code;
    QLineEdit* m_mny;
    QLabel* m_lines;
};

// Holds the records and the total balance beside one entry field. The tax split, the payment
// history, the key bar and the page flags are accepted without effect.
class StandInPay : public SlipPayU1 {
    Q_OBJECT
public:
    explicit StandInPay(QWidget* parent = nullptr);
    void setGyoumu(long gyoumu) override { m_gyoumu = gyoumu; }
    void setInputState(long state) override;
    void setNyukinZan(Common::Currency v) override;
    void setTotal_NyukinZan(Common::Currency v) override;
    void setKzeiMny(Common::Currency) override {}
    void setNotKzeiMny(Common::Currency) override {}
    void setLineDelFncNo(int) override {}
    void setSansyoFncNo(int) override {}
    void setProtctLine(int) override {}
    void setEndFlg(bool) override {}
    void setProb_EndFlg(bool) override {}
    void setProb_NextFlg(bool) override {}
    void setTranH(TranHPtr tranH) override { m_h = std::move(tranH); }
    void setTranM(TranMPtr tranM) override { m_m = std::move(tranM); }
    void setNyukin_History(NyukinPtr) override {}
    void setButtonEnabled(Platform::FuncKeyBar*) override {}
    // The flag is read back exactly as it was set, while the two amounts that follow stay at the
    // default Currency whatever the flag says.
    QString TaoreFlg() const override { return m_taore; }
    void setTaoreFlg(const QString& flg) override { m_taore = flg; }
    Common::Currency TaoreTax() const override { return {}; }
    Common::Currency TaoreNotTax() const override { return {}; }
    void Requery() override;
    void MeisaiClr() override;
    void FieldClear() override;
    // Gives the stored amount as a Currency, so a caller need not parse it back from a label.
    Common::Currency totalNyukinZan() const { return m_totalZan; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    long m_gyoumu = 1;
    QString m_taore;
    TranHPtr m_h;
    TranMPtr m_m;
    Common::Currency m_totalZan;
    QLineEdit* m_mny;
    QLabel* m_zan;
};

// The form sets the records, the tax mode, the dates and the codes first and then calls
// DenpyoCalk, which by its interface computes from the values given up to then. A value set
// afterwards needs another computation before the amounts can reflect it.
class StandInTotal : public SlipTotalU1 {
    Q_OBJECT
public:
    explicit StandInTotal(QWidget* parent = nullptr);
    void setGyoumu(long gyoumu) override { m_gyoumu = gyoumu; }
    void setSyori(long) override {}
    void setRegi_Link(long link) override;
    void setAzukarikin_Enable(long on) override;
    void setUpdateFncNo(int key) override { m_updateKey = key; }
    void setTranH(TranHPtr tranH) override { m_h = std::move(tranH); }
    void setTranM(TranMPtr tranM) override { m_m = std::move(tranM); }
    void setButtonEnabled(Platform::FuncKeyBar* bar) override { m_bar = bar; }
    void setTaxFlg(int taxFlg) override { m_tax = taxFlg; }
    // The values of this setter and of the four after it are dropped, so they cannot change what
    // DenpyoCalk computes.
    void setGaitouNashi(bool) override {}
    void setTaoreTax(Common::Currency) override {}
    void setTaoreNotTax(Common::Currency) override {}
    void setTaoreFlg(const QString&) override {}
    void setIntotal_Mny(Common::Currency) override {}
    void setSlip_Date(const QDateTime& d) override { m_slipDate = d; }
    void setPlan_Date(const QDateTime& d) override { m_planDate = d; }
    void setHanbai_Kbn(const QString& v) override { m_hanbai = v; }
    void setTantou_Cd(const QString& v) override { m_tanto = v; }
    void setSalesman_1(const QString& v) override { m_sales1 = v; }
    void setSalesman_2(const QString& v) override { m_sales2 = v; }
    void setFree1_Str(const QString& v) override { m_free1 = v; }
    void setFree2_Str(const QString& v) override { m_free2 = v; }
    void setFree_Cd(int n, int v) override;
    void setProb_NextFlg(bool notFirstPage) override { m_nextPage = notFirstPage; }
    void setProb_EndFlg(bool) override {}
    int DenpyoCalk() override;
    void Requery() override;
    void Requery2(long t0, long t1, long t2, long t3, long t4, long t5) override;
    long Mny(int n) const override;
    // Mny counts from 1 and the money fields from 0, so Mny(5) is field 4, the balance. After
    // Requery2(1000, 80, 1080, 500, 580, 500) the fifth value, 580, is the one meant here.
    double zandaka() const override { return double(Mny(5)); }
    void backup_kaikei() override;
    void restore_kaikei() override;
    void format_kaikei() override;
    // The next computation answers -1 (tests of a checkout that fails).
    void failNextCalk() { m_fail = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Qt calls this when the state of the widget itself changes, for example when it is enabled or
    // disabled.
    void changeEvent(QEvent* event) override;

private:
    void show6(const std::array<long, 6>& v);
    long m_gyoumu = 1;
    int m_tax = 1;
    int m_updateKey = 1;
    bool m_fail = false;
    bool m_nextPage = false;
    TranHPtr m_h;
    TranMPtr m_m;
    QPointer<Platform::FuncKeyBar> m_bar;
    QDateTime m_slipDate, m_planDate;
    QString m_hanbai, m_tanto, m_sales1, m_sales2, m_free1, m_free2;
    std::array<int, 4> m_freeCd{};
    // The braces start all six pointers as null, so a slot not yet filled can be told from a valid
    // label.
    std::array<QLabel*, 6> m_fields{};
    QLineEdit* m_deposit;
    QLabel* m_change;
    QStringList m_backup;
};

// Plain storage without entry fields: the form reads back what it set, and the calls to label,
// initialise or refresh the items have no effect.
class StandInFree : public SlipFreeU1 {
    Q_OBJECT
public:
    explicit StandInFree(QWidget* parent = nullptr);
    // n counts from 1 and the array from 0, so Free_Num(4) reads index 3. at() checks the index: n
    // = 0 or n = 5 throws std::out_of_range, in the setter too.
    int Free_Num(int n) const override { return m_num.at(n - 1); }
    void setFree_Num(int n, int v) override { m_num.at(n - 1) = v; }
    // Two texts are held against four numbers, so n must be 1 or 2 here.
    QString Free_Str(int n) const override { return m_str.at(n - 1); }
    void setFree_Str(int n, const QString& v) override { m_str.at(n - 1) = v; }
    void Set_Label() override {}
    void Set_Init_Val() override {}
    void Requery() override {}
    long Ret() const override { return 0; }
    bool ContEnabled() const override { return false; }
    void setInputState(long) override {}
    void setSansyoFncNo(int) override {}
    void setButtonEnabled(Platform::FuncKeyBar*) override {}

private:
    std::array<int, 4> m_num{};
    std::array<QString, 2> m_str;
};

// The line edit is the one data member, so the kind code has no second copy that could drift from
// what is shown. Requery answers 0 without touching it.
class StandInKind : public SaleKindU1 {
    Q_OBJECT
public:
    explicit StandInKind(QWidget* parent = nullptr);
    int Hanbai_kbn() const override;
    void setHanbai_kbn(int code) override;
    void Clear() override;
    qint16 Requery() override { return 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_code;
};

// Both print calls append to the list behind Printed(). The list is static because a ticket is
// created new for each print and its own members would go with it.
class StandInTicket : public TailorTicketC1 {
public:
    // Adds one entry per call, without looking at the settings or the amount; InqNo "123" gives
    // "receipt 123". The default argument stands on the base declaration, so a call without an
    // argument has to go through a TailorTicketC1 pointer or reference.
    void PrintReport_Ryosyu(const QString&) override { Printed() << QStringLiteral("receipt ") + InqNo; }
    void PrintReport() override { Printed() << QStringLiteral("voucher ") + InqNo; }
    // What the stand-ins of this process printed.
    static QStringList& Printed();
};

// Number, names and telephone have entry fields; the contact telephone, sex, age, main number and
// customer key live in members alone and come back as they were set.
class StandInCustHeader : public SlipCustHeader {
    Q_OBJECT
public:
    explicit StandInCustHeader(QWidget* parent = nullptr);
    void setGyoumu(long gyoumu) override { m_gyoumu = gyoumu; }
    void setSyori_kbn(long syori) override { m_syori = syori; }
    void setRecept(long) override {}
    void setTranH(TranHPtr tranH) override { m_h = std::move(tranH); }
    void setTranM(TranMPtr tranM) override { m_m = std::move(tranM); }
    void setNyukinHist(NyukinPtr) override {}
    void setButtonEnabled(Platform::FuncKeyBar*) override {}
    void setBusinesCd(const QString&) override {}
    void setSinkiSairai(int) override {}
    QString Inq_no() const override;
    void setInq_no(const QString& v) override;
    QString Kana_name() const override;
    void setKana_name(const QString& v) override;
    QString Kanji_name() const override;
    void setKanji_name(const QString& v) override;
    QString Tel_no() const override;
    void setTel_no(const QString& v) override;
    QString Renraku_tel_no() const override { return m_renraku; }
    void setRenraku_tel_no(const QString& v) override { m_renraku = v; }
    long sex() const override { return m_sex; }
    void setSex(long v) override { m_sex = v; }
    QString Age() const override { return m_age; }
    void setAge(const QString& v) override { m_age = v; }
    bool GaitouNashi() const override { return false; }
    QString Gyoumu_cd() const override;
    // Answers 1 while m_syori is 0, which is also its starting value, and 0 for any other value,
    // such as 2.
    int InqNoAutoSaiban() const override { return m_syori == 0 ? 1 : 0; }
    QString Main_inqno() const override { return m_main; }
    void setMain_inqno(const QString& v) override { m_main = v; }
    QString CstmNo() const override { return {}; }
    double CubsUniqKey() const override { return m_cubsUniqKey; }
    void setCubsUniqKey(double v) override { m_cubsUniqKey = v; }
    QString Tantou() const override { return {}; }
    Common::Currency KzeiMny() const override { return {}; }
    Common::Currency NotKzeiMny() const override { return {}; }
    int Lock_CountSel() const override { return 0; }
    void Screen_Init(bool clear) override;
    void prob_event() override;
    void setPrevPageInf(PrevPageInfo) override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void reset();
    void inqEnter();
    long m_gyoumu = 1;
    long m_syori = 0;
    long m_sex = 2;
    // A double holds whole numbers exactly up to 2^53, so a key within that range comes back
    // unchanged.
    double m_cubsUniqKey = 0;
    QString m_age, m_renraku, m_main;
    TranHPtr m_h;
    TranMPtr m_m;
    QLineEdit* m_inq;
    QLineEdit* m_kana;
    QLineEdit* m_kanji;
    QLineEdit* m_tel;
};

// Shows nothing: the start check of the roster fails in every call.
class StandInRoster : public SlipRoster {
    Q_OBJECT
public:
    using SlipRoster::SlipRoster;
    // The result is fixed and no customer is ever picked, which is why the getters below have
    // nothing but empty and zero values to give.
    long Main_Meibo(long, long) override { return 3; }
    void setBusinesCd(const QString&) override {}
    QString CUSTOM_MEI() const override { return {}; }
    QString KANA_MEI() const override { return {}; }
    QString HOME_TEL() const override { return {}; }
    QString CONNECT_TEL() const override { return {}; }
    QString BIRTH_DT() const override { return {}; }
    QString CUSTOMER_NO() const override { return {}; }
    QString STORE_NM() const override { return {}; }
    QString STORE_NO() const override { return {}; }
    QString INQ_NO() const override { return {}; }
    QString SEX() const override { return {}; }
    int AGE() const override { return 0; }
    double UniqKey() const override { return 0; }
};

} // namespace SlipControlsApi
