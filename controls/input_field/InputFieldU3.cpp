#include "InputFieldU3.h"

#include "Clock.h"
#include "InputFieldH1.h"
#include "NumericText.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "SelectOnEntry.h"
#include "Twips.h"

#include <QApplication>
#include <QClipboard>

namespace InputFieldCtl {

using namespace InputFieldH1;

InputFieldU3::InputFieldU3(QWidget* parent)
    : FieldBase(QStringLiteral("txt_Date"), parent)
{
    m_maxLength = 10;
    applyImeMode(3);
    m_readOnlyBackColor = Platform::OleColor(Platform::vbButtonFace);
    m_box->setText(QStringLiteral("9999/99/99"));
}

qint16 InputFieldU3::InputFieldH1ToInteger(long value)
{
    return InputFieldH1::ToInteger(value);
}

void InputFieldU3::TextHanten()
{
    if (m_box->text().isEmpty())
        return;
    // The box cannot take the focus while it or the control is hidden or
    // disabled: then there is nothing to select.
    if (!m_box->isVisible() || !m_box->isEnabled() || !m_ownEnabled || !isEnabled())
        return;
    m_box->setFocus();
    m_box->setSelection(0, int(m_box->text().size()));
}

std::optional<DateParts> InputFieldU3::judge(const QString& text) const
{
    return ParseFieldDate(text, m_inKbn, Common::Clock::Today().year());
}

bool InputFieldU3::DateCHK(const QString& strArg)
{
    if (m_box->text().isEmpty() && m_minyuryoku == -1)
        return true;
    if (m_inKbn < InKbnYMD || m_inKbn > InKbnMD) {
        // No layout: nothing is read or stored; only the lower bound holds.
        const QString t = m_box->text();
        const auto d = Common::ParseDateText(t);
        const QString shown = d ? d->toString(QStringLiteral("yyyy/MM/dd")) : t;
        return shown >= QStringLiteral("1753/01/01");
    }
    const auto parts = judge(strArg);
    if (!parts)
        return false;
    // The lower bound is checked before anything is stored or rewritten.
    if (parts->date() < EarliestFieldDate())
        return false;
    prstNen = parts->nen;
    prstTuki = parts->tuki;
    prstHi = parts->hi;
    m_intnen = prstNen.toInt();
    m_intTuki = prstTuki.toInt();
    m_intHi = prstHi.toInt();
    m_strDate = prstNen + QLatin1Char('/') + prstTuki + QLatin1Char('/') + prstHi;
    m_setDate = parts->date();
    Datehensyu();
    return true;
}

int InputFieldU3::GetMatsubi() const
{
    // DateSerial rolls month 13 into January of the next year.
    const int m0 = m_intTuki - 1;
    int year = m_intnen + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int month = ((m0 % 12) + 12) % 12 + 1;
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

void InputFieldU3::Datehensyu()
{
    const QString slash = QStringLiteral("/");
    QString t = m_box->text();
    if (m_hensyuKbn == 1) {
        if (m_inKbn == 1) t = prstNen + slash + prstTuki + slash + prstHi;
        else if (m_inKbn == 2) t = prstNen + slash + prstTuki;
        else if (m_inKbn == 3) t = prstTuki + slash + prstHi;
    } else if (m_hensyuKbn == 2) {
        if (m_inKbn == 1) t = prstNen + prstTuki + prstHi;
        else if (m_inKbn == 2) t = prstNen + prstTuki;
        else if (m_inKbn == 3) t = prstTuki + prstHi;
    }
    m_box->setText(t);
    m_box->update();
}

void InputFieldU3::innerKeyDown(int& keyCode, int shift)
{
    if (prf_KeyDownBlocked(keyCode, shift))
        return;
    if ((shift & 2) && IsCtrlClipboardKey(keyCode)) {
        prinCtrlKey = keyCode;
    } else {
        const bool keeps = (keyCode >= 112 && keyCode <= 124) || (keyCode >= 37 && keyCode <= 40)
                           || keyCode == 13 || keyCode == 27 || keyCode == 16 || keyCode == 17;
        if (!keeps)
            deleteSelectionBefore(keyCode);
    }
    raiseKeyDown(keyCode, shift);
}

int InputFieldU3::prs_DateKeyCheck(const QString& text, int selLength, int k, int limit) const
{
    if (limit > 0 && prf_AnsiLenB(text) > limit)
        return 0;
    if (k == '/' && text.endsWith(QLatin1Char('/')))
        return 0;
    if (!((k >= '0' && k <= '9') || k == '/' || k == 8 || k == 13))
        return 0;
    if (limit > 0 && k != 8 && k != 13 && text.size() >= limit && selLength < 1)
        return 0;
    return k;
}

bool InputFieldU3::prf_PasteCheck() const
{
    // The text the paste would leave must be a date of the field's layout.
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty())
        return false;
    const QString t = m_box->text();
    const int s = m_box->selStart();
    const QString result = t.left(s) + clip + t.mid(s + m_box->selLength());
    if (m_maxLength > 0 && prf_AnsiLenB(result) > m_maxLength)
        return false;
    return judge(result).has_value();
}

bool InputFieldU3::prf_CtrlKeyCheck() const
{
    switch (prinCtrlKey) {
    case 'V': return prf_PasteCheck();
    case 'C': case 'X': case 'F': case 'H': return true;
    default: return false;
    }
}

void InputFieldU3::innerKeyPress(int& k)
{
    prblChangeStop = true;
    if (prblKeyDel) {
        k = 0;
    } else if (k == 13) {
        raiseKeyPress(k);
        if (k != 0) {
            prblDateChk = false;
            prblDateChk = DateCHK(m_box->text());
            if (!prblDateChk) {
                TextHanten();
            } else {
                prs_EnterKeyProc();
                k = 0;
            }
        }
    } else if (k == 8) {
        // Backspace passes to the box without an event.
    } else if (prinCtrlKey > 0) {
        if (prf_CtrlKeyCheck())
            raiseKeyPress(k);
        else
            k = 0;
    } else {
        k = prs_DateKeyCheck(m_box->text(), m_box->selLength(), k, m_maxLength > 0 ? m_maxLength : 0);
        if (k != 0) {
            if (m_maxLength > 0 && prf_AnsiLenB(m_box->text()) >= m_maxLength)
                k = 0;
            raiseKeyPress(k);
        }
    }
    prblChangeStop = false;
}

void InputFieldU3::innerKeyUp(int& keyCode, int shift)
{
    keyCode = 0;
    prblKeyDel = true;
    raiseKeyUp(keyCode, shift);
}

void InputFieldU3::innerImeCommit(QString& text)
{
    QString t = m_box->text();
    const int s = m_box->selStart();
    t.remove(s, m_box->selLength());
    QString accepted;
    for (const QChar ch : text) {
        QString now = t;
        now.insert(s + accepted.size(), accepted);
        if (prs_DateKeyCheck(now, 0, ch.unicode(), m_maxLength > 0 ? m_maxLength : 0) == 0
            || (m_maxLength > 0 && prf_AnsiLenB(now) >= m_maxLength))
            break;
        accepted += ch;
    }
    text = accepted;
}

void InputFieldU3::prs_EnterKeyProc()
{
    m_box->update();
    if (m_enterSendTabKey) {
        m_box->setSelStart(m_box->selLength());
        pus_SendTabKey();
    }
}

void InputFieldU3::innerGotFocus()
{
    m_maxLength = m_inKbn == 2 ? 7 : m_inKbn == 3 ? 5 : 10;
    if (!m_readOnly)
        Platform::SelectOnEntry(m_box, [this] { TextHanten(); });
}

void InputFieldU3::innerLostFocus()
{
    m_box->update();
}

} // namespace InputFieldCtl

namespace InputFieldCtl {

using Platform::OleColor;
using Platform::PixelsToTwips;
using Platform::TwipsToPixels;

void InputFieldU3::ReadProperties(const Platform::PropertyBag& bag)
{
    const Reading reading(this);
    auto read = [&bag](const char* key, const QVariant& def) { return bag.ReadProperty(QLatin1String(key), def); };
    const int w = TwipsToPixels(read("Width", 1320).toDouble());
    // The control's own state only: the box keeps its colours.
    setOwnEnabled(read("Enabled", true).toBool());
    m_savedEnabled = read("Enabled2", true).toBool();
    resize(w, TwipsToPixels(read("Height", 345).toDouble()));
    setAlignment(read("Alignment", 0).toInt());
    m_appearance = read("Appearance", 1).toInt() == 1 ? 1 : 0;
    m_box->setLook(m_box->border(), read("BackColor", OleColor(Platform::vbWindowBackground)).value<QColor>(),
                   m_box->foreColor());
    m_borderStyle = read("BorderStyle", 1).toInt() != 0 ? 1 : 0;
    applyLook();
    m_causesValidation = read("CausesValidation", true).toBool();
    m_box->setReadOnly(read("Locked", false).toBool());
    ReadFontProperties(bag);
    setForeColor(read("ForeColor", OleColor(Platform::vbWindowText)).value<QColor>());
    applyImeMode(read("IMEMode", 3).toInt());
    setMaxLength(read("MaxLength", 10).toInt());
    setMouseIcon(read("MouseIcon", QPixmap()).value<QPixmap>());
    // Read but never saved: a load always gives their defaults.
    setMousePointer(read("MousePointer", 0).toInt());
    (void)read("RightToLeft", false);
    setSelLength(read("SelLength", 0).toInt());
    setSelStart(read("SelStart", 0).toInt());
    setSelText(read("SelText", QString()).toString());
    setText(read("Text", QStringLiteral("9999/99/99")).toString());
    setWhatsThisHelpID(read("WhatsThisHelpID", 0).toInt());
    m_inKbn = InputFieldH1::ToInteger(read("InKBN", 1).toInt());
    m_hensyuKbn = InputFieldH1::ToInteger(read("HensyuKBN", 1).toInt());
    m_readOnlyBackColor = read("ReadOnlyBackColor", OleColor(Platform::vbButtonFace)).value<QColor>();
    m_readOnly = read("ReadOnly", false).toBool();
    setPusbKeyDelFlg(read("PusbKeyDelFlg", 0).toInt());
    m_enterSendTabKey = read("EnterSendTabKey", false).toBool();
    m_minyuryoku = InputFieldH1::ToInteger(read("Minyuryoku", 0).toInt());
}

void InputFieldU3::WriteProperties(Platform::PropertyBag& bag) const
{
    auto write = [&bag](const char* key, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QLatin1String(key), v, def);
    };
    write("Width", double(PixelsToTwips(width())), 1320.0);
    write("Height", double(PixelsToTwips(height())), 345.0);
    write("Enabled", m_ownEnabled, true);
    write("Enabled2", m_savedEnabled, true);
    write("BackColor", BackColor(), OleColor(Platform::vbWindowBackground));
    write("ForeColor", ForeColor(), OleColor(Platform::vbWindowText));
    write("Font", Font(), ambientFont());
    write("BorderStyle", m_borderStyle, 1);
    write("Alignment", Alignment(), 0);
    write("Appearance", m_appearance, 1);
    write("FontBold", FontBold(), false);
    write("FontItalic", FontItalic(), false);
    write("FontSize", FontSize(), 12.0);
    write("Locked", Locked(), false);
    write("FontStrikethru", FontStrikethru(), false);
    write("FontUnderline", FontUnderline(), false);
    write("IMEMode", m_imeMode, 3);
    write("MaxLength", int(m_maxLength), 10);
    write("Text", Text(), QStringLiteral("9999/99/99"));
    write("ReadOnly", m_readOnly, false);
    write("PusbKeyDelFlg", int(m_pusbKeyDelFlg), 0);
    // Saved but never read back: a loaded field starts with no date.
    write("IntNen", m_intnen, 0);
    write("IntTuki", m_intTuki, 0);
    write("IntHi", m_intHi, 0);
    write("StrDate", m_strDate, QString());
    write("SetDate", m_setDate, QDate(1899, 12, 30));
    write("InKBN", int(m_inKbn), 1);
    write("HensyuKBN", int(m_hensyuKbn), 1);
    write("ReadOnlyBackColor", m_readOnlyBackColor, OleColor(Platform::vbButtonFace));
    write("EnterSendTabKey", m_enterSendTabKey, false);
    write("Minyuryoku", int(m_minyuryoku), 0);
}

} // namespace InputFieldCtl
