#pragma once
// A tab strip as the clerk knows it on every screen of the system: a click
// or the arrow keys change the page, through the form's own checks; the
// mouse wheel over the strip turns no page, whether the strip has the
// focus or not (it goes on to what lies under the strip).
//
//   tab_Control = place(new Platform::TabStrip, this, QStringLiteral("tab_Control"), 120, 1050, 15000, 420);
//
// (A plain QTabBar turns to the next page at each notch of the wheel.)

#include <QTabBar>

namespace Platform {

class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace Platform
