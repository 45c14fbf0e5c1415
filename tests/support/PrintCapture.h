#pragma once
// What a test's code sent to the printer, caught before it reaches one: the
// pages of each job with its printer set-up, read back as a clerk would
// read the paper (pdftotext of the job's PDF, zbarimg of its first page).

#include "Report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ShopTest {

class PrintCapture {
public:
    PrintCapture();
    ~PrintCapture();
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    QList<QList<Platform::Reports::Page>> jobs;
    QList<Platform::Reports::PrinterSetup> setups;

    // The text of job i as pdftotext reads it (layout kept).
    QString text(int i = 0) const;
    // The barcode on job i's first page, decoded.
    QString barcode(int i = 0) const;
    // Text without the blanks pdftotext puts between characters.
    static QString Squeeze(QString s);
    // The text of pages as pdftotext reads it from their PDF (layout kept).
    static QString Text(const QList<Platform::Reports::Page>& pages);
    // The barcodes zbarimg reads on a page rendered at 300 dpi, one a line.
    static QStringList Barcodes(const Platform::Reports::Page& page);

private:
    Platform::Reports::PrintHook m_old;
};

} // namespace ShopTest
