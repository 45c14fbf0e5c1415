// The report engine on a small sample: a page header with page n/N, a
// group of rows, a detail band, a subreport and a barcode; its events in
// order, its page model, its PDF read back with pdftotext, its barcode read
// back with zbarimg, and the modal preview with its tools.

#include "Barcode.h"
#include "Report.h"
#include "ReportViewer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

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
    void hardCopyTurnsToTheWindowsShape();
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
    // A preview that did not answer is closed here, so that the test ends.
    QTimer::singleShot(3000, [] {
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

void tst_Report::hardCopyTurnsToTheWindowsShape()
{
    QWidget wide;
    wide.resize(800, 400);
    QList<Page> got;
    const PrintHook old = SetPrintHook([&](const QList<Page>& pages, const PrinterSetup&) { got = pages; return true; });
    QVERIFY(HardCopy(&wide));
    SetPrintHook(old);
    QCOMPARE(got.size(), 1);
    QVERIFY(got[0].Size.width() > got[0].Size.height());
    const QRectF pic = got[0].Items[0].Rect;
    QVERIFY(QRectF(QPointF(0, 0), got[0].Size).contains(pic));
    QVERIFY(qAbs(pic.width() / pic.height() - 2.0) < 0.01);
    QVERIFY(HardCopyPage(QImage(300, 600, QImage::Format_RGB32)).Size.height() > 16000);
}

QTEST_MAIN(tst_Report)
#include "tst_report.moc"
