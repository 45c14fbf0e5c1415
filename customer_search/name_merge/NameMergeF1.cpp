#include "NameMergeF1.h"

#include "NameMergeC1.h"
#include "NameMergeH1.h"

#include "Ado.h"
#include "CreateNamed.h"
#include "ErrorReport.h"
#include "FixedPitch.h"
#include "Guard.h"
#include "MessageService.h"
#include "NameMergeProgram.h"
#include "OwnConnection.h"
#include "SelectOnEntry.h"
#include "Settings.h"
#include "SysCommon.h"

#include <QCheckBox>
#include <QDebug>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <cmath>

namespace NameMergeApp {

namespace {

using NameMergeH1::puf_AnsiLeftB;
using NameMergeH1::puf_AnsiRightB;

QString fit(const QString& text, int bytes) { return puf_AnsiLeftB(text + QString(bytes, u' '), bytes); }

long lineNumber(const QLineEdit* e) { return NameMergeH1::puf_Num(e->text()); }

} // namespace

void NameMergeH1::pus_SelectAll(QWidget* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control)) box->setSelection(0, int(box->text().size()));
}

void NameMergeH1::pus_DBClose(std::shared_ptr<SysCommon::SysCommonC1>& messages,
                              std::unique_ptr<Ado::Connection>& connection)
{
    messages.reset();
    if (connection && connection->State() == Ado::adStateOpen) connection->Close();
    connection.reset();
}

QString ListLine(int lineNo, const QString& customerNo, const QString& kana, const QString& kanji, const QString& sex,
                 const QString& birth, const QString& tel)
{
    return puf_AnsiRightB(QStringLiteral("000000") + QString::number(lineNo), 6) + u' '
        + puf_AnsiRightB(QString(13, u'0') + customerNo, 13) + u' ' + fit(kana, 20) + u' ' + fit(kanji, 20) + u' ' + sex
        + u' ' + fit(birth, 10) + u' ' + fit(tel, 14) + u' ';
}

NameMergeF1::NameMergeF1(Ado::Connection* cn, QWidget* parent)
    : Platform::Screen(QStringLiteral("NameMergeF1"), 15200, 11000, parent), m_cn(cn),
      m_message(Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"))),
      m_merge(std::make_unique<CustomerMerge>(*cn, Platform::Settings::Common(QStringLiteral("area"))))
{
    setWindowTitle(QStringLiteral("顧客名寄せ"));
    keyBar()->setObjectName(QStringLiteral("FuncKeyBarU11"));
    setKeyHandlerName(QStringLiteral("FuncKeyBarU11_KeyClick"));
    keyBar()->setGyoumu(QStringLiteral("顧客名寄せ"));
    const QFont fixed = Platform::FixedPitchFont(11);
    auto* store = place(new QLabel(QStringLiteral("店　舗")), this, QStringLiteral("lblTenpo"), 300, 1000, 1200, 420);
    store->setFrameShape(QFrame::Panel);
    uTXT_Tenpo = place(new QLabel(QStringLiteral("全店舗")), this, QStringLiteral("uTXT_Tenpo"), 1560, 1000, 3000, 420);
    uTXT_Tenpo->setEnabled(false);
    CHK_Tel = place(new QCheckBox(QStringLiteral("電話番号下４桁")), this, QStringLiteral("CHK_Tel"), 5000, 1000, 2600, 420);
    LST_DList = place(new QListWidget, this, QStringLiteral("LST_DList"), 300, 2000, 14500, 7600);
    LST_DList->setFont(fixed);
    LST_DUnq = place(new QListWidget, this, QStringLiteral("LST_DUnq"), 300, 2000, 14500, 7600);
    LST_DUnq->hide();
    // Each heading starts over the first byte of its column, where the
    // values under it start; one wider than its column (性別 over one
    // full-width character) ends where its column ends, reaching over the
    // blank before it, so that the blank after the column still stands
    // between it and the next heading. In the list's font a column starts at
    // its byte offset times the width of one half-width cell, whatever
    // stands before.
    const QStringList heads = {"行番号", "顧客番号", "カナ氏名", "漢字氏名", "性別", "誕生日", "電話番号"};
    const int columns[][2] = {{0, 6}, {7, 13}, {21, 20}, {42, 20}, {63, 2}, {66, 10}, {77, 14}};
    const QFontMetricsF metrics(fixed);
    const double byteWidth = Platform::CellWidth(fixed);
    const double textLeft = LST_DList->x() + LST_DList->frameWidth() +
                            LST_DList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, LST_DList) + 1;
    for (int i = 0; i < heads.size(); ++i) {
        auto* h = place(new QLabel(heads[i]), this, QStringLiteral("xLabel1_%1").arg(i), 300, 1600, 1800, 360);
        h->setFont(fixed);
        h->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        h->setIndent(0);
        const double text = metrics.horizontalAdvance(heads[i]);
        const double column = columns[i][1] * byteWidth;
        double left = textLeft + columns[i][0] * byteWidth;
        if (text > column) left -= text - column;
        h->setGeometry(int(std::lround(left)), h->y(), int(std::ceil(text)), h->height());
    }
    auto* l1 = place(new QLabel(QStringLiteral("行番号")), this, QStringLiteral("lblFrom"), 300, 9900, 1000, 420);
    l1->setFrameShape(QFrame::Panel);
    TXT_FromNo = place(new QLineEdit, this, QStringLiteral("TXT_FromNo"), 1360, 9900, 1300, 420);
    auto* lab = place(new QLabel(QStringLiteral("を　　　　　　　　　　へ統合")), this, QStringLiteral("LAB_DList"), 2760,
                      9900, 4200, 420);
    auto* l2 = place(new QLabel(QStringLiteral("行番号")), this, QStringLiteral("lblTo"), 3100, 9900, 1000, 420);
    l2->setFrameShape(QFrame::Panel);
    TXT_ToNo = place(new QLineEdit, this, QStringLiteral("TXT_ToNo"), 4140, 9900, 1200, 420);
    // The row reads "line を line へ統合": the caption and the number of the
    // customer kept stand in the blanks of the label, half a blank clear of
    // "を" and of "へ", however wide the label's font sets them.
    const QFontMetricsF labMetrics(lab->font());
    const double blank = labMetrics.horizontalAdvance(QStringLiteral("　"));
    const double afterWo = lab->x() + lab->contentsRect().x() + labMetrics.horizontalAdvance(QStringLiteral("を"));
    const int gapLeft = int(std::ceil(afterWo + blank / 2)), gapRight = int(std::floor(afterWo + 9.5 * blank));
    l2->setGeometry(gapLeft, l2->y(), l2->sizeHint().width(), l2->height());
    const int boxLeft = l2->geometry().right() + 1 + Platform::TwipsToPixels(40);
    TXT_ToNo->setGeometry(boxLeft, TXT_ToNo->y(), gapRight - boxLeft, TXT_ToNo->height());
    for (QLineEdit* e : {TXT_FromNo, TXT_ToNo}) {
        // Typed keys pass the key filter; the length and the digits hold
        // what is pasted.
        e->setMaxLength(6);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->installEventFilter(this);
    }
    // The screen opens, and every listing ends, on the line number of the
    // customer to merge away: the number is what the clerk types next.
    setEntryOrder({TXT_FromNo, TXT_ToNo, CHK_Tel});
    setKeys({{1, QStringLiteral("01 統合")}, {3, QStringLiteral("03 一覧")}, {4, QStringLiteral("04 参照")},
             {12, QStringLiteral("12 終了")}});
    enableKeys({3, 12});
    move(0, 0);
}

NameMergeF1::~NameMergeF1() = default;

std::unique_ptr<NameMergeF1> MakeScreen(Ado::Connection* cn)
{
    std::unique_ptr<NameMergeF1> screen;
    Runtime::Guard(QStringLiteral("NameMergeF1"), QStringLiteral("Form_Load"),
                   [&] { screen = std::make_unique<NameMergeF1>(cn); });
    return screen;
}

void NameMergeF1::keyClick(int key)
{
    switch (key) {
    case 1: prs_Tougou(); break;
    case 3: prs_Ichiran(); break;
    case 12: close(); break;
    default: break;
    }
}

void NameMergeF1::subRSClearAll()
{
    m_list.Close();
    subRSClear02();
}

void NameMergeF1::subRSClear02() { m_merge->subRSClear02(); }

void NameMergeF1::activatedAgain()
{
    bool connected = false;
    guard(QStringLiteral("Form_Activate"), [&] { connected = funcDBConnect(); });
    if (!connected) close();
}

bool NameMergeF1::funcDBConnect()
{
    const Runtime::ProgramSpec spec = Program();
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(spec.area, 30, spec.commandTimeout);
    if (!own) {
        Runtime::ReportDbError(spec.connectFailCode, spec.source, own.errors, Runtime::OpenFailureError(own, spec.source),
                               {}, m_message.get());
        return false;
    }
    subRSClearAll();
    m_merge->UseConnection(*own.connection, Platform::Settings::Common(QStringLiteral("area")));
    m_cn = own.connection.get();
    m_opened = std::move(own.connection);  // the one opened before goes
    return true;
}

void NameMergeF1::prs_Ichiran()
{
    if (funcGetDList()) subSetList();
}

// A list that cannot be read leaves the lines shown as they were.
bool NameMergeF1::funcGetDList()
{
    subRSClearAll();
    try {
        m_list = OpenDuplicates(*m_cn, CHK_Tel->isChecked());
    } catch (const Platform::ComError& e) {
        Runtime::ReportDbError(QStringLiteral("11001"), QStringLiteral("NameMerge.funcGetDList"), m_cn->errors(), e, {},
                               m_message.get());
        return false;
    }
    if (m_list.Eof()) {
        subRSClearAll();
        m_message->MSGDSP(QStringLiteral("11003"), {}, QStringLiteral("NameMerge.funcGetDList"));
        LST_DList->clear();
        LST_DUnq->clear();
        prs_KeyEnabled();
        return false;
    }
    return true;
}

// A row that cannot be read ends the filling: the lines added so far stay,
// each with its key.
void NameMergeF1::subSetList()
{
    LST_DList->clear();
    LST_DUnq->clear();
    try {
        for (; !m_list.Eof(); m_list.MoveNext()) {
            const DuplicateLine d = DuplicateOf(m_list);
            const int n = LST_DUnq->count() + 1;
            if (lineProbe) lineProbe(n);
            LST_DList->addItem(ListLine(n, d.customerNo, d.kanaMei, d.customMei, d.sexName, d.birthDt, d.homeTel));
            LST_DUnq->addItem(d.uniqueKey);
        }
        if (LST_DList->currentRow() < 0 && LST_DList->count() > 0) LST_DList->setCurrentRow(0);
    } catch (const std::exception& e) {
        const auto* com = dynamic_cast<const Platform::ComError*>(&e);
        Runtime::ReportDbError(QStringLiteral("10005"), QStringLiteral("NameMerge.subSetList"), m_cn->errors(),
                               com ? *com : Platform::ComError(0, QString::fromLocal8Bit(e.what())), {},
                               m_message.get());
    }
    subRSClearAll();
    prs_KeyEnabled();
    focusOn(TXT_FromNo);
}

// Key 01 is offered only for two different lines of the list.
void NameMergeF1::prs_KeyEnabled()
{
    const long f = lineNumber(TXT_FromNo), t = lineNumber(TXT_ToNo);
    const long rows = LST_DUnq->count();
    enableKey(1, f > 0 && t > 0 && f != t && f <= rows && t <= rows);
}

bool NameMergeF1::numberCheck(QLineEdit* field, QLineEdit* other, bool report)
{
    const long mine = lineNumber(field), theirs = lineNumber(other);
    if (mine != theirs && mine <= LST_DUnq->count() && mine != 0) return true;
    if (report) m_message->MSGDSP(QStringLiteral("10002"), {}, QStringLiteral("NameMerge.funcGetSelectUnq"));
    return false;
}

void NameMergeF1::leaveNumber(QLineEdit* field)
{
    field->setText(puf_AnsiRightB(QStringLiteral("000000") + field->text().trimmed(), 6));
    prs_KeyEnabled();
}

int KeyAsciiOf(const QKeyEvent& k)
{
    switch (k.key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    // Shortcuts (the paste among them) are no typed characters.
    if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString t = k.text();
    // Delete arrives with the text "\x7f": an editing key, not a character.
    return t.size() == 1 && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7f ? t.at(0).unicode() : 0;
}

bool puf_KeyPressNumeric(const QLineEdit* control, int& KeyAscii, int limit)
{
    // With the whole number selected a digit replaces it.
    const int effective = control->selectedText().size() == limit ? limit + 1 : limit;
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if ((digit && NameMergeH1::puf_AnsiLenB(control->text()) <= effective - 1) || KeyAscii == 8 || KeyAscii == 13)
        return true;
    KeyAscii = 0;
    Platform::Beep();
    return false;
}

bool NameMergeF1::eventFilter(QObject* watched, QEvent* e)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (field == TXT_FromNo || field == TXT_ToNo)) {
        QLineEdit* other = field == TXT_FromNo ? TXT_ToNo : TXT_FromNo;
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            int keyAscii = KeyAsciiOf(*k);
            if (keyAscii != 0 && !puf_KeyPressNumeric(field, keyAscii, 6)) return true;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                guard(field->objectName() + QStringLiteral("_KeyPress"), [&] {
                    if (numberCheck(field, other, true)) focusOn(other);
                });
                return true;
            }
        } else if (e->type() == QEvent::FocusOut || e->type() == QEvent::FocusIn) {
            Platform::FocusDetour& detour = field == TXT_FromNo ? m_fromDetour : m_toDetour;
            if (detour.IsDetour(static_cast<QFocusEvent*>(e))) {
                // A box over the screen: the number stays as typed.
            } else if (e->type() == QEvent::FocusOut) {
                guard(field->objectName() + QStringLiteral("_LostFocus"), [&] { leaveNumber(field); });
            } else {
                Platform::SelectOnEntry(field);
            }
        }
    }
    return Platform::Screen::eventFilter(watched, e);
}

// The numbers are checked before anything is touched; after a merge they
// are cleared, since the lines they named are no longer the same.
void NameMergeF1::prs_Tougou()
{
    SysCommon::SysCommonC1& msg = *m_message;
    if (!numberCheck(TXT_FromNo, TXT_ToNo, true) || !numberCheck(TXT_ToNo, TXT_FromNo, true)) return;
    if (msg.MSGDSP(QStringLiteral("20020"), 1, windowTitle()) != SysCommon::vbOK) return;
    const Common::CustomerKey from(LST_DUnq->item(int(lineNumber(TXT_FromNo)) - 1)->text().toLongLong());
    const Common::CustomerKey to(LST_DUnq->item(int(lineNumber(TXT_ToNo)) - 1)->text().toLongLong());
    QString why;
    if (!m_merge->Merge(from, to, &why)) {
        qInfo().noquote() << "NameMerge: not merged:" << why;
        // The error as it was raised, with the errors its statement left.
        Runtime::ReportDbError(m_merge->FailureCode(), m_merge->FailureSource(), m_merge->FailureErrors(),
                               m_merge->FailureError(), {}, &msg);
        return;
    }
    TXT_FromNo->clear();
    TXT_ToNo->clear();
    prs_Ichiran();
}

} // namespace NameMergeApp
