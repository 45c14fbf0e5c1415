#include "WindowPlace.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

namespace Platform {
namespace {

bool standsAlone(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// The window a pop-up, a tooltip or a child belongs to.
QWidget* programWindowOf(QWidget* w) {
    while (w) {
        w = w->window();
        if (standsAlone(w)) return w->isVisible() ? w : nullptr;
        w = w->parentWidget();
    }
    return nullptr;
}

} // namespace

QWidget* BoxOwner() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    if (QWidget* w = programWindowOf(QApplication::activeWindow())) return w;
    if (QWidget* w = programWindowOf(QApplication::focusWidget())) return w;
    // No window of the program is active (the window manager has not
    // activated it yet, or the focus is in another program): the program's
    // largest window in sight.
    QWidget* owner = nullptr;
    qint64 largest = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !standsAlone(w)) continue;
        const qint64 area = qint64(w->width()) * w->height();
        if (area > largest) {
            largest = area;
            owner = w;
        }
    }
    return owner;
}

int TitledWidth(const QWidget* dialog) {
    if (dialog->windowTitle().isEmpty()) return 0;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // The icon and the three buttons are about as wide as the bar is high;
    // one more of that is the space around the title.
    const int bar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog);
    return QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + 5 * bar;
}

QPoint CentredPosition(const QRect& owner, const QSize& box, const QRect& room) {
    QRect placed(QPoint(), box);
    placed.moveCenter(owner.center());
    // Kept on the screen, the title bar above all.
    if (!room.isEmpty()) {
        if (placed.right() > room.right()) placed.moveRight(room.right());
        if (placed.bottom() > room.bottom()) placed.moveBottom(room.bottom());
        if (placed.left() < room.left()) placed.moveLeft(room.left());
        if (placed.top() < room.top()) placed.moveTop(room.top());
    }
    return placed.topLeft();
}

void CentreOver(QWidget* box, const QWidget* owner) {
    const QWidget* window = owner ? owner->window() : nullptr;
    if (!window || window == box || !window->isVisible()) return;
    const QScreen* screen = window->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // Before the window manager has framed the box its frame is not known:
    // the box's client area is centred on the owner's frame.
    box->move(CentredPosition(window->frameGeometry(), box->size(), room));
}

QWidget* OwnerOf(const QWidget* dialog) {
    if (QWidget* parent = dialog->parentWidget()) return parent->window();
    QWidget* owner = BoxOwner();
    return owner == dialog ? nullptr : owner;
}

} // namespace Platform
