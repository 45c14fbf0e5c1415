#pragma once
// SlipRosterF1 "伝票入力": the roster search screen. The clerk enters what is
// known of the customer (kana name, birth month and day, birth date in the
// Japanese calendar, the telephone's last four digits and, for one company,
// the customer number) and searches this store (03, or Enter on the last
// field) or other stores (05); 04 chooses the store searched on a terminal
// that works for every store; 01 ends the call-up for a new customer, 12
// ends it. The screen hides while the match list is open and comes back
// with its entries when the list closes without a pick.

#include "Screen.h"

#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace InputFieldCtl { class InputFieldU1; }
namespace Platform { class FocusMark; }

namespace SlipRosterLib {

class SlipRosterC2;
class SlipRosterU1;

inline const QString kTitle = QStringLiteral("顧客名簿呼出し");

class SlipRosterF1 : public Platform::Screen {
    Q_OBJECT
public:
    explicit SlipRosterF1(QWidget* parent = nullptr);
    ~SlipRosterF1() override;

    // The business code of the calling slip; set before Load.
    void setBusinesCd(const QString& businesCd) { prst_BusinesCd = businesCd; }
    // The start of each call-up: components, store, modes, cleared entries.
    void Load();

    // The search object (tests).
    SlipRosterC2* search() const { return Puob_SlipRosterC2.get(); }
    // 1 shop mode, 2 store-choice mode.
    int tenpoMode() const { return prin_TenpoMode; }
    const QString& kensakuTenpo() const { return prst_KensakuTenpo; }

    int prf_BirthMDCheck();
    int prf_BirthDTCheck();
    // Both birth fields as their Enter checks them (the other-store
    // search): false, with the message and the clerk back in the field,
    // when one holds what it refuses.
    bool birthFieldsTaken();

signals:
    // The screen has unloaded: the call-up has ended.
    void Unload();

protected:
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void prs_FormInit();
    void prs_FieldClear();
    void prs_KeyEnabled(int key, bool enabled);
    void prs_NextControl();
    void enterOn(QWidget* field);
    void unloadForm();
    void onShowEnd(qint32& RetValue);

    // Search start and store choice.
    bool nothingEntered() const;
    void prs_Search();
    void prs_TatenSearch();
    void prs_SetJoken(const QString& store, const QString& otherStore, bool otherSearch);
    qint32 prf_InputCheck();
    qint32 prf_TatenSelect(QString& otherStore);
    QString prf_GetHonbuCd(const QString& store);
    void prs_TenpoSelect();
    void showSearchResult();

    int msg(const QString& code, const QVariant& buttons = {});

    QString prst_SiteTenpo;
    int prin_TenpoMode = 1;
    QString prst_KensakuTenpo;
    QString prst_BusinesCd;
    std::unique_ptr<SlipRosterC2> Puob_SlipRosterC2;
    bool m_loaded = false;
    // The entry field that last had the focus since the load; none before
    // the first focus.
    QPointer<QWidget> prob_LastCtl;
    bool m_unloading = false;

    QList<SlipRosterU1*> lblItem;
    QLabel* lblHaikei = nullptr;
    InputFieldCtl::InputFieldU1* txt_CSkname = nullptr;
    QLineEdit* txt_CSbCode = nullptr;
    QComboBox* cmb_Gengou = nullptr;
    QLineEdit* txt_CSbDate = nullptr;
    InputFieldCtl::InputFieldU1* txt_CStelCD = nullptr;
    InputFieldCtl::InputFieldU1* txt_CSidCD = nullptr;
    // The frame round the text field that holds the focus.
    std::unique_ptr<Platform::FocusMark> m_focusMark;
};

} // namespace SlipRosterLib
