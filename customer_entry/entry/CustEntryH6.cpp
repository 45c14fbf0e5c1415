#include "CustEntryH6.h"

#include <QWidget>

namespace CustEntryLib::CustEntryH6 {

bool HardCopyPrinter::EndDoc()
{
    if (Painted.isNull())
        return false;
    const bool printed = Platform::Reports::PrintHardCopy(Painted, Setup, Title);
    Painted = QImage();
    return printed;
}

QPixmap pus_CaptureForm(QWidget* form)
{
    return form ? QPixmap::fromImage(Platform::Reports::CaptureWindow(form)) : QPixmap();
}

void pus_PrintHardCopy(HardCopyPrinter& printer, const QPixmap& picture)
{
    printer.Setup.Orientation = picture.height() < picture.width() ? 2 : 1;
    printer.Painted = picture.toImage();
}

} // namespace CustEntryLib::CustEntryH6
