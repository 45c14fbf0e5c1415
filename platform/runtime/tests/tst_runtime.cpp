// Connection opening from the settings, the two error reporting forms, and
// the single-instance check between two processes.

#include "Conversions.h"
#include "ErrorReport.h"
#include "Guard.h"
#include "Factory.h"
#include "OwnConnection.h"
#include "ScriptedMessageService.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "SysCommon.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <signal.h>

using namespace Runtime;

namespace {

// Writes a settings file and points $SHOP_SETTINGS at it.
class Ini {
public:
    // The variable is set before Reload(), and a child process started afterwards inherits it, so
    // both processes read the same file. The file goes with this object's temporary directory, so
    // an Ini has to outlive the reads and child processes that depend on it.
    explicit Ini(const QString& common) {
        m_path = m_dir.filePath(QStringLiteral("Pelion.ini"));
        QFile f(m_path);
        f.open(QIODevice::WriteOnly);
        // The section header is supplied here, so callers pass key lines only: "area=1" becomes
        // the first key of the section.
        f.write(("[Mizar\\Common]\n" + common + "\n").toUtf8());
        f.close();
        qputenv("SHOP_SETTINGS", m_path.toLocal8Bit());
        Platform::Settings::Reload();
    }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The child process of the single-instance tests: "--instance <program>"
// prints "first" and waits to be raised (or killed), or prints "second:<reply>"
// after asking the first instance, and ends with 0 (first) or 3 (second).
int childMain(int argc, char** argv) {
    // A full QApplication, not a QCoreApplication, because the first instance makes a widget.
    QApplication app(argc, argv);
    // argv[2] exists: main() comes here only with at least three arguments.
    SingleInstance guard(QString::fromLocal8Bit(argv[2]));
    QTextStream out(stdout);
    if (guard.IsFirst()) {
        QWidget w;
        guard.SetMainWindow(&w);
        // The parent test compares this text with the reply it gets when it plays the second
        // instance itself.
        guard.SetReply(QStringLiteral("売上"));
        // Qt::endl flushes, so the parent can read the line while this process is still running.
        out << "first" << Qt::endl;
        QObject::connect(&guard, &SingleInstance::raiseRequested, &app, [&] {
            out << "raised" << Qt::endl;
            app.quit();
        });
        // Ends a first instance that nobody raises after ten seconds, so that a failed test leaves
        // no process waiting.
        QTimer::singleShot(10000, &app, &QApplication::quit);
        app.exec();
        return 0;
    }
    // Tells a request that went out from one that was held back: the line starts with "second:" or
    // "quiet:", whatever the reply holds.
    bool sent = false;
    const QString reply = guard.RaiseFirst(&sent);
    out << (sent ? "second:" : "quiet:") << reply << Qt::endl;
    return 3;
}

// Runs this same test program as a second process; the "--instance" argument sends its main() to
// childMain() instead of the tests. The QProcess destructor kills a process still running, so a
// check that returns early leaves no child behind.
struct Child {
    QProcess p;
    explicit Child(const QString& program) {
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--instance"), program});
        p.start();
        // Once started, the process has an id, which the crash test needs for its signal.
        p.waitForStarted();
    }
    // waitForFinished() answers false for a process that has already ended,
    // which it may have while a test spun the event loop.
    bool ended(int ms = 30000) {
        return p.state() == QProcess::NotRunning || p.waitForFinished(ms);
    }
    // Gives the next output line without its line end, or an empty string when none comes in time.
    // Buffered lines are looked at first, since waiting for new data would miss a line that has
    // already arrived. Lines left in the buffer can still be read after the process has ended.
    QString waitLine(int ms = 30000) {
        if (!p.canReadLine()) p.waitForReadyRead(ms);
        return QString::fromUtf8(p.readLine()).trimmed();
    }
};

} // namespace

class TstRuntime : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void connectionStringByArea_data();
    void connectionStringByArea();
    void openOwnConnection();
    void dbErrorGoesToTheCommonServices();
    void otherErrorShowsNumberDescriptionAndTitle();
    void secondInstanceEndsAndRaisesTheFirst();
    void secondStartBringsTheWindowInFront_data();
    void secondStartBringsTheWindowInFront();
    void dupApiOneEndsQuietly();
    void crashedFirstInstanceDoesNotBlock();
};

// Each row gives the settings, the rule, and the connection string and status expected from them.
// Strict accepts areas 1 and 2 only, ShopElseServer sends whatever is not 1 to the server, and
// NumberOrShop compares the area as a number.
void TstRuntime::connectionStringByArea_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("status");
    const QString both = QStringLiteral("DBPARMC=shop.db\nDBPARMS=server.db\n");
    const int strict = int(AreaRule::Strict), lenient = int(AreaRule::ShopElseServer);
    QTest::newRow("strict 1") << "area=1\n" + both << strict << "shop.db" << "";
    QTest::newRow("strict 2") << "area=2\n" + both << strict << "server.db" << "";
    QTest::newRow("strict 3") << "area=3\n" + both << strict << "" << kStatusNoArea;
    QTest::newRow("strict missing") << both << strict << "" << kStatusNoArea;
    // The expected status names the connection string, not the area, so the upper-case key must
    // have been found. DBPARMS is present but must not stand in for the absent DBPARMC.
    QTest::newRow("strict 1 without DBPARMC") << "AREA=1\nDBPARMS=server.db\n" << strict << "" << kStatusNoConnectionString;
    QTest::newRow("lenient 1") << "area=1\n" + both << lenient << "shop.db" << "";
    QTest::newRow("lenient 3") << "area=3\n" + both << lenient << "server.db" << "";
    QTest::newRow("lenient missing") << both << lenient << "server.db" << "";
    // Area 9 leads to the server, whose string is absent; the area itself is no error under this
    // rule.
    QTest::newRow("lenient without DBPARMS") << QStringLiteral("area=9\n") << lenient << "" << kStatusNoConnectionString;
    // Read as a number, a missing area being a shop terminal's.
    const int number = int(AreaRule::NumberOrShop);
    QTest::newRow("number missing") << both << number << "shop.db" << "";
    // Compared as a number, "01" equals 1 and gives the shop; so does the value with a leading
    // blank in the next row.
    QTest::newRow("number 01") << "area=01\n" + both << number << "shop.db" << "";
    QTest::newRow("number blank 1") << "area= 1\n" + both << number << "shop.db" << "";
    QTest::newRow("number 2") << "area=2\n" + both << number << "server.db" << "";
    // A key that is present but empty is not a missing one: it does not count as 1 and so leads to
    // the server, while a missing key leads to the shop.
    QTest::newRow("number empty") << "area=\n" + both << number << "server.db" << "";
    QTest::newRow("number none") << "area=abc\n" + both << number << "server.db" << "";
    QTest::newRow("number 1 without DBPARMC") << QStringLiteral("DBPARMS=server.db\n") << number << ""
                                              << kStatusNoConnectionString;
}

void TstRuntime::connectionStringByArea() {
    QFETCH(QString, settings);
    QFETCH(int, rule);
    QFETCH(QString, connection);
    QFETCH(QString, status);
    Ini ini(settings);
    QString got;
    // This call also fills the status, so it has to come before the comparison of got.
    QCOMPARE(ConnectionString(AreaRule(rule), &got), connection);
    QCOMPARE(got, status);
}

void TstRuntime::openOwnConnection() {
    // Declared outside the blocks, so the directory is removed only after the connection to the
    // database file in it is gone.
    QTemporaryDir dir;
    {
        // The value itself contains "=" and ";", and has to come through the settings whole for
        // the open to succeed.
        Ini ini(QStringLiteral("area=1\nDBPARMC=Provider=SQLite;Data Source=") + dir.filePath("shop.db"));
        auto own = OpenOwnConnection(AreaRule::Strict);
        QVERIFY(own);
        QCOMPARE(own.connection->CommandTimeout, 0);
        QCOMPARE(own.connection->State(), int(Ado::adStateOpen));
        QVERIFY(own.status.isEmpty());
    }
    {
        // Area 4 is refused by the strict rule although a connection string is present, and this
        // is reported as missing settings.
        Ini ini(QStringLiteral("area=4\nDBPARMC=x"));
        auto own = OpenOwnConnection(AreaRule::Strict);
        QVERIFY(!own);
        QVERIFY(own.settingsMissing);
        QCOMPARE(own.status, kStatusNoArea);
    }
    {
        // The settings are complete here but the open fails: no server is expected on port 1, and
        // connect_timeout keeps the wait short. A failed open must not be reported as missing
        // settings, and its status carries a " : ".
        Ini ini(QStringLiteral("area=2\nDBPARMS=Provider=PostgreSQL;host=127.0.0.1 port=1 dbname=x connect_timeout=2"));
        auto own = OpenOwnConnection(AreaRule::Strict);
        QVERIFY(!own);
        QVERIFY(!own.settingsMissing);
        QVERIFY2(own.status.contains(QStringLiteral(" : ")), qPrintable(own.status));
    }
}

namespace {
// Takes the place of the common services and keeps what it is handed, for the test to compare
// afterwards.
struct RecordingSys : SysCommon::SysCommonC1 {
    long number = 0;
    QString description, source, code;
    // Starts at -1, so that a DBERRDSP() that was never called differs from one called with an
    // empty list.
    int errors = -1;
    void setErrObject(long n, const QString& d, const QString& s) override {
        number = n;
        description = d;
        Q_UNUSED(s);
    }
    int DBERRDSP(const QVariant& c, const Ado::Errors& e, const QVariant&, const QString& src) override {
        code = c.toString();
        errors = e.Count();
        source = src;
        return 1;
    }
};
} // namespace

void TstRuntime::dbErrorGoesToTheCommonServices() {
    auto sys = std::make_shared<RecordingSys>();
    // The factory hands out the one shared object, so the test can look into the same instance
    // that the report reached. The registration lasts until the end of this function.
    Outside::ScopedRegistration<SysCommon::SysCommonC1> reg(QStringLiteral("SysCommon.SysCommonC1"),
                                                            [sys] { return sys; });
    Ado::Errors errs;
    errs.Add(Ado::Error{-2147217900, "42P01", QStringLiteral("no such table: CBASE"), {}, false});
    // No component is passed, so the report has to find the registered one.
    ReportDbError("11001", DbErrorSource("CustLookupC1", "GetBaseData"), errs,
                  Platform::ComError(Platform::errDatabase, QStringLiteral("失敗")));
    QCOMPARE(sys->code, QStringLiteral("11001"));
    QCOMPARE(sys->source, QStringLiteral("CustLookupC1.GetBaseData"));
    QCOMPARE(sys->errors, 1);
    // Number and description come from the ComError, not from the entry in the error list.
    QCOMPARE(sys->number, long(Platform::errDatabase));
    QCOMPARE(sys->description, QStringLiteral("失敗"));

    // Through the real component: the message of the code with the details.
    Platform::ScriptedMessageService msgs;
    SysCommon::SysCommonC1 real;
    // The component is passed explicitly this time, which keeps the registered recorder out of it.
    // The code is given as a number and still arrives as the text "11015".
    ReportDbError(11015, DbErrorSource("CustUpdateC3", "Execute"), errs, Platform::ComError(5, "x"), 0, &real);
    QCOMPARE(msgs.Last().code, QStringLiteral("11015"));
    QVERIFY(msgs.Last().text.contains(QStringLiteral("no such table: CBASE")));
}

void TstRuntime::otherErrorShowsNumberDescriptionAndTitle() {
    Platform::ScriptedMessageService msgs;
    ReportError("CustEntryF1", "prs_Update", ProcKind::Function, 13, QStringLiteral("型が一致しません。"));
    QCOMPARE(msgs.Last().title, QStringLiteral("CustEntryF1:prs_Update Function"));
    QCOMPARE(msgs.Last().text, QStringLiteral("13 : 型が一致しません。"));
    // An exception that carries no number of its own is shown with 0.
    ReportError("CustStoreC2", "ADD", ProcKind::Method, std::runtime_error("boom"));
    QCOMPARE(msgs.Last().title, QStringLiteral("CustStoreC2:ADD Method"));
    QCOMPARE(msgs.Last().text, QStringLiteral("0 : boom"));
    // The value rules' own errors keep their numbers, in the box and
    // through the guard around a handler.
    const struct {
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*raise)();
        const char* text;
    } valueErrors[] = {
        {[] { Common::RaiseOverflow(); }, "6 : オーバーフローしました。"},
        {[] { Common::RaiseTypeMismatch(); }, "13 : 型が一致しません。"},
        {[] { Common::CLng(QStringLiteral("abc")); }, "13 : 型が一致しません。"},
        {[] { Common::CLng(3e9); }, "6 : オーバーフローしました。"},
    };
    // Each row runs twice, once caught here and once inside Guard(), and must give the same text.
    // For example, 3e9 is above 2147483647, the largest 32-bit signed value, so CLng() raises 6
    // and not 13.
    for (const auto& row : valueErrors) {
        try {
            row.raise();
            // Reached only when the row raised nothing.
            QFAIL("no error raised");
        } catch (const std::exception& e) {
            ReportError("SlipEntryF1", "Func_KeyDown", ProcKind::Event, e);
        }
        QCOMPARE(msgs.Last().text, QString::fromUtf8(row.text));
        // Guard() answers false when the handler raised an error, which it reports instead of
        // letting it through.
        QVERIFY(!Guard(QStringLiteral("SlipEntryF1"), QStringLiteral("Func_KeyDown"), row.raise));
        QCOMPARE(msgs.Last().text, QString::fromUtf8(row.text));
        QCOMPARE(msgs.Last().title, QStringLiteral("SlipEntryF1:Func_KeyDown Event"));
    }
    ReportError("F", "p", ProcKind::Event, Platform::ComError(424, QStringLiteral("オブジェクトが必要です。")));
    QCOMPARE(msgs.Last().text, QStringLiteral("424 : オブジェクトが必要です。"));
    QCOMPARE(msgs.Last().title, QStringLiteral("F:p Event"));
    QCOMPARE(ErrorTitle("X", "y", ProcKind::Property), QStringLiteral("X:y Property"));
    QCOMPARE(ErrorTitle("X", "y", ProcKind::Sub), QStringLiteral("X:y Sub"));
}

void TstRuntime::secondInstanceEndsAndRaisesTheFirst() {
    Ini ini(QStringLiteral("area=1"));
    // The process id in the name keeps test runs going on at the same time from meeting each
    // other.
    const QString program = QStringLiteral("TstApp%1").arg(QCoreApplication::applicationPid());
    {
        // The inner block ends this instance, which frees the name for the next child.
        SingleInstance first(program);
        QVERIFY(first.IsFirst());
        QWidget window;
        // Minimised first, so that the checks at the end of the block can see the window restored.
        window.showMinimized();
        first.SetMainWindow(&window);
        first.SetReply(QStringLiteral("受注"));
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        Child second(program);
        // This wait runs the event loop, which lets the first instance in this process serve the
        // child's request; the wait for the child's end comes after it.
        QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 30000);
        QVERIFY(second.ended());
        QCOMPARE(second.p.exitCode(), 3);
        QCOMPARE(QString::fromUtf8(second.p.readAll()).trimmed(), QStringLiteral("second:受注"));
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }
    // The first has ended: the next instance is the first again.
    Child next(program);
    // Reading "first" shows that the child holds the name before this process asks for it.
    QCOMPARE(next.waitLine(), QStringLiteral("first"));
    QString reply;
    // The roles are exchanged: this process is now the second one, so the check answers false and
    // brings back the reply set in childMain().
    QVERIFY(!CheckSingleInstance(program, &reply));
    QCOMPARE(reply, QStringLiteral("売上"));
    QVERIFY(next.ended());
    QCOMPARE(next.waitLine(), QStringLiteral("raised"));
}

void TstRuntime::secondStartBringsTheWindowInFront_data() {
    // The first instance's main screen and one other window (a list, a value
    // dialog or a registration): which are shown, which was activated last,
    // and what a second start leaves in sight. The window in front is
    // minimised before the second start, so that its restoring shows it was
    // the one brought forward.
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<bool>("otherShown");
    QTest::addColumn<bool>("mainLast");  // the main screen was activated last
    QTest::addColumn<bool>("mainAfter");  // the main screen shown after
    QTest::addColumn<QString>("front");   // "main", "other" or "" (none)
    // Here the second start must leave the main screen hidden and bring only the other window
    // forward.
    QTest::newRow("main screen hidden behind a registration") << false << true << false << false << "other";
    QTest::newRow("dialog in front of the main screen") << true << true << false << true << "other";
    QTest::newRow("main screen activated after the dialog") << true << true << true << true << "main";
    QTest::newRow("nothing in sight: the main screen comes back") << false << false << false << true << "";
}

void TstRuntime::secondStartBringsTheWindowInFront() {
    QFETCH(bool, mainShown);
    QFETCH(bool, otherShown);
    QFETCH(bool, mainLast);
    QFETCH(bool, mainAfter);
    QFETCH(QString, front);
    Ini ini(QStringLiteral("area=1"));
    const QString program = QStringLiteral("TstFront%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(program);
    QVERIFY(first.IsFirst());
    QWidget main;
    main.setWindowTitle(QStringLiteral("顧客検索"));
    QWidget other;
    other.setWindowTitle(QStringLiteral("顧客登録"));
    first.SetMainWindow(&main);
    // Waits until the window is really active, as the order of activation decides which one counts
    // as the front window.
    const auto activate = [](QWidget& w) {
        w.show();
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
    };
    // These steps build the order. With both shown and mainLast false, the other window, the main
    // one and the other again are activated, so the other is in front; with mainLast true the last
    // step is left out and the main one is.
    if (otherShown) activate(other);
    if (mainShown) activate(main);
    if (otherShown && !mainLast) activate(other);
    if (!mainShown) main.hide();
    // An empty name in the row stands for no front window, a null pointer.
    QCOMPARE(first.FrontWindow(), front == u"main" ? &main : front == u"other" ? &other : nullptr);
    if (QWidget* w = first.FrontWindow()) w->showMinimized();
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    Child second(program);
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 30000);
    QVERIFY(second.ended());
    QCOMPARE(main.isVisible(), mainAfter);
    QCOMPARE(other.isVisible(), otherShown);
    QVERIFY(!main.isMinimized());
    QVERIFY(!other.isMinimized());
}

// With DupAPI=1 the second instance still ends with 3, but sends no request and prints no reply.
void TstRuntime::dupApiOneEndsQuietly() {
    Ini ini(QStringLiteral("DupAPI=1"));
    const QString program = QStringLiteral("TstDup%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(program);
    QVERIFY(first.IsFirst());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    Child second(program);
    QVERIFY(second.ended());
    QCOMPARE(second.p.exitCode(), 3);
    QCOMPARE(QString::fromUtf8(second.p.readAll()).trimmed(), QStringLiteral("quiet:"));
    // Gives a raise request that comes late the time to show up before the count is taken.
    QTest::qWait(200);
    QCOMPARE(raised.count(), 0);
}

void TstRuntime::crashedFirstInstanceDoesNotBlock() {
    Ini ini(QStringLiteral("area=1"));
    const QString program = QStringLiteral("TstCrash%1").arg(QCoreApplication::applicationPid());
    Child crashing(program);
    // The child must hold the name before it is killed, or the test would show nothing.
    QCOMPARE(crashing.waitLine(), QStringLiteral("first"));
    ::kill(static_cast<pid_t>(crashing.p.processId()), SIGKILL);
    // SIGKILL leaves the child no chance to tidy up, so whatever it held is left as a crash leaves
    // it. The name is tried only once the process has ended.
    QVERIFY(crashing.ended());
    SingleInstance next(program);
    QVERIFY(next.IsFirst());
}

int main(int argc, char** argv) {
    // Decided before the QApplication below is made, since childMain() makes its own and a process
    // may have only one, and before Qt Test sees an option it does not know.
    if (argc >= 3 && qstrcmp(argv[1], "--instance") == 0) return childMain(argc, argv);
    QApplication app(argc, argv);
    TstRuntime t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_runtime.moc"
