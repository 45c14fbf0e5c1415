/*
 * Plays a user's input into one form as synthetic Qt events and reads back what its controls show.
 * Operations given a name find the control through child() and throw before sending anything when
 * it is missing, while the readers hasFocus() and text() answer false or empty instead. Operations
 * without a name go to focused(), so they depend on an earlier focus(), click() or key having
 * placed the focus. type(), commit() and key() leave posted work pending: call settle() after them
 * before checking anything that a queued event changes.
 */
#include "FormDriver.h"

#include "FlexGrid.h"
#include "Selection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>
#include <stdexcept>

namespace Platform::Testing {

// The form stays owned by the caller and must outlive the driver. With show false nothing is
// activated, so focused() falls back to the form as long as no widget of the application has the
// focus.
FormDriver::FormDriver(QWidget* form, bool show)
    : m_form(form)
{
    if (show) {
        m_form->show();
        // Qt gives the keyboard focus only inside the active window; without this, a later
        // setFocus() would merely be remembered and focusWidget() would not change.
        QApplication::setActiveWindow(m_form);
        m_form->activateWindow();
        settle();
    }
}

QWidget* FormDriver::focused() const
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : m_form;
}

// Names beginning with "qt_" belong to Qt's own inner widgets: for the line edit inside a spin box
// the walk goes on to the spin box's name. Unlike focused() there is no fallback to the form, so
// the result is empty when nothing has the focus.
QString FormDriver::focusName() const
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return {};
}

bool FormDriver::hasFocus(const QString& name) const
{
    QWidget* target = child(name);
    for (QWidget* w = QApplication::focusWidget(); w && target; w = w->parentWidget())
        if (w == target)
            return true;
    return false;
}

void FormDriver::focus(const QString& name)
{
    QWidget* w = child(name);
    if (!w)
        throw std::runtime_error(("no control named " + name).toStdString());
    w->setFocus(Qt::OtherFocusReason);
    settle();
}

void FormDriver::click(const QString& name)
{
    QWidget* w = child(name);
    if (!w)
        throw std::runtime_error(("no control named " + name).toStdString());
    // A composite control, such as an editable combo box, takes the click in its line edit; the
    // centre is then that of the inner box, not of the whole control.
    if (!qobject_cast<QLineEdit*>(w))
        if (auto* box = w->findChild<QLineEdit*>())
            w = box;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    settle();
}

void FormDriver::wheel(const QString& name, int notches)
{
    QWidget* w = child(name);
    if (!w)
        throw std::runtime_error(("no control named " + name).toStdString());
    TurnWheel(w, notches);
}

void TurnWheel(QWidget* over, int notches, int steps)
{
    const QPoint middle = over->rect().center();
    // childAt() gives the deepest visible child at that point, or null when the middle is bare;
    // the event position must then be in that child's coordinates.
    QWidget* under = over->childAt(middle);
    if (!under)
        under = over;
    const QPointF at(under->mapFrom(over, middle));
    const int sign = notches < 0 ? -1 : 1;
    // One notch is 120 units, split over the steps: -2 notches in 8 steps make 16 events of -15
    // each. The division is in whole numbers, so steps should divide 120. Zero notches send
    // nothing.
    for (int i = 0; i < std::abs(notches) * steps; ++i) {
        QWheelEvent turn(at, under->mapToGlobal(at), QPoint(), QPoint(0, sign * 120 / steps), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        // Spontaneous, as from the window system: only then does the
        // application give the focus by the wheel and pass the event on.
        QSpontaneKeyEvent::setSpontaneous(&turn);
        // notify() is called directly because sendEvent() would clear the spontaneous mark just
        // set.
        QApplication::instance()->notify(under, &turn);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void FormDriver::type(const QString& text)
{
    // The focus is looked up again for each character, since a key may move it to the next field.
    // With "a", a character of two units and "b", i runs 0, 1, 3.
    for (qsizetype i = 0; i < text.size();) {
        QWidget* w = focused();
        const QChar ch = text.at(i);
        // A character outside the basic plane is one key of two units.
        const qsizetype n = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (ch.unicode() < 128 && ch.unicode() >= 32) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            // Control characters come here too: a line feed arrives as text with an unknown key,
            // not as Return, so use enter() to press that key.
            const QString one = text.mid(i, n);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
            // The press may have moved the focus, and the release goes to wherever it is now, as
            // on a real keyboard.
            QApplication::sendEvent(focused(), &release);
        }
        i += n;
    }
}

void FormDriver::commit(const QString& text)
{
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(focused(), &preedit);
    // A new event has an empty preedit, so this one removes the composed text as it inserts the
    // final one.
    QInputMethodEvent done;
    done.setCommitString(text);
    QApplication::sendEvent(focused(), &done);
}

void FormDriver::compose(const QString& preedit, const QString& text)
{
    // The preedit grows by one unit per event, each replacing the one before: "abc" is sent as
    // "a", "ab", "abc". An empty preedit goes straight to the conversion.
    for (qsizetype n = 1; n <= preedit.size(); ++n) {
        QInputMethodEvent typing(preedit.left(n), {});
        QApplication::sendEvent(focused(), &typing);
    }
    QInputMethodEvent converted(text, {});
    QApplication::sendEvent(focused(), &converted);
    QInputMethodEvent done;
    done.setCommitString(text);
    QApplication::sendEvent(focused(), &done);
    settle();
}

QString FormDriver::NameOf(By by)
{
    switch (by) {
    case By::ctrlV: return QStringLiteral("Ctrl+V");
    case By::shiftInsert: return QStringLiteral("Shift+Insert");
    case By::menu: return QStringLiteral("edit menu");
    case By::drop: return QStringLiteral("drop");
    case By::commit: return QStringLiteral("input method");
    case By::middle: return QStringLiteral("middle button");
    }
    return {};
}

void FormDriver::arrive(const QString& text, By by)
{
    // The input method and the middle button return before the clipboard is written; the other
    // ways leave the text on it afterwards.
    if (by == By::commit) {
        commit(text);
        settle();
        return;
    }
    // An editable combo box is the focus proxy of its line edit, so focused() gives the box
    // itself; keys and the context menu go to the box.
    QWidget* w = focused();
    // The mouse and a drop reach what lies under the pointer: the text part
    // of an editable list.
    if (auto* list = qobject_cast<QComboBox*>(w); list && list->lineEdit() && (by == By::middle || by == By::drop))
        w = list->lineEdit();
    if (by == By::middle) {
        // The click the field receives, with the text as the selection; at
        // the right end, so that the caret stays after the text.
        StandInSelection(text);
        const QPoint at(w->width() - 2, w->height() / 2);
        QTest::mousePress(w, Qt::MiddleButton, Qt::NoModifier, at);
        QTest::mouseRelease(w, Qt::MiddleButton, Qt::NoModifier, at);
        StandInSelection(std::nullopt);
        settle();
        return;
    }
    QApplication::clipboard()->setText(text);
    switch (by) {
    case By::commit:
    case By::middle:
        break;
    case By::ctrlV: {
        // As the keyboard sends it: the key V with Ctrl, the character 22.
        const QString ctrlV(QChar(22));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, ctrlV);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, ctrlV);
        QApplication::sendEvent(w, &release);
        break;
    }
    case By::shiftInsert:
        QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case By::menu: {
        const QPoint at(w->width() / 2, w->height() / 2);
        QContextMenuEvent open(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &open);
        settle();
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The entry that shows the paste key, as a clerk finds it.
            QAction* entry = nullptr;
            // Qt's edit menus put the shortcut after a tab in the entry's text, so the entry is
            // found whatever language its name is in. Without such an entry, or with it disabled,
            // nothing is pasted.
            const QString pasteKey =
                QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            for (QAction* a : menu->actions())
                if (a->text().endsWith(pasteKey))
                    entry = a;
            // The menu closes before its action runs, as with a real choice. A menu that deletes
            // itself on closing does so only when events are processed, so no settle() may come
            // between this and the trigger.
            menu->close();
            if (entry && entry->isEnabled())
                entry->trigger();
        }
        break;
    }
    case By::drop:
        DropText(w, text);
        break;
    }
    settle();
}

void FormDriver::dropOn(const QString& name, const QString& text)
{
    QWidget* w = child(name);
    if (!w)
        throw std::runtime_error(("no control named " + name).toStdString());
    if (auto* list = qobject_cast<QComboBox*>(w); list && list->lineEdit())
        w = list->lineEdit();
    DropText(w, text);
    settle();
}

void FormDriver::DropText(QWidget* w, const QString& text)
{
    // A drag entering the widget, moving over it and dropped there (the
    // drop is sent even when the widget refused the drag).
    QMimeData data;
    data.setText(text);
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
}

void FormDriver::key(Qt::Key key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(focused(), key, mods);
}

void FormDriver::fkey(int n)
{
    // Qt numbers the function keys consecutively: 5 gives Key_F1 + 4, which is Key_F5. The range
    // of n is not checked here.
    key(Qt::Key(Qt::Key_F1 + n - 1));
}

void FormDriver::settle()
{
    // Several passes, because work done in one may queue more, and a fixed number, so that a timer
    // that keeps restarting cannot hold the test forever.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QWidget* FormDriver::child(const QString& name) const
{
    // findChild() searches only below the form, so the form's own name is compared first.
    if (m_form->objectName() == name)
        return m_form;
    return m_form->findChild<QWidget*>(name);
}

QString FormDriver::textOf(const QWidget* w)
{
    if (!w)
        return {};
    // Property names are case-sensitive, so Qt's own "text" does not match. A control with a
    // "Text" property answers by it even when it is empty, before its widget type is considered.
    const QVariant p = w->property("Text");
    if (p.isValid())
        return p.toString();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    // For a FuncKeyBar key this is the text as drawn: "&" doubled and, on a narrow key, a line
    // break in place of the blank. ButtonCaption() gives the caption as written.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

QString FormDriver::text(const QString& name) const
{
    return textOf(child(name));
}

QStringList HoldOnGrid(Platform::FlexGrid* grid, int from, int to)
{
    QStringList out;
    const auto note = [&](const char* step) {
        out << QStringLiteral("%1: %2 %3-%4")
                   .arg(QLatin1String(step), grid->Redraw() ? QStringLiteral("on") : QStringLiteral("off"))
                   .arg(grid->Row())
                   .arg(grid->RowSel());
    };
    // Positions are in the viewport's coordinates, which is why the mouse events go to the
    // viewport and the keys to the grid. They are worked out at each call, so scrolling in between
    // is taken into account.
    const auto at = [&](int row) { return grid->visualRect(grid->model()->index(row, 0)).center(); };
    QWidget* area = grid->viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, at(from));
    note("mouse down");
    QTest::mouseMove(area, at(to));
    note("drag");
    QTest::mouseRelease(area, Qt::LeftButton, {}, at(to));
    note("mouse up");
    // Press and release are sent apart, not as a click, so that the state can be noted while the
    // key is still held.
    QTest::keyPress(grid, Qt::Key_Shift, Qt::ShiftModifier);
    note("Shift down");
    QTest::keyPress(grid, Qt::Key_Down, Qt::ShiftModifier);
    note("Shift+Down");
    QTest::keyRelease(grid, Qt::Key_Down, Qt::ShiftModifier);
    note("Down up");
    QTest::keyRelease(grid, Qt::Key_Shift, Qt::NoModifier);
    note("Shift up");
    return out;
}

bool ShowAsProgramWindow(QWidget& window, const QString& title, const QRect& geometry)
{
    window.setWindowTitle(title);
    window.setGeometry(geometry);
    window.show();
    // Activation is asked for only once the window is on screen. Either wait gives up after its
    // time limit, and the window stays shown even when false is returned.
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QString OffCentre(const QRect& shown, const QRect& owner)
{
    // The limit is on the sum of both offsets. With an owner at 100,100 of 400x300, centre
    // 299,249, a 200x100 window at 205,203 has its centre at 304,252: 5 + 3 = 8 passes, and one
    // pixel further right is reported. An invalid rectangle is reported wherever it lies.
    if (shown.isValid() && (shown.center() - owner.center()).manhattanLength() <= 8)
        return {};
    const auto at = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("window at %1, its owner at %2").arg(at(shown), at(owner));
}

} // namespace Platform::Testing
