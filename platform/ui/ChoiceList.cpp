#include "ChoiceList.h"

#include "KeyCodes.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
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
    // A composition the clerk left unfinished leaves the text as it was.
    if (lineEdit())
        restoreState();
}

// ---- the text part of an editable list

// Watches the list's text part (the line edit an editable list makes) for
// what reaches it directly, under the pointer: a drop, the middle button,
// its own menu. It is an object of its own, so that a list's parts meet
// no event filter of a class derived from the list.
class TextPartGuard : public QObject {
public:
    explicit TextPartGuard(ChoiceList* list) : QObject(list), m_list(list) {}
    void release() { m_list = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_list)
            return false;
        QLineEdit* text = m_list->lineEdit();
        if (!text || watched != text)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // A drop puts nothing into the list, with the focus or without.
            event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The middle button pastes the selection into a text: not here.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        case QEvent::ContextMenu:
            // A text part given the standard menu shows the list's edit menu.
            if (text->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            m_list->showEditMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    ChoiceList* m_list;
};

ChoiceList::~ChoiceList()
{
    // The text part's last events (it is taken down after the list) find
    // no guard asking a list that is going.
    if (m_guard) {
        if (QLineEdit* text = lineEdit())
            text->removeEventFilter(m_guard);
        m_guard->release();
    }
}

void ChoiceList::childEvent(QChildEvent* event)
{
    // The text part is made when the list becomes editable, and announced
    // while it is still being made; it is watched once it is readied
    // (polished, before it is first shown), or at once when a finished one
    // is put in.
    if (event->added() || event->polished()) {
        if (auto* text = qobject_cast<QLineEdit*>(event->child()); text && text == lineEdit()) {
            if (!m_guard)
                m_guard = new TextPartGuard(this);
            text->installEventFilter(m_guard);
        }
    }
    QComboBox::childEvent(event);
}

void ChoiceList::keyPressEvent(QKeyEvent* event)
{
    // The paste keys (Ctrl+V, Shift+Insert) paste nothing; what the
    // screen's key filter did not take of them goes no further.
    if (lineEdit() && event->matches(QKeySequence::Paste)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ChoiceList::contextMenuEvent(QContextMenuEvent* event)
{
    QLineEdit* text = lineEdit();
    if (!text) {
        QComboBox::contextMenuEvent(event);
        return;
    }
    event->accept();
    const Qt::ContextMenuPolicy policy = text->contextMenuPolicy();
    if (policy == Qt::NoContextMenu || policy == Qt::DefaultContextMenu) {
        showEditMenu(event->globalPos());
        return;
    }
    // The screen gave the text part a menu of its own (an empty one): the
    // list's menu, by the menu key, is that one.
    QContextMenuEvent forwarded(event->reason(), text->mapFromGlobal(event->globalPos()), event->globalPos(),
                                event->modifiers());
    QApplication::sendEvent(text, &forwarded);
}

void ChoiceList::showEditMenu(const QPoint& globalPos)
{
    // The text's edit menu, with copy and select all only: undo, redo, cut,
    // paste and delete would put in or take out what the keys do not.
    QMenu* menu = lineEdit()->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString copy = QLineEdit::tr("&Copy");
    const QString selectAll = QLineEdit::tr("Select All");
    for (QAction* a : menu->actions()) {
        const QString name = a->text().section(QLatin1Char('\t'), 0, 0);
        if (!a->isSeparator() && name != copy && name != selectAll)
            a->setEnabled(false);
    }
    menu->popup(globalPos);
}

void ChoiceList::keepState()
{
    const QLineEdit* t = lineEdit();
    TextState s;
    s.text = t->text();
    s.cursor = t->cursorPosition();
    if (t->hasSelectedText()) {
        s.selStart = t->selectionStart();
        s.selLength = int(t->selectedText().size());
    }
    m_beforePreedit = s;
}

void ChoiceList::restoreState()
{
    if (!m_beforePreedit)
        return;
    const TextState s = *m_beforePreedit;
    m_beforePreedit.reset();
    QLineEdit* t = lineEdit();
    if (t->text() != s.text)
        t->setText(s.text);
    if (s.selStart >= 0)
        t->setSelection(s.selStart, s.selLength);
    else
        t->setCursorPosition(s.cursor);
}

void ChoiceList::inputMethodEvent(QInputMethodEvent* event)
{
    if (!lineEdit()) {
        QComboBox::inputMethodEvent(event);
        return;
    }
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    if (commit.isEmpty() && event->replacementLength() == 0) {
        // Pre-edit only: shown while the clerk converts. It replaces the
        // selected text as it is shown, so the text is kept to come back
        // when the composition ends.
        if (!m_beforePreedit && !preedit.isEmpty())
            keepState();
        QComboBox::inputMethodEvent(event);
        if (preedit.isEmpty())
            restoreState();
        return;
    }
    // A commit: the pre-edit goes, the text is as it was before it, and the
    // committed characters come as keys the clerk typed, each through the
    // screen's key filter; a control character is no typed key.
    QInputMethodEvent clear;
    QComboBox::inputMethodEvent(&clear);
    restoreState();
    event->accept();
    for (qsizetype i = 0; i < commit.size();) {
        const QChar c = commit.at(i);
        const qsizetype n = c.isHighSurrogate() && i + 1 < commit.size() && commit.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString one = commit.mid(i, n);
        i += n;
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        const int key = n == 1 ? KeyOfCharacter(c) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, one);
        QApplication::sendEvent(this, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, one);
        QApplication::sendEvent(this, &release);
        if (!lineEdit())
            return;
    }
    if (!preedit.isEmpty()) {
        keepState();
        QInputMethodEvent next(preedit, event->attributes());
        QComboBox::inputMethodEvent(&next);
    }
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
