#pragma once
// A choice list (drop-down list) as the clerk knows it on every screen and
// dialog of the system: the mouse wheel turns only the list the clerk is
// in. Over a list without the focus the wheel neither enters the list nor
// changes its entry; it goes on to what lies under the list, as over any
// other field. In the list, one notch moves one entry, however finely the
// wheel or touchpad reports its turn.
//
//   cmbSex = place(new Platform::ChoiceList, this, QStringLiteral("cmbSex"), 2300, 1140, 1500, 420);
//
// (A plain QComboBox takes the focus from the wheel and turns its entry,
// so that a notch meant for the window changes a value without a word.)
//
// An editable list (one with a text part: a list that may also show a
// text it does not offer, or that takes a typed code) takes text only by
// the keys the clerk types, each through the screen's own key filter, and
// from the program. No other way puts text in: a paste by keys (Ctrl+V,
// Shift+Insert) or by the middle button (the X11 selection), and a drop,
// take nothing; the edit menu offers copy and select all only; an input
// method's pre-edit text is shown while the clerk converts and leaves the
// list's text as it was, and what it commits arrives as typed keys, one
// character at a time. So a list shows one of its entries, or what its
// screen lets the clerk type, and nothing else.
//
// A dialog that Qt builds (the print dialog) holds plain lists, number
// boxes and tab strips of its own: KeepWheelToFocus brings them under the
// same rule before the dialog is shown.

#include <QComboBox>

#include <optional>

namespace Platform {

class TextPartGuard;

class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);
    ~ChoiceList() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    friend class TextPartGuard;
    // The text part as it stood before an input method's pre-edit.
    struct TextState {
        QString text;
        int cursor = 0;
        int selStart = -1;
        int selLength = 0;
    };
    void showEditMenu(const QPoint& globalPos);
    void keepState();
    void restoreState();

    int m_turned = 0;   // the part of a notch turned so far (1/8 degree)
    std::optional<TextState> m_beforePreedit;
    TextPartGuard* m_guard = nullptr;
};

// The lists, number boxes and tab strips inside `dialog` (made by Qt, not
// by us), those it holds now and those it makes later while it lives, in
// its child windows too (the print dialog's Properties window): the wheel
// gives them no focus, turns a list or a number box only when the clerk is
// in it, and turns no page of a strip.
void KeepWheelToFocus(QWidget* dialog);

} // namespace Platform
