#pragma once
// The mouse pointers of the controls (MousePointer 0 to 15, and 99 for
// the control's own MouseIcon) on a Qt widget.

#include <QPixmap>

class QWidget;

namespace Platform {

enum MousePointerStyle : int {
    vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbIconPointer = 4, vbSizePointer = 5,
    vbSizeNESW = 6, vbSizeNS = 7, vbSizeNWSE = 8, vbSizeWE = 9, vbUpArrow = 10, vbHourglass = 11,
    vbNoDrop = 12, vbArrowHourglass = 13, vbArrowQuestion = 14, vbSizeAll = 15, vbCustom = 99,
};

// Shows pointer over widget; 99 shows icon (the default pointer when there
// is none). Values outside the list show the default pointer.
void ApplyMousePointer(QWidget* widget, int pointer, const QPixmap& icon = {});

// The hourglass over the whole program while a piece of long work runs:
// shown when made, the pointer before it back when it ends, also when an
// error ends the work. Scopes inside one another stack.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace Platform
