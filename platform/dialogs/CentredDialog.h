#pragma once
// Where the message service's dialogs stand: centred over the window of the
// program they belong to, kept on its screen.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QShowEvent>
#include <QSize>
#include <QWidget>

#include <utility>

namespace Platform {

// The window a box belongs to: a modal dialog in front, else the program's
// active window (the window a pop-up or tooltip opened from), else the
// window holding the focus, else the program's largest window in sight;
// nullptr when the program shows no window.
QWidget* BoxOwner();

// The top left corner of a box of size box centred over owner (a window's
// frame geometry) and moved inside room (the screen's available area, when
// not empty).
QPoint CentredPosition(const QRect& owner, const QSize& box, const QRect& room);

// The width a dialog needs for the window manager's title bar to show its
// title whole: the title in a bold title font beside the window's icon and
// its three buttons.
int TitledWidth(const QWidget* dialog);

// The message service's own boxes (a message, an input box, a pick list)
// are marked as its: each belongs to the step that shows it, so a screen
// under one has not been left for another window of the program
// (Screen::activatedAgain). A QMessageBox is always one of them: the
// programs show no message box of their own, and the print confirmation
// stands for the printer's dialog.
void MarkServiceBox(QWidget* box);
bool IsServiceBox(const QWidget* window);

// Moves box, about to be shown, centred over the window of owner and inside
// that window's screen; nothing when there is no owner in sight, or the box
// is that window itself.
void CentreOver(QWidget* box, const QWidget* owner);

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

// A dialog of the message service: it stands centred over the window it
// belongs to, whatever placed it before it was shown (the window fit of the
// programs moves every window that is shown before the window manager has
// framed it, which left a box in the screen's corner).
template <class Dialog>
class CentredDialog : public Dialog {
public:
    template <class... Args>
    explicit CentredDialog(Args&&... args) : Dialog(std::forward<Args>(args)...) {}

protected:
    void showEvent(QShowEvent* event) override {
        Dialog::showEvent(event);  // a message box takes its size here
        if (event->spontaneous()) return;
        // A dialog that sizes itself freely is made as wide as its title,
        // which the title bar would cut otherwise (a message box, which
        // fixes its own size, is given the room in its layout).
        if (const int titled = TitledWidth(this);
            this->width() < titled && this->minimumWidth() != this->maximumWidth())
            this->resize(titled, this->height());
        CentreOver(this, this->parentWidget());
    }
};

} // namespace Platform
