#include "CentredDialog.h"

#include <QApplication>
#include <QMessageBox>

namespace Platform {
namespace {

const char* const kServiceBox = "shopServiceBox";

} // namespace

void MarkServiceBox(QWidget* box) {
    box->setProperty(kServiceBox, true);
}

bool IsServiceBox(const QWidget* window) {
    return window && (window->property(kServiceBox).toBool() || qobject_cast<const QMessageBox*>(window));
}

ActivationBack::ActivationBack() : m_window(QApplication::activeWindow()) {}

ActivationBack::~ActivationBack() {
    if (!m_window) return;
    // Through the event loop, as a window manager gives it back: the step
    // that showed the dialog ends first with no window active, so that a
    // function key that opened it acts in no other control once its focus
    // has moved on. Another window that took the activation meanwhile (a
    // window shown after the dialog, the next box) keeps it.
    QMetaObject::invokeMethod(
        qApp,
        [window = m_window] {
            if (!window || !window->isVisible() || QApplication::activeWindow()) return;
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) return;
            QApplication::setActiveWindow(window);
            window->activateWindow();
        },
        Qt::QueuedConnection);
}

} // namespace Platform
