// bench_first_screen [runs]: each counter program started on the demo shop
// until its first screen is shown with the focus in a field to type in,
// the reception, the roster call-up, registration of a new customer, the
// slip program, petty cash, the list program and the selection-condition
// program's reference screen; and registration opening
// a customer with 50 histories. Each is measured twice: inside this process
// (the libraries loaded once, the program's objects made anew every run),
// and in a process of its own each run, from its launch (the process's
// start, Qt's and the libraries' loading included). Prints the median and
// the slowest of the runs after one warm-up run. SQLite, and PostgreSQL
// when SHOP_TEST_PG is set.
#include "ReceptionC1.h"
#include "ReceptionF1.h"
#include "ReceptionParts.h"

#include "CustCallF1.h"
#include "CustEntryLink.h"
#include "RegistrationLink.h"
#include "Factory.h"
#include "CustEntryC1.h"
#include "CustEntryF1.h"
#include "CustEntryH1.h"

#include "SlipEntryF1.h"
#include "SlipEntryH1.h"
#include "SlipEntryLinks.h"

#include "CondPickF1.h"
#include "CondProgram.h"
#include "ListPrintF1.h"
#include "ListPrintH2.h"
#include "MasterLib.h"
#include "PettyCashF1.h"

#include "Ado.h"
#include "Guard.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "Settings.h"
#include "TestDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString kShop = QStringLiteral("001");
const qint64 kBusy = 900001;   // the demo customer given 50 histories

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The window is up with the focus in one of its fields.
bool ready(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return w && w->isVisible() && f && (f == w || w->isAncestorOf(f));
}

// Waits until the screen is ready; the milliseconds since t started, or
// -1 when it never was.
double until(const std::function<QWidget*()>& screen, const QElapsedTimer& t)
{
    while (!ready(screen()) && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    return ready(screen()) ? t.nsecsElapsed() / 1e6 : -1;
}

struct Figure {
    QList<double> ms;
    void add(double v) { ms << v; }
    void print(const char* engine, const char* what) const
    {
        QList<double> v = ms;
        std::sort(v.begin(), v.end());
        if (v.isEmpty() || v.first() < 0) {
            std::printf("%-8s %-44s failed\n", engine, what);
            return;
        }
        std::printf("%-8s %-44s median %7.1f ms  slowest %7.1f ms  (%lld runs)\n", engine, what, v[v.size() / 2],
                    v.last(), qlonglong(v.size()));
    }
};

// 50 eyeglass examinations of the busy customer, each with its two
// prescription lines and its two purchase lines.
void addHistories(Ado::Connection& cn)
{
    cn.BeginTrans();
    for (int h = 101; h < 151; ++h) {
        const QString date = QDate(2020, 1, 1).addDays(h * 20).toString(QStringLiteral("yyyy/MM/dd"));
        cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_REMARKS) "
                                  "VALUES ('001', %1, %2, %3, %4)")
                       .arg(Ado::Sql::Integer(kBusy))
                       .arg(Ado::Sql::Integer(h))
                       .arg(Ado::Sql::Text(date), Ado::Sql::Text(QStringLiteral("検眼 %1").arg(Ado::Sql::Integer(h)))));
        for (int kind : {1, 2})
            cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1, "
                                      "GLS_S_2, GLS_C_1, GLS_AX_1, GLS_PD_1) VALUES ('001', %1, %2, %3, -2.5, -2.25, -0.5, 180, 32)")
                           .arg(Ado::Sql::Integer(kBusy))
                           .arg(Ado::Sql::Integer(h))
                           .arg(Ado::Sql::Integer(kind)));
        for (int line : {1, 2})
            cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                                      "CSALE_LINE_NO, CSALE_GOODS_KBN, CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', %1, 1, %2, %3, "
                                      "%4, 3, %5)")
                           .arg(Ado::Sql::Integer(kBusy))
                           .arg(Ado::Sql::Integer(h))
                           .arg(Ado::Sql::Integer(line))
                           .arg(Ado::Sql::Integer(line == 1 ? 1 : 2))
                           .arg(Ado::Sql::Text(line == 1 ? QStringLiteral("FR-%1").arg(Ado::Sql::Integer(h)) : QStringLiteral("非球面1.60"))));
    }
    cn.CommitTrans();
}

using Start = std::function<double(const QElapsedTimer&)>;

// The programs by name, each opened on the shop of cs through cn; the time
// from t to its first screen ready.
QList<QPair<QString, Start>> programs(Ado::Connection& cn, const QString& cs)
{
    // The roster opens registration as its program does.
    Outside::Factory::Register<HitListLib::CustEntryLink>(
        HitListLib::kCustEntryProgId, [] { return std::make_shared<CustCallApp::RegistrationLink>(); });
    QList<QPair<QString, Start>> p;
    p.append({QStringLiteral("reception (visit, walk-in)"), [](const QElapsedTimer& t) {
        ReceptionLib::ReceptionC1 c(ReceptionLib::DefaultParts());
        bool honbu = false;
        QString other;
        c.Show(2, kShop, 0, 0, QString(), honbu, other);
        return until([&] { return c.form(); }, t);
    }});
    p.append({QStringLiteral("roster call-up"), [&cn](const QElapsedTimer& t) {
        CustCallApp::CustCallF1 screen(&cn, kShop);
        screen.show();
        return until([&] { return &screen; }, t);
    }});
    p.append({QStringLiteral("registration, new customer"), [cs](const QElapsedTimer& t) {
        // As the registration program starts it.
        Ado::ConnectAhead(cs, CustEntryLib::CustEntryC1::kStartConnections);
        CustEntryLib::CustEntryC1 entry(cs, std::make_unique<Outside::RecordLock>(cs));
        entry.ShowForm(kShop, QStringLiteral("0"), CustEntryLib::kbn_Sinki, CustEntryLib::emMeiboYobi, QString());
        const double ms = until([&] { return entry.Form(); }, t);
        // Closed, a new customer's form asks whether to drop it (20064), as
        // it always does: answered Yes, the question is no failure of the
        // start.
        auto* boxes = dynamic_cast<Platform::ScriptedMessageService*>(&Platform::MessageService::Current());
        const int before = boxes ? boxes->Count() : -1;
        if (boxes)
            boxes->QueueAnswer(Platform::vbYes);
        entry.Form()->close();
        if (boxes && before == 0 && boxes->Codes() == QStringList{QStringLiteral("20064")})
            boxes->Clear();
        return ms;
    }});
    p.append({QStringLiteral("registration, customer with 50 histories"), [cs](const QElapsedTimer& t) {
        // As the registration program starts it.
        Ado::ConnectAhead(cs, CustEntryLib::CustEntryC1::kStartConnections);
        CustEntryLib::CustEntryC1 entry(cs, std::make_unique<Outside::RecordLock>(cs));
        entry.ShowForm(kShop, QString::number(kBusy), CustEntryLib::kbn_Sansyo, CustEntryLib::emMeiboYobi, QString());
        const double ms = entry.ret() == 0 ? until([&] { return entry.Form(); }, t) : -1;
        entry.Form()->close();
        return ms;
    }});
    p.append({QStringLiteral("slip program (new sale)"), [](const QElapsedTimer& t) {
        SlipEntryApp::SlipEntryH1 shared;
        shared.pust_Gyoumu = QStringLiteral("01");
        shared.pust_SyoriKbn = QStringLiteral("0");
        Outside::SysValues values;
        shared.pus_GetSysValue(values);
        shared.puin_MeiboMode = 3;
        SlipEntryApp::SlipEntryF1 form(shared, SlipEntryApp::ProgramParts());
        form.Load();
        form.show();
        return until([&] { return &form; }, t);
    }});
    p.append({QStringLiteral("petty cash"), [&cn](const QElapsedTimer& t) {
        PettyCashApp::PettyCashF1 form(&cn, kShop, QDate::currentDate());
        form.show();
        return until([&] { return &form; }, t);
    }});
    p.append({QStringLiteral("list program"), [&cn](const QElapsedTimer& t) {
        ListPrintApp::ListPrintH2 m;
        m.cn = &cn;
        ListPrintApp::ListPrintF1 form(m);
        form.show();
        return until([&] { return &form; }, t);
    }});
    p.append({QStringLiteral("selection conditions (reference)"), [](const QElapsedTimer& t) {
        CondPickApp::CondProgram program = CondPickApp::SettingsProgram();
        program.show = [](CondPickApp::CondScreen) {};
        CondPickApp::CondPickF1 form(program);
        form.show();
        return until([&] { return &form; }, t);
    }});
    return p;
}

// One start in a process of its own: prints "ready <ms since main>".
int once(const QString& name, const QElapsedTimer& t)
{
    Platform::ScriptedMessageService msgs;
    const QString cs = Platform::Settings::Common(QStringLiteral("DBPARMC"));
    // The connection the programs below are given; the others open their own.
    Ado::Connection cn;
    static const QStringList given{QStringLiteral("roster call-up"), QStringLiteral("petty cash"),
                                   QStringLiteral("list program")};
    if (given.contains(name))
        cn.Open(cs);
    for (const auto& [n, start] : programs(cn, cs)) {
        if (n != name)
            continue;
        const double ms = start(t);
        if (ms < 0 || msgs.Count())
            return 1;
        std::printf("ready %.1f\n", ms);
        std::fflush(stdout);
        return 0;
    }
    return 2;
}

void measure(const QString& self, const QString& engine, int runs)
{
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) return;
    const QByteArray e = engine.toLatin1();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000001"), kShop);
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Ado::Connection& cn = db->connection();
    addHistories(cn);
    Platform::ScriptedMessageService msgs;

    for (const auto& [name, start] : programs(cn, db->connectionString())) {
        const QByteArray what = name.toUtf8();
        // In this process: the program's objects made anew each run.
        Figure inside;
        for (int i = 0; i <= runs; ++i) {
            QElapsedTimer t;
            t.start();
            const double ms = start(t);
            if (i > 0 || ms < 0) inside.add(ms);   // run 0 warms the caches
            if (ms < 0) break;
        }
        inside.print(e.constData(), (what + " (in process)").constData());
        if (msgs.Count())
            std::printf("         (messages: %s)\n", qPrintable(msgs.Codes().join(u' ')));
        msgs.Clear();
        // A process of its own each run, from its launch.
        Figure wall;
        for (int i = 0; i <= runs; ++i) {
            // A clerk does not start a program within milliseconds of closing
            // one: let the server close the last run's sessions first (started
            // back to back, a start shared the machine with that and took 40 to
            // 50 ms more from its launch on PostgreSQL).
            QThread::msleep(250);
            QElapsedTimer t;
            t.start();
            QProcess p;
            p.start(self, {QStringLiteral("--once"), name});
            QByteArray line;
            while (!line.contains('\n') && p.waitForReadyRead(10000))
                line += p.readAllStandardOutput();
            const double ms = t.nsecsElapsed() / 1e6;
            p.waitForFinished(10000);
            const bool ok = line.startsWith("ready ");
            if (i > 0 || !ok) wall.add(ok ? ms : -1);
            if (!ok) break;
        }
        wall.print(e.constData(), (what + " (own process)").constData());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer t;
    t.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The programs' own session settings: none from the environment.
    qunsetenv("PGOPTIONS");
    if (argc > 2 && qstrcmp(argv[1], "--once") == 0) {
        // The application object the programs make.
        Runtime::ShopApplication app(argc, argv);
        qInstallMessageHandler(quiet);
        return once(QString::fromUtf8(argv[2]), t);
    }
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    const QString self = QCoreApplication::applicationFilePath();
    measure(self, QStringLiteral("sqlite"), runs);
    if (!qEnvironmentVariableIsEmpty("SHOP_TEST_PG"))
        measure(self, QStringLiteral("pg"), runs);
    return 0;
}
