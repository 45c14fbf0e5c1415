// A Qt dialog whose KeepWheelToFocus is only in a block comment is refused.
#include <QPageSetupDialog>

void setUp(QPrinter* printer, QWidget* parent)
{
    QPageSetupDialog dialog(printer, parent);
    /* Bring it under the rule with
     * Platform::KeepWheelToFocus(&dialog);
     */
    dialog.exec();
}
