#pragma once
// The frame the history forms of the customer screens share: the tab strip
// that leads back to the customer form's other tabs, the result code the
// customer form acts on when the form closes, the one-second input lock
// after each activation, Page Up / Page Down to the tab strip, and the
// window's close box going through the form's own exit.

#include "CustEntryH1.h"
#include "Screen.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class QLabel;
class QTabBar;
class QTimer;

namespace CustSalesCtl { class CustSalesU1; }
namespace InputFieldCtl { class InputFieldU3; class InputFieldU5; }
namespace Platform { class FlexGrid; }
namespace Outside { class MalachiteC1; class HistoryOrderObj; }

namespace CustEntryLib {

class HistoryFormBase : public Platform::Screen {
    Q_OBJECT
public:
    // addInKind: the history kind of the form in the add-in's notices (0
    // eyeglasses, 1 contact lenses, 2 other goods).
    HistoryFormBase(const QString& name, CustEntryH1& module, int ownTab, qint16 addInKind);
    ~HistoryFormBase() override;

    // 0 to 6 show that tab, 10 save the customer, 11 back to the base tab.
    qint16 FormReturnValue() const { return m_return; }
    // Loads the form the first time, then shows and activates it over the
    // customer form.
    void ShowOver(QWidget* parentForm);
    // Length of the input lock after an activation (1000 ms); a test that
    // ends the lock itself sets a length it cannot reach.
    static void setInputLockInterval(int ms);

signals:
    // The form has closed; FormReturnValue says what comes next.
    void closed();

protected:
    // Once, before the first show.
    virtual void formLoad() {}
    // At every activation, after the tab strip is back on the own tab.
    virtual void formActivate() {}
    // The checks before the screen is taken back: 0 pass, -1 fail.
    virtual qint32 prf_InputCheck() { return 0; }
    // Screen into the customer object.
    virtual void takeScreenBack() {}
    // Commits what an embedded editor holds before the form is left.
    virtual void commitEditors() {}
    // Leaving by the exit key or the close box; True when the form may close.
    virtual bool prf_Exit() = 0;
    // The field that takes the focus when the input lock ends.
    virtual QWidget* firstField() const { return nullptr; }

    bool editing() const { return m.pulg_SyoriKBN == kbn_Sinki || m.pulg_SyoriKBN == kbn_Sairai; }
    bool reference() const { return m.pulg_SyoriKBN == kbn_Sansyo; }
    int msg(const QString& code, int buttons = 0, const QString& title = {});
    // The order of the history shown (history number 1 when none is shown)
    // through the screens' order object of this kind (0 eyeglasses, 1
    // contact lenses), made on first use. Null after 20063 (the order data
    // cannot be asked), 20046 (no order) or a failed fetch.
    Outside::HistoryOrderObj* fetchHistoryOrder(int index, int historyNo);
    // Closes the form with a result code.
    void unloadWith(qint16 value);
    // Page Up / Page Down: check and go to the tab strip.
    void toTabStrip(bool check);
    void setReturn(qint16 value) { m_return = value; }
    bool closing() const { return m_closing; }
    void switchOffTab(int tab);
    // Reference mode offers only the tabs of histories that hold data.
    void switchOffEmptyTabs();

    // The add-in that hears of the history changes, when the system uses
    // one; null otherwise.
    Outside::AgateC1* addIn() const;
    // The leaving key: the form's exit and, when it may close, the add-in
    // hears of it and the form closes with its result.
    void exitKey();

    // The page shown and the history number of its record; page 0 when
    // the form shows no record.
    struct ShownHistory {
        int page = 0;
        qint32 historyNo = 0;
    };
    virtual ShownHistory shownHistory() const { return {}; }
    // The goods lines of the page shown into the customer object, after
    // the rest of the screen (takeScreenBack) when a line was added.
    virtual void takeGoodsLinesBack() {}
    // The add-in hears, with the form's own history kind, that the page
    // shown was added or is about to be deleted. Nothing without an add-in.
    void noticeHistoryAdded();
    void noticeHistoryDeleted();
    // Key 3 on a goods line: the add-in hears of it first, then the sales
    // control deletes its current line.
    void deleteGoodsLine(CustSalesCtl::CustSalesU1* sales);
    // A goods line the sales control committed: with an add-in, the screen
    // goes into the customer and the add-in hears of the line. Nothing while
    // the form closes (the control commits its line as it is taken down).
    void followAddedLines(CustSalesCtl::CustSalesU1* sales);
    // The window printed on one page.
    void hardCopy();
    // The eyeglass and other-goods viewer on this customer: view kind, and
    // uriFlg 1 for the other-goods sales only.
    void showEyeglassViewer(qint16 kind, qint16 uriFlg);
    // A date typed in field that is no date: 11009, the field takes the
    // focus with its text selected, and the answer is true. An empty field
    // passes.
    bool dateRefused(InputFieldCtl::InputFieldU3* field);
    // Enter in a date field: an empty field takes today's date, selected,
    // and the key goes on to the field unless todayTakesKey; a date is
    // confirmed and the focus moves on; anything else shows 11009 (titled
    // title) and is selected.
    void dateKeyEnter(InputFieldCtl::InputFieldU3* field, int& keyAscii, const QString& title,
                      bool todayTakesKey = false);
    // The keys that follow the sales control: 3 deletes a line or the page
    // (enabled while count() > 0), 6 adds a line or a page, 2 edits a line
    // or shows key2Idle, 4 the look-up; Page Up / Page Down go to the tab
    // strip. In reference mode keys 3 and 6 stay as they are. The form's
    // Enter order enters the control at its first line editor.
    void followSalesKeys(CustSalesCtl::CustSalesU1* sales, std::function<int()> count, const QString& key2Idle);

    // Key 01: the checks, the screen into the customer, and the form closes
    // with 10 (the customer form saves); a failed check offers key 01 again.
    void updateAndClose();

    // A lens-power field with its design settings: the switches named in
    // off are turned off and those in on turned on ("InputMinus",
    // "InputPlus", "InputComma", "InputMode", "InputAdd", "OutputZero",
    // "MiddleDosuCheck", "EnterSendTabKey"). Messages of its checks shown.
    InputFieldCtl::InputFieldU5* lensField(QWidget* parent, const QString& name, int maxLength, float minValue,
                                           float maxValue, const QString& format,
                                           std::initializer_list<const char*> off,
                                           std::initializer_list<const char*> on);

    // The examination kinds of a code list: the list's title goes into
    // labels[0]; entry i (1 to 4) gives labels[i] its name and tags[i] its
    // code. A slot without an entry shows no name and keeps its tag (empty:
    // the slot is not in use). Definitions that cannot be read leave all
    // as they are.
    static void readKindTitles(int list, const std::array<QLabel*, 5>& labels, std::array<QString, 5>& tags);
    // The keys of the processing kind: in new and revisit mode key 05 is
    // the import when orderImport is on, else "05 行内略" (disabled); in
    // reference mode keys 03 to 06 carry the names of the kinds in use
    // (their viewers), key 09 the sales history, key 01 is off; in delete
    // mode only key 12 "12 終了" is on. Key 02 (hard copy) follows prtbtn.
    void setModeKeys(bool orderImport, const std::array<QLabel*, 5>& labels, const std::array<QString, 5>& tags);

    // Key 4 in the slip number field: the list of the customer's histories
    // of a kind (1 eyeglasses, 3 other goods), made at its first use and
    // kept while the form lives. The page the clerk chose, 0 when none.
    qint32 chooseFromHistoryList(qint16 historyKind);

    // The walk through the prescription grid as Enter and Shift+Tab move:
    // the grid has four lines of two rows (right eye, left eye); a right
    // row starts at its acuity, then the both-eyes acuity, then the value
    // columns first to last; a left row starts at its first value column
    // after its acuity (reached from the right row's acuity).
    struct PrescriptionWalk {
        Platform::FlexGrid* grid = nullptr;
        int sight = 0;      // acuity column
        int sightBoth = 0;  // both-eyes acuity column (right rows only)
        int first = 0;      // first and last value columns
        int last = 0;
        std::function<bool(int line)> lineInUse;  // line 1 to 4 holds a kind
        std::function<void()> openEditor;         // editor over the current cell
        QWidget* before = nullptr;                // field before the grid
        QWidget* after = nullptr;                 // field after the grid
    };
    void setPrescriptionWalk(PrescriptionWalk walk);
    // To a cell: its editor opens (the grid takes the focus first).
    void gridTo(int row, int col);
    void prs_NextCell();
    void prs_PrevCell();
    // To the next row in use, or out of the grid to the field after it.
    void prs_NextLine();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    CustEntryH1& m;
    QTabBar* tab_Control = nullptr;
    QTimer* Timer1 = nullptr;
    const int m_ownTab;
    const qint16 m_addInKind;

private:
    void tabClicked(int index);
    void lockEnds();

    qint16 m_return = 0;
    bool m_loaded = false;
    bool m_closing = false;
    bool m_tabGuard = false;
    int m_shownTab;
    PrescriptionWalk m_walk;
    std::shared_ptr<Outside::MalachiteC1> m_historyList;
};

// A history form seen by the customer form.
class HistoryFormHost : public HistoryScreen {
    Q_OBJECT
public:
    explicit HistoryFormHost(std::unique_ptr<HistoryFormBase> form);
    ~HistoryFormHost() override;
    void Show(CustEntryF1* parentForm) override;
    qint16 FormReturnValue() const override { return m_form->FormReturnValue(); }
    HistoryFormBase* form() const { return m_form.get(); }

private:
    std::unique_ptr<HistoryFormBase> m_form;
};

// The history screen of a tab: the eyeglass history for tab 3, the
// contact-lens history for tab 4, the other-goods history for tab 5, the
// placeholder screen for the others.
std::unique_ptr<HistoryScreen> MakeHistoryScreen(int tab, CustEntryH1& module);

} // namespace CustEntryLib
