#include "TabStrip.h"

#include <QWheelEvent>

namespace Platform {

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {}

void TabStrip::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace Platform
