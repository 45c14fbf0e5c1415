#pragma once
// The hard copy of a customer screen: the form's window captured into a
// picture, and the picture printed on one page, scaled to it.

#include "Report.h"

#include <QPixmap>
#include <QString>

class QWidget;

namespace CustEntryLib::CustEntryH6 {

// The printer of a hard copy: what is painted on it is printed when its
// document ends.
struct HardCopyPrinter {
    // Orientation 1 portrait, 2 landscape.
    Platform::Reports::PrinterSetup Setup;
    // The name of the print job.
    QString Title;
    // The picture painted, none before.
    QImage Painted;
    // Ends the document: the page goes to the printer. Answers whether it
    // printed.
    bool EndDoc();
};

// A picture of the form's whole window, frame and title bar included
// where a window system draws them (Platform::Reports::CaptureWindow).
QPixmap pus_CaptureForm(QWidget* form);
// Paints the picture on the printer's page: landscape when the picture is
// wider than high, else portrait, at the top left and as large as the page
// allows with its proportions kept. The caller ends the document.
void pus_PrintHardCopy(HardCopyPrinter& printer, const QPixmap& picture);

} // namespace CustEntryLib::CustEntryH6
