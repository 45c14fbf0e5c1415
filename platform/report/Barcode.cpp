// Barcodes through libzint: the symbol is encoded to zint's vector form and
// its bars are drawn as rectangles stretched over the control's rectangle,
// so that they stay sharp in a PDF and on any printer.

#include "Barcode.h"

#include <QFont>
#include <QPainter>

#include <zint.h>

#include <memory>

namespace Platform::Reports {

namespace {

// Lets unique_ptr hand the symbol back to libzint, so the early returns of Encode free it as well
// as the normal path.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Gives back an encoded symbol with its vector form built, or null. The error text is written only
// on failure, so a libzint warning still counts as success and BarcodeError stays empty for it.
Symbol Encode(const QString& data, int symbology, QString* error)
{
    Symbol sym(ZBarcode_Create());
    if (!sym) {
        if (error) *error = QStringLiteral("out of memory");
        return {};
    }
    sym->symbology = symbology;
    sym->show_hrt = 0;
    sym->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                             static_cast<int>(bytes.size()));
    // Codes below ZINT_ERROR are success or warnings, so the vector step runs for both; its own
    // result then goes through the same test.
    if (rc < ZINT_ERROR) rc = ZBarcode_Buffer_Vector(sym.get(), 0);
    if (rc >= ZINT_ERROR) {
        // The message lives inside the symbol, so it is copied out before the return frees it.
        if (error) *error = QString::fromLatin1(sym->errtxt);
        return {};
    }
    return sym;
}

} // namespace

QString BarcodeError(const QString& data, int symbology)
{
    if (data.isEmpty()) return QStringLiteral("no data");
    QString error;
    Encode(data, symbology, &error);
    return error;
}

bool DrawBarcode(QPainter& painter, const QRectF& rect, const QString& data, int symbology, bool showText,
                 const QColor& color)
{
    if (data.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return false;
    const Symbol sym = Encode(data, symbology, nullptr);
    if (!sym || !sym->vector || sym->vector->width <= 0 || sym->vector->height <= 0) return false;

    QRectF bars = rect;
    if (showText) bars.setHeight(rect.height() * 0.75);
    // The two axes scale separately. A symbol 100 units wide on a rectangle 2000 wide gets sx =
    // 20, whatever its height. With text and a height of 400, the bars take 300, the text strip
    // 100, and the font is 80 pixels high.
    const double sx = bars.width() / sym->vector->width;
    const double sy = bars.height() / sym->vector->height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
        painter.drawRect(QRectF(bars.left() + r->x * sx, bars.top() + r->y * sy, r->width * sx, r->height * sy));
    if (showText) {
        QFont f(QStringLiteral("IPAGothic"));
        f.setPixelSize(qMax(1, int(rect.height() * 0.2)));
        painter.setFont(f);
        painter.setPen(color);
        painter.drawText(QRectF(rect.left(), bars.bottom(), rect.width(), rect.height() - bars.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, data);
    }
    painter.restore();
    return true;
}

} // namespace Platform::Reports
