#pragma once
// Drives a form offscreen as a user would: keys go to the widget that has
// the focus, as on a real screen, and what the form shows is read back by
// the objectName of its controls.

#include <QRect>
#include <QString>
#include <QWidget>

namespace Platform {
class FlexGrid;
}

namespace Platform::Testing {

class FormDriver {
public:
    // Shows the form (offscreen) and makes it the active window.
    explicit FormDriver(QWidget* form, bool show = true);

    QWidget* form() const { return m_form; }

    // The widget that has the focus now (falls back to the form).
    QWidget* focused() const;
    // objectName of the focused widget, or of its nearest named ancestor.
    QString focusName() const;
    // True when the focus is in the named control (or in a box inside it).
    bool hasFocus(const QString& name) const;
    // Gives the named control the focus (throws when there is none).
    void focus(const QString& name);
    // A click of the left button on the named control, on the box inside it
    // when it holds one, at its middle (throws when there is none); posted
    // work runs after it.
    void click(const QString& name);
    // The mouse wheel turned over the named control (throws when there is
    // none); see TurnWheel.
    void wheel(const QString& name, int notches = -1);

    // Keys to the focused widget. Characters outside ASCII are typed as a
    // key press carrying the character, as a keyboard layout sends kana.
    void type(const QString& text);
    // Text committed by an input method into the focused widget.
    void commit(const QString& text);
    // The input method shows preedit (the kana as typed), the clerk
    // converts it, and text is committed.
    void compose(const QString& preedit, const QString& text);
    // Text that reaches the focused widget other than by typed keys: the
    // clipboard takes it and the paste goes in by keys (Ctrl+V,
    // Shift+Insert) or by the edit menu's paste entry (none when the widget
    // shows no such menu); or it is dropped on the widget; or an input
    // method commits it. The middle button pastes the selection (a stand-in
    // where the system keeps none) by a click on the widget; it is not one of
    // AllWays, whose five ways the tables of results are written for.
    enum class By { ctrlV, shiftInsert, menu, drop, commit, middle };
    static constexpr By AllWays[] = {By::ctrlV, By::shiftInsert, By::menu, By::drop, By::commit};
    static QString NameOf(By by);
    void arrive(const QString& text, By by);
    // Text dropped on the named control, wherever the focus is (throws
    // when there is none).
    void dropOn(const QString& name, const QString& text);
    // A drag of text entered, moved and dropped on w.
    static void DropText(QWidget* w, const QString& text);
    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void enter() { key(Qt::Key_Return); }
    void tab() { key(Qt::Key_Tab); }
    void backTab() { key(Qt::Key_Backtab, Qt::ShiftModifier); }
    // F1..F12.
    void fkey(int n);
    // Lets posted work run (queued focus moves and the like).
    void settle();

    // The named child (nullptr when there is none).
    QWidget* child(const QString& name) const;
    template <class T> T* child(const QString& name) const { return qobject_cast<T*>(child(name)); }
    // The text a control shows: a "Text" property when it has one, else the
    // text of a line edit, label, button, or the current text of a combo box.
    QString text(const QString& name) const;
    static QString textOf(const QWidget* w);

private:
    QWidget* m_form;
};

// The mouse wheel turned by `notches` (negative: towards the clerk, down)
// with the pointer at the middle of `over`, as the window system delivers
// it: to the widget under the pointer there, which the wheel may give the
// focus, and on to its parents while none takes it. Posted work runs after
// it. A fine wheel or a touchpad reports each notch in `steps` events.
void TurnWheel(QWidget* over, int notches = -1, int steps = 1);

// A user's hold on a grid that has the focus: the left button pressed on
// data row `from`, moved to row `to` and released; then Shift held while
// Down is pressed and released, and Shift released. After each step,
// whether the grid paints and which rows are selected:
// "<step>: on|off <Row>-<RowSel>".
QStringList HoldOnGrid(Platform::FlexGrid* grid, int from, int to);

// Shows `window` as a program's window at `geometry`, off the screen's
// centre (where a dialog over it stands apart from one in the middle of the
// screen), and makes it the active window: the owner of the dialogs a test
// opens. False when it is not exposed or not active.
bool ShowAsProgramWindow(QWidget& window, const QString& title, const QRect& geometry);

// Empty when the window whose frame is `shown` stands centred over the
// window whose frame is `owner`; else where each stands. Before the window
// manager frames a window its frame is not known: the centres may differ by
// the frame's few pixels.
QString OffCentre(const QRect& shown, const QRect& owner);

} // namespace Platform::Testing
