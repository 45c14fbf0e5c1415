#pragma once
// The customer header of a sales slip: the slip (inquiry) number, the
// customer's kana and kanji name, home and contact telephone, sex and age.
// The slip form places one and drives it through the members below, in the
// order they stand (the host binds by member).
//
// Enter in the slip number starts the slip: a new sale or order gets a
// number (issued or typed) and opens the customer fields; a delivery,
// payment, order cancellation, return, correction or deletion locks the
// number ("DENPYO") and loads the earlier transaction of that number into
// the shared slip objects the host handed over (TranH, TranM, NyukinHist).
// The control never releases the slip lock; the save and the slip form do.
//
// The signals tell the host what comes next. They are delivered
// synchronously: the host's handler runs to its end before the control
// goes on. While handling Requery or Requery2 the host may refuse the
// number by writing "--1" into Inq_no; the control then empties the number
// and starts again.

#include "SaleTran.h"
#include "SlipCustEnums.h"
#include "SlipCustSeams.h"

#include "Currency.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class FocusMoves;
}

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace Ado { class Connection; }
namespace Platform {
class FuncKeyBar;
class PropertyBag;
}

namespace SlipCustCtl {

// The customer of the last kept page of the slip, as the control copies it
// (company "000008"): the host's page record read by these member names.
struct PrevPageCustomer {
    QString KanaName;
    QString KanjiName;
    QString HomeTelNo;
    QString RenrakuTelNo;
    qint16 sex = 0;
    qint32 Age = 0;
};
// The host's page collection: answers its last record, or nothing while
// the collection is empty. Asked afresh each time it is needed.
using PrevPageInfo = std::function<std::optional<PrevPageCustomer>()>;

class SlipCustU1 : public QWidget {
    Q_OBJECT
public:
    // Creates the control as the slip form loads it: the sex list, the
    // terminal's shop code (setting termcd), the control's own connection
    // to the shop database (settings area, DBPARMC / DBPARMS; message 11004
    // when it cannot be opened), the business date, and only the slip
    // number open.
    explicit SlipCustU1(QWidget* parent = nullptr);
    ~SlipCustU1() override;

    // ---- interface members, in interface order -------------------------
    // 1. Two-digit business code of the business kind ("07" for a payment
    //    on an order, "23" / "24" for another shop's delivery / payment).
    QString Gyoumu_cd() const;
    // 2. Business kind (Gyoumu_U1, or 23 / 24).
    qint16 Gyoumu() const { return m_gyoumu; }
    void setGyoumu(qint16 value);
    // 3. Processing kind: 0 new, 1 correction, 2 deletion.
    qint16 Syori_kbn() const { return m_syoriKbn; }
    void setSyori_kbn(qint16 value);
    // 4, 5. Kept for the host.
    qint16 UpdateFlag() const { return m_updateFlag; }
    void setUpdateFlag(qint16 value);
    qint16 DeleteFlag() const { return m_deleteFlag; }
    void setDeleteFlag(qint16 value);
    // 6. 1 when the slip comes with a reception.
    qint16 Recept() const { return m_recept; }
    void setRecept(qint16 value);
    // 7. 0 new customer, 1 returning customer (fields filled by the host).
    qint16 SinkiSairai() const { return m_sinkiSairai; }
    void setSinkiSairai(qint16 value);
    // 8. Kept for the host.
    qint16 Inq_no_Saiban() const { return m_inqNoSaiban; }
    void setInq_no_Saiban(qint16 value);
    // 9. Payment kind of business kind 4: 0 receivable, 1 on an order.
    qint16 Nyukin_Kind() const { return m_nyukinKind; }
    void setNyukin_Kind(qint16 value);
    // 10. 0 "不明", 1 "男性", 2 "女性".
    qint16 sex() const;
    void setSex(qint16 value);
    // 11 to 16. The field texts.
    QString Inq_no() const;
    void setInq_no(const QString& value);
    QString Kanji_name() const;
    void setKanji_name(const QString& value);
    QString Kana_name() const;
    void setKana_name(const QString& value);
    QString Tel_no() const;
    void setTel_no(const QString& value);
    QString Renraku_tel_no() const;
    void setRenraku_tel_no(const QString& value);
    QString Age() const;
    void setAge(const QString& value);
    // 17. Customer number taken from the roster call-up.
    QString CstmNo() const { return m_cstmNo; }
    // 18. Business code text of the slip program, for the roster call-up.
    void setBusinesCd(const QString& value) { m_businesCd = value; }
    // 19. Protected payment lines of a loaded delivery.
    qint32 Lock_CountSel() const { return m_lockCountSel; }
    // 20. The host's function-key bar; the control takes its key clicks.
    void setButtonEnabled(Platform::FuncKeyBar* bar);
    // 21 to 23. The shared slip objects.
    void setTranH(std::shared_ptr<SaleTranLib::SaleTranC1> tranH);
    void setTranM(std::shared_ptr<SaleTranLib::SaleTranC3> tranM);
    void setNyukinHist(std::shared_ptr<SaleTranLib::SaleTranC5> hist);
    // 24. The whole control's enabled state.
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool value);
    // 25. Number of the no matching customer key on the bar (2).
    void setGaitouFncNo(qint16 value) { m_gaitouFncNo = value; }
    // 26. True after the user pressed no matching customer.
    bool GaitouNashi() const { return m_gaitouNashi; }
    // 27, 28. Goods totals of a loaded payment slip, taxable / not.
    Common::Currency KzeiMny() const { return m_kzeiMny; }
    Common::Currency NotKzeiMny() const { return m_notKzeiMny; }
    // 29. Customer's key in the register, 0 when none.
    double CubsUniqKey() const;
    void setCubsUniqKey(double v) { m_cubsUniqKey = v; }
    // 30. Staff code read with the reception customer.
    QString Tantou() const { return m_tantou; }
    // 31. 1 when the control issued the slip number itself.
    void setInqNoAutoSaiban(qint16 value) { m_inqNoAutoSaiban = value; }
    qint16 InqNoAutoSaiban() const { return m_inqNoAutoSaiban; }
    // 32. Main inquiry number under which numbers are issued.
    void setMain_inqno(const QString& value) { m_mainInqNo = value; }
    QString Main_inqno() const { return m_mainInqNo; }
    // 33. The host's page collection (previous pages of the slip).
    void setPrevPageInf(PrevPageInfo pages) { m_prevPageInf = std::move(pages); }
    // 34. Clears the header; All false keeps the texts.
    void Screen_Init(bool All);
    // 35. Puts a new slip number into the slip number field.
    void AutoNo();
    // 36. Locks the slip number and opens every customer field.
    void prob_event();
    // 37. Answers 0.
    qint32 UpdInqNo();

    // ---- design data ----------------------------------------------------
    // The persisted values ("Inq_no", "Kana_name", "Kanji_name", "Tel_no",
    // "Renraku_Tel_no", "Sex", "Age", "Gyoumu", "Syori_kbn", "UpdateFlag",
    // "DeleteFlag", "Recept", "SinkiSairai", "Inq_no_Saiban",
    // "Nyukin_Kind", "Enabled", "GaitouFncNo", "SansyoFncNo", "Gaitou").
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

    // ---- for the slip program's tests and tools ------------------------
    // The state the control shares with its reads of the sales tables
    // (shop codes, business date, the slip objects, the connection).
    SlipCustB1& state() const { return *m_b1; }
    // The reads of the sales tables (a test's, made on state()).
    void setReads(std::unique_ptr<SlipCustReads> reads);
    SlipCustReads& reads() const { return *m_reads; }
    // The roster call-up made by key 4 (replaced by tests).
    using RosterMaker = std::function<std::unique_ptr<SlipRosterCall>()>;
    void setRosterMaker(RosterMaker maker) { m_rosterMaker = std::move(maker); }

signals:
    // In interface order; none carries arguments.
    void NextTantou();
    void NextUpdate();
    void NextGoods();
    void Requery();
    void Requery2();
    void fmkaikei();
    void NashiRequery();
    // The container's property-changed notification of a persisted value.
    void PropertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout and start.
    void buildControls();
    void onFocusChanged(QWidget* old, QWidget* now);
    void gotFocus(QWidget* w);
    void lostFocus(QWidget* w);
    bool hasActiveField() const;

    // Field states and small routines.
    void prs_FrameEnabled(bool open, const QString& target);
    void colour(QWidget* field, bool open);
    void prs_SetInqData();
    void prs_SelAll(QLineEdit* field);
    void prs_DBconnect();
    void prs_DBclose();
    void prs_NextTantou();
    void prs_NextGoods();
    void prs_NextUpdate();
    void endEntry();
    void prs_Guide(const QString& text);
    void setSexIndex(int index);
    void setSexText(const QString& text);

    // Function keys and the roster.
    void ProbToolBar_KeyClick(int key);
    void enableKey(int key, bool on);
    void prob_SlipRosterC1_MainMeiboEnd(qint32 RetValue);

    // The slip number.
    void txtInqNo_Enter();
    void runInqNo();
    void openKana();
    void closeAndOpenKana();
    void openAll();
    void issueNumber();
    bool lockSlip();
    bool lockAndCheckSlip();
    void refuse(const QString& code);
    void reset();
    void loaded();
    void setFirstInqNo(const QString& inqNo);
    bool hostRefused();
    void showMessage(const QString& code);
    void prs_ClearTranM();
    bool correction();
    bool newSlip();
    bool getInq();
    bool getTranH();
    bool getTranM(qint32* lockCount);
    bool inqUsed();
    bool receptionCustomer();

    // The customer fields.
    bool keyPress(QWidget* w, QKeyEvent* e);
    bool keyDown(QWidget* w, QKeyEvent* e);
    void txtKanjiNm_Enter();
    void txtKanaNm_Enter();
    void txtTel_Enter();
    void txtCntTel_Enter();
    void txtAge_Enter();
    void cmbSex_KeyPress();
    bool kanjiAccepts(const QString& ch) const;
    void kanjiCommitted(const QString& reading);
    std::optional<PrevPageCustomer> prevPage() const;
    bool copyCompany() const;

    // Fields and frames.
    QFrame* fraInqNo = nullptr;
    QFrame* fraKanaNm = nullptr;
    QFrame* fraKanjiNm = nullptr;
    QFrame* fraTel = nullptr;
    QFrame* fraCntTel = nullptr;
    QFrame* fraSex = nullptr;
    QFrame* fraAge = nullptr;
    QLineEdit* txtInqNo = nullptr;
    QLineEdit* txtKanaNm = nullptr;
    QLineEdit* txtKanjiNm = nullptr;
    QLineEdit* txtTel = nullptr;
    QLineEdit* txtCntTel = nullptr;
    QComboBox* cmbSex = nullptr;
    QLineEdit* txtAge = nullptr;
    QLabel* lblSama = nullptr;
    QMenu* mnuDmy = nullptr;

    // Interface values.
    qint16 m_gyoumu = 1;
    qint16 m_syoriKbn = 0;
    qint16 m_updateFlag = 0;
    qint16 m_deleteFlag = 0;
    qint16 m_recept = 0;
    qint16 m_sinkiSairai = 0;
    qint16 m_inqNoSaiban = 0;
    qint16 m_nyukinKind = 0;
    QString m_cstmNo;
    QString m_businesCd;
    qint32 m_lockCountSel = 0;
    qint16 m_gaitouFncNo = 2;
    qint16 m_sansyoFncNo = 4;
    bool m_gaitouNashi = false;
    Common::Currency m_kzeiMny;
    Common::Currency m_notKzeiMny;
    QString m_tantou;
    qint16 m_inqNoAutoSaiban = 0;
    QString m_mainInqNo;
    PrevPageInfo m_prevPageInf;

    // Private state.
    QPointer<Platform::FuncKeyBar> ProbToolBar;
    std::unique_ptr<SlipRosterCall> prob_SlipRosterC1;
    RosterMaker m_rosterMaker;
    QString prst_InqNo;
    bool prbo_CustFixed = false;
    std::unique_ptr<SlipCustB1> m_b1;
    std::unique_ptr<SlipCustReads> m_reads;
    double m_cubsUniqKey = 0;
    QString m_lastCode;      // the message code last set during one Enter
    Platform::FocusMoves* m_focusMoves = nullptr;
};

} // namespace SlipCustCtl
