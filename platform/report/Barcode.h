#pragma once
// Barcodes of the printed slips (reception and slip numbers of up to 13
// digits), drawn with libzint. Code 128 unless a layout names another
// symbology (libzint's BARCODE_* numbers).

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace Platform::Reports {

constexpr int kCode128 = 20;

// Draws the bars of data over rect (the digits under them when showText).
// Answers false, drawing nothing, when the data cannot be encoded.
bool DrawBarcode(QPainter& painter, const QRectF& rect, const QString& data, int symbology = kCode128,
                 bool showText = false, const QColor& color = Qt::black);
// Why data cannot be encoded (empty when it can).
QString BarcodeError(const QString& data, int symbology = kCode128);

} // namespace Platform::Reports
