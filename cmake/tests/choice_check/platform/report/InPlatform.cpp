// Within namespace Platform the call needs no prefix: the dialog passes.
#include <QPrintDialog>

namespace Platform {

void print(QPrinter* printer, QWidget* parent)
{
    QPrintDialog dialog(printer, parent);
    KeepWheelToFocus(&dialog);
}

} // namespace Platform
