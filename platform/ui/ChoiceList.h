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
// A dialog that Qt builds (the print dialog) holds plain lists, number
// boxes and tab strips of its own: KeepWheelToFocus brings them under the
// same rule before the dialog is shown.

#include <QComboBox>

namespace Platform {

class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_turned = 0;   // the part of a notch turned so far (1/8 degree)
};

// The lists, number boxes and tab strips inside `dialog` (made by Qt, not
// by us), those it holds now and those it makes later while it lives, in
// its child windows too (the print dialog's Properties window): the wheel
// gives them no focus, turns a list or a number box only when the clerk is
// in it, and turns no page of a strip.
void KeepWheelToFocus(QWidget* dialog);

} // namespace Platform
