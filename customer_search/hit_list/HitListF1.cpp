/*
 * Fills a grid with matching customers in two stages and reports the user's choice through
 * signals. GridInit empties the grid and must come before AddRecord, which appends one row per
 * call; SelectAfterLoad then sizes the grid and places the selection. Once the window is
 * activated, Timer1 fires and timerTick opens the modal progress dialog, in which loadRest appends
 * the remaining rows through the same AddRecord. Progress, cancelling and the remembered row pass
 * through the shared State(), which the statement building also reads, so closeEvent has to put
 * its flags back.
 */
#include "HitListF1.h"

#include "Keys.h"

#include "HitListH1.h"

#include "Clock.h"
#include "Era.h"
#include "FlexGrid.h"
#include "KeyCodes.h"
#include "OleColor.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace HitListLib {

namespace {

// One grid column. The position in kColumns is the grid's column index, and AddRecord's cells must
// keep the same order.
struct Column {
    const char* caption;
    int width;
    int align;        // data alignment; -1 the grid's default
    int headerAlign;  // -1 the grid's default
};

// 0 name, 1 sex, 2 phone, 3 birthday, 4 age, 5 customer number, 6 store or
// area name, 7 store code, 8 inquiry number, 9 unique key (hidden), 10 chart.
const Column kColumns[11] = {
    {"氏　名", 2940, -1, 2},   {"性別", 710, 4, 5},     {"電話番号", 1650, 7, 5}, {"誕　生　日", 2100, 4, 5},
    {"年齢", 600, 7, 5},       {"顧客番号", 1650, 7, 5}, {"", 2520, -1, 2},       {"", 0, -1, 2},
    {"", 0, -1, -1},           {"", 0, -1, -1},          {"カルテ番号", 1260, 1, -1},
};

// Gives the era name, then year, month and day padded to two digits: year 5 of an era, 7 March,
// ends in 05年03月07日. A date that ToEra cannot place gives an empty text.
QString birthText(const QDate& d)
{
    const auto era = Common::ToEra(d);
    if (!era) return {};
    return QStringLiteral("%1%2年%3月%4日")
        .arg(Common::Eras().at(era->era).name)
        .arg(era->year, 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString ageText(const QDate& birth) { return QString::number(Common::Age(birth)); }

} // namespace

HitListF2::HitListF2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HitListF2"));
    setWindowTitle(QStringLiteral("該当者一覧処理中"));
    setModal(true);
    setFixedSize(Platform::TwipsToPixels(5775), Platform::TwipsToPixels(2955));
    Lbl_Kensu = new QLabel(QStringLiteral("0000"), this);
    Lbl_Kensu->setObjectName(QStringLiteral("Lbl_Kensu"));
    Lbl_Kensu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lbl_Kensu->setGeometry(Platform::TwipsToPixels(600), Platform::TwipsToPixels(600), Platform::TwipsToPixels(2000),
                           Platform::TwipsToPixels(400));
    auto* label = new QLabel(QStringLiteral("件　　処理中"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(Platform::TwipsToPixels(2700), Platform::TwipsToPixels(600), Platform::TwipsToPixels(2400),
                       Platform::TwipsToPixels(400));
    Cmd_Chudan = new QPushButton(QStringLiteral("中　　断"), this);
    Cmd_Chudan->setObjectName(QStringLiteral("Cmd_Chudan"));
    Cmd_Chudan->setGeometry(Platform::TwipsToPixels(1900), Platform::TwipsToPixels(1700), Platform::TwipsToPixels(1900),
                            Platform::TwipsToPixels(600));
    // The button and closeEvent raise the same signal, so the owner handles a stop in one place
    // however the dialog is left.
    connect(Cmd_Chudan, &QPushButton::clicked, this, &HitListF2::CmdChudanClick);
}

bool HitListF2::event(QEvent* e)
{
    // Activation can come more than once while the dialog is open; loadRest ignores the repeats.
    if (e->type() == QEvent::WindowActivate) emit Activate();
    return QDialog::event(e);
}

void HitListF2::closeEvent(QCloseEvent* e)
{
    emit CmdChudanClick();
    QDialog::closeEvent(e);
}

HitListF1::HitListF1(QWidget* parent)
    : Platform::Screen(QStringLiteral("HitListF1"), Platform::ClientArea{15270, 10725}, parent)
{
    setWindowTitle(QStringLiteral("該当者一覧"));
    keyBar()->setObjectName(QStringLiteral("FuncKeyBar"));
    setKeyHandlerName(QStringLiteral("FuncKeyBar_KeyClick"));
    grdGaitou = place(new Platform::FlexGrid, this, QStringLiteral("grdGaitou"), 0, 900, 13550, 9700);
    grdGaitou->setCols(11);
    grdGaitou->setFixedRows(1);
    grdGaitou->setFixedCols(0);
    grdGaitou->setSelectionMode(1);
    setKeys({{12, QStringLiteral("12 中断")}});
    enableKeys({12});
    keyBar()->setGyoumu(QStringLiteral("顧客管理"));
    keyBar()->setSyori(QStringLiteral("該当者一覧"));
    on(grdGaitou, &Platform::FlexGrid::DblClick, QStringLiteral("grdGaitou_DblClick"), [this] { emit GridDblClick(); });
    // Enter (13) takes the same path as a double-click. keyCode arrives by reference and is left
    // unchanged here.
    connect(grdGaitou, &Platform::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == 13 && grdGaitou->isVisible())
            guard(QStringLiteral("grdGaitou_KeyDown"), [this] { emit GridDblClick(); });
        // While Shift is held the grid is not redrawn; letting it go brings
        // the selection back to the current row.
        if (keyCode == Platform::vkShift)
            grdGaitou->setRedraw(false);
    });
    connect(grdGaitou, &Platform::FlexGrid::KeyUp, this, [this](int& keyCode, int) {
        if (keyCode != Platform::vkShift)
            return;
        guard(QStringLiteral("grdGaitou_KeyUp"), [this] {
            // Pulling the selection's end back to the current row undoes a range extended with
            // Shift, so one row stays selected before drawing resumes.
            grdGaitou->setRowSel(grdGaitou->Row());
            grdGaitou->setCol(0);
            grdGaitou->setColSel(5);
            grdGaitou->setRedraw(true);
        });
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // A tick while the progress dialog of an earlier one loads waits
        // for it: the grid stays disabled until the loading ends.
        if (m_inTick)
            return;
        guard(QStringLiteral("Timer1_Timer"), [this] { timerTick(); });
    });
}

HitListF1::~HitListF1() = default;

void HitListF1::setStoreCaption(const QString& text) { keyBar()->setSyori(text); }

void HitListF1::GridInit(bool areaNames)
{
    // Load is emitted once per opening: closeEvent clears m_loaded, so the next GridInit emits it
    // again.
    if (!m_loaded) {
        m_loaded = true;
        emit Load();
    }
    grdGaitou->setHighLight(0);
    grdGaitou->Clear();
    // Only the header row stays; AddRecord relies on this when it takes Rows() - 1 as the row just
    // added.
    grdGaitou->setRows(1);
    grdGaitou->setCols(11);
    QFont f = grdGaitou->font();
    f.setPointSize(12);
    grdGaitou->setFont(f);
    grdGaitou->setRowHeight(0, 350);
    for (int c = 0; c < 11; ++c) {
        grdGaitou->setColWidth(c, kColumns[c].width);
        QString caption = QString::fromUtf8(kColumns[c].caption);
        if (c == 6) caption = areaNames ? QStringLiteral("地区名称") : QStringLiteral("店舗名称");
        grdGaitou->setTextMatrix(0, c, caption);
        if (kColumns[c].headerAlign >= 0) {
            // Alignment applies to the current cell, so the header cell has to be made current
            // first.
            grdGaitou->setRow(0);
            grdGaitou->setCol(c);
            grdGaitou->setCellAlignment(kColumns[c].headerAlign);
        }
    }
    // Lets the second stage run again for the new list; without this a reused window would stop at
    // its first rows.
    m_restStarted = false;
}

// Needs rows to stand on a record. It reads that record, appends it and moves on, and this advance
// is what ends loadRest's loop.
void HitListF1::AddRecord(HitRows& rows)
{
    const HitRow r = rows.row();
    const int sex = r.sex;
    const QDate bd = r.birth;
    const QStringList cells = {
        r.customMei,
        sex == 1 ? QStringLiteral("男性") : sex == 2 ? QStringLiteral("女性") : QString(),
        r.homeTel,
        bd.isValid() ? birthText(bd) : QString(),
        bd.isValid() ? ageText(bd) : QString(),
        r.customerNo,
        r.storeNm,
        r.storeNo,
        r.inqNo,
        r.key ? r.key.text() : QStringLiteral("0"),
        r.karuteNo,
    };
    grdGaitou->AddItem(cells.join(QLatin1Char('\t')));
    const int row = grdGaitou->Rows() - 1;
    grdGaitou->setRow(row);
    const QColor back = Platform::OleColor(sex == 2 ? 15133439u : 16777215u);
    // Columns 7, 8 and 9 have width 0, so they get no colour or alignment.
    for (int c : {0, 1, 2, 3, 4, 5, 6, 10}) {
        grdGaitou->setCol(c);
        grdGaitou->setCellBackColor(back);
        if (kColumns[c].align >= 0) grdGaitou->setCellAlignment(kColumns[c].align);
    }
    rows.next();
}

void HitListF1::setWidth()
{
    // Rows() includes the header: with 21 customers it is 22, 22 - 1 exceeds 20, and the wider
    // size applies.
    const int w = grdGaitou->Rows() - 1 > 20 ? 13790 : 13550;
    grdGaitou->resize(Platform::TwipsToPixels(w), grdGaitou->height());
}

// Called with top false after the first stage and true after the second. Example: SelectedRow is
// 35 and 20 rows are loaded. The first call keeps 35 but selects row 1 for now; the second selects
// row 35 and scrolls to it, or falls back to row 1 if loading stopped at 30 rows.
void HitListF1::SelectAfterLoad(bool top)
{
    SearchState& s = State();
    const int last = grdGaitou->Rows() - 1;
    // A row remembered from a longer list falls back to the first. One past
    // the first 20 rows waits for the rest of the list.
    if (s.SelectedRow < 1 || (s.SelectedRow > last && (top || s.SelectedRow < 21))) s.SelectedRow = 1;
    setWidth();
    grdGaitou->setHighLight(1);
    const int row = top ? s.SelectedRow : (s.SelectedRow >= 21 ? 1 : s.SelectedRow);
    if (last >= 1) {
        // The row-selection end set to the first row goes again as the
        // column is set (the grid collapses the selection onto the current
        // cell), so that the chosen row alone ends selected, whole.
        grdGaitou->setRow(row);
        grdGaitou->setRowSel(1);
        grdGaitou->setCol(0);
        grdGaitou->setColSel(10);
    }
    grdGaitou->setRedraw(true);
    grdGaitou->setTopRow(top && last >= 1 ? row : 1);
}

void HitListF1::showEvent(QShowEvent* e)
{
    Platform::Screen::showEvent(e);
    // keyClick sets this flag before close(), so it already holds while Unload is emitted; showing
    // or activating the window clears it.
    State().ClosedByKey = false;
}

void HitListF1::enableTimer1() { Timer1->start(); }

bool HitListF1::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        State().ClosedByKey = false;
        Timer1->start();
    }
    return Platform::Screen::event(e);
}

// Runs the tick at once instead of after the interval, and returns only when the progress dialog,
// if one opens, has closed.
void HitListF1::startRest() { timerTick(); }

void HitListF1::timerTick()
{
    m_inTick = true;
    // A destructor clears the flag, so an exception cannot leave it set and block every later
    // tick.
    struct TickEnds {
        bool& inTick;
        ~TickEnds() { inTick = false; }
    } tickEnds{m_inTick};
    SearchState& s = State();
    s.Loading = false;
    if (m_hasMore && s.ListOpen && !m_restStarted) {
        s.Loading = true;
        // Cleared before the dialog opens, so that a later tick does not open a second one for the
        // same list.
        s.ListOpen = false;
        grdGaitou->setRedraw(false);
        Platform::CentredDialog<HitListF2> dialog(this);
        m_dialog = &dialog;
        connect(&dialog, &HitListF2::Activate, this, [this] { loadRest(); });
        connect(&dialog, &HitListF2::CmdChudanClick, this, [this] {
            State().LoadCancel = true;
            State().Loading = false;
            if (m_dialog) m_dialog->done(0);
        });
        // Starts the loading from the dialog's own event loop even if no activation arrives.
        // Whichever of the two calls comes second returns at once.
        QTimer::singleShot(0, &dialog, [this] { loadRest(); });
        dialog.exec();
        m_dialog = nullptr;
        // Needed when the dialog was stopped before loadRest reached SelectAfterLoad, which
        // otherwise turns drawing back on.
        grdGaitou->setRedraw(true);
    }
    grdGaitou->setEnabled(true);
    if (isVisible()) grdGaitou->setFocus();
    // The timer repeats by nature; stopping it here gives one tick per activation.
    Timer1->stop();
}

// Only stores the values; nothing is read until loadRest. The connection is not owned.
void HitListF1::setRest(Ado::Connection* cn, const QString& orderedList, int shown)
{
    m_restConnection = cn;
    m_restSql = orderedList;
    m_restSkip = shown;
}

void HitListF1::loadRest()
{
    // The dialog starts the loading once, however often it is activated.
    if (m_restStarted || !m_dialog) return;
    m_restStarted = true;
    SearchState& s = State();
    s.LoadCancel = false;
    // This copy turns null if the dialog is destroyed while events are processed, which the loop
    // and the final done(0) check.
    QPointer<HitListF2> dialog = m_dialog;
    if (m_restConnection) {
        // The whole list, in the same order (the key makes it total), from
        // the row after the first page.
        // A failure leaves the first page as the list, reported as any
        // failure of the window's procedures.
        Ado::Connection* cn = m_restConnection;
        // Taken once, so a failed read is not tried again with the same connection.
        m_restConnection = nullptr;
        m_rows.close();
        guard(QStringLiteral("prfrm_HitListF2_Activate"), [&] { m_rows = ReadRest(*cn, m_restSql, m_restSkip); });
    }
    // Without a connection from setRest, m_rows simply goes on from where the first stage left it.
    while (!m_rows.atEnd()) {
        // Lets a click on the stop button through between rows. The cancel flag is tested right
        // after, before another row is added.
        QApplication::processEvents();
        if (s.LoadCancel || !dialog) break;
        // Rows() counts the header, so it equals the number of the row about to be added: after 20
        // customers it shows 21.
        dialog->Lbl_Kensu->setText(QLocale(QLocale::English).toString(grdGaitou->Rows()));
        AddRecord(m_rows);
    }
    SelectAfterLoad(true);
    s.Loading = false;
    if (dialog) dialog->done(0);
}

void HitListF1::keyClick(int key)
{
    if (key == 12) {
        State().ClosedByKey = true;
        close();
    }
}

bool HitListF1::eventFilter(QObject* watched, QEvent* e)
{
    return Platform::Screen::eventFilter(watched, e);
}

void HitListF1::closeEvent(QCloseEvent* e)
{
    // The timer goes with the window.
    Timer1->stop();
    Platform::Screen::closeEvent(e);
    // Unload goes out before the rows are closed and the flags reset, so its handlers still see
    // the state of the list being closed.
    guard(QStringLiteral("Form_Unload"), [this] { emit Unload(0); });
    m_rows.close();
    m_loaded = false;
    SearchState& s = State();
    // While this is set, HonbuStatements drops the chosen store and lists the other stores;
    // clearing it lets the next search name a store again.
    s.OtherStoreExcluded = false;
    s.FormLoaded = false;
    s.FreshList = true;
}

} // namespace HitListLib
