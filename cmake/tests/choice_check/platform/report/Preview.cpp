// A Qt dialog in a file that brings none under KeepWheelToFocus (the
// call below is a comment) is refused.
#include <QPrintDialog>

void preview(QPrinter* printer, QWidget* parent)
{
    QPrintDialog dialog(printer, parent);
    // Platform::KeepWheelToFocus(&dialog);
}
