/*
 * Simple working versions of the slip form's controls, built from plain Qt fields. Goods and
 * payment entry add lines to the shared line collection and then emit DenpyoCalk. The checkout's
 * DenpyoCalk method sums those lines, rebuilds the tax line, writes the results to header item 1
 * and shows them. The customer header obtains and locks a slip number before it opens the customer
 * fields. Enter drives the entry through event filters, and signals leave the next step to the
 * host. The collections must be set before lines can be entered or totals computed.
 */
#include "SlipStandIns.h"

#include "BusinessKind.h"
#include "FuncKeyBar.h"
#include "RecordLock.h"
#include "SysValues.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace SlipControlsApi {
namespace {

using Common::Currency;

// Accepts both the main Enter key (Key_Return) and the keypad one (Key_Enter). The event type is
// tested first because the cast to QKeyEvent is valid only for key events.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(event)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// The parent owns the new field. The filter object receives the field's events before the field
// does, which is how each control's eventFilter gets to see Enter; the object name lets the field
// be looked up from outside.
QLineEdit* field(QWidget* parent, const char* name, QObject* filter, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->installEventFilter(filter);
    return e;
}

// A whole amount typed by the clerk; none when it is not one.
std::optional<Currency> amount(const QString& text)
{
    bool ok = false;
    // Commas are dropped, so "1,200" gives 1200. Empty text, letters or a decimal such as "12.5"
    // fail the conversion and give no amount, which callers can tell apart from a typed 0.
    const qint64 v = text.trimmed().remove(QLatin1Char(',')).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Currency::FromInteger(v);
}

// The English locale is fixed so that the grouping sign is a comma on every machine: 12345 becomes
// "12,345". StandInTotal::Mny strips exactly that sign when it reads the text back.
QString money(long v) { return QLocale(QLocale::English).toString(qlonglong(v)); }

// Payment codes are 62, 70 to 89 and 91. The tax line's code 61 stays outside, so tax is not
// counted as money received; a code that is not a number is no payment either.
bool isPaymentLine(const QString& meisai)
{
    bool ok = false;
    const int m = meisai.toInt(&ok);
    return ok && (m == 62 || (m >= 70 && m <= 89) || m == 91);
}

} // namespace

// ---- goods lines

StandInGoods::StandInGoods(QWidget* parent) : SlipGoodsU1(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("商品コード"), this));
    m_code = field(this, "txtGoodsCd", this, 13);
    row->addWidget(m_code);
    row->addWidget(new QLabel(QStringLiteral("金額"), this));
    m_mny = field(this, "txtGoodsMny", this, 9);
    row->addWidget(m_mny);
    m_lines = new QLabel(this);
    m_lines->setObjectName(QStringLiteral("lblGoodsLines"));
    m_lines->setWordWrap(true);
    row->addWidget(m_lines, 1);
    setFocusProxy(m_code);
}

void StandInGoods::Requery()
{
    QStringList shown;
    if (m_m)
        for (const auto& l : *m_m)
            if (l->SYORI_KBN == QLatin1String("1"))
                shown << QStringLiteral("%1 %2").arg(l->GOODS_CD, money(l->SELL_MNY.ToLong()));
    m_lines->setText(shown.join(QStringLiteral(" / ")));
    // The host's collection is filled only while it is empty, so repeated redraws do not duplicate
    // its records. Once filled, it stays as it is until the host empties it, even when lines are
    // added.
    if (m_inf && m_inf->isEmpty() && m_m)
        for (const auto& l : *m_m)
            if (l->SYORI_KBN == QLatin1String("1"))
                m_inf->append({l->MEISAI_CD, l->HYOJI_MNY, {}});
}

void StandInGoods::FieldClear()
{
    m_code->clear();
    m_mny->clear();
}

bool StandInGoods::eventFilter(QObject* watched, QEvent* event)
{
    if (!isEnter(event))
        return SlipGoodsU1::eventFilter(watched, event);
    if (watched == m_code) {
        // Enter on an empty code means that no more goods follow: the lines count as confirmed and
        // the host moves on. With a code present, entry continues in the amount field.
        if (m_code->text().trimmed().isEmpty()) {
            m_kakutei = 1;
            emit NextControl();
        } else {
            emit GoodsEdit();
            m_mny->setFocus();
        }
        return true;
    }
    // Only the code and amount fields carry this filter, so the Enter came from the amount.
    // Without a valid amount or a line collection, Enter is swallowed and the focus stays for a
    // correction.
    const auto sell = amount(m_mny->text());
    if (!sell || !m_m)
        return true;
    SaleTranLib::SaleTranC4 l;
    // Kind "1" marks a goods line; Requery lists by this value and the checkout's DenpyoCalk sums
    // by it.
    l.SYORI_KBN = QStringLiteral("1");
    l.MEISAI_CD = QStringLiteral("01");
    l.GOODS_CD = m_code->text().trimmed();
    l.GOODS_NAME = l.GOODS_CD;
    l.BC_KBN = QStringLiteral("01");
    l.QTY = 1;
    l.JTANKA = l.HYOJI_MNY = l.SELL_MNY = *sell;
    l.TAX_KBN = QStringLiteral("0");
    m_m->Add(l);
    FieldClear();
    Requery();
    // Emitted only after the line is in the collection, so a host that recomputes in its handler
    // already counts it.
    emit DenpyoCalk();
    m_code->setFocus();
    return true;
}

// ---- payment lines

StandInPay::StandInPay(QWidget* parent) : SlipPayU1(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("現金入金"), this));
    m_mny = field(this, "txtInMny", this, 9);
    row->addWidget(m_mny);
    m_zan = new QLabel(this);
    m_zan->setObjectName(QStringLiteral("lblNyukinZan"));
    row->addWidget(m_zan, 1);
    setFocusProxy(m_mny);
    // Payment starts locked; the host opens it with state 0.
    setInputState(1);
}

void StandInPay::setInputState(long state) { m_mny->setEnabled(state == 0); }

void StandInPay::setNyukinZan(Common::Currency v) { m_zan->setText(QStringLiteral("残 ") + money(v.ToLong())); }

void StandInPay::setTotal_NyukinZan(Common::Currency v) { m_totalZan = v; }

void StandInPay::Requery() {}

void StandInPay::MeisaiClr()
{
    if (!m_m)
        return;
    // Positions start at 1 and removal moves later lines down, so the loop runs from the end;
    // going forward, it would skip the line after each removed one.
    for (qint32 i = m_m->Count(); i >= 1; --i)
        if (m_m->Item(i)->SYORI_KBN == QLatin1String("3"))
            m_m->Remove(i);
}

void StandInPay::FieldClear() { m_mny->clear(); }

bool StandInPay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_mny || !isEnter(event))
        return SlipPayU1::eventFilter(watched, event);
    const QString text = m_mny->text().trimmed();
    // An empty amount leaves existing payment lines alone and just moves on. A typed amount
    // replaces them: entering 1,000 and later 3,000 leaves a single line of 3,000.
    if (!text.isEmpty()) {
        const auto paid = amount(text);
        if (!paid || !m_m)
            return true;
        MeisaiClr();
        SaleTranLib::SaleTranC4 l;
        l.SYORI_KBN = QStringLiteral("3");
        l.MEISAI_CD = QStringLiteral("71");
        l.GOODS_NAME = QStringLiteral("現金");
        l.QTY = 1;
        l.JTANKA = l.HYOJI_MNY = l.SELL_MNY = *paid;
        l.TAX_KBN = QStringLiteral("0");
        m_m->Add(l);
        // Comes before NextControl so that the host can bring the totals up to date before it
        // moves the focus.
        emit DenpyoCalk();
    }
    emit NextControl();
    return true;
}

// ---- checkout

StandInTotal::StandInTotal(QWidget* parent) : SlipTotalU1(parent)
{
    static const char* const kCaptions[6] = {"お買上額", "消費税", "合計", "入金", "残高", "現金"};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The caption order is also the field numbering: show6 fills the labels in this order, and
    // Mny(1) to Mny(6) read them back.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(kCaptions[i]), this), 0, i);
        m_fields[i] = new QLabel(this);
        m_fields[i]->setObjectName(QStringLiteral("lblMny%1").arg(i + 1));
        m_fields[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_fields[i]->setFrameShape(QFrame::Panel);
        m_fields[i]->setMinimumWidth(100);
        grid->addWidget(m_fields[i], 1, i);
    }
    grid->addWidget(new QLabel(QStringLiteral("お預り"), this), 0, 6);
    m_deposit = field(this, "txtAzukari", this, 9);
    grid->addWidget(m_deposit, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("お釣り"), this), 0, 7);
    m_change = new QLabel(this);
    m_change->setObjectName(QStringLiteral("lblOtsuri"));
    m_change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_change->setFrameShape(QFrame::Panel);
    m_change->setMinimumWidth(90);
    grid->addWidget(m_change, 1, 7);
    setFocusPolicy(Qt::StrongFocus);
    setAzukarikin_Enable(0);
}

void StandInTotal::setRegi_Link(long link)
{
    m_change->setVisible(link == 1);
}

void StandInTotal::setAzukarikin_Enable(long on)
{
    m_deposit->setEnabled(on == 1);
    // A disabled deposit field cannot take the focus, so the proxy is removed with it and the
    // control itself receives the focus.
    setFocusProxy(on == 1 ? m_deposit : nullptr);
}

void StandInTotal::setFree_Cd(int n, int v)
{
    if (n >= 1 && n <= 4)
        m_freeCd[n - 1] = v;
}

int StandInTotal::DenpyoCalk()
{
    // m_fail makes one calculation fail: the exchange resets it as it is read, so the next call
    // runs normally. Missing collections or a missing header item also give -1, before any line is
    // changed.
    if (std::exchange(m_fail, false) || !m_h || !m_m || m_h->Count() < 1)
        return -1;
    Currency goods, paid, cash, in;
    // The tax line of an earlier run goes first, as a new one is added below; otherwise each
    // recalculation would leave one more.
    for (qint32 i = m_m->Count(); i >= 1; --i)
        if (m_m->Item(i)->MEISAI_CD == QLatin1String("61"))
            m_m->Remove(i);
    for (const auto& l : *m_m) {
        if (l->SYORI_KBN == QLatin1String("1"))
            goods += l->SELL_MNY;
        else if (isPaymentLine(l->MEISAI_CD)) {
            paid += l->SELL_MNY;
            const int m = l->MEISAI_CD.toInt();
            if (m == 71)
                cash += l->SELL_MNY;
            // Each payment counts in paid, codes 71 to 79 also in the second sum, and 71 in cash
            // too. With 1,000 on code 71 and 500 on code 80, paid is 1,500 while in and cash are
            // 1,000.
            if (m >= 71 && m <= 79)
                in += l->SELL_MNY;
        }
    }
    // Tax mode 1: the amounts are net and the tax is a line of its own;
    // otherwise the tax is inside the amounts.
    Currency tax, total = goods;
    if (m_tax == 1) {
        // Goods of 1,980 give tax of 198, and total stays 1,980. No line is added when the tax is
        // zero.
        tax = Currency::FromInteger(goods.Times(0.10).Fix());
        if (!tax.IsZero()) {
            SaleTranLib::SaleTranC4 l;
            l.SYORI_KBN = QStringLiteral("2");
            l.MEISAI_CD = QStringLiteral("61");
            l.GOODS_NAME = QStringLiteral("消費税");
            l.QTY = 1;
            l.JTANKA = l.HYOJI_MNY = l.SELL_MNY = tax;
            l.TAX_KBN = QStringLiteral("0");
            m_m->Add(l);
        }
    } else {
        // Here goods of 1,980 contain tax of 1,980 * 10 / 110 = 180, leaving a total of 1,800. In
        // both modes total therefore excludes tax, and Requery can add the two.
        tax = Currency::FromInteger((goods * 10 / 110).Fix());
        total = goods - tax;
    }
    SaleTranLib::SaleTranC2& h = *m_h->Item(1);
    h.TOTAL_MNY = total;
    h.TAX_MNY = tax;
    h.INTOTAL_MNY = paid;
    h.IN_MNY = in;
    h.INCASH_MNY = cash;
    h.GYOUMU_CD = Common::BusinessKind::fromNumber(m_gyoumu).text();
    // An unset date leaves the one already in the header untouched.
    if (m_slipDate.isValid())
        h.SLIP_DATE = m_slipDate;
    if (m_planDate.isValid())
        h.PLAN_DATE = m_planDate;
    h.HANBAI_KBN = m_hanbai;
    h.TANTOU_CD = m_tanto;
    h.SALESMAN_1 = m_sales1;
    h.SALESMAN_2 = m_sales2;
    h.FREE1_STR = m_free1;
    h.FREE2_STR = m_free2;
    // Must follow the header assignments, since the display is read from the header and not from
    // the sums above.
    Requery();
    return 0;
}

void StandInTotal::Requery()
{
    if (!m_h || m_h->Count() < 1)
        return;
    const SaleTranLib::SaleTranC2& h = *m_h->Item(1);
    const long total = h.TOTAL_MNY.ToLong(), tax = h.TAX_MNY.ToLong(), in = h.INTOTAL_MNY.ToLong();
    // With total 1,980, tax 198 and 1,000 paid, the fields show 1,980, 198, 2,178, 1,000, a
    // balance of 1,178, and the cash amount.
    show6({total, tax, total + tax, in, total + tax - in, h.INCASH_MNY.ToLong()});
}

void StandInTotal::Requery2(long t0, long t1, long t2, long t3, long t4, long t5) { show6({t0, t1, t2, t3, t4, t5}); }

void StandInTotal::show6(const std::array<long, 6>& v)
{
    for (int i = 0; i < 6; ++i)
        m_fields[i]->setText(money(v[i]));
}

long StandInTotal::Mny(int n) const
{
    // Values come from the displayed text, so they follow Requery2 and restore_kaikei as well; a
    // cleared field reads as 0.
    auto value = [](const QString& t) { return t.trimmed().remove(QLatin1Char(',')).toLong(); };
    if (n >= 1 && n <= 6)
        return value(m_fields[n - 1]->text());
    if (n == 7)
        return value(m_deposit->text());
    // Change is the deposit less the cash amount in field 6: 5,000 against 2,178 gives 2,822. It
    // is negative when the deposit is too small.
    if (n == 8)
        return value(m_deposit->text()) - Mny(6);
    return 0;
}

void StandInTotal::backup_kaikei()
{
    m_backup.clear();
    for (QLabel* f : m_fields)
        m_backup << f->text();
    // The deposit and the change follow the six amounts, making the eight entries that
    // restore_kaikei expects in this order.
    m_backup << m_deposit->text() << m_change->text();
}

void StandInTotal::restore_kaikei()
{
    // Without a backup nothing is changed. The backup is kept after use, so it can be restored
    // again.
    if (m_backup.size() != 8)
        return;
    for (int i = 0; i < 6; ++i)
        m_fields[i]->setText(m_backup[i]);
    m_deposit->setText(m_backup[6]);
    m_change->setText(m_backup[7]);
}

void StandInTotal::format_kaikei()
{
    for (QLabel* f : m_fields)
        f->clear();
    m_deposit->clear();
    m_change->clear();
}

bool StandInTotal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_deposit && isEnter(event)) {
        m_change->setText(money(Mny(8)));
        return true;
    }
    // Entering the deposit field sets the function keys for the checkout. The event is then passed
    // on, because the field still needs it to take the focus.
    if (watched == m_deposit && event->type() == QEvent::FocusIn && m_bar) {
        m_bar->setButtonEnabled(m_updateKey, true);
        // The pages of a sale, an order or a delivery.
        if (m_gyoumu >= 1 && m_gyoumu <= 3) {
            m_bar->setButtonEnabled(10, m_nextPage);
            m_bar->setButtonEnabled(11, true);
        }
    }
    return SlipTotalU1::eventFilter(watched, event);
}

void StandInTotal::changeEvent(QEvent* event)
{
    // Enabled and holding a slip: the slip may be registered.
    if (event->type() == QEvent::EnabledChange && m_bar)
        m_bar->setButtonEnabled(m_updateKey, isEnabled());
    SlipTotalU1::changeEvent(event);
}

// ---- free items, sales category, voucher

StandInFree::StandInFree(QWidget* parent) : SlipFreeU1(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("フリー項目なし"), this));
}

StandInKind::StandInKind(QWidget* parent) : SaleKindU1(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("販売区分"), this));
    m_code = field(this, "txtHanbaiKbn", this, 2);
    m_code->setFixedWidth(40);
    row->addWidget(m_code);
    row->addStretch();
    setFocusProxy(m_code);
}

int StandInKind::Hanbai_kbn() const { return m_code->text().trimmed().toInt(); }
// Code 0 stands for no choice and is shown as an empty field, which Hanbai_kbn reads back as 0.
void StandInKind::setHanbai_kbn(int code) { m_code->setText(code == 0 ? QString() : QString::number(code)); }
void StandInKind::Clear() { m_code->clear(); }

bool StandInKind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && isEnter(event)) {
        emit NextControl();
        return true;
    }
    return SaleKindU1::eventFilter(watched, event);
}

QStringList& StandInTicket::Printed()
{
    // One list for the whole program, created at the first call. Callers get a reference, so a
    // change made through it is seen by all of them.
    static QStringList printed;
    return printed;
}

// ---- customer header

StandInCustHeader::StandInCustHeader(QWidget* parent) : SlipCustHeader(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("伝票番号"), this), 0, 0);
    m_inq = field(this, "txtInqNo", this, 13);
    grid->addWidget(m_inq, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("フリガナ"), this), 0, 2);
    m_kana = field(this, "txtKana", this, 40);
    grid->addWidget(m_kana, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("お客様名"), this), 1, 2);
    m_kanji = field(this, "txtKanji", this, 40);
    grid->addWidget(m_kanji, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("電話番号"), this), 1, 0);
    m_tel = field(this, "txtTel", this, 15);
    grid->addWidget(m_tel, 1, 1);
    setFocusProxy(m_inq);
    reset();
}

QString StandInCustHeader::Inq_no() const { return m_inq->text().trimmed(); }
void StandInCustHeader::setInq_no(const QString& v)
{
    // The host uses this value inside a Requery or Requery2 handler to reject the number. The
    // reset empties the field, and the code that emitted the signal checks for that afterwards.
    if (v == QLatin1String("--1")) {
        reset();
        return;
    }
    m_inq->setText(v);
}
QString StandInCustHeader::Kana_name() const { return m_kana->text(); }
void StandInCustHeader::setKana_name(const QString& v) { m_kana->setText(v); }
QString StandInCustHeader::Kanji_name() const { return m_kanji->text(); }
void StandInCustHeader::setKanji_name(const QString& v) { m_kanji->setText(v); }
QString StandInCustHeader::Tel_no() const { return m_tel->text(); }
void StandInCustHeader::setTel_no(const QString& v) { m_tel->setText(v); }
QString StandInCustHeader::Gyoumu_cd() const { return Common::BusinessKind::fromNumber(m_gyoumu).text(); }

void StandInCustHeader::reset()
{
    for (QLineEdit* e : {m_inq, m_kana, m_kanji, m_tel})
        e->clear();
    // Entry restarts at the slip number: only that field is open until prob_event reverses the
    // locks.
    m_inq->setEnabled(true);
    for (QLineEdit* e : {m_kana, m_kanji, m_tel})
        e->setEnabled(false);
    m_main.clear();
    m_cubsUniqKey = 0;
}

void StandInCustHeader::Screen_Init(bool clear)
{
    if (clear)
        reset();
}

void StandInCustHeader::prob_event()
{
    m_inq->setEnabled(false);
    for (QLineEdit* e : {m_kana, m_kanji, m_tel})
        e->setEnabled(true);
}

void StandInCustHeader::changeEvent(QEvent* event)
{
    SlipCustHeader::changeEvent(event);
}

// Enter in the slip number: a new slip draws its number; the number is
// locked for this terminal before the slip is taken up (a number another
// terminal holds starts the entry again).
void StandInCustHeader::inqEnter()
{
    emit fmkaikei();
    if (m_syori < 0 || m_syori > 2)
        return;
    QString number = Inq_no();
    if (number.isEmpty()) {
        // Only mode 0 may start without a number and draws one; modes 1 and 2 need a typed number.
        // A number typed in mode 0 is used as it stands.
        if (m_syori != 0)
            return;
        Outside::SysValues values;
        values.NewInqNo(number);
    }
    Outside::RecordLock lock;
    if (lock.LockRecord(QStringLiteral("DENPYO"), number) == Outside::RecordLock::LockedElsewhere) {
        reset();
        return;
    }
    m_inq->setText(number);
    // The header gets the number before Requery is emitted, so the host's handler already finds it
    // there.
    if (m_h && m_h->Count() > 0)
        m_h->Item(1)->INQ_NO = number;
    if (m_syori != 0) {
        emit Requery();
        // An empty number after the signal means that the host dropped it; going on would open the
        // customer fields without a slip.
        if (Inq_no().isEmpty())
            return;
    }
    // The fields must be enabled first, as a disabled field would not accept the focus set next.
    prob_event();
    m_kana->setFocus();
}

bool StandInCustHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (!isEnter(event))
        return SlipCustHeader::eventFilter(watched, event);
    if (watched == m_inq) {
        inqEnter();
    } else if (watched == m_kana) {
        m_kanji->setFocus();
    } else if (watched == m_kanji) {
        m_tel->setFocus();
    } else if (watched == m_tel) {
        emit Requery2();
        // The host may have dropped the number in its Requery2 handler; then the entry has been
        // reset and NextTantou must not follow.
        if (Inq_no().isEmpty())
            return true;
        emit NextTantou();
    }
    return true;
}

} // namespace SlipControlsApi
