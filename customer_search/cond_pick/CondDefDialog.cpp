// The frame every value dialog shares, and the dialogs of kinds 1 to 3.

#include "CondDefDialogs.h"

#include "CaretHome.h"
#include "ChoiceList.h"
#include "Conversions.h"
#include "Era.h"
#include "Format.h"
#include "InputFieldU4.h"
#include "MaskEdit.h"
#include "MessageService.h"
#include "NumericText.h"
#include "Sjis.h"
#include "TextGate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace CondPickApp {

namespace {
const int kWidth = 15360;
const int kHeight = 11520;
const QColor kGrey(0xE0, 0xE0, 0xE0);

// Leaves out a mask's separators and blanks, so "1998年04月01日" becomes "19980401" and an untouched
// mask becomes empty.
QString digitsOf(const QString& s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit()) d += c;
    return d;
}
} // namespace

CondDefDialog::CondDefDialog(const QString& name, CondDefH1& shared, QWidget* parent)
    : Platform::Screen(name, kWidth, kHeight, parent), h(shared)
{
    setWindowTitle(QStringLiteral("選択条件定義"));
    setKeys({{1, QStringLiteral("01 設定")}, {9, QStringLiteral("09 全消去")}, {12, QStringLiteral("12 中断")}});
    keyBar()->setObjectName(QStringLiteral("ocx_ToolBer"));
    setKeyHandlerName(QStringLiteral("ocx_ToolBer_KeyClick"));
    keyBar()->setGyoumu(QStringLiteral("選択条件定義(条件定義)"));
    // The fields and labels of the dialogs are placed on this panel. gotFocus and eventFilter know
    // a field by having the panel as its parent, so a field placed deeper would be missed there.
    m_panel = place(new QFrame, this, QStringLiteral("Label1"), 300, 1800, 14600, 8600);
    m_panel->setAutoFillBackground(true);
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, kGrey);
    m_panel->setPalette(p);
    m_panel->setFrameShape(QFrame::Box);
}

void CondDefDialog::Open(int item)
{
    // A dialog opened again starts as designed: what an earlier visit put
    // on its key bar (the store name of key 09) or in its controls is gone.
    keyBar()->setTenpoName(QString());
    Design();
    // Taken before Fill and before a field can store anything, so that a cancel brings back the
    // record as it stood on opening. For an item the store does not have, the copy is not valid
    // and Restore leaves the store alone.
    m_backup = t().Copy(item);
    m_open = true;
    Fill(item);
}

void CondDefDialog::keyClick(int key)
{
    switch (key) {
    case 1: KeySet(); break;
    case 9: KeyClear(); break;
    case 12: prs_KeyCancel(); break;
    default: KeyOther(key); break;
    }
}

void CondDefDialog::showEvent(QShowEvent* event)
{
    keyBar()->setSyori(h.pust_CondName);
    Platform::Screen::showEvent(event);
    // Restored from the task bar: the clerk goes on in the field he left.
    if (event->spontaneous())
        return;
    if (h.publ_LoadNG) {
        // Queued, so that the dialog is hidden after the show has finished and not in the middle
        // of it.
        QTimer::singleShot(0, this, [this] { Cancel(); });
        return;
    }
    if (QWidget* f = FirstField(); f && f->isEnabled()) focusOn(f);
}

void CondDefDialog::closeEvent(QCloseEvent* event)
{
    // The window's close is key 12.
    if (m_open) {
        // A dialog that went through Done is no longer open and skips this block, so the record is
        // not put back over stored values and Unload is not sent twice.
        t().Restore(m_backup);
        m_open = false;
        h.publ_CheckNG = false;
        emit Unload();
    }
    event->accept();
}

void CondDefDialog::Done(bool restore)
{
    // The dialog counts as closed before it is hidden: hiding takes the focus from a field, and
    // the lostFocus handlers do no check and show no message when the dialog is not open. The old
    // state is kept for the restore below.
    const bool wasOpen = m_open;
    m_open = false;
    hide();
    // Put back after the fields have lost the focus, so that nothing a
    // field stores on leaving comes after it.
    if (restore && wasOpen) t().Restore(m_backup);
    // A check that failed in this dialog holds nothing once it is gone.
    h.publ_CheckNG = false;
    emit Unload();
}

void CondDefDialog::Cancel() { Done(true); }

void CondDefDialog::gotFocus(QWidget* field)
{
    // Remembers which item was chosen when the field was entered. If a date check fails after the
    // clerk has clicked another item, prs_ChoiceReselect goes back to this one.
    if (h.chosenItem) h.puin_FocusNo = h.chosenItem();
    // A plain box selects its whole text on entry, by the keys or by a
    // click (the field controls do it themselves).
    if (auto* b = qobject_cast<QLineEdit*>(field); b && b->parentWidget() == m_panel) SelectOnFocus(b);
}

void CondDefDialog::SelectOnFocus(QLineEdit* box) { pus_SelectAll2(box); }

void CondDefDialog::FocusLater(QWidget* field)
{
    // The focus is set at once and again from the event loop, because a call made while a field is
    // losing the focus can be overruled by the move still under way. The QPointer turns null if
    // the field is destroyed before the timer fires.
    QPointer<QWidget> f(field);
    QTimer::singleShot(0, this, [f] {
        if (f && f->isVisible()) focusOn(f);
    });
    focusOn(field);
}

void CondDefDialog::prs_ChoiceReselect(qint16 item)
{
    if (h.choiceReselect) h.choiceReselect(item);
}

void CondDefDialog::setFieldOrder(const QList<QWidget*>& fields)
{
    setEntryOrder(fields);
    // Links neighbours in pairs, so a list of one field or none sets no tab order.
    for (int i = 0; i + 1 < fields.size(); ++i) setTabOrder(fields[i], fields[i + 1]);
}

void CondDefDialog::watch(const QList<QWidget*>& fields)
{
    for (QWidget* f : fields) {
        f->installEventFilter(this);
        // A composed control gets its keys in its inner widgets, so the filter is put on those as
        // well. Only children that exist now are covered, so this has to be called once the fields
        // are fully built.
        for (QWidget* inner : f->findChildren<QWidget*>()) inner->installEventFilter(this);
    }
}

bool CondDefDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        QWidget* w = qobject_cast<QWidget*>(watched);
        // The field is the watched widget or the one holding it.
        while (w && w->parentWidget() != m_panel && w->parentWidget() != this) w = w->parentWidget();
        bool swallowed = false;
        // A true from FieldKey ends the key press here and the field never sees it; false lets the
        // field handle it as usual.
        guard(QStringLiteral("KeyPress"), [&] { swallowed = FieldKey(w, static_cast<QKeyEvent*>(event)); });
        if (swallowed) return true;
    }
    return Platform::Screen::eventFilter(watched, event);
}

void CondDefDialog::gate(QLineEdit* b, bool pastes)
{
    InputFieldCtl::TextGate::Put(b, pastes ? InputFieldCtl::PasteRule::whole : InputFieldCtl::PasteRule::nothing);
}

bool CondDefDialog::ControlKey(const QKeyEvent* e)
{
    // Picks out the keys a plain box refuses with a beep. With Ctrl, Alt or Meta held, that is
    // everything but the moves, Tab, the modifier keys themselves and F1 to F12: Ctrl+V is
    // refused, Ctrl+Left is not. Shift alone does not count as a held modifier.
    const int k = e->key();
    if (k >= Qt::Key_F13 && k <= Qt::Key_F35) return true;
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // A control character the keyboard sends without a modifier held
        // (a dead key, a remote keyboard); Tab, Backspace, Enter and Esc
        // are keys of their own.
        const QString t = e->text();
        return t.size() == 1 && (t.at(0).unicode() < 32 || t.at(0).unicode() == 127) && k != Qt::Key_Tab
               && k != Qt::Key_Backtab && k != Qt::Key_Backspace && k != Qt::Key_Return && k != Qt::Key_Enter
               && k != Qt::Key_Escape && k != Qt::Key_Delete;
    }
    switch (k) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Tab: case Qt::Key_Backtab:
    // A modifier sends a key press of its own before the second key arrives, so refusing it would
    // beep at the start of each combination, the allowed ones included.
    case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Shift: case Qt::Key_Meta: case Qt::Key_AltGr:
        return false;
    default:
        return !(k >= Qt::Key_F1 && k <= Qt::Key_F12);
    }
}

QLabel* CondDefDialog::label(const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* l = place(new QLabel(text), m_panel, name, left, top, width, height);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLineEdit* CondDefDialog::box(const QString& name, int left, int top, int width, int height)
{
    auto* b = place(new QLineEdit, m_panel, name, left, top, width, height);
    // Leaves out the edit menu of the right mouse button, and with it the menu's cut, copy and
    // paste.
    b->setContextMenuPolicy(Qt::NoContextMenu);
    return b;
}

// ---------------------------------------------------------------- kind 1

namespace {
// In a Qt input mask 0 permits a digit without requiring it, and the space after the semicolon
// fills the open places. A partly typed date is therefore possible, and boxDate has to cope with
// it.
const QString kDateMask = QStringLiteral("0000年00月00日; ");
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
// The character a key types: Backspace 8, Enter 13, -1 for a key that
// types none (Delete, the moves; a control character is ControlKey's).
int charOf(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace) return 8;
    if (isEnter(e)) return 13;
    if (e->key() == Qt::Key_Delete) return -1;
    const QString t = e->text();
    return t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127 ? t.at(0).unicode() : -1;
}
// The date a date box shows: 8 digits read as yyyymmdd, otherwise year,
// month and day read from their places as a date text is read, a year of
// one or two digits by the two-digit year rule (98 is 1998).
std::optional<QDate> boxDate(const QLineEdit* b)
{
    // displayText keeps the blanks of the mask, while text would drop them and shift the places.
    // The year is always at 0 to 3, the month at 5 and 6, the day at 8 and 9: a box showing "98
    // 年4 月1 日" is read as 98/04/01.
    const QString shown = b->displayText();
    const QString all = digitsOf(shown);
    // Eight digits are decided here alone: if they make no date, the reading by places below is
    // not tried.
    if (all.size() == 8) return YmdDate(all);
    const QString y = digitsOf(shown.mid(0, 4)), m = digitsOf(shown.mid(5, 2)), d = digitsOf(shown.mid(8, 2));
    // A missing part is not filled in. The caller gets no date and decides itself whether the box
    // is empty or wrong.
    if (y.isEmpty() || m.isEmpty() || d.isEmpty()) return std::nullopt;
    return Common::ParseDateText(y + u'/' + m.rightJustified(2, u'0') + u'/' + d.rightJustified(2, u'0'));
}
} // namespace

CondDefF2::CondDefF2(CondDefH1& shared, QWidget* parent) : CondDefDialog(QStringLiteral("CondDefF2"), shared, parent)
{
    const int top = 700, row = 1000;
    for (int i = 0; i < 2; ++i) {
        const int x = i == 0 ? 1500 : 7600;
        m_date[i] = box(QStringLiteral("msk_Tab1_Date_%1").arg(i + 1), x, top, 3200, 450);
        m_date[i]->setInputMask(kDateMask);
        Platform::CaretHomeWhenEmptied(m_date[i]);
        m_year[i] = box(QStringLiteral("TXT_Year%1").arg(i + 1), x, top + row, 1000, 450);
        m_month[i] = box(QStringLiteral("TXT_Month%1").arg(i + 1), x, top + 2 * row, 1000, 450);
        m_day[i] = box(QStringLiteral("TXT_Day%1").arg(i + 1), x, top + 3 * row, 1000, 450);
    }
    label(QStringLiteral("lbl_Tab1_FROMTO1"), QStringLiteral("～"), 5800, top, 1200, 450);
    // The year, month and day rows' unit labels and "～" are members 9 to
    // 17 of the label array, row by row from the left.
    static const char* const units[3] = {"年", "月", "日"};
    for (int r = 1; r <= 3; ++r) {
        // Three labels to a row: r = 1 gives 9, 10 and 11, r = 3 gives 15, 16 and 17.
        const int first = 9 + (r - 1) * 3;
        const QString unit = QString::fromUtf8(units[r - 1]);
        label(QStringLiteral("Label1_%1").arg(first), unit, 1500 + 1050, top + r * row, 400, 450);
        label(QStringLiteral("Label1_%1").arg(first + 1), QStringLiteral("～"), 5800, top + r * row, 1200, 450);
        label(QStringLiteral("Label1_%1").arg(first + 2), unit, 7600 + 1050, top + r * row, 400, 450);
    }
    // FROM and TO alternate, and the places in this list match the slots of the record: the dates
    // are slots 1 and 2, the years 3 and 4, the months 5 and 6, the days 7 and 8.
    const QList<QWidget*> order{m_date[0], m_date[1], m_year[0], m_year[1], m_month[0], m_month[1], m_day[0], m_day[1]};
    setFieldOrder(order);
    watch(order);
    // The cast holds because each field in the list was made by box(). A field of another kind
    // added to the order would need a check first, as in CondDefF3.
    for (QWidget* w : order) gate(static_cast<QLineEdit*>(w));
}

void CondDefF2::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    for (QLineEdit* d : m_date) d->clear();
    for (QLineEdit* b : {m_year[0], m_year[1], m_month[0], m_month[1], m_day[0], m_day[1]}) b->clear();
    // An item that is not chosen opens with empty boxes, whatever its slots may still hold.
    if (puf_Num(t().pufn_Get_SetFlg(n)) != 1) return;
    for (int s = 1; s <= 2; ++s) {
        const QString v = t().pufn_Get_CondCond(n, s);
        // An empty value is read as 0 and leaves the box empty, even when the slot's flag is 1.
        if (puf_Num(t().pufn_Get_CondFlg(n, s)) == 1 && Common::CDbl(v.isEmpty() ? QStringLiteral("0") : v) > 0)
            m_date[s - 1]->setText(Common::Format(v, QStringLiteral("@@@@年@@月@@日")));
    }
    // Slot s belongs to boxes[s - 3], so slot 3 is the FROM year and slot 8 the TO day. AllStore
    // uses the same order, and the two must be changed together.
    QLineEdit* boxes[] = {m_year[0], m_year[1], m_month[0], m_month[1], m_day[0], m_day[1]};
    for (int s = 3; s <= 8; ++s)
        if (puf_Num(t().pufn_Get_CondFlg(n, s)) == 1)
            boxes[s - 3]->setText(QString::number(puf_Num(t().pufn_Get_CondCond(n, s))));
}

bool CondDefF2::DateCheck(QLineEdit* b)
{
    h.publ_CheckNG = false;
    // An empty box is a valid answer meaning no limit on this side.
    if (digitsOf(b->displayText()).isEmpty()) return true;
    if (const auto d = boxDate(b)) {
        // Written back in full, so that a year typed as 98 shows as 1998 and the next reading
        // finds all eight digits.
        b->setText(d->toString(QStringLiteral("yyyy年MM月dd日")));
        return true;
    }
    pus_MsgDsp(QStringLiteral("21001"));
    h.publ_CheckNG = true;
    prs_ChoiceReselect(h.puin_FocusNo);
    b->selectAll();
    // The focus is asked for last, since the message and the reselection before it may have moved
    // it elsewhere.
    FocusLater(b);
    return false;
}

void CondDefF2::DateStore(QLineEdit* b)
{
    const int slot = b == m_date[0] ? 1 : 2;
    if (digitsOf(b->displayText()).isEmpty()) {
        t().pufn_Set_CondFlg(item(), slot, QStringLiteral("0"));
        t().pufn_Set_CondCond(item(), slot, {});
        return;
    }
    const auto d = boxDate(b);
    // Text that is no date leaves the stored slot as it was.
    if (!d) return;
    QString ymd = d->toString(QStringLiteral("yyyyMMdd"));
    // Both texts are eight digits in yyyymmdd order, so comparing them as text compares the dates.
    // An earlier one such as 18500101 is raised to 18681023.
    if (ymd < QLatin1String("18681023")) ymd = QStringLiteral("18681023");
    // Goes into the shared record while the dialog is still open; a cancel takes it back with the
    // copy made in Open. Emptying a box does not lower the chosen flag here, which AllStore
    // settles for all slots together.
    t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
    t().pufn_Set_CondFlg(item(), slot, QStringLiteral("1"));
    t().pufn_Set_CondCond(item(), slot, ymd);
}

void CondDefF2::SelectOnFocus(QLineEdit* box)
{
    if (box == m_date[0] || box == m_date[1]) pus_SelectAll(box);
    else pus_SelectAll2(box);
}

void CondDefF2::lostFocus(QWidget* f)
{
    if (h.publ_NoCheck || !isOpen()) return;
    // Stores only after the check has passed, and a passed check has already written the date back
    // in full.
    for (QLineEdit* d : m_date)
        if (f == d && DateCheck(d)) DateStore(d);
}

bool CondDefF2::FieldKey(QWidget* f, QKeyEvent* e)
{
    const int c = charOf(e);
    if (f == m_date[0] || f == m_date[1]) {
        // The mask's places take the digits 0 to 9 alone.
        if (c >= 32) return c < '0' || c > '9';
        if (c != 13) return false;
        // Nothing is stored here: moving on takes the focus from the box, and lostFocus then
        // checks once more and stores. After a failed check the clerk stays in the box.
        if (DateCheck(static_cast<QLineEdit*>(f))) pus_SendTab();
        return true;
    }
    auto* b = qobject_cast<QLineEdit*>(f);
    if (!b) return false;
    // Has to come before the test of c below: charOf gives -1 for a control character, which would
    // then pass like a cursor move.
    if (ControlKey(e)) {
        Platform::Beep();
        return true;
    }
    if (c < 0) return false;
    const bool year = b == m_year[0] || b == m_year[1];
    // A copy is handed over, so that c still holds the typed character for the Enter test below.
    int key = c;
    if (!pus_KeyPressNumeric(b, key, year ? 4 : 2)) return true;
    if (c != 13) return false;
    if (year) {
        if (Common::IsNumeric(b->text())) {
            // The first of January is added only to have the year read as a date: 98 becomes
            // 98/01/01 and comes back as 1998. A year that makes no date stays as typed.
            const auto d = Common::ParseDateText(b->text() + QStringLiteral("/01/01"));
            if (d) b->setText(d->toString(QStringLiteral("yyyy")));
        }
        pus_SendTab();
        return true;
    }
    const int v = puf_Num(b->text());
    const int top = (b == m_month[0] || b == m_month[1]) ? 12 : 31;
    // 0 means no condition and lets the clerk move on; 13 in a month box brings the message and
    // holds him there.
    if (v != 0 && (v < 1 || v > top)) {
        pus_MsgDsp(QStringLiteral("21001"));
        return true;
    }
    pus_SendTab();
    return true;
}

bool CondDefF2::InputCheck()
{
    const auto fail = [&](const char* code, QWidget* w) {
        pus_MsgDsp(QString::fromLatin1(code));
        focusOn(w);
        return false;
    };
    const auto d1 = boxDate(m_date[0]), d2 = boxDate(m_date[1]);
    // Compared only when both sides hold a date, since one side alone is an open range. The same
    // date on both sides passes.
    if (d1 && d2 && *d2 < *d1) return fail("40109", m_date[0]);
    const auto n = [](QLineEdit* b) { return puf_Num(b->text()); };
    if (n(m_year[0]) > 0 && n(m_year[1]) > 0 && n(m_year[0]) > n(m_year[1])) return fail("40109", m_year[0]);
    for (int i = 0; i < 2; ++i)
        if (n(m_month[i]) != 0 && (n(m_month[i]) < 1 || n(m_month[i]) > 12)) return fail("21001", m_month[i]);
    // Years, months and days are compared each for themselves, not as one date. A month range
    // therefore cannot run over the turn of the year: 11 to 2 is refused whatever the years say.
    if (n(m_month[0]) > 0 && n(m_month[1]) > 0 && n(m_month[0]) > n(m_month[1])) return fail("40109", m_month[0]);
    for (int i = 0; i < 2; ++i)
        if (n(m_day[i]) != 0 && (n(m_day[i]) < 1 || n(m_day[i]) > 31)) return fail("21001", m_day[i]);
    if (n(m_day[0]) > 0 && n(m_day[1]) > 0 && n(m_day[0]) > n(m_day[1])) return fail("40109", m_day[0]);
    return true;
}

void CondDefF2::AllStore()
{
    // Stays empty unless some slot gets a value, so storing an emptied dialog leaves the item as
    // not chosen.
    QString set;
    for (int s = 1; s <= 2; ++s) {
        if (const auto d = boxDate(m_date[s - 1])) {
            t().pufn_Set_CondFlg(item(), s, QStringLiteral("1"));
            t().pufn_Set_CondCond(item(), s, d->toString(QStringLiteral("yyyyMMdd")));
            set = QStringLiteral("1");
        } else {
            t().pufn_Set_CondFlg(item(), s, QStringLiteral("0"));
            t().pufn_Set_CondCond(item(), s, {});
        }
    }
    QLineEdit* boxes[] = {m_year[0], m_year[1], m_month[0], m_month[1], m_day[0], m_day[1]};
    for (int s = 3; s <= 8; ++s) {
        const int v = puf_Num(boxes[s - 3]->text());
        // An empty box and a 0 are treated alike: the slot is switched off and its value emptied.
        if (v < 1) {
            t().pufn_Set_CondFlg(item(), s, QStringLiteral("0"));
            t().pufn_Set_CondCond(item(), s, {});
        } else {
            t().pufn_Set_CondFlg(item(), s, QStringLiteral("1"));
            t().pufn_Set_CondCond(item(), s, QString::number(v));
            set = QStringLiteral("1");
        }
    }
    t().pufn_Set_SetFlg(item(), set);
}

void CondDefF2::KeySet()
{
    // A failed check leaves the dialog open, with the focus on the field at fault, before AllStore
    // has written anything.
    if (!InputCheck()) return;
    AllStore();
    Done();
}

void CondDefF2::KeyClear()
{
    // Empties only the boxes. The record follows when a date box is left or when key 01 stores, so
    // key 12 can still bring everything back.
    for (QLineEdit* d : m_date) d->clear();
    for (QLineEdit* b : {m_year[0], m_year[1], m_month[0], m_month[1], m_day[0], m_day[1]}) b->clear();
}

// ---------------------------------------------------------------- kind 2

namespace {
// Index 0 stands for no era and the others run from the oldest to the newest. InputCheck compares
// eras by this index, so the order must be kept; the list of the birth date fields has an order of
// its own.
const QStringList kEraNames{QString(), QStringLiteral("明治"), QStringLiteral("大正"), QStringLiteral("昭和"),
                            QStringLiteral("平成"), QStringLiteral("令和")};

std::optional<QDate> birthDate(const InputFieldCtl::InputFieldU4* f)
{
    // With no digit typed there is no date, whatever era the field shows.
    if (digitsOf(f->ClipText()).isEmpty()) return std::nullopt;
    return Common::ParseEraDate(f->DateText());
}
} // namespace

CondDefF3::CondDefF3(CondDefH1& shared, QWidget* parent) : CondDefDialog(QStringLiteral("CondDefF3"), shared, parent)
{
    const int top = 500, row = 1000;
    for (int i = 0; i < 2; ++i) {
        const int x = i == 0 ? 1200 : 7800;
        auto* f = m_birth[i] =
            place(new InputFieldCtl::InputFieldU4, m_panel, QStringLiteral("ocx_Tab2_Data_%1").arg(i + 1), x, top, 4400, 480);
        const QStringList list{QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"), QStringLiteral("大正"),
                               QStringLiteral("明治")};
        for (int k = 0; k < list.size(); ++k) f->setGengo_List(k, list[k]);
        f->setMask(QStringLiteral("##年##月##日"));
        f->setMaskFormatDisp(true);
        f->setMaxLength(9);
        f->setAge_Visible(false);
        f->setBackColor(kGrey);
        f->setAge_BackColor(kGrey);
        m_era[i] = place(new Platform::ChoiceList, m_panel, QStringLiteral("CMB_GYGengo%1").arg(i + 1), x, top + row, 1300, 450);
        m_era[i]->addItems(kEraNames);
        m_eraYear[i] = box(QStringLiteral("TXT_GYYear%1").arg(i + 1), x + 1400, top + row, 700, 450);
        m_mdMonth[i] = box(QStringLiteral("TXT_MDMonth%1").arg(i + 1), x, top + 2 * row, 700, 450);
        m_mdDay[i] = box(QStringLiteral("TXT_MDDay%1").arg(i + 1), x + 1200, top + 2 * row, 700, 450);
        m_month[i] = box(QStringLiteral("TXT_Month%1").arg(i + 1), x, top + 3 * row, 700, 450);
        m_day[i] = box(QStringLiteral("TXT_Day%1").arg(i + 1), x, top + 4 * row, 700, 450);
        m_age[i] = box(QStringLiteral("TXT_Age%1").arg(i + 1), x, top + 5 * row, 900, 450);
    }
    label(QStringLiteral("lbl_Tab2_FROMTO"), QStringLiteral("～"), 6000, top, 1200, 450);
    // The panel is member 0 of the label array, the one-character labels of
    // the rows below the birth dates members 1 to 17, row by row from the
    // left: a unit after its field, "～" between the sides.
    m_panel->setObjectName(QStringLiteral("Label1_0"));
    struct Unit {
        int row;
        const char* text;
        int offset;   // from the side's left edge
    };
    // Row 2 has two units because each of its sides holds a month and a day; the other rows have
    // one.
    static const Unit units[] = {{1, "年", 2150}, {2, "月", 750}, {2, "日", 1950}, {3, "月", 750}, {4, "日", 750}, {5, "才", 950}};
    // Runs on through all rows: row 1 takes 1 to 3, row 2 with its two units a side 4 to 8, rows 3
    // to 5 three each up to 17. The "～" is made inside the loop over the sides so that it gets the
    // number between them.
    int member = 1;
    for (int r = 1; r <= 5; ++r)
        for (int side = 0; side < 2; ++side) {
            const int x = side == 0 ? 1200 : 7800;
            for (const Unit& u : units)
                if (u.row == r)
                    label(QStringLiteral("Label1_%1").arg(member++), QString::fromUtf8(u.text), x + u.offset, top + r * row, 400, 450);
            if (side == 0) label(QStringLiteral("Label1_%1").arg(member++), QStringLiteral("～"), 6000, top + r * row, 1200, 450);
        }
    // Where a side has two fields, as era and year or month and day, both come before the other
    // side, so Tab runs from left to right.
    const QList<QWidget*> order{m_birth[0],   m_birth[1],   m_era[0],   m_eraYear[0], m_era[1], m_eraYear[1],
                                m_mdMonth[0], m_mdDay[0],   m_mdMonth[1], m_mdDay[1], m_month[0], m_month[1],
                                m_day[0],     m_day[1],     m_age[0],   m_age[1]};
    setFieldOrder(order);
    watch(order);
    // The cast gives null for a field that is no plain box, and such a field goes without the
    // gate.
    for (QWidget* w : order)
        if (auto* b = qobject_cast<QLineEdit*>(w)) gate(b);
    Design();
}

QWidget* CondDefF3::FirstField() const { return m_birth[0]; }

void CondDefF3::Design()
{
    // Key 09 leaves the era of a birth date as it is; an opening shows 昭和
    // whatever date the last visit held.
    KeyClear();
    for (auto* b : m_birth) b->setGengou_Text(QStringLiteral("昭和"));
}

void CondDefF3::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    for (auto* b : m_birth) {
        b->setDateText({});
        b->setAge({});
    }
    // Each slot goes by its own flag; unlike in CondDefF2, the item's chosen flag is not asked.
    const auto set = [&](int s) { return puf_Num(t().pufn_Get_CondFlg(n, s)) == 1; };
    for (int s = 1; s <= 2; ++s) {
        if (!set(s)) continue;
        QString v = t().pufn_Get_CondCond(n, s);
        // Rewrites v in place to the form with slashes that the next line reads. A stored value
        // that is no date leaves the field empty.
        if (puf_DateConv(v) != 0) continue;
        const QDate d = QDate::fromString(v, QStringLiteral("yyyy/MM/dd"));
        // The store holds only the western date, so the era to show is worked out from it again.
        m_birth[s - 1]->setGengou_Text(Common::EraName(d));
        m_birth[s - 1]->setDt_Date(d);
        m_birth[s - 1]->CheckDate();
    }
    for (int s = 3; s <= 4; ++s)
        if (set(s)) pus_SetGengo(m_era[s - 3], m_eraYear[s - 3], t().pufn_Get_CondCond(n, s));
    for (int s = 5; s <= 6; ++s) {
        if (!set(s)) continue;
        // The store keeps whole numbers, so the first of April comes back as "401" and not "0401".
        // With a 0 put in front, the last four characters are "0401"; "1231" becomes "01231" and
        // is cut back to "1231".
        const QString md = puf_AnsiRightB(u'0' + t().pufn_Get_CondCond(n, s), 4);
        m_mdMonth[s - 5]->setText(QString::number(puf_Num(md.left(2))));
        m_mdDay[s - 5]->setText(QString::number(puf_Num(md.right(2))));
    }
    QLineEdit* boxes[] = {m_month[0], m_month[1], m_day[0], m_day[1], m_age[0], m_age[1]};
    for (int s = 7; s <= 12; ++s)
        if (set(s)) boxes[s - 7]->setText(t().pufn_Get_CondCond(n, s));
}

bool CondDefF3::BirthDateCheck(InputFieldCtl::InputFieldU4* f)
{
    const auto fail = [&](const char* code) {
        // A null code shows no message here; the rest of the failure runs the same.
        if (code) pus_MsgDsp(QString::fromLatin1(code));
        h.publ_CheckNG = true;
        prs_ChoiceReselect(h.puin_FocusNo);
        f->TextHanten();
        FocusLater(f->dateBox());
        return false;
    };
    if (digitsOf(f->ClipText()).isEmpty()) {
        h.publ_CheckNG = false;
        return true;
    }
    // The date has to be readable before the age and the further date check are asked, and the
    // first failure ends the check.
    if (!f->CheckDate()) return fail("21001");
    if (!f->CheckAge()) return fail(nullptr);
    if (puf_DateCheck(f->DateText(), 1) != 0) return fail("21058");
    h.publ_CheckNG = false;
    return true;
}

bool CondDefF3::GengoYearCheck(int side, bool store) const
{
    const bool empty = puf_AnsiLenB2(puf_Str(m_eraYear[side]->text())) < 1;
    const bool noEra = m_era[side]->currentIndex() <= 0;
    // On Enter (store false) a half-filled pair passes, as the clerk may still be on his way to
    // the other field. For key 01 only a wholly empty pair passes here, so 平成 without a year is
    // refused below.
    if (store ? (empty && noEra) : (empty || noEra)) return true;
    if (noEra) return true;   // a year without an era is not stored
    if (empty) return false;
    const auto era = Common::FindEra(m_era[side]->currentText());
    if (!era) return false;
    const int y = m_eraYear[side]->text().toInt();
    // A year belongs to the era if its first or its last day does, since eras change within a
    // year. 昭和64 passes by 1 January 1989 and 平成1 by 31 December 1989, while 昭和65 has neither.
    return Common::FromEra(*era, y, 1, 1, Common::EraYears::WithinEra).has_value()
           || Common::FromEra(*era, y, 12, 31, Common::EraYears::WithinEra).has_value();
}

QString CondDefF3::GengoYearDate(int side) const
{
    const auto era = Common::FindEra(m_era[side]->currentText());
    if (!era) return {};
    const int y = m_eraYear[side]->text().toInt();
    std::optional<QDate> d;
    // One date stands for the whole year: 1 January, but 31 December for year 1, because an era's
    // first year may begin after January. 昭和64 gives 19890101 and 平成1 gives 19891231.
    if (y != 1) d = Common::FromEra(*era, y, 1, 1, Common::EraYears::WithinEra);
    if (!d) d = Common::FromEra(*era, y, 12, 31, Common::EraYears::RunOn);
    return d ? d->toString(QStringLiteral("yyyyMMdd")) : QString();
}

bool CondDefF3::MonthDayCheck(int side, bool store) const
{
    const bool me = puf_AnsiLenB(m_mdMonth[side]->text()) < 1, de = puf_AnsiLenB(m_mdDay[side]->text()) < 1;
    // The same two modes as in GengoYearCheck: on Enter one empty box is let through, for key 01
    // only two empty ones.
    if (store ? (me && de) : (me || de)) return true;
    // The year 2000 is a leap year, so 29 February is accepted and 30 February is not.
    return QDate(2000, m_mdMonth[side]->text().toInt(), m_mdDay[side]->text().toInt()).isValid();
}

void CondDefF3::lostFocus(QWidget* f)
{
    if (h.publ_NoCheck || !isOpen()) return;
    // Leaving a birth date only checks it; unlike the date boxes of CondDefF2, nothing is stored
    // before key 01.
    for (auto* b : m_birth)
        if (f == b) BirthDateCheck(b);
}

bool CondDefF3::FieldKey(QWidget* f, QKeyEvent* e)
{
    const int c = charOf(e);
    for (int i = 0; i < 2; ++i) {
        if (f != m_birth[i]) continue;
        // Only the date box's Enter is the dialog's: the era box's own
        // takes the clerk on to the date box of the same field.
        QWidget* typed = QApplication::focusWidget();
        QWidget* dateBox = m_birth[i]->dateBox();
        if (c != 13 || !(typed == dateBox || dateBox->isAncestorOf(typed))) return false;
        if (BirthDateCheck(m_birth[i])) {
            const int age = puf_Num(m_birth[i]->Age());
            // The sides cross over: the earlier birth date belongs to the higher age, so the FROM
            // date fills the TO age and the TO date the FROM age. An age of 0 leaves the other box
            // alone.
            if (age > 0) m_age[1 - i]->setText(QString::number(age));
            pus_SendTab();
        }
        return true;
    }
    auto* b = qobject_cast<QLineEdit*>(f);
    auto* era = qobject_cast<QComboBox*>(f);
    // The era list has only its Enter handled here. Its other keys fall through to the return for
    // fields that are no plain box and work as usual.
    if (era && c == 13) {
        const int side = era == m_era[0] ? 0 : 1;
        if (GengoYearCheck(side, false)) pus_SendTab();
        else pus_MsgDsp(QStringLiteral("21001"));
        return true;
    }
    if (!b) return false;
    if (ControlKey(e)) {
        Platform::Beep();
        return true;
    }
    if (c < 0) return false;
    const bool ageBox = b == m_age[0] || b == m_age[1];
    int key = c;
    if (!pus_KeyPressNumeric(b, key, ageBox ? 3 : 2)) return true;
    if (c != 13) return false;
    // An age box meets none of the tests below, so whatever its three digits say is accepted.
    bool ok = true;
    for (int side = 0; side < 2; ++side) {
        if (b == m_eraYear[side]) ok = GengoYearCheck(side, false);
        if (b == m_mdMonth[side] || b == m_mdDay[side]) ok = MonthDayCheck(side, false);
        if (b == m_month[side]) ok = puf_Num(b->text()) >= 0 && puf_Num(b->text()) <= 12;
        if (b == m_day[side]) ok = puf_Num(b->text()) >= 0 && puf_Num(b->text()) <= 31;
    }
    if (ok) pus_SendTab();
    else pus_MsgDsp(QStringLiteral("21001"));
    return true;
}

bool CondDefF3::InputCheck()
{
    const auto fail = [&](const char* code, QWidget* w) {
        pus_MsgDsp(QString::fromLatin1(code));
        // A birth date is a composed field, so the focus goes to the date box inside it and not to
        // its era.
        FocusLater(w == m_birth[0] ? static_cast<QWidget*>(m_birth[0]->dateBox()) : w);
        return false;
    };
    const auto n = [](QLineEdit* b) { return int(puf_Num(b->text())); };
    const auto d1 = birthDate(m_birth[0]), d2 = birthDate(m_birth[1]);
    if (d1 && d2 && *d2 < *d1) return fail("40109", m_birth[0]);
    if (!GengoYearCheck(0, true)) return fail("21001", m_era[0]);
    if (!GengoYearCheck(1, true)) return fail("21001", m_era[1]);
    // Era and year become one number that sorts by time: 昭和63 is 3 * 100 + 63 = 363 and 平成1 is
    // 401. This works because the year box takes two digits at most.
    const int o1 = m_era[0]->currentIndex() * 100 + n(m_eraYear[0]), o2 = m_era[1]->currentIndex() * 100 + n(m_eraYear[1]);
    if (o1 > 0 && o2 > 0 && o1 > o2) return fail("40109", m_era[0]);
    if (!MonthDayCheck(0, true)) return fail("21001", m_mdMonth[0]);
    if (!MonthDayCheck(1, true)) return fail("21001", m_mdMonth[1]);
    // Month and day become one number, 4/1 being 401 and 12/31 being 1231. A range over the turn
    // of the year, as 12/20 to 1/10, compares 1220 with 110 and is refused.
    const int md1 = n(m_mdMonth[0]) * 100 + n(m_mdDay[0]), md2 = n(m_mdMonth[1]) * 100 + n(m_mdDay[1]);
    if (md1 > 0 && md2 > 0 && md1 > md2) return fail("40109", m_mdMonth[0]);
    for (int i = 0; i < 2; ++i)
        if (n(m_month[i]) != 0 && (n(m_month[i]) < 1 || n(m_month[i]) > 12)) return fail("21001", m_month[i]);
    if (n(m_month[0]) > 0 && n(m_month[1]) > 0 && n(m_month[0]) > n(m_month[1])) return fail("40109", m_month[0]);
    for (int i = 0; i < 2; ++i)
        if (n(m_day[i]) != 0 && (n(m_day[i]) < 1 || n(m_day[i]) > 31)) return fail("21001", m_day[i]);
    if (n(m_day[0]) > 0 && n(m_day[1]) > 0 && n(m_day[0]) > n(m_day[1])) return fail("40109", m_day[0]);
    if (n(m_age[0]) > 0 && n(m_age[1]) > 0 && n(m_age[0]) > n(m_age[1])) return fail("40109", m_age[0]);
    return true;
}

void CondDefF3::AllStore()
{
    bool any = false;
    // Writes flag and value of a slot together, so a slot that is not used never keeps an old
    // value, and notes whether any slot is in use for the chosen flag at the end.
    const auto put = [&](int s, const QString& v, bool use) {
        t().pufn_Set_CondFlg(item(), s, use ? QStringLiteral("1") : QStringLiteral("0"));
        t().pufn_Set_CondCond(item(), s, use ? v : QString());
        any = any || use;
    };
    for (int s = 1; s <= 2; ++s) {
        const auto d = birthDate(m_birth[s - 1]);
        put(s, d ? d->toString(QStringLiteral("yyyyMMdd")) : QString(), d.has_value());
    }
    // A year typed without an era passes GengoYearCheck and ends here: index 0 switches the slot
    // off and the year is dropped.
    for (int s = 3; s <= 4; ++s) put(s, GengoYearDate(s - 3), m_era[s - 3]->currentIndex() > 0);
    for (int s = 5; s <= 6; ++s) {
        // 4 and 1 give 401, written as "0401"; the store then keeps it as the whole number "401",
        // which Fill pads again.
        const int v = puf_Num(m_mdMonth[s - 5]->text()) * 100 + puf_Num(m_mdDay[s - 5]->text());
        put(s, puf_AnsiRightB(u'0' + QString::number(v), 4), v >= 1);
    }
    QLineEdit* boxes[] = {m_month[0], m_month[1], m_day[0], m_day[1]};
    for (int s = 7; s <= 10; ++s) {
        const int v = puf_Num(boxes[s - 7]->text());
        put(s, puf_AnsiRightB(u'0' + QString::number(v), 2), v >= 1);
    }
    for (int s = 11; s <= 12; ++s) {
        const QString a = m_age[s - 11]->text();
        // An age counts as soon as it is a number, so 0 is a condition too, whereas months and
        // days need at least 1.
        put(s, a, Common::IsNumeric(a));
    }
    t().pufn_Set_SetFlg(item(), any ? QStringLiteral("1") : QString());
}

void CondDefF3::KeySet()
{
    if (!InputCheck()) return;
    AllStore();
    Done();
}

void CondDefF3::KeyClear()
{
    for (auto* b : m_birth) {
        b->setDateText({});
        b->setAge({});
    }
    for (auto* e : m_era) e->setCurrentIndex(0);
    for (int i = 0; i < 2; ++i)
        for (QLineEdit* b : {m_eraYear[i], m_mdMonth[i], m_mdDay[i], m_month[i], m_day[i], m_age[i]}) b->clear();
}

// ---------------------------------------------------------------- kind 3

CondDefF4::CondDefF4(CondDefH1& shared, QWidget* parent) : CondDefDialog(QStringLiteral("CondDefF4"), shared, parent)
{
    m_list = place(new Platform::ChoiceList, m_panel, QStringLiteral("cmb_Tab3_Data_1"), 1200, 700, 3600, 450);
    // The list is not watched, so its keys do not pass through FieldKey and it handles them
    // itself.
    setEntryOrder({m_list});
}

void CondDefF4::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    // One dialog serves several items, and the item number picks the choices. A number not named
    // here gets those of MOKU.
    const QString tag = n == 30    ? QStringLiteral("SEX")
                        : n == 80  ? QStringLiteral("DM")
                        : n == 85  ? QStringLiteral("FAMILY")
                        : n == 500 ? QStringLiteral("SYOKAI")
                                   : QStringLiteral("MOKU");
    m_list->setProperty("Tag", tag);
    m_list->clear();
    // The code travels as the entry's data, because position and code are not the same in each
    // list.
    const auto add = [&](const char* caption, int code) { m_list->addItem(QString::fromUtf8(caption), code); };
    if (tag == QLatin1String("SEX")) { add("設定無し", 0); add("男性", 1); add("女性", 2); }
    else if (tag == QLatin1String("MOKU")) { add("設定無し", 0); add("遠用", 1); add("近用", 2); add("両用", 3); }
    else if (tag == QLatin1String("DM")) { add("設定無し", 9); add("発送", 0); add("発送なし", 1); }
    else if (tag == QLatin1String("FAMILY")) { add("設定無し", 0); add("代表者", 1); add("家族", 2); }
    else { add("設定無し", 0); add("被紹介者", 1); add("被紹介者以外", 2); }
    const QString v = t().pufn_Get_CondCond(n, 1);
    int pos = 0;
    // Here 0 is a real choice (発送, at position 1), so the value is compared as text: an empty
    // value must not be taken for 0 and has to lead to 設定無し at position 0.
    if (tag == QLatin1String("DM")) pos = v == QLatin1String("0") ? 1 : v == QLatin1String("1") ? 2 : 0;
    else {
        const int x = puf_Num(v);
        // In the other lists code and position agree. 3 exists only in the MOKU list; elsewhere it
        // falls back to 設定無し instead of pointing past the end.
        if (x == 1 || x == 2 || (x == 3 && tag == QLatin1String("MOKU"))) pos = x;
    }
    m_list->setCurrentIndex(pos);
}

void CondDefF4::KeySet()
{
    t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
    t().pufn_Set_CondFlg(item(), 1, QStringLiteral("1"));
    // Flag 0 also empties the value in the store, so 設定無し needs no value written. Another choice
    // stores its code and not its position: 発送 stands at position 1 and is kept as "0".
    if (m_list->currentIndex() < 1) t().pufn_Set_CondFlg(item(), 1, QStringLiteral("0"));
    else t().pufn_Set_CondCond(item(), 1, QString::number(m_list->currentData().toInt()));
    Done();
}

void CondDefF4::KeyClear() { m_list->setCurrentIndex(0); }

} // namespace CondPickApp
