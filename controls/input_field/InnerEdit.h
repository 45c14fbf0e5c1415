#pragma once
// The inner text box of the text, number, date and lens power fields. It
// turns each Qt key event into three steps -- key-down with a key
// code, key-press with a character, then the box's own handling -- and lets
// the owning field change or zero the code and the character on the way.
// Input-method commits and pastes go through the owner too, so that no text
// reaches the box around the field's checks.

#include "FocusMoves.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>

namespace InputFieldCtl {

class InnerEdit;

// What the owning field does at each step.
class InnerEditOwner {
public:
    virtual ~InnerEditOwner() = default;
    virtual void innerKeyDown(int& keyCode, int shift) = 0;
    virtual void innerKeyPress(int& keyAscii) = 0;
    virtual void innerKeyUp(int& keyCode, int shift) = 0;
    // Text an input method commits; the owner may shorten or empty it.
    virtual void innerImeCommit(QString& text) = 0;
    // The clipboard's text for Ctrl+V: true when the owner put it into the
    // box itself; otherwise the box inserts it whole.
    virtual bool innerPaste() { return false; }
    // After a paste went into the box.
    virtual void innerAfterPaste() {}
    // The focus came into the box or left it. A box over the window, or
    // another program in front, is neither (FocusMoves.h); the focus put on
    // another widget while such a box was up is a leaving, told once the
    // window has the focus back.
    virtual void innerGotFocus() {}
    virtual void innerLostFocus() {}
    // The focus is leaving the box for `to`, a widget of the same window
    // that has not been told yet. An owner with a validate step answers
    // whether it runs for this move (innerValidates) and then runs it
    // (innerValidate): false keeps the focus in the box, and then nothing
    // is left or entered at all. The step runs with the focus in the box,
    // so that a box shown from it is no leaving either.
    virtual bool innerValidates(QWidget* to) { (void)to; return false; }
    virtual bool innerValidate() { return true; }
    virtual void innerChanged() {}
    virtual void innerClick() {}
    virtual void innerDblClick() {}
    virtual void innerMouse(int kind, int button, int shift, double x, double y) { (void)kind; (void)button; (void)shift; (void)x; (void)y; }
};

class InnerEdit : public QLineEdit {
    Q_OBJECT
public:
    enum MouseKind { mouseDown = 0, mouseMove = 1, mouseUp = 2 };
    // Border kinds: none, flat line, 3D.
    enum Border { borderNone = 0, borderFlat = 1, border3D = 2 };

    InnerEdit(InnerEditOwner* owner, QWidget* parent);

    // Selection in characters (not UTF-16 units).
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const { return selectedText(); }
    void setSelText(const QString& text);

    // The box's own key handling skips the edit of the current key
    // (Backspace or Delete after the field already removed a selection).
    void skipEditOfThisKey() { m_skipEdit = true; }
    // At the end of the current key event, let pending messages run (the
    // Enter work of the text and number fields yields there).
    void yieldAfterKey() { m_yield = true; }

    // Look: border kind, back and text colours.
    void setLook(int border, const QColor& back, const QColor& fore);
    int border() const { return m_border; }
    QColor backColor() const { return m_back; }
    QColor foreColor() const { return m_fore; }

    // Input blocked while the owning control is disabled (the box keeps
    // its colours).
    void setInputBlocked(bool blocked);
    bool inputBlocked() const { return m_blocked; }

    // Inserts the clipboard text at the selection (no checks of its own).
    void pasteClipboard();

protected:
    // The box's own handling of a character that got through, and of the
    // Delete key; a masked box replaces them.
    virtual void applyChar(int ch);
    virtual void applyDelete(QKeyEvent* event);
    InnerEditOwner* owner() const { return m_owner; }
    bool skipEdit() const { return m_skipEdit; }

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyStyle();
    // Runs the owner's validate step for a move to `to` that Qt has made
    // but not told anyone of, the box holding the focus again meanwhile;
    // true when the move goes on.
    bool validateLeaving(QWidget* to, Qt::FocusReason reason);
    bool runValidate();

    InnerEditOwner* m_owner;
    Platform::FocusDetour m_detour;
    // The box lost the focus to a box over the window or another program.
    bool m_awayByDetour = false;
    // The owner's validate step is running; a move it makes itself is
    // no move to validate.
    bool m_validating = false;
    // A move already validated, going on to this widget.
    QPointer<QWidget> m_passTo;
    bool m_skipEdit = false;
    bool m_yield = false;
    bool m_blocked = false;
    int m_border = border3D;
    QColor m_back;
    QColor m_fore;
};

} // namespace InputFieldCtl
