// The report engine on a small sample: a page header with page n/N, a
// group of rows, a detail band, a subreport and a barcode; its events in
// order, its page model, its PDF read back with pdftotext, its barcode read
// back with zbarimg, and the modal preview with its tools.

#include "Barcode.h"
#include "Report.h"
#include "ReportViewer.h"

#include "ChoiceList.h"
#include "Clock.h"
#include "FixedPitch.h"
#include "FormDriver.h"
#include "QtJapanese.h"
#include "WindowFit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrinter>
#include <QPainter>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Platform::Reports;

namespace {

QString Tool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(Tool(tool), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of a subreport: three fixed rows fed one by one.
class SampleSub : public Report {
public:
    SampleSub()
    {
        Name = QStringLiteral("SampleSub");
        Detail().Height = 240;
        Detail().AddField(QStringLiteral("fldLine"), 0, 0, 3000, 240);
    }
    void ReportStart() override { row = 0; }
    void FetchData(bool& eof) override
    {
        eof = row >= 3;
        if (!eof) Fields[QStringLiteral("LINE")] = QStringLiteral("付記%1").arg(row + 1);
        ++row;
    }
    void Format(Section& s) override
    {
        if (s.Kind() == SectionKind::Detail) s[QStringLiteral("fldLine")].Text = Fields.value(QStringLiteral("LINE")).toString();
    }
    int row = 0;
};

// The sample report: goods grouped by kind, fed row by row.
class Sample : public Report {
public:
    struct Row { QString kind, name; int amount; };
    QList<Row> rows;
    QStringList log;
    int next = 0;
    bool closeOnF12 = true;

    Sample()
    {
        Name = QStringLiteral("Sample");
        Caption = QStringLiteral("見本一覧");
        Printer.setPaperSize(9);
        Printer.Orientation = 1;
        LeftMargin = RightMargin = 720;
        TopMargin = BottomMargin = 720;
        Tools << QStringLiteral("終了(&C)");

        PageHeader().Height = 700;
        Control& title = PageHeader().AddLabel(QStringLiteral("lblTitle"), QStringLiteral("＜ 見 本 一 覧＞"), 3000, 0, 4500, 400, AlignCenter);
        title.Font.Size = 15.75;
        title.Font.Bold = true;
        PageHeader().AddField(QStringLiteral("fldPage"), 8800, 0, 500, 285, AlignRight).SpecialField = Special::PageNumber;
        PageHeader().AddLabel(QStringLiteral("lblSlash"), QStringLiteral("/"), 9320, 0, 180, 285).Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
        PageHeader().AddField(QStringLiteral("fldPages"), 9520, 0, 500, 285).SpecialField = Special::PageCount;
        PageHeader().AddLine(QStringLiteral("lnHead"), 0, 650, 10400, 650);

        Section& g = AddGroup(QStringLiteral("ghKind"), QStringLiteral("gfKind"), QStringLiteral("KIND"), 300, 300);
        g.AddField(QStringLiteral("fldKind"), 0, 0, 3000, 270).DataField = QStringLiteral("KIND");
        GroupFooter(QStringLiteral("ghKind")).AddField(QStringLiteral("fldKindSum"), 6000, 0, 1500, 270, AlignRight);

        Detail().Height = 300;
        Detail().AddField(QStringLiteral("fldName"), 300, 0, 4000, 270).DataField = QStringLiteral("NAME");
        Detail().AddField(QStringLiteral("fldAmount"), 6000, 0, 1500, 270, AlignRight).DataField = QStringLiteral("AMOUNT");

        ReportFooter().Height = 2400;
        ReportFooter().Add(ControlKind::Shape, QStringLiteral("shpBox"), 0, 0, 10400, 2300);
        ReportFooter().Add(ControlKind::Barcode, QStringLiteral("bcNumber"), 300, 200, 5000, 900).Text = QStringLiteral("1234567890123");
        ReportFooter().AddLabel(QStringLiteral("lblSecret"), QStringLiteral("隠し文字"), 6000, 200, 2000, 300);
        ReportFooter().Add(ControlKind::Mask, QStringLiteral("bmpMask"), 5900, 150, 2200, 400);
        ReportFooter().Add(ControlKind::SubReport, QStringLiteral("subNotes"), 300, 1300, 5000, 900).SubReport = std::make_shared<SampleSub>();
    }

    void ReportStart() override { log << QStringLiteral("start"); next = 0; sum = 0; }
    void FetchData(bool& eof) override
    {
        log << QStringLiteral("fetch");
        eof = next >= rows.size();
        if (eof) return;
        Fields[QStringLiteral("KIND")] = rows[next].kind;
        Fields[QStringLiteral("NAME")] = rows[next].name;
        Fields[QStringLiteral("AMOUNT")] = rows[next].amount;
        ++next;
    }
    void Format(Section& s) override
    {
        log << QStringLiteral("format ") + s.Name();
        if (s.Name() == QStringLiteral("ghKind")) sum = 0;
        if (s.Kind() == SectionKind::Detail) sum += Fields.value(QStringLiteral("AMOUNT")).toInt();
        if (s.Name() == QStringLiteral("gfKind")) s[QStringLiteral("fldKindSum")].Text = QStringLiteral("計 %1").arg(sum);
    }
    void NoData() override { log << QStringLiteral("nodata"); }
    void ReportEnd() override { log << QStringLiteral("end"); }
    void KeyDown(int& keyCode, int) override
    {
        if (keyCode == 123 && closeOnF12) Unload();
    }
    void ToolbarClick(const QString& caption) override
    {
        log << QStringLiteral("tool ") + caption;
        if (caption == QStringLiteral("終了(&C)")) Unload();
    }
    int sum = 0;
};

void Fill(Sample& r, int perKind)
{
    for (const QString& kind : {QStringLiteral("フレーム"), QStringLiteral("レンズ")})
        for (int i = 1; i <= perKind; ++i) r.rows.append({kind, QStringLiteral("%1 品%2").arg(kind).arg(i), i * 1000});
}

// A paint device that keeps the text runs drawn on it (twips, baseline
// origin, advance), as a printer would receive them.
class RunRecorder : public QPaintDevice {
public:
    struct Run {
        QString text;
        QPointF at;
        double width;
    };
    QList<Run> runs;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 20000;
        case PdmWidthMM:
        case PdmHeightMM: return 20000 * 254 / 14400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 1440;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RunRecorder& owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            m_owner.runs << Run{item.text(), p, item.width()};
        }
        Type type() const override { return User; }

    private:
        RunRecorder& m_owner;
    };
    mutable Engine m_engine{*this};
};

// The lines one text item printed: runs on one baseline joined left to
// right, with the line's left and right edge.
struct DrawnLine {
    QString text;
    double left, right, baseline;
};

QList<DrawnLine> DrawnLines(const PageItem& item, const QList<PageItem>& others = {})
{
    Page page;
    page.Size = QSizeF(20000, 20000);
    page.Items << others << item;
    RunRecorder device;
    {
        QPainter p(&device);
        RenderPage(p, page);
    }
    std::sort(device.runs.begin(), device.runs.end(), [](const RunRecorder::Run& a, const RunRecorder::Run& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QList<DrawnLine> lines;
    for (const RunRecorder::Run& r : device.runs) {
        if (lines.isEmpty() || qAbs(lines.last().baseline - r.at.y()) > 0.01)
            lines << DrawnLine{QString(), r.at.x(), r.at.x(), r.at.y()};
        lines.last().text += r.text;
        lines.last().right = std::max(lines.last().right, r.at.x() + r.width);
    }
    return lines;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class tst_Report : public QObject {
    Q_OBJECT
private slots:
    void eventsRunInOrderAndGroupsBreakOnTheirField();
    void noDataRaisesNoDataAndMakesNoPage();
    void pagesBreakAndNumberThemselves();
    void pageModelMatchesItsGoldenFile();
    void pdfReadsBackWithItsTextAndBarcode();
    void barcodeOfEveryNumberLengthDecodes();
    void boundRunReadsItsQueryAndFieldsFollowTheRows();
    void previewPrintToolReportsPrintedAndCloseToolCloses();
    void previewClosesOnF12WithoutPrinting();
    void previewToolAnswersTheKeyItsCaptionMarks();
    void printReportWithoutDialogSendsOneJob();
    void hardCopyTurnsToTheWindowsShape_data();
    void hardCopyTurnsToTheWindowsShape();
    void windowWithoutAWindowSystemIsCapturedFromItself();
    void fixedPitchFacesKeepTwoCellsPerFullWidth();
    void textStopsOnAWholeCharacterInsideItsBox_data();
    void textStopsOnAWholeCharacterInsideItsBox();
    void textKeepsClearOfARuleItsBoxReachesOver_data();
    void textKeepsClearOfARuleItsBoxReachesOver();
    void printedFilesAreNeverOverwritten();
    void previewPrintToAFolderNamesTheFile();
    void printDialogKeepsTheWheelToTheClerksField();
    void printPropertiesKeepTheWheelToTheClerksField_data();
    void printPropertiesKeepTheWheelToTheClerksField();
    void windowsOfAPrintStandOverTheirOwner_data();
    void windowsOfAPrintStandOverTheirOwner();
    void printDialogSpeaksJapanese();
};

void tst_Report::eventsRunInOrderAndGroupsBreakOnTheirField()
{
    Sample r;
    Fill(r, 2);
    r.Run();
    const QStringList expected{
        "start", "fetch", "format PageHeader", "format ReportHeader", "format ghKind", "format Detail", "fetch",
        "format Detail", "fetch", "format gfKind", "format ghKind", "format Detail", "fetch", "format Detail",
        "fetch", "format gfKind", "format ReportFooter", "format PageFooter", "end"};
    QCOMPARE(r.log, expected);
    QCOMPARE(r.pages().Count(), 1);
    const QString dump = r.Dump();
    QVERIFY(dump.contains("fldKindSum field [6720,"));
    QVERIFY(dump.contains("\"計 3000\""));
    // The subreport's rows print inside its rectangle.
    QVERIFY(dump.contains("fldLine field") && dump.contains("\"付記3\""));
}

void tst_Report::noDataRaisesNoDataAndMakesNoPage()
{
    Sample r;
    r.Run();
    QCOMPARE(r.log, (QStringList{"start", "fetch", "nodata", "end"}));
    QCOMPARE(r.pages().Count(), 0);
    QVERIFY(!r.PrintReport(false));
}

void tst_Report::pagesBreakAndNumberThemselves()
{
    Sample r;
    Fill(r, 60);  // 120 rows of 300 twips on A4 portrait: three pages
    r.Run();
    QCOMPARE(r.pages().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        QString page, count;
        double lowest = 0;
        for (const PageItem& it : r.pages()[i].Items) {
            if (it.Name == "fldPage") page = it.Text;
            if (it.Name == "fldPages") count = it.Text;
            lowest = std::max(lowest, it.Rect.bottom());
        }
        QCOMPARE(page, QString::number(i + 1));
        QCOMPARE(count, QStringLiteral("3"));
        QVERIFY2(lowest <= 16838 - 720, "nothing prints into the bottom margin");
    }
}

void tst_Report::pageModelMatchesItsGoldenFile()
{
    Sample r;
    Fill(r, 2);
    r.Run();
    const QString path = qEnvironmentVariable("SHOP_SOURCE_DIR") + "/platform/report/tests/data/sample.txt";
    if (qEnvironmentVariableIsSet("SHOP_UPDATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(r.Dump().toUtf8());
    }
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(r.Dump(), QString::fromUtf8(f.readAll()));
}

void tst_Report::pdfReadsBackWithItsTextAndBarcode()
{
    QVERIFY2(!Tool("pdftotext").isEmpty() && !Tool("zbarimg").isEmpty(), "pdftotext and zbarimg (scripts/deps.sh)");
    Sample r;
    Fill(r, 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sample.pdf");
    QVERIFY(r.ExportPdf(pdf));
    // SHOP_REPORT_OUT keeps the file for a look.
    if (qEnvironmentVariableIsSet("SHOP_REPORT_OUT")) QFile::copy(pdf, qEnvironmentVariable("SHOP_REPORT_OUT") + "/sample.pdf");
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    for (const char* s : {"＜ 見 本 一 覧＞", "フレーム 品1", "レンズ 品2", "計 3000", "付記1", "付記3"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    QVERIFY2(QRegularExpression("1\\s*/\\s*1").match(text).hasMatch(), qPrintable(text));
    const QImage img = RenderImage(r.pages()[0], 300);
    const QString png = dir.filePath("page.png");
    QVERIFY(img.save(png));
    QCOMPARE(RunTool("zbarimg", {"--quiet", "--raw", png}).trimmed(), QStringLiteral("1234567890123"));
    // The white mask hides the label under it on paper.
    QRectF under;
    for (const PageItem& it : r.pages()[0].Items)
        if (it.Name == "lblSecret") under = it.Rect;
    const double s = 300.0 / 1440;
    const QRect px(int(under.left() * s), int(under.top() * s), int(under.width() * s), int(under.height() * s));
    for (int y = px.top(); y < px.bottom(); ++y)
        for (int x = px.left(); x < px.right(); ++x)
            QCOMPARE(QColor(img.pixel(x, y)), QColor(Qt::white));
}

void tst_Report::barcodeOfEveryNumberLengthDecodes()
{
    QVERIFY2(!Tool("zbarimg").isEmpty(), "zbarimg (scripts/deps.sh)");
    QTemporaryDir dir;
    for (const QString& number : {QStringLiteral("7"), QStringLiteral("0012"), QStringLiteral("123456789"), QStringLiteral("9999999999999")}) {
        Page p;
        p.Size = QSizeF(7200, 2400);
        PageItem it;
        it.Name = "bc";
        it.Kind = ControlKind::Barcode;
        it.Rect = QRectF(720, 600, 5000, 1000);
        it.Text = number;
        p.Items.append(it);
        const QString png = dir.filePath(number + ".png");
        QVERIFY(RenderImage(p, 300).save(png));
        QCOMPARE(RunTool("zbarimg", {"--quiet", "--raw", png}).trimmed(), number);
    }
    QVERIFY(BarcodeError(QStringLiteral("123")).isEmpty());
    QVERIFY(!BarcodeError(QString()).isEmpty());
}

void tst_Report::boundRunReadsItsQueryAndFieldsFollowTheRows()
{
    Ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLite;Data Source=:memory:"));
    cn.Execute(QStringLiteral("CREATE TABLE T (KIND varchar(10), NAME varchar(20), AMOUNT int)"));
    cn.Execute(QStringLiteral("INSERT INTO T VALUES ('A', 'a1', 1)"));
    cn.Execute(QStringLiteral("INSERT INTO T VALUES ('A', 'a2', 2)"));
    cn.Execute(QStringLiteral("INSERT INTO T VALUES ('B', 'b1', 3)"));
    // Rows come from the query; the handler leaves end of data as it comes.
    struct Bound : Sample {
        void FetchData(bool& eof) override { log << (eof ? "eof" : "row"); }
    } b;
    b.setDataSource(&cn, QStringLiteral("SELECT KIND, NAME, AMOUNT FROM T ORDER BY KIND, NAME"));
    b.Run();
    QCOMPARE(b.log.filter("eof").size(), 1);
    QCOMPARE(b.log.filter("row").size(), 3);
    const QString dump = b.Dump();
    QVERIFY(dump.contains("\"a2\"") && dump.contains("\"b1\""));
    QCOMPARE(dump.count("\"計 3\""), 2);
    // An empty query is no data, whatever the handler would say.
    Bound empty;
    empty.setDataSource(&cn, QStringLiteral("SELECT KIND, NAME, AMOUNT FROM T WHERE 1 = 0"));
    empty.Run();
    QVERIFY(empty.log.contains("nodata"));
    QCOMPARE(empty.pages().Count(), 0);
}

void tst_Report::previewPrintToolReportsPrintedAndCloseToolCloses()
{
    QList<QList<Page>> jobs;
    const PrintHook oldHook = SetPrintHook([&](const QList<Page>& pages, const PrinterSetup&) { jobs.append(pages); return true; });
    const PrintDialogHook oldDialog = SetPrintDialogHook([](PrinterSetup&) { return true; });
    Sample r;
    Fill(r, 2);
    bool sawViewer = false;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget());
        sawViewer = v && v->windowTitle() == QStringLiteral("見本一覧");
        if (!v) return;
        QVERIFY(v->findChild<QWidget*>(ReportViewer::ToolName("終了(&C)")));
        v->PressTool(Report::PrintToolCaption());
        v->PressTool(QStringLiteral("終了(&C)"));
    });
    const bool printed = r.Show();
    SetPrintHook(oldHook);
    SetPrintDialogHook(oldDialog);
    QVERIFY(sawViewer);
    QVERIFY(printed);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(r.log.filter("tool").join('|'), QStringLiteral("tool 印刷(&P)...|tool 終了(&C)"));
}

// "終了(&C)" closes the preview on Alt+C, as its button does; the print tool
// answers Alt+P the same way.
void tst_Report::previewToolAnswersTheKeyItsCaptionMarks()
{
    Sample r;
    Fill(r, 1);
    bool sawViewer = false;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget());
        sawViewer = v != nullptr;
        if (!v) return;
        QTest::keyClick(v, Qt::Key_C, Qt::AltModifier);
    });
    // A preview that did not answer is closed here, so that the test ends;
    // the watch ends with the test, or it would close a later test's preview.
    QObject watch;
    QTimer::singleShot(3000, &watch, [] {
        if (auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget())) v->reject();
    });
    r.Show();
    QVERIFY(sawViewer);
    QCOMPARE(r.log.filter("tool").join('|'), QStringLiteral("tool 終了(&C)"));
}

void tst_Report::previewClosesOnF12WithoutPrinting()
{
    Sample r;
    Fill(r, 1);
    QTimer::singleShot(0, [&] {
        QWidget* v = QApplication::activeModalWidget();
        if (v) QTest::keyClick(v, Qt::Key_F12);
    });
    QVERIFY(!r.Show());
    QVERIFY(r.Unloaded());
    // A print dialog that is cancelled prints nothing.
    const PrintDialogHook oldDialog = SetPrintDialogHook([](PrinterSetup&) { return false; });
    Sample c;
    Fill(c, 1);
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget());
        if (!v) return;
        v->PressTool(Report::PrintToolCaption());
        QTest::keyClick(v, Qt::Key_F12);
    });
    QVERIFY(!c.Show());
    SetPrintDialogHook(oldDialog);
}

void tst_Report::printReportWithoutDialogSendsOneJob()
{
    PrinterSetup seen;
    int calls = 0;
    const PrintHook old = SetPrintHook([&](const QList<Page>& pages, const PrinterSetup& s) {
        ++calls;
        seen = s;
        return pages.size() == 1;
    });
    Sample r;
    Fill(r, 1);
    r.Printer.DeviceName = QStringLiteral("売上表");
    r.Printer.Copies = 3;
    QVERIFY(r.PrintReport(false));
    SetPrintHook(old);
    QCOMPARE(calls, 1);
    QCOMPARE(seen.DeviceName, QStringLiteral("売上表"));
    QCOMPARE(seen.Copies, 3);
    QCOMPARE(r.Printer.Status, 1L);
    // User-defined paper keeps its size: 4819 wide, 9185 high, turned.
    Sample v;
    v.Printer.PaperSize = 256;
    v.Printer.PaperWidth = 4819;
    v.Printer.PaperHeight = 9185;
    v.Printer.Orientation = 1;
    QCOMPARE(v.Printer.OrientedSize(), QSizeF(4819, 9185));
    v.Printer.Orientation = 2;
    QCOMPARE(v.Printer.OrientedSize(), QSizeF(9185, 4819));
}

// Where no window system draws a frame (the offscreen platform of the
// tests), the window draws itself into the picture, shown or not; where one
// does, the picture is the screen over the frame (tried by hand under X).
void tst_Report::windowWithoutAWindowSystemIsCapturedFromItself()
{
    QCOMPARE(CaptureWindow(nullptr), QImage());
    QWidget w;
    w.setWindowTitle(QStringLiteral("補聴器履歴登録"));
    w.resize(320, 200);
    QCOMPARE(CaptureWindow(&w), w.grab().toImage());
    auto* inner = new QWidget(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // From any widget of it, the whole window.
    QCOMPARE(CaptureWindow(inner), w.grab().toImage());
}

void tst_Report::hardCopyTurnsToTheWindowsShape_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("fillsTheWidth");   // else the height
    QTest::newRow("twice as wide") << QSize(800, 400) << true << true;
    QTest::newRow("counter screen") << QSize(1024, 768) << true << false;
    QTest::newRow("higher than wide") << QSize(300, 600) << false << false;
    QTest::newRow("a little higher than wide") << QSize(300, 400) << false << true;
}

// A hard copy turns the page to the window's shape and draws the window at
// the top left of the printable area, as large as it allows with the
// window's proportions kept.
void tst_Report::hardCopyTurnsToTheWindowsShape()
{
    QFETCH(QSize, window);
    QFETCH(bool, landscape);
    QFETCH(bool, fillsTheWidth);
    QWidget w;
    w.resize(window);
    QList<Page> got;
    const PrintHook old = SetPrintHook([&](const QList<Page>& pages, const PrinterSetup&) { got = pages; return true; });
    QVERIFY(HardCopy(&w));
    SetPrintHook(old);
    QCOMPARE(got.size(), 1);
    const QSizeF page = got[0].Size;
    QCOMPARE(page.width() > page.height(), landscape);
    const QRectF pic = got[0].Items[0].Rect;
    const QRectF printable = QRectF(QPointF(0, 0), page).adjusted(360, 360, -360, -360);
    QCOMPARE(pic.topLeft(), printable.topLeft());
    QVERIFY(printable.contains(pic));
    QVERIFY(qAbs(pic.width() / pic.height() - double(window.width()) / window.height()) < 0.01);
    if (fillsTheWidth)
        QCOMPARE(pic.width(), printable.width());
    else
        QCOMPARE(pic.height(), printable.height());
}

// The fixed-pitch design faces print in faces whose full-width glyph is
// exactly two half-width ones at the sizes the layouts use; the gothic one
// is the system's fixed-pitch face.
void tst_Report::fixedPitchFacesKeepTwoCellsPerFullWidth()
{
    QCOMPARE(FontFamily(QStringLiteral("ＭＳ ゴシック")), Platform::FixedPitchFamily());
    for (const QString& design : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")})
        for (double points : {6.0, 7.0, 8.0, 8.25, 9.0, 9.75, 11.25}) {
            QFont f(FontFamily(design));
            f.setPixelSize(int(std::lround(points * 20)));
            f.setHintingPreference(QFont::PreferNoHinting);
            QCOMPARE(QFontInfo(f).family(), FontFamily(design));
            const QFontMetricsF m(f);
            const double cell = m.horizontalAdvance(QLatin1Char('0'));
            for (const char* text : {"あ", "漢", "－", "　", "１"})
                QCOMPARE(m.horizontalAdvance(QString::fromUtf8(text)), 2 * cell);
            for (const char* text : {"A", "-", ".", "ｱ", "ﾞ", " "})
                QCOMPARE(m.horizontalAdvance(QString::fromUtf8(text)), cell);
        }
}

void tst_Report::textStopsOnAWholeCharacterInsideItsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("points");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QStringList>("lines");
    const QString goods = QStringLiteral("ＨＯＹＡ　ニュールックス　１．６７非球面");  // 20 full-width
    // A goods row of the voucher: 3250 twips at 9 points hold 36 cells.
    QTest::newRow("goods name, full-width") << goods << QStringLiteral("ＭＳ 明朝") << 9.0 << QRectF(1250, 2420, 3250, 270)
                                            << int(AlignLeft) << false << QStringList{goods.left(18)};
    QTest::newRow("goods name, gothic") << goods << QStringLiteral("ＭＳ ゴシック") << 9.0
                                        << QRectF(1250, 2420, 3250, 270) << int(AlignLeft) << false
                                        << QStringList{goods.left(18)};
    const QString half = QStringLiteral("ﾆｺﾝ ﾗｲﾄ 1.67 ｱｽﾌｪﾘｯｸ ｽｰﾊﾟｰｺｰﾄ ﾌﾞﾙｰｶｯﾄ");  // 39 cells
    QTest::newRow("goods name, half-width") << half << QStringLiteral("ＭＳ 明朝") << 9.0 << QRectF(1250, 2420, 3250, 270)
                                            << int(AlignLeft) << false << QStringList{half.left(36)};
    QTest::newRow("a full-width after 35 cells") << half.left(35) + QStringLiteral("他") << QStringLiteral("ＭＳ 明朝")
                                                 << 9.0 << QRectF(1250, 2420, 3250, 270) << int(AlignLeft) << false
                                                 << QStringList{half.left(35)};
    QTest::newRow("centred, cut") << goods << QStringLiteral("ＭＳ Ｐゴシック") << 14.0 << QRectF(0, 60, 2000, 420)
                                  << int(AlignCenter) << false << QStringList{};
    // The visit slip's prescription cells print whole and right-aligned.
    QTest::newRow("sphere cell") << QStringLiteral("-2.50") << QStringLiteral("ＭＳ 明朝") << 8.25
                                 << QRectF(2160, 3960, 564, 180) << int(AlignRight) << true
                                 << QStringList{QStringLiteral("-2.50")};
    QTest::newRow("zero sphere") << QStringLiteral("+ 0.00") << QStringLiteral("ＭＳ 明朝") << 8.25
                                 << QRectF(2160, 3960, 564, 180) << int(AlignRight) << true
                                 << QStringList{QStringLiteral("+ 0.00")};
    QTest::newRow("axis cell") << QStringLiteral("180") << QStringLiteral("ＭＳ 明朝") << 8.0
                               << QRectF(3240, 3960, 360, 180) << int(AlignRight) << true
                               << QStringList{QStringLiteral("180")};
    // Wrapped: lines break between words, a word wider than the box between
    // characters, and no line reaches below the box.
    QTest::newRow("address, wrapped")
        << QStringLiteral("東京都千代田区丸の内一丁目二番三号 ABCDEFGHIJKLMNOPQRSTUVWXYZ 末尾") << QStringLiteral("ＭＳ 明朝")
        << 7.0 << QRectF(100, 6100, 1500, 420) << int(AlignLeft) << true << QStringList{};
    QTest::newRow("one long word, wrapped") << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ") << QStringLiteral("ＭＳ 明朝")
                                            << 8.0 << QRectF(0, 0, 1000, 600) << int(AlignRight) << true
                                            << QStringList{QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("MNOPQRSTUVWX"),
                                                           QStringLiteral("YZ")};
}

void tst_Report::textStopsOnAWholeCharacterInsideItsBox()
{
    QFETCH(QString, text);
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(QRectF, box);
    QFETCH(int, align);
    QFETCH(bool, wrap);
    QFETCH(QStringList, lines);
    PageItem it;
    it.Name = QStringLiteral("fld");
    it.Kind = ControlKind::Field;
    it.Rect = box;
    it.Text = text;
    it.Font.Name = face;
    it.Font.Size = points;
    it.Alignment = align;
    it.WordWrap = wrap;
    const QList<DrawnLine> drawn = DrawnLines(it);
    QVERIFY(!drawn.isEmpty());
    QStringList texts;
    QString joined;
    const double lineHeight = drawn.size() > 1 ? drawn[1].baseline - drawn[0].baseline : 0;
    for (int i = 0; i < drawn.size(); ++i) {
        const DrawnLine& l = drawn[i];
        texts << l.text;
        joined += l.text;
        QVERIFY2(l.left >= box.left() - 0.01 && l.right <= box.right() + 0.01,
                 qPrintable(QStringLiteral("%1: %2 to %3 in %4 to %5").arg(l.text).arg(l.left).arg(l.right)
                                .arg(box.left()).arg(box.right())));
        if (i > 0) QVERIFY2(l.baseline - drawn[0].baseline + lineHeight <= box.height() + 0.01, qPrintable(l.text));
    }
    if (align == AlignRight && !wrap) QVERIFY(qAbs(drawn[0].right - box.right()) < 0.01);
    QString whole = text;
    whole.remove(u' ');
    joined.remove(u' ');
    QVERIFY2(whole.startsWith(joined), qPrintable(joined));
    QVERIFY(joined.size() < whole.size() || drawn.size() == 1 || wrap);
    if (!lines.isEmpty()) QCOMPARE(texts, lines);
    else QVERIFY2(joined.size() < whole.size(), "the sample is cut");
}

void tst_Report::textKeepsClearOfARuleItsBoxReachesOver_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    // x of vertical rules from y 3690 to 5865; -x a frame, two units wide,
    // from x 30 to x
    QTest::addColumn<QList<double>>("rules");
    QTest::addColumn<double>("left");          // where the text's run starts
    QTest::addColumn<double>("right");         // and ends
    // 8.25 points: a half-width cell is 82.5 twips; a rule's pen is 15.
    QTest::newRow("sphere, rule 24 inside the right edge")
        << QRectF(2160, 3960, 564, 180) << QStringLiteral("-2.50") << int(AlignRight) << QList<double>{2160, 2700}
        << 2685.0 - 412.5 << 2685.0;
    QTest::newRow("acuity, rule 30 inside") << QRectF(1020, 3975, 420, 180) << QStringLiteral("1.20") << int(AlignRight)
                                            << QList<double>{1020, 1410} << 1395.0 - 330 << 1395.0;
    QTest::newRow("axis, rules inside both edges")
        << QRectF(3240, 3960, 360, 180) << QStringLiteral("180") << int(AlignRight) << QList<double>{3255, 3570}
        << 3555.0 - 247.5 << 3555.0;
    QTest::newRow("left-aligned, rule inside the left edge")
        << QRectF(3240, 3960, 360, 180) << QStringLiteral("180") << int(AlignLeft) << QList<double>{3255}
        << 3270.0 << 3270.0 + 247.5;
    QTest::newRow("frame's side 20 inside") << QRectF(6300, 3960, 500, 180) << QStringLiteral("20.0")
                                            << int(AlignRight) << QList<double>{-6780} << 6750.0 - 330 << 6750.0;
    QTest::newRow("rule on the edge") << QRectF(2160, 3960, 564, 180) << QStringLiteral("-2.50") << int(AlignRight)
                                      << QList<double>{2724} << 2724.0 - 412.5 << 2724.0;
    QTest::newRow("rule well inside the box: the box is the text's")
        << QRectF(2160, 3960, 564, 180) << QStringLiteral("-2.50") << int(AlignRight) << QList<double>{2400}
        << 2724.0 - 412.5 << 2724.0;
    QTest::newRow("rule above the box") << QRectF(2160, 6000, 564, 180) << QStringLiteral("-2.50") << int(AlignRight)
                                        << QList<double>{2700} << 2724.0 - 412.5 << 2724.0;
}

// A value cell of a grid whose box reaches a little over its column's rule
// prints its text on its side of the rule, not through it.
void tst_Report::textKeepsClearOfARuleItsBoxReachesOver()
{
    QFETCH(QRectF, box);
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(QList<double>, rules);
    QFETCH(double, left);
    QFETCH(double, right);
    QList<PageItem> lines;
    for (double x : rules) {
        PageItem l;
        l.Name = QStringLiteral("Line");
        l.Kind = x >= 0 ? ControlKind::Line : ControlKind::Shape;
        // A frame ends at -x, from 30.
        l.Rect = x >= 0 ? QRectF(QPointF(x, 3690), QPointF(x, 5865)) : QRectF(QPointF(30, 2025), QPointF(-x, 6165));
        l.LineWeight = x >= 0 ? 1 : 2;
        lines << l;
    }
    PageItem it;
    it.Name = QStringLiteral("Fld");
    it.Kind = ControlKind::Field;
    it.Rect = box;
    it.Text = text;
    it.Font.Size = 8.25;
    it.Alignment = align;
    it.WordWrap = true;
    const QList<DrawnLine> drawn = DrawnLines(it, lines);
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(drawn[0].text, text);
    QCOMPARE(drawn[0].left, left);
    QCOMPARE(drawn[0].right, right);
}

// Each job sent to the folder is a new file named by its document and
// number and the time; a name taken (by an earlier job, by a copy, by a
// file of an earlier run) gets the next free number, and no file already
// there changes.
void tst_Report::printedFilesAreNeverOverwritten()
{
    QTemporaryDir dir;
    qputenv("SHOP_PRINT_TO_PDF", dir.path().toUtf8());
    Common::ClockOverride clock(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5)));
    const QStringList earlier = {QStringLiteral("見本一覧-1.pdf"), QStringLiteral("見本一覧-2.pdf"),
                                 QStringLiteral("お仕立てカード_1234567890123_20261213-093005.pdf")};
    for (const QString& name : earlier) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    const auto print = [](const QString& fileTitle, int copies) {
        Sample r;
        Fill(r, 1);
        r.FileTitle = fileTitle;
        r.Printer.Copies = copies;
        return r.PrintReport(false);
    };
    QVERIFY(print(QStringLiteral("お仕立てカード 1234567890123"), 1));
    QVERIFY(print(QStringLiteral("お買上票 1234567890123"), 1));
    QVERIFY(print(QStringLiteral("お仕立てカード 1234567890123"), 2));
    QVERIFY(print(QString(), 1));  // no title: the caption names it
    QVERIFY(print(QStringLiteral("来店伝票 a/b:c"), 1));
    qunsetenv("SHOP_PRINT_TO_PDF");
    for (const QString& name : earlier) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
    }
    QStringList made = FilesIn(dir.path());
    for (const QString& name : earlier) made.removeOne(name);
    QCOMPARE(made, (QStringList{QStringLiteral("お仕立てカード_1234567890123_20261213-093005_2.pdf"),
                                QStringLiteral("お仕立てカード_1234567890123_20261213-093005_3.pdf"),
                                QStringLiteral("お仕立てカード_1234567890123_20261213-093005_4.pdf"),
                                QStringLiteral("お買上票_1234567890123_20261213-093005.pdf"),
                                QStringLiteral("来店伝票_a_b_c_20261213-093005.pdf"),
                                QStringLiteral("見本一覧_20261213-093005.pdf")}));
    for (const QString& name : made) {
        const QString pdf = RunTool(QStringLiteral("pdftotext"), {dir.filePath(name), QStringLiteral("-")});
        QVERIFY2(pdf.contains(QStringLiteral("見 本 一 覧")), qPrintable(name));
    }
}

// The preview's print tool, printing to a folder, asks in Japanese with the
// file the job will be and nothing else; cancelled, it leaves no file. A job
// of two copies leaves two files: the second copy never overwrites the first.
void tst_Report::previewPrintToAFolderNamesTheFile()
{
    QTemporaryDir dir;
    qputenv("SHOP_PRINT_TO_PDF", dir.path().toUtf8());
    Common::ClockOverride clock(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5)));
    for (const bool accept : {false, true}) {
        Sample r;
        Fill(r, 1);
        r.FileTitle = QStringLiteral("来店伝票 0000000000042");
        r.Printer.Copies = 2;
        QString shown, kind;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            kind = box ? QString::fromLatin1(box->metaObject()->className()) : QString();
            if (auto* m = qobject_cast<QMessageBox*>(box)) {
                shown = m->windowTitle() + u'|' + m->text();
                for (QAbstractButton* b : m->buttons()) shown += u'|' + b->text();
            }
            QTest::keyClick(box, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(r.PrintReport(true), accept);
        QCOMPARE(kind, QStringLiteral("QMessageBox"));
        QCOMPARE(shown, QStringLiteral("印刷|PDF ファイルに印刷します。\n\n保存先: %1\nファイル名: "
                                       "来店伝票_0000000000042_20261213-093005.pdf|印刷|キャンセル")
                            .arg(QDir::toNativeSeparators(dir.path())));
        const QStringList twoCopies = {QStringLiteral("来店伝票_0000000000042_20261213-093005.pdf"),
                                       QStringLiteral("来店伝票_0000000000042_20261213-093005_2.pdf")};
        QCOMPARE(FilesIn(dir.path()), accept ? twoCopies : QStringList{});
    }
    qunsetenv("SHOP_PRINT_TO_PDF");
}

// The print dialog (Qt's own) follows the wheel rule of the choice lists:
// none of its lists or number boxes takes the focus from the wheel, and a
// notch over one the clerk is not in changes nothing.
void tst_Report::printDialogKeepsTheWheelToTheClerksField()
{
    qunsetenv("SHOP_PRINT_TO_PDF");
    Sample r;
    Fill(r, 1);
    bool printing = false;
    QStringList wheelFocus, turned;
    int lists = 0;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        printing = qobject_cast<QPrintDialog*>(dialog) != nullptr;
        if (!dialog) return;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) && w->focusPolicy() == Qt::WheelFocus)
                wheelFocus << w->objectName();
        }
        QWidget* away = dialog->focusWidget();
        for (QComboBox* list : dialog->findChildren<QComboBox*>()) {
            if (list == away || list->count() < 2) continue;
            ++lists;
            const int before = list->currentIndex();
            Platform::Testing::TurnWheel(list, -1);
            Platform::Testing::TurnWheel(list, 1);
            if (list->currentIndex() != before || list->hasFocus()) turned << list->objectName();
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(!r.PrintReport(true));
    QVERIFY(printing);
    QCOMPARE(wheelFocus, QStringList());
    QVERIFY(lists > 0);
    QCOMPARE(turned, QStringList());
}

void tst_Report::printPropertiesKeepTheWheelToTheClerksField_data()
{
    QTest::addColumn<bool>("kept");      // under KeepWheelToFocus; without, shows the wheel of the test is a real one
    QTest::addColumn<QString>("focus");  // where the clerk is
    QTest::addColumn<QString>("over");   // what the wheel turns over
    QTest::addColumn<int>("steps");      // events a notch comes in
    QTest::addColumn<int>("moved");      // entries (or steps of a number box) the notch moved
    QTest::addColumn<QString>("after");  // where the focus is afterwards
    QTest::newRow("in the orientation, over the page size") << true << "portrait" << "pageSizeCombo" << 1 << 0 << "portrait";
    QTest::newRow("in the orientation, over the top margin") << true << "portrait" << "topMargin" << 1 << 0 << "portrait";
    QTest::newRow("in the orientation, over the unit") << true << "portrait" << "unitCombo" << 1 << 0 << "portrait";
    QTest::newRow("in the page size") << true << "pageSizeCombo" << "pageSizeCombo" << 1 << 1 << "pageSizeCombo";
    QTest::newRow("in the page size, a notch in eight events")
        << true << "pageSizeCombo" << "pageSizeCombo" << 8 << 1 << "pageSizeCombo";
    QTest::newRow("plain: the notch takes the page size") << false << "portrait" << "pageSizeCombo" << 1 << 1 << "pageSizeCombo";
}

// Qt builds the print dialog's Properties window (page size, margins,
// paper source, the job's options) only when its button is pressed, long
// after KeepWheelToFocus went over the dialog; its lists and number boxes
// keep the wheel to the clerk's field all the same. The file printer
// gives the window where the machine has no printer.
void tst_Report::printPropertiesKeepTheWheelToTheClerksField()
{
    QFETCH(bool, kept);
    QFETCH(QString, focus);
    QFETCH(QString, over);
    QFETCH(int, steps);
    QFETCH(int, moved);
    QFETCH(QString, after);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
    QPrintDialog dialog(&printer);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (kept) Platform::KeepWheelToFocus(&dialog);
    QVERIFY(dialog.findChildren<QWidget*>(QStringLiteral("pageSizeCombo")).isEmpty());
    QStringList wheelFocus;
    QString focusAfter;
    int turned = -1;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || window == &dialog) return;
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->focusPolicy() == Qt::WheelFocus) wheelFocus << w->objectName();
            Platform::Testing::FormDriver d(window);
            d.focus(focus);
            auto* list = d.child<QComboBox>(over);
            auto* number = d.child<QAbstractSpinBox>(over);
            auto state = [&] { return list ? list->currentIndex() : number->text().toDouble() * 100; };
            const double before = state();
            Platform::Testing::TurnWheel(d.child(over), list ? -1 : 1, steps);
            turned = list ? int(state() - before) : (state() == before ? 0 : 1);
            focusAfter = d.focusName();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        if (auto* button = dialog.findChild<QPushButton*>(QStringLiteral("properties"))) button->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    dialog.exec();
    QVERIFY2(turned >= 0, "the Properties window opened");
    QCOMPARE(turned, moved);
    QCOMPARE(focusAfter, after);
    if (kept) QCOMPARE(wheelFocus, QStringList());
}

void tst_Report::windowsOfAPrintStandOverTheirOwner_data()
{
    QTest::addColumn<QString>("opens");
    QTest::newRow("preview from the program's window") << QStringLiteral("preview");
    QTest::newRow("preview opened without a parent") << QStringLiteral("preview alone");
    QTest::newRow("print dialog over its preview") << QStringLiteral("print dialog");
    QTest::newRow("printing to a folder: its box over the preview") << QStringLiteral("folder box");
    QTest::newRow("print dialog without a preview") << QStringLiteral("print dialog alone");
}

// Under the window fit of the programs every window of a print opens
// centred over the window it belongs to: the preview over the program's
// window (opened with a parent or without), the print dialog, and the box
// that stands for it where printing goes to a folder, over the preview
// that opens them, or over the program's window without one. A preview
// the report places (over the list window it covers) stands there.
void tst_Report::windowsOfAPrintStandOverTheirOwner()
{
    QFETCH(QString, opens);
    static bool fitting = false;
    if (!fitting) {
        Platform::InstallWindowFit(qApp);
        fitting = true;
    }
    QTemporaryDir dir;
    if (opens == u"folder box") qputenv("SHOP_PRINT_TO_PDF", dir.path().toUtf8());
    else qunsetenv("SHOP_PRINT_TO_PDF");
    QWidget program;
    QVERIFY(Platform::Testing::ShowAsProgramWindow(program, QStringLiteral("リスト出力"), QRect(40, 60, 420, 360)));
    Sample r;
    Fill(r, 1);
    r.Run();
    QRect owner = program.frameGeometry();
    QRect shown;
    if (opens.startsWith(u"preview")) {
        ReportViewer viewer(r, opens == u"preview" ? &program : nullptr);
        viewer.resize(300, 240);  // the test's screen is smaller than a preview
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        shown = viewer.frameGeometry();
    } else {
        std::unique_ptr<ReportViewer> viewer;
        if (opens != u"print dialog alone") {
            r.ViewerGeometry = QRect(400, 250, 300, 240);
            viewer = std::make_unique<ReportViewer>(r, &program);
            viewer->show();
            QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
            QCOMPARE(viewer->geometry(), r.ViewerGeometry);
            owner = viewer->frameGeometry();
        }
        QString kind;
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                kind = QString::fromLatin1(box->metaObject()->className());
                shown = box->frameGeometry();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        QVERIFY(!r.PrintReport(true));
        QCOMPARE(kind, opens == u"folder box" ? QStringLiteral("QMessageBox") : QStringLiteral("QPrintDialog"));
    }
    qunsetenv("SHOP_PRINT_TO_PDF");
    QCOMPARE(Platform::Testing::OffCentre(shown, owner), QString());
}

namespace {

// A text with an English word in it: two Latin letters or more in a row,
// the mark of a key ("(&P)") aside; "OK" and "PDF" are the words a Japanese
// dialog shows as they are.
bool InEnglish(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z]\\)")));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (const QRegularExpressionMatch& m : word.globalMatch(text))
        if (m.captured() != u"OK" && m.captured() != u"PDF") return true;
    return false;
}

} // namespace

// Qt's print dialog, with its options open, and its Properties window
// speak Japanese in every label, button, group, tab and tip: Qt's Japanese
// catalogue, and ours for the few texts Qt's leaves in English ("Pages",
// double-sided printing, the conflicts of a printer's options).
void tst_Report::printDialogSpeaksJapanese()
{
    QVERIFY(Platform::InstallQtJapanese(qApp));
    qunsetenv("SHOP_PRINT_TO_PDF");
    Sample r;
    Fill(r, 1);
    QStringList english;
    QStringList windows;
    int texts = 0;
    const auto read = [&](QWidget* window) {
        windows << QString::fromLatin1(window->metaObject()->className());
        QStringList t{window->windowTitle()};
        for (QLabel* w : window->findChildren<QLabel*>()) t << w->text();
        for (QAbstractButton* w : window->findChildren<QAbstractButton*>()) t << w->text();
        for (QGroupBox* w : window->findChildren<QGroupBox*>()) t << w->title();
        for (QTabWidget* w : window->findChildren<QTabWidget*>())
            for (int i = 0; i < w->count(); ++i) t << w->tabText(i);
        for (QWidget* w : window->findChildren<QWidget*>()) t << w->toolTip();
        for (const QString& text : std::as_const(t)) {
            if (text.isEmpty()) continue;
            ++texts;
            if (InEnglish(text)) english << text;
        }
    };
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!qobject_cast<QPrintDialog*>(dialog)) return;
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::ResetRole) b->click();  // "オプション >>"
        read(dialog);
        QTimer::singleShot(0, [&, dialog] {
            QWidget* properties = QApplication::activeModalWidget();
            if (!properties || properties == dialog) return;
            read(properties);
            QTest::keyClick(properties, Qt::Key_Escape);
        });
        if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("properties"))) button->click();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(!r.PrintReport(true));
    QCOMPARE(windows, (QStringList{QStringLiteral("QPrintDialog"), QStringLiteral("QPrintPropertiesDialog")}));
    QVERIFY(texts > 30);
    QCOMPARE(english, QStringList());
}

QTEST_MAIN(tst_Report)
#include "tst_report.moc"
