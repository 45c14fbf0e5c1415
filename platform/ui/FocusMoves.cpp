#include "FocusMoves.h"

#include <QApplication>
#include <QFocusEvent>

namespace Platform {

FocusMoves::FocusMoves(QWidget* within) : QObject(within), m_within(within)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusMoves::onFocusChanged);
}

void FocusMoves::onFocusChanged(QWidget* old, QWidget* now)
{
    QWidget* window = m_within->window();
    // Focus that goes to no widget stays in the window while the window is
    // still the active one (its field was hidden or disabled); when the
    // window lost its activation, it went with it.
    const auto inWindow = [window](QWidget* w) {
        return w ? w->window() == window : QApplication::activeWindow() == window;
    };
    const bool fromHere = old && old->window() == window;
    const bool toHere = inWindow(now);
    if (fromHere && toHere) {
        m_away = nullptr;
        emit moved(old, now);
        return;
    }
    if (fromHere) {
        // A box, a dialog or another program took the window's focus.
        m_away = old;
        return;
    }
    if (!now || !toHere)
        return;
    // The focus comes into the window: back where it left, or afresh.
    QWidget* left = m_away;
    m_away = nullptr;
    if (left == now)
        return;
    emit moved(left, now);
}

FocusDetour::~FocusDetour()
{
    // The widget's own destruction still moves the focus: nothing may
    // reach this object after it is gone.
    QObject::disconnect(m_back);
}

void FocusDetour::WhenLeftMeanwhile(QWidget* widget, std::function<void()> left)
{
    QObject::disconnect(m_back);
    m_back = QObject::connect(qApp, &QApplication::focusChanged, widget,
                              [this, widget, left = std::move(left)](QWidget*, QWidget* now) {
        // Back at the widget itself, its focus-in has already ended the
        // detour.
        if (!m_away || !now || now->window() != widget->window() || now == widget ||
            widget->isAncestorOf(now))
            return;
        m_away = false;
        left();
    });
}

bool FocusDetour::IsDetour(const QFocusEvent* event)
{
    // A pop-up's focus-out may carry the reason of the focus given to the
    // list inside it; the pop-up is open by then.
    const bool byPopUp = m_popUps == PopUps::Detour &&
                         (event->reason() == Qt::PopupFocusReason || QApplication::activePopupWidget());
    const bool byWindow = event->reason() == Qt::ActiveWindowFocusReason || byPopUp;
    if (event->type() == QEvent::FocusOut) {
        m_away = byWindow;
        return byWindow;
    }
    const bool back = m_away && byWindow;
    m_away = false;
    return back;
}

} // namespace Platform
