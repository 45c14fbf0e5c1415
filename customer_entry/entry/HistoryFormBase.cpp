#include "HistoryFormBase.h"

#include "Clock.h"
#include "Conversions.h"
#include "CustEntryC3.h"
#include "CustEntryF2.h"
#include "CustEntryH2.h"
#include "CreateNamed.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "CustSalesU1.h"
#include "FlexGrid.h"
#include "InputFieldU3.h"
#include "InnerEdit.h"
#include "InputFieldU5.h"
#include "MalachiteC1.h"
#include "Factory.h"
#include "Format.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "Report.h"
#include "SelectOnEntry.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "TabStrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include <utility>

namespace CustEntryLib {

namespace {
const QString kHistoryTitle = QStringLiteral("顧客登録");
int g_lockInterval = 1000;
}

void HistoryFormBase::setInputLockInterval(int ms)
{
    g_lockInterval = ms;
}

HistoryFormBase::HistoryFormBase(const QString& name, CustEntryH1& module, int ownTab, qint16 addInKind,
                                 const QString& pageName)
    : Platform::Screen(name, 15360, 11520)
    , m(module)
    , m_ownTab(ownTab)
    , m_addInKind(addInKind)
    , m_shownTab(ownTab)
{
    setWindowTitle(kHistoryTitle);
    keyBar()->setGyoumu(kHistoryTitle);
    setKeyHandlerName(QStringLiteral("ocx_Toolbar_KeyClick"));
    keyBar()->setObjectName(QStringLiteral("ocx_FuncKeyBar"));
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(10);
    setFont(f);
    tab_Control = place(new Platform::TabStrip, this, QStringLiteral("tab_Control"), 120, 1050, 15000, 420);
    tab_Control->setFocusPolicy(Qt::StrongFocus);
    for (int t = 0; t < 7; ++t)
        tab_Control->addTab(QString());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { lockEnds(); });
    connect(tab_Control, &QTabBar::currentChanged, this, [this](int index) {
        if (guard(QStringLiteral("tab_Control_Click"), [&] { tabClicked(index); }))
            return;
        // After the error box the form stays on its own tab and takes the
        // next click again.
        const QSignalBlocker quiet(tab_Control);
        tab_Control->setCurrentIndex(m_shownTab);
        prbl_Processing = false;
    });
    lbl_KanaNM = place(new QLabel, this, QStringLiteral("lbl_KanaNM"), 240, 1530, 4500, 300);
    lbl_KanjiNM = place(new QLabel, this, QStringLiteral("lbl_KanjiNM"), 4800, 1530, 5000, 300);
    lbl_Page = place(new QLabel, this, pageName, 13800, 1530, 1300, 300);
}

HistoryFormBase::~HistoryFormBase()
{
    // The sales control reports the focus it loses while the window is
    // taken down; the form no longer follows it then.
    for (auto* sales : findChildren<CustSalesCtl::CustSalesU1*>())
        sales->disconnect(this);
}

Outside::HistoryOrderObj* HistoryFormBase::fetchHistoryOrder(int index, int historyNo)
{
    auto& held = m.puob_HistoryOrder[std::size_t(index)];
    if (!held) {
        Outside::RegisterCustomerLinks();
        held = CustEntryH2::CreateObject<Outside::HistoryOrderObj>(Outside::kHistoryOrderObj);
    }
    Outside::HistoryOrderObj& order = *held;
    if (order.Blocked()) {
        msg(QStringLiteral("20063"));
        return nullptr;
    }
    const auto& c = *m.puob_CustStore;
    order.StoreCode = c.STORE_CD();
    order.CustomerKey = c.UniqueKey().toDouble();
    order.HistoryNo = qint16(historyNo);
    const qint16 answer = order.Fetch(qint16(index + 1));
    if (answer == 2)
        msg(QStringLiteral("20046"));
    return answer == 0 ? &order : nullptr;
}

int HistoryFormBase::msg(const QString& code, int buttons, const QString& title)
{
    return m.puob_Message ? m.puob_Message->MSGDSP(code, buttons, title.isEmpty() ? kHistoryTitle : title) : 1;
}

void HistoryFormBase::switchOffTab(int tab)
{
    tab_Control->setTabEnabled(tab, false);
}

void HistoryFormBase::switchOffEmptyTabs()
{
    const auto& c = *m.puob_CustStore;
    if (c.GLASS()->Count() == 0) switchOffTab(3);
    if (c.CONTACT()->Count() == 0) switchOffTab(4);
    if (c.URIAGE_OTHER()->Count() == 0) switchOffTab(5);
    if (c.SYOKAN().isEmpty()) switchOffTab(6);
}

Outside::AgateC1* HistoryFormBase::addIn() const
{
    return m.puob_SysParm && m.puob_SysParm->AddIn() ? m.puob_AgateC1 : nullptr;
}

void HistoryFormBase::exitKey()
{
    bool leave = false;
    guard(QStringLiteral("prf_Exit"), [&] { leave = prf_Exit(); }, ProcKind::Function);
    if (!leave)
        return;
    if (Outside::AgateC1* a = addIn())
        a->HistoryClosing(m_addInKind);
    unloadWith(m_return);
}

void HistoryFormBase::noticeHistoryAdded()
{
    Outside::AgateC1* a = addIn();
    const ShownHistory h = shownHistory();
    if (a && h.page > 0)
        a->HistoryAdded(m_addInKind, qint16(h.page), qint16(h.historyNo));
}

void HistoryFormBase::noticeHistoryDeleted()
{
    Outside::AgateC1* a = addIn();
    const ShownHistory h = shownHistory();
    if (a && h.page > 0)
        a->HistoryDeleted(m_addInKind, qint16(h.page), qint16(h.historyNo));
}

void HistoryFormBase::deleteGoodsLine(CustSalesCtl::CustSalesU1* sales)
{
    if (Outside::AgateC1* a = addIn()) {
        const ShownHistory h = shownHistory();
        if (h.page > 0)
            a->GoodsLineDeleted(m_addInKind, qint16(h.page), qint16(h.historyNo), qint16(sales->LineNo()));
    }
    sales->DeleteLine();
}

void HistoryFormBase::followAddedLines(CustSalesCtl::CustSalesU1* sales)
{
    connect(sales, &CustSalesCtl::CustSalesU1::AddRow, this, [this] {
        guard(QStringLiteral("ocx_Uriage_AddRow"), [&] {
            if (closing())
                return;
            Outside::AgateC1* a = addIn();
            if (!a)
                return;
            takeScreenBack();
            takeGoodsLinesBack();
            const ShownHistory h = shownHistory();
            if (h.page > 0)
                a->GoodsLineAdded(m_addInKind, qint16(h.page), qint16(h.historyNo));
        });
    });
}

void HistoryFormBase::hardCopy()
{
    Platform::Reports::HardCopy(this);
}

void HistoryFormBase::showEyeglassViewer(qint16 kind, qint16 uriFlg)
{
    const auto& c = *m.puob_CustStore;
    CustEntryF2 viewer(m);
    viewer.setStoreCode(c.STORE_CD());
    viewer.setKanaMei(c.KANA_NM());
    viewer.setCustomMei(c.KANJI_NM());
    viewer.setUniqueKey(c.UniqueKey());
    viewer.setKind(kind);
    viewer.seturi_flg(uriFlg);
    viewer.ShowModal();
}

bool HistoryFormBase::dateRefused(InputFieldCtl::InputFieldU3* field)
{
    const QString date = field->Text();
    if (date.isEmpty() || field->DateCHK(date))
        return false;
    msg(QStringLiteral("11009"));
    focusOn(field);
    field->TextHanten();
    return true;
}

void HistoryFormBase::dateKeyEnter(InputFieldCtl::InputFieldU3* field, int& keyAscii, const QString& title,
                                   bool todayTakesKey)
{
    if (keyAscii != 13)
        return;
    if (field->Text().isEmpty()) {
        field->setText(Common::Clock::Today().toString(QStringLiteral("yyyy/MM/dd")));
        field->TextHanten();
        if (todayTakesKey)
            keyAscii = 0;
        return;
    }
    keyAscii = 0;
    if (field->DateCHK(field->Text())) {
        nextControl();
    } else {
        msg(QStringLiteral("11009"), 0, title);
        field->TextHanten();
    }
}

void HistoryFormBase::followSalesKeys(CustSalesCtl::CustSalesU1* sales, std::function<int()> count,
                                      const QString& key2Idle)
{
    using CustSalesCtl::CustSalesU1;
    // The form's Enter order enters the control at its first line editor.
    if (auto* first = sales->findChild<QWidget*>(QStringLiteral("txt_Goods_KBN")))
        sales->setFocusProxy(first);
    connect(sales, &CustSalesU1::SansyoEnable, this, [this] { enableKey(4, true); });
    connect(sales, &CustSalesU1::SansyoDisable, this, [this] { enableKey(4, false); });
    connect(sales, &CustSalesU1::LineDeleteEnable, this, [this] {
        keyBar()->setButtonCaption(3, QStringLiteral("03 行削除"));
        enableKey(3, true);
    });
    connect(sales, &CustSalesU1::LineDeleteDisable, this, [this, count] {
        if (reference())
            return;
        keyBar()->setButtonCaption(3, QStringLiteral("03 削除"));
        enableKey(3, count() > 0);
    });
    connect(sales, &CustSalesU1::LineAddEnable, this, [this] {
        keyBar()->setButtonCaption(6, QStringLiteral("06 行追加"));
        enableKey(6, !reference());
    });
    connect(sales, &CustSalesU1::LineAddDisable, this, [this] {
        keyBar()->setButtonCaption(6, QStringLiteral("06 追加"));
        enableKey(6, !reference());
    });
    connect(sales, &CustSalesU1::LineEditEnable, this,
            [this] { keyBar()->setButtonCaption(2, QStringLiteral("02 行編集")); });
    connect(sales, &CustSalesU1::LineEditDisable, this, [this, key2Idle] { keyBar()->setButtonCaption(2, key2Idle); });
    connect(sales, &CustSalesU1::PageUpDown, this, [this] { toTabStrip(false); });
}

void HistoryFormBase::ShowOver(QWidget* parentForm)
{
    if (parentForm)
        m_parentForm = parentForm;
    if (!m_loaded) {
        m_loaded = true;
        m_closing = false;
        if (parentForm) {
            setGeometry(parentForm->geometry());
            // The customer form's tab names; a tab without one stands
            // greyed.
            if (auto* tabs = parentForm->findChild<QTabBar*>(QStringLiteral("tab_Control")))
                for (int t = 0; t < 7 && t < tabs->count(); ++t) {
                    tab_Control->setTabText(t, tabs->tabText(t));
                    if (tabs->tabText(t).isEmpty())
                        switchOffTab(t);
                }
        }
        guard(QStringLiteral("Form_Load"), [&] { formLoad(); });
    }
    show();
    activateWindow();
    raise();
    activationSteps();
}

void HistoryFormBase::activatedAgain()
{
    if (!m_closing)
        activationSteps();
}

void HistoryFormBase::activationSteps()
{
    prbl_Processing = true;
    tab_Control->setCurrentIndex(m_ownTab);
    m_shownTab = m_ownTab;
    prbl_Processing = false;
    guard(QStringLiteral("Form_Activate"), [&] { formActivate(); });
    m_return = static_cast<qint16>(m_ownTab);
    // No input for a moment after each activation, so that keys meant for
    // the window the clerk comes from do not land here.
    Timer1->start(g_lockInterval);
    setEnabled(false);
}

void HistoryFormBase::lockEnds()
{
    Timer1->stop();
    setEnabled(true);
    if (QWidget* f = firstField())
        focusOn(f);
}

void HistoryFormBase::unloadWith(qint16 value)
{
    m_return = value;
    m_closing = true;
    Timer1->stop();
    hide();
    emit closed();
}

void HistoryFormBase::toTabStrip(bool check)
{
    // The page keys check the screen in every processing kind.
    if (check && prf_InputCheck() != 0)
        return;
    if (tab_Control->isEnabled())
        focusOn(tab_Control);
}

void HistoryFormBase::tabClicked(int index)
{
    if (prbl_Processing || m_closing)
        return;
    prbl_Processing = true;
    if (editing()) {
        if (prf_InputCheck() != 0) {
            tab_Control->setCurrentIndex(m_shownTab);
            prbl_Processing = false;
            return;
        }
        commitForTabChange();
        takeScreenBack();
    }
    m_shownTab = index;
    if (index == m_ownTab) {
        m_return = static_cast<qint16>(m_ownTab);
    } else if (index >= 0 && index <= 6) {
        prbl_Processing = false;
        unloadWith(static_cast<qint16>(index));
        return;
    }
    prbl_Processing = false;
}

qint32 HistoryFormBase::chooseFromHistoryList(qint16 historyKind)
{
    if (!m_historyList) {
        Outside::RegisterHistoryList();
        auto list = CustEntryH2::CreateObjectShown<Outside::MalachiteC1>(Outside::kMalachiteC1);
        CustEntryH2::Made(list).CustObject = m.puob_CustStore;
        list->HistoryKind = historyKind;
        m_historyList = std::move(list);
    }
    m_historyList->Show_List();
    return m_historyList->SelectPage;
}

void HistoryFormBase::setPrescriptionWalk(PrescriptionWalk walk)
{
    m_walk = std::move(walk);
}

bool HistoryFormBase::gridArrivalQuiet(QWidget* field)
{
    // Any arrival ends the wait: another field taking the focus first means
    // the grid's will not come from the tab click.
    const bool caused = std::exchange(m_quietGridArrival, false);
    return field && field == m_walk.grid && (caused || prbl_Processing);
}

void HistoryFormBase::gridTo(int row, int col)
{
    Platform::FlexGrid* grid = m_walk.grid;
    grid->setRow(row);
    grid->setCol(col);
    if (grid->hasFocus())
        m_walk.openEditor();
    else
        grid->setFocus(Qt::OtherFocusReason);
}

void HistoryFormBase::prs_NextCell()
{
    const int row = m_walk.grid->Row();
    const int col = m_walk.grid->Col();
    const bool left = row % 2 == 1;
    if (col == m_walk.sight)
        gridTo(left ? row - 1 : row + 1, left ? m_walk.sightBoth : m_walk.sight);
    else if (col == m_walk.sightBoth)
        gridTo(row, m_walk.first);
    else if (col >= m_walk.first && col < m_walk.last)
        gridTo(row, col + 1);
    else if (col == m_walk.last)
        prs_NextLine();
}

void HistoryFormBase::prs_PrevCell()
{
    Platform::FlexGrid* grid = m_walk.grid;
    const int row = grid->Row();
    const int col = grid->Col();
    const bool left = row % 2 == 1;
    if (col == m_walk.sight) {
        if (row == 0) {
            grid->setRow(0);
            grid->setCol(m_walk.sight);
            focusOn(m_walk.before);
        } else {
            gridTo(row - 1, left ? m_walk.sight : m_walk.last);
        }
    } else if (col == m_walk.sightBoth) {
        gridTo(row + 1, m_walk.sight);
    } else if (col == m_walk.first) {
        if (left)
            gridTo(row - 1, m_walk.last);
        else
            gridTo(row, m_walk.sightBoth);
    } else if (col > m_walk.first && col <= m_walk.last) {
        gridTo(row, col - 1);
    }
}

void HistoryFormBase::prs_NextLine()
{
    Platform::FlexGrid* grid = m_walk.grid;
    const int next = grid->Row() + 1;
    if (next > 7 || !m_walk.lineInUse(next / 2 + 1)) {
        grid->setRow(0);
        grid->setCol(m_walk.sight);
        focusOn(m_walk.after);
        return;
    }
    gridTo(next, next % 2 == 1 ? m_walk.first : m_walk.sight);
}

void HistoryFormBase::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_closing)
        return;
    bool leave = false;
    guard(QStringLiteral("prf_Exit"), [&] { leave = prf_Exit(); }, ProcKind::Function);
    if (leave)
        unloadWith(m_return);
}

void HistoryFormBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        guard(QStringLiteral("Form_KeyDown"), [&] { toTabStrip(true); });
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && tab_Control->hasFocus()) {
        focusNextChild();
        return;
    }
    Platform::Screen::keyPressEvent(event);
}

void HistoryFormBase::updateAndClose()
{
    if (prf_InputCheck() != 0) {
        enableKey(1, true);
        return;
    }
    commitEditors();
    m_takeBackFailed = false;
    takeScreenBack();
    // The customer holds only a part of the screen: the form stays, and the
    // clerk leaves it by a tab or key 12, which take the screen again.
    if (m_takeBackFailed)
        return;
    unloadWith(10);
}

void HistoryFormBase::readKindTitles(int list, const std::array<QLabel*, 5>& labels, std::array<QString, 5>& tags)
{
    // The definition master is the outside component made by its name.
    const auto made = Outside::CreateNamed<Outside::MasterLibC6>(QStringLiteral("MasterLib.MasterLibC6"));
    Outside::MasterLibC6& define = *made;
    if (define.DBStatus() == -1)
        return;
    if (define.GetDEFINE(list) == 0)
        labels[0]->setText(define.H_ITEM_NM());
    // Slot i shows entry number i of the list; a number the list skips
    // leaves its slot without a name, and the slot keeps its tag.
    for (int i = 1; i <= 4; ++i) {
        if (define.GetDETAIL(list, i) == 0) {
            tags[i] = QString::number(Common::CInt(Common::CDbl(define.D_DETAIL_NO())));
            labels[i]->setText(define.D_DETAIL_NM().trimmed());
        } else {
            labels[i]->clear();
        }
    }
}

void HistoryFormBase::setModeKeys(bool orderImport, const std::array<QLabel*, 5>& labels,
                                  const std::array<QString, 5>& tags)
{
    Platform::FuncKeyBar* bar = keyBar();
    enableKey(2, m.pust_PrtBtn == QLatin1String("1"));
    switch (m.pulg_SyoriKBN) {
    case kbn_Sinki:
    case kbn_Sairai:
        bar->setButtonCaption(5, orderImport ? QStringLiteral("05 取込み") : QStringLiteral("05 行内略"));
        enableKey(5, orderImport);
        break;
    case kbn_Sansyo:
        for (int i = 1; i <= 4; ++i) {
            if (tags[i].isEmpty()) {
                bar->setButtonCaption(i + 2, QString());
                enableKey(i + 2, false);
            } else {
                bar->setButtonCaption(i + 2, Common::LeftB(QStringLiteral("%1 ").arg(i + 2, 2, 10, QLatin1Char('0')) +
                                                               labels[i]->text(),
                                                           11));
                enableKey(i + 2, true);
            }
        }
        bar->setButtonCaption(9, tags[1].isEmpty() ? QString() : QStringLiteral("09 売上"));
        enableKey(9, !tags[1].isEmpty());
        bar->setButtonCaption(10, QString());
        bar->setButtonCaption(12, QStringLiteral("12 終了"));
        enableKey(1, false);
        break;
    default:
        bar->setButtonCaption(12, QStringLiteral("12 終了"));
        for (int k = 1; k <= 11; ++k)
            enableKey(k, false);
        break;
    }
}

// ---- what the forms repeat --------------------------------------------------------

void HistoryFormBase::loadSalesValues(CustSalesCtl::CustSalesU1* sales, qint32 saleKind)
{
    Platform::PropertyBag design;
    design.Set(QStringLiteral("BackColor"), Platform::OleColor(0xE0E0E0));
    design.Set(QStringLiteral("SaleKind"), saleKind);
    design.Set(QStringLiteral("Rows"), 0);
    sales->ReadProperties(design);
}

void HistoryFormBase::loadFrame(QWidget* panel, CustSalesCtl::CustSalesU1* sales, BarTitle title)
{
    designKeys();
    if (title == BarTitle::Business)
        keyBar()->setGyoumu(m.pust_FormTitle);
    else
        keyBar()->setSyori(m.pust_FormTitle);
    keyBar()->setTenpoName(m.pust_StoreName);
    if (reference()) {
        panel->setEnabled(false);
        sales->setModeSansyo(true);
        switchOffEmptyTabs();
    }
}

// The names as the customer form's labels show them (the kanji name with
// its "  様").
void HistoryFormBase::showCustomerNames()
{
    for (QLabel* own : {lbl_KanaNM, lbl_KanjiNM}) {
        const QLabel* shown =
            m_parentForm ? m_parentForm->findChild<QLabel*>(own->objectName(), Qt::FindDirectChildrenOnly) : nullptr;
        own->setText(shown ? shown->text() : QString());
    }
}

void HistoryFormBase::showPageCount(int page, int count, bool shown)
{
    lbl_Page->setText(shown ? QStringLiteral("%1/%2").arg(page).arg(count) : QStringLiteral("1/1"));
}

void HistoryFormBase::slipFieldFocus(QLineEdit* field, bool in)
{
    if (in) {
        Platform::SelectOnEntry(field);
        keyBar()->setButtonCaption(4, QStringLiteral("04 履歴参照"));
        enableKey(4, true);
    } else {
        keyBar()->setButtonCaption(4, QStringLiteral("04 参照"));
        enableKey(4, false);
    }
}

void HistoryFormBase::selectOnEntry(InputFieldCtl::InputFieldU5* field)
{
    Platform::SelectOnEntry(field->box(), [f = QPointer<InputFieldCtl::InputFieldU5>(field)] {
        if (f) f->TextHanten();
    });
}

void HistoryFormBase::goodsFocus(bool in)
{
    if (!in)
        keyBar()->setButtonCaption(2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    else if (!reference())
        keyBar()->setButtonCaption(2, QStringLiteral("02 以下略"));
}

void HistoryFormBase::pickHistoryPage(qint16 historyKind, int count, const std::function<void(int)>& showPage)
{
    const qint32 page = chooseFromHistoryList(historyKind);
    if (page >= 1 && page <= count)
        showPage(page);
}

bool HistoryFormBase::deleteAsked(int count)
{
    if (count == 0)
        return false;
    if (msg(QStringLiteral("20065"), 260, windowTitle()) == 7)
        return false;
    if (shownHistory().page == 0)
        return false;
    noticeHistoryDeleted();
    return true;
}

int HistoryFormBase::pageAfterDelete(int p, int n)
{
    const int page = p > n ? n : p - 1;
    return page < 1 ? n : page;
}

bool HistoryFormBase::leaveAsked(const std::function<void()>& readAgain)
{
    // The question changes nothing on a No: an open editor and the goods
    // line being typed stay as they are.
    if (editing()) {
        takeScreenBack();
        if (msg(QStringLiteral("20064"), 260, QStringLiteral("中断の問合せ")) == 7)
            return false;
        readAgain();
    }
    setReturn(11);
    return true;
}

void HistoryFormBase::updateKey(CustSalesCtl::CustSalesU1* sales, const std::function<void()>& update)
{
    enableKey(1, false);
    sales->Kakutei();
    setReturn(10);
    guard(QStringLiteral("prs_Update"), update, ProcKind::Function);
}

void HistoryFormBase::addKey(const QString& caption, CustSalesCtl::CustSalesU1* sales,
                             const std::function<void()>& addHistory)
{
    if (caption == QStringLiteral("06 行追加"))
        sales->AddLine();
    else
        guard(QStringLiteral("prs_AddHistory"), addHistory, ProcKind::Function);
}

void HistoryFormBase::moveKey(int key, const std::function<void(int direction)>& move)
{
    guard(QStringLiteral("prs_MoveHistory"), [&] { move(key == 7 ? 0 : 1); }, ProcKind::Function);
}

int HistoryFormBase::customerStoreNo() const
{
    return m.puob_CustStore->STORE_CD().toInt();
}

QString HistoryFormBase::customerStore() const
{
    return m.puob_CustStore->STORE_CD();
}

QString HistoryFormBase::customerKey() const
{
    return m.puob_CustStore->UNIQUE_KEY();
}

void HistoryFormBase::addSale(CustStoreLib::CustStoreC10& sales, qint32 saleKind, qint32 historyNo)
{
    sales.Add(customerStore(), customerKey(), saleKind, historyNo);
}

void HistoryFormBase::takeExamGoods(CustStoreLib::CustStoreC10& sales, qint32 saleKind, qint32 historyNo,
                                    const ExamHeader& header, CustSalesCtl::CustSalesU1* control)
{
    const auto& c = *m.puob_CustStore;
    std::shared_ptr<CustStoreLib::CustStoreC11> sale;
    for (const auto& s : sales)
        if (s->HISTORY_NO() == historyNo) {
            sale = s;
            break;
        }
    if (!sale)
        sale = sales.Add(c.STORE_CD(), c.UNIQUE_KEY(), saleKind, historyNo);
    if (!sale)
        return;
    sale->setDENPYO_NO(header.slipNo);
    sale->setSALE_DT(header.date);
    sale->setTORI_TENPO_CD(header.store);
    sale->setINTRODUCER_CD(header.introducer);
    sale->setCHARGE_CD(header.staff);
    control->setHistoryNo(historyNo);
    control->GetData();
}

bool HistoryFormBase::goodsChanged(const CustStoreLib::CustStoreC10& sales, qint32 historyNo)
{
    for (const auto& sale : sales)
        if (sale->HISTORY_NO() == historyNo && sale->ChangeDataFLG())
            return true;
    return false;
}

void HistoryFormBase::followExamSalesKeys(CustSalesCtl::CustSalesU1* sales, std::function<int()> count,
                                          bool keepReference, std::function<void()> lookUpOn,
                                          std::function<void()> reOrder)
{
    using CustSalesCtl::CustSalesU1;
    on(sales, &CustSalesU1::SansyoEnable, QStringLiteral("ocx_Uriage_SansyoEnable"), std::move(lookUpOn));
    on(sales, &CustSalesU1::SansyoDisable, QStringLiteral("ocx_Uriage_SansyoDisable"), std::move(reOrder));
    on(sales, &CustSalesU1::LineDeleteEnable, QStringLiteral("ocx_Uriage_LineDeleteEnable"), [this] {
        keyBar()->setButtonCaption(3, QStringLiteral("03 行削除"));
        enableKey(3, true);
    });
    on(sales, &CustSalesU1::LineDeleteDisable, QStringLiteral("ocx_Uriage_LineDeleteDisable"),
       [this, count, keepReference] {
           if (keepReference && reference())
               return;
           keyBar()->setButtonCaption(3, QStringLiteral("03 削除"));
           enableKey(3, count() > 0);
       });
    on(sales, &CustSalesU1::LineAddEnable, QStringLiteral("ocx_Uriage_LineAddEnable"), [this] {
        keyBar()->setButtonCaption(6, QStringLiteral("06 行追加"));
        enableKey(6, true);
    });
    on(sales, &CustSalesU1::LineAddDisable, QStringLiteral("ocx_Uriage_LineAddDisable"), [this] {
        keyBar()->setButtonCaption(6, QStringLiteral("06 追加"));
        enableKey(6, true);
    });
    on(sales, &CustSalesU1::LineEditEnable, QStringLiteral("ocx_Uriage_LineEditEnable"),
       [this] { keyBar()->setButtonCaption(2, QStringLiteral("02 行編集")); });
    on(sales, &CustSalesU1::LineEditDisable, QStringLiteral("ocx_Uriage_LineEditDisable"),
       [this] { keyBar()->setButtonCaption(2, QStringLiteral("02 以下略")); });
    on(sales, &CustSalesU1::PageUpDown, QStringLiteral("ocx_Uriage_PageUpDown"), [this] { toTabStrip(false); });
    followAddedLines(sales);
}

void HistoryFormBase::lookUpKeyOn()
{
    if (editing()) {
        keyBar()->setButtonCaption(4, QStringLiteral("04 参照"));
        enableKey(4, true);
    } else {
        enableKey(4, false);
    }
}

void HistoryFormBase::reOrderKey(bool orderImport, int histories, int reOrderKind)
{
    if (m.pulg_SyoriKBN == kbn_Sairai && orderImport && histories > 0 && judgeReOrder(reOrderKind) == 0) {
        keyBar()->setButtonCaption(4, QStringLiteral("04 再手配"));
        enableKey(4, true);
    } else {
        enableKey(4, false);
    }
}

qint32 HistoryFormBase::judgeReOrder(int reOrderKind) const
{
    const ShownHistory h = shownHistory();
    if (h.page == 0)
        return 1;
    return CustEntryH2::puf_JudgReOrder(m, reOrderKind, h.historyNo);
}

void HistoryFormBase::setUpPrescriptionGrid(Platform::FlexGrid* grid, int cols)
{
    // Every row is a prescription row and every column a value or an eye
    // label: the headings are labels above the grid, not fixed cells.
    grid->setRows(8);
    grid->setCols(cols);
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->installEventFilter(this);
}

void HistoryFormBase::initPrescriptionGrid(int rowHeight, const std::vector<int>& valueWidths)
{
    Platform::FlexGrid* grid = m_walk.grid;
    grid->setColWidth(0, 0);
    for (int c : {1, 3, 5}) {
        grid->setColWidth(c, 300);
        grid->setColAlignment(c, Platform::FlexGrid::flexAlignCenterCenter);
    }
    grid->setColWidth(m_walk.sight, 615);
    grid->setColWidth(m_walk.sightBoth, 615);
    for (std::size_t i = 0; i < valueWidths.size(); ++i)
        grid->setColWidth(m_walk.first + int(i), valueWidths[i]);
    for (int r = 0; r < 8; ++r) {
        grid->setRowHeight(r, rowHeight);
        for (int c : {1, 3, 5}) {
            grid->setRow(r);
            grid->setCol(c);
            grid->setCellBackColor(QColor(218, 218, 218));
        }
        const bool left = r % 2 == 1;
        const QString eye = left ? QStringLiteral("Ｌ") : QStringLiteral("Ｒ");
        grid->setTextMatrix(r, 1, eye);
        grid->setTextMatrix(r, 3, left ? QString() : QStringLiteral("両"));
        grid->setTextMatrix(r, 5, eye);
    }
    grid->setRow(0);
    grid->setCol(m_walk.sight);
}

QRect HistoryFormBase::editorCell(int& row, int col, QWidget* panel)
{
    Platform::FlexGrid* grid = m_walk.grid;
    if (col == m_walk.sightBoth && row % 2 == 1) {
        row -= 1;
        grid->setRow(row);
    }
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    return QRect(grid->viewport()->mapTo(panel, cell.topLeft()), cell.size());
}

bool HistoryFormBase::takeEditorValue(InputFieldCtl::InputFieldU5* editor, int col, int verdict)
{
    if (verdict != InputFieldCtl::NO_DATA && verdict != InputFieldCtl::NONAL)
        return false;
    if (verdict == InputFieldCtl::NONAL && !editor->FormatString().isEmpty())
        editor->setText(Common::Format(editor->Text().toDouble(), editor->FormatString()));
    m_walk.grid->setTextMatrix(editor->property("editRow").toInt(), col, editor->Text());
    return true;
}

void HistoryFormBase::walkAfterKey(bool back, const QString& procedure)
{
    QMetaObject::invokeMethod(this, [this, back, procedure] {
        guard(procedure, [&] { back ? prs_PrevCell() : prs_NextCell(); });
    }, Qt::QueuedConnection);
}

bool HistoryFormBase::tabKey(const QKeyEvent* key, int& shift)
{
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? 1 : 0;
    return true;
}

void HistoryFormBase::editorPageKey(InputFieldCtl::InputFieldU5* editor, int& keyCode, bool additionCheck)
{
    const InputFieldCtl::emCheckRet r = additionCheck ? editor->InputCheck_ADD() : editor->InputCheck();
    if (r == InputFieldCtl::NO_DATA || r == InputFieldCtl::NONAL)
        toTabStrip(false);
    else
        editor->TextHanten();
    keyCode = 0;
}

bool HistoryFormBase::examDateRefused(InputFieldCtl::InputFieldU3* date)
{
    const QString text = date->Text();
    if (text.isEmpty() || date->DateCHK(text))
        return false;
    msg(QStringLiteral("11009"));
    focusOn(date);
    return true;
}

bool HistoryFormBase::examStoreRefused(QLineEdit* store, const QString& storeCode)
{
    if (!Common::IsNumeric(store->text().trimmed()))
        return false;
    Outside::MasterLibC2 stores;
    QString code = storeCode;
    if (stores.GetMSTORE(code) == 0)
        return false;
    msg(QStringLiteral("11007"));
    focusOn(store);
    return true;
}

bool HistoryFormBase::storeMissing(QLineEdit* store, bool headerUsed)
{
    if (!m.puob_SysParm || !m.puob_SysParm->AddIn() || m.puob_SysParm->HonSitenKBN() != 0 ||
        !store->text().trimmed().isEmpty() || !headerUsed)
        return false;
    msg(QStringLiteral("20086"));
    focusOn(store);
    return true;
}

bool HistoryFormBase::checkRefused(int answer)
{
    return answer == InputFieldCtl::ERR_LIMIT || answer == InputFieldCtl::ERR_NUMERIC;
}

bool HistoryFormBase::gridValuesPass(const std::vector<int>& cols,
                                     const std::function<InputFieldCtl::InputFieldU5*(int col)>& editorOf,
                                     const std::function<bool(const QString& cell)>& filled,
                                     const std::function<int(InputFieldCtl::InputFieldU5*, int col)>& check)
{
    Platform::FlexGrid* grid = m_walk.grid;
    for (int row = 0; row < 8; ++row)
        for (int col : cols) {
            InputFieldCtl::InputFieldU5* e = editorOf(col);
            const QString cell = grid->TextMatrix(row, col);
            if (!e || !filled(cell))
                continue;
            e->setText(cell);
            if (check(e, col) < 0) {
                grid->setRow(row);
                grid->setCol(col);
                // The focus the grid takes here may arrive only after a tab
                // click is over (the window active again after the check's
                // message): that arrival still opens no editor. A grid that
                // holds the focus already sees no arrival.
                QWidget* holder = grid->window()->focusWidget();
                m_quietGridArrival = prbl_Processing && holder != grid && !grid->isAncestorOf(holder);
                grid->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    return true;
}

} // namespace CustEntryLib
