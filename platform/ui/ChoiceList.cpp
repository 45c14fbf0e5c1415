#include "ChoiceList.h"

#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTabBar>
#include <QWheelEvent>

#include <functional>

namespace Platform {

namespace {

constexpr int kNotch = 120;   // one notch of a wheel, in 1/8 degree

// A fine wheel or a touchpad reports a notch in small steps: `turned`
// gathers them, and the list moves one entry a whole notch, not one entry a
// step. A turn the other way starts afresh.
void TurnByNotches(QWheelEvent* event, int& turned, const std::function<void(QWheelEvent*)>& oneNotch)
{
    const int delta = event->angleDelta().y();
    if ((delta > 0 && turned < 0) || (delta < 0 && turned > 0))
        turned = 0;
    turned += delta;
    event->accept();
    while (turned >= kNotch || turned <= -kNotch) {
        const int step = turned > 0 ? kNotch : -kNotch;
        turned -= step;
        QWheelEvent notch(event->position(), event->globalPosition(), QPoint(), QPoint(0, step), event->buttons(),
                          event->modifiers(), event->phase(), event->inverted(), event->source());
        oneNotch(&notch);
    }
}

// The widget of a wheel rule that `o` belongs to (a list, a number box or
// a strip, or the text box inside one), or null.
QWidget* ruledOwner(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTabBar*>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

class WheelToFocus : public QObject {
public:
    using QObject::QObject;

    void watch(QWidget* w)
    {
        if (m_watched.contains(w))
            return;
        m_watched.insert(w);
        w->installEventFilter(this);
        // A widget made later in its place starts afresh.
        connect(w, &QObject::destroyed, this, [this](QObject* gone) {
            m_watched.remove(gone);
            m_turned.remove(gone);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_turned.remove(watched);
        if (event->type() != QEvent::Wheel)
            return false;
        QWidget* owner = ruledOwner(watched);
        if (!owner)
            return false;
        // Passed on: the event goes to what lies under the widget.
        if (qobject_cast<QTabBar*>(owner) || !owner->hasFocus()) {
            m_turned.remove(owner);
            event->ignore();
            return true;
        }
        auto* list = qobject_cast<QComboBox*>(owner);
        if (!list)
            return false;   // a number box counts its own steps
        auto* wheel = static_cast<QWheelEvent*>(event);
        TurnByNotches(wheel, m_turned[owner], [this, list](QWheelEvent* notch) {
            // The list's own turn, past this filter.
            list->removeEventFilter(this);
            QCoreApplication::sendEvent(list, notch);
            list->installEventFilter(this);
        });
        return true;
    }

private:
    QSet<QObject*> m_watched;
    QHash<QObject*, int> m_turned;
};

Qt::FocusPolicy withoutWheel(Qt::FocusPolicy p)
{
    return p == Qt::WheelFocus ? Qt::StrongFocus : p;
}

// Brings `w` under the rule when it is a list, number box or strip (or a
// part of one).
void keepToFocus(QWidget* w, WheelToFocus* filter)
{
    if (!ruledOwner(w))
        return;
    w->setFocusPolicy(withoutWheel(w->focusPolicy()));
    filter->watch(w);
}

// Qt builds parts of its dialogs only when the clerk asks for them (the
// print dialog's Properties window, built when its button is pressed and
// built anew when the printer changes), and fills them with plain widgets
// then. This watcher follows every widget that comes into the dialog, its
// child windows included, and brings each under the rule when it is
// readied, before the wheel can reach it. (It watches the dialog's own
// widgets only: nothing of the screens under the dialog is touched.)
class LaterWidgets : public QObject {
public:
    LaterWidgets(QWidget* dialog, WheelToFocus* filter) : QObject(dialog), m_filter(filter) { follow(dialog); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded: {
            // A child is announced while it is still being made: it is
            // followed now and judged once it is readied.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && child->isWidgetType())
                follow(child);
            break;
        }
        case QEvent::Polish:
        case QEvent::Show:
            if (watched->isWidgetType())
                keepToFocus(static_cast<QWidget*>(watched), m_filter);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow(QObject* o)
    {
        if (m_followed.contains(o))
            return;
        m_followed.insert(o);
        o->installEventFilter(this);
        connect(o, &QObject::destroyed, this, [this](QObject* gone) { m_followed.remove(gone); });
        const auto children = o->children();
        for (QObject* c : children)
            if (c->isWidgetType())
                follow(c);
    }

    WheelToFocus* m_filter;
    QSet<QObject*> m_followed;
};

} // namespace

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent)
{
    // A click or a key brings the clerk in; the wheel never does.
    setFocusPolicy(Qt::StrongFocus);
}

void ChoiceList::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        m_turned = 0;
        event->ignore();
        return;
    }
    TurnByNotches(event, m_turned, [this](QWheelEvent* notch) { QComboBox::wheelEvent(notch); });
}

void ChoiceList::focusOutEvent(QFocusEvent* event)
{
    m_turned = 0;
    QComboBox::focusOutEvent(event);
}

void KeepWheelToFocus(QWidget* dialog)
{
    auto* filter = new WheelToFocus(dialog);
    const auto widgets = dialog->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        keepToFocus(w, filter);
    // Goes with the dialog.
    new LaterWidgets(dialog, filter);
}

} // namespace Platform
