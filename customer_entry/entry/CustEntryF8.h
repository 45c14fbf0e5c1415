#pragma once
// The other-goods history form: the customer's sales of other goods one
// page at a time (one sale record of kind 3 per page: slip number, staff
// member and sale date at the top, its goods lines in the customer sales
// control below). A page can be filled from a saved sales slip by typing
// its 13-digit number. It edits the shared customer object only; the
// customer form saves it.

#include "HistoryFormBase.h"

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;

namespace CustSalesCtl { class CustSalesU1; }
namespace InputFieldCtl { class InputFieldU3; }
namespace Outside { class MasterCtlU4; }

namespace CustEntryLib {

using MasterCtlU4 = Outside::MasterCtlU4;

class CustEntryF8 : public HistoryFormBase {
    Q_OBJECT
public:
    explicit CustEntryF8(CustEntryH1& module);
    ~CustEntryF8() override;

    // The slip import (slip number, expected history kind, history number
    // or 0): 0 imported (the imported record is the current page), 1 no
    // such slip, -1 failure, -2 not a slip of that kind, -3 already in the
    // history and not taken again. The import shows its own messages.
    using RetailImport = std::function<qint32(CustEntryH1& module, const QString& slipNo, qint32 kind,
                                              qint32 historyNo)>;
    // The import the slip number field calls instead of the customer
    // screens' slip import (tests). Returns the previous one.
    static RetailImport setRetailImport(RetailImport import);
    // The viewer of the customer's history of a kind, opened modal by key 9
    // in reference mode. Returns the previous one.
    using HistoryViewer = std::function<void(CustEntryH1& module, qint32 kind)>;
    static HistoryViewer setHistoryViewer(HistoryViewer viewer);

protected:
    void formLoad() override;
    void formActivate() override;
    qint32 prf_InputCheck() override;
    void takeScreenBack() override { prs_GetDisplay(); }
    void commitEditors() override;
    bool prf_Exit() override;
    ShownHistory shownHistory() const override;
    QWidget* firstField() const override;
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    std::shared_ptr<CustStoreLib::CustStoreC11> shownRecord() const;
    std::shared_ptr<CustStoreLib::CustStoreC11> newRecord(qint32 historyNo);

    void prs_FuncKeySet();
    void prs_FuncKeyEnabled();
    void prs_ClearDisplay();
    void prs_SetDisplay();
    void prs_GetDisplay(bool withSlipNo = true);
    void prs_Update();
    void prs_AddHistory();
    void prs_MoveHistory(int direction);
    void prs_MoveHistoryTo(int page);
    void prs_DeleteHistory();
    void prs_KenganSansyo(qint32 kind);
    void slipEnter();
    void staffKey(QKeyEvent* event, bool& eaten);

    QFrame* fra_Control = nullptr;
    QLineEdit* txt_DenpyoNO = nullptr;
    MasterCtlU4* ocx_Charge = nullptr;
    InputFieldCtl::InputFieldU3* ocx_UriageDate = nullptr;
    CustSalesCtl::CustSalesU1* ocx_Uriage = nullptr;
};

} // namespace CustEntryLib
