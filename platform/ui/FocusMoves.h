#pragma once
// The focus as the rules of a window's fields see it. A field's rules run
// when the focus enters or leaves it inside its window: the check of a
// typed code, the commit of a half-typed line, the function keys of a
// field. A message box or a dialog over the window takes the focus for a
// while and gives it back, and so does another program in front: that is
// no move at all, and no rule of the field runs for it, however the box
// came (from a key of the field itself, most often).
//
// Two helpers, for the two ways a rule hears of the focus:
//
//   - FocusMoves follows QApplication::focusChanged for the window of a
//     widget (a control with several fields; Screen keeps the same rule for
//     its entry fields) and tells only the moves inside that window (a
//     pop-up, being a window of its own, is a detour too):
//
//         auto* moves = new Platform::FocusMoves(this);
//         connect(moves, &Platform::FocusMoves::moved, this, &MyControl::onFocusMoved);
//
//   - FocusDetour is kept by a widget that acts on its own focus events
//     (focusInEvent / focusOutEvent, or an event filter on one field):
//
//         void MyGrid::focusOutEvent(QFocusEvent* e)
//         {
//             QTableWidget::focusOutEvent(e);
//             if (!m_detour.IsDetour(e)) emit LostFocus();
//         }
//
// Neither brings the focus back: the message service gives the activation
// back to the window under its box once the box has closed
// (QtMessageService.h).
//
// Both tell a leaving before the entry of the widget the focus goes to, as
// a field's rules expect (the field entered switches on the function keys
// the field left switched off): they hear the focus-in of that widget
// before the widget does.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QFocusEvent;

namespace Platform {

class FocusInWatch;

class FocusMoves : public QObject {
    Q_OBJECT
public:
    // Follows the window within stands in (whichever window that is when
    // the focus moves: a control may be placed on its form after it is
    // made). The follower belongs to within.
    explicit FocusMoves(QWidget* within);
    ~FocusMoves() override;

    // The widget that had the window's focus when another window took it,
    // while that window has it; null while the focus is in the window.
    QWidget* away() const { return m_away; }

signals:
    // The focus moved inside the window from `from` to `to`. `from` is null
    // when the focus comes into the window afresh (the window's first
    // focus); `to` is null when the focus went to no widget while the
    // window stayed active. The focus that left the window for a box or
    // another window and comes back to the widget it left is no move; when
    // it comes back to another widget (moved by the program meanwhile), that
    // is one move, from the widget it left. Told as `to` is about to get
    // its focus-in, after the focus-out of `from`; the followers of other
    // parts of the window are told before the one whose part `to` is in.
    // A rule that puts the focus elsewhere then (a check that keeps the
    // clerk in the field left) makes that the move: `to` gets no focus-in.
    void moved(QWidget* from, QWidget* to);

private:
    friend class FocusInWatch;
    void onFocusChanged(QWidget* old, QWidget* now);
    void onFocusOut(QWidget* widget);
    void onFocusIn(QWidget* now);
    void comeBack(QWidget* now);

    QWidget* m_within;
    QPointer<QWidget> m_away;
    // The widget of the window whose focus-out came last, until the move
    // has been told.
    QPointer<QWidget> m_out;
    // The widget whose move was told at its focus-in: the focus change
    // that follows it is told already.
    QPointer<QWidget> m_told;
};

// The focus events of one widget, with the detours through another window
// told apart: Qt sends a widget a focus-out when its window loses the
// activation (a box over it, another program in front) and a focus-in when
// the window gets it back, the widget having kept the window's focus all
// along. A pop-up menu or list over the widget is left as it was (its focus
// events stay moves), unless the widget counts its pop-ups as part of it:
// a field whose own list drops down, or whose right button shows a menu,
// is not left for them, as the following of FocusMoves has it.
class FocusDetour {
public:
    enum class PopUps { Move, Detour };
    explicit FocusDetour(PopUps popUps = PopUps::Move) : m_popUps(popUps) {}
    ~FocusDetour();
    FocusDetour(const FocusDetour&) = delete;
    FocusDetour& operator=(const FocusDetour&) = delete;

    // The program may move the window's focus elsewhere while the box is
    // up (a failed save puts it on the first field): then the widget did
    // leave, and `left` runs when the focus comes back into the window at
    // that other widget, before that widget's own focus-in. Without this
    // the widget hears of no leaving at all. An empty `left` only ends the
    // detour, so that the widget's next focus-in is an entry.
    void WhenLeftMeanwhile(QWidget* widget, std::function<void()> left);

    // True when the focus event (FocusIn or FocusOut) of the widget is such
    // a detour: the focus-out as the window loses its activation, and the
    // focus-in that brings the focus back after it. A widget that is given
    // the focus as its window is activated without having lost it so (the
    // window's first focus) is entered as ever. Feed it every focus event
    // of the widget, once.
    bool IsDetour(const QFocusEvent* event);

private:
    friend class FocusInWatch;
    // The focus came back into the widget's window at `now`.
    void backAt(QWidget* now);
    void setAway(bool away);

    PopUps m_popUps;
    bool m_away = false;
    QPointer<QWidget> m_widget;
    std::function<void()> m_left;
    QMetaObject::Connection m_back;
};

} // namespace Platform
