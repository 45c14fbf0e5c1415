/*
 * Runs the reception screen: lays out the fields, filters typing, checks fields as they are left
 * and saves the reception. Keys reach a field through eventFilter, which refuses characters in
 * filterChar or hands Enter to onEnter; a field losing the focus goes through leaveRefused, and
 * both use the same prf_ checks. A slip or save key runs keyClick, keyAction, prf_InputCheck and
 * then runSave, whose PrfExec writes, prints, posts and exports in one transaction. Three flags
 * keep these paths apart: m_checking stops one check from starting another, m_saving holds off
 * input and closing, and m_unloaded marks the end.
 */
#include "ReceptionF1.h"

#include "MasterCtlU4.h"
#include "ReceptionRecords.h"

#include "Ado.h"
#include "CaretHome.h"
#include "ChoiceList.h"
#include "ComError.h"
#include "Conversions.h"
#include "Diopside.h"
#include "Era.h"
#include "InputFieldU3.h"
#include "Kana.h"
#include "KeyCodes.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "Rhodonite.h"
#include "SelectOnEntry.h"
#include "Sjis.h"
#include "TableCatalogue.h"
#include "TextGate.h"
#include "Trim.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <utility>

namespace ReceptionLib {

namespace {

constexpr int kWidth = 15360, kHeight = 11520;

// The characters the reception's kana column holds.
int kanaChars()
{
    static const int n = ShopSchema::Table(QStringLiteral("URECEPT")).Find(QStringLiteral("RC_KNAME"))->length;
    return n;
}

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }
QString nowTime() { return QTime::currentTime().toString(QStringLiteral("hh:mm")); }

// The whole text as the field shows it: the birth date's mask with its
// prompt characters too.
void selectAll(QLineEdit* e)
{
    e->setSelection(0, int(e->displayText().size()));
}

// Accepts ASCII 0 to 9 only; QChar::isDigit would also let full-width digits through. An empty
// string is no number, so a blank part of the birth date fails here.
bool isDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

ReceptionF1::ReceptionF1(ReceptionH1& module, ReceptionParts parts, QWidget* parent)
    : Platform::Screen(QStringLiteral("ReceptionF1"), kWidth, kHeight, parent)
    , m(module)
    , m_parts(std::move(parts))
{
    keyBar()->setObjectName(QStringLiteral("FuncKeyBar"));
    m_sys = CreateObject<SysCommon::SysCommonC1>(kSysCommonC1);
    m_slip = m_parts.visitSlip();
    // familyTotals may be missing from the parts; m_family then stays empty and key 6 does
    // nothing.
    if (m_parts.familyTotals)
        m_family = m_parts.familyTotals();
    m_visit = m_parts.lastVisitInfo();
    Timer1.setInterval(1000);
    // This connection is made before the one in waitOneTick, and Qt calls slots in the order they
    // were connected: m_elapsed is already true when the waiting loop is told to quit.
    connect(&Timer1, &QTimer::timeout, this, [this] { m_elapsed = true; });
    // Holds off the clerk's input while a save runs (see inputBlocked).
    qApp->installEventFilter(this);
    buildControls();
    move(0, 0);
}

ReceptionF1::~ReceptionF1()
{
    // The filter sits on the whole application, so eventFilter sees the events of other objects
    // too and has to test which one is meant. It is taken off here, before the members it uses are
    // gone.
    qApp->removeEventFilter(this);
}

QString ReceptionF1::title() const { return keyBar()->gyoumu(); }

int ReceptionF1::msg(const QString& code, const QVariant& buttons)
{
    return m_sys->MSGDSP(code, buttons, title());
}

// Lays the screen out in twips and registers the fields for the key handling: edit and combo enter
// each field in m_keyed, without which eventFilter gives it neither Enter nor a character filter,
// and combo also maps the popup view back to its list in m_listOf.
void ReceptionF1::buildControls()
{
    Platform::FuncKeyBar* bar = keyBar();
    setKeys({{1, QStringLiteral("01 更新")}, {2, QStringLiteral("02 表示メ")}, {3, QStringLiteral("03 表示コ")},
             {4, QStringLiteral("04 参照")}, {6, QStringLiteral("06 家族累計")}, {7, QStringLiteral("07 発行メ")},
             {8, QStringLiteral("08 発行コ")}, {9, QStringLiteral("09 発行ﾒ&ｺ")}, {12, QStringLiteral("12 終了")}});
    enableKeys({1, 2, 3, 7, 8, 9, 12});
    const int top = Platform::PixelsToTwips(bar->height()) + 180;

    QFont entry(QStringLiteral("IPAGothic"));
    entry.setPointSize(12);
    setFont(entry);

    auto frame = [this](const QString& name, int left, int t, int w, int h) {
        auto* f = place(new QFrame, this, name, left, t, w, h);
        f->setFrameShape(QFrame::StyledPanel);
        return f;
    };
    auto caption = [this](QWidget* parent, const QString& name, const QString& text, int left, int t, int w) {
        auto* l = place(new QLabel(text), parent, name, left, t, w, 420);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto edit = [this](QWidget* parent, const QString& name, int left, int t, int w) {
        auto* e = place(new QLineEdit, parent, name, left, t, w, 420);
        m_keyed.insert(e);
        return e;
    };
    auto combo = [this](QWidget* parent, const QString& name, int left, int t, int w) {
        auto* c = place(new Platform::ChoiceList, parent, name, left, t, w, 420);
        m_keyed.insert(c);
        m_listOf.insert(c->view(), c);
        return c;
    };

    const int left = 600, width = 14160, capW = 2100, fx = 2300;
    // Customer block.
    QFrame* fraCustom = frame(QStringLiteral("fraCustom"), left, top, width, 4500);
    // The caption always shows; the number beside it only for an existing
    // reception (the entry class shows it).
    lblDenpyoCap = caption(fraCustom, QStringLiteral("lblDenpyoCap"), QStringLiteral("伝票番号"), 8400, 120, 1500);
    lbl_DenpyoNo = place(new QLabel, fraCustom, QStringLiteral("lbl_DenpyoNo"), 10000, 120, 3000, 420);
    lbl_DenpyoNo->setFrameShape(QFrame::Panel);
    lbl_DenpyoNo->setFrameShadow(QFrame::Sunken);
    lbl_DenpyoNo->setVisible(false);
    caption(fraCustom, QStringLiteral("lblCustomCap"), QStringLiteral("顧客番号"), 120, 120, capW);
    lblCustom = place(new QLabel, fraCustom, QStringLiteral("lblCustom"), fx, 120, 2400, 420);
    lblCustom->setFrameShape(QFrame::Panel);
    lblCustom->setFrameShadow(QFrame::Sunken);
    caption(fraCustom, QStringLiteral("lblKanaCap"), QStringLiteral("フリガナ"), 120, 660, capW);
    txtKana = edit(fraCustom, QStringLiteral("txtKana"), fx, 660, 5200);
    caption(fraCustom, QStringLiteral("lblNameCap"), QStringLiteral("氏　名"), 120, 1140, capW);
    txtName = edit(fraCustom, QStringLiteral("txtName"), fx, 1140, 5200);
    place(new QLabel(QStringLiteral("様")), fraCustom, QStringLiteral("lblSama"), fx + 5260, 1140, 400, 420);
    caption(fraCustom, QStringLiteral("lblSexCap"), QStringLiteral("性　別"), 8000, 1140, 1500);
    cmbSex = combo(fraCustom, QStringLiteral("cmbSex"), 9600, 1140, 1500);
    // The order is part of the stored data: values() saves the position plus one, so 男性 is 1, 女性
    // is 2 and no choice is 0.
    cmbSex->addItems({QStringLiteral("男性"), QStringLiteral("女性")});
    caption(fraCustom, QStringLiteral("lblBirthCap"), QStringLiteral("お誕生日"), 120, 1620, capW);
    cmbGengo = combo(fraCustom, QStringLiteral("cmbGengo"), fx, 1620, 1300);
    cmbGengo->addItems({QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"), QStringLiteral("大正"),
                        QStringLiteral("明治")});
    txtBirth = edit(fraCustom, QStringLiteral("txtBirth"), fx + 1360, 1620, 2200);
    // Year, month and day take two digits each at positions 0, 3 and 6, where prf_BirthCheck cuts
    // them out again; a change to the mask has to be made there as well.
    txtBirth->setInputMask(QStringLiteral("99年99月99日;_"));
    Platform::CaretHomeWhenEmptied(txtBirth);
    lblAge = place(new QLabel, fraCustom, QStringLiteral("lblAge"), fx + 3640, 1620, 900, 420);
    caption(fraCustom, QStringLiteral("lblTelCap"), QStringLiteral("電話番号（自宅）"), 120, 2100, capW);
    txtTel = edit(fraCustom, QStringLiteral("txtTel"), fx, 2100, 2600);
    txtTel->setMaxLength(14);
    caption(fraCustom, QStringLiteral("lblKeitaiCap"), QStringLiteral("　　　　（携帯）"), 120, 2580, capW);
    txtKeitai = edit(fraCustom, QStringLiteral("txtKeitai"), fx, 2580, 2600);
    txtKeitai->setMaxLength(14);
    caption(fraCustom, QStringLiteral("lblCntTelCap"), QStringLiteral("　　　　（連絡先）"), 120, 3060, capW);
    txtCntTel = edit(fraCustom, QStringLiteral("txtCntTel"), fx, 3060, 2600);
    txtCntTel->setMaxLength(14);
    lblCntCls = caption(fraCustom, QStringLiteral("lblCntCls"), QStringLiteral("連絡先区分"), 5100, 3060, 1500);
    cmbCntCls = combo(fraCustom, QStringLiteral("cmbCntCls"), 6700, 3060, 2400);
    lblCntRmks = caption(fraCustom, QStringLiteral("lblCntRmks"), QStringLiteral("連絡先備考"), 5100, 3540, 1500);
    txtCntRmks = edit(fraCustom, QStringLiteral("txtCntRmks"), 6700, 3540, 4400);
    for (QWidget* w : {static_cast<QWidget*>(lblCntCls), static_cast<QWidget*>(cmbCntCls),
                       static_cast<QWidget*>(lblCntRmks), static_cast<QWidget*>(txtCntRmks)})
        w->setVisible(false);

    // Planned visit block.
    const int t2 = top + 4620;
    // Each block starts 120 twips below the one above it: 4500 + 120 = 4620 for this one, 1080 +
    // 120 = 1200 for the next two.
    QFrame* fraYotei = frame(QStringLiteral("fraYotei"), left, t2, width, 1080);
    yoteiCaptions << caption(fraYotei, QStringLiteral("lblYoteiDT"), QStringLiteral("来店予定日"), 120, 300, capW);
    txtYoteiDT = place(new InputFieldCtl::InputFieldU3, fraYotei, QStringLiteral("txtYoteiDT"), fx, 300, 1900, 420);
    yoteiCaptions << caption(fraYotei, QStringLiteral("lblYoteiTM"), QStringLiteral("来店予定時間"), 4300, 300, 1800);
    txtYoteiTM = edit(fraYotei, QStringLiteral("txtYoteiTM"), 6200, 300, 1000);
    txtYoteiTM->setMaxLength(5);
    yoteiCaptions << caption(fraYotei, QStringLiteral("lblYTanto"), QStringLiteral("予約担当者"), 7400, 300, 1600);
    txtYTanto = place(new MasterCtlU4, fraYotei, QStringLiteral("txtYTanto"), 9100, 300, 4800, 420);

    // Visit block.
    const int t3 = t2 + 1200;
    QFrame* fraRaiten = frame(QStringLiteral("fraRaiten"), left, t3, width, 1080);
    raitenCaptions << caption(fraRaiten, QStringLiteral("lblRaitenDT"), QStringLiteral("来店日"), 120, 300, capW);
    txtRaitenDT = place(new InputFieldCtl::InputFieldU3, fraRaiten, QStringLiteral("txtRaitenDT"), fx, 300, 1900, 420);
    raitenCaptions << caption(fraRaiten, QStringLiteral("lblRaitenTM"), QStringLiteral("来店時間"), 4300, 300, 1800);
    txtRaitenTM = edit(fraRaiten, QStringLiteral("txtRaitenTM"), 6200, 300, 1000);
    raitenCaptions << caption(fraRaiten, QStringLiteral("lblTanto"), QStringLiteral("担当者"), 7400, 300, 1600);
    txtTanto = place(new MasterCtlU4, fraRaiten, QStringLiteral("txtTanto"), 9100, 300, 4800, 420);

    // Remark block.
    const int t4 = t3 + 1200;
    QFrame* fraRemarks = frame(QStringLiteral("fraRemarks"), left, t4, width, 900);
    caption(fraRemarks, QStringLiteral("lblRemarks"), QStringLiteral("備　考"), 120, 240, capW);
    txtRemarks = edit(fraRemarks, QStringLiteral("txtRemarks"), fx, 240, 11600);

    for (auto* d : {txtYoteiDT, txtRaitenDT}) {
        d->setFont(entry);
        on(d, &InputFieldCtl::FieldBase::KeyDown, d->objectName() + QStringLiteral("_KeyDown"),
           [this, d](int& keyCode, int&) {
               if (keyCode == Platform::vkReturn)
                   onEnter(d);
           });
    }
    for (auto* s : {txtYTanto, txtTanto}) {
        // Keys arrive at the box inside the staff control, so the box is registered; eventFilter
        // turns it back into the control for onEnter.
        m_keyed.insert(s->box());
        s->setConnection(m.cn.get());
    }
    on(txtCntTel, &QLineEdit::textChanged, QStringLiteral("txtCntTel_Change"), [this](const QString&) { txtCntTel_Change(); });

    // Text that arrives other than by a typed key meets the key filters
    // below: the byte-limited texts and the kana take a paste as far as
    // typing would, the phones and times all of it or nothing. The name
    // hands the reading of what the input method commits to the kana.
    using InputFieldCtl::PasteRule;
    using InputFieldCtl::TextGate;
    for (QLineEdit* e : {txtName, txtKana, txtCntRmks, txtRemarks})
        TextGate::Put(e, PasteRule::asTyped);
    for (QLineEdit* e : {txtTel, txtKeitai, txtCntTel, txtYoteiTM, txtRaitenTM})
        TextGate::Put(e, PasteRule::whole);
    connect(TextGate::Of(txtName), &TextGate::committed, this,
            [this](const QString&, const QString& reading) { nameCommitted(reading); });

    // Enter and Tab go through the fields in one order.
    const QList<QWidget*> order{txtName, txtKana, cmbSex, cmbGengo, txtBirth, txtTel, txtKeitai, txtCntTel, cmbCntCls,
                                txtCntRmks, txtYoteiDT, txtYoteiTM, txtYTanto, txtRaitenDT, txtRaitenTM, txtTanto,
                                txtRemarks};
    setEntryOrder(order);
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// displayText keeps the prompt characters, so an untouched mask can be compared with EmptyBirth()
// and each part stays at its fixed position; text() would drop the blanks.
QString ReceptionF1::birthText() const { return txtBirth->displayText(); }

void ReceptionF1::setBirthText(const QString& text)
{
    if (text == EmptyBirth())
        txtBirth->clear();
    else
        txtBirth->setText(text);
}

// findText gives -1 when the entry is missing, which leaves nothing chosen; formActivate then
// falls back to the first entry.
void ReceptionF1::prs_SexDefault()
{
    cmbSex->setCurrentIndex(-1);
    cmbSex->setCurrentIndex(cmbSex->findText(QStringLiteral("男性")));
}

// --- Activation, unload -------------------------------------------------

void ReceptionF1::showEvent(QShowEvent* event)
{
    Platform::Screen::showEvent(event);
    // Restored from the task bar: no activation, the clerk goes on in the
    // field he left.
    if (event->spontaneous())
        return;
    enableKey(4, false);
    formActivate();
}

// Sets key 6, the starting field and a sex. Key 6 works only with a customer. A new visitor starts
// at the name, a registered customer or a change at the date the menu uses; a reservation becoming
// a visit gets no focus from here.
void ReceptionF1::formActivate()
{
    enableKey(6, m.doUnique != 0);
    if (m.inMode == modeVisitor) {
        // A sex the clerk chose stays when the screen comes back, from a
        // preview not printed for instance: only none chosen gets the default.
        if (cmbSex->currentIndex() < 0)
            prs_SexDefault();
        focusOn(txtName);
    } else if (m.inMode == modeCustomer || m.inMode == modeChange) {
        focusOn(m.inMenu == menuReserve ? static_cast<QWidget*>(txtYoteiDT) : static_cast<QWidget*>(txtRaitenDT));
    }
    if (cmbSex->currentIndex() < 0)
        cmbSex->setCurrentIndex(0);
}

// Back from another window of the program (a preview, ...): the steps
// again, after the save when one runs. A message box is no window of its
// own to the screen: the checks put the focus where the clerk goes on after
// their box, and coming back from one, or from another program, changes
// nothing.
void ReceptionF1::activatedAgain()
{
    if (m_saving)
        m_activatePending = true;
    else
        formActivate();
}

// Closing during a save is refused, because it would take the connection away from the open
// transaction. runSave therefore clears m_saving before it calls close().
void ReceptionF1::closeEvent(QCloseEvent* event)
{
    if (m_saving) {
        event->ignore();
        return;
    }
    unloadScreen();
    event->accept();
}

// Acts once, however often the screen is closed. The connection is closed before Unloaded goes
// out, so a caller that reacts to ShowEnd finds the database work finished.
void ReceptionF1::unloadScreen()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m.prs_DBclose();
    emit Unloaded();
}

// --- Keys ---------------------------------------------------------------

bool ReceptionF1::inputBlocked(QObject* watched, QEvent* event) const
{
    if (!m_saving)
        return false;
    // waitOneTick runs an event loop inside the save, so keys and clicks would otherwise be
    // delivered in the middle of the transaction. Paint, timer and other events still pass.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    // isAncestorOf holds only within the same window, so a message box or preview opened during
    // the save still takes the clerk's answer.
    auto* w = qobject_cast<QWidget*>(watched);
    return w && (w == this || isAncestorOf(w));
}

bool ReceptionF1::eventFilter(QObject* watched, QEvent* event)
{
    if (inputBlocked(watched, event))
        return true;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // A click on a choice field first moves the focus there; when the
        // field left refused to be left, the click does nothing (its list
        // stays closed). (The wheel turns only the list the clerk is in, as
        // on every choice list.)
        for (QWidget* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            auto* combo = qobject_cast<QComboBox*>(w);
            if (combo && m_keyed.contains(combo)) {
                if (focusWidget() != combo)
                    return true;
                break;
            }
            if (w == this)
                break;
        }
    }
    if (event->type() == QEvent::KeyPress && m_listOf.contains(watched)) {
        // The open list is part of its field: Enter there takes the entry
        // arrowed to and is the field's Enter.
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
            return Platform::Screen::eventFilter(watched, event);
        QComboBox* combo = m_listOf.value(watched);
        const int row = combo->view()->currentIndex().row();
        if (row >= 0 && row != combo->currentIndex()) {
            // setCurrentIndex does not send activated, so it is sent by hand for an entry newly
            // taken; Enter on the entry already chosen changes nothing and only moves on.
            combo->setCurrentIndex(row);
            emit combo->activated(row);
        }
        combo->hidePopup();
        guard(combo->objectName() + QStringLiteral("_KeyDown"), [&] { onEnter(combo); });
        return true;
    }
    if (event->type() != QEvent::KeyPress || !m_keyed.contains(watched))
        return Platform::Screen::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    QWidget* field = qobject_cast<QWidget*>(watched);
    if (field == txtYTanto->box())
        field = txtYTanto;
    else if (field == txtTanto->box())
        field = txtTanto;
    // Enter does its work with Shift, Ctrl or Alt held as well.
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        bool done = false;
        guard(field->objectName() + QStringLiteral("_KeyDown"), [&] {
            onEnter(field);
            done = true;
        });
        Q_UNUSED(done);
        return true;
    }
    const QString text = ke->text();
    // Control characters and Backspace go on to the field: Ctrl+V gives a character below the
    // space and so reaches the field, where the TextGate judges the pasted text.
    if (text.isEmpty() || text.at(0) < QLatin1Char(' ') || ke->key() == Qt::Key_Backspace)
        return false;
    return filterChar(field, text);
}

// True when the typed text is refused.
bool ReceptionF1::filterChar(QWidget* field, const QString& text)
{
    // Typed text replaces the selection, so the selected bytes are taken off. With the name at its
    // 24 bytes, a 2-byte character gives 26 and is refused; with 4 of those bytes selected it
    // gives 22 and is taken.
    auto byteLimited = [&](QLineEdit* e, int limit) {
        const int sel = Common::LenB(e->selectedText());
        return Common::LenB(e->text()) + Common::LenB(text) - sel > limit;
    };
    if (field == txtName)
        return byteLimited(txtName, 24);
    if (field == txtCntRmks)
        return byteLimited(txtCntRmks, 20);
    if (field == txtRemarks)
        return byteLimited(txtRemarks, 60);
    if (field == txtKana) {
        // The kana is kept as the kana check writes it back, half-width
        // katakana (a voiced kana takes two characters): it may not grow
        // past the characters its column holds.
        auto written = [](const QString& t) { return int(Common::ToNarrow(Common::ToKatakana(t)).size()); };
        return written(txtKana->text()) - written(txtKana->selectedText()) + written(text) > kanaChars();
    }
    const bool phone = field == txtTel || field == txtKeitai || field == txtCntTel;
    const bool time = field == txtYoteiTM || field == txtRaitenTM;
    if (phone || time) {
        // One event can bring several characters, and a single wrong one refuses them all: 12a is
        // refused whole, while 12- passes for a phone but not for a time.
        for (QChar c : text) {
            const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (phone && c == QLatin1Char('-')) ||
                            (time && c == QLatin1Char(':'));
            if (!ok)
                return true;
        }
    }
    return false;
}

// The reading of a name committed through the input method goes to the end
// of the kana as the kana check writes it, as far as the kana takes it.
void ReceptionF1::nameCommitted(const QString& reading)
{
    if (reading.isEmpty() || !txtKana->isEnabled())
        return;
    // end(false) moves to the end and drops the selection, so the reading is added behind the kana
    // and does not replace part of it. Going through the gate keeps the length limit of
    // filterChar.
    txtKana->end(false);
    if (auto* gate = InputFieldCtl::TextGate::Of(txtKana))
        gate->offer(Common::ToNarrow(Common::ToKatakana(reading)), InputFieldCtl::PasteRule::asTyped);
}

void ReceptionF1::toVisitGroup()
{
    // txtYTanto stands for its whole group, which PrsFormInit disables together.
    focusOn(txtYTanto->isEnabled() ? static_cast<QWidget*>(txtYoteiDT) : static_cast<QWidget*>(txtRaitenDT));
}

// Checks the field and moves on; a check that fails leaves the focus or puts it where the
// correction starts, the era for a birth date. m_checking is set for the whole step, because
// moving the focus leads to lostFocus, which would check the same field again.
void ReceptionF1::onEnter(QWidget* field)
{
    QScopedValueRollback<bool> checking(m_checking, true);
    if (field == txtName) {
        if (prf_NameCheck() == 0) nextControl();
    } else if (field == txtKana) {
        if (prf_KanaCheck() == 0) nextControl();
    } else if (field == cmbSex || field == cmbGengo || field == cmbCntCls) {
        nextControl();
    } else if (field == txtBirth) {
        if (prf_BirthCheck() == 0) nextControl();
        else focusOn(cmbGengo);
    } else if (field == txtTel || field == txtKeitai) {
        if (prf_TelCheck(static_cast<QLineEdit*>(field)) == 0) nextControl();
    } else if (field == txtCntTel) {
        if (prf_TelCheck(txtCntTel) == 0) {
            // The contact class and remark are hidden for a short or missing contact number, so
            // Enter then passes them by and goes to the date.
            if (cmbCntCls->isVisible()) nextControl();
            else toVisitGroup();
        }
    } else if (field == txtCntRmks) {
        toVisitGroup();
    } else if (field == txtYoteiDT || field == txtRaitenDT) {
        if (dateCheck(static_cast<InputFieldCtl::InputFieldU3*>(field), false)) nextControl();
        else focusOn(field);
    } else if (field == txtYoteiTM) {
        if (prf_TimeCheck(txtYoteiTM) == 0) {
            // An empty planned time becomes the present time at once; an empty visit time is let
            // through here and filled by prf_InputCheck at the save.
            if (Common::Trim(txtYoteiTM->text()).isEmpty()) txtYoteiTM->setText(nowTime());
            nextControl();
        }
    } else if (field == txtRaitenTM) {
        if (prf_TimeCheck(txtRaitenTM) == 0) nextControl();
    } else if (field == txtYTanto || field == txtTanto) {
        if (prf_TantoCheck(static_cast<MasterCtlU4*>(field)) == 0) focusOn(txtRemarks);
    }
    // txtRemarks: nothing follows it, the focus stays.
}

// An empty date becomes today; a date that is none shows 31006.
bool ReceptionF1::dateCheck(InputFieldCtl::InputFieldU3* field, bool selectOnFail)
{
    if (Common::Trim(field->Text()).isEmpty()) {
        field->setText(today());
        return true;
    }
    if (field->DateCHK(field->Text()))
        return true;
    msg(QStringLiteral("31006"));
    // prf_InputCheck asks for the focus and the selection here; onEnter and leaveRefused pass
    // false and put the focus back themselves.
    if (selectOnFail) {
        focusOn(field);
        field->setSelStart(0);
        field->setSelLength(field->MaxLength());
    }
    return false;
}

void ReceptionF1::gotFocus(QWidget* field)
{
    if (field == txtYTanto || field == txtTanto) {
        // Key 4 opens the staff list, so it comes on with the focus and goes off again in
        // lostFocus.
        enableKey(4, true);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(field))
        Platform::SelectOnEntry(e, [e] { selectAll(e); });
}

// leaveRefused stands first in the condition because it does the checking for the other fields as
// well; tested after the staff comparison it would run for staff fields only.
void ReceptionF1::lostFocus(QWidget* field)
{
    // A staff field whose check keeps the focus keeps key 4 too.
    if (!leaveRefused(field) && (field == txtYTanto || field == txtTanto))
        enableKey(4, false);
}

// Checks the field being left and, if it fails, puts the focus back and returns true. Nothing is
// checked during a save, after unloading or while another check runs.
bool ReceptionF1::leaveRefused(QWidget* field)
{
    if (m_saving || m_unloaded || m_checking)
        return false;
    // A check's own message and focus do not check the field they leave.
    QScopedValueRollback<bool> checking(m_checking, true);
    // Only a move inside the screen checks the field left.
    QWidget* now = QApplication::focusWidget();
    if (!now || now->window() != window())
        return false;
    // Going back from the kana to the name, or from the birth date to the
    // era, checks nothing.
    if ((field == txtKana && (now == txtName || txtName->isAncestorOf(now))) || (field == txtBirth && now == cmbGengo))
        return false;
    bool failed = false;
    if (field == txtName) failed = prf_NameCheck() != 0;
    else if (field == txtKana) failed = prf_KanaCheck() != 0;
    else if (field == txtBirth) failed = prf_BirthCheck() != 0;
    else if (field == txtTel || field == txtKeitai || field == txtCntTel)
        failed = prf_TelCheck(static_cast<QLineEdit*>(field)) != 0;
    else if (field == txtYoteiDT || field == txtRaitenDT)
        failed = !dateCheck(static_cast<InputFieldCtl::InputFieldU3*>(field), false);
    else if (field == txtYoteiTM) {
        failed = prf_TimeCheck(txtYoteiTM) != 0;
        if (!failed && Common::Trim(txtYoteiTM->text()).isEmpty())
            txtYoteiTM->setText(nowTime());
    } else if (field == txtYTanto || field == txtTanto)
        failed = prf_TantoCheck(static_cast<MasterCtlU4*>(field)) != 0;
    if (failed)
        focusOn(field);
    return failed;
}

// Runs on each change of the text, typed or set by code, so the contact class and remark follow
// the number: 123 hides them, 1234 shows them. values() reports their state in connectShown.
void ReceptionF1::txtCntTel_Change()
{
    const bool shown = ReceptionH1::puf_AnsiLenB(Common::Trim(txtCntTel->text())) >= 4;
    for (QWidget* w : {static_cast<QWidget*>(lblCntCls), static_cast<QWidget*>(cmbCntCls),
                       static_cast<QWidget*>(lblCntRmks), static_cast<QWidget*>(txtCntRmks)})
        w->setVisible(shown);
}

// --- Field checks -------------------------------------------------------

int ReceptionF1::prf_NameCheck()
{
    // An empty name is accepted. For menu 2 it becomes 上 with the kana ｳｴ, a pair that both checks
    // exempt from the rule that a space must part the two halves of a name.
    if (txtName->text().isEmpty()) {
        if (m.inMenu == menuVisit) {
            txtName->setText(QStringLiteral("上"));
            txtKana->setText(QStringLiteral("ｳｴ"));
        }
        return 0;
    }
    txtName->setText(Common::ToWide(txtName->text()));
    const QString name = txtName->text();
    if (!Common::Trim(name).contains(QStringLiteral("　")) && name != QStringLiteral("上")) {
        msg(QStringLiteral("31212"));
        selectAll(txtName);
        return 1;
    }
    return 0;
}

int ReceptionF1::prf_KanaCheck()
{
    // Unlike the name, the kana may not be empty. prf_InputCheck therefore runs prf_NameCheck
    // first, which supplies ｳｴ for a nameless visit under menu 2.
    if (Common::Trim(txtKana->text()).isEmpty()) {
        msg(QStringLiteral("31003"));
        focusOn(txtKana);
        return 1;
    }
    txtKana->setText(Common::ToKatakana(txtKana->text()));
    txtKana->setText(Common::ToNarrow(txtKana->text()));
    const QString kana = txtKana->text();
    if (!Common::Trim(kana).contains(QLatin1Char(' ')) && kana != QStringLiteral("ｳｴ")) {
        msg(QStringLiteral("31212"));
        selectAll(txtKana);
        return 1;
    }
    return 0;
}

int ReceptionF1::prf_BirthCheck()
{
    const QString t = birthText();
    if (t == EmptyBirth()) {
        lblAge->clear();
        return 0;
    }
    // Cuts two characters and drops the prompt characters, so single digits are accepted:
    // 5_年4_月1_日 gives 5, 4 and 1 and is written back as 05年04月01日. A blank part leaves an empty
    // string, which isDigits refuses.
    auto part = [&](int from) { return t.mid(from, 2).remove(QLatin1Char('_')); };
    const QString y = part(0), mo = part(3), d = part(6);
    const QString joined = cmbGengo->currentText() + y + QStringLiteral("年") + mo + QStringLiteral("月") + d +
                           QStringLiteral("日");
    const auto parsed = isDigits(y) && isDigits(mo) && isDigits(d) ? Common::ParseEraDate(joined) : std::nullopt;
    if (parsed) {
        const QString fixed = QStringLiteral("%1年%2月%3日")
                                  .arg(y.toInt(), 2, 10, QLatin1Char('0'))
                                  .arg(mo.toInt(), 2, 10, QLatin1Char('0'))
                                  .arg(d.toInt(), 2, 10, QLatin1Char('0'));
        txtBirth->setText(fixed);
        const QDate birth = BirthDate(cmbGengo->currentText() + fixed);
        const QDate now = QDate::currentDate();
        // The date must exist and not lie in the future. Both dates are compared as yyyyMMdd text,
        // whose order is that of the calendar; today itself passes.
        if (birth.isValid() && birth.toString(QStringLiteral("yyyyMMdd")) <= now.toString(QStringLiteral("yyyyMMdd"))) {
            lblAge->setText(QString::number(AgeOn(birth, now)) + QStringLiteral("才"));
            return 0;
        }
    }
    msg(QStringLiteral("31208"));
    lblAge->clear();
    return -1;
}

int ReceptionF1::prf_TelCheck(QLineEdit* field)
{
    const QString t = Common::Trim(field->text());
    if (t.isEmpty())
        return 0;
    // Needs four characters, the last four free of hyphens: 123 and 12-34 (last four 2-34) are
    // refused, 12-3456 passes. prf_PostReception relies on this when it passes on the last four of
    // the home number.
    if (t.size() < 4 || field->text().right(4).contains(QLatin1Char('-'))) {
        msg(QStringLiteral("31204"));
        selectAll(field);
        return -1;
    }
    return 0;
}

int ReceptionF1::prf_TimeCheck(QLineEdit* field)
{
    const QString t = Common::Trim(field->text());
    if (t.isEmpty())
        return 0;
    auto in = [](const QString& s, const char* lo, const char* hi) {
        return s >= QLatin1String(lo) && s <= QLatin1String(hi);
    };
    const bool numeric = Common::IsNumeric(t);
    QString value;
    // 930 takes this first form and becomes 09:30; 0930 and 1345 take the second, 9:30 the third
    // and 09:30 the last. 960 and 2400 fit none, for 60 is past 59 and 24 past 23.
    if (t.size() == 3 && numeric && in(t.mid(1, 2), "00", "59"))
        value = QStringLiteral("0") + t.left(1) + QLatin1Char(':') + t.mid(1, 2);
    else if (t.size() == 4 && numeric && in(t.left(2), "00", "23") && in(t.mid(2, 2), "00", "59"))
        value = t.left(2) + QLatin1Char(':') + t.mid(2, 2);
    else if (t.size() == 4 && !numeric && Common::IsNumeric(t.left(1)) && t.at(1) == QLatin1Char(':') &&
             Common::IsNumeric(t.mid(2, 2)) && t.mid(2, 2) <= QLatin1String("59"))
        value = QStringLiteral("0") + t.left(1) + t.mid(1, 3);
    else if (t.size() == 5 && !numeric && Common::IsNumeric(t.left(2)) && t.at(2) == QLatin1Char(':') &&
             Common::IsNumeric(t.mid(3, 2)) && in(t.left(2), "00", "23") && in(t.mid(3, 2), "00", "59"))
        value = t;
    if (value.isEmpty()) {
        msg(QStringLiteral("31007"));
        selectAll(field);
        return -1;
    }
    // A leading zero is shown as a blank, so 09:30 stands as 9:30 behind one space. Checked again,
    // the trimmed 9:30 takes the third form and gives the same value, so repeated checks do not
    // change it.
    field->setText(value.startsWith(QLatin1Char('0')) ? QStringLiteral(" ") + value.mid(1) : value);
    return 0;
}

int ReceptionF1::prf_TantoCheck(MasterCtlU4* field)
{
    if (field->CD_Text().isEmpty())
        return 0;
    // An empty staff code was let through above. A code not found (1) and a master that cannot be
    // read (-1) both show 31214 and hold the focus.
    if (field->CheckCode() != 0) {
        msg(QStringLiteral("31214"));
        focusOn(field);
        return -1;
    }
    return 0;
}

// Repeats the field checks before a save, because a field filled by code or never left has not
// been checked. The order is that of the screen, and the first failure ends it.
int ReceptionF1::prf_InputCheck()
{
    QScopedValueRollback<bool> checking(m_checking, true);
    try {
        if (prf_NameCheck() != 0 || prf_KanaCheck() != 0 || prf_BirthCheck() != 0 || prf_TelCheck(txtTel) != 0 ||
            prf_TelCheck(txtKeitai) != 0 || prf_TelCheck(txtCntTel) != 0)
            return -1;
        // Only the group PrsFormInit left enabled is checked; the greyed one may stay empty.
        const bool yotei = txtYoteiDT->Enabled();
        InputFieldCtl::InputFieldU3* date = yotei ? txtYoteiDT : txtRaitenDT;
        QLineEdit* time = yotei ? txtYoteiTM : txtRaitenTM;
        MasterCtlU4* staff = yotei ? txtYTanto : txtTanto;
        if (!dateCheck(date, true))
            return -1;
        if (prf_TimeCheck(time) != 0)
            return -1;
        // prf_TimeCheck lets an empty time pass, so it is filled here and the row gets a time.
        if (Common::Trim(time->text()).isEmpty())
            time->setText(nowTime());
        if (prf_TantoCheck(staff) != 0)
            return -1;
        return 0;
    } catch (const std::exception& e) {
        ShowErrorBox(e, QString());
        return -1;
    }
}

// --- Save ---------------------------------------------------------------

void ReceptionF1::keyClick(int key)
{
    if (m_saving || m_unloaded)
        return;  // no second save while one runs
    try {
        keyAction(key);
    } catch (const std::exception& e) {
        ShowErrorBox(e, QStringLiteral("ReceptionF1.FuncKeyBar_KeyClick"));
    }
}

void ReceptionF1::keyAction(int key)
{
    switch (key) {
    case 1:
        if (prf_InputCheck() != 0)
            return;
        // noConfirm is set by Show for reservations and below by the slip keys, after which key 1
        // no longer asks either until the next Show.
        if (!m.noConfirm && msg(QStringLiteral("31206"), 1) == SysCommon::vbCancel)
            return;
        m_secondHalf = false;
        runSave(1);
        break;
    case 2: case 3: case 7: case 8: case 9:
        if (prf_InputCheck() != 0)
            return;
        m.noConfirm = true;
        m_secondHalf = false;
        runSave(key);
        break;
    case 4:
        if (lastControl() == txtTanto || lastControl() == txtYTanto)
            static_cast<MasterCtlU4*>(lastControl())->SansyoList();
        break;
    case 6:
        if (m_family) {
            m_family->DBCon = m.cn.get();
            m_family->UniqueKey = Common::CustomerKey::fromDouble(m.doUnique);
            m_family->GetFamilyAMT();  // the reception does not use the answer
        }
        break;
    case 12:
        close();
        break;
    default:
        break;
    }
}

void ReceptionF1::runSave(int key)
{
    m_saving = true;
    int r = -1;
    try {
        // Key 9 is both slips as two full runs of PrfExec, 7 and then 8, each with a transaction
        // of its own; the second starts only when the first succeeded. m_secondHalf tells PrfExec
        // that the first run is done.
        if (key == 9) {
            r = PrfExec(7);
            if (r == 0) {
                m_secondHalf = true;
                r = PrfExec(8);
            }
        } else {
            r = PrfExec(key);
        }
    } catch (...) {
        // The flags are cleared before the exception goes on to keyClick; with m_saving left on,
        // the screen would take no input and refuse to close.
        m_saving = false;
        m_activatePending = false;
        throw;
    }
    m_saving = false;
    const bool activated = std::exchange(m_activatePending, false);
    // m_saving is off by now, or closeEvent would refuse. A failed save leaves the screen open,
    // and an activation held back meanwhile is made up for.
    if (r == 0)
        close();
    else if (activated)
        formActivate();
}

ReceptionValues ReceptionF1::values() const
{
    ReceptionValues v;
    v.store = m.stTenpo;
    v.unique = m.doUnique;
    v.customNo = lblCustom->text();
    v.menu = m.inMenu;
    v.mode = m.inMode;
    v.kana = txtKana->text();
    v.name = txtName->text();
    v.sex = cmbSex->currentIndex() + 1;
    v.birth = birthText() == EmptyBirth() ? QString() : cmbGengo->currentText() + birthText();
    v.tel = txtTel->text();
    v.carryTel = txtKeitai->text();
    v.connectTel = txtCntTel->text();
    // isVisibleTo asks whether the list itself was hidden; isVisible would also be false while the
    // whole screen is hidden.
    v.connectShown = cmbCntCls->isVisibleTo(const_cast<ReceptionF1*>(this));
    v.connectCls = cmbCntCls->currentIndex() >= 0 ? cmbCntCls->currentData().toInt() : 0;
    v.connectRmks = txtCntRmks->text();
    v.rsvDate = txtYoteiDT->Text();
    v.rsvTime = txtYoteiTM->text();
    v.comeDate = txtRaitenDT->Text();
    v.comeTime = txtRaitenTM->text();
    v.rsvClark = txtYTanto->CD_Text();
    v.receptClark = txtTanto->CD_Text();
    v.remarks = txtRemarks->text();
    v.today = QDate::currentDate();
    return v;
}

// Sets the parameters anew before each print, since m_slip lives as long as the screen and could
// carry over those of the print before.
void ReceptionF1::prs_SetSlipParams(int syoriKbn, const QString& qNumber, int denpKbn, int printKbn)
{
    m_slip->setKidouKbnL(1);
    m_slip->setSyoriKbnL(syoriKbn);
    m_slip->setBarcodeKbnL(1);
    m_slip->setQNumberL(qNumber);
    m_slip->setDenpKbnL(denpKbn);
    m_slip->setStoreCodeL(m.stTenpo);
    m_slip->setUserUQKeyL(m.doUnique);
    m_slip->setOutNumberL(1);
    m_slip->setOutKbnL(1);
    m_slip->setPrintKbnL(printKbn);
    m_slip->setOutDate(txtRaitenDT->Text());
    m_slip->setDenpyoNo(QString());
}

// printKbn 1 shows a preview, 0 prints directly. False makes PrfExec roll the whole save back: a
// preview that fails or is closed unprinted gives no message here, a failed direct print shows
// 11010.
bool ReceptionF1::printSlip(int syoriKbn, const QString& no, int denpKbn, int printKbn)
{
    prs_SetSlipParams(syoriKbn, no, denpKbn, printKbn);
    // The clerk works the preview with the normal pointer; a direct print
    // is part of the save, under the hourglass until its commit.
    if (printKbn == 1)
        m_hourglass.reset();
    const long r = m_slip->RaitenDenpyoPRINT();
    if (printKbn == 1)
        // A preview stands only when it was printed from its print tool.
        return r == 0 && m_slip->PRINT_OUT() == 1;
    if (r != 0) {
        msg(QStringLiteral("11010"));
        return false;
    }
    return true;
}

// Turns a database error into -1 after showing it under 11015, so PrfExec only has to roll back.
// Other exceptions pass through to PrfExec's own catch.
long ReceptionF1::runWriter(const std::function<void(Ado::Connection& cn)>& write)
{
    try {
        write(*m.cn);
        return 0;
    } catch (const Platform::ComError& e) {
        SetErrObject(*m_sys, e, m.cn->errors());
        m_sys->DBERRDSP(QStringLiteral("11015"), m.cn->errors(), {}, QString::fromLatin1(kSource));
        return -1;
    }
}

long ReceptionF1::prf_InsertReception2(const QString& no)
{
    return runWriter([&](Ado::Connection& cn) { ReceptionRecords::InsertReception(cn, no, values(), true); });
}

long ReceptionF1::prf_UpdateReception(const QString& no)
{
    return runWriter([&](Ado::Connection& cn) { ReceptionRecords::UpdateReception(cn, no, values()); });
}

long ReceptionF1::prf_DeleteReception(const QString& no)
{
    return runWriter([&](Ado::Connection& cn) { ReceptionRecords::DeleteReception(cn, no); });
}

int ReceptionF1::slipKind(CustInfoReader& reader)
{
    // The kind is read from the row stored under stInqno, so it has to be asked for while that row
    // still exists; 0 stands for a row not read.
    return reader.ReadByInqNo(m.stInqno) == 0 ? reader.SyoriKbn() : 0;
}

// Waits one timer interval, 1000 ms, in an event loop of its own so that the screen goes on
// painting. The loop runs again if something else ends it before the tick, and the connection is
// cut afterwards because the loop object ends with this call.
void ReceptionF1::waitOneTick()
{
    m_elapsed = false;
    QEventLoop loop;
    QMetaObject::Connection c = connect(&Timer1, &QTimer::timeout, &loop, &QEventLoop::quit);
    Timer1.start();
    while (!m_elapsed)
        loop.exec();
    Timer1.stop();
    disconnect(c);
}

long ReceptionF1::prf_PostReception(const QString& inqNo)
{
    // A change and a reservation have no visit to post and answer 0. PrfExec rolls back on -1
    // without a message of its own and on 1 with message 30017; other values let the save go on.
    if (m.inMode == modeChange || m.inMenu == menuReserve)
        return 0;
    if (m_visit->GetState() == -1)
        return -1;
    m_visit->setDBConnection(m.cn.get());
    const QString tel4 = txtTel->text().right(4);
    QString visit;
    const QString comeDate = Common::Trim(txtRaitenDT->Text());
    if (Common::IsDate(comeDate))
        visit = QStringLiteral("来店日:") + comeDate + QLatin1Char(' ') + txtRaitenTM->text() + QLatin1Char(' ');
    // One number is passed on: the contact number before the home number, and a text for no data
    // when both are empty.
    if (!Common::Trim(txtCntTel->text()).isEmpty())
        visit += QStringLiteral("連絡先:") + txtCntTel->text();
    else if (!Common::Trim(txtTel->text()).isEmpty())
        visit += QStringLiteral("自宅:") + txtTel->text();
    else
        visit += QStringLiteral("自宅:データなし");
    visit += QStringLiteral("  ");
    // The name shown is used only with a numeric code in an enabled field; otherwise the staff
    // member is given as 不明.
    const QString staff = QStringLiteral("担当者:") + (Common::IsNumeric(txtTanto->CD_Text()) && txtTanto->isEnabled()
                                                         ? txtTanto->NM_Text()
                                                         : QStringLiteral("不明"));
    const long r = m_visit->PostVisit(m.stTenpo, txtName->text(), txtKana->text(), tel4, inqNo, QStringLiteral("02"),
                                      visit, staff);
    // m_visit lives as long as the screen; taking the connection back leaves it no pointer to one
    // that is closed later.
    m_visit->setDBConnection(nullptr);
    return r;
}

long ReceptionF1::prf_ExportReceptionXML(const QString& inqNo)
{
    // Made for this one export and released with it; one that cannot be
    // made raises to PrfExec's box.
    const std::shared_ptr<Outside::RhodoniteC1> exporter = m_parts.exporter();
    exporter->Kana_name = txtKana->text();
    exporter->SlipNo = inqNo;
    return exporter->puf_ExportXML(3);
}

// Does one save inside one transaction: number and write the row, print, post the visit, export,
// then commit. A step that fails leaves through rollback(), which also brings the normal pointer
// back, so nothing is committed before the steps have succeeded. inMode picks the way the row is
// written, key the slip.
int ReceptionF1::PrfExec(int key)
{
    Ado::Connection& cn = *m.cn;
    std::unique_ptr<ReceptMaster> master;
    std::unique_ptr<CustInfoReader> reader;
    // Its -1 is PrfExec's answer for failure. An error during the rollback is swallowed, since the
    // save has failed already and the screen has to stay usable.
    auto rollback = [&] {
        try {
            if (cn.InTransaction())
                cn.RollbackTrans();
        } catch (const std::exception&) {
        }
        m_hourglass.reset();
        return -1;
    };
    try {
        m_hourglass.emplace();
        repaint();
        cn.BeginTrans();
        master = m_parts.receptMaster(m.stTenpo);
        master->setDBConnection(&cn);
        reader = m_parts.custInfoReader();
        reader->setDBConnection(&cn);
        m_slip->setDBconnection(&cn);

        m_slip->setHOME_TEL(txtTel->text());
        m_slip->setRENRAKUSAKI(m.KIGYO == QStringLiteral("000008") ? txtKeitai->text() : txtCntTel->text());
        m_slip->setRENRAKUBIKOU(txtCntRmks->text());
        m_slip->setBIRTH(birthText() == EmptyBirth() ? QString() : cmbGengo->currentText() + birthText());
        m_slip->setKANA(txtKana->text());
        m_slip->setKANJI(Common::Trim(txtName->text()).isEmpty() ? QString() : txtName->text());
        m_slip->setSEX(cmbSex->currentIndex() + 1);

        const bool prints = m.prtbtn == 1;
        // Keys 2 and 7 ask for slip 1, keys 3 and 8 for slip 2; key 1 also gets 2 here but prints
        // nothing.
        const int denp = (key == 2 || key == 7) ? 1 : 2;
        QString written;
        if (m.inMode == modeVisitor || m.inMode == modeCustomer) {
            written = NumberAndInsert(m, *master, *m_sys,
                                      [this](const QString& no) {
                                          ReceptionRecords::InsertReception(*m.cn, no, values(), false);
                                      },
                                      [this] { waitOneTick(); });
            if (written.isEmpty())
                return rollback();
            if (prints) {
                if (key == 1) {
                    if (m.inMenu != menuReserve)
                        master->Numbering(2);
                } else if (key == 2 || key == 3) {
                    // Mode 0 prints as kind 1 and mode 1 as kind 2. With a preview, Numbering(2)
                    // waits until the slip was really printed; the direct print below calls it
                    // first.
                    if (!printSlip(m.inMode + 1, written, denp, 1))
                        return rollback();
                    master->Numbering(2);
                } else {
                    master->Numbering(2);
                    if (!printSlip(m.inMode + 1, written, denp, 0))
                        return rollback();
                }
            }
        } else if (m.inMode == modeChange) {
            // The row is rewritten first, so that the slip shows what was saved.
            if (prf_UpdateReception(m.stInqno) != 0)
                return rollback();
            if (prints && key != 1) {
                const int kind = slipKind(*reader);
                if (!printSlip(kind, m.stInqno, denp, (key == 2 || key == 3) ? 1 : 0))
                    return rollback();
            }
        } else if (m.inMode == modeToVisit) {
            if (master->Numbering(1) != 0 || master->InqNo().isEmpty()) {
                // As a failed write: the database's cause with the code.
                m_sys->DBERRDSP(QStringLiteral("11015"), cn.errors(), {}, QString::fromLatin1(kSource));
                return rollback();
            }
            // The label holds the number PrsFormEdit read when the screen opened, and the
            // numbering may have moved on since. The clerk is told so, and the save goes on under
            // the new number; the second half of key 9 stays silent.
            const QString newNo = master->InqNo();
            if (!m_secondHalf && newNo != lbl_DenpyoNo->text())
                msg(QStringLiteral("20055"));
            // The kind has to be read before the reservation is deleted below. In the second half
            // of key 9 that row is gone already, so the kind kept by the first half is used.
            int kind = 0;
            if (prints && key != 1)
                kind = (key == 8 && m_secondHalf) ? m_keptKind : slipKind(*reader);
            // The reservation is replaced by the visit first; the slip is
            // then printed from the visit row under its own number.
            if (!m_secondHalf && prf_DeleteReception(m.stInqno) != 0)
                return rollback();
            if (prf_InsertReception2(newNo) != 0)
                return rollback();
            master->Numbering(2);
            written = newNo;
            if (prints && key != 1) {
                if (key == 7) {
                    m_keptKind = kind;
                    m_keptNo = newNo;
                }
                if (!printSlip(kind, newNo, denp, (key == 2 || key == 3) ? 1 : 0))
                    return rollback();
            }
        }

        const long post = prf_PostReception(m.inMode == modeChange || m.inMode == modeNone ? QString() : written);
        if (post == -1)
            return rollback();
        if (post == 1) {
            msg(QStringLiteral("30017"));
            return rollback();
        }
        master.reset();
        reader.reset();

        if (m.inMenu == menuVisit || m.inMenu == menuReserveVisit) {
            const std::shared_ptr<SysCommon::SysCommonC2> parms = m_parts.sysParms();
            // A parameter that is there is read as a Boolean: text that is
            // neither a number nor True/False fails the save, as do
            // parameters that cannot be read.
            const auto isOn = [&parms](qint16 number) {
                if (parms->GetSysParmOrRaise(number) != 0)
                    return false;
                return Common::CBool(parms->NAIYO());
            };
            const bool exportOn = isOn(1060);
            const bool suppress = isOn(1030);
            // A new reception and a reservation become a visit export the
            // number written, a change its own; any other kind wrote nothing.
            const bool wrote = m.inMode == modeVisitor || m.inMode == modeCustomer || m.inMode == modeToVisit;
            // The export runs only with 1060 on and 1030 off; a negative result undoes the save,
            // since nothing is committed yet.
            if (exportOn && !suppress && (wrote || m.inMode == modeChange)) {
                if (prf_ExportReceptionXML(wrote ? written : m.stInqno) < 0)
                    return rollback();
            }
        }
        // The commit comes last: until here a failed post or export can still take the row back.
        // On the 0 returned runSave closes the screen.
        cn.CommitTrans();
        m_hourglass.reset();
        return 0;
    } catch (const std::exception& e) {
        ShowErrorBox(e, QStringLiteral("ReceptionF1.PrfExec"));
        return rollback();
    }
}

} // namespace ReceptionLib
