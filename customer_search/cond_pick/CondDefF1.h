#pragma once
// The definition screen of the selection conditions: the candidate and the
// chosen items, the value dialog of the chosen item (key 05), and the save
// of the whole set (key 01), after which the search views are rebuilt.

#include "CondDefC1.h"
#include "CondDefC2.h"
#include "CondDefDialogs.h"
#include "CondDefH1.h"
#include "CondMasters.h"
#include "CondProgram.h"

#include "Screen.h"

#include <QPointer>

#include <functional>
#include <memory>

class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace CondPickApp {

class CondDefF1 : public Platform::Screen {
    Q_OBJECT

public:
    explicit CondDefF1(CondProgram program, QWidget* parent = nullptr);
    ~CondDefF1() override;

    // False when the load failed (message 11004 shown; the screen closes).
    bool LoadOk() const { return !m_h.publ_LoadNG; }
    CondDefC1* Table() const { return m_table.get(); }
    CondDefH1& Shared() { return m_h; }
    // The dialog of a kind as last opened (tests).
    CondDefDialog* Dialog(const QString& name) const;
    bool SavedList() const { return m_saved; }
    // Tests: runs inside the save once its row set is open; an exception
    // fails the save.
    void setSaveProbe(std::function<void()> probe) { m_saveProbe = std::move(probe); }

    void xLAB_Add_Click();
    void xLAB_Del_Click();
    void lst_WK_Choice_DblClick();
    void prs_OpenDialog();

protected:
    void keyClick(int key) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // The screen's own connection; false when it cannot be opened.
    bool prf_init_dbopen();
    // The stored conditions into a new condition table, read by the
    // columns' names in item order; false when CDEFINE holds no row. A
    // database error is raised.
    bool prf_LoadCondDefine();
    void addCurrent();
    bool prf_LoadCondItem();
    void prs_ListInsert(QListWidget* list, int no, const QString& name);
    void prs_Update();
    // Key 01's road: the chosen flags, the write, the rebuild of the views;
    // true when CDEFINE was written.
    bool prf_Save();
    void prs_SetFlgFromList();
    // The condition table written whole in one transaction on the screen's
    // connection; false (nothing written, the rows before kept) on any
    // failure, the transaction's start and the delete included.
    bool prf_WriteCondDefine();
    void prs_ToSansyo();
    void prs_ShowSansyo();
    void prs_AllClear();
    void prs_End();
    void remove(bool byButton);
    void listSelectAfter(QListWidget* list, int removedIndex, bool makeCurrent, int keep);
    template <class D>
    CondDefDialog* dialog(QPointer<CondDefDialog>& slot);
    void backFromDialog();
    QListWidgetItem* choiceLine(int item) const;

    CondProgram m_program;
    std::unique_ptr<Ado::Connection> m_cn;
    std::unique_ptr<CondDefC1> m_table;
    std::unique_ptr<CondDefC2> m_choice;
    std::unique_ptr<CondDefC3> m_base;
    std::unique_ptr<CondMasters> m_masters;
    CondDefH1 m_h;
    bool m_saved = true;
    int m_keep = 0;
    std::function<void()> m_saveProbe;
    // Where the focus was when key 05 opened a dialog, and the way back
    // from it, which moves nothing in the lists.
    QPointer<QWidget> m_focusAtOpen;
    bool m_returning = false;
    QListWidget* lst_WK_Base;
    QListWidget* lst_WK_Choice;
    QToolButton* xLAB_Add;
    QToolButton* xLAB_Del;
    QPointer<CondDefDialog> pufrm_CondDefF2, pufrm_CondDefF3, pufrm_CondDefF4, pufrm_CondDefF5, pufrm_CondDefF6,
        pufrm_CondDefF7, pufrm_CondDefF8, pufrm_CondDefF10, pufrm_CondDefF11, pufrm_CondDefF12, pufrm_CondDefF13;
};

} // namespace CondPickApp
