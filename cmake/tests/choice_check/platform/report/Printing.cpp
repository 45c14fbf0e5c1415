// Outside the shared place: a Qt dialog passes only in a file that brings
// it under KeepWheelToFocus; a plain list there is still refused.
#include "ChoiceList.h"

#include <QPrintDialog>

void print(QPrinter* printer, QWidget* parent)
{
    QPrintDialog dialog(printer, parent);
    Platform::KeepWheelToFocus(&dialog);
    auto* extra = new QComboBox(parent);
    (void)extra;
}
