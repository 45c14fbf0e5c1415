// The keys of the fields: what each field lets through, Enter from field
// to field, the walk-in default, the copy from the previous page, and the
// slip search by kana.
#include "SlipCustU1.h"

#include "SlipCustMaster.h"

#include "CreateNamed.h"
#include "Kana.h"
#include "NumericText.h"
#include "Settings.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "TextGate.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace SlipCustCtl {

namespace {

constexpr int kKanjiBytes = 24;
constexpr int kKanaBytes = 60;

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// An age as the age field's keys let it be typed: one to three digits.
bool isAgeText(const QString& t)
{
    if (t.isEmpty() || t.size() > 3)
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool SlipCustU1::copyCompany() const
{
    return Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000008");
}

std::optional<PrevPageCustomer> SlipCustU1::prevPage() const
{
    if (!m_prevPageInf)
        return std::nullopt;
    return m_prevPageInf();
}

// The reading of a name committed through the input method goes to the end
// of the kana field as half-width katakana, as far as the field takes it.
void SlipCustU1::kanjiCommitted(const QString& reading)
{
    if (reading.isEmpty() || !fraKanaNm->isEnabled())
        return;
    txtKanaNm->end(false);
    if (auto* gate = InputFieldCtl::TextGate::Of(txtKanaNm))
        gate->offer(Common::ToNarrow(Common::ToKatakana(reading)), InputFieldCtl::PasteRule::asTyped);
}

bool SlipCustU1::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (keyDown(w, e))
            return true;
        return keyPress(w, e);
    }
    // The sex list takes a commit as typed keys, which it drops (the list
    // does so); the age's input method is off.
    if (event->type() == QEvent::InputMethod && w == txtAge)
        return !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty();
    return QWidget::eventFilter(watched, event);
}

// Key down: Enter and the keys a field takes away from editing. True when
// the key was handled here.
bool SlipCustU1::keyDown(QWidget* w, QKeyEvent* e)
{
    if (w == txtInqNo) {
        prbo_CustFixed = false;
        if (IsEnter(e)) {
            txtInqNo_Enter();
            return true;
        }
        return false;
    }
    if (w == cmbSex) {
        if (e->key() == Qt::Key_Delete)
            return true;
        if ((e->modifiers() & Qt::ControlModifier)
            && (e->key() == Qt::Key_C || e->key() == Qt::Key_V || e->key() == Qt::Key_X)) {
            cmbSex->setFocus();
            return true;
        }
        if (IsEnter(e)) {
            txtAge->setFocus();
            return true;
        }
        return false;
    }
    if (!IsEnter(e))
        return false;
    if (w == txtKanjiNm)
        txtKanjiNm_Enter();
    else if (w == txtKanaNm)
        txtKanaNm_Enter();
    else if (w == txtTel)
        txtTel_Enter();
    else if (w == txtCntTel)
        txtCntTel_Enter();
    else if (w == txtAge)
        txtAge_Enter();
    else
        return false;
    return true;
}

bool SlipCustU1::kanjiAccepts(const QString& ch) const
{
    return Common::LenB(txtKanjiNm->text()) + Common::LenB(ch) - Common::LenB(txtKanjiNm->selectedText())
           <= kKanjiBytes;
}

// Typed characters. True when the character is dropped.
bool SlipCustU1::keyPress(QWidget* w, QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty())
        return false;  // no character: a moving or editing key
    const QChar c = text.at(0);
    const bool backspace = c.unicode() == 8;
    auto fits = [](QLineEdit* t, int max, const QString& add) {
        return t->text().size() + add.size() - t->selectedText().size() <= max;
    };
    if (w == txtInqNo || w == txtAge) {
        if (backspace)
            return false;
        const int max = w == txtInqNo ? 13 : 3;
        auto* t = static_cast<QLineEdit*>(w);
        return !(text.size() == 1 && c >= QLatin1Char('0') && c <= QLatin1Char('9') && fits(t, max, text));
    }
    if (w == txtTel || w == txtCntTel) {
        if (backspace)
            return false;
        auto* t = static_cast<QLineEdit*>(w);
        const bool ok = text.size() == 1 && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'));
        return !(ok && fits(t, 14, text));
    }
    if (w == txtKanjiNm) {
        if (backspace)
            return false;
        if (c.unicode() < 32)
            return false;
        return !kanjiAccepts(text);
    }
    if (w == txtKanaNm) {
        if (backspace || c.unicode() < 32)
            return false;
        return Common::LenB(txtKanaNm->text()) + Common::LenB(text) - Common::LenB(txtKanaNm->selectedText())
               > kKanaBytes;
    }
    if (w == cmbSex) {
        cmbSex_KeyPress();
        return true;
    }
    return false;
}

void SlipCustU1::cmbSex_KeyPress()
{
    if (!copyCompany())
        return;
    if (const auto page = prevPage())
        setSexText(page->sex == 2 ? QStringLiteral("女性") : QStringLiteral("男性"));
}

void SlipCustU1::txtKanjiNm_Enter()
{
    // A typed or changed name is no register customer. A name left as the
    // customer was taken (or the page was shown) keeps the link the clerk
    // made: walking back through the field with Enter must not lose it.
    if (txtKanjiNm->isModified())
        m_cubsUniqKey = 0;
    if (!txtKanjiNm->text().trimmed().isEmpty()) {
        if (fraKanaNm->isEnabled())
            txtKanaNm->setFocus();
        return;
    }
    const bool walkIn = ((m_gyoumu == 1 || m_gyoumu == 2) && (m_recept == 0 || (m_recept == 1 && m_sinkiSairai == 0)))
                        || (m_gyoumu == 5 && m_gaitouNashi);
    if (!walkIn) {
        if (fraKanaNm->isEnabled())
            txtKanaNm->setFocus();
        return;
    }
    if (copyCompany()) {
        if (const auto page = prevPage()) {
            txtKanaNm->setText(page->KanaName);
            txtKanjiNm->setText(page->KanjiName);
            txtTel->setFocus();
            return;
        }
    }
    txtKanaNm->setText(QStringLiteral("ｳｴ"));
    txtKanjiNm->setText(QStringLiteral("上"));
    txtTel->clear();
    txtCntTel->clear();
    setSexIndex(0);
    txtAge->clear();
    prs_NextTantou();
}

void SlipCustU1::txtKanaNm_Enter()
{
    const bool saleOrOrder = m_gyoumu == 1 || m_gyoumu == 2;
    if (!txtInqNo->text().isEmpty()) {
        if (saleOrOrder && txtKanaNm->text().trimmed().isEmpty()) {
            SysCommon::SysCommonC1 sys;
            sys.MSGDSP(QStringLiteral("20033"), 0, QStringLiteral("SlipCust"));
            return;
        }
        if (fraTel->isEnabled())
            txtTel->setFocus();
        return;
    }
    if (saleOrOrder && m_syoriKbn == 0) {
        if (fraTel->isEnabled())
            txtTel->setFocus();
        return;
    }
    // No slip number: an earlier slip looked for by its kana name.
    RegisterSlipCustMaster();
    auto master = Outside::CreateNamed<SlipCustMaster>(kSlipCustMaster);
    qint16 gyoumu = m_gyoumu;
    qint16 syori = m_syoriKbn;
    QString kihyobi = m_b1->pust_Kihyobi.isValid() ? m_b1->pust_Kihyobi.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    QString shopCd = m_b1->pust_ShopCd;
    qint32 reserved = 0;
    QString kana = txtKanaNm->text();
    master->SearchByKana(gyoumu, syori, kihyobi, shopCd, reserved, kana);
    m_gyoumu = gyoumu;
    if ((m_gyoumu == 3 || m_gyoumu == 4) && m_syoriKbn == 0) {
        const QString shop = master->ShopCd();
        if (!shop.isEmpty() && shop != m_b1->pust_ShopCd) {
            m_b1->pust_ShopCd = shop;
            m_gyoumu = qint16(m_gyoumu + 20);
        }
    }
    const QString picked = master->InqNo();
    master.reset();
    if (picked.isEmpty())
        return;
    txtInqNo->setText(picked);
    prbo_CustFixed = false;
    txtInqNo_Enter();
}

void SlipCustU1::txtTel_Enter()
{
    if (txtTel->text().trimmed().isEmpty() && copyCompany())
        if (const auto page = prevPage())
            txtTel->setText(page->HomeTelNo);
    if (fraCntTel->isEnabled())
        txtCntTel->setFocus();
}

void SlipCustU1::txtCntTel_Enter()
{
    if (txtCntTel->text().trimmed().isEmpty() && copyCompany())
        if (const auto page = prevPage())
            txtCntTel->setText(page->RenrakuTelNo);
    if (fraSex->isEnabled())
        cmbSex->setFocus();
}

void SlipCustU1::txtAge_Enter()
{
    if (txtAge->text().trimmed().isEmpty() && copyCompany())
        if (const auto page = prevPage(); page && page->Age > 0)
            txtAge->setText(QString::number(page->Age));
    // An age is what its key filter lets through: one to three digits. Any
    // other text (a sign, a decimal point, an exponent, more digits) was not
    // typed and is cleared as a text that is no number is.
    const QString age = txtAge->text().trimmed();
    if (!age.isEmpty() && !isAgeText(age)) {
        txtAge->clear();
        txtAge->setFocus();
        return;
    }
    if (m_gyoumu == 1 || m_gyoumu == 2 || (m_gyoumu == 5 && m_gaitouNashi))
        prs_NextTantou();
}

} // namespace SlipCustCtl
