#include "InnerEdit.h"

#include "InputFieldH1.h"
#include "KeyCodes.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>

#include <utility>

namespace InputFieldCtl {

using namespace Platform;

namespace {

// The rest of a click whose move of the focus was refused: the press that
// made the move and what follows it up to the release go nowhere, so the
// control clicked does nothing (no button pressed, no list dropped, no
// caret placed). The click may have ended while a box said why (a window
// under a box hears nothing of the mouse): then only the press still on its
// way goes nowhere, and the next click is the clerk's as ever.
class ClickEater : public QObject {
public:
    ClickEater() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        // The refused press is delivered before the event loop turns again.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refusedPress = false;
                if (QGuiApplication::mouseButtons() == Qt::NoButton)
                    done();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            if (!m_refusedPress && mouse->buttons() == mouse->button()) {
                // No button was held before it: a new click.
                done();
                return false;
            }
            event->accept();
            return true;
        }
        case QEvent::MouseMove:
            if (static_cast<const QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                done();
                return false;
            }
            event->accept();
            return true;
        case QEvent::MouseButtonRelease:
            if (QGuiApplication::mouseButtons() == Qt::NoButton)
                done();
            [[fallthrough]];
        case QEvent::ContextMenu:
            event->accept();
            return true;
        default:
            return false;
        }
    }

private:
    void done()
    {
        if (std::exchange(m_done, true))
            return;
        qApp->removeEventFilter(this);
        deleteLater();
    }

    bool m_refusedPress = true;
    bool m_done = false;
};

} // namespace

InnerEdit::InnerEdit(InnerEditOwner* owner, QWidget* parent)
    : QLineEdit(parent), m_owner(owner)
{
    setContextMenuPolicy(Qt::NoContextMenu);  // pastes come through the keys only
    setAcceptDrops(false);
    setDragEnabled(false);
    m_back = palette().color(QPalette::Base);
    m_fore = palette().color(QPalette::Text);
    connect(this, &QLineEdit::textChanged, this, [this] { m_owner->innerChanged(); });
    m_detour.WhenLeftMeanwhile(this, [this] {
        // The box was hidden while away, and so hears no return of its
        // window: the leaving is told here, and the box is done with that
        // move (a later return of the window pulls nothing through it).
        m_awayByDetour = false;
        m_passTo = nullptr;
        m_owner->innerLostFocus();
    });
}

int InnerEdit::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void InnerEdit::setSelStart(int start)
{
    setCursorPosition(std::clamp(start, 0, int(text().size())));
}

int InnerEdit::selLength() const
{
    return hasSelectedText() ? int(selectedText().size()) : 0;
}

void InnerEdit::setSelLength(int length)
{
    const int start = selStart();
    const int n = std::clamp(length, 0, int(text().size()) - start);
    if (n <= 0)
        setCursorPosition(start);
    else
        setSelection(start, n);
}

void InnerEdit::setSelText(const QString& t)
{
    insert(t);
}

void InnerEdit::setLook(int border, const QColor& back, const QColor& fore)
{
    m_border = border;
    m_back = back;
    m_fore = fore;
    applyStyle();
}

void InnerEdit::applyStyle()
{
    QString b;
    switch (m_border) {
    case borderNone: b = QStringLiteral("border: none;"); break;
    case borderFlat: b = QStringLiteral("border: 1px solid #404040;"); break;
    default: b = QStringLiteral("border: 2px inset #a0a0a0;"); break;
    }
    setStyleSheet(QStringLiteral("QLineEdit { %1 background-color: %2; color: %3; padding: 0 2px; }")
                      .arg(b, m_back.name(), m_fore.name()));
}

void InnerEdit::setInputBlocked(bool blocked)
{
    m_blocked = blocked;
    setFocusPolicy(blocked ? Qt::NoFocus : Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, blocked);
    if (blocked && hasFocus())
        clearFocus();
}

void InnerEdit::pasteClipboard()
{
    insert(QApplication::clipboard()->text());
}

void InnerEdit::applyChar(int ch)
{
    switch (ch) {
    case 13:
        return;                     // a one-line box takes no line break
    case 8:
        if (!m_skipEdit)
            backspace();
        return;
    case 22:                        // Ctrl+V
        if (!m_owner->innerPaste())
            pasteClipboard();
        m_owner->innerAfterPaste();
        return;
    case 3:                         // Ctrl+C
        copy();
        return;
    case 24:                        // Ctrl+X
        if (!isReadOnly())
            cut();
        return;
    case 26:                        // Ctrl+Z
        undo();
        return;
    case 1:                         // Ctrl+A
        selectAll();
        return;
    default:
        if (ch < 32)
            return;
        if (!isReadOnly())
            insert(QString(QChar(char16_t(ch))));
        return;
    }
}

void InnerEdit::applyDelete(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
}

void InnerEdit::keyPressEvent(QKeyEvent* event)
{
    m_skipEdit = false;
    m_yield = false;
    event->accept();
    if (m_blocked)
        return;
    const int original = VirtualKeyOf(event);
    int keyCode = original;
    m_owner->innerKeyDown(keyCode, ShiftStateOf(event));
    const QString typed = event->text();
    if (typed.size() == 2 && typed.at(0).isHighSurrogate() && typed.at(1).isLowSurrogate()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // A character outside the basic plane has no one-unit key code: it
        // goes in as an input method would put it, through the same checks.
        if (keyCode != 0 && !isReadOnly()) {
            QString commit = typed;
            m_owner->innerImeCommit(commit);
            if (!commit.isEmpty())
                insert(commit);
        }
        return;
    }
    int ch = KeyAsciiOf(event);
    if (ch != 0) {
        m_owner->innerKeyPress(ch);
        if (ch != 0)
            applyChar(ch);
    } else if (keyCode != 0 && keyCode == original) {
        if (event->key() == Qt::Key_Delete) {
            if (!m_skipEdit)
                applyDelete(event);
        } else if (!event->matches(QKeySequence::Paste)) {
            // Keys the box does not use (function keys) go on to the form.
            // A paste without a character (Shift+Insert) would pass by the
            // field's checks: only Ctrl+V pastes.
            QLineEdit::keyPressEvent(event);
        }
    }
    // Esc goes on to the form as well (a dialog's cancel key).
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    if (m_yield) {
        m_yield = false;
        InputFieldH1::pus_DoEvents();
    }
}

void InnerEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (m_blocked)
        return;
    // A key held down repeats its press, not its release.
    if (event->isAutoRepeat()) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    int keyCode = VirtualKeyOf(event);
    m_owner->innerKeyUp(keyCode, ShiftStateOf(event));
    QLineEdit::keyReleaseEvent(event);
}

void InnerEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_blocked) {
        event->accept();
        return;
    }
    QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    m_owner->innerImeCommit(commit);
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void InnerEdit::focusInEvent(QFocusEvent* event)
{
    m_awayByDetour = false;
    QLineEdit::focusInEvent(event);
    if (!m_detour.IsDetour(event))
        m_owner->innerGotFocus();
}

void InnerEdit::focusOutEvent(QFocusEvent* event)
{
    const bool detour = m_detour.IsDetour(event);
    m_awayByDetour = detour;
    // Qt has already made the widget the focus goes to the focus widget,
    // and tells it only after this.
    QWidget* to = QApplication::focusWidget();
    const bool validated = to && std::exchange(m_passTo, QPointer<QWidget>()) == to;
    // A box hidden while it has the focus cannot keep it (Qt will not give
    // the focus back to a hidden widget): it is left as for a widget that
    // does not validate.
    if (!detour && !validated && !m_validating && isVisible() && to && to != this && to->window() == window() &&
        m_owner->innerValidates(to) && !validateLeaving(to, event->reason()))
        return;
    QLineEdit::focusOutEvent(event);
    if (!detour)
        m_owner->innerLostFocus();
}

bool InnerEdit::runValidate()
{
    const QScopedValueRollback<bool> running(m_validating, true);
    return m_owner->innerValidate();
}

bool InnerEdit::validateLeaving(QWidget* to, Qt::FocusReason reason)
{
    QPointer<QWidget> target(to);
    const bool click = reason == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton;
    // The box takes the focus back without a word to anyone (a move without
    // a reason sends no focus events), so that the widget the clerk went to
    // hears nothing yet and the box holds the focus while the step runs.
    setFocus(Qt::NoFocusReason);
    const bool goesOn = runValidate();
    if (window()->focusWidget() != this)
        return false;               // the step moved the focus itself: that move has left the box
    if (!goesOn || !target) {
        if (click)
            new ClickEater;
        return false;
    }
    if (QApplication::focusWidget() == this) {
        // On to that widget, again without a word: Qt tells it of its focus
        // as the move ends.
        target->setFocus(Qt::NoFocusReason);
        if (QApplication::focusWidget() == target)
            return true;
        setFocus(Qt::NoFocusReason);
        return false;
    }
    // The step showed a box, and the window is not back yet: the move goes
    // on as the window gets the focus back (event()).
    target->setFocus(Qt::NoFocusReason);
    m_passTo = target;
    return false;
}

bool InnerEdit::event(QEvent* event)
{
    // The window gets the focus back after a box or another program, and the
    // focus was put on another widget meanwhile: the box did leave, and that
    // move is validated as any other, before the widget hears of its focus
    // (a move already validated goes on). The box takes the focus back for
    // it as its window's focus returns, a detour: nothing is entered.
    if (event->type() == QEvent::WindowActivate && m_awayByDetour && isActiveWindow()) {
        // The detour ends here, whatever becomes of the move: a later return
        // of the window finds the box as it was left.
        m_awayByDetour = false;
        QPointer<QWidget> target = window()->focusWidget();
        const bool validated = target && target == m_passTo;
        m_passTo = nullptr;
        if (target && target != this && (validated || m_owner->innerValidates(target))) {
            setFocus(Qt::ActiveWindowFocusReason);
            if (hasFocus() && (validated || runValidate()) && target && window()->focusWidget() == this) {
                if (hasFocus()) {
                    m_passTo = target;
                    target->setFocus(Qt::OtherFocusReason);
                    m_passTo = nullptr;
                } else {
                    // The step showed a box: the move goes on as the window
                    // gets the focus back once more.
                    target->setFocus(Qt::NoFocusReason);
                    m_passTo = target;
                }
            }
        }
    }
    return QLineEdit::event(event);
}

namespace {
int buttonOf(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton) r |= 1;
    if (b & Qt::RightButton) r |= 2;
    if (b & Qt::MiddleButton) r |= 4;
    return r;
}
} // namespace

void InnerEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    const QPointF p = event->position();
    m_owner->innerMouse(mouseDown, buttonOf(event->button()), ShiftStateOf(event->modifiers()), p.x() * 15, p.y() * 15);
}

void InnerEdit::mouseMoveEvent(QMouseEvent* event)
{
    QLineEdit::mouseMoveEvent(event);
    const QPointF p = event->position();
    m_owner->innerMouse(mouseMove, buttonOf(event->buttons()), ShiftStateOf(event->modifiers()), p.x() * 15, p.y() * 15);
}

void InnerEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();            // no selection paste around the checks
    } else {
        QLineEdit::mouseReleaseEvent(event);
    }
    const QPointF p = event->position();
    m_owner->innerMouse(mouseUp, buttonOf(event->button()), ShiftStateOf(event->modifiers()), p.x() * 15, p.y() * 15);
    if (event->button() == Qt::LeftButton)
        m_owner->innerClick();
}

void InnerEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    m_owner->innerDblClick();
}

} // namespace InputFieldCtl
