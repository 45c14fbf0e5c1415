#include "FocusMoves.h"

#include <QApplication>
#include <QFocusEvent>

#include <algorithm>
#include <vector>

namespace Platform {

// Hears the focus events of every widget before the widget does, for the
// followers of the windows and for the widgets left while a box was up.
// One for the program, set to watch as the application starts: a filter
// that came while the application's filters were at work on an event (a
// key whose handler shows a box) would hand that event to the filter at
// work once more.
class FocusInWatch : public QObject {
public:
    static FocusInWatch* instance;
    ~FocusInWatch() override { instance = nullptr; }

    static void add(FocusMoves* m) { instance ? instance->m_moves.push_back(m) : void(); }
    static void remove(FocusMoves* m) { instance ? erase(instance->m_moves, m) : void(); }
    static void add(FocusDetour* d)
    {
        if (instance && std::find(instance->m_detours.begin(), instance->m_detours.end(), d) ==
                            instance->m_detours.end())
            instance->m_detours.push_back(d);
    }
    static void remove(FocusDetour* d) { instance ? erase(instance->m_detours, d) : void(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (type == QEvent::FocusOut) {
            for (FocusMoves* m : std::vector<FocusMoves*>(m_moves))
                if (has(m_moves, m))
                    m->onFocusOut(w);
            return false;
        }
        // Only the focus-in of the widget that has the focus (a composite
        // widget hands its own on to a part of it by hand).
        if (w != QApplication::focusWidget())
            return false;
        // The widgets left meanwhile, then the followers: first those of
        // the parts left, last the one of the part entered.
        for (FocusDetour* d : std::vector<FocusDetour*>(m_detours))
            if (has(m_detours, d))
                d->backAt(w);
        const auto inPart = [w](const FocusMoves* m) { return m->m_within == w || m->m_within->isAncestorOf(w); };
        std::vector<FocusMoves*> moves(m_moves);
        std::stable_partition(moves.begin(), moves.end(), [&](const FocusMoves* m) { return !inPart(m); });
        for (FocusMoves* m : moves)
            if (has(m_moves, m))
                m->onFocusIn(w);
        // A rule that moved the focus on: the widget never had it.
        return w != QApplication::focusWidget();
    }

private:
    template <class T>
    static bool has(const std::vector<T*>& list, const T* item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    template <class T>
    static void erase(std::vector<T*>& list, const T* item)
    {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

    std::vector<FocusMoves*> m_moves;
    std::vector<FocusDetour*> m_detours;
};

FocusInWatch* FocusInWatch::instance = nullptr;

namespace {

void watchFocusIns()
{
    FocusInWatch::instance = new FocusInWatch;
    FocusInWatch::instance->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(FocusInWatch::instance);
}
Q_COREAPP_STARTUP_FUNCTION(watchFocusIns)

} // namespace

FocusMoves::FocusMoves(QWidget* within) : QObject(within), m_within(within)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusMoves::onFocusChanged);
    FocusInWatch::add(this);
}

FocusMoves::~FocusMoves()
{
    FocusInWatch::remove(this);
}

void FocusMoves::onFocusOut(QWidget* widget)
{
    if (widget->window() == m_within->window())
        m_out = widget;
}

void FocusMoves::onFocusIn(QWidget* now)
{
    QWidget* window = m_within->window();
    if (now->window() != window)
        return;
    QWidget* old = m_out;
    m_out = nullptr;
    // A pop-up that takes no focus (a menu) tells the widget it leaves and
    // finds it again with no change of the focus: no move.
    if (old == now)
        return;
    m_told = now;
    if (old) {
        m_away = nullptr;
        emit moved(old, now);
        return;
    }
    comeBack(now);
}

void FocusMoves::onFocusChanged(QWidget* old, QWidget* now)
{
    m_out = nullptr;
    // Told at the widget's focus-in already (and so is a change of the
    // focus that a rule made there, which Qt ends at the same widget).
    if (now && now == m_told)
        return;
    m_told = nullptr;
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
    comeBack(now);
}

void FocusMoves::comeBack(QWidget* now)
{
    // The focus comes into the window: back where it left (no move), or
    // at another widget, one move from the widget it left.
    QWidget* left = m_away;
    m_away = nullptr;
    if (left != now)
        emit moved(left, now);
}

FocusDetour::~FocusDetour()
{
    // The widget's own destruction still moves the focus: nothing may
    // reach this object after it is gone.
    QObject::disconnect(m_back);
    FocusInWatch::remove(this);
}

void FocusDetour::WhenLeftMeanwhile(QWidget* widget, std::function<void()> left)
{
    QObject::disconnect(m_back);
    m_widget = widget;
    m_left = left ? std::move(left) : [] {};
    setAway(m_away);
    // The focus-in of the widget the focus came back to tells it first;
    // this is for the change Qt tells without one.
    m_back = QObject::connect(qApp, &QApplication::focusChanged, widget,
                              [this](QWidget*, QWidget* now) { backAt(now); });
}

void FocusDetour::backAt(QWidget* now)
{
    // Back at the widget itself, its focus-in ends the detour.
    QWidget* widget = m_widget;
    if (!m_away || !widget || !now || now->window() != widget->window() || now == widget ||
        widget->isAncestorOf(now))
        return;
    setAway(false);
    const std::function<void()> left = m_left;
    left();
}

void FocusDetour::setAway(bool away)
{
    m_away = away;
    if (m_away && m_widget)
        FocusInWatch::add(this);
    else
        FocusInWatch::remove(this);
}

bool FocusDetour::IsDetour(const QFocusEvent* event)
{
    // A pop-up's focus-out may carry the reason of the focus given to the
    // list inside it; the pop-up is open by then.
    const bool byPopUp = m_popUps == PopUps::Detour &&
                         (event->reason() == Qt::PopupFocusReason || QApplication::activePopupWidget());
    const bool byWindow = event->reason() == Qt::ActiveWindowFocusReason || byPopUp;
    if (event->type() == QEvent::FocusOut) {
        setAway(byWindow);
        return byWindow;
    }
    const bool back = m_away && byWindow;
    setAway(false);
    return back;
}

} // namespace Platform
