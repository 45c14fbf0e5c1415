/*
 * A numeric entry field for lens powers: one inner edit box fills the widget, and the owner
 * callbacks pass its keys, committed text and mouse events through here. Typed characters go
 * through prf_KeyCheck, the host's KeyPress handler and the length limit, in that order. Enter
 * instead runs CheckLensPower on the whole text, which may rewrite it, and then formats, blanks a
 * zero and moves the focus as the settings ask. The limits and check options live in m_rule, which
 * the setters, the checks and the saved design data share.
 */
#include "InputFieldU5.h"

#include "Conversions.h"
#include "Format.h"
#include "InputFieldH1.h"
#include "MessageService.h"
#include "NumericText.h"
#include "OleColor.h"
#include "PropertyBag.h"

#include <QApplication>

#include <QResizeEvent>

namespace InputFieldCtl {

using namespace InputFieldH1;

namespace {
// The title of the field library's messages.
const char* const kTitle = "InputFieldCtl";
} // namespace

InputFieldU5::InputFieldU5(QWidget* parent)
    : QWidget(parent)
{
    m_box = new InnerEdit(this, this);
    m_box->setObjectName(QStringLiteral("txt_Box"));
    m_box->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(11);
    m_box->setFont(f);
    setFocusProxy(m_box);
    setFocusPolicy(Qt::StrongFocus);
    // The font is set before this, so the height hint already fits the 11 point text.
    resize(60, m_box->sizeHint().height());
}

void InputFieldU5::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_box->setGeometry(0, 0, width(), height());
}

void InputFieldU5::raiseLengthFloor()
{
    if (m_maxLength < 4)
        m_maxLength = 4;
}

// The bound goes into the rule and a length limit below 4 is lifted to 4, so that a limit of 2
// becomes 4 while 6 stays.
void InputFieldU5::setMaxValue(float value)
{
    m_rule.maxValue = value;
    markChanged("MaxValue");
    raiseLengthFloor();
}

void InputFieldU5::setMinValue(float value)
{
    m_rule.minValue = value;
    markChanged("MinValue");
    raiseLengthFloor();
}

void InputFieldU5::setOwnEnabled(bool value)
{
    m_ownEnabled = value;
    m_box->setInputBlocked(!value);
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void InputFieldU5::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    m_sync.changed(*this, event);
}

// The inner box is greyed only when m_noUseDisableColor is off. With it on, the box keeps its
// normal colours and setOwnEnabled alone stops the input.
void InputFieldU5::setEnabled(bool value)
{
    m_sync.ownEnabled(*this, value);
    setOwnEnabled(value);
    markChanged("Enabled");
    if (!m_noUseDisableColor)
        m_box->setEnabled(value);
}

// Codes are 0 left, 1 right and 2 centred; setAlignment turns other values into left, so they read
// back as 0.
int InputFieldU5::Alignment() const
{
    const Qt::Alignment a = m_box->alignment();
    return (a & Qt::AlignRight) ? 1 : (a & Qt::AlignHCenter) ? 2 : 0;
}

void InputFieldU5::setAlignment(int value)
{
    m_box->setAlignment((value == 1 ? Qt::AlignRight : value == 2 ? Qt::AlignHCenter : Qt::AlignLeft)
                        | Qt::AlignVCenter);
    markChanged("Alignment");
}

void InputFieldU5::setBorderStyle(int value)
{
    // The current colours are handed back in because setLook takes border and colours together.
    m_box->setLook(value == 0 ? InnerEdit::borderNone : InnerEdit::border3D, m_box->backColor(),
                   m_box->foreColor());
    markChanged("BorderStyle");
}

void InputFieldU5::TextHanten()
{
    m_box->setSelection(0, int(m_box->text().size()));
}

emCheckRet InputFieldU5::runCheck(bool additions)
{
    // Works on a copy, so the additions switch of one check does not stay in m_rule for the next.
    // The message is built from the same copy that judged the text.
    LensPowerRule rule = m_rule;
    rule.additions = additions;
    const LensPowerResult r = CheckLensPower(m_box->text(), rule);
    if (r.text != m_box->text())
        m_box->setText(r.text);
    if (m_errMsgDsp && r.ret < 0)
        InputFieldH1::MsgBox(LensPowerMessage(r.ret, rule), Platform::vbOKOnly, QString::fromLatin1(kTitle));
    return r.ret;
}

emCheckRet InputFieldU5::InputCheck() { return runCheck(false); }
emCheckRet InputFieldU5::InputCheck_ADD() { return runCheck(true); }

bool InputFieldU5::isZero() const
{
    const QString t = m_box->text();
    if (!Common::IsNumeric(t))
        return false;
    // A text that passes IsNumeric can still fail the conversion to single; it then counts as not
    // zero and is left in the box.
    try {
        return Common::CSng(t) == 0.0f;
    } catch (const Common::ValueError&) {
        return false;
    }
}

void InputFieldU5::Refresh()
{
    m_box->update();
    // Formatting comes first, so the zero test sees the text as it would be shown.
    if (!m_rule.formatString.isEmpty())
        m_box->setText(Common::Format(m_box->text(), m_rule.formatString));
    if (!m_outputZero && isZero())
        m_box->setText(QString());
}

// Returns the key unchanged when it may be entered, or 0 to swallow it. Backspace (8), Escape (27)
// and Enter (13) pass whatever the settings; the decimal point depends on m_inputComma.
int InputFieldU5::prf_KeyCheck(int k) const
{
    if ((k >= '0' && k <= '9') || k == 8 || k == 27 || k == 13)
        return k;
    if (k == '-')
        return m_inputMinus ? k : 0;
    if (k == '+')
        return m_inputPlus ? k : 0;
    if (k == '.')
        return m_inputComma ? k : 0;
    return 0;
}

void InputFieldU5::innerKeyDown(int& keyCode, int shift)
{
    emit KeyDown(keyCode, shift);
}

void InputFieldU5::innerKeyUp(int& keyCode, int shift)
{
    emit KeyUp(keyCode, shift);
}

void InputFieldU5::innerKeyPress(int& k)
{
    k = prf_KeyCheck(k);
    if (k != 13) {
        emit KeyPress(k);
        // The box's own length limit.
        if (k >= 32 && m_maxLength > 0 && m_box->text().size() - m_box->selLength() >= m_maxLength)
            k = 0;
        return;
    }
    const emCheckRet ret = m_inputAdd ? InputCheck() : InputCheck_ADD();
    const bool failed = ret == ERR_LIMIT || ret == ERR_NUMERIC || ret == ERR_MIDDLE;
    // A failed check selects the text for retyping and keeps the focus here. Results that are
    // neither a failure nor NONAL skip the formatting but still let the focus move on.
    if (failed)
        TextHanten();
    else if (ret == NONAL && !m_rule.formatString.isEmpty())
        m_box->setText(Common::Format(m_box->text(), m_rule.formatString));
    int code = 13;
    emit KeyPress(code);
    // Blanked only after KeyPress, so the host's handler can still read the zero.
    if (!m_outputZero && isZero())
        m_box->setText(QString());
    if (m_enterSendTabKey && !failed)
        pus_SendTabKey();
    // The box gets no Enter; it has been dealt with here.
    k = 0;
}

void InputFieldU5::innerImeCommit(QString& text)
{
    // Committed characters pass the key filter and the box's length limit
    // as typed ones do.
    int room = m_maxLength > 0 ? m_maxLength - int(m_box->text().size()) + m_box->selLength() : int(text.size());
    QString accepted;
    for (const QChar ch : text) {
        // Stops at the first refused character and drops the rest: "12a3" enters "12". With a
        // limit of 4, "1.5" in the box and nothing selected, room is 1 and only one character is
        // taken.
        if (prf_KeyCheck(ch.unicode()) == 0 || ch.unicode() < 32 || room <= 0)
            break;
        accepted += ch;
        --room;
    }
    text = accepted;
}

void InputFieldU5::innerMouse(int kind, int button, int shift, double x, double y)
{
    switch (kind) {
    case InnerEdit::mouseDown: emit MouseDown(button, shift, x, y); break;
    case InnerEdit::mouseMove: emit MouseMove(button, shift, x, y); break;
    default: emit MouseUp(button, shift, x, y); break;
    }
}

void InputFieldU5::ReadProperties(const Platform::PropertyBag& bag)
{
    // Stays set while the setters below run; a return added in between must clear it.
    m_reading = true;
    using Platform::OleColor;
    auto read = [&bag](const char* key, const QVariant& def) { return bag.ReadProperty(QLatin1String(key), def); };
    setBackColor(read("BackColor", OleColor(Platform::vbWindowBackground)).value<QColor>());
    setForeColor(read("ForeColor", OleColor(Platform::vbWindowText)).value<QColor>());
    setFont(read("Font", parentWidget() ? parentWidget()->font() : QApplication::font()).value<QFont>());
    setAlignment(read("Alignment", 1).toInt());
    setBorderStyle(read("BorderStyle", 1).toInt());
    m_inputComma = read("InputComma", true).toBool();
    m_inputMinus = read("InputMinus", true).toBool();
    m_inputPlus = read("InputPlus", true).toBool();
    m_rule.inputMode = read("InputMode", true).toBool();
    m_inputAdd = read("InputAdd", true).toBool();
    setText(read("Text", QString()).toString());
    // The box's own limit, without the floor the bounds' lets give it.
    setMaxLength(read("MaxLength", 0).toInt());
    // The bounds are written straight into the rule, since their setters would raise a saved
    // length limit below 4.
    m_rule.maxValue = read("MaxValue", 999.0f).toFloat();
    m_rule.minValue = read("MinValue", 0.0f).toFloat();
    m_errMsgDsp = read("ErrMsgDsp", false).toBool();
    m_rule.middleDosuCheck = read("MiddleDosuCheck", false).toBool();
    m_enterSendTabKey = read("EnterSendTabKey", false).toBool();
    m_rule.formatString = read("FormatString", QString()).toString();
    m_outputZero = read("OutputZero", true).toBool();
    setOwnEnabled(read("Enabled", true).toBool());
    m_reading = false;
}

// Keys and defaults mirror ReadProperties one for one; change both together, or a saved form reads
// back with other values.
void InputFieldU5::WriteProperties(Platform::PropertyBag& bag) const
{
    using Platform::OleColor;
    auto write = [&bag](const char* key, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QLatin1String(key), v, def);
    };
    write("BackColor", BackColor(), OleColor(Platform::vbWindowBackground));
    write("ForeColor", ForeColor(), OleColor(Platform::vbWindowText));
    write("Font", Font(), parentWidget() ? parentWidget()->font() : QApplication::font());
    write("Alignment", Alignment(), 1);
    write("BorderStyle", BorderStyle(), 1);
    write("InputComma", m_inputComma, true);
    write("InputMinus", m_inputMinus, true);
    write("InputPlus", m_inputPlus, true);
    write("InputMode", m_rule.inputMode, true);
    write("InputAdd", m_inputAdd, true);
    write("Text", Text(), QString());
    write("MaxLength", m_maxLength, 0);
    write("MaxValue", m_rule.maxValue, 999.0f);
    write("MinValue", m_rule.minValue, 0.0f);
    write("ErrMsgDsp", m_errMsgDsp, false);
    write("MiddleDosuCheck", m_rule.middleDosuCheck, false);
    write("EnterSendTabKey", m_enterSendTabKey, false);
    write("FormatString", m_rule.formatString, QString());
    write("OutputZero", m_outputZero, true);
    write("Enabled", m_ownEnabled, true);
}

} // namespace InputFieldCtl
