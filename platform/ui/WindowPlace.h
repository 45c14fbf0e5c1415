#pragma once
// Where a dialog stands: centred over the window it belongs to (its owner),
// kept on that window's screen; the window fit (WindowFit.h) then keeps its
// frame on the screen too. A window whose Parts give it a place (the top
// left of the screen, the place of the window it covers) is placed there by
// its program instead.

#include <QPoint>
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

// Moves box, about to be shown, centred over the window of owner and inside
// that window's screen; nothing when there is no owner in sight, or the box
// is that window itself.
void CentreOver(QWidget* box, const QWidget* owner);

// The window a dialog opens over: the window of its parent, else the
// program's window in front of it (BoxOwner); never the dialog itself.
QWidget* OwnerOf(const QWidget* dialog);

// A dialog that stands centred over the window it belongs to (its parent's,
// else the program's window in front of it) each time it is shown, whatever
// placed it before: the message service's boxes, the dialogs of the
// screens, Qt's print dialog.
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
        CentreOver(this, OwnerOf(this));
    }
};

} // namespace Platform
