#pragma once
// Head office and two shops for the exchange tests: a database each (one
// set per engine for the whole test process, emptied for every test), the
// picture folders, and what a shop's staff do that the exchange carries.

#include "Clock.h"
#include "CustSendC0.h"
#include "CustSendC1.h"
#include "CustSendC2.h"
#include "CustUpdateC2.h"
#include "CustUpdateC3.h"
#include "Exchange.h"
#include "SampleCustomer.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace CustSendTest {

using namespace CustSendLib;
using ShopTest::TestDb;

const QDateTime kNow(QDate(2024, 1, 15), QTime(10, 0, 0));

const char* const kCustomerTables[] = {"CBASE", "CGLASBS", "CGLASDTL", "CCNTBS",  "CCNTDTL", "CHOCHOBS", "CHOCHODTL",
                                       "CSALE", "CSYOKN",  "CCOTH",    "CHELP",   "CHOLE",   "COTHER",   "CSHAPE"};

struct Caption : Label {
    QString text;
    int refreshed = 0;
    void setCaption(const QString& t) override { text = t; }
    void Refresh() override { ++refreshed; }
};

// Raised by a probe to stop a run where a power cut would.
struct Stopped {};

// Every row of some tables, as text, sorted: to compare databases.
QStringList snapshot(Ado::Connection& cn, const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables) {
        Ado::Recordset rs = cn.Query(QStringLiteral("Select * From ") + t);
        while (!rs.Eof()) {
            QStringList row{t};
            for (int i = 0; i < rs.FieldCount(); ++i)
                row << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).Text());
            out << row.join(QLatin1Char('|'));
            rs.MoveNext();
        }
    }
    out.sort();
    return out;
}

QStringList customerTables()
{
    QStringList l;
    for (const char* t : kCustomerTables)
        l << QLatin1String(t);
    return l;
}

QString scalar(Ado::Connection& cn, const QString& sql)
{
    Ado::Recordset rs = cn.Query(sql);
    return rs.Eof() ? QStringLiteral("<none>") : rs.Fields(0).Text();
}

// One settings file and one message service for the process: the chains
// of both engines take turns with them.
ShopTest::TestSettings& sharedSettings()
{
    static ShopTest::TestSettings settings{QString()};
    return settings;
}

Platform::ScriptedMessageService& sharedMessages()
{
    static Platform::ScriptedMessageService msgs;
    return msgs;
}

// Head office, shop 001 and shop 002, with their picture folders; the
// settings name the shop a terminal stands in.
struct Chain {
    std::unique_ptr<TestDb> ho, a, b;
    QTemporaryDir dir;
    ShopTest::TestSettings* settings = &sharedSettings();
    Platform::ScriptedMessageService& msgs = sharedMessages();

    bool open(const QString& engine)
    {
        ho = TestDb::forEngine(engine);
        a = TestDb::forEngine(engine);
        b = TestDb::forEngine(engine);
        if (!ho || !a || !b)
            return false;
        seed();
        return true;
    }

    void reset()
    {
        for (TestDb* db : {ho.get(), a.get(), b.get()})
            db->reset();
        seed();
        QDir(folder(QString())).removeRecursively();
        makePictureFolders();
    }

    // Head office's share and each shop's picture folder.
    void makePictureFolders()
    {
        QDir().mkpath(share());
        for (const char* s : {"001", "002"})
            QDir().mkpath(folder(QStringLiteral("shop") + QLatin1String(s) + QStringLiteral("/Dat/JPG")));
    }

    void seed()
    {
        for (const char* s : {"001", "002"})
            ho->connection().Execute(QStringLiteral("Insert Into MSTORE (STORE_CD, STORE_NM, CUSTOM_KBN) Values (") +
                                     Ado::Sql::Text(QLatin1String(s)) + QStringLiteral(", 'shop', '1')"));
        for (TestDb* db : {a.get(), b.get()}) {
            db->connection().Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (1150, '1')"));
            // Head office's picture share, on the head-office server.
            db->connection().Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (2120, ") +
                                     Ado::Sql::Text(QStringLiteral("PICT\\JPG\\")) + QStringLiteral(")"));
        }
        makePictureFolders();
    }

    QString folder(const QString& sub) const { return dir.filePath(QStringLiteral("chain/") + sub); }
    // Where this machine mounts the shares of every server, and where head
    // office's picture share lies below it.
    QString shareRoot() const { return folder(QStringLiteral("unc")); }
    QString share(const QString& rel = {}) const
    {
        return shareRoot() + QLatin1Char('/') + Ado::ServerName(ho->connectionString()) + QStringLiteral("/PICT/JPG/") + rel;
    }
    TestDb& shop(const QString& code) { return code == QLatin1String("001") ? *a : *b; }

    // The terminal stands in shop code from now on.
    void at(const QString& code)
    {
        settings->set(QStringLiteral("DBPARMC"), shop(code).connectionString());
        settings->set(QStringLiteral("termcd"), code);
        settings->set(QStringLiteral("PictureRoot"), folder(QStringLiteral("shop") + code));
    }

    QString pictureFile(const QString& code, const QString& name) const
    {
        return (code.isEmpty() ? share() : folder(QStringLiteral("shop") + code + QStringLiteral("/Dat/JPG/"))) +
               QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".JPG");
    }

    // A customer saved at a shop as the registration screen saves it: its
    // rows and its queue row (kind 1, pending).
    void save(const QString& code, qint64 key, int n, const QString& picture = {})
    {
        at(code);
        SampleCustomer::Customer c = SampleCustomer::Make(key, n, code);
        c.base.Set(QStringLiteral("CUBS_JPG_PATH"), picture);
        if (!picture.isEmpty()) {
            const QString file = pictureFile(code, picture);
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("JPEG of ") + QByteArray::number(key));
        }
        CustUpdateLib::CustUpdateC3 w;
        QCOMPARE(SampleCustomer::Queue(w, c), 0L);
        CustUpdateLib::MenteData m;
        m.StoreCd = code;
        m.HtKbn = QStringLiteral("2");
        m.UniqueKey = QString::number(key);
        m.KBN = QStringLiteral("1");
        m.KanaMei = c.base.Value(QStringLiteral("CUBS_KANA_MEI"));
        m.CustomMei = c.base.Value(QStringLiteral("CUBS_CUSTOM_MEI"));
        m.TranseFlg = QStringLiteral("0");
        m.UpdFlg = QStringLiteral("0");
        QCOMPARE(w.SetMENTEData(m), 0L);
        Ado::Connection& cn = shop(code).connection();
        w.setDBCon(&cn);
        cn.BeginTrans();
        w.Execute(QString::number(key));
        cn.CommitTrans();
        // A row of each further table, kept by the outside components.
        for (const char* t : {"CCOTH", "CHELP", "CHOLE", "COTHER", "CSHAPE"}) {
            const QStringList cols = ShopSchema::Columns(QLatin1String(t));
            cn.Execute(QStringLiteral("Delete From %1 Where %2 = %3").arg(QLatin1String(t), cols.at(1)).arg(key));
            cn.Execute(QStringLiteral("Insert Into %1 (%2, %3, %4, %5) Values (%6, %7, 1, %8)")
                           .arg(QLatin1String(t), cols.at(0), cols.at(1), cols.at(2), cols.at(4))
                           .arg(Ado::Sql::Text(code))
                           .arg(key)
                           .arg(Ado::Sql::Text(QStringLiteral("n%1").arg(n))));
        }
    }

    // A customer deleted at a shop as the deletion screen deletes it.
    void remove(const QString& code, qint64 key)
    {
        at(code);
        CustUpdateLib::CustUpdateC2 d;
        QCOMPARE(int(d.DeleteCBase(double(key))), int(CustUpdateLib::emRetDelete));
    }

    // A customer removed for good at a shop (queue kind 3).
    void purge(const QString& code, qint64 key)
    {
        Ado::Connection& cn = shop(code).connection();
        for (const char* t : kCustomerTables)
            cn.Execute(QStringLiteral("Delete From %1 Where %2 = %3")
                           .arg(QLatin1String(t), ShopSchema::Columns(QLatin1String(t)).at(1))
                           .arg(key));
        cn.Execute(QStringLiteral("Update CMENTE_T Set MTRN_KBN = 3, MTRN_TRANSE_FLG = 0 Where MTRN_UNIQUE_KEY = %1").arg(key));
    }

    qint16 send(const QString& code, Caption* count = nullptr, Caption* stats = nullptr, StepProbe probe = {})
    {
        at(code);
        CustSendC1 c1;
        if (c1.Connect_Status() != 0)
            return -9;
        c1.setSend_Count(count);
        c1.setSend_Stats(stats);
        c1.setStepProbe(std::move(probe));
        return c1.DailySend();
    }

    qint16 receive(const QString& code, Caption* count = nullptr, Caption* stats = nullptr, StepProbe probe = {})
    {
        at(code);
        CustSendC2 c2;
        if (c2.Connect_Status() != 0)
            return -9;
        c2.setRecv_Count(count);
        c2.setRecv_Stats(stats);
        c2.setStepProbe(std::move(probe));
        return c2.DailyRecv();
    }

    long rows(TestDb& db, const QString& table, const QString& where = {}) { return db.count(table, where); }
};

// One chain per engine for the whole run, emptied for every test: three
// new databases per test would cost most of the run on PostgreSQL.
Chain* chainFor(const QString& engine)
{
    static std::map<QString, std::unique_ptr<Chain>> chains;
    auto& c = chains[engine];
    if (!c) {
        c = std::make_unique<Chain>();
        if (!c->open(engine)) {
            // Asked again by the next test, the engine is again missing.
            c.reset();
            return nullptr;
        }
    } else {
        c->reset();
    }
    c->msgs.Clear();
    c->settings->set(QStringLiteral("DBPARMS"), c->ho->connectionString());
    c->settings->set(QStringLiteral("ShareRoot"), c->shareRoot());
    return c.get();
}

#define CHAIN(chain)                                                          \
    QFETCH(QString, engine);                                                  \
    Chain* chain##Ptr = chainFor(engine);                                     \
    if (!chain##Ptr)                                                          \
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");  \
    Chain& chain = *chain##Ptr

// Runs work with a probe that stops it at the n-th step it reaches; answers
// false when the work ended before reaching that step.
// The table steps of a customer all run inside its open transactions, as
// the step before them does: a stop at one of them is a stop at that step,
// so they are not counted.
bool isTableStep(const char* step)
{
    for (const char* t : kCustomerTables)
        if (qstrcmp(t, step) == 0)
            return true;
    return false;
}

bool stoppedAt(int n, const std::function<void(StepProbe)>& work, QString* where)
{
    int seen = 0;
    bool stopped = false;
    try {
        work([&](const char* step) {
            if (!isTableStep(step) && ++seen == n) {
                *where = QLatin1String(step);
                throw Stopped{};
            }
        });
    } catch (const Stopped&) {
        stopped = true;
    }
    return stopped;
}

} // namespace CustSendTest

