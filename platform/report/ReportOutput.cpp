// Drawing the laid-out pages with QPainter: to an image, to PDF through
// QPdfWriter and to a printer through Qt's print support. Also the hard
// copy of a window and the printable offsets of a printer.

#include "Barcode.h"
#include "Report.h"

#include "ChoiceList.h"
#include "Clock.h"
#include "FixedPitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QWidget>

#include <cmath>
#include <memory>

namespace Platform::Reports {

QString FontFamily(const QString& designName)
{
    const QString ipa = Platform::IpaFamilyOf(designName);
    if (!ipa.isEmpty()) return ipa;
    const bool gothic = designName.contains(QStringLiteral("ゴシック")) || designName.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive);
    if (!designName.isEmpty() && QFontDatabase::hasFamily(designName)) return designName;
    return gothic ? QStringLiteral("IPAGothic") : QStringLiteral("IPAMincho");
}

namespace {

// Line weights are counted in screen pixels of 15 twips.
double PenTwips(double weight) { return std::max(1.0, weight) * 15.0; }

QFont PrintFont(const TextFont& font)
{
    QFont f(FontFamily(font.Name));
    f.setPixelSize(std::max(1, int(std::lround(font.Size * 20))));  // points -> twips
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The lines a text prints in its box. A wrapping text breaks at word
// boundaries, and between characters where a word is wider than the box;
// a text on one line keeps its start. Every line holds only characters that
// fit whole into the box's width, and a line after the first that would
// reach below the box is left out: the box never shows part of a character.
QStringList BoxLines(const QString& text, const QFont& font, const QRectF& box, bool wrap)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetricsF m(font);
    QStringList lines;
    if (!wrap) {
        for (QChar& c : t)
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator) c = u' ';
        lines << Platform::FitWhole(t, m, box.width());
        return lines;
    }
    t.replace(u'\n', QChar::LineSeparator);
    t.replace(u'\r', QChar::LineSeparator);
    QTextLayout layout(t, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double step = m.height() + m.leading();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (!lines.isEmpty() && lines.size() * step + m.height() > box.height() + 1e-6) break;
        line.setLineWidth(box.width());
        QString piece = t.mid(line.textStart(), line.textLength());
        piece.remove(QChar::LineSeparator);
        lines << Platform::FitWhole(piece, m, box.width());
    }
    layout.endLayout();
    return lines;
}

// Where a text prints: its box, except that a box reaching past a vertical
// rule of the page (a vertical line, the side of a frame) by less than one
// character keeps its text on its own side of the rule, clear of the rule's
// pen. The value cells of the slips' grids reach a little over the rule of
// their column.
QRectF TextArea(const PageItem& it, const Page& page, double em)
{
    QRectF box = it.Rect;
    const auto keepClear = [&](double x, double y1, double y2, double weight) {
        const double top = std::min(y1, y2), bottom = std::max(y1, y2);
        if (x <= box.left() || x >= box.right() || bottom <= box.top() || top >= box.bottom()) return;
        const double clear = PenTwips(weight);
        if (box.right() - x < em) box.setRight(x - clear);
        else if (x - box.left() < em) box.setLeft(x + clear);
    };
    for (const PageItem& rule : page.Items) {
        const QRectF& r = rule.Rect;
        if (rule.Kind == ControlKind::Line && r.left() == r.right()) {
            keepClear(r.left(), r.top(), r.bottom(), rule.LineWeight);
        } else if (rule.Kind == ControlKind::Shape) {
            keepClear(r.left(), r.top(), r.bottom(), rule.LineWeight);
            keepClear(r.right(), r.top(), r.bottom(), rule.LineWeight);
        }
    }
    return box.width() > 0 ? box : it.Rect;
}

void DrawText(QPainter& p, const PageItem& it, const Page& page)
{
    const QFont f = PrintFont(it.Font);
    p.setFont(f);
    p.setPen(it.ForeColor);
    const QFontMetricsF m(f);
    const QRectF box = TextArea(it, page, f.pixelSize());
    const double step = m.height() + m.leading();
    // A first line taller than its box prints cut at the foot, as in the
    // layouts' narrow caption rows.
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    double top = box.top();
    for (const QString& line : BoxLines(it.Text, f, box, it.WordWrap)) {
        const double width = m.horizontalAdvance(line);
        double left = box.left();
        if (it.Alignment == AlignRight) left = box.right() - width;
        else if (it.Alignment == AlignCenter) left = box.left() + (box.width() - width) / 2;
        p.drawText(QPointF(left, top + m.ascent()), line);
        top += step;
    }
    p.restore();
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
            DrawText(p, it, page);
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
        case ControlKind::Data:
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

// Letters a file name cannot hold become "_".
QString FileNamePart(const QString& text)
{
    QString out;
    for (const QChar c : text.simplified())
        out += (c < u' ' || QStringLiteral("/\\:*?\"<>| ").contains(c)) ? u'_' : c;
    return out.isEmpty() ? QStringLiteral("print") : out;
}

QString PdfFolder() { return qEnvironmentVariable("SHOP_PRINT_TO_PDF"); }

// Sends pages where printing goes now: the hook, else $SHOP_PRINT_TO_PDF (a
// folder that receives one PDF per copy, for terminals without a printer;
// file is the one already made for the job, if any), else the printer (the
// one the print dialog set up, if any).
bool SendPages(const QList<Page>& pages, const PrinterSetup& setup, const QString& docName, const QString& title,
               QString file = {}, QPrinter* chosen = nullptr)
{
    if (Hook()) return Hook()(pages, setup);
    if (!PdfFolder().isEmpty()) {
        bool ok = true;
        for (int c = 0; c < std::max(1, setup.Copies) && ok; ++c) {
            const QString path = c == 0 && !file.isEmpty() ? file : NewPdfFile(title);
            ok = !path.isEmpty() && WritePdf(pages, path, docName);
        }
        return ok;
    }
    QPrinter own(QPrinter::HighResolution);
    QPrinter& printer = chosen ? *chosen : own;
    if (!chosen) {
        if (!setup.DeviceName.isEmpty()) printer.setPrinterName(setup.DeviceName);
        printer.setCopyCount(std::max(1, setup.Copies));
    }
    if (!printer.isValid()) return false;
    printer.setDocName(docName);
    printer.setFullPage(true);
    if (setup.PaperBin == 4) printer.setPaperSource(QPrinter::Manual);
    return PrintPages(pages, printer);
}

// The print dialog where printing goes to a folder: it names the file the
// job will be, and nothing that is not so.
bool ConfirmPdfFile(const QString& file, QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("印刷"),
                    QStringLiteral("PDF ファイルに印刷します。\n\n保存先: %1\nファイル名: %2")
                        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()), QFileInfo(file).fileName()),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("PdfPrintDialog"));
    QPushButton* print = box.addButton(QStringLiteral("印刷"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(print);
    box.exec();
    return box.clickedButton() == print;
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

QString NewPdfFile(const QString& title)
{
    const QString folder = PdfFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    const QString stem = QDir(folder).filePath(FileNamePart(title) + u'_'
                                               + Common::Clock::Now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    for (int n = 1; n < 10000; ++n) {
        const QString path = n == 1 ? stem + QStringLiteral(".pdf") : QStringLiteral("%1_%2.pdf").arg(stem).arg(n);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!f.exists()) return {};  // the folder refuses new files
    }
    return {};
}

bool Report::PrintReport(bool showDialog)
{
    if (!m_hasRun) Run();
    Printer.Status = 0;
    if (m_pages.Count() == 0) return false;
    PrinterSetup setup = Printer;
    const QString docName = Caption.isEmpty() ? Name : Caption;
    const QString title = FileTitle.isEmpty() ? docName : FileTitle;
    QString file;
    std::unique_ptr<QPrinter> chosen;
    if (showDialog) {
        if (DialogHook()) {
            if (!DialogHook()(setup)) return false;
        } else if (!PdfFolder().isEmpty()) {
            file = NewPdfFile(title);
            if (file.isEmpty()) return false;
            if (!ConfirmPdfFile(file, m_viewer)) {
                QFile::remove(file);
                return false;
            }
        } else {
            // Only what the job honours: the printer, its properties and
            // the copies; every page prints, never to a file.
            chosen = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (!setup.DeviceName.isEmpty()) chosen->setPrinterName(setup.DeviceName);
            chosen->setCopyCount(std::max(1, setup.Copies));
            chosen->setOutputFormat(QPrinter::NativeFormat);
            QPrintDialog dialog(chosen.get(), m_viewer);
            dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
            dialog.setWindowTitle(QStringLiteral("印刷"));
            // Its printer list and copies turn by the wheel only when the
            // clerk is in them: a notch over the dialog prints nowhere else.
            Platform::KeepWheelToFocus(&dialog);
            if (dialog.exec() != QDialog::Accepted) return false;
            setup.DeviceName = chosen->printerName();
            setup.Copies = chosen->copyCount();
        }
    }
    const bool ok = SendPages(m_pages.List(), setup, docName, title, file, chosen.get());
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
    // At the top left of the printable area, whichever side limits it.
    it.Rect = QRectF(QPointF(margin, margin), size);
    it.Picture = shot;
    page.Items.append(it);
    return page;
}

QImage CaptureWindow(QWidget* window)
{
    if (!window) return {};
    QWidget* top = window->window();
    const QString platform = QGuiApplication::platformName();
    const bool drawnByAWindowSystem = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    if (drawnByAWindowSystem && top->isVisible() && !top->isMinimized()) {
        if (QScreen* screen = top->screen()) {
            // What a box over the window left is drawn again first.
            top->repaint();
            const QRect frame = top->frameGeometry();
            const QRect desk = screen->geometry();
            const QPixmap shot =
                screen->grabWindow(0, frame.x() - desk.x(), frame.y() - desk.y(), frame.width(), frame.height());
            if (!shot.isNull()) return shot.toImage();
        }
    }
    return top->grab().toImage();
}

bool HardCopy(QWidget* window, const QString& deviceName)
{
    if (!window) return false;
    const QImage shot = CaptureWindow(window);
    PrinterSetup setup;
    setup.DeviceName = deviceName;
    return PrintHardCopy(shot, setup, window->window()->windowTitle());
}

bool PrintHardCopy(const QImage& picture, const PrinterSetup& setup, const QString& title)
{
    return SendPages({HardCopyPage(picture)}, setup, title, title);
}

} // namespace Platform::Reports
