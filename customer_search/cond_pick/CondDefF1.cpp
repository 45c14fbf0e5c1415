#include "CondDefF1.h"

#include "CondRecords.h"
#include "Conversions.h"
#include "MousePointer.h"
#include "ComError.h"
#include "MessageService.h"
#include "NumericText.h"
#include "SysCommon.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

namespace CondPickApp {

namespace {

int master(const QString& text) { return text.trimmed().isEmpty() || !Common::IsNumeric(text.trimmed()) ? -1 : 1; }

// The moves between the lists catch their own errors: the move stops where
// it is, and a box titled with the program's name gives the handler's name
// over the error's number and description.
template <class F>
void moveGuard(const QString& handler, F f)
{
    long number = 0;
    QString description;
    try {
        f();
        return;
    } catch (const Platform::ComError& e) {
        number = e.Number();
        description = e.Description();
    } catch (const Common::ValueError& e) {
        number = e.Number();
        description = e.Description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    Platform::MsgBox(handler + QStringLiteral(" Event\n") + QString::number(number) + u',' + description, Platform::vbOKOnly,
                     QCoreApplication::applicationName());
}

// A list whose current line is always one the clerk picked: the focus
// coming to a list without one does not make its first line current (the
// clerk sees no line picked), so that "＞＞" and key 05 never take a line
// nobody chose. An arrow key still picks from the top.
class PickedLineList : public QListWidget {
protected:
    void focusInEvent(QFocusEvent* event) override
    {
        const bool none = !currentIndex().isValid();
        QListWidget::focusInEvent(event);
        if (none) selectionModel()->clearCurrentIndex();
    }
};

} // namespace

CondDefF1::CondDefF1(CondProgram program, QWidget* parent)
    : Platform::Screen(QStringLiteral("CondDefF1"), 15360, 11520, parent), m_program(std::move(program))
{
    setWindowTitle(QStringLiteral("選択条件定義"));
    setKeys({{1, QStringLiteral("01 更新")}, {4, QStringLiteral("04 条件参照")}, {5, QStringLiteral("05 条件定義")},
             {9, QStringLiteral("09 全消去")}, {12, QStringLiteral("12 終了")}});
    keyBar()->setObjectName(QStringLiteral("ocx_ToolBer"));
    setKeyHandlerName(QStringLiteral("ocx_ToolBer_KeyClick"));
    keyBar()->setGyoumu(QStringLiteral("選択条件定義(項目選択)"));
    place(new QLabel(QStringLiteral("候補項目群")), this, QStringLiteral("lbl_Base"), 600, 1500, 5500, 400);
    place(new QLabel(QStringLiteral("選択項目群")), this, QStringLiteral("lbl_Choice"), 8700, 1500, 5500, 400);
    lst_WK_Base = place(new PickedLineList, this, QStringLiteral("lst_WK_Base"), 600, 1950, 5800, 8000);
    lst_WK_Choice = place(new PickedLineList, this, QStringLiteral("lst_WK_Choice"), 8700, 1950, 5800, 8000);
    for (QListWidget* l : {lst_WK_Base, lst_WK_Choice}) {
        l->setFont(Gothic(12));
        l->installEventFilter(this);
    }
    xLAB_Add = place(new QToolButton, this, QStringLiteral("xLAB_Add"), 6900, 4500, 1300, 700);
    xLAB_Add->setText(QStringLiteral("＞＞"));
    xLAB_Del = place(new QToolButton, this, QStringLiteral("xLAB_Del"), 6900, 5800, 1300, 700);
    xLAB_Del->setText(QStringLiteral("＜＜"));
    for (QToolButton* b : {xLAB_Add, xLAB_Del}) b->setFocusPolicy(Qt::NoFocus);
    auto* note = place(new QLabel(QStringLiteral("ＤＭ項目の設定内容を必ずご確認下さい。")), this, QStringLiteral("lbl_Notice"),
                       600, 10150, 13900, 400);
    note->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    on(xLAB_Add, &QToolButton::clicked, QStringLiteral("xLAB_Add_Click"), [this](auto&&...) { xLAB_Add_Click(); });
    on(xLAB_Del, &QToolButton::clicked, QStringLiteral("xLAB_Del_Click"), [this](auto&&...) { xLAB_Del_Click(); });
    on(lst_WK_Base, &QListWidget::itemDoubleClicked, QStringLiteral("lst_WK_Base_DblClick"), [this](auto&&...) { xLAB_Add_Click(); });
    on(lst_WK_Choice, &QListWidget::itemDoubleClicked, QStringLiteral("lst_WK_Choice_DblClick"),
       [this](auto&&...) { lst_WK_Choice_DblClick(); });
    setEntryOrder({lst_WK_Base, lst_WK_Choice});
    m_h.chosenItem = [this]() -> qint16 {
        QListWidgetItem* it = lst_WK_Choice->currentItem();
        return it ? qint16(it->data(Qt::UserRole).toInt()) : qint16(-1);
    };
    // A dialog whose field check failed picks the line of its item again.
    m_h.choiceReselect = [this](qint16 item) {
        if (QListWidgetItem* it = choiceLine(item)) lst_WK_Choice->setCurrentItem(it);
    };
    m_h.termcd = m_program.termcd;
    Form_Load();
}

CondDefF1::~CondDefF1()
{
    for (auto* d : {&pufrm_CondDefF2, &pufrm_CondDefF3, &pufrm_CondDefF4, &pufrm_CondDefF5, &pufrm_CondDefF6,
                    &pufrm_CondDefF7, &pufrm_CondDefF8, &pufrm_CondDefF10, &pufrm_CondDefF11, &pufrm_CondDefF12, &pufrm_CondDefF13})
        delete d->data();
}

void CondDefF1::Form_Load()
{
    Platform::Hourglass wait;
    m_h.publ_LoadNG = false;
    bool ok = false;
    bool told = false;  // the failure had a box of its own
    // A failure of the database, a read of CDEFINE or CCNDITEM included, is
    // the one message 11004, after which the screen closes. A master reader
    // that cannot be made is no matter of the database: the load's box names
    // it, and the screen closes all the same: left open without its lists,
    // its save would store every item as not chosen.
    try {
        ok = [&] {
            if (!prf_init_dbopen()) return false;
            if (!prf_LoadCondDefine()) return false;
            m_h.table = m_table.get();
            if (!guard(QStringLiteral("Form_Load"), [&] { m_masters = MakeMasters(m_cn.get()); })) {
                told = true;
                return false;
            }
            m_h.masters = m_masters.get();
            if (!m_program.termcd.isEmpty()) {
                QString code, name;
                if (m_masters->Store(m_program.termcd, &code, &name)) keyBar()->setTenpoName(name);
            }
            return prf_LoadCondItem();
        }();
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        if (!told) pus_MsgDsp(QStringLiteral("11004"));
        m_h.publ_LoadNG = true;
        return;
    }
    m_saved = true;
    m_table->setUpdateFlg(false);
    m_h.puin_FocusNo = -2;
}

bool CondDefF1::prf_init_dbopen()
{
    if (m_program.open) m_cn = m_program.open().connection;
    return m_cn != nullptr;
}

bool CondDefF1::prf_LoadCondDefine()
{
    CondViewLib::CondDefineRows rows = CondViewLib::CondDefineRows::All(*m_cn);
    // Every row first, then the table sized to them.
    std::vector<CondViewLib::CondDefineRow> all;
    while (rows.next())
        all.push_back(rows.row());
    rows.close();
    if (all.empty()) return false;
    m_table = std::make_unique<CondDefC1>();
    m_table->prs_Redim(int(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
        const CondViewLib::CondDefineRow& r = all[i];
        m_table->pufn_Set_No(int(i) + 1, r.No);
        m_table->pufn_Set_SetFlg(r.No, r.SetFlg);
        for (int s = 1; s <= 16; ++s) {
            m_table->pufn_Set_CondFlg(r.No, s, r.CondFlg[size_t(s)]);
            m_table->pufn_Set_CondCond(r.No, s, r.CondCond[size_t(s)]);
            m_table->pufn_Set_CondCondStr(r.No, s, r.CondCondStr[size_t(s)]);
        }
    }
    m_table->setUpdateFlg(false);
    return true;
}

void CondDefF1::showEvent(QShowEvent* event)
{
    Platform::Screen::showEvent(event);
    if (m_h.publ_LoadNG) QTimer::singleShot(0, this, [this] { close(); });
}

bool CondDefF1::prf_LoadCondItem()
{
    lst_WK_Base->clear();
    lst_WK_Choice->clear();
    m_choice = std::make_unique<CondDefC2>();
    m_base = std::make_unique<CondDefC3>();
    struct Row {
        QString itemNo, name;
        qint16 kind;
    };
    QHash<int, Row> catalogue;
    for (const CondViewLib::CondItemRow& item : CondViewLib::ReadCondItems(*m_cn)) {
        const int no = Common::CInt(Common::Val(item.No));
        if (catalogue.contains(no)) continue;
        catalogue.insert(no, Row{item.ItemNo, item.ItemNm, Common::CInt(Common::Val(item.Zokusei))});
    }
    for (int pos = 1; pos <= m_table->inCount(); ++pos) {
        const int n = m_table->pufn_Get_No(pos);
        if (!catalogue.contains(n)) continue;
        const Row& row = catalogue[n];
        m_table->pufn_Set_ItemNo(pos, row.itemNo);
        bool offered = true;
        QString name;
        qint16 kind = 0;
        int use = 0, mkind = 0;
        QString mname;
        const bool numeric = master(row.itemNo) > 0;
        const auto test = [&] {
            return numeric && m_masters->GetDEFINE(puf_Num(row.itemNo), &use, &mkind, &mname) == 0 && use == 1 && mkind != 0;
        };
        if (n >= 200 && n <= 215) {
            if (numeric) {
                if (test()) {
                    name = mname;
                    kind = qint16(mkind == 1 || mkind == 2 ? 4 : mkind == 3 ? 6 : mkind == 4 ? 5 : mkind == 5 ? 1 : 0);
                } else {
                    offered = false;
                }
            }
        } else if (n == 120 || (n >= 300 && n <= 302)) {
            if (numeric) {
                if (test()) {
                    name = mname;
                    kind = row.kind;
                } else {
                    offered = false;
                }
            }
        } else {
            name = row.name;
            kind = row.kind;
            if (numeric) {
                if (test()) name = mname;
                else offered = false;
            }
            if (n == 460 && !offered) {
                offered = true;
                name = QStringLiteral("企画No");
                m_table->pufn_Set_ItemNo(pos, {});
            }
        }
        if (!offered) continue;
        if (m_table->pufn_Get_SetFlg(n) == QLatin1String("1")) {
            m_choice->pus_Add(n, name, kind);
            prs_ListInsert(lst_WK_Choice, n, name);
        } else {
            m_base->pus_Add(n, name, kind);
            prs_ListInsert(lst_WK_Base, n, name);
        }
    }
    return true;
}

void CondDefF1::prs_ListInsert(QListWidget* list, int no, const QString& name)
{
    int row = 0;
    while (row < list->count() && list->item(row)->data(Qt::UserRole).toInt() <= no) ++row;
    auto* it = new QListWidgetItem(name);
    it->setData(Qt::UserRole, no);
    list->insertItem(row, it);
}

void CondDefF1::keyClick(int key)
{
    switch (key) {
    case 1: prs_Update(); break;
    case 4: prs_ToSansyo(); break;
    case 5: prs_OpenDialog(); break;
    case 9: prs_AllClear(); break;
    case 12: prs_End(); break;
    default: break;
    }
}

void CondDefF1::prs_Update()
{
    if (prf_Save()) {
        pus_MsgDsp(QStringLiteral("10009"));
        m_saved = true;
        m_table->setUpdateFlg(false);
    } else {
        pus_MsgDsp(QStringLiteral("11015"));
    }
}

bool CondDefF1::prf_Save()
{
    Platform::Hourglass wait;
    prs_SetFlgFromList();
    const bool written = prf_WriteCondDefine();
    // The conditions are saved whatever the rebuild does: a view builder
    // that cannot be made is shown in the save's error box, and the save
    // still stands.
    if (written && m_program.rebuildViews)
        guard(QStringLiteral("prf_Save"), [&] { m_program.rebuildViews(m_program.siteKind); }, ProcKind::Function);
    return written;
}

void CondDefF1::prs_SetFlgFromList()
{
    for (int pos = 1; pos <= m_table->inCount(); ++pos)
        m_table->pufn_Set_SetFlg(m_table->pufn_Get_No(pos), QStringLiteral("0"));
    for (int pos = 1; pos <= m_choice->inCount(); ++pos)
        m_table->pufn_Set_SetFlg(m_choice->stNumberIndex(pos).toInt(), QStringLiteral("1"));
}

bool CondDefF1::prf_WriteCondDefine()
{
    try {
        return Runtime::WriteInTransaction(*m_cn, [&] {
            CondViewLib::DeleteCondDefines(*m_cn);
            CondViewLib::CondDefineWriter rows = CondViewLib::CondDefineWriter::Open(*m_cn);
            if (m_saveProbe) m_saveProbe();
            for (int pos = 1; pos <= m_table->inCount(); ++pos) {
                const qint16 no = m_table->pufn_Get_No(pos);
                CondViewLib::CondDefineRow row;
                row.No = no;
                row.SetFlg = m_table->pufn_Get_SetFlg(no);
                for (int s = 1; s <= 16; ++s) {
                    row.CondFlg[size_t(s)] = m_table->pufn_Get_CondFlg(no, s);
                    row.CondCond[size_t(s)] = m_table->pufn_Get_CondCond(no, s);
                    row.CondCondStr[size_t(s)] = m_table->pufn_Get_CondCondStr(no, s);
                }
                rows.Add(row);
            }
            rows.Close();
            return true;
        });
    } catch (...) {
        return false;
    }
}

void CondDefF1::prs_ToSansyo()
{
    if (m_table->UpdateFlg() || !m_saved) {
        if (puob_SysCommon().MSGDSP(QStringLiteral("20054"), 1, windowTitle()) != 1) return;
    }
    prs_ShowSansyo();
}

void CondDefF1::prs_ShowSansyo()
{
    if (m_program.show) m_program.show(CondScreen::Reference);
    close();
}

void CondDefF1::prs_End() { close(); }

void CondDefF1::prs_AllClear()
{
    m_keep = 0;
    for (int i = 0; i < lst_WK_Choice->count(); ++i)
        if (lst_WK_Choice->item(i)->data(Qt::UserRole).toInt() == 80) m_keep = 1;
    if (lst_WK_Choice->count() > m_keep) lst_WK_Choice->setCurrentRow(0);
    // A removal that fails (its box shown) removes nothing and moves no
    // line: the clear stops there instead of failing again and again.
    while (lst_WK_Choice->count() > m_keep) {
        const int before = lst_WK_Choice->count();
        const int row = lst_WK_Choice->currentRow();
        lst_WK_Choice_DblClick();
        if (lst_WK_Choice->count() == before && lst_WK_Choice->currentRow() == row) break;
    }
    m_keep = 0;
}

void CondDefF1::xLAB_Add_Click()
{
    moveGuard(QStringLiteral("xLAB_Add_Click"), [this] { addCurrent(); });
}

void CondDefF1::addCurrent()
{
    QListWidgetItem* cur = lst_WK_Base->currentItem();
    if (!cur) return;
    const int i = lst_WK_Base->row(cur);
    const int n = cur->data(Qt::UserRole).toInt();
    const qint16 kind = puf_Num(m_base->stTeigi(n));
    const QString name = m_base->stKoumoku(n);
    m_choice->pus_Add(n, name, kind);
    prs_ListInsert(lst_WK_Choice, n, name);
    m_base->pus_Remove(n);
    delete lst_WK_Base->takeItem(i);
    m_saved = false;
    listSelectAfter(lst_WK_Base, i, false, 0);
}

void CondDefF1::listSelectAfter(QListWidget* list, int i, bool makeCurrent, int keep)
{
    // The list makes a neighbour of the removed line current by itself;
    // a line that is only selected must not be moved by the next press of
    // the button or by Enter before the clerk picks it.
    if (!makeCurrent) list->selectionModel()->clearCurrentIndex();
    // Only the first line waits for a line beyond the ones the clear-all
    // keeps: the line after a later one (or the last) is picked whatever
    // is left, so the clear-all ends on the direct-mail line it kept.
    if (list->count() == 0 || (i == 0 && list->count() <= keep)) {
        // Nothing is picked: the neighbour the list moved to stays unmarked.
        list->clearSelection();
        list->selectionModel()->clearCurrentIndex();
        return;
    }
    const int row = i < list->count() ? i : list->count() - 1;
    if (makeCurrent) list->setCurrentRow(row);
    else list->item(row)->setSelected(true);
}

void CondDefF1::xLAB_Del_Click()
{
    moveGuard(QStringLiteral("xLAB_Del_Click"), [this] { remove(true); });
}

void CondDefF1::lst_WK_Choice_DblClick()
{
    moveGuard(QStringLiteral("lst_WK_Choice_DblClick"), [this] { remove(false); });
}

void CondDefF1::remove(bool byButton)
{
    m_h.publ_NoCheck = true;
    QListWidgetItem* cur = lst_WK_Choice->currentItem();
    if (!cur) return;
    const int i = lst_WK_Choice->row(cur);
    const int n = cur->data(Qt::UserRole).toInt();
    if (!byButton && n == 80 && m_keep != 0) {
        const int next = m_keep + i;
        if (next < lst_WK_Choice->count()) lst_WK_Choice->setCurrentRow(next);
        return;
    }
    const qint16 kind = puf_Num(m_choice->stTeigi(n));
    const QString name = m_choice->stKoumoku(n);
    m_table->pufn_Set_SetFlg(n, QStringLiteral("0"));
    for (int s = 1; s <= 16; ++s) {
        m_table->pufn_Set_CondFlg(n, s, QStringLiteral("0"));
        m_table->pufn_Set_CondCond(n, s, byButton ? QStringLiteral("0") : QString());
        m_table->pufn_Set_CondCondStr(n, s, {});
    }
    m_base->pus_Add(n, name, kind);
    prs_ListInsert(lst_WK_Base, n, name);
    m_choice->pus_Remove(n);
    delete lst_WK_Choice->takeItem(i);
    m_saved = false;
    listSelectAfter(lst_WK_Choice, i, !byButton, byButton ? 0 : m_keep);
}

bool CondDefF1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            auto* list = qobject_cast<QListWidget*>(watched);
            if (list && list->currentItem() && list->currentItem()->isSelected()) {
                if (list == lst_WK_Base) guard(QStringLiteral("lst_WK_Base_KeyPress"), [&] { xLAB_Add_Click(); });
                else guard(QStringLiteral("lst_WK_Choice_KeyPress"), [&] { lst_WK_Choice_DblClick(); });
            }
            return true;
        }
    }
    // The clerk going from one list to the other unmarks the line he left;
    // the focus coming back with the window (from a dialog, a box or
    // another program) is no such move.
    if (event->type() == QEvent::FocusIn && !m_returning
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        if (watched == lst_WK_Base && lst_WK_Choice->currentItem()) lst_WK_Choice->currentItem()->setSelected(false);
        if (watched == lst_WK_Choice && lst_WK_Base->currentItem()) lst_WK_Base->currentItem()->setSelected(false);
    }
    return Platform::Screen::eventFilter(watched, event);
}

template <class D>
CondDefDialog* CondDefF1::dialog(QPointer<CondDefDialog>& slot)
{
    if (!slot) {
        slot = new D(m_h);
        connect(slot.data(), &CondDefDialog::Unload, this, [this] { backFromDialog(); });
    }
    return slot.data();
}

// The screen comes back as key 05 left it: both lists with their current
// lines and highlights, and the focus in the list it was in, so that the
// next Enter does what it would have done before the dialog.
void CondDefF1::backFromDialog()
{
    const QScopedValueRollback<bool> back(m_returning, true);
    show();
    activateWindow();
    if (m_focusAtOpen) focusOn(m_focusAtOpen);
}

QListWidgetItem* CondDefF1::choiceLine(int item) const
{
    for (int i = 0; i < lst_WK_Choice->count(); ++i)
        if (lst_WK_Choice->item(i)->data(Qt::UserRole).toInt() == item) return lst_WK_Choice->item(i);
    return nullptr;
}

void CondDefF1::prs_OpenDialog()
{
    // The current entry opens also when the candidate list has taken its
    // highlight: the clerk picked it and has not picked another since.
    QListWidgetItem* cur = lst_WK_Choice->currentItem();
    if (!cur) return;
    const int n = cur->data(Qt::UserRole).toInt();
    if (m_h.publ_CheckNG) return;
    m_h.puin_CondNo = qint16(n);
    const int kind = puf_Num(m_choice->stTeigi(n));
    m_h.pust_CondName = cur->text();
    m_h.publ_NoCheck = false;
    CondDefDialog* d = nullptr;
    {
        Platform::Hourglass wait;
        switch (kind) {
        case 1: d = dialog<CondDefF2>(pufrm_CondDefF2); break;
        case 2: d = dialog<CondDefF3>(pufrm_CondDefF3); break;
        case 3: d = dialog<CondDefF4>(pufrm_CondDefF4); break;
        case 4: d = dialog<CondDefF5>(pufrm_CondDefF5); break;
        case 5: d = dialog<CondDefF6>(pufrm_CondDefF6); break;
        case 6: d = dialog<CondDefF7>(pufrm_CondDefF7); break;
        case 7: d = dialog<CondDefF8>(pufrm_CondDefF8); break;
        // The fiscal-year range the view builder reads for kind 9.
        case 9: d = dialog<CondDefF10>(pufrm_CondDefF10); break;
        case 10: d = n == 460 ? dialog<CondDefF12>(pufrm_CondDefF12) : dialog<CondDefF11>(pufrm_CondDefF11); break;
        case 13: d = dialog<CondDefF13>(pufrm_CondDefF13); break;
        default: return;
        }
        d->Open(n);
    }
    m_focusAtOpen = focusWidget();
    d->setGeometry(geometry());
    d->show();
    d->activateWindow();
    hide();
}

CondDefDialog* CondDefF1::Dialog(const QString& name) const
{
    for (const QPointer<CondDefDialog>& d : {pufrm_CondDefF2, pufrm_CondDefF3, pufrm_CondDefF4, pufrm_CondDefF5, pufrm_CondDefF6,
                                             pufrm_CondDefF7, pufrm_CondDefF8, pufrm_CondDefF10, pufrm_CondDefF11, pufrm_CondDefF12,
                                             pufrm_CondDefF13})
        if (d && d->objectName() == name) return d.data();
    return nullptr;
}

} // namespace CondPickApp
