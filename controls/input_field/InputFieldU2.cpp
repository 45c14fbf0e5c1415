#include "InputFieldU2.h"

#include "Conversions.h"
#include "Format.h"
#include "InputFieldH1.h"
#include "NumericText.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "SelectOnEntry.h"
#include "Sjis.h"
#include "Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QResizeEvent>

namespace InputFieldCtl {

using namespace InputFieldH1;

namespace {

QString digitsOf(const QString& text)
{
    QString d;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

QString withoutCommas(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    return t;
}

// The numeric test after dropping one leading comma.
bool prf_SuujiCheck(const QString& text)
{
    QString t = text;
    if (t.startsWith(QLatin1Char(',')))
        t.remove(0, 1);
    return Common::IsNumeric(t);
}

} // namespace

InputFieldU2::InputFieldU2(QWidget* parent)
    : FieldBase(QStringLiteral("txt_suuti"), parent)
{
    setAlignment(1);
    applyImeMode(3);
}

int InputFieldU2::InputAreaBorder() const
{
    return m_borderStyle == 0 ? 0 : m_appearance == 0 ? 1 : 2;
}

void InputFieldU2::setInputAreaBorder(int value)
{
    if (value == 0) {
        m_borderStyle = 0;
    } else {
        m_borderStyle = 1;
        m_appearance = value == 1 ? 0 : 1;
    }
    applyLook();
}

void InputFieldU2::setAppearance(int value)
{
    if (m_readOnly)
        return;
    setInputAreaBorder(value == 1 ? 2 : 1);
    markChanged("Appearance");
}

void InputFieldU2::setBorderStyle(int value)
{
    setInputAreaBorder(value != 0 ? 2 : 0);
    markChanged("BorderStyle");
}

void InputFieldU2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_box->setGeometry(0, 0, width() + Platform::TwipsToPixels(20), height());
    m_box->update();
}

void InputFieldU2::setBackColor(const QColor& color)
{
    FieldBase::setBackColor(color);
    m_saveBackColor = color;
}

void InputFieldU2::setReadOnly(bool value)
{
    const bool was = m_readOnly;
    m_readOnly = value;
    if (value) {
        // Only the switch from off to on notes what to give back.
        if (!was) {
            m_saveBackColor = m_box->backColor();
            m_saveAppearance = InputAreaBorder() - 1;
            m_savedEnabled = m_ownEnabled;
        }
        m_box->setLook(m_box->border(), m_readOnlyBackColor, m_box->foreColor());
        setOwnEnabled(false);
    } else {
        // Switched off, also when it was off: the values kept to restore
        // come back (those the last switch-on noted, else the field's own
        // from its creation and from the lets that keep them).
        m_box->setLook(m_box->border(), m_saveBackColor, m_box->foreColor());
        setInputAreaBorder(m_saveAppearance != 0 ? 2 : 1);
        setOwnEnabled(m_savedEnabled);
    }
    markChanged("Enabled");
    markChanged("ReadOnly");
}

void InputFieldU2::setSyousuuInFlg(int value)
{
    if (value < m_maxLength || m_maxLength < 1) {
        m_syousuu = ToInteger(value);
        markChanged("SyousuuInFlg");
    }
}

void InputFieldU2::setFormatKanmaFlg(int value)
{
    m_kanma = value != 0;
    if (m_kanma) {
        m_zero = false;
        markChanged("FormatZEROFlg");
    } else {
        prs_HensyuKaijo();
    }
    markChanged("FormatKanmaFlg");
}

void InputFieldU2::setFormatZEROFlg(int value)
{
    m_zero = value != 0;
    markChanged("FormatZEROFlg");
    if (m_zero) {
        m_kanma = false;
        markChanged("FormatKanmaFlg");
    } else {
        prs_HensyuKaijo();
    }
}

void InputFieldU2::pus_StringFormat()
{
    if (m_kanma)
        prs_KanmaHensyu();
    else if (m_zero)
        prs_ZeroHensyu();
}

void InputFieldU2::TextHanten()
{
    if (m_box->text().isEmpty() || m_box->isReadOnly() || !m_box->isEnabled() || !m_box->isVisible())
        return;
    m_box->setFocus();
    m_box->setSelection(0, int(m_box->text().size()));
}

void InputFieldU2::prs_SyousuuHensyu()
{
    QString t = m_box->text();
    if (!prf_SuujiCheck(t)) {
        m_box->setText(QString());
        return;
    }
    if (t.startsWith(QLatin1Char(',')))
        t.remove(0, 1);
    const auto cur = Common::Currency::Parse(t);
    m_box->setText(cur ? Common::Format(*cur, QStringLiteral("#0.") + QString(m_syousuu, QLatin1Char('0')))
                       : QString());
}

bool InputFieldU2::prf_ValueFits() const
{
    QString t = prf_ValueText();
    if (!Common::IsNumeric(t))
        return true;
    try {
        (void)Common::Currency::Parse(t);
        return true;
    } catch (const Common::ValueError&) {
        return false;
    }
}

void InputFieldU2::prs_ZeroHensyu()
{
    if (m_maxLength <= 0)
        return;
    const QString t = withoutCommas(m_box->text());
    QString pattern;
    if (m_syousuu < 1) {
        pattern = QString(m_maxLength, QLatin1Char('0'));
    } else {
        for (int step = 0; step < m_maxLength; ++step) {
            const int i = int(t.size()) - 1 - step;
            if (i < 0) {
                pattern.prepend(QLatin1Char('0'));
                continue;
            }
            const QChar c = t.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                pattern.prepend(QLatin1Char('0'));
            else if (c == QLatin1Char('.'))
                pattern.prepend(QLatin1Char('.'));
        }
    }
    m_box->setText(Common::Format(t, pattern));
}

void InputFieldU2::prs_KanmaHensyu()
{
    const QString s = m_box->text().trimmed();
    if (s.isEmpty())
        return;
    if (!prf_SuujiCheck(s)) {
        m_box->setText(QString());
        return;
    }
    QString pattern = QStringLiteral("#,##0");
    if (s.contains(QLatin1Char('.')))
        pattern += QLatin1Char('.') + QString(m_syousuu, QLatin1Char('0'));
    QString t = s;
    if (t.startsWith(QLatin1Char(',')))
        t.remove(0, 1);
    m_box->setText(Common::Format(t, pattern));
}

void InputFieldU2::prs_HensyuKaijo()
{
    const QString t = m_box->text();
    QString pattern = QStringLiteral("0");
    const int dot = int(t.lastIndexOf(QLatin1Char('.')));
    if (dot >= 0)
        pattern = QStringLiteral("0.") + QString(prf_AnsiLenB(t.mid(dot + 1)), QLatin1Char('0'));
    m_box->setText(Common::Format(t, pattern));
}

QString InputFieldU2::prf_ValueText() const
{
    return withoutCommas(m_box->text());
}

qint16 InputFieldU2::IntValue() const
{
    const QString t = prf_ValueText();
    return Common::IsNumeric(t) ? Common::CInt(t) : 0;
}

qint32 InputFieldU2::lngValue() const
{
    const QString t = prf_ValueText();
    return Common::IsNumeric(t) ? Common::CLng(t) : 0;
}

double InputFieldU2::dblValue() const
{
    const QString t = prf_ValueText();
    return Common::IsNumeric(t) ? Common::CDbl(t) : 0.0;
}

Common::Currency InputFieldU2::curValue() const
{
    const QString t = prf_ValueText();
    return Common::IsNumeric(t) ? Common::Currency::CCur(t) : Common::Currency();
}

void InputFieldU2::innerKeyDown(int& keyCode, int shift)
{
    // The number field leaves a selection to the box.
    runKeyDown(keyCode, shift, false);
}

int InputFieldU2::filterChar(int k, const QString& text, int selStart, const QString& selected) const
{
    bool pointOrSign = false;
    if (k == '.') {
        if (m_syousuu < 1 || text.contains(QLatin1Char('.')))
            k = 0;
        pointOrSign = true;
    } else if (k == '-') {
        if (!m_mainasu || text.contains(QLatin1Char('-')) || selStart > 1)
            k = 0;
        pointOrSign = true;
    } else if (!((k >= '0' && k <= '9') || k == 8 || k == 13)) {
        k = 0;
    }
    if (k == 0 || k == 8)
        return k;
    const QString digits = digitsOf(text);
    if (!digits.isEmpty() && m_maxLength > 0) {
        const int selB = prf_AnsiLenB(selected);
        if (prf_AnsiLenB(digits) - selB >= m_maxLength)
            return 0;
        if (!pointOrSign && m_syousuu > 0) {
            const QString left = text.left(selStart);
            if (!left.contains(QLatin1Char('.'))
                && prf_AnsiLenB(digitsOf(left)) - selB >= m_maxLength - m_syousuu)
                return 0;
        }
    }
    return k;
}

bool InputFieldU2::prf_PasteCheck() const
{
    const QString clip = QApplication::clipboard()->text().trimmed();
    if (clip.isEmpty())
        return false;
    const QByteArray bytes = Common::ToSjis(clip);
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c >= '0' && c <= '9')
            continue;
        if (c == '.' && m_syousuu > 0 && !m_box->text().contains(QLatin1Char('.')))
            continue;
        if (c == '-' && m_mainasu && m_box->selStart() == 0 && i == 0)
            continue;
        return false;
    }
    if ((m_mainasu || m_syousuu > 0) && (clip.count(QLatin1Char('.')) > 1 || clip.count(QLatin1Char('-')) > 1))
        return false;
    return true;
}

void InputFieldU2::innerKeyPress(int& k)
{
    prblChangeStop = true;
    auto finish = [this] { prblChangeStop = false; };
    if (prblKeyDel) {
        k = 0;
        return finish();
    }
    if (prinCtrlKey > 0) {
        if (prinCtrlKey == 'V') {
            const QString clip = QApplication::clipboard()->text();
            if (prf_PasteCheck() && (m_maxLength == 0 || m_maxLength >= m_box->text().size() + clip.size())) {
                raiseKeyPress(k);
                return finish();
            }
        } else {
            raiseKeyPress(k);
            return finish();
        }
    }
    if (k == 13) {
        if (prblEnterDone) {
            raiseKeyPress(k);
            k = 0;
        }
        return finish();
    }
    k = filterChar(k, m_box->text(), m_box->selStart(), m_box->selText());
    if (k == 0 || k == 8) {
        Beep();
        return finish();
    }
    raiseKeyPress(k);
    finish();
}

void InputFieldU2::innerImeCommit(QString& text)
{
    // Committed characters pass the same filter one by one.
    QString t = m_box->text();
    int pos = m_box->selStart();
    QString sel = m_box->selText();
    QString accepted;
    for (const QChar ch : text) {
        if (filterChar(ch.unicode(), t, pos, sel) == 0)
            break;
        t = t.left(pos) + ch + t.mid(pos + sel.size());
        sel.clear();
        ++pos;
        accepted += ch;
    }
    if (accepted.size() < text.size())
        Beep();
    text = accepted;
}

void InputFieldU2::prs_EnterKeyProc()
{
    if (!prf_ValueFits()) {
        // No typed value can hold the number: refuse it as typed, with a
        // beep, and keep the focus so that the user can mend it.
        Beep();
        return;
    }
    if (m_syousuu > 0)
        prs_SyousuuHensyu();
    if (m_zero)
        prs_ZeroHensyu();
    if (m_kanma)
        prs_KanmaHensyu();
    m_box->update();
    if (m_enterSendTabKey) {
        m_box->setSelStart(m_box->selLength());
        pus_SendTabKey();
        m_box->yieldAfterKey();
    }
}

void InputFieldU2::innerGotFocus()
{
    // A number beyond every typed value is shown as typed until mended.
    if (!m_box->text().isEmpty() && prf_ValueFits()) {
        if (m_syousuu > 0)
            prs_SyousuuHensyu();
        if (m_zero)
            prs_ZeroHensyu();
        if (m_kanma)
            prs_KanmaHensyu();
    }
    if (!m_readOnly)
        Platform::SelectOnEntry(m_box, [this] { TextHanten(); });
}

void InputFieldU2::innerLostFocus()
{
    m_box->update();
}

} // namespace InputFieldCtl

namespace InputFieldCtl {

using Platform::OleColor;

void InputFieldU2::ReadProperties(const Platform::PropertyBag& bag)
{
    const Reading reading(this);
    auto read = [&bag](const char* key, const QVariant& def) { return bag.ReadProperty(QLatin1String(key), def); };
    setAlignment(read("Alignment", 1).toInt());
    // Appearance first, then BorderStyle, which decides: a flat border
    // (saved as Appearance 0, BorderStyle 0) comes back as none.
    setInputAreaBorder(read("Appearance", 1).toInt() == 0 ? 1 : 2);
    m_box->setLook(m_box->border(), read("BackColor", OleColor(Platform::vbWindowBackground)).value<QColor>(),
                   m_box->foreColor());
    setInputAreaBorder(read("BorderStyle", 1).toInt() == 0 ? 0 : 2);
    m_causesValidation = read("CausesValidation", true).toBool();
    m_box->setReadOnly(read("Locked", false).toBool());
    ReadFontProperties(bag);
    setForeColor(read("ForeColor", OleColor(Platform::vbWindowText)).value<QColor>());
    applyImeMode(read("IMEMode", 3).toInt());
    setMouseIcon(read("MouseIcon", QPixmap()).value<QPixmap>());
    setMousePointer(read("MousePointer", 0).toInt());
    setSelLength(read("SelLength", 0).toInt());
    setSelStart(read("SelStart", 0).toInt());
    setSelText(read("SelText", QString()).toString());
    setText(read("Text", QStringLiteral("9999")).toString());
    setWhatsThisHelpID(read("WhatsThisHelpID", 0).toInt());
    m_readOnlyBackColor = read("ReadOnlyBackColor", OleColor(Platform::vbButtonFace)).value<QColor>();
    setOwnEnabled(read("Enabled", true).toBool());
    m_savedEnabled = read("Enabled2", true).toBool();
    m_readOnly = read("ReadOnly", false).toBool();
    setMaxLength(read("MaxLength", 0).toInt());
    setPusbKeyDelFlg(read("PusbKeyDelFlg", 0).toInt());
    m_kanma = read("FormatKanmaFlg", false).toBool();
    m_mainasu = read("MainasuInFlg", false).toBool();
    m_syousuu = InputFieldH1::ToInteger(read("SyousuuInFlg", 0).toInt());
    m_zero = read("FormatZEROFlg", false).toBool();
    m_enterSendTabKey = read("EnterSendTabKey", false).toBool();
}

void InputFieldU2::WriteProperties(Platform::PropertyBag& bag) const
{
    auto write = [&bag](const char* key, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QLatin1String(key), v, def);
    };
    write("Alignment", Alignment(), 1);
    write("Appearance", InputAreaBorder() - 1, 1);
    write("BackColor", BackColor(), OleColor(Platform::vbWindowBackground));
    write("BorderStyle", InputAreaBorder() == 2 ? 1 : 0, 1);
    write("CausesValidation", m_causesValidation, true);
    write("Font", Font(), ambientFont());
    write("FontBold", FontBold(), false);
    write("FontItalic", FontItalic(), false);
    write("FontSize", FontSize(), 0.0);
    write("FontStrikethru", FontStrikethru(), false);
    write("FontUnderline", FontUnderline(), false);
    write("ForeColor", ForeColor(), OleColor(Platform::vbWindowText));
    write("IMEMode", m_imeMode, 3);
    write("Locked", Locked(), false);
    write("MaxLength", int(m_maxLength), 0);
    if (!m_mouseIcon.isNull())
        write("MouseIcon", m_mouseIcon, QVariant());
    write("MousePointer", m_mousePointer, 0);
    write("SelLength", SelLength(), 0);
    write("SelStart", SelStart(), 0);
    write("SelText", SelText(), QString());
    write("Text", Text(), QStringLiteral("9999"));
    write("WhatsThisHelpID", qlonglong(m_whatsThisHelpID), 0);
    write("Enabled", m_ownEnabled, true);
    write("Enabled2", m_savedEnabled, true);
    write("ReadOnlyBackColor", m_readOnlyBackColor, OleColor(Platform::vbButtonFace));
    write("ReadOnly", m_readOnly, false);
    write("PusbKeyDelFlg", int(m_pusbKeyDelFlg), 0);
    write("FormatKanmaFlg", m_kanma, false);
    write("MainasuInFlg", m_mainasu, false);
    write("SyousuuInFlg", int(m_syousuu), 0);
    write("FormatZEROFlg", m_zero, false);
    write("EnterSendTabKey", m_enterSendTabKey, false);
}

} // namespace InputFieldCtl
