#pragma once
// The hearing-aid history window "補聴器履歴登録": one hearing-aid record of
// the customer at a time (visit data, audiogram, purchase lines), paged
// with keys 07 and 08, added with 06, deleted with 03, stored with 01 and
// left with 12. It edits only the in-memory customer; the customer form's
// save writes the database.

#include "HearingLogH1.h"
#include "Screen.h"

#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QFrame;

namespace Ado { class Connection; }
namespace CustSalesCtl { class CustSalesU1; }
namespace CustStoreLib {
class CustStoreC1;
class CustStoreC10;
class CustStoreC14;
}
namespace InputFieldCtl { class InputFieldU3; }
namespace Platform { class FlexGrid; }

namespace HearingLogLib {

// The values of the component, one set for every entry object and window:
// the customer, the names and the mode the entry objects were last given,
// the settings read when an entry object was made, and the slip summary of
// the take-over, made at the first take-over and kept for every later one
// (a summary that could not connect then answers every take-over with -1).
struct HearingState {
    CustStoreLib::CustStoreC1* customer = nullptr;
    QString kanaNM, kanjiNM;
    qint32 syoriKbn = 0;      // 0 new, 1 revisit, 2 reference
    QString area, prtBtn, termCd;
    SlipSummaryFactory slipSummary;       // how the take-over reads a slip
    std::shared_ptr<HochoRetailCheck> retailCheck;  // null: HearingLogC2 on the settings
    std::unique_ptr<SlipSummary> summary;           // from the first take-over on
};

// The component's one state: made when an entry object first asks for it,
// shared by every entry object and window that holds it, and released with
// the last of them, as the library is let go.
std::shared_ptr<HearingState> SharedHearingState();

class HearingLogF1 : public Platform::Screen {
    Q_OBJECT
public:
    explicit HearingLogF1(std::shared_ptr<HearingState> state, QWidget* parent = nullptr);
    ~HearingLogF1() override;

    // Refreshes the screen from the customer, applies the mode and locks
    // input until the lock timer fires.
    void doActivate();
    // The hearing-aid data as they stand now, restored by a confirmed key 12.
    void keepSnapshot();
    // The end of the input lock (the lock timer's handler).
    void Timer1_Timer();
    // Unloads for good (the entry class's FormClose).
    void unload();

    // Operations of the keys, public for the entry class and the tests.
    void prs_DispHistory();
    bool prf_InputCheck();   // true when a check failed
    void prs_SetHochoObject();
    qint16 prf_AudioCheck();

signals:
    void Hide();

protected:
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    CustStoreLib::CustStoreC1& cust() const;
    bool refMode() const { return m_state->syoriKbn == 2; }

    // The window's own connection: opened at load (true when it opened),
    // closed at unload.
    bool funcDBConnect();
    void prs_DBclose();
    void prs_InitToolbar();
    void prs_InitGrid();
    void prs_SansyoMode();
    void prs_Clear();
    void prs_ClearAudio();
    void prs_GetMeisai();
    void prs_Update();
    void prs_AddHistory();
    void prs_MoveHistory(int direction);
    void prs_Delete();
    bool prf_Exit();
    void prs_KeyBarDefault();
    void prs_KeyBarRefMode();
    void prs_KeyBarLookupOn();
    void prs_KeyBarLookupOff();
    void prs_Sansyo();
    void prs_HardCopy();
    void putAway();
    void startTakeOver();

    // Audiogram editor.
    void prs_AudioEditOpen();
    void prs_AudioEditClose();
    void prs_AudioSelect();
    void prs_KeyBarAudioOn();
    void prs_KeyBarAudioOff();
    void prs_AudioNextCol();
    void prs_AudioPrevCell();
    void prs_AudioNextRow();
    void prs_Ryaku();
    void prs_ItemSame();
    void prs_LineSame();
    void moveAudio(int row, int col);

    QString codeCheckStore();
    int codeCheckStaff(QLineEdit* code, QLabel* name);
    int codeCheckDoctor();
    static constexpr int kDoctorList = 37;

    std::shared_ptr<HearingState> m_state;
    std::unique_ptr<Ado::Connection> puob_DBConnect;
    std::unique_ptr<HochoRetailCheck> m_ownCheck;
    struct Snapshot;
    std::unique_ptr<Snapshot> m_snapshot;
    bool m_gridLayout = false;
    bool m_unloading = false;
    int m_edRow = 0, m_edCol = 0;

    QLabel *lbl_KanaNM = nullptr, *lbl_KanjiNM = nullptr, *lbl_Page = nullptr;
    QFrame* fra_Entry = nullptr;
    QLineEdit* txt_DenpyoNO = nullptr;
    InputFieldCtl::InputFieldU3 *txt_KensaDate = nullptr, *txt_HoshoKigen = nullptr;
    QLineEdit *txt_ToriTenpoCD = nullptr, *ocx_DoctorCD = nullptr, *txt_Keiken = nullptr, *txt_Souyou = nullptr;
    QLineEdit *txt_ChargeCD1 = nullptr, *txt_ChargeCD2 = nullptr, *txt_KarteNO = nullptr;
    QLineEdit *txt_SeizoNOR = nullptr, *txt_SeizoNOL = nullptr;
    QLabel *lbl_ToriTenpoNM = nullptr, *lbl_DoctorNM = nullptr, *lbl_ChargeNM1 = nullptr, *lbl_ChargeNM2 = nullptr;
    CustSalesCtl::CustSalesU1* ocx_Uriage = nullptr;
    Platform::FlexGrid* grd_Audio = nullptr;
    QLineEdit* txt_AudioValue = nullptr;
    QPlainTextEdit *txt_Remarks1 = nullptr, *txt_Remarks2 = nullptr, *txt_Remarks3 = nullptr;
    QList<QLineEdit*> m_digitOnly;
};

} // namespace HearingLogLib
