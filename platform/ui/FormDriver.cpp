#include "FormDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <stdexcept>

namespace Platform::Testing {

FormDriver::FormDriver(QWidget* form, bool show)
    : m_form(form)
{
    if (show) {
        m_form->show();
        QApplication::setActiveWindow(m_form);
        m_form->activateWindow();
        settle();
    }
}

QWidget* FormDriver::focused() const
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : m_form;
}

QString FormDriver::focusName() const
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return {};
}

bool FormDriver::hasFocus(const QString& name) const
{
    QWidget* target = child(name);
    for (QWidget* w = QApplication::focusWidget(); w && target; w = w->parentWidget())
        if (w == target)
            return true;
    return false;
}

void FormDriver::focus(const QString& name)
{
    QWidget* w = child(name);
    if (!w)
        throw std::runtime_error(("no control named " + name).toStdString());
    w->setFocus(Qt::OtherFocusReason);
    settle();
}

void FormDriver::type(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        QWidget* w = focused();
        const QChar ch = text.at(i);
        // A character outside the basic plane is one key of two units.
        const qsizetype n = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (ch.unicode() < 128 && ch.unicode() >= 32) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            const QString one = text.mid(i, n);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
            QApplication::sendEvent(focused(), &release);
        }
        i += n;
    }
}

void FormDriver::commit(const QString& text)
{
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(focused(), &preedit);
    QInputMethodEvent done;
    done.setCommitString(text);
    QApplication::sendEvent(focused(), &done);
}

void FormDriver::key(Qt::Key key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(focused(), key, mods);
}

void FormDriver::fkey(int n)
{
    key(Qt::Key(Qt::Key_F1 + n - 1));
}

void FormDriver::settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QWidget* FormDriver::child(const QString& name) const
{
    if (m_form->objectName() == name)
        return m_form;
    return m_form->findChild<QWidget*>(name);
}

QString FormDriver::textOf(const QWidget* w)
{
    if (!w)
        return {};
    const QVariant p = w->property("Text");
    if (p.isValid())
        return p.toString();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

QString FormDriver::text(const QString& name) const
{
    return textOf(child(name));
}

} // namespace Platform::Testing
