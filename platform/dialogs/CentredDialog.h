#pragma once
// The message service's own dialogs: marked as its boxes, centred over the
// window of the program they belong to (WindowPlace.h), and giving the
// activation back to that window once they close.

#include "WindowPlace.h"

#include <QPointer>
#include <QWidget>

namespace Platform {

// The message service's own boxes (a message, an input box, a pick list)
// are marked as its: each belongs to the step that shows it, so a screen
// under one has not been left for another window of the program
// (Screen::activatedAgain). A QMessageBox is always one of them: the
// programs show no message box of their own, and the print confirmation
// stands for the printer's dialog.
void MarkServiceBox(QWidget* box);
bool IsServiceBox(const QWidget* window);

// Gives the activation back, once a dialog of the message service has
// closed, to the window that was active when it opened, so that the focus
// is where it stood (that window's focus widget) when the next key comes:
// a box over a field is no move away from it. It goes back through the
// event loop, as a window manager gives it back (the caller of the dialog
// goes on first, with no window active), and also where no window manager
// does (the offscreen screens of the tests). Made before the dialog, it
// acts when it goes out of scope after it; nothing when that window has
// gone or is hidden, or another window (or another modal one) has taken
// the activation meanwhile.
class ActivationBack {
public:
    ActivationBack();
    ~ActivationBack();
    ActivationBack(const ActivationBack&) = delete;
    ActivationBack& operator=(const ActivationBack&) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace Platform
