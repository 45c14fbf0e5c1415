#pragma once
// A command button as the clerk knows it on every screen and dialog of the
// system: the button that has the focus is pressed by Enter (the main key
// or the keypad's) as by Space or a click. A dialog's buttons never stand
// as its default: Enter in a field of the dialog goes to the field's own
// handling and presses no button, and the button the focus is on is the
// only one Enter presses.
//
//   cmdOk = new Platform::CommandButton(QStringLiteral("ＯＫ"), this);
//   connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
//
// (A plain QPushButton takes Enter only inside a dialog, where it also
// becomes the default that Enter in any field presses.)

#include <QPushButton>

namespace Platform {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& text = {}, QWidget* parent = nullptr);
    explicit CommandButton(QWidget* parent) : CommandButton(QString(), parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Platform
