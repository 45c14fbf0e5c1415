#include "FieldBase.h"

#include "InputFieldH1.h"
#include "InputMethodOff.h"
#include "MousePointer.h"
#include "PropertyBag.h"

#include <QApplication>
#include <QResizeEvent>

namespace InputFieldCtl {

FieldBase::FieldBase(const QString& innerName, QWidget* parent)
    : QWidget(parent)
{
    m_box = new InnerEdit(this, this);
    m_box->setObjectName(innerName);
    setFocusProxy(m_box);
    setFocusPolicy(Qt::StrongFocus);
    QFont f(QStringLiteral("IPAMincho"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(12);
    m_box->setFont(f);
    m_readOnlyBackColor = m_box->backColor();
    m_saveBackColor = m_box->backColor();
    m_saveAppearance = 1;
    applyLook();
    resize(m_box->sizeHint().width() * 2, m_box->sizeHint().height());
}

void FieldBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_box->setGeometry(0, 0, width(), height());
}

QFont FieldBase::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void FieldBase::setMaxLength(long value)
{
    m_maxLength = InputFieldH1::ToInteger(value);
    markChanged("MaxLength");
}

void FieldBase::setPusbKeyDelFlg(long value)
{
    m_pusbKeyDelFlg = InputFieldH1::ToInteger(value);
    markChanged("PusbKeyDelFlg");
}

void FieldBase::applyLook()
{
    const int border = m_borderStyle == 0 ? InnerEdit::borderNone
                       : m_appearance == 0 ? InnerEdit::borderFlat
                                           : InnerEdit::border3D;
    m_box->setLook(border, m_box->backColor(), m_box->foreColor());
}

void FieldBase::checkInnerLet(int value) const
{
    if (innerLetsAre16Bit())
        InputFieldH1::ToInteger(value);
}

void FieldBase::setAppearance(int value)
{
    if (m_readOnly)
        return;
    checkInnerLet(value);
    m_appearance = value == 1 ? 1 : 0;
    if (appearanceLetSetsRestore())
        m_saveAppearance = m_appearance;
    applyLook();
    markChanged("Appearance");
}

void FieldBase::setBorderStyle(int value)
{
    checkInnerLet(value);
    m_borderStyle = value != 0 ? 1 : 0;
    applyLook();
    markChanged("BorderStyle");
}

void FieldBase::setBackColor(const QColor& color)
{
    m_box->setLook(m_box->border(), color, m_box->foreColor());
    markChanged("BackColor");
}

void FieldBase::setForeColor(const QColor& color)
{
    m_box->setLook(m_box->border(), m_box->backColor(), color);
    markChanged("ForeColor");
}

int FieldBase::Alignment() const
{
    const Qt::Alignment a = m_box->alignment();
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

void FieldBase::setAlignment(int value)
{
    checkInnerLet(value);
    m_box->setAlignment((value == 1 ? Qt::AlignRight : value == 2 ? Qt::AlignHCenter : Qt::AlignLeft)
                        | Qt::AlignVCenter);
    markChanged("Alignment");
}

void FieldBase::setFontSize(double size)
{
    QFont f = m_box->font();
    if (size > 0)
        f.setPointSizeF(size);
    m_box->setFont(f);
    markChanged("FontSize");
}

void FieldBase::setFontBold(bool on)
{
    QFont f = m_box->font();
    f.setBold(on);
    m_box->setFont(f);
    markChanged("FontBold");
}

void FieldBase::setFontItalic(bool on)
{
    QFont f = m_box->font();
    f.setItalic(on);
    m_box->setFont(f);
    markChanged("FontItalic");
}

void FieldBase::setFontStrikethru(bool on)
{
    QFont f = m_box->font();
    f.setStrikeOut(on);
    m_box->setFont(f);
    markChanged("FontStrikethru");
}

void FieldBase::setFontUnderline(bool on)
{
    QFont f = m_box->font();
    f.setUnderline(on);
    m_box->setFont(f);
    markChanged("FontUnderline");
}

void FieldBase::setIMEMode(int mode)
{
    checkInnerLet(mode);
    applyImeMode(mode);
    markChanged("IMEMode");
}

void FieldBase::applyImeMode(int mode)
{
    m_imeMode = mode;
    // The box meets a commit that arrives all the same with the field's own
    // checks, as typed text.
    if (mode == 3)
        Platform::SwitchInputMethodOff(m_box, Platform::StrayCommit::toTheField);
    else
        Platform::SwitchInputMethodOn(m_box);
    m_box->setInputMethodHints(mode == 8 ? Qt::ImhPreferLatin : Qt::ImhNone);
}

void FieldBase::setMousePointer(int pointer)
{
    checkInnerLet(pointer);
    m_mousePointer = pointer;
    Platform::ApplyMousePointer(m_box, pointer, m_mouseIcon);
    markChanged("MousePointer");
}

void FieldBase::setMouseIcon(const QPixmap& icon)
{
    m_mouseIcon = icon;
    Platform::ApplyMousePointer(m_box, m_mousePointer, m_mouseIcon);
    markChanged("MouseIcon");
}

void FieldBase::setOwnEnabled(bool value)
{
    m_ownEnabled = value;
    m_box->setInputBlocked(!value);
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void FieldBase::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    m_sync.changed(*this, event);
}

void FieldBase::setEnabled(bool value)
{
    m_sync.ownEnabled(*this, value);
    if (m_readOnly)
        return;
    setOwnEnabled(value);
    m_savedEnabled = value;
    if (!keepInnerEnabled())
        m_box->setEnabled(value);
    markChanged("Enabled");
}

void FieldBase::setLocked(bool value)
{
    if (m_readOnly) {
        // The number and date fields stay locked and report the let; the
        // text field ignores it.
        if (lockedForcedWhileReadOnly()) {
            m_box->setReadOnly(true);
            markChanged("Locked");
        }
        return;
    }
    m_box->setReadOnly(value);
    markChanged("Locked");
}

void FieldBase::setReadOnly(bool value)
{
    const bool was = m_readOnly;
    m_readOnly = value;
    if (value) {
        // Only the switch from off to on remembers what to give back; a
        // second switch-on would otherwise remember the read-only look.
        if (!was) {
            m_saveBackColor = m_box->backColor();
            m_saveAppearance = m_appearance;
            m_savedEnabled = m_ownEnabled;
        }
        m_box->setLook(m_box->border(), m_readOnlyBackColor, m_box->foreColor());
        m_appearance = 0;
        applyLook();
        setOwnEnabled(false);
    } else {
        // Switched off, also when it was off: the values kept to restore
        // come back (those the last switch-on noted, else the field's own
        // from its creation and from the lets that keep them).
        m_box->setLook(m_box->border(), m_saveBackColor, m_box->foreColor());
        m_appearance = m_saveAppearance ? 1 : 0;
        applyLook();
        setOwnEnabled(m_savedEnabled);
    }
    markChanged("Enabled");
    markChanged("ReadOnly");
}

void FieldBase::setReadOnlyBackColor(const QColor& color)
{
    m_readOnlyBackColor = color;
    if (m_readOnly)
        m_box->setLook(m_box->border(), color, m_box->foreColor());
    markChanged("ReadOnlyBackColor");
}

bool FieldBase::prs_SelTextDelete()
{
    if (!m_box->hasSelectedText())
        return false;
    const QString t = m_box->text();
    const QString sel = m_box->selectedText();
    if (sel == t) {
        m_box->setText(QString());
        return true;
    }
    const int s = m_box->selectionStart();
    const int n = int(sel.size());
    m_box->setText(t.left(s) + t.right(t.size() - s - n));
    m_box->setCursorPosition(s);
    return true;
}

bool FieldBase::prf_KeyDownBlocked(int& keyCode, int shift)
{
    prblKeyDel = false;
    prblEnterDone = false;
    prinCtrlKey = 0;
    if (m_pusbKeyDelFlg > 0 && InputFieldH1::prf_KeyDelCheck(keyCode, shift, m_pusbKeyDelFlg)) {
        prblKeyDel = true;
        return true;
    }
    return false;
}

void FieldBase::deleteSelectionBefore(int keyCode)
{
    if (prs_SelTextDelete() && (keyCode == 8 || keyCode == 46))
        m_box->skipEditOfThisKey();
}

void FieldBase::runKeyDown(int& keyCode, int shift, bool deleteSelection)
{
    if (prf_KeyDownBlocked(keyCode, shift))
        return;
    if ((shift & 2) && InputFieldH1::IsCtrlClipboardKey(keyCode)) {
        prinCtrlKey = keyCode;
        raiseKeyDown(keyCode, shift);
        return;
    }
    if ((keyCode >= 112 && keyCode <= 124) || (keyCode >= 37 && keyCode <= 40)) {
        raiseKeyDown(keyCode, shift);
        return;
    }
    if (keyCode == 13) {
        raiseKeyDown(keyCode, shift);
        if (keyCode != 0) {
            prblEnterDone = true;
            prs_EnterKeyProc();
        }
        return;
    }
    if (deleteSelection && keyCode != 27 && keyCode != 16 && keyCode != 17)
        deleteSelectionBefore(keyCode);
    raiseKeyDown(keyCode, shift);
}

void FieldBase::innerKeyUp(int& keyCode, int shift)
{
    prblKeyDel = true;
    raiseKeyUp(keyCode, shift);
}

void FieldBase::raiseKeyDown(int& keyCode, int& shift) { emit KeyDown(keyCode, shift); }
void FieldBase::raiseKeyPress(int& keyAscii) { emit KeyPress(keyAscii); }
void FieldBase::raiseKeyUp(int& keyCode, int& shift) { emit KeyUp(keyCode, shift); }

void FieldBase::innerChanged()
{
    if (!prblChangeStop)
        emit Change();
}

void FieldBase::innerMouse(int kind, int button, int shift, double x, double y)
{
    switch (kind) {
    case InnerEdit::mouseDown: emit MouseDown(button, shift, x, y); break;
    case InnerEdit::mouseMove: emit MouseMove(button, shift, x, y); break;
    default: emit MouseUp(button, shift, x, y); break;
    }
}

void FieldBase::ReadFontProperties(const Platform::PropertyBag& bag)
{
    auto read = [&bag](const char* key, const QVariant& def) { return bag.ReadProperty(QLatin1String(key), def); };
    setFont(read("Font", ambientFont()).value<QFont>());
    setFontBold(read("FontBold", false).toBool());
    setFontItalic(read("FontItalic", false).toBool());
    setFontSize(read("FontSize", 12.0).toDouble());
    setFontStrikethru(read("FontStrikethru", false).toBool());
    setFontUnderline(read("FontUnderline", false).toBool());
}

void FieldBase::WriteFontProperties(Platform::PropertyBag& bag) const
{
    auto write = [&bag](const char* key, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QLatin1String(key), v, def);
    };
    write("Font", Font(), ambientFont());
    write("FontBold", FontBold(), false);
    write("FontItalic", FontItalic(), false);
    write("FontSize", FontSize(), 12.0);
    write("FontStrikethru", FontStrikethru(), false);
    write("FontUnderline", FontUnderline(), false);
}

} // namespace InputFieldCtl
