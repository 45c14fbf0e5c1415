/*
 * Three small widgets for the slip form: staff codes with their names, a planned date, and a
 * payment history list. In the first two an event filter on the text fields catches Enter, checks
 * or reformats what was typed, and raises NextControl when the form should move on. Staff codes
 * are looked up in the staff master, both field by field on Enter and all together in Requery,
 * which leaves its outcome in Ret. The history widget has no input; it draws the rows handed to it
 * when Requery is called.
 */
#include "SlipOutsideControls.h"

#include "ErrorReport.h"
#include "MasterLib.h"
#include "MasterRecords.h"
#include "SysCommon.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include <algorithm>

namespace SlipOutsideCtl {
namespace {

// Covers both the main Enter key and the one on the number pad. The type test must come first, as
// the cast is only valid for key events.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(event)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

QLineEdit* field(QWidget* parent, const char* name, int width, QObject* filter)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(width);
    e->installEventFilter(filter);
    return e;
}

// Whole units with English digit grouping whatever the system locale is, so 12345 reads "12,345".
QString money(const Common::Currency& c) { return QLocale(QLocale::English).toString(c.Int()); }

} // namespace

XenotimeU1::XenotimeU1(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("担当"), this));
    m_tanto = field(this, "txtTanto", 70, this);
    m_tanto->setMaxLength(7);
    row->addWidget(m_tanto);
    m_tantoNm = new QLabel(this);
    m_tantoNm->setObjectName(QStringLiteral("lblTantoNm"));
    m_tantoNm->setMinimumWidth(130);
    row->addWidget(m_tantoNm);
    auto* sales1Caption = new QLabel(QStringLiteral("販売員1"), this);
    sales1Caption->setObjectName(QStringLiteral("lblSalesman1"));
    row->addWidget(sales1Caption);
    m_sales1 = field(this, "txtSalesman1", 70, this);
    m_sales1->setMaxLength(7);
    row->addWidget(m_sales1);
    m_sales1Nm = new QLabel(this);
    m_sales1Nm->setMinimumWidth(100);
    row->addWidget(m_sales1Nm);
    auto* sales2Caption = new QLabel(QStringLiteral("販売員2"), this);
    sales2Caption->setObjectName(QStringLiteral("lblSalesman2"));
    row->addWidget(sales2Caption);
    m_sales2 = field(this, "txtSalesman2", 70, this);
    m_sales2->setMaxLength(7);
    row->addWidget(m_sales2);
    m_sales2Nm = new QLabel(this);
    m_sales2Nm->setMinimumWidth(100);
    row->addWidget(m_sales2Nm);
    row->addStretch();
    setFocusProxy(m_tanto);
    setInputEnabled(false);
}

// The wish is kept in m_input apart from what the fields show, so that setSalesmanUse and
// setEntryEnabled can apply it again after changing their own flag. InputEnabled can therefore be
// true while m_entry keeps the fields disabled.
void XenotimeU1::setInputEnabled(bool on)
{
    m_input = on;
    const bool typing = on && m_entry;
    m_tanto->setEnabled(typing);
    m_sales1->setEnabled(typing && m_salesman);
    m_sales2->setEnabled(typing && m_salesman);
}

void XenotimeU1::setSalesmanUse(bool on)
{
    m_salesman = on;
    setInputEnabled(m_input);
}

QString XenotimeU1::staffCode(const QLineEdit* field)
{
    return MasterRecords::StaffCode(field->text());
}

void XenotimeU1::showStaffCode(QLineEdit* field)
{
    const QString code = staffCode(field);
    // Setting a text drops the selection and moves the cursor to the end, so an unchanged code is
    // left alone.
    if (field->text() != code)
        field->setText(code);
}

QString XenotimeU1::nameOf(const QString& code, bool* found, bool* failed) const
{
    *found = true;
    // An empty code counts as found with an empty name, so a slip without salesmen still gets Ret
    // 0.
    if (code.isEmpty())
        return {};
    Outside::MasterLibC4 staff;
    const int r = staff.GetMCHARGE(code);
    if (r != 0) {
        *found = false;
        // A read that failed (the database out of reach) is no unknown
        // code: its cause is shown once, by the first that meets it.
        if (r == -1 && failed && !*failed) {
            *failed = true;
            SysCommon::SysCommonC1 sys;
            if (staff.LastError())
                sys.setErrObject(Runtime::DbErrObject(*staff.LastError(), staff.LastErrors()));
            sys.DBERRDSP(QStringLiteral("11001"), staff.LastErrors(), 16, QStringLiteral("Xenotime.XenotimeU1 Requery"));
        }
        return {};
    }
    return staff.CHARGE_NM();
}

void XenotimeU1::Requery()
{
    bool a = true, b = true, c = true, failed = false;
    for (QLineEdit* f : {m_tanto, m_sales1, m_sales2})
        showStaffCode(f);
    m_tantoNm->setText(nameOf(Tantou_Cd(), &a, &failed));
    // After a failed read the remaining codes are not looked up, so one broken connection gives
    // one message; their names stay as they were.
    if (!failed)
        m_sales1Nm->setText(nameOf(Salesman_1(), &b, &failed));
    if (!failed)
        m_sales2Nm->setText(nameOf(Salesman_2(), &c, &failed));
    // A failure outranks an unknown code. Staff known, first salesman unknown, second empty gives
    // 1; the same with a failed read gives -1.
    m_ret = failed ? -1 : a && b && c ? 0 : 1;
}

void XenotimeU1::setButtonEnabled(Platform::FuncKeyBar* bar)
{
    Platform::FollowKeyBar(m_bar, bar, this, [this](int key) { keyClick(key); });
}

// The cast is reached only for one of the three own fields; any other object, or null, gives null.
QLineEdit* XenotimeU1::codeField(QObject* o) const
{
    if (o == m_tanto || o == m_sales1 || o == m_sales2)
        return static_cast<QLineEdit*>(o);
    return nullptr;
}

// Whatever is not one of the first two fields falls to the second salesman's label, so pass only
// what codeField returned.
QLabel* XenotimeU1::nameField(QLineEdit* code) const
{
    return code == m_tanto ? m_tantoNm : code == m_sales1 ? m_sales1Nm : m_sales2Nm;
}

// m_bar is a QPointer and turns null once the bar is destroyed, hence the test before each use. A
// key number of 0 or less leaves the bar untouched.
void XenotimeU1::setReferenceKey(bool on)
{
    if (m_bar && m_sansyoKey > 0)
        m_bar->setButtonEnabled(m_sansyoKey, on);
}

void XenotimeU1::moveOn(QObject* from)
{
    if (QLineEdit* f = codeField(from)) {
        showStaffCode(f);
        bool found = true, failed = false;
        nameField(f)->setText(nameOf(f->text().trimmed(), &found, &failed));
    }
    // With the salesmen switched off, Enter in the staff field falls through to the last branch
    // and leaves the control at once.
    if (from == m_tanto && m_salesman && m_sales1->isEnabled()) {
        m_sales1->setFocus();
    } else if (from == m_sales1) {
        m_sales2->setFocus();
    } else {
        // All codes are looked up again before the signal, so a receiver of NextControl reads a
        // Ret that matches the fields.
        Requery();
        emit NextControl();
    }
}

// The reference key in a code field: the shop's staff to choose from. A
// choice fills the field and the name beside it and moves on as Enter
// does; closing the list leaves the field as it was.
void XenotimeU1::keyClick(int key)
{
    if (key != m_sansyoKey)
        return;
    // The bar reports only a key number, so the field meant is the one holding the focus.
    QLineEdit* f = codeField(QApplication::focusWidget());
    if (!f || !f->isEnabled())
        return;
    Outside::MasterLibC4 staff;
    if (staff.GetMCHARGE_List() != 0) {
        // The field losing the focus to the list switches the key off, so it is set again here.
        setReferenceKey(true);
        f->setFocus();
        return;
    }
    f->setText(staff.CHARGE_CD());
    nameField(f)->setText(staff.CHARGE_NM());
    f->setFocus();
    moveOn(f);
}

bool XenotimeU1::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(event)) {
        // Returning true afterwards keeps the Enter from reaching the line edit itself.
        moveOn(watched);
        return true;
    }
    if (codeField(watched)) {
        if (event->type() == QEvent::FocusIn) {
            // The guide line asks for what this field takes.
            if (m_bar)
                m_bar->setGuideText(watched == m_tanto ? QStringLiteral("担当者コードを入力してください。")
                                                       : QStringLiteral("販売員コードを入力してください。"));
            setReferenceKey(true);
            // The form switches keys off for the control the focus left
            // once the move is done; the key is set again after that.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (codeField(QApplication::focusWidget()))
                        setReferenceKey(true);
                },
                Qt::QueuedConnection);
        }
        else if (event->type() == QEvent::FocusOut)
            setReferenceKey(false);
    }
    return QWidget::eventFilter(watched, event);
}

YuksporiteU1::YuksporiteU1(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(QStringLiteral("予定日"), this);
    row->addWidget(m_caption);
    m_date = field(this, "txtPlanDate", 100, this);
    m_date->setMaxLength(10);
    row->addWidget(m_date);
    m_days = new QLabel(this);
    m_days->setObjectName(QStringLiteral("lblDays"));
    row->addWidget(m_days);
    row->addStretch();
    setFocusProxy(m_date);
    setInputEnabled(false);
}

// The neutral caption from the constructor stands until the first call; after that every kind
// other than 2 gets the delivery caption.
void YuksporiteU1::setDateKind(int kind)
{
    m_kind = kind;
    m_caption->setText(kind == 2 ? QStringLiteral("入金予定日") : QStringLiteral("お渡し予定日"));
}

// The date a typed text stands for: "yyyy/mm/dd" (month and day may have
// one digit) or the eight digits yyyymmdd; invalid for anything else.
QDate YuksporiteU1::typedDate(const QString& text)
{
    const QString t = text.trimmed();
    // Length alone does not decide: "2024/5/8" also has eight characters, and the digit test sends
    // it to the second format.
    if (t.size() == 8 && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return QDate::fromString(t, QStringLiteral("yyyy/M/d"));
}

QString YuksporiteU1::PlanDate() const
{
    const QString t = m_date->text().trimmed();
    const QDate d = typedDate(t);
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : t;
}

bool YuksporiteU1::PlanDateValid() const
{
    // Empty counts as valid, since a plan date may be left out on Enter too.
    const QString t = m_date->text().trimmed();
    return t.isEmpty() || typedDate(t).isValid();
}

bool YuksporiteU1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_date && isEnter(event)) {
        const QString t = m_date->text().trimmed();
        const QDate d = typedDate(t);
        const QDate work = QDate::fromString(m_workDate, QStringLiteral("yyyy/MM/dd"));
        if (!t.isEmpty() && !d.isValid()) {
            // A date that cannot be read stays for correction, with the reason.
            SysCommon::SysCommonC1().MSGDSP(QStringLiteral("11009"), 0, QString());
            m_date->selectAll();
            return true;
        }
        if (d.isValid())
            m_date->setText(d.toString(QStringLiteral("yyyy/MM/dd")));
        // Days run from the work date to the plan date: 2024/05/01 to 2024/05/08 shows "7日", and
        // an earlier plan date gives a negative number. Without a valid work date the label is
        // cleared.
        m_days->setText(d.isValid() && work.isValid() ? QString::number(work.daysTo(d)) + QStringLiteral("日")
                                                      : QString());
        emit NextControl();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

ZoisiteU1::ZoisiteU1(QWidget* parent) : QWidget(parent)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblTotalMny"));
    col->addWidget(m_total);
    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QStringLiteral("lstNyukinHist"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("入金日"), QStringLiteral("入金額"), QStringLiteral("伝票番号")});
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps Tab and clicks from moving the focus into the list.
    m_list->setFocusPolicy(Qt::NoFocus);
    col->addWidget(m_list);
    setListEnabled(false);
}

void ZoisiteU1::setTotalMny(const Common::Currency& v)
{
    m_total->setText(QStringLiteral("合計 ") + money(v));
}

// Only the scroll bar changes; the rows stay visible either way.
void ZoisiteU1::setListEnabled(bool on)
{
    m_list->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ZoisiteU1::Requery()
{
    // Emptied first, so a repeated call does not double the rows and a null history leaves an
    // empty list. setNyukinHist only stores the pointer, so call this after it.
    m_list->setRowCount(0);
    if (!m_hist)
        return;
    for (const auto& row : *m_hist) {
        const int r = m_list->rowCount();
        m_list->insertRow(r);
        // The table takes ownership of the items, and clearing the rows deletes them.
        m_list->setItem(r, 0, new QTableWidgetItem(row->IN_DATE.date().toString(QStringLiteral("yyyy/MM/dd"))));
        m_list->setItem(r, 1, new QTableWidgetItem(money(row->SELL_MNY)));
        m_list->setItem(r, 2, new QTableWidgetItem(row->INQ_NO.toString()));
    }
}

int ZoisiteU1::rows() const { return m_list->rowCount(); }

} // namespace SlipOutsideCtl
