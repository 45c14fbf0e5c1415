#pragma once
// A choice list (drop-down list) as the clerk knows it on every screen and
// dialog of the system: the mouse wheel turns only the list the clerk is
// in. Over a list without the focus the wheel neither enters the list nor
// changes its entry; it goes on to what lies under the list, as over any
// other field.
//
//   cmbSex = place(new Platform::ChoiceList, this, QStringLiteral("cmbSex"), 2300, 1140, 1500, 420);
//
// (A plain QComboBox takes the focus from the wheel and turns its entry,
// so that a notch meant for the window changes a value without a word.)

#include <QComboBox>

namespace Platform {

class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace Platform
