#include "InputFieldU1.h"

#include "InputFieldH1.h"
#include "KeyCodes.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "SelectOnEntry.h"
#include "TextGate.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>

#include <utility>

namespace InputFieldCtl {

using namespace InputFieldH1;

InputFieldU1::InputFieldU1(QWidget* parent)
    : FieldBase(QStringLiteral("txt_String"), parent)
{
    // The inner box's design values: hiragana input, button-text colour.
    applyImeMode(4);
    setForeColor(Platform::OleColor(Platform::vbButtonText));
}

void InputFieldU1::setIImeEisuu(int value)
{
    if (value == 0) {
        applyImeMode(0);
    } else if (value == 1 || value == 2) {
        m_box->setText(QString());
        applyImeMode(3);
    } else {
        return;
    }
    m_iImeEisuu = value;
    markChanged("iImeEisuu");
}

void InputFieldU1::setIMEMode(int mode)
{
    if (m_iImeEisuu > 0)
        return;
    applyImeMode(mode);
    markChanged("IMEMode");
}

void InputFieldU1::setPasswordChar(const QString& ch)
{
    m_passwordChar = ch.left(1);
    m_box->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    markChanged("PasswordChar");
}

void InputFieldU1::TextHanten()
{
    if (m_box->text().isEmpty() || !m_box->isEnabled() || m_box->isReadOnly())
        return;
    m_box->setSelection(0, int(m_box->text().size()));
}

void InputFieldU1::innerKeyDown(int& keyCode, int shift)
{
    prinImeMode = -1;
    runKeyDown(keyCode, shift, true);
}

bool InputFieldU1::acceptsChar(const QString& before, int selLength, QChar ch) const
{
    if (m_iImeEisuu == 2) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        if (m_maxLength > 0 && before.size() >= m_maxLength && selLength < 1)
            return false;
        return true;
    }
    if (m_maxLength > 0 && prf_AnsiLenB(before) >= m_maxLength)
        return false;
    return true;
}

void InputFieldU1::innerKeyPress(int& keyAscii)
{
    prblChangeStop = true;
    if (prblKeyDel) {
        keyAscii = 0;
    } else if (keyAscii == 13) {
        raiseKeyPress(keyAscii);
        if (prblEnterDone)
            keyAscii = 0;
    } else if (keyAscii == 8) {
        raiseKeyPress(keyAscii);
    } else if (prinCtrlKey > 0) {
        if (prinCtrlKey == 'V' && !prf_PasteCheck())
            keyAscii = 0;
        else
            raiseKeyPress(keyAscii);
    } else if (!acceptsChar(m_box->text(), m_box->selLength(), QChar(char16_t(keyAscii)))) {
        keyAscii = 0;
        if (!m_typing)
            Beep();  // a paste or a commit that stops here beeps once or not at all
    } else {
        raiseKeyPress(keyAscii);
    }
    prblChangeStop = false;
}

// The head of a commit the field takes: held to the same limits as typed
// keys, never beyond MaxLength bytes, and ending before a control character.
QString InputFieldU1::admittedCommit(const QString& text) const
{
    QString before = m_box->text();
    const int s = m_box->selStart();
    before.remove(s, m_box->selLength());
    QString accepted;
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane is two units: never split it.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString one = text.mid(i, n);
        const QChar ch = one.at(0);
        if (ch.unicode() < 32 || ch.unicode() == 127)
            break;
        if (m_iImeEisuu == 1 && ch.unicode() > 126)
            break;
        if (!acceptsChar(before + accepted, 0, ch))
            break;
        if (m_maxLength > 0 && prf_AnsiLenB(before + accepted + one) > m_maxLength)
            break;
        accepted += one;
        i += n;
    }
    return accepted;
}

// Text that arrives other than by a typed key goes into the box as typed
// keys, one character at a time, through the field's filter and the host's
// key events; it stops where typing would.
void InputFieldU1::typeIn(const QString& text)
{
    const bool wasTyping = std::exchange(m_typing, true);
    TextGate::Type(m_box, m_box, text, PasteRule::asTyped);
    m_typing = wasTyping;
}

void InputFieldU1::innerImeCommit(QString& text)
{
    const QString accepted = admittedCommit(text);
    if (accepted.size() < text.size())
        Beep();
    if (m_typing) {
        // A character typed as one key (outside the basic plane).
        text = accepted;
        return;
    }
    // The pre-edit text goes; the committed characters come as keys.
    QInputMethodEvent clear;
    QApplication::sendEvent(m_box, &clear);
    typeIn(accepted);
    text.clear();
}

bool InputFieldU1::innerPaste()
{
    // The paste check has passed: the clipboard's text goes in as typed.
    typeIn(QApplication::clipboard()->text());
    return true;
}

bool InputFieldU1::prf_PasteCheck() const
{
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty())
        return false;
    for (const QChar ch : clip) {
        if (m_iImeEisuu == 1 && (ch.unicode() < 32 || ch.unicode() > 126))
            return false;
        if (m_iImeEisuu == 2 && (ch < QLatin1Char('0') || ch > QLatin1Char('9')))
            return false;
    }
    return true;
}

void InputFieldU1::cutToMaxLength()
{
    if (m_maxLength > 0 && prf_AnsiLenB(m_box->text()) > m_maxLength)
        m_box->setText(prf_AnsiMidB(m_box->text(), 1, m_maxLength));
}

void InputFieldU1::innerAfterPaste()
{
    cutToMaxLength();
}

void InputFieldU1::prs_EnterKeyProc()
{
    if (m_maxLength > 0 && !m_box->text().isEmpty())
        m_box->setText(prf_AnsiMidB(m_box->text(), 1, m_maxLength));
    m_box->update();
    if (m_enterSendTabKey) {
        m_box->setCursorPosition(std::min(m_box->selLength(), int(m_box->text().size())));
        prinImeMode = m_imeMode;
        pus_SendTabKey();
        m_box->yieldAfterKey();
    }
}

void InputFieldU1::innerGotFocus()
{
    // Selected however the field is entered, a click included.
    Platform::SelectOnEntry(m_box, [this] { TextHanten(); });
    if (prinImeMode >= 0)
        applyImeMode(prinImeMode);
}

void InputFieldU1::innerLostFocus()
{
    // Text that left over the limit (typed past it, or set by a paste) is cut
    // when the focus leaves, as Enter would have cut it.
    cutToMaxLength();
    m_box->update();
}

} // namespace InputFieldCtl

namespace InputFieldCtl {

using Platform::OleColor;

void InputFieldU1::ReadProperties(const Platform::PropertyBag& bag)
{
    const Reading reading(this);
    auto read = [&bag](const char* key, const QVariant& def) { return bag.ReadProperty(QLatin1String(key), def); };
    setAlignment(read("Alignment", 0).toInt());
    m_appearance = read("Appearance", 1).toInt() == 1 ? 1 : 0;
    m_box->setLook(m_box->border(), read("BackColor", OleColor(Platform::vbWindowBackground)).value<QColor>(),
                   m_box->foreColor());
    m_borderStyle = read("BorderStyle", 1).toInt() != 0 ? 1 : 0;
    applyLook();
    ReadFontProperties(bag);
    setForeColor(read("ForeColor", OleColor(Platform::vbWindowText)).value<QColor>());
    m_box->setReadOnly(read("Locked", false).toBool());
    setMouseIcon(read("MouseIcon", QPixmap()).value<QPixmap>());
    setMousePointer(read("MousePointer", 0).toInt());
    setPasswordChar(read("PasswordChar", QString()).toString());
    setSelLength(read("SelLength", 0).toInt());
    setSelStart(read("SelStart", 0).toInt());
    setSelText(read("SelText", QString()).toString());
    setText(read("Text", QString()).toString());
    setWhatsThisHelpID(read("WhatsThisHelpID", 0).toInt());
    // The control's own state only: the box keeps its colours.
    setOwnEnabled(read("Enabled", true).toBool());
    applyImeMode(read("IMEMode", 0).toInt());
    m_enterSendTabKey = read("EnterSendTabKey", false).toBool();
    m_iImeEisuu = read("iImeEisuu", 0).toInt();
    setMaxLength(read("MaxLength", 0).toInt());
    // The flag only: the look comes from the colours and Enabled read above.
    m_readOnly = read("ReadOnly", false).toBool();
    m_readOnlyBackColor = read("ReadOnlyBackColor", OleColor(Platform::vbWindowBackground)).value<QColor>();
    setPusbKeyDelFlg(read("PusbKeyDelFlg", 0).toInt());
    m_savedEnabled = read("Enabled2", true).toBool();
}

void InputFieldU1::WriteProperties(Platform::PropertyBag& bag) const
{
    auto write = [&bag](const char* key, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QLatin1String(key), v, def);
    };
    write("Alignment", Alignment(), 0);
    write("Appearance", m_appearance, 1);
    write("BackColor", BackColor(), OleColor(Platform::vbWindowBackground));
    write("BorderStyle", m_borderStyle, 1);
    WriteFontProperties(bag);
    write("ForeColor", ForeColor(), OleColor(Platform::vbWindowText));
    write("Locked", Locked(), false);
    if (!m_mouseIcon.isNull())
        write("MouseIcon", m_mouseIcon, QVariant());
    write("MousePointer", m_mousePointer, 0);
    write("PasswordChar", m_passwordChar, QString());
    write("SelLength", SelLength(), 0);
    write("SelStart", SelStart(), 0);
    write("SelText", SelText(), QString());
    write("Text", Text(), QString());
    write("WhatsThisHelpID", qlonglong(m_whatsThisHelpID), 0);
    write("Enabled", m_ownEnabled, true);
    write("IMEMode", m_imeMode, 0);
    write("EnterSendTabKey", m_enterSendTabKey, false);
    write("iImeEisuu", m_iImeEisuu, 0);
    write("MaxLength", int(m_maxLength), 0);
    write("ReadOnly", m_readOnly, false);
    write("ReadOnlyBackColor", m_readOnlyBackColor, OleColor(Platform::vbWindowBackground));
    write("PusbKeyDelFlg", int(m_pusbKeyDelFlg), 0);
    write("Enabled2", m_savedEnabled, true);
}

} // namespace InputFieldCtl
