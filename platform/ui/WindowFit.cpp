#include "WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace Platform {

QMargins StandardFrame()
{
    // Borders of 4 pixels and a title bar of 30 with its top border: more
    // than the usual window managers draw at 96 dpi.
    return QMargins(4, 30, 4, 4);
}

QSize ClientSize(const QSize& outer, const QMargins& frame)
{
    return QSize(std::max(0, outer.width() - frame.left() - frame.right()),
                 std::max(0, outer.height() - frame.top() - frame.bottom()));
}

QRect FittedGeometry(const QRect& clientGeometry, const QMargins& frame, const QRect& room)
{
    const QSize most = ClientSize(room.size(), frame);
    QRect g(clientGeometry.topLeft(), clientGeometry.size().boundedTo(most));
    QRect outer = g.marginsAdded(frame);
    if (outer.right() > room.right()) outer.moveRight(room.right());
    if (outer.bottom() > room.bottom()) outer.moveBottom(room.bottom());
    if (outer.left() < room.left()) outer.moveLeft(room.left());
    if (outer.top() < room.top()) outer.moveTop(room.top());
    return outer.marginsRemoved(frame);
}

QMargins FrameOf(const QWidget* window)
{
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    const QMargins m = handle ? handle->frameMargins() : QMargins();
    return m.isNull() ? StandardFrame() : m;
}

void FitWindowToScreen(QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible() || window->isMaximized() || window->isFullScreen())
        return;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect now = window->geometry();
    const QRect fitted = FittedGeometry(now, FrameOf(window), screen->availableGeometry());
    if (fitted == now)
        return;
    if (fitted.size() != now.size()) {
        const bool fixed = window->minimumSize() == window->maximumSize();
        if (fixed)
            window->setFixedSize(fitted.size());
        else {
            window->setMinimumSize(window->minimumSize().boundedTo(fitted.size()));
            window->resize(fitted.size());
        }
    }
    // Placed by its client area: before the window manager has framed the
    // window, a move would place the client where the frame should go.
    if (fitted.topLeft() != now.topLeft())
        window->setGeometry(QRect(fitted.topLeft(), window->size()));
}

namespace {

// A dialog the program has not placed places itself as it is shown: Qt
// centres a dialog over its parent in its own show, ours stand over their
// owner (WindowPlace.h). A fit before that would place it first, at the
// screen's top left, and Qt leaves a placed dialog where it is.
bool PlacesItselfWhenShown(const QWidget* w)
{
    return w->windowType() == Qt::Dialog && !w->testAttribute(Qt::WA_Moved);
}

// A move the window system reports before the window is on screen is no
// place of the window: while the window manager frames a new window it
// reports it at the corner of its frame, (0,0), and only then where it
// stands. A fit on that report would push the window into the corner.
// Moves of the program's own (sent, not reported) are fitted at once.
bool ReportedBeforeOnScreen(const QWidget* w, const QEvent* event)
{
    const QWindow* handle = w->windowHandle();
    return event->spontaneous() && !(handle && handle->isExposed());
}

class WindowFitter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::Show && t != QEvent::ShowToParent && t != QEvent::Move)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow() || m_fitting)
            return false;
        if (t == QEvent::Show && PlacesItselfWhenShown(w))
            return false;  // fitted on the move that places it, and once shown
        if (t == QEvent::Move && ReportedBeforeOnScreen(w, event))
            return false;
        m_fitting = true;
        FitWindowToScreen(w);
        m_fitting = false;
        return false;
    }

private:
    bool m_fitting = false;
};

} // namespace

void InstallWindowFit(QApplication* app)
{
    app->installEventFilter(new WindowFitter(app));
}

} // namespace Platform
