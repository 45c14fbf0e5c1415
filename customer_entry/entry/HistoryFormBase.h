#pragma once
// The frame the history forms of the customer screens share: the tab strip
// that leads back to the customer form's other tabs, the customer's names
// and the page counter above the form's panel, the result code the
// customer form acts on when the form closes, the one-second input lock
// after each activation, Page Up / Page Down to the tab strip, the window's
// close box going through the form's own exit, and the pieces the forms
// repeat (their load, the slip number and goods line keys, the exit
// question, the prescription grid and its editors). The forms themselves
// are made by kind in HistoryScreens.h.

#include "CustEntryH1.h"
#include "Screen.h"

#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QTabBar;
class QTimer;

namespace CustSalesCtl { class CustSalesU1; }
namespace InputFieldCtl { class InputFieldU3; class InputFieldU5; }
namespace Platform { class FlexGrid; }
namespace Outside { class MalachiteC1; class HistoryOrderObj; }
namespace CustStoreLib { class CustStoreC10; }

namespace CustEntryLib {

class HistoryFormBase : public Platform::Screen {
    Q_OBJECT
public:
    // addInKind: the history kind of the form in the add-in's notices (0
    // eyeglasses, 1 contact lenses, 2 other goods); pageName: the name of
    // the page counter.
    HistoryFormBase(const QString& name, CustEntryH1& module, int ownTab, qint16 addInKind,
                    const QString& pageName = QStringLiteral("lbl_Page"));
    ~HistoryFormBase() override;

    // 0 to 6 show that tab, 10 save the customer, 11 back to the base tab.
    qint16 FormReturnValue() const { return m_return; }
    // Loads the form the first time, then shows and activates it over the
    // customer form.
    void ShowOver(QWidget* parentForm);
    // The customer form this one was last shown over (null before).
    QWidget* parentForm() const { return m_parentForm; }
    // Length of the input lock after an activation (1000 ms); a test that
    // ends the lock itself sets a length it cannot reach.
    static void setInputLockInterval(int ms);

signals:
    // The form has closed; FormReturnValue says what comes next.
    void closed();

protected:
    // Once, before the first show.
    virtual void formLoad() {}
    // At every activation (the show over the customer form, and each
    // return from another window of the program, such as the history
    // viewer), after the tab strip is back on the own tab; the result code
    // and the input lock follow.
    virtual void formActivate() {}
    // The commit of a tab change, after its checks passed: what the
    // editors hold.
    virtual void commitForTabChange() { commitEditors(); }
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
    // The sales control's values as the history forms keep them: its sale
    // kind, no rows, light grey.
    static void loadSalesValues(CustSalesCtl::CustSalesU1* sales, qint32 saleKind);

    // Key 01: the checks, the screen into the customer, and the form closes
    // with 10 (the customer form saves); only a failed check offers key 01
    // again. A take-back that reported its own error keeps the form open
    // with key 01 off.
    void updateAndClose();
    // A procedure of the take-back reported its own error and went on: the
    // customer holds only a part of the screen, so key 01 does not save it.
    void takeBackFailed() { m_takeBackFailed = true; }

    // The examination kinds of a code list: the list's title goes into
    // labels[0]; entry number i (1 to 4) gives labels[i] its name and
    // tags[i] its code. A slot whose number the list lacks shows no name and
    // keeps its tag (empty: the slot is not in use). Definitions that cannot
    // be read leave all as they are.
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

    // ---- what the forms repeat ----------------------------------------------

    // Form_Load: the design keys, the form's title and the store on the key
    // bar; in reference mode the panel and the goods lines take no input
    // and only the tabs of histories that hold data are offered. The title
    // takes the place of the bar's business title ("顧客登録" as designed)
    // or stands as its processing title beside it.
    enum class BarTitle { Business, Processing };
    void loadFrame(QWidget* panel, CustSalesCtl::CustSalesU1* sales, BarTitle title = BarTitle::Processing);
    // The customer's names over the panel.
    void showCustomerNames();
    // The page counter: "page/count", "1/1" when no page is shown.
    void showPageCount(int page, int count, bool shown);
    // A value field the focus entered selects its whole text; entered by a
    // click, again once the click is over, so that the caret the click
    // placed does not undo it.
    void selectOnEntry(InputFieldCtl::InputFieldU5* field);
    // The slip number field taking (in) or losing the focus: key 4 offers
    // the history list while it has it.
    void slipFieldFocus(QLineEdit* field, bool in);
    // The goods lines taking or losing the focus: key 2 skips the rest of
    // the page while they have it (not in reference mode).
    void goodsFocus(bool in);
    // Key 4 in the slip number field: the history list of the kind; the
    // page chosen, when it is one of count, is shown through showPage.
    void pickHistoryPage(qint16 historyKind, int count, const std::function<void(int)>& showPage);
    // Key 3 on a page of a history of count pages: true when the clerk
    // confirmed the deletion (20065) of the page shown, which the add-in
    // has then heard of.
    bool deleteAsked(int count);
    // The page shown after page p of the history was deleted, n left.
    static int pageAfterDelete(int p, int n);
    // The leaving question in new and revisit mode: the screen goes into
    // the customer first; on No the form stays as it was (false); on Yes
    // readAgain reads the history as it was saved.
    // The form then closes with 11.
    bool leaveAsked(const std::function<void()>& readAgain);

    // Key 1 as the forms take it: off from its press, the goods line in the
    // editor committed, the result 10, then update. An error box in update
    // leaves it off.
    void updateKey(CustSalesCtl::CustSalesU1* sales, const std::function<void()>& update);
    // Key 6: a goods line ("06 行追加") or a new page (addHistory).
    void addKey(const QString& caption, CustSalesCtl::CustSalesU1* sales, const std::function<void()>& addHistory);
    // Keys 7 and 8: the page before (direction 0) or after (1).
    void moveKey(int key, const std::function<void(int direction)>& move);
    // A new examination: no purpose yet, unchanged, kept by the customer's
    // store.
    template <class Exam>
    void startExam(Exam& exam) const
    {
        exam.setUSE_PUR(QString());
        exam.setChangeDataFLG(false);
        exam.setYOBI1(customerStoreNo());
    }
    int customerStoreNo() const;
    // A new page at the end of exams, with its empty sale (of saleKind) in
    // sales; showPage makes it the page shown. Null when none was made.
    template <class Exams>
    auto addExam(Exams& exams, CustStoreLib::CustStoreC10& sales, qint32 saleKind,
                 const std::function<void(int page)>& showPage)
    {
        const qint32 h = exams.NewHistoryNo();
        auto exam = exams.Add(customerStore(), customerKey(), h);
        if (!exam)
            return exam;
        showPage(exams.Count());
        startExam(*exam);
        addSale(sales, saleKind, h);
        return exam;
    }
    // The record on page p of a history list; null when p is no page of it.
    template <class List>
    static auto itemOnPage(const List& list, int p) -> decltype(list.Item(p))
    {
        if (p >= 1 && p <= list.Count())
            return list.Item(p);
        return nullptr;
    }
    QString customerStore() const;
    QString customerKey() const;
    void addSale(CustStoreLib::CustStoreC10& sales, qint32 saleKind, qint32 historyNo);

    // What an examination's sale repeats of its examination.
    struct ExamHeader {
        QString slipNo, date, store, introducer, staff;
    };
    // The goods lines of the history shown into its sale (one of sales, of
    // saleKind, made when there is none), which takes the examination's
    // header.
    void takeExamGoods(CustStoreLib::CustStoreC10& sales, qint32 saleKind, qint32 historyNo,
                       const ExamHeader& header, CustSalesCtl::CustSalesU1* control);
    // Whether a sale of the history changed.
    static bool goodsChanged(const CustStoreLib::CustStoreC10& sales, qint32 historyNo);

    // The sales control's keys as an eyeglass or contact-lens form follows
    // them: key 3 deletes a line or the page (enabled while count() > 0; in
    // reference mode only when keepReference is off), key 6 adds a line or
    // a page, key 2 edits a line or skips the rest of the page, key 4 the
    // look-up (lookUpKeyOn) or the re-order (reOrderKey); Page Up / Page
    // Down go to the tab strip.
    void followExamSalesKeys(CustSalesCtl::CustSalesU1* sales, std::function<int()> count, bool keepReference,
                             std::function<void()> lookUpKeyOn, std::function<void()> reOrderKey);
    // Key 4 "04 参照" on for a look-up while editing, off otherwise.
    void lookUpKeyOn();
    // Key 4 "04 再手配" on in revisit mode with order import when the
    // history shown (one of histories) may be re-ordered; off otherwise.
    void reOrderKey(bool orderImport, int histories, int reOrderKind);
    // The re-order checker's verdict on the history shown (kind 1
    // eyeglasses, 2 contact lenses): 0 it may be re-ordered, 1 no history
    // is shown or no checker, -1 the check could not run.
    qint32 judgeReOrder(int reOrderKind) const;

    // The grid of the prescription walk: 8 rows of cols columns, edited
    // only through the editors over its cells.
    void setUpPrescriptionGrid(Platform::FlexGrid* grid, int cols);
    // The grid's columns and rows at the form's load: the eye columns
    // (1, 3, 5) grey and narrow, the acuity columns 615 twips, the value
    // columns from the walk's first on the widths given (twips), rows
    // rowHeight high with their eye marks; the cursor at the first acuity.
    void initPrescriptionGrid(int rowHeight, const std::vector<int>& valueWidths);
    // Where an editor over the cell of row and col stands on panel; the
    // both-eyes acuity of a left row is edited on its right row (row
    // moves up, and the grid with it).
    QRect editorCell(int& row, int col, QWidget* panel);
    // A value an editor of column col leaves after its check (verdict: 0
    // empty, 1 a value, negative refused): a refused one is kept in the
    // editor (false); else it is formatted and written into its cell.
    bool takeEditorValue(InputFieldCtl::InputFieldU5* editor, int col, int verdict);
    // After the key has been handled, the walk moves back or on.
    void walkAfterKey(bool back, const QString& procedure);
    // A key press that is Tab or Shift+Tab (without Ctrl or Alt); shift
    // becomes 1 for Shift+Tab, 0 for Tab.
    static bool tabKey(const QKeyEvent* key, int& shift);
    // Page Up / Page Down in an editor: a value that passes its check (the
    // addition's own, where the company has one) lets the focus go to the
    // tab strip; a refused one stays selected.
    void editorPageKey(InputFieldCtl::InputFieldU5* editor, int& keyCode, bool additionCheck = false);
    // The checks of the examination's header: a date that is no date
    // (11009) or a store the master does not hold (11007; storeCode is
    // the code looked up) stop with the focus on the field.
    bool examDateRefused(InputFieldCtl::InputFieldU3* date);
    bool examStoreRefused(QLineEdit* store, const QString& storeCode);
    // With the add-in at a head office, a page whose header was filled in
    // without its store stops with 20086 and the focus on the store.
    bool storeMissing(QLineEdit* store, bool headerUsed);
    // Whether an answer of a value field's check stops the checks before a
    // page is left: a value out of the field's range, or one that is no
    // number (it would be stored empty). A value off its step has shown
    // the field's message and goes on.
    static bool checkRefused(int answer);
    // Every filled cell of the grid through its column's editor check
    // (check: the verdict of the editor on its text); the first refused
    // cell takes the cursor and the grid the focus, and the answer is
    // false. Under a tab click the grid keeps that focus without an editor.
    bool gridValuesPass(const std::vector<int>& cols,
                        const std::function<InputFieldCtl::InputFieldU5*(int col)>& editorOf,
                        const std::function<bool(const QString& cell)>& filled,
                        const std::function<int(InputFieldCtl::InputFieldU5*, int col)>& check);
    // The first step of a form's handling of a field taking the focus: true
    // when the field is the grid and no editor may open, that is while
    // prbl_Processing is up, and for the focus a tab click gave the grid
    // (a refused cell), which comes only once the window is active again
    // when the check's message took it away.
    bool gridArrivalQuiet(QWidget* field);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void activatedAgain() override;

    CustEntryH1& m;
    QTabBar* tab_Control = nullptr;
    QLabel* lbl_KanaNM = nullptr;
    QLabel* lbl_KanjiNM = nullptr;
    QLabel* lbl_Page = nullptr;
    QTimer* Timer1 = nullptr;
    const int m_ownTab;
    const qint16 m_addInKind;
    // Up while a tab click is handled (a click meanwhile, such as the strip
    // going back to the own tab, does nothing) and while a form lays out
    // its grid: the grid taking the focus then opens no editor.
    bool prbl_Processing = false;

private:
    QPointer<QWidget> m_parentForm;
    void tabClicked(int index);
    void lockEnds();
    // The tab strip on the own tab, formActivate, the result code of the
    // own tab and the input lock.
    void activationSteps();

    qint16 m_return = 0;
    bool m_loaded = false;
    bool m_closing = false;
    bool m_takeBackFailed = false;
    int m_shownTab;
    PrescriptionWalk m_walk;
    // The grid's next focus arrival is the one a tab click caused.
    bool m_quietGridArrival = false;
    std::shared_ptr<Outside::MalachiteC1> m_historyList;
};

} // namespace CustEntryLib
