// bench_slip_entry [runs]: the slip program started as a clerk starts it
// ("010", a new sale) on the demo shop, each run a process of its own,
// until the slip form is shown with the focus in a field to type in.
// Prints the median and the slowest of the runs: the time inside the
// process from its main() and the wall clock from the process's launch.
// SQLite, and PostgreSQL when SHOP_TEST_PG is set.
#include "Guard.h"
#include "ScriptedMessageService.h"
#include "SlipEntryF1.h"
#include "SlipEntryF3.h"
#include "SlipEntryH1.h"
#include "SlipEntryLinks.h"
#include "SlipRoster.h"
#include "TestDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdio>

using namespace SlipEntryApp;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool readyForTyping(SlipEntryF1* form)
{
    QWidget* f = QApplication::focusWidget();
    return form && form->isVisible() && f && form->isAncestorOf(f);
}

// One start, in a process of its own: prints "ready <ms since main>".
int once(int argc, char** argv, const QElapsedTimer& t)
{
    Runtime::ShopApplication app(argc, argv);
    Platform::ScriptedMessageService msgs;
    SlipEntryH1 shared;
    shared.pust_Gyoumu = QStringLiteral("01");
    shared.pust_SyoriKbn = QStringLiteral("0");
    SlipEntryF3 start(shared, ProgramRoster(), ProgramParts());
    if (!start.Form_Load())
        return 1;
    while (!readyForTyping(start.slipForm()) && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!readyForTyping(start.slipForm()) || msgs.Count())
        return 1;
    std::printf("ready %.1f\n", t.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    return 0;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

void measure(const QString& self, const QString& engine, int runs)
{
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db)
        return;
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000001"), QStringLiteral("012"));
    QList<double> inside, wall;
    for (int i = 0; i <= runs; ++i) {  // run 0 warms the file cache
        // A clerk does not start a program within milliseconds of closing
        // one: let the server close the last run's sessions first (started
        // back to back, a start shared the machine with that and took 40 to
        // 50 ms more from its launch on PostgreSQL).
        QThread::msleep(250);
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(self, {QStringLiteral("--once")});
        QByteArray line;
        while (!line.contains('\n') && p.waitForReadyRead(10000))
            line += p.readAllStandardOutput();
        const double w = t.nsecsElapsed() / 1e6;
        p.waitForFinished(10000);
        if (!line.startsWith("ready ")) {
            std::printf("%s: the start failed (exit %d)\n", qPrintable(engine), p.exitCode());
            return;
        }
        if (i == 0)
            continue;
        inside << line.mid(6).trimmed().toDouble();
        wall << w;
    }
    std::printf("%-6s ready for typing: median %.1f ms (slowest %.1f) from main(), median %.1f ms (slowest %.1f) "
                "from the launch, %d runs\n",
                qPrintable(engine), median(inside), *std::max_element(inside.begin(), inside.end()), median(wall),
                *std::max_element(wall.begin(), wall.end()), runs);
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer t;
    t.start();
    qInstallMessageHandler(quiet);
    // The program's own session settings: none from the environment.
    qunsetenv("PGOPTIONS");
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--once") == 0)
        return once(argc, argv, t);
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? atoi(argv[1]) : 15);
    for (const QString& e : ShopTest::engines())
        measure(QCoreApplication::applicationFilePath(), e, runs);
    return 0;
}
