#pragma once
// The report engine: a report is a set of sections (report header and
// footer, page header and footer, group headers and footers, detail), each
// holding controls addressed by name. A run raises the report's events in a
// fixed order and lays the sections out into pages; the pages are a plain
// model (PageItem) that is rendered with QPainter to PDF, to a printer or to
// the preview, and that tests can dump as text. See WritingReports.md.
//
// Every position and size is in twips (1/1440 inch); fonts in points.

#include "Ado.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace Platform::Reports {

class Report;

// Data: the data control of a layout, which names where a bound run reads its
// rows (Report::setDataSource); it is never printed.
enum class ControlKind { Label, Field, Line, Shape, Mask, Picture, Barcode, SubReport, Data };
QString KindName(ControlKind kind);

// Horizontal alignment of a label or field.
enum Align { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

// A field that the engine fills: the page number of the run, or the number
// of pages of the run (known when the run ends).
enum class Special { None, PageNumber, PageCount };

struct TextFont {
    QString Name = QStringLiteral("ＭＳ 明朝");
    double Size = 9.0;  // points
    bool Bold = false;
    bool Italic = false;
};

// The font a design name prints in: the IPA fonts stand for the Japanese
// system fonts ("ＭＳ 明朝" -> IPAMincho, "ＭＳ Ｐゴシック" -> IPAPGothic, ...).
QString FontFamily(const QString& designName);

class Control {
public:
    Control(ControlKind kind, const QString& name) : m_kind(kind), m_name(name) {}

    ControlKind Kind() const { return m_kind; }
    const QString& Name() const { return m_name; }

    // Position and size relative to the section. For a line, (Left, Top) is
    // one end and (Left + Width, Top + Height) the other.
    double Left = 0, Top = 0, Width = 0, Height = 0;
    // Caption of a label, text of a field, data of a barcode.
    QString Text;
    // A field bound to a data field of the run (the recordset's column or a
    // value set in Report::Fields); empty = unbound.
    QString DataField;
    Special SpecialField = Special::None;
    TextFont Font;
    QColor ForeColor = Qt::black;
    // Transparent unless set; a mask is an opaque white box.
    QColor BackColor = Qt::transparent;
    QColor LineColor = Qt::black;
    double LineWeight = 1;  // points
    int Alignment = AlignLeft;
    bool Visible = true;
    bool WordWrap = false;
    QImage Picture;
    // Barcode: a libzint symbology (Code 128 unless a layout names another),
    // with or without the digits printed under the bars.
    int Symbology = 20;
    bool ShowText = false;
    // Subreport: the report it prints inside its rectangle.
    std::shared_ptr<Report> SubReport;

    void Move(double left, double top, double width = -1, double height = -1);

private:
    ControlKind m_kind;
    QString m_name;
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

class Section {
public:
    Section(SectionKind kind, const QString& name, double height) : Height(height), m_kind(kind), m_name(name) {}

    SectionKind Kind() const { return m_kind; }
    const QString& Name() const { return m_name; }

    double Height;
    bool Visible = true;
    // Group header: the data field whose change starts a new group.
    QString GroupField;
    // Group header: start each group on a new page.
    bool NewPage = false;

    Control& Add(ControlKind kind, const QString& name, double left, double top, double width, double height);
    Control& AddLabel(const QString& name, const QString& caption, double left, double top, double width,
                      double height, int align = AlignLeft);
    Control& AddField(const QString& name, double left, double top, double width, double height,
                      int align = AlignLeft);
    Control& AddLine(const QString& name, double x1, double y1, double x2, double y2);
    // The layout's data control, invisible.
    Control& AddDataControl(const QString& name, double left, double top, double width, double height);
    // The control by name; raises ComError 9 (subscript) when there is none.
    Control& operator[](const QString& name) const;
    Control* Find(const QString& name) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return m_controls; }

private:
    SectionKind m_kind;
    QString m_name;
    std::vector<std::unique_ptr<Control>> m_controls;
};

// One control as it was laid out on a page: a copy of what printed.
struct PageItem {
    QString Name;
    ControlKind Kind = ControlKind::Label;
    QRectF Rect;  // twips on the paper
    QString Text;
    TextFont Font;
    QColor ForeColor, BackColor, LineColor;
    double LineWeight = 1;
    int Alignment = AlignLeft;
    bool WordWrap = false;
    int Symbology = 20;
    bool ShowText = false;
    QImage Picture;
    Special SpecialField = Special::None;
};

struct Page {
    QSizeF Size;  // twips, as oriented
    QList<PageItem> Items;
};

// The pages of a run. Pages of another run can be inserted (a list appended
// to another in one job); Commit makes such changes visible to an open
// preview.
class Pages {
public:
    int Count() const { return static_cast<int>(m_pages.size()); }
    const Page& operator[](int index) const { return m_pages.at(index); }
    Page& operator[](int index) { return m_pages[index]; }
    void Insert(int index, const Page& page);
    void Add(const Page& page) { m_pages.append(page); }
    void Clear() { m_pages.clear(); }
    void Commit() { ++m_revision; }
    int Revision() const { return m_revision; }
    const QList<Page>& List() const { return m_pages; }

private:
    QList<Page> m_pages;
    int m_revision = 0;
};

// The report's printer settings. Paper sizes are numbered: 9 A4,
// 256 user defined (PaperWidth and PaperHeight in twips); orientation 1
// portrait, 2 landscape.
struct PrinterSetup {
    QString DeviceName;  // empty = the default printer
    int PaperSize = 9;
    double PaperWidth = 11906;   // A4 portrait, twips
    double PaperHeight = 16838;
    int Orientation = 1;
    int Copies = 1;
    int PaperBin = 0;  // 4 manual feed
    // Non-zero once the preview's print tool or PrintReport sent a job.
    long Status = 0;

    void setPaperSize(int size);
    // The paper as oriented, twips.
    QSizeF OrientedSize() const;
};

// The printable-area offsets of a printer (twips): what the device cannot
// print at the edges. Answers 0 and fills the offsets, -1 when no printer
// is reachable.
int PrinterMargins(const QString& deviceName, double* left, double* top, double* right, double* bottom);

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Name of the report (the viewer's caption unless Caption is set).
    QString Name;
    // Caption of the preview window.
    QString Caption;
    // What names the job's file when printing goes to a folder
    // ($SHOP_PRINT_TO_PDF): the document and its number, so that a clerk
    // finds it ("お仕立てカード 1234567890123"); the caption (else the name)
    // when empty. The file name adds the time of printing.
    QString FileTitle;
    // Margins, twips.
    double LeftMargin = 1440, RightMargin = 1440, TopMargin = 1440, BottomMargin = 1440;
    double PrintWidth = 0;
    PrinterSetup Printer;
    // Zoom of the preview: a percentage, -1 whole page, -2 page width.
    int Zoom = 100;
    // Where the preview opens (screen pixels); empty = the viewer's own.
    QRect ViewerGeometry;

    // Sections. Group headers and footers nest in the order added (the first
    // added is the outermost).
    Section& ReportHeader() { return *m_reportHeader; }
    Section& PageHeader() { return *m_pageHeader; }
    Section& Detail() { return *m_detail; }
    Section& PageFooter() { return *m_pageFooter; }
    Section& ReportFooter() { return *m_reportFooter; }
    // Adds a group: its header and footer.
    Section& AddGroup(const QString& headerName, const QString& footerName, const QString& field,
                      double headerHeight, double footerHeight);
    Section& GroupFooter(const QString& headerName);
    QList<Section*> Sections() const;
    // A control of any section by name; raises when there is none.
    Control& operator[](const QString& name) const;
    Control* Find(const QString& name) const;

    // Data: a query run on a connection when the run starts (the data
    // control), or rows fed by the FetchData event through Fields.
    void setDataSource(Ado::Connection* connection, const QString& source);
    // The same through the layout's data control of that name; raises
    // ComError 9 when the layout has no data control of that name.
    void setDataSource(const QString& dataControl, Ado::Connection* connection, const QString& source);
    Ado::Connection* DataConnection() const { return m_dataConnection; }
    const QString& DataSource() const { return m_dataSource; }
    // Values of the current row by data-field name; a bound run fills it
    // from the recordset, an unbound one from the FetchData handler.
    QHash<QString, QVariant> Fields;

    // Lays the report out: raises ReportStart, FetchData until end of data,
    // the sections' Format and BeforePrint, NoData or the pages, ReportEnd.
    // A report unloaded during the run stops fetching.
    void Run(bool keepPages = false);
    Pages& pages() { return m_pages; }
    const Pages& pages() const { return m_pages; }
    bool HasRun() const { return m_hasRun; }
    // Runs the report as a subreport: no pages, no page header or footer,
    // everything laid out from (0, 0) in a box of the given size.
    Page RunInline(double width, double height);

    // Shows the modal preview (running the report first when it has not
    // run). Answers true when the report was printed from it.
    bool Show(QWidget* parent = nullptr);
    // Prints to the printer of Printer (the print dialog first when
    // showDialog); runs the report first when needed. Answers whether a
    // job was sent.
    bool PrintReport(bool showDialog = false);
    // Writes every page to a PDF file; answers whether it was written.
    bool ExportPdf(const QString& path);
    // Closes the preview (or stops the run that is going on).
    void Unload();
    bool Unloaded() const { return m_unloaded; }

    // Tools added to the preview's toolbar, by caption, after its own.
    QStringList Tools;
    // The preview's own print tool.
    static QString PrintToolCaption();

    // Pages as text, one line per item (golden files in tests).
    QString Dump() const;

    // Events, raised by the engine. Override what the report needs.
    virtual void ReportStart() {}
    virtual void FetchData(bool& eof) { Q_UNUSED(eof); }
    virtual void NoData() {}
    virtual void ReportEnd() {}
    virtual void Format(Section& section) { Q_UNUSED(section); }
    virtual void BeforePrint(Section& section) { Q_UNUSED(section); }
    virtual void KeyDown(int& keyCode, int shift) { Q_UNUSED(keyCode); Q_UNUSED(shift); }
    virtual void ToolbarClick(const QString& caption) { Q_UNUSED(caption); }

    // The page number of the run while a section is laid out (1-based).
    int PageNumber() const { return m_pageNumber; }

    // Called by the preview.
    void setViewer(QWidget* viewer) { m_viewer = viewer; }
    QWidget* Viewer() const { return m_viewer; }

private:
    friend class Layout;
    std::unique_ptr<Section> m_reportHeader, m_pageHeader, m_detail, m_pageFooter, m_reportFooter;
    std::vector<std::unique_ptr<Section>> m_groupHeaders, m_groupFooters;
    Ado::Connection* m_dataConnection = nullptr;
    QString m_dataSource;
    Pages m_pages;
    int m_pageNumber = 0;
    bool m_hasRun = false;
    bool m_unloaded = false;
    QWidget* m_viewer = nullptr;
};

// Lays out one section's controls onto a page at an offset (twips); used
// by the run and for a subreport inside its rectangle.
void PlaceSection(const Section& section, double left, double top, Page& page);

// Drawing. The painter's coordinates are twips (the caller sets the scale).
void RenderPage(QPainter& painter, const Page& page);
// A page as an image at a resolution (dots per inch).
QImage RenderImage(const Page& page, double dpi, bool white = true);
// Writes pages to a PDF file (true when written).
bool WritePdf(const QList<Page>& pages, const QString& path, const QString& title = {});
// Sends pages to a printer: the copies come from the printer.
bool PrintPages(const QList<Page>& pages, QPrinter& printer);

// Where printing goes. At the counter it is the real printer (Qt's print
// support); a hook can stand in (tests write a PDF instead), and another
// for the print dialog (answers whether to print).
using PrintHook = std::function<bool(const QList<Page>& pages, const PrinterSetup& setup)>;
using PrintDialogHook = std::function<bool(PrinterSetup& setup)>;
PrintHook SetPrintHook(PrintHook hook);
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

// Where a job sent to $SHOP_PRINT_TO_PDF goes: a new file in that folder,
// "<title>_<yyyyMMdd-HHmmss>.pdf", or "..._2.pdf", "..._3.pdf" when the name
// is taken; the file is created empty here, so that no other job (of this
// or another program) takes the name. Empty when the folder is not set or
// no file can be created there.
QString NewPdfFile(const QString& title);

// A picture of a window as the clerk sees it. Where a window system draws
// the windows, the screen is copied over the window's frame, so that the
// frame and the title bar are in the picture; where there is none (the
// offscreen platform) or the screen cannot be copied, the window draws
// itself into the picture, its inside only.
QImage CaptureWindow(QWidget* window);
// The hard copy of a window: the window captured and printed on one page,
// landscape when it is wider than high, at the top left of the printable
// area and as large as it allows. Answers whether it printed.
bool HardCopy(QWidget* window, const QString& deviceName = {});
// The hard copy of a picture of a window taken before, printed as HardCopy
// prints the window, as a job named title. Answers whether it printed.
bool PrintHardCopy(const QImage& picture, const PrinterSetup& setup, const QString& title);
// The page a hard copy prints (for tests and for PDF).
Page HardCopyPage(const QImage& shot);

} // namespace Platform::Reports
