#include "MousePointer.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace Platform {

void ApplyMousePointer(QWidget* widget, int pointer, const QPixmap& icon)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (pointer) {
    case vbArrow: case vbIconPointer: shape = Qt::ArrowCursor; break;
    case vbCrosshair: shape = Qt::CrossCursor; break;
    case vbIbeam: shape = Qt::IBeamCursor; break;
    case vbSizePointer: case vbSizeAll: shape = Qt::SizeAllCursor; break;
    case vbSizeNESW: shape = Qt::SizeBDiagCursor; break;
    case vbSizeNS: shape = Qt::SizeVerCursor; break;
    case vbSizeNWSE: shape = Qt::SizeFDiagCursor; break;
    case vbSizeWE: shape = Qt::SizeHorCursor; break;
    case vbUpArrow: shape = Qt::UpArrowCursor; break;
    case vbHourglass: shape = Qt::WaitCursor; break;
    case vbNoDrop: shape = Qt::ForbiddenCursor; break;
    case vbArrowHourglass: shape = Qt::BusyCursor; break;
    case vbArrowQuestion: shape = Qt::WhatsThisCursor; break;
    case vbCustom:
        if (!icon.isNull()) {
            widget->setCursor(QCursor(icon));
            return;
        }
        widget->unsetCursor();
        return;
    default:
        widget->unsetCursor();
        return;
    }
    widget->setCursor(QCursor(shape));
}

Hourglass::Hourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass()
{
    QApplication::restoreOverrideCursor();
}

} // namespace Platform
