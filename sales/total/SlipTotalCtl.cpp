/*
 * Shows a slip's money figures and steers the clerk from the deposit to the register key.
 * DenpyoCalk runs SlipTotalCalc over the shared lines, has the summary written into header item 1,
 * and Requery copies that item into the money fields; both throw when the header has not been
 * handed in. Enter in the deposit field leads through eventFilter to depositEnter, which checks
 * the amount, keeps deposit and change, and moves the focus to the confirmation field. Focus there
 * switches the update key on, and keyClick turns that key into DenpyoUpdate. The control itself
 * stores no slip; it announces the request.
 */
#include "SlipTotalCtl.h"

#include "Ado.h"
#include "CheckoutMaster.h"
#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "Format.h"
#include "FuncKeyBar.h"
#include "InputFieldU2.h"
#include "OwnConnection.h"
#include "PropertyBag.h"
#include "SelectOnEntry.h"
#include "MasterRecords.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "TextGate.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace SlipTotalCtl {

using Common::Currency;

namespace {

// Indexed like ocx_Money: 0 goods amount, 1 tax, 2 total, 3 payments, 4 balance, 5 cash payment, 6
// change. The numeric indexes used further down rely on this order.
const char* const kCaptions[7] = {"　お買上額", "　消費税", "　合計", "　入金", "　残高", "　入金(現金）", "　釣り銭"};
const QString kMoneyTag = QStringLiteral("預り金を入力してください。");
const QString kConfirmTag = QStringLiteral("入力に誤りがなければ、更新を押してください。");

QString Money(Currency v) { return Common::Format(v, QStringLiteral("#,##0")); }

// A money field's text as a number: an empty field reads as 0.
Currency FieldValue(const QString& text)
{
    return text.trimmed().isEmpty() ? Currency() : Currency::CCur(text);
}

// The slip's messages: buttons 0, an empty source.
class CalcServices : public SlipCalcServices {
public:
    // Borrows the pointer without owning it. DenpyoCalk builds one of these on the stack for a
    // single run, so the control's m_sysValues outlives it.
    explicit CalcServices(Outside::SysValues* values) : m_values(values) {}
    void Message(const QString& code) override
    {
        SysCommon::SysCommonC1 sys;
        sys.MSGDSP(code, 0, QString());
    }
    QString CodeName(const QString& gyoumu2, const QString& meisai) override
    {
        // Stays empty when there are no slip values to ask.
        QString name;
        if (m_values)
            m_values->CodeName(gyoumu2, meisai, name);
        return name;
    }

private:
    Outside::SysValues* m_values;
};

} // namespace

// The widgets come first, then the tax rate, and the connection last, because a failed opening
// shows a message or raises. setTaxRate can replace the rate afterwards, and DenpyoCalk uses
// whatever is set when it is called.
SlipTotalU1::SlipTotalU1(QWidget* parent) : SlipControlsApi::SlipTotalU1(parent)
{
    setObjectName(QStringLiteral("SlipTotalU1"));
    buildControls();
    m_sysValues = std::make_unique<Outside::SysValues>();
    m_sysValues->LoadValues();
    m_taxRate = m_sysValues->TaxRate();
    prf_DBconnect();
}

SlipTotalU1::~SlipTotalU1()
{
    prs_DBclose();
}

void SlipTotalU1::buildControls()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    // Column i holds caption i above field i. The fields are disabled because they display
    // results; the clerk types into txt_Money instead.
    for (int i = 0; i < 7; ++i) {
        lblMeisai[i] = new QLabel(QString::fromUtf8(kCaptions[i]), this);
        lblMeisai[i]->setObjectName(QStringLiteral("lblMeisai_%1").arg(i));
        lblMeisai[i]->setFrameShape(QFrame::Panel);
        lblMeisai[i]->setFrameShadow(QFrame::Raised);
        grid->addWidget(lblMeisai[i], 0, i);
        auto* f = new InputFieldCtl::InputFieldU2(this);
        f->setObjectName(QStringLiteral("ocx_Money_%1").arg(i));
        f->setFormatKanmaFlg(-1);
        f->setMainasuInFlg(-1);
        f->setMaxLength(11);
        f->setEnabled(false);
        f->setMinimumWidth(96);
        ocx_Money[i] = f;
        grid->addWidget(f, 1, i);
    }
    lblazukari = new QLabel(QStringLiteral("　預り金"), this);
    lblazukari->setObjectName(QStringLiteral("lblazukari"));
    lblazukari->setFrameShape(QFrame::Panel);
    lblazukari->setFrameShadow(QFrame::Raised);
    grid->addWidget(lblazukari, 0, 7);
    txt_Money = new QLineEdit(QStringLiteral("999,999,999"), this);
    txt_Money->setObjectName(QStringLiteral("txt_Money"));
    txt_Money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Eleven characters hold 999,999,999 with its two commas, the largest deposit that
    // depositEnter accepts.
    txt_Money->setMaxLength(11);
    txt_Money->setMinimumWidth(96);
    txt_Money->setProperty("Tag", kMoneyTag);
    txt_Money->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(txt_Money, 1, 7);
    // The confirmation stop: captioned, wide enough to be seen, and marked
    // while it holds the focus, so that the clerk knows the slip waits for
    // the register key.
    lblKaknin = new QLabel(QStringLiteral("確認"), this);
    lblKaknin->setObjectName(QStringLiteral("lblKaknin"));
    lblKaknin->setFrameShape(QFrame::Panel);
    lblKaknin->setFrameShadow(QFrame::Raised);
    lblKaknin->setAlignment(Qt::AlignCenter);
    grid->addWidget(lblKaknin, 0, 8);
    txt_Kaknin = new QLineEdit(QStringLiteral("x"), this);
    txt_Kaknin->setObjectName(QStringLiteral("txt_Kaknin"));
    txt_Kaknin->setMaxLength(1);
    txt_Kaknin->setFixedWidth(48);
    txt_Kaknin->setStyleSheet(
        QStringLiteral("QLineEdit:focus { background: #FFBA75; border: 2px solid #C04000; }"));
    // Tab does not stop here. The field is reached by a mouse click or by the setFocus call in
    // depositEnter after an accepted deposit.
    txt_Kaknin->setFocusPolicy(Qt::ClickFocus);
    txt_Kaknin->setProperty("Tag", kConfirmTag);
    txt_Kaknin->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(txt_Kaknin, 1, 8);
    for (int c = 0; c < 8; ++c)
        grid->setColumnStretch(c, 1);

    MenuPOP = new QMenu(this);
    MenuPOP->setObjectName(QStringLiteral("MenuPOP"));
    MenuPOP->addAction(QStringLiteral(" "))->setObjectName(QStringLiteral("MenuPOPSUB"));
    for (QLineEdit* box : {txt_Money, txt_Kaknin}) {
        // Both boxes share eventFilter, which tells them apart by comparing the watched object
        // with txt_Money.
        box->installEventFilter(this);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& at) { MenuPOP->popup(box->mapToGlobal(at)); });
    }
    // No paste reaches the deposit or the confirmation field, by any way;
    // an input-method commit meets the key filter as typed digits do.
    for (QLineEdit* box : {txt_Money, txt_Kaknin})
        InputFieldCtl::TextGate::Put(box, InputFieldCtl::PasteRule::nothing);
    // A field left while a box was up (the save put the focus elsewhere)
    // hears so when the window has the focus back.
    m_moneyDetour.WhenLeftMeanwhile(txt_Money, [this] { depositLostFocus(); });
    m_kakninDetour.WhenLeftMeanwhile(txt_Kaknin, [this] { confirmLostFocus(); });
    // Giving the focus to the control as a whole puts the clerk into the deposit field.
    setFocusProxy(txt_Money);

    // As a new control is placed: every field empty, no deposit.
    for (auto* f : ocx_Money)
        f->setText(QString());
    txt_Money->clear();
    txt_Kaknin->clear();
}

// ---- properties ---------------------------------------------------------

void SlipTotalU1::setGyoumu(long gyoumu)
{
    // Kept as decimal text; kind() turns it back into a business kind when one is needed. Number 5
    // alone changes the caption of field 3 from payment to refund.
    m_gyoumu = QString::number(gyoumu);
    lblMeisai[3]->setText(m_gyoumu == QLatin1String("5") ? QStringLiteral("　返金") : QStringLiteral("　入金"));
}

void SlipTotalU1::setRegi_Link(long link)
{
    // The value is stored whatever it is, but numbers other than 0 and 1 leave the visibility as
    // it was. The switch covers the cash payment, the change and the deposit; the confirmation
    // field stays as it is.
    m_regiLink = QString::number(link);
    if (link != 0 && link != 1)
        return;
    const bool on = link == 1;
    for (int i : {5, 6}) {
        ocx_Money[i]->setVisible(on);
        lblMeisai[i]->setVisible(on);
    }
    lblazukari->setVisible(on);
    txt_Money->setVisible(on);
}

void SlipTotalU1::setAzukarikin_Enable(long on)
{
    m_azukariEnable = QString::number(on);
    if (on == 1)
        txt_Money->setEnabled(true);
    else if (on == 0)
        txt_Money->setEnabled(false);
}

void SlipTotalU1::setButtonEnabled(Platform::FuncKeyBar* bar)
{
    Platform::FollowKeyBar(Prev_ToolBar, bar, this, &SlipTotalU1::keyClick);
}

void SlipTotalU1::setFree_Cd(int n, int v)
{
    // Callers count from 1 and the array from 0, so code 4 lands in m_freeCd[3]. Other numbers are
    // ignored.
    if (n >= 1 && n <= 4)
        m_freeCd[n - 1] = v;
}

void SlipTotalU1::ReadProperties(const Platform::PropertyBag& bag)
{
    // One stored text fills all seven money fields. The names and defaults read here have their
    // counterparts in WriteProperties, so change both together.
    const QString money = bag.ReadProperty(QStringLiteral("ocx_Money"), QString()).toString();
    for (auto* f : ocx_Money)
        f->setText(money);
    txt_Money->setText(bag.ReadProperty(QStringLiteral("txt_Money"), QString()).toString());
    txt_Kaknin->setText(bag.ReadProperty(QStringLiteral("txt_Kaknin"), QString()).toString());
    m_gyoumu = bag.ReadProperty(QStringLiteral("Gyoumu"), QStringLiteral("0")).toString();
    m_updateFncNo = bag.ReadProperty(QStringLiteral("UpdateFncNo"), 1).toInt();
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
}

void SlipTotalU1::WriteProperties(Platform::PropertyBag& bag) const
{
    for (auto* f : ocx_Money)
        bag.WriteProperty(QStringLiteral("ocx_Money"), f->Text(), QString());
    bag.WriteProperty(QStringLiteral("txt_Money"), txt_Money->text(), QString());
    bag.WriteProperty(QStringLiteral("txt_Kaknin"), txt_Kaknin->text(), QString());
    bag.WriteProperty(QStringLiteral("Gyoumu"), m_gyoumu, QStringLiteral("0"));
    bag.WriteProperty(QStringLiteral("UpdateFncNo"), m_updateFncNo, 1);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
}

// ---- the computation and the display ------------------------------------

int SlipTotalU1::DenpyoCalk()
{
    // Checked before the run, so that a missing header or missing lines cannot leave a
    // half-computed slip.
    if (!m_m || !m_h)
        throw Platform::ComError(Platform::errObjectNotSet, Platform::ObjectNotSetText(),
                                 QStringLiteral("SlipTotal.DenpyoCalk"));
    SlipCalcSettings s;
    s.gyoumu = kind();
    s.syori = m_syori;
    s.gaitouNashi = m_gaitouNashi;
    s.taxFlg = m_taxFlg;
    s.taxRate = m_taxRate;
    CalcServices services(m_sysValues.get());
    SlipTotalCalc calc(s, *m_m, services);
    // After a stop the header summary and the displayed fields still hold their earlier values,
    // although lines may already have been changed. The caller must not treat the slip as computed
    // on -1.
    if (calc.Run() != 0)
        return -1;

    SlipSummaryInput in;
    in.gyoumu = kind();
    in.hanbaiKbn = m_hanbaiKbn;
    in.tantouCd = m_tantouCd;
    in.salesman1 = m_salesman1;
    in.salesman2 = m_salesman2;
    // An unset plan date goes into the summary as the slip's zero date, not as an invalid
    // QDateTime.
    in.planDate = m_planDate.isValid() ? m_planDate : SaleTranLib::ZeroDateTime();
    for (int i = 0; i < 4; ++i)
        in.freeCd[i] = m_freeCd[i];
    in.free1Str = m_free1Str;
    in.free2Str = m_free2Str;
    in.intotalMny = m_intotalMny;
    in.taoreTax = m_taoreTax;
    in.taoreNotTax = m_taoreNotTax;
    // The answer is always false and says nothing about success, so it is not tested. Failures of
    // the goods-kind look-up arrive as exceptions, which leave DenpyoCalk before Requery refreshes
    // the display.
    prf_TranHSyukei(in, *m_h, *m_m, [this](const QString& code) { return prf_GdsKbnGet(code); });
    Requery();
    return 0;
}

void SlipTotalU1::Requery()
{
    // Emptied before the header is looked at, so no old amounts remain when there is no header
    // item. Field 6 is not refilled here: the change appears once depositEnter accepts a deposit.
    for (auto* f : ocx_Money)
        f->setText(QString());
    txt_Money->clear();
    if (!m_h)
        throw Platform::ComError(Platform::errObjectNotSet, Platform::ObjectNotSetText(),
                                 QStringLiteral("SlipTotal.Requery"));
    if (m_h->Count() >= 1) {
        const SaleTranLib::SaleTranC2& h = *m_h->Item(1);
        ocx_Money[0]->setText(Money(h.TOTAL_MNY));
        ocx_Money[1]->setText(Money(h.TAX_MNY));
        // With goods of 1,000, tax of 80 and payments of 300, field 2 shows 1,080 and field 4
        // shows the balance of 780.
        ocx_Money[2]->setText(Money(h.TOTAL_MNY + h.TAX_MNY));
        ocx_Money[3]->setText(Money(h.INTOTAL_MNY));
        ocx_Money[4]->setText(Money(h.TOTAL_MNY + h.TAX_MNY - h.INTOTAL_MNY));
        ocx_Money[5]->setText(Money(h.INCASH_MNY));
    }
    emit MeisaiRequery();
}

void SlipTotalU1::Requery2(long txt0, long txt1, long txt2, long txt3, long txt4, long txt5)
{
    // Shows amounts given by the caller without reading or changing the header, and without
    // emitting MeisaiRequery. The change and the deposit are emptied because they belonged to the
    // previous figures.
    const long v[6] = {txt0, txt1, txt2, txt3, txt4, txt5};
    for (int i = 0; i < 6; ++i)
        ocx_Money[i]->setText(Common::FormatInteger(v[i], QStringLiteral("#,##0")));
    ocx_Money[6]->setText(QString());
    txt_Money->clear();
}

long SlipTotalU1::Mny(int n) const
{
    // Numbers 1 to 6 read money fields 0 to 5, so 6 is the cash payment in field 5. Numbers 7 and
    // 8 are the accepted deposit and its change, taken from the members and not from the boxes;
    // typing in the deposit field sets them back to 0. Other numbers answer 0.
    if (n >= 1 && n <= 6) {
        const QString t = ocx_Money[n - 1]->Text();
        return t.trimmed().isEmpty() ? 0 : Common::CLng(t);
    }
    if (n == 7)
        return m_azukariMny.ToLong();
    if (n == 8)
        return m_turiMny.ToLong();
    return 0;
}

double SlipTotalU1::zandaka() const
{
    // The balance, the same field as Mny(5), but as a double and without conversion to a whole
    // number.
    const QString t = ocx_Money[4]->Text();
    return t.trimmed().isEmpty() ? 0.0 : Common::CDbl(t);
}

void SlipTotalU1::backup_kaikei()
{
    // Saves the displayed texts alone. The header and the accepted deposit and change behind
    // Mny(7) and Mny(8) are not part of the backup, and a second backup replaces the first.
    const QString pattern = QStringLiteral("###,###,##0");
    m_kaikeiBackup.fill(QString());
    m_azukariBackup.clear();
    for (int i = 0; i < 7; ++i)
        m_kaikeiBackup[i] = Common::Format(ocx_Money[i]->Text(), pattern);
    m_azukariBackup = Common::Format(txt_Money->text(), pattern);
}

void SlipTotalU1::restore_kaikei()
{
    const QString pattern = QStringLiteral("###,###,##0");
    for (int i = 0; i < 7; ++i)
        ocx_Money[i]->setText(Common::Format(m_kaikeiBackup[i], pattern));
    txt_Money->setText(Common::Format(m_azukariBackup, pattern));
}

void SlipTotalU1::format_kaikei()
{
    // Empties the display; the header, the backup and the accepted amounts stay as they are.
    for (auto* f : ocx_Money)
        f->setText(QString());
    txt_Money->clear();
}

// ---- deposit and confirmation -------------------------------------------

Currency SlipTotalU1::cashPayment() const { return FieldValue(ocx_Money[5]->Text()); }

void SlipTotalU1::message(const char* code)
{
    SysCommon::SysCommonC1 sys;
    sys.MSGDSP(QString::fromLatin1(code), 0, QString());
    // The refused text is selected after the box closes, so the next digit typed replaces it.
    prs_TextSelect(txt_Money);
}

void SlipTotalU1::prs_TextSelect(QLineEdit* box) { box->setSelection(0, int(box->text().size())); }

// The register's checkout object hears of each accepted cash deposit: a
// new one for the call, released after it; its answer is not used.
void SlipTotalU1::checkout()
{
    Outside::CheckoutMaster master;
    QVariant unused;
    master.Checkout(unused);
}

void SlipTotalU1::depositEnter()
{
    // Pressing Enter on an empty deposit means the exact amount: with a cash payment of 1,080 the
    // deposit becomes 1,080 and the change 0.
    if (txt_Money->text().isEmpty())
        txt_Money->setText(ocx_Money[5]->Text());
    const QString text = txt_Money->text();
    if (text == QLatin1String("-"))
        return message("50027");
    // An empty deposit (taken over from an empty cash field) is 0; text
    // that is no number is refused like any wrong deposit.
    std::optional<Currency> value = text.trimmed().isEmpty() ? Currency() : Currency::Parse(text);
    if (!value || *value < Currency() || *value > Currency::FromInteger(999999999))
        return message("50027");
    const Currency cash = cashPayment();
    // The deposit must cover the cash payment. For 1,080 in cash, a deposit of 2,000 gives 920
    // change, while 1,000 is refused with 50028.
    if (!cash.IsZero()) {
        if (*value < cash)
            return message("50028");
        ocx_Money[6]->setText(Money(*value - cash));
        // Set only once the checks have passed. eventFilter cleared both amounts before calling,
        // so a refused deposit leaves them at 0. The change is read back from its field, which
        // makes the kept amount the one the clerk sees.
        m_azukariMny = *value;
        m_turiMny = FieldValue(ocx_Money[6]->Text());
        checkout();
        // Last, because moving the focus runs the handlers of both fields: depositLostFocus puts
        // the commas back and confirmGotFocus enables the update key.
        txt_Kaknin->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without a cash payment there is nothing to give change on, so a positive deposit is refused;
    // an empty or zero one goes straight on to the confirmation.
    if (*value > Currency())
        return message("50027");
    txt_Kaknin->setFocus(Qt::OtherFocusReason);
}

Common::BusinessKind SlipTotalU1::kind() const
{
    return Common::BusinessKind::fromNumber(qint64(Common::Val(m_gyoumu)));
}

void SlipTotalU1::businessKeys()
{
    if (!Prev_ToolBar)
        return;
    // For other business kinds keys 10 and 11 keep their present state. Key 10 also depends on the
    // flag set through setProb_NextFlg.
    if (kind().isOneOf({"01", "02", "03"})) {
        Prev_ToolBar->setButtonEnabled(10, m_probNextFlg);
        Prev_ToolBar->setButtonEnabled(11, true);
    }
}

void SlipTotalU1::depositGotFocus()
{
    if (Prev_ToolBar)
        Prev_ToolBar->setGuideText(txt_Money->property("Tag").toString());
    if (!txt_Money->text().isEmpty()) {
        // The commas are taken out for editing, 12,500 becoming 12500; depositLostFocus puts them
        // back. Text that does not parse is left alone in both directions.
        if (const auto v = Currency::Parse(txt_Money->text()))
            txt_Money->setText(Common::Format(*v, QStringLiteral("####")));
        Platform::SelectOnEntry(txt_Money);
    }
    businessKeys();
}

void SlipTotalU1::depositLostFocus()
{
    if (txt_Money->text().isEmpty())
        return;
    if (const auto v = Currency::Parse(txt_Money->text()))
        txt_Money->setText(Money(*v));
}

void SlipTotalU1::confirmGotFocus()
{
    if (!Prev_ToolBar)
        return;
    Prev_ToolBar->setGuideText(txt_Kaknin->property("Tag").toString());
    // The update key is enabled while the confirmation field has the focus and disabled again by
    // confirmLostFocus, which keeps it tied to this last step.
    Prev_ToolBar->setButtonEnabled(m_updateFncNo, true);
    businessKeys();
}

void SlipTotalU1::confirmLostFocus()
{
    if (!Prev_ToolBar)
        return;
    Prev_ToolBar->setButtonEnabled(m_updateFncNo, false);
    // Going back to the deposit field turns keys 10 and 11 on again where the business kind allows
    // it, since Qt delivers the focus-out before the focus-in.
    Prev_ToolBar->setButtonEnabled(10, false);
    Prev_ToolBar->setButtonEnabled(11, false);
}

void SlipTotalU1::keyClick(int key)
{
    QWidget* f = QApplication::focusWidget();
    // The bar's keys can be pressed while the clerk is elsewhere on the form, so the focus must
    // lie on a child of this control.
    if (f && isAncestorOf(f) && key == m_updateFncNo)
        emit DenpyoUpdate();
}

bool SlipTotalU1::eventFilter(QObject* watched, QEvent* event)
{
    const bool deposit = watched == txt_Money;
    if (!deposit && watched != txt_Kaknin)
        return SlipControlsApi::SlipTotalU1::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key. Enter carries text and is swallowed too; arrow keys
        // carry none and pass.
        if (!deposit) {
            // Nothing can be typed into the confirmation field.
            return !k->text().isEmpty() && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab;
        }
        // Tab only moves on; every other key takes back the deposit.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        m_azukariMny = Currency();
        m_turiMny = Currency();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            depositEnter();
            return true;
        }
        // Only digits and Backspace are typed; control characters (paste
        // among them) are dropped.
        const QString t = k->text();
        // The limit below 0x80 keeps out full-width digits, which isDigit also accepts. Keys
        // without text, such as the arrows, go through to the field.
        if (!t.isEmpty() && !(t.size() == 1 && (t[0].isDigit() && t[0].unicode() < 0x80)) &&
            k->key() != Qt::Key_Backspace)
            return true;
        return false;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A box over the slip, the field's own menu or another program in
        // front is no leaving of the field.
        if ((deposit ? m_moneyDetour : m_kakninDetour).IsDetour(static_cast<QFocusEvent*>(event)))
            break;
        if (event->type() == QEvent::FocusIn)
            deposit ? depositGotFocus() : confirmGotFocus();
        else
            deposit ? depositLostFocus() : confirmLostFocus();
        break;
    default:
        break;
    }
    // Focus events are observed here and not consumed, so the line edit still handles them itself.
    return SlipControlsApi::SlipTotalU1::eventFilter(watched, event);
}

// ---- the control's own connection ---------------------------------------

void SlipTotalU1::prf_DBconnect()
{
    auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (own) {
        m_conn = std::move(own.connection);
        return;
    }
    // The connection stays unopened: a later look-up on it fails with the
    // error of a closed connection, and the computation with it.
    m_conn = Runtime::NewConnection();
    // The messages are made by their name for this box; messages that cannot
    // be made raise to whatever made the control.
    const auto sys = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    sys->MSGDSP(QStringLiteral("11002"), QVariant(), QStringLiteral("SlipTotal"));
}

void SlipTotalU1::prs_DBclose()
{
    // The connection may be the unopened one left by a failed prf_DBconnect, hence the state check
    // before closing.
    if (m_conn && m_conn->State() == Ado::adStateOpen)
        m_conn->Close();
    m_conn.reset();
}

QString SlipTotalU1::prf_GdsKbnGet(const QString& code) const
{
    if (!m_conn)
        throw Platform::ComError(Platform::errObjectNotSet, Platform::ObjectNotSetText(),
                                 QStringLiteral("SlipTotal.prf_GdsKbnGet"));
    MasterRecords::Rows rs = MasterRecords::SlipTotalItem(*m_conn, code);
    // An item whose goods kind was left empty stops the computation: the
    // slip is not stored with no goods kind.
    if (!rs.Eof() && rs.IsNull(QStringLiteral("GDS_KBN")))
        throw Platform::ComError(Platform::errInvalidUseOfNull, Platform::InvalidUseOfNullText(),
                                 QStringLiteral("SlipTotal.prf_GdsKbnGet"));
    // An unknown item code gives an empty kind and lets the computation go on, unlike a known item
    // with a null kind, which has thrown above.
    const QString kind = rs.Eof() ? QString() : rs.Text(QStringLiteral("GDS_KBN"));
    rs.Close();
    return kind;
}

} // namespace SlipTotalCtl
