#pragma once
// The reservation and visit registration screen "予約登録" / "来店登録".
// Staff type the visitor's name and kana, sex, birth date (era and year of
// the era) with the age, home, mobile and contact phones with a contact
// class and remark, either the planned visit (date, time, reservation staff)
// or the visit (date, time, staff), and a remark. Enter checks the field and
// moves on; the save keys check the whole screen, write the reception row in
// one transaction, hand the open connection to the visit slip service to
// print or preview the slip from the row just written, and commit only when
// the slip went out. While a save runs the screen takes no input.

#include "ReceptionH1.h"
#include "ReceptionParts.h"
#include "ReceptionRows.h"
#include "MousePointer.h"
#include "Screen.h"
#include "SysCommon.h"

#include <QHash>
#include <QSet>
#include <QTimer>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace InputFieldCtl { class InputFieldU3; }
namespace Outside { class DiopsideC1; class MasterCtlU4; }

namespace ReceptionLib {

using MasterCtlU4 = Outside::MasterCtlU4;

class ReceptionF1 : public Platform::Screen {
    Q_OBJECT
public:
    ReceptionF1(ReceptionH1& module, ReceptionParts parts, QWidget* parent = nullptr);
    ~ReceptionF1() override;

    // The wait between two attempts to write a new reception (1000 ms).
    void setRetryWait(int ms) { Timer1.setInterval(ms); }
    bool saving() const { return m_saving; }

    // Checks of the fields (0 passed).
    int prf_NameCheck();
    int prf_KanaCheck();
    int prf_BirthCheck();
    int prf_TelCheck(QLineEdit* field);
    int prf_TimeCheck(QLineEdit* field);
    int prf_TantoCheck(MasterCtlU4* field);
    int prf_InputCheck();
    // One save: 0 committed, -1 rolled back.
    int PrfExec(int key);
    void prs_SexDefault();
    // The screen's title, which its messages carry.
    QString title() const;

    // Controls, filled by the entry class.
    QLabel* lbl_DenpyoNo = nullptr;
    QLabel* lblDenpyoCap = nullptr;
    QLabel* lblCustom = nullptr;
    QLabel* lblAge = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtKana = nullptr;
    QComboBox* cmbSex = nullptr;
    QComboBox* cmbGengo = nullptr;
    QLineEdit* txtBirth = nullptr;
    QLineEdit* txtTel = nullptr;
    QLineEdit* txtKeitai = nullptr;
    QLineEdit* txtCntTel = nullptr;
    QComboBox* cmbCntCls = nullptr;
    QLineEdit* txtCntRmks = nullptr;
    InputFieldCtl::InputFieldU3* txtYoteiDT = nullptr;
    QLineEdit* txtYoteiTM = nullptr;
    MasterCtlU4* txtYTanto = nullptr;
    InputFieldCtl::InputFieldU3* txtRaitenDT = nullptr;
    QLineEdit* txtRaitenTM = nullptr;
    MasterCtlU4* txtTanto = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLabel* lblCntCls = nullptr;
    QLabel* lblCntRmks = nullptr;
    QList<QLabel*> yoteiCaptions;
    QList<QLabel*> raitenCaptions;

    static QString EmptyBirth() { return QStringLiteral("__年__月__日"); }
    QString birthText() const;
    void setBirthText(const QString& text);

signals:
    // The screen unloaded (its connection closed).
    void Unloaded();

protected:
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    void showEvent(QShowEvent* event) override;
    void activatedAgain() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    int msg(const QString& code, const QVariant& buttons = {});
    void onEnter(QWidget* field);
    bool filterChar(QWidget* field, const QString& text);
    void nameCommitted(const QString& reading);
    bool dateCheck(InputFieldCtl::InputFieldU3* field, bool selectOnFail);
    // The check of a field the focus leaves; true when it fails, the focus
    // then back in the field.
    bool leaveRefused(QWidget* field);
    void toVisitGroup();
    void txtCntTel_Change();
    void unloadScreen();
    // Form_Activate: key 6, the sex of a new visitor and the first focus,
    // at the first showing and on each return from another window of the
    // program.
    void formActivate();
    bool inputBlocked(QObject* watched, QEvent* event) const;
    void runSave(int key);
    void keyAction(int key);

    // Save steps.
    ReceptionValues values() const;
    void prs_SetSlipParams(int syoriKbn, const QString& qNumber, int denpKbn, int printKbn);
    long prf_InsertReception2(const QString& no);
    long prf_UpdateReception(const QString& no);
    long prf_DeleteReception(const QString& no);
    long runWriter(const std::function<void(Ado::Connection& cn)>& write);
    long prf_PostReception(const QString& inqNo);
    long prf_ExportReceptionXML(const QString& inqNo);
    int slipKind(CustInfoReader& reader);
    // The slip printed or previewed from the row written; false when it
    // did not go out (a failed print reported).
    bool printSlip(int syoriKbn, const QString& no, int denpKbn, int printKbn);
    void waitOneTick();

    ReceptionH1& m;
    ReceptionParts m_parts;
    // Made with the screen, in this order; one that cannot be made raises
    // to the entry class, which then shows no screen.
    std::shared_ptr<SysCommon::SysCommonC1> m_sys;
    std::unique_ptr<VisitSlip> m_slip;
    std::shared_ptr<Outside::DiopsideC1> m_family;
    std::unique_ptr<LastVisitInfo> m_visit;
    QTimer Timer1;
    bool m_elapsed = false;
    bool m_saving = false;
    bool m_secondHalf = false;
    int m_keptKind = 0;
    QString m_keptNo;
    bool m_unloaded = false;
    QSet<QObject*> m_keyed;   // the fields whose keys the screen filters
    QHash<QObject*, QComboBox*> m_listOf;   // the open lists of the choice fields
    bool m_checking = false;   // a check runs: leaving a field checks nothing more
    std::optional<Platform::Hourglass> m_hourglass;
    bool m_activatePending = false;  // activated while a save ran: the steps follow when it ends
};

} // namespace ReceptionLib
