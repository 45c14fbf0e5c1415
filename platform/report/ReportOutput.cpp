// Drawing the laid-out pages with QPainter: to an image, to PDF through
// QPdfWriter and to a printer through Qt's print support. Also the hard
// copy of a window and the printable offsets of a printer.

#include "Barcode.h"
#include "Report.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <cmath>

namespace Platform::Reports {

QString FontFamily(const QString& designName)
{
    const bool gothic = designName.contains(QStringLiteral("ゴシック")) || designName.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive);
    const bool proportional = designName.contains(QStringLiteral("Ｐ")) || designName.contains(QStringLiteral("MS P"));
    if (designName.startsWith(QStringLiteral("ＭＳ")) || designName.startsWith(QStringLiteral("MS "))) {
        if (gothic) return proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
        return proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho");
    }
    if (!designName.isEmpty() && QFontDatabase::hasFamily(designName)) return designName;
    return gothic ? QStringLiteral("IPAGothic") : QStringLiteral("IPAMincho");
}

namespace {

// Line weights are counted in screen pixels of 15 twips.
double PenTwips(double weight) { return std::max(1.0, weight) * 15.0; }

void DrawText(QPainter& p, const PageItem& it)
{
    QFont f(FontFamily(it.Font.Name));
    f.setPixelSize(std::max(1, int(std::lround(it.Font.Size * 20))));  // points -> twips
    f.setBold(it.Font.Bold);
    f.setItalic(it.Font.Italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(f);
    p.setPen(it.ForeColor);
    int flags = Qt::AlignTop;
    flags |= it.Alignment == AlignRight ? Qt::AlignRight : it.Alignment == AlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= it.WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    p.drawText(it.Rect, flags, it.Text);
}

} // namespace

void RenderPage(QPainter& p, const Page& page)
{
    p.save();
    for (const PageItem& it : page.Items) {
        if (it.BackColor.alpha() != 0 && it.Kind != ControlKind::Line) p.fillRect(it.Rect, it.BackColor);
        switch (it.Kind) {
        case ControlKind::Label:
        case ControlKind::Field:
            DrawText(p, it);
            break;
        case ControlKind::Line:
            p.setPen(QPen(it.LineColor, PenTwips(it.LineWeight)));
            p.drawLine(it.Rect.topLeft(), it.Rect.bottomRight());
            break;
        case ControlKind::Shape:
        case ControlKind::Mask:
            p.setPen(QPen(it.LineColor, PenTwips(it.LineWeight)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(it.Rect);
            break;
        case ControlKind::Picture:
            if (!it.Picture.isNull()) p.drawImage(it.Rect, it.Picture);
            break;
        case ControlKind::Barcode:
            DrawBarcode(p, it.Rect, it.Text, it.Symbology, it.ShowText, it.ForeColor);
            break;
        case ControlKind::SubReport:
            break;
        }
    }
    p.restore();
}

QImage RenderImage(const Page& page, double dpi, bool white)
{
    const double scale = dpi / 1440.0;
    QImage img(QSize(int(std::ceil(page.Size.width() * scale)), int(std::ceil(page.Size.height() * scale))),
               QImage::Format_RGB32);
    img.fill(white ? Qt::white : Qt::lightGray);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    RenderPage(p, page);
    return img;
}

namespace {

QPageLayout LayoutOf(const QSizeF& twips)
{
    const QSizeF points(twips.width() / 20.0, twips.height() / 20.0);
    const bool landscape = points.width() > points.height();
    const QSizeF portrait = landscape ? points.transposed() : points;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Paints the pages on a device whose paint rectangle is the whole paper.
template <class Device>
bool PaintPages(const QList<Page>& pages, Device& device)
{
    if (pages.isEmpty()) return false;
    device.setPageLayout(LayoutOf(pages.first().Size));
    QPainter p;
    if (!p.begin(&device)) return false;
    const double scale = device.resolution() / 1440.0;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(LayoutOf(pages[i].Size));
            device.newPage();
        }
        p.save();
        p.scale(scale, scale);
        RenderPage(p, pages[i]);
        p.restore();
    }
    return p.end();
}

PrintHook& Hook()
{
    static PrintHook hook;
    return hook;
}

PrintDialogHook& DialogHook()
{
    static PrintDialogHook hook;
    return hook;
}

// Sends pages where printing goes now: the hook, else $SHOP_PRINT_TO_PDF (a
// folder that receives one PDF per job, for terminals without a printer),
// else the printer.
bool SendPages(const QList<Page>& pages, const PrinterSetup& setup, const QString& docName)
{
    if (Hook()) return Hook()(pages, setup);
    const QString folder = qEnvironmentVariable("SHOP_PRINT_TO_PDF");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        static int job = 0;
        const QString name = QStringLiteral("%1/%2-%3.pdf").arg(folder, docName.isEmpty() ? QStringLiteral("print") : docName).arg(++job);
        bool ok = true;
        for (int c = 0; c < std::max(1, setup.Copies) && ok; ++c)
            ok = WritePdf(pages, c == 0 ? name : QStringLiteral("%1.copy%2.pdf").arg(name).arg(c + 1), docName);
        return ok;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!setup.DeviceName.isEmpty()) printer.setPrinterName(setup.DeviceName);
    if (!printer.isValid()) return false;
    printer.setDocName(docName);
    printer.setFullPage(true);
    printer.setCopyCount(std::max(1, setup.Copies));
    if (setup.PaperBin == 4) printer.setPaperSource(QPrinter::Manual);
    return PrintPages(pages, printer);
}

} // namespace

bool WritePdf(const QList<Page>& pages, const QString& path, const QString& title)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("OpticalShop"));
    return PaintPages(pages, writer);
}

bool PrintPages(const QList<Page>& pages, QPrinter& printer)
{
    printer.setFullPage(true);
    return PaintPages(pages, printer);
}

PrintHook SetPrintHook(PrintHook hook)
{
    PrintHook old = Hook();
    Hook() = std::move(hook);
    return old;
}

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook)
{
    PrintDialogHook old = DialogHook();
    DialogHook() = std::move(hook);
    return old;
}

bool Report::PrintReport(bool showDialog)
{
    if (!m_hasRun) Run();
    Printer.Status = 0;
    if (m_pages.Count() == 0) return false;
    PrinterSetup setup = Printer;
    if (showDialog) {
        if (DialogHook()) {
            if (!DialogHook()(setup)) return false;
        } else {
            QPrinter printer(QPrinter::HighResolution);
            if (!setup.DeviceName.isEmpty()) printer.setPrinterName(setup.DeviceName);
            printer.setCopyCount(std::max(1, setup.Copies));
            QPrintDialog dialog(&printer, m_viewer);
            if (dialog.exec() != QDialog::Accepted) return false;
            setup.DeviceName = printer.printerName();
            setup.Copies = printer.copyCount();
        }
    }
    const bool ok = SendPages(m_pages.List(), setup, Caption.isEmpty() ? Name : Caption);
    Printer.Status = ok ? 1 : 0;
    return ok;
}

bool Report::ExportPdf(const QString& path)
{
    if (!m_hasRun) Run();
    return WritePdf(m_pages.List(), path, Caption.isEmpty() ? Name : Caption);
}

int PrinterMargins(const QString& deviceName, double* left, double* top, double* right, double* bottom)
{
    const QPrinterInfo info = deviceName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(deviceName);
    if (info.isNull()) return -1;
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF m = layout.minimumMargins();
    if (left) *left = m.left() * 20;
    if (top) *top = m.top() * 20;
    if (right) *right = m.right() * 20;
    if (bottom) *bottom = m.bottom() * 20;
    return 0;
}

Page HardCopyPage(const QImage& shot)
{
    Page page;
    const bool landscape = shot.width() > shot.height();
    page.Size = landscape ? QSizeF(16838, 11906) : QSizeF(11906, 16838);
    const double margin = 360;
    const QSizeF room(page.Size.width() - 2 * margin, page.Size.height() - 2 * margin);
    QSizeF size = QSizeF(shot.size()).scaled(room, Qt::KeepAspectRatio);
    PageItem it;
    it.Name = QStringLiteral("HardCopy");
    it.Kind = ControlKind::Picture;
    it.Rect = QRectF(QPointF(margin + (room.width() - size.width()) / 2, margin), size);
    it.Picture = shot;
    page.Items.append(it);
    return page;
}

bool HardCopy(QWidget* window, const QString& deviceName)
{
    if (!window) return false;
    const QImage shot = window->window()->grab().toImage();
    PrinterSetup setup;
    setup.DeviceName = deviceName;
    return SendPages({HardCopyPage(shot)}, setup, window->window()->windowTitle());
}

} // namespace Platform::Reports
