#pragma once
// The search-condition screen "各種資料打出し", the program's first and only
// permanent window: birth month and day, birth date, kana and kanji name,
// the last four digits of the phone number, customer number, frame article
// number and sex. "01 実行" (or Enter on the last field) searches and opens
// the list while this screen hides; "04 店舗参照" chooses the store at head
// office; "05 新規顧客" registers a new customer and searches for the
// customer afterwards; "08 位置調整" starts the position-adjustment
// program; "09 条件消" clears; "12 終了" ends the program.

#include "Keys.h"
#include "ListPrintH2.h"
#include "Screen.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace InputFieldCtl { class InputFieldU1; }

namespace ListPrintApp {

class ListPrintC1;

class ListPrintF1 : public Platform::Screen {
    Q_OBJECT
public:
    // m holds the program's connection and outside components; the screen
    // fills the rest of it.
    explicit ListPrintF1(ListPrintH2& m, QWidget* parent = nullptr);
    ~ListPrintF1() override;

    ListPrintC1* searchClass() const { return m_search.get(); }
    QString chosenStore() const { return m_store; }

protected:
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void formLoad();
    void prs_GetOwnStore();
    void prs_ItemLayout();
    void prs_ClearItems();
    void prs_Clear();
    void prs_Search();
    int prf_BirthMDCheck();
    int prf_BirthDTCheck();
    SearchConditions prs_SetCondition(const QString& store, const QString& otherStore, bool other) const;
    void prs_StoreList();
    QString prf_GetHonbuCD(const QString& store);
    void prs_NewCustomer();
    void prs_Unakite();
    void prs_CustNoFormat();
    void prs_SetCustomer();
    void prs_FieldsLock(bool restore);
    void showAgain();
    // The customer just registered put in the fields and searched.
    void searchNewCustomer();
    bool isLast(QWidget* w) const { return m_tab.value(w, -1) == 8; }
    void setTab(QWidget* w, int index);
    void fieldEnter(QWidget* w, int& keyCode);

    ListPrintH2& m;
    std::unique_ptr<ListPrintC1> m_search;
    std::unique_ptr<RegistrationLink> m_entry;

    QLabel* lblItem[8] = {};
    QLineEdit* txt_CSbCode = nullptr;
    QComboBox* cmb_Gengou = nullptr;
    QLineEdit* txt_CSbDate = nullptr;
    InputFieldCtl::InputFieldU1* txt_CSkname = nullptr;
    InputFieldCtl::InputFieldU1* txt_CSname = nullptr;
    InputFieldCtl::InputFieldU1* txt_CStelCD = nullptr;
    InputFieldCtl::InputFieldU1* txt_CSno = nullptr;
    QLineEdit* txt_FrameNo = nullptr;
    QComboBox* cmb_Sex = nullptr;

    QString m_ownStore = QStringLiteral("000");
    int m_siteKind = 1;            // 2 head office
    QString m_store;               // the chosen store
    bool m_storeChosen = false;
    bool m_prompting = false;
    // The customer the registration opened for a new entry.
    Common::CustomerKey m_newKey;
    bool m_searching = false;
    QHash<QWidget*, int> m_tab;
    QHash<QWidget*, bool> m_lockedStates;
    QPointer<QWidget> m_lockedFocus;
};

// The search screen of a started program. A component its initialisation
// cannot make stops the start: the system's error box titled
// "ListPrintF1:Form_Initialize Event", and no screen.
std::unique_ptr<ListPrintF1> MakeScreen(ListPrintH2& m);

} // namespace ListPrintApp
