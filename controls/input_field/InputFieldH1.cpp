#include "InputFieldH1.h"

#include "ComError.h"
#include "Conversions.h"
#include "MessageService.h"
#include "Sjis.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace InputFieldCtl::InputFieldH1 {

void pus_SendTabKey()
{
    QMetaObject::invokeMethod(qApp, [] {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(w, &press);
        if (QWidget* now = QApplication::focusWidget()) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QApplication::sendEvent(now, &release);
        }
    }, Qt::QueuedConnection);
}

void pus_DoEvents()
{
    QCoreApplication::processEvents();
}

bool IsCtrlClipboardKey(int keyCode)
{
    return keyCode == 'V' || keyCode == 'F' || keyCode == 'H' || keyCode == 'C' || keyCode == 'X';
}

bool prf_KeyDelCheck(int& keyCode, int shift, int flag)
{
    bool blocked = false;
    switch (flag) {
    case 1:
        blocked = (shift & 2) && (keyCode == 'V' || keyCode == 'F' || keyCode == 'H');
        break;
    case 2:
        blocked = (shift & 1) && keyCode != 9;
        break;
    case 3:
        blocked = (shift & 4) != 0;
        break;
    default:
        break;
    }
    if (blocked)
        keyCode = 0;
    return blocked;
}

int prf_AnsiLenB(const QString& text)
{
    return Common::LenB(text);
}

QString prf_AnsiMidB(const QString& text, int start, int length)
{
    return Common::MidB(text, start, length);
}

void Beep()
{
    Platform::Beep();
}

int MsgBox(const QString& text, int style, const QString& title)
{
    return Platform::MsgBox(text, style, title);
}

qint16 ToInteger(long value)
{
    if (value < -32768 || value > 32767)
        Common::RaiseOverflow();
    return qint16(value);
}

} // namespace InputFieldCtl::InputFieldH1
