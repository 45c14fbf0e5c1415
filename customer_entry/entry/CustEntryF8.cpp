/*
 * Shows a customer's other-goods sales one record per page and writes the typed values back into
 * the shared customer object. The current page number lives in that object, so every step that
 * touches a record goes through shownRecord(). prs_SetDisplay copies record to fields and lets the
 * goods control draw its lines; prs_GetDisplay does the reverse. The screen must be taken back
 * before the page number changes, or typed values would land in the wrong record. A whole slip
 * number can also import a slip, through a replaceable hook or the built-in routine.
 */
#include "CustEntryF8.h"

#include "CustEntryH3.h"
#include "CustSalesU1.h"
#include "HistoryLayout.h"
#include "CustomerLists.h"
#include "Format.h"
#include "InputFieldU3.h"
#include "MasterCtlU4.h"
#include "MousePointer.h"
#include "NumericText.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace CustEntryLib {

using CustStoreLib::CustStoreC11;

namespace {

// The history kind of this form in the add-in's notices, its closing
// notice included.
constexpr qint16 kAddInKind = 2;
// The sale kind of the records of this form.
constexpr qint32 kOtherGoods = 3;
constexpr int kOwnTab = 5;

// Key 2 acts by caption, so the text set on the key and the text compared in keyClick must be
// identical; the constructor, followSalesKeys and keyClick share this constant for that reason.
const QString kKeyHardCopy = QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ");

// The hook is built empty on first use and returned by reference, so setRetailImport replaces it
// in place. slipEnter tests it for emptiness before each import.
CustEntryF8::RetailImport& retailImport()
{
    static CustEntryF8::RetailImport import;
    return import;
}

CustEntryF8::HistoryViewer& historyViewer()
{
    static CustEntryF8::HistoryViewer viewer;
    return viewer;
}

// The controls as designed, in the order they are made.
const HistoryLayout::Placement kLayout[] = {
    {HistoryLayout::Kind::Panel, nullptr, "fra_Control", 120, 1920, 15120, 540, nullptr, 0, HistoryLayout::Framed},
    {HistoryLayout::Kind::Label, "fra_Control", "lbl_ItemTitle_0", 120, 120, 960, 300, "伝票番号"},
    {HistoryLayout::Kind::Label, "fra_Control", "lbl_ItemTitle_1", 3300, 120, 960, 300, "担当者"},
    {HistoryLayout::Kind::Label, "fra_Control", "lbl_ItemTitle_2", 9600, 120, 960, 300, "売上日"},
    {HistoryLayout::Kind::Line, "fra_Control", "txt_DenpyoNO", 1080, 120, 1920, 300, nullptr, 13, HistoryLayout::Digits},
    {HistoryLayout::Kind::Staff, "fra_Control", "ocx_Charge", 4260, 120, 4800, 300},
    {HistoryLayout::Kind::Date, "fra_Control", "ocx_UriageDate", 10560, 120, 1500, 300},
    {HistoryLayout::Kind::Sales, nullptr, "ocx_Uriage", 120, 2580, 15120, 6600},
};

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
bool isPage(const QKeyEvent* k) { return k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown; }

} // namespace

// Hands back the hook that was installed before, so a caller can restore it later. Passing an
// empty one brings back the built-in import of CustEntryH3.
CustEntryF8::RetailImport CustEntryF8::setRetailImport(RetailImport import)
{
    return std::exchange(retailImport(), std::move(import));
}

// Works like setRetailImport. With an empty viewer, key 9 opens the eyeglass viewer through the
// timer in prs_KenganSansyo.
CustEntryF8::HistoryViewer CustEntryF8::setHistoryViewer(HistoryViewer viewer)
{
    return std::exchange(historyViewer(), std::move(viewer));
}

// The controls must exist before the keys are set up. Key 9 has no caption here because
// prs_FuncKeySet gives it one in reference mode only.
CustEntryF8::CustEntryF8(CustEntryH1& module) : HistoryFormBase(QStringLiteral("CustEntryF8"), module, kOwnTab, kAddInKind)
{
    buildControls();
    setDesignKeys({{1, QStringLiteral("01 更新")}, {2, kKeyHardCopy}, {3, QStringLiteral("03 削除")},
                   {4, QStringLiteral("04 参照")}, {6, QStringLiteral("06 追加")}, {7, QStringLiteral("07 前回")},
                   {8, QStringLiteral("08 次回")}, {12, QStringLiteral("12 中断")}},
                  {1, 2, 6, 12});
}

CustEntryF8::~CustEntryF8() = default;

void CustEntryF8::buildControls()
{
    lbl_Page->setText(QStringLiteral("1/1"));
    lbl_Page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const HistoryLayout::Placed placed = HistoryLayout::Place(*this, this, {kLayout});
    fra_Control = placed.get<QFrame>("fra_Control");
    txt_DenpyoNO = placed.get<QLineEdit>("txt_DenpyoNO");
    ocx_Charge = placed.get<MasterCtlU4>("ocx_Charge");
    ocx_UriageDate = placed.get<InputFieldCtl::InputFieldU3>("ocx_UriageDate");
    ocx_Uriage = placed.get<CustSalesCtl::CustSalesU1>("ocx_Uriage");

    // The filter goes on the inner edit box, since that is the object eventFilter compares with; a
    // filter on the outer control would not match there.
    ocx_Charge->box()->installEventFilter(this);
    connect(ocx_UriageDate, &InputFieldCtl::InputFieldU3::KeyPress, this, [this](int& k) {
        guard(QStringLiteral("ocx_UriageDate_KeyPress"), [&] {
            dateKeyEnter(ocx_UriageDate, k, QStringLiteral("CustEntryF8:ocx_UriageDate Event"));
        });
    });
    // Other goods: the control starts with the right/left choice locked.
    loadSalesValues(ocx_Uriage, kOtherGoods);
    // The count is read through a lambda at each call, because adding, deleting and importing
    // change the number of records after this point.
    followSalesKeys(ocx_Uriage, [this] { return m.puob_CustStore->URIAGE_OTHER()->Count(); }, kKeyHardCopy);
    followAddedLines(ocx_Uriage);

    const QList<QWidget*> order = {txt_DenpyoNO, ocx_Charge, ocx_UriageDate, ocx_Uriage};
    setEntryOrder(order);
    // Links neighbours in pairs, so the four fields give three links; the bound i + 1 keeps the
    // last pair inside the list.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// ---- load and activation --------------------------------------------------------

void CustEntryF8::formLoad()
{
    Platform::Hourglass wait;
    loadFrame(fra_Control, ocx_Uriage);
    prs_FuncKeySet();
    prs_ClearDisplay();
}

void CustEntryF8::formActivate()
{
    // The control needs its sale object before prs_SetDisplay runs, because that ends in PutData.
    // Loading only clears the header fields; the record first appears here.
    ocx_Uriage->setSaleObject(m.puob_CustStore->URIAGE_OTHER());
    prs_SetDisplay();
    prs_FuncKeyEnabled();
    showCustomerNames();
}

QWidget* CustEntryF8::firstField() const
{
    // A disabled frame offers no field, so callers must expect null.
    return fra_Control->isEnabled() ? txt_DenpyoNO : nullptr;
}

// ---- keys -----------------------------------------------------------------------

void CustEntryF8::prs_FuncKeySet()
{
    enableKey(2, m.pust_PrtBtn == QLatin1String("1"));
    // The first two modes keep the constructor's captions. Reference mode trades updating and
    // adding for key 9, while any further mode turns off keys 1 to 11, key 2 from the line above
    // included, and leaves only key 12.
    switch (m.pulg_SyoriKBN) {
    case kbn_Sinki:
    case kbn_Sairai:
        break;
    case kbn_Sansyo:
        keyBar()->setButtonCaption(12, QStringLiteral("12 終了"));
        enableKey(1, false);
        enableKey(6, false);
        keyBar()->setButtonCaption(9, QStringLiteral("09 売上"));
        enableKey(9, true);
        break;
    default:
        keyBar()->setButtonCaption(12, QStringLiteral("12 終了"));
        for (int k = 1; k <= 11; ++k)
            enableKey(k, false);
        break;
    }
}

void CustEntryF8::prs_FuncKeyEnabled()
{
    // Must run after each change of page or count. With three records, page 1 has key 7 off and
    // key 8 on, page 3 the reverse, and page 2 has both on; with one record both are off.
    const int n = m.puob_CustStore->URIAGE_OTHER()->Count();
    const int p = m.puob_CustStore->UriageCurrentPage();
    enableKey(3, n >= 1 && !reference());
    enableKey(7, n >= 2 && p > 1);
    enableKey(8, n >= 2 && p < n);
    if (activeControl() == txt_DenpyoNO)
        keyBar()->setButtonCaption(4, QStringLiteral("04 履歴参照"));
}

void CustEntryF8::keyClick(int key)
{
    // Read before the switch because keys 2 and 3 change meaning with their caption: key 3 deletes
    // a goods line under the line caption and the whole history under any other, while key 2 does
    // nothing for an unknown caption.
    const QString caption = keyBar()->ButtonCaption(key);
    switch (key) {
    case 1:
        updateKey(ocx_Uriage, [this] { prs_Update(); });
        break;
    case 2:
        if (caption == kKeyHardCopy)
            hardCopy();
        else if (caption == QStringLiteral("02 行編集"))
            ocx_Uriage->Edit();
        break;
    case 3:
        if (caption == QStringLiteral("03 行削除"))
            guard(QStringLiteral("prs_DeleteLine"), [&] { deleteGoodsLine(ocx_Uriage); }, ProcKind::Function);
        else
            guard(QStringLiteral("prs_DeleteHistory"), [&] { prs_DeleteHistory(); }, ProcKind::Function);
        break;
    case 4: {
        // The history list of the slip number field shows the chosen page
        // once the page shown has been taken back, as a page move does.
        QWidget* a = activeControl();
        if (a == txt_DenpyoNO) {
            guard(keyHandlerName(), [&] {
                pickHistoryPage(3, m.puob_CustStore->URIAGE_OTHER()->Count(),
                                [this](int page) { prs_MoveHistoryTo(page); });
            });
        } else if (a == ocx_Charge) {
            // Only a zero result moves the focus on; with any other result the staff field keeps
            // it.
            if (ocx_Charge->SansyoList() == 0)
                nextControl();
        } else if (a == ocx_Uriage) {
            ocx_Uriage->SansyoList();
        }
        break;
    }
    case 6:
        addKey(caption, ocx_Uriage, [this] { prs_AddHistory(); });
        break;
    case 7:
    case 8:
        moveKey(key, [this](int direction) { prs_MoveHistory(direction); });
        break;
    case 9:
        if (reference())
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(6); }, ProcKind::Function);
        break;
    case 12:
        exitKey();
        break;
    default:
        break;
    }
}

// Key 1: the page goes back into the customer object and the customer form
// saves. A sale date that is no date stops it, as it stops a page change.
void CustEntryF8::prs_Update()
{
    // When the check refuses the date, nothing is written to the record and the form stays open,
    // with key 1 on again for another try.
    if (editing() && prf_InputCheck() != 0) {
        setReturn(kOwnTab);
        enableKey(1, true);
        return;
    }
    {
        // The inner block ends the hourglass before the form starts to unload.
        Platform::Hourglass wait;
        prs_GetDisplay();
    }
    unloadWith(10);
}

bool CustEntryF8::prf_Exit()
{
    // prs_GetDisplay writes straight into the shared records at each page change, with no separate
    // copy, so the base is given a call that gets this customer's sales again by key.
    return leaveAsked([this] { m.puob_CustStore->GetSale(m.puob_CustStore->UNIQUE_KEY()); });
}

void CustEntryF8::prs_KenganSansyo(qint32 kind)
{
    // An installed viewer is called at once, inside the key's handling; only the built-in one
    // waits for the timer.
    if (const HistoryViewer& viewer = historyViewer()) {
        viewer(m, kind);
        return;
    }
    // The other-goods sales in the eyeglass and other-goods viewer, opened
    // once the key has been handled so that its modal display does not run
    // inside the key's delivery.
    QTimer::singleShot(0, this, [this, kind] {
        guard(QStringLiteral("prs_KenganSansyo"), [&] {
            showEyeglassViewer(qint16(kind), 1);
        }, ProcKind::Function);
    });
}

// ---- pages ----------------------------------------------------------------------

HistoryFormBase::ShownHistory CustEntryF8::shownHistory() const
{
    // Without a record on the page, an empty ShownHistory is returned.
    const auto record = shownRecord();
    return record ? ShownHistory{m.puob_CustStore->UriageCurrentPage(), record->HISTORY_NO()} : ShownHistory{};
}

std::shared_ptr<CustStoreC11> CustEntryF8::shownRecord() const
{
    // May be null, for instance for a customer without sales, so callers test the result before
    // using it.
    return itemOnPage(*m.puob_CustStore->URIAGE_OTHER(), m.puob_CustStore->UriageCurrentPage());
}

std::shared_ptr<CustStoreC11> CustEntryF8::newRecord(qint32 historyNo)
{
    auto& c = *m.puob_CustStore;
    auto record = c.URIAGE_OTHER()->Add(c.STORE_CD(), c.UNIQUE_KEY(), kOtherGoods, historyNo, QString(), QString(),
                                        QString(), c.STORE_CD(), QString());
    // The page moves to the last record, so shownRecord() finds the new one: with two records
    // before, the page becomes 3. Anything typed on the old page must therefore be taken back
    // before this is called.
    c.setUriageCurrentPage(c.URIAGE_OTHER()->Count());
    return record;
}

void CustEntryF8::prs_AddHistory()
{
    if (prf_InputCheck() != 0)
        return;
    // Must come before newRecord, which moves the page; otherwise the old page's values would be
    // written into the new record. For a customer with no sales this call makes history 1 from the
    // screen, and the line below then adds a second.
    prs_GetDisplay();
    auto& c = *m.puob_CustStore;
    newRecord(c.URIAGE_OTHER()->NewHistoryNo());
    prs_SetDisplay();
    prs_FuncKeyEnabled();
    noticeHistoryAdded();
    focusOn(txt_DenpyoNO);
}

// Keys 7 and 8. The date check runs first, as before a new page or a tab
// change: a date that is no date never reaches the record unseen.
void CustEntryF8::prs_MoveHistory(int direction)
{
    // Zero goes back and any other value goes forward. The range is not tested here;
    // prs_FuncKeyEnabled keeps it by turning key 7 off on the first page and key 8 off on the
    // last.
    prs_MoveHistoryTo(m.puob_CustStore->UriageCurrentPage() + (direction == 0 ? -1 : 1));
}

void CustEntryF8::prs_MoveHistoryTo(int page)
{
    if (editing() && prf_InputCheck() != 0)
        return;
    // Going from page 2 to 3, the screen is stored in record 2 while the page number is still 2;
    // only then does the number change and record 3 get drawn.
    prs_GetDisplay();
    prs_ClearDisplay();
    ocx_Uriage->Clear();
    m.puob_CustStore->setUriageCurrentPage(page);
    prs_SetDisplay();
    prs_FuncKeyEnabled();
}

void CustEntryF8::prs_DeleteHistory()
{
    auto& c = *m.puob_CustStore;
    const auto sales = c.URIAGE_OTHER();
    if (!deleteAsked(sales->Count()))
        return;
    // The screen is not taken back, as its record is about to go. The page is read before the
    // removal, and pageAfterDelete then gets the reduced count to choose the page to show.
    const int p = c.UriageCurrentPage();
    sales->Remove(p);
    c.setUriageCurrentPage(pageAfterDelete(p, sales->Count()));
    prs_SetDisplay();
    prs_FuncKeyEnabled();
}

// ---- object to screen and back --------------------------------------------------

void CustEntryF8::prs_ClearDisplay()
{
    // Clears the header fields only; prs_MoveHistoryTo and prs_SetDisplay clear the goods control
    // themselves.
    txt_DenpyoNO->clear();
    ocx_UriageDate->setText(QString());
    ocx_Charge->setCD_Text(QString());
    ocx_Charge->setNM_Text(QString());
}

void CustEntryF8::prs_SetDisplay()
{
    auto& c = *m.puob_CustStore;
    const auto record = shownRecord();
    showPageCount(c.UriageCurrentPage(), c.URIAGE_OTHER()->Count(), record != nullptr);
    if (!record) {
        prs_ClearDisplay();
        ocx_Uriage->Clear();
        return;
    }
    txt_DenpyoNO->setText(record->DENPYO_NO());
    ocx_UriageDate->setText(record->SALE_DT());
    ocx_Charge->setCD_Text(record->CHARGE_CD());
    // CheckCode works on the code just set. The code is then written again, so the field shows it
    // exactly as the record holds it, whatever the check did to the text. A code that is not
    // numeric is not looked up and shows no name.
    if (Common::IsNumeric(record->CHARGE_CD())) {
        ocx_Charge->CheckCode();
        ocx_Charge->setCD_Text(record->CHARGE_CD());
    } else {
        ocx_Charge->setNM_Text(QString());
    }
    // The history number must be set before PutData, or the control would still work with the
    // number of the page shown before.
    ocx_Uriage->setHistoryNo(record->HISTORY_NO());
    ocx_Uriage->PutData();
}

// The screen into the record shown; on a customer without other-goods
// sales the first record is made from it. withSlipNo false keeps the
// record's own slip number (the field then holds a number to import).
void CustEntryF8::prs_GetDisplay(bool withSlipNo)
{
    auto& c = *m.puob_CustStore;
    // newRecord also sets the page to 1, so the lookup just below finds the record it made.
    if (c.URIAGE_OTHER()->Count() == 0)
        newRecord(1);
    const auto record = shownRecord();
    if (!record)
        return;
    record->setSALE_DT(ocx_UriageDate->Text());
    if (withSlipNo)
        record->setDENPYO_NO(txt_DenpyoNO->text());
    record->setCHARGE_CD(ocx_Charge->CD_Text());
    // Same order as when showing: number first, then GetData, so the lines go with this record's
    // history.
    ocx_Uriage->setHistoryNo(record->HISTORY_NO());
    ocx_Uriage->GetData();
}

qint32 CustEntryF8::prf_InputCheck()
{
    if (dateRefused(ocx_UriageDate))
        return -1;
    // Reached only when the date is accepted. Callers that go on to prs_GetDisplay thus run
    // Kakutei before GetData.
    ocx_Uriage->Kakutei();
    return 0;
}

void CustEntryF8::commitEditors()
{
    ocx_Uriage->Kakutei();
}

// ---- fields ---------------------------------------------------------------------

// Enter with a whole slip number imports that slip into a page. What was
// typed on the page shown goes into its record first (after the date
// check), so that showing the imported record loses nothing.
void CustEntryF8::slipEnter()
{
    const QString slip = txt_DenpyoNO->text();
    // Only exactly 13 characters, the field's full length, start an import; anything shorter just
    // moves to the next field.
    if (slip.size() == 13) {
        // Without a shown record nothing is taken back, since prs_GetDisplay would otherwise
        // create a first record from the nearly empty screen.
        if (shownRecord()) {
            if (prf_InputCheck() != 0)
                return;
            prs_GetDisplay(false);
        }
        const RetailImport& import = retailImport();
        const qint32 r = import ? import(m, slip, kOtherGoods, 0)
                                : CustEntryH3::puf_GetRetailData(m, slip, kOtherGoods, 0);
        // These two results empty the field and keep the focus for another number. Zero redraws
        // the page, and any other result moves on without a redraw.
        if (r == -2 || r == -3) {
            txt_DenpyoNO->clear();
            return;
        }
        if (r == 0) {
            prs_SetDisplay();
            prs_FuncKeyEnabled();
        }
    }
    nextControl();
}

void CustEntryF8::gotFocus(QWidget* field)
{
    if (field == txt_DenpyoNO) {
        slipFieldFocus(txt_DenpyoNO, true);
    } else if (field == ocx_Charge) {
        ocx_Charge->box()->selectAll();
        // Key 4 is on while the staff field has the focus, and lostFocus turns it off again.
        enableKey(4, true);
    }
}

void CustEntryF8::lostFocus(QWidget* field)
{
    if (field == txt_DenpyoNO) {
        slipFieldFocus(txt_DenpyoNO, false);
    } else if (field == ocx_Charge) {
        enableKey(4, false);
        const QString code = ocx_Charge->CD_Text();
        // The code is looked up only when numeric. If the lookup fails, the number stays, padded
        // to seven digits, and the name is cleared: 123 becomes 0000123.
        if (Common::IsNumeric(code) && ocx_Charge->CheckCode() != 0) {
            ocx_Charge->setCD_Text(Common::Format(code.toLongLong(), QStringLiteral("0000000")));
            ocx_Charge->setNM_Text(QString());
        } else if (code.isEmpty()) {
            // A code taken away takes its name with it.
            ocx_Charge->setNM_Text(QString());
        }
    }
}

bool CustEntryF8::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txt_DenpyoNO || watched == ocx_Charge->box())) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Page keys in either field go to the tab strip, not to another record. Returning true
        // keeps the key from the field itself.
        if (isPage(k)) {
            guard(QStringLiteral("Form_KeyDown"), [&] { toTabStrip(true); });
            return true;
        }
        if (isEnter(k)) {
            // Enter in the slip field may import and decides itself whether to move on; in the
            // staff box it simply goes to the next field.
            if (watched == txt_DenpyoNO)
                guard(QStringLiteral("txt_DenpyoNO_KeyPress"), [&] { slipEnter(); });
            else
                nextControl();
            return true;
        }
    }
    return HistoryFormBase::eventFilter(watched, event);
}

} // namespace CustEntryLib
