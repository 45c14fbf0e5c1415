#include "Screen.h"
#include "FixedPitch.h"

#include "WindowFit.h"

#include "CentredDialog.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>

namespace Platform {

namespace {

// Tells the screens which window of the program has become the active one
// and which has been hidden; one for the program.
class WindowWatch : public QObject {
    Q_OBJECT
public:
    static WindowWatch* Get()
    {
        static QPointer<WindowWatch> watch;
        if (!watch) {
            watch = new WindowWatch(qApp);
            qApp->installEventFilter(watch);
        }
        return watch;
    }

signals:
    void activated(QWidget* window);
    void hidden(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowActivate && type != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow())
            return false;
        // A tool window shares the activation of the window it serves.
        if (type == QEvent::WindowActivate && w == QApplication::activeWindow())
            emit activated(w);
        else if (type == QEvent::Hide)
            emit hidden(w);
        return false;
    }

private:
    using QObject::QObject;
};

// A click that gives a control the focus acts on that control only when the
// focus got there. Qt gives the focus first and then hands the click on: the
// field the clerk leaves runs its leave rule in between, and a rule that
// refuses (its message shown, the focus put back on the field) keeps the
// clerk there; the click then does nothing more (a tab is not turned, a
// button not pressed, a list not dropped down, a box not ticked, a grid's
// cell not chosen). A control that hands the focus it got on to another (a
// grid to its cell's editor) keeps its click. One for the program.
class RefusedClickWatch : public QObject {
public:
    static void Install()
    {
        static QPointer<RefusedClickWatch> watch;
        if (!watch) {
            watch = new RefusedClickWatch(qApp);
            qApp->installEventFilter(watch);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusAboutToChange) {
            // The widget a click takes the focus from, per window: the
            // click that closes a box over the window is another's.
            auto* from = qobject_cast<QWidget*>(watched);
            if (from && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                m_clickLeft.insert(from->window(), from);
            return false;
        }
        if (type == QEvent::MouseButtonRelease && m_swallowed == watched) {
            // The release that ends a click taken away goes with it.
            m_swallowed = nullptr;
            return true;
        }
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !event->spontaneous())
            return false;
        m_swallowed = nullptr;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window()->windowType() == Qt::Popup)
            return false;
        const QPointer<QWidget> left = m_clickLeft.take(w->window());
        if (!left)
            return false;
        QWidget* target = clickFocusTarget(w, static_cast<QMouseEvent*>(event)->position().toPoint());
        if (!target || target->window() != left->window())
            return false;
        QWidget* taker = target;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        // The focus back on the widget the click took it from: a refused
        // leave.
        QWidget* now = target->window()->focusWidget();
        if (now != left || now == target || now == taker || target->isAncestorOf(now))
            return false;
        m_swallowed = w;
        return true;
    }

private:
    using QObject::QObject;

    // The control a click at `at` of `w` gives the focus to, as Qt chooses
    // it: `w` or the nearest of its parents under the click that takes the
    // focus by a click (through its focus proxy); none when a parent on the
    // way holds the focus already.
    static QWidget* clickFocusTarget(QWidget* w, QPoint at)
    {
        for (QWidget* f = w; f; f = f->parentWidget()) {
            QWidget* proxy = f;
            while (proxy->focusProxy())
                proxy = proxy->focusProxy();
            if (f->isEnabled() && f->rect().contains(at) && (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
                (proxy->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
                return f;
            if (f->isWindow() || proxy->hasFocus())
                return nullptr;
            at += f->pos();
        }
        return nullptr;
    }

    QPointer<QObject> m_swallowed;
    QHash<QWidget*, QPointer<QWidget>> m_clickLeft;
};

// A window the clerk works in: a form, a viewer, a preview; not a box of
// the message service, a pop-up, a tooltip or a tool window.
bool IsWorkWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !IsServiceBox(w);
}

// The size in twips is the window's with its frame, as a form's size always
// was: the client area leaves room for the frame, so that a form of 1024 x
// 768 pixels fits the counter screen with its title bar.
QSize ClientOfOuter(int widthTwips, int heightTwips, const QWidget* parent)
{
    const QSize outer(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    return parent ? outer : ClientSize(outer);
}

} // namespace

Screen::Screen(const QString& name, int widthTwips, int heightTwips, QWidget* parent)
    : Screen(name, ClientOfOuter(widthTwips, heightTwips, parent), parent)
{
}

Screen::Screen(const QString& name, ClientArea client, QWidget* parent)
    : Screen(name, QSize(TwipsToPixels(client.widthTwips), TwipsToPixels(client.heightTwips)), parent)
{
}

Screen::Screen(const QString& name, const QSize& client, QWidget* parent)
    : QWidget(parent)
    , m_keys(new FuncKeyBar(this))
{
    MapWindowsFontNames();
    setObjectName(name);
    setFixedSize(client);
    m_keys->setObjectName(QStringLiteral("Func"));
    m_keys->setGeometry(0, 0, width(), m_keys->sizeHint().height());
    connect(m_keys, &FuncKeyBar::KeyClick, this,
            [this](int key) { guard(m_keyHandler, [&] { keyClick(key); }); });
    connect(qApp, &QApplication::focusChanged, this, &Screen::onFocusChanged);
    WindowWatch* watch = WindowWatch::Get();
    RefusedClickWatch::Install();
    connect(watch, &WindowWatch::activated, this, &Screen::windowActivated);
    connect(watch, &WindowWatch::hidden, this, &Screen::windowHidden);
}

Screen::~Screen()
{
    disconnect(qApp, &QApplication::focusChanged, this, &Screen::onFocusChanged);
    WindowWatch::Get()->disconnect(this);
    for (const QMetaObject::Connection& c : std::as_const(m_handlers))
        disconnect(c);
}

void Screen::setKeys(std::initializer_list<KeyCaption> keys)
{
    m_captioned.clear();
    for (int k = 1; k <= FuncKeyBar::kKeys; ++k) {
        m_keys->setButtonCaption(k, QString());
        m_keys->setButtonEnabled(k, false);
    }
    for (const KeyCaption& k : keys) {
        m_keys->setButtonCaption(k.key, k.caption);
        m_keys->setButtonEnabled(k.key, true);
        m_captioned.append(k.key);
    }
}

void Screen::enableKeys(std::initializer_list<int> keys)
{
    for (int k : m_captioned)
        m_keys->setButtonEnabled(k, std::find(keys.begin(), keys.end(), k) != keys.end());
}

void Screen::setDesignKeys(std::initializer_list<KeyCaption> keys, std::initializer_list<int> enabled)
{
    m_designKeys = QList<KeyCaption>(keys);
    m_designEnabled = QList<int>(enabled);
    designKeys();
}

void Screen::designKeys()
{
    m_captioned.clear();
    for (int k = 1; k <= FuncKeyBar::kKeys; ++k) {
        m_keys->setButtonCaption(k, QString());
        m_keys->setButtonEnabled(k, false);
    }
    for (const KeyCaption& k : std::as_const(m_designKeys)) {
        m_keys->setButtonCaption(k.key, k.caption);
        m_keys->setButtonEnabled(k.key, m_designEnabled.contains(k.key));
        m_captioned.append(k.key);
    }
}

void Screen::setEntryOrder(const QList<QWidget*>& fields)
{
    m_order.clear();
    for (QWidget* w : fields)
        m_order.append(w);
}

QWidget* Screen::fieldOf(QWidget* w) const
{
    for (; w; w = w->parentWidget())
        for (const QPointer<QWidget>& f : m_order)
            if (f == w)
                return w;
    return nullptr;
}

QWidget* Screen::activeControl() const
{
    // Just after a box of the message service the step goes on before the
    // screen is active again (and another program may be in front): the
    // screen's active control is then the field its own focus stands on.
    QWidget* f = QApplication::focusWidget();
    if (!f || IsServiceBox(f->window()))
        f = window()->focusWidget();
    return fieldOf(f);
}

void Screen::focusOn(QWidget* control)
{
    if (!control || !control->isEnabled() || !control->isVisibleTo(control->window()))
        return;
    control->setFocus(Qt::TabFocusReason);
    // The field left may have refused to be left (its box shown, the focus
    // put back on it): then the control was never entered, and the field
    // is not left a second time.
    QWidget* taker = control;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    QWidget* now = control->window()->focusWidget();
    if (now != control && now != taker && !control->isAncestorOf(now))
        return;
    if (auto* screen = qobject_cast<Screen*>(control->window()))
        screen->movedUnderABox(control);
}

void Screen::movedUnderABox(QWidget* control)
{
    // With a box still over the screen, Qt moves the focus only once the
    // screen is active again, after the step that moved it has ended. The
    // move is that step's: the rules of the fields run now, inside the step
    // (under its own guards), as they do with the screen active; the focus
    // coming back there later is no move.
    if (!m_away || QApplication::activeWindow() == window())
        return;
    QWidget* entered = fieldOf(control);
    if (entered == m_away)
        return;
    if (!entered) {
        // Put on a control that is no entry field (the tab strip, a
        // button): the field under the box is left all the same.
        leaveTheFieldAway();
        return;
    }
    QPointer<QWidget> left = m_away;
    m_away = entered;
    m_enterOnReturn = false;
    // A field the focus went to while the field it left runs its leave
    // rule was never entered.
    if (left && left != m_entering)
        guard(left->objectName() + QStringLiteral("_LostFocus"), [&] { lostFocus(left); });
    m_last = entered;
    guard(entered->objectName() + QStringLiteral("_GotFocus"), [&] { gotFocus(entered); });
}

void Screen::leaveTheFieldAway()
{
    QPointer<QWidget> left = std::exchange(m_away, nullptr);
    m_enterOnReturn = false;
    if (left && left != m_entering)
        guard(left->objectName() + QStringLiteral("_LostFocus"), [&] { lostFocus(left); });
}

void Screen::nextControl()
{
    // Just after a dialog over the screen closes, the screen is not active
    // again yet: the move starts from the field the dialog took the focus
    // from.
    QWidget* from = activeControl();
    if (!from && m_away)
        from = m_away;
    const int n = int(m_order.size());
    const int at = from ? int(m_order.indexOf(from)) : -1;
    for (int step = 1; step <= n; ++step) {
        QWidget* w = m_order[(at + step + n) % n];
        QWidget* taker = w;
        while (taker && taker->focusProxy())
            taker = taker->focusProxy();
        if (w && w != from && w->isEnabled() && w->isVisibleTo(this) && taker->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Screen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restored from the task bar, the screen keeps the field the clerk left
    // (the window's own focus comes back to it on activation).
    if (event->spontaneous() || fieldOf(QApplication::focusWidget()))
        return;
    for (const QPointer<QWidget>& w : std::as_const(m_order))
        if (w && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void Screen::windowActivated(QWidget* window)
{
    if (!isWindow() || !isVisible())
        return;
    if (window != this) {
        if (m_beenActive && IsWorkWindow(window))
            m_awayInWindow = true;
        return;
    }
    m_beenActive = true;
    if (std::exchange(m_awayInWindow, false))
        activatedAgain();
}

void Screen::windowHidden(QWidget* window)
{
    if (window != this)
        return;
    m_beenActive = false;
    m_awayInWindow = false;
}

void Screen::onFocusChanged(QWidget* old, QWidget* now)
{
    QWidget* left = fieldOf(old);
    QWidget* entered = fieldOf(now);
    if (left == entered) {
        // Back in the window on a control that is no entry field, put there
        // while a box was up: the field under the box was left.
        if (!left && !old && m_away && now && now->window() == window())
            leaveTheFieldAway();
        return;
    }
    // A dialog over the screen takes the focus and gives it back: the field
    // keeps it as far as the screen is concerned, and its checks do not run.
    // So does another program in front (no window of this one active).
    QWidget* active = QApplication::activeWindow();
    const bool toOtherWindow = now ? now->window() != window() : active != window();
    if (left && toOtherWindow) {
        m_away = left;
        m_enterOnReturn = false;
        return;
    }
    if (m_away) {
        QPointer<QWidget> away = m_away;
        m_away = nullptr;
        if (entered == away) {
            if (!std::exchange(m_enterOnReturn, false))
                return;
            left = nullptr;
        } else if (!left) {
            left = away;
        }
    }
    // The field the focus is going to has not been entered while the field
    // it leaves runs its leave rule: a check that fails and puts the focus
    // back does not leave that field.
    if (left && left == m_entering)
        left = nullptr;
    if (left) {
        QPointer<QWidget> going = entered;
        QPointer<QWidget> outer = std::exchange(m_entering, going);
        guard(left->objectName() + QStringLiteral("_LostFocus"), [&] { lostFocus(left); });
        m_entering = outer;
        // The leave rule put the focus elsewhere (back on the field, most
        // often, after its box): the field the focus had gone to was never
        // entered. With the box still up, the window's focus comes back
        // where the rule put it, and that is no move, unless it is a third
        // field, which is entered then.
        QWidget* put = fieldOf(window()->focusWidget());
        if (entered && (!going || put != entered)) {
            if (m_away && m_away == entered) {
                m_away = put;
                m_enterOnReturn = put && put != left;
            }
            return;
        }
    }
    if (entered) {
        m_last = entered;
        guard(entered->objectName() + QStringLiteral("_GotFocus"), [&] { gotFocus(entered); });
    }
}

} // namespace Platform

#include "Screen.moc"
