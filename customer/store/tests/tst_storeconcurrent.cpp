// Two processes saving the same customer over and over, on each engine:
// every save either goes through or fails with a retryable error (time-out,
// serialization, deadlock), and nothing of the customer is lost or doubled.
// The test runs ten saves per process; SHOP_STRESS_SAVES sets
// another count (500 for the full run).
#include "Ado.h"
#include "CustStoreC1.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>

using namespace CustStoreLib;

namespace {

// Saves one customer from two child processes at once and checks that its rows and remarks
// survive. The executable plays both parts: main passes control to Saver when it is started with
// --saver, and otherwise to the Qt test, which writes the customer, counts its rows, starts itself
// twice and waits for both. The processes share the database and the key below. The children
// report on standard output in a fixed word order that the parent reads by position, so the printf
// at the end of Saver and the indexes in the test must change together.
const QString kStore = QStringLiteral("012");
const QString kKey = QStringLiteral("7001");

// Works in memory alone; the caller must still supply the connection, kind and store and call
// Update.
void FillCustomer(CustStoreC1& c)
{
    c.setUNIQUE_KEY(kKey);
    c.setSTORE_CD(kStore);
    c.setKANA_NM("ヤマダ　タロウ");
    c.setKANJI_NM("山田　太郎");
    c.setBIRTHDAY("1970/1/2");
    c.setFIRST_VISIT_DT("2019/04/01");
    c.setNEWEST_VISIT_DT("2021/06/30");
    c.setFAMILY_KEY(kKey);
    c.setREMARKS("start");
    // The loop number goes into the date and the slip number: h = 1 gives 2020/01/15 and 101, h =
    // 2 gives 2020/02/15 and 102.
    for (int h = 1; h <= 2; ++h) {
        auto e = c.GLASS()->Add(kStore, kKey, h, QStringLiteral("2020/0%1/15").arg(h), QStringLiteral("10%1").arg(h),
                                h, "40", "1", "5", "12", "12", 1.2f, 1.0f, 1.5f, "BR", "GR", 25, 30, 10, 20,
                                "R", "L", "2", "1", "3", "4", "5", "6", "眼鏡備考");
        e->KENGAN_DOSU()->Add("1", "1.2", "1.0", "1.5", "-1.25", "-1.50", "-0.50", "-0.75", "90", "180", "2.00",
                              "2.25", "1", "0.5", "2", "3", "0.5", "1", emIN, emUP, "32", "31.5", "30", "29.5", "2",
                              "-1");
    }
    // Carries the date and number of the first examination above.
    auto record = c.URIAGE_GLASS()->Add(kStore, kKey, 1, 1, "2020/01/15", "101", "5", "12", "12");
    for (int i = 1; i <= 3; ++i)
        record->URIAGE()->Add(QString::number(i), QStringLiteral("商品%1").arg(i), QStringLiteral("49%1").arg(i), "2",
                              "1000", "2000", "3", "メーカー", i % 3 + 1);
}

// Rows of every table that holds the customer.
QString RowCounts(ShopTest::TestDb& db)
{
    QStringList out;
    for (const char* table : {"CBASE", "CGLASBS", "CGLASDTL", "CSALE", "CSYOKN"}) {
        Ado::Connection& cn = db.connection();
        // A table that cannot be counted is left out of the text. It is missing before and after
        // alike, so the two texts still compare.
        try {
            out << QStringLiteral("%1=%2").arg(QLatin1String(table)).arg(db.count(QLatin1String(table)));
        } catch (const Platform::ComError&) {
            cn.errors().Clear();
        }
    }
    return out.join(QLatin1Char(' '));
}

// One matching state anywhere in the list is enough. An empty list answers false, so a failure
// without listed errors ends the child.
bool Retryable(const Ado::Errors& errors)
{
    for (const Ado::Error& e : errors) {
        // Time-out, serialization failure, deadlock.
        if (e.SQLState == QLatin1String("HYT00") || e.SQLState == QLatin1String("40001")
            || e.SQLState == QLatin1String("40P01"))
            return true;
    }
    return false;
}

// The child: saves the customer `saves` times, each with its own remarks;
// prints "saved N retryable M" and the last remarks saved, or the first
// other failure.
int Saver(const QString& cs, const QString& name, int saves)
{
    Platform::ScriptedMessageService msgs;
    Ado::Connection cn;
    cn.Open(cs);
    int saved = 0, retryable = 0;
    QString last;
    for (int i = 0; i < saves; ++i) {
        // A new object per round, loaded before the transaction begins, so the other process can
        // commit between this load and the save.
        CustStoreC1 c;
        if (c.GetCustomer(kKey) != 1) {
            std::printf("failure: the customer could not be loaded\n");
            return 1;
        }
        const QString remarks = QStringLiteral("%1-%2").arg(name).arg(i);
        c.setREMARKS(remarks);
        try {
            cn.BeginTrans();
            c.setDBCon(&cn);
            c.setSyoriKBN(1);
            c.setWorkStore(kStore);
            const int result = c.Update();
            // The object lets go of the connection before the transaction is ended, on the failing
            // paths too.
            c.setDBCon(nullptr);
            if (result != 0) {
                cn.RollbackTrans();
                std::printf("failure: the save answered %d %s\n", result, qPrintable(msgs.Codes().join(u',')));
                return 1;
            }
            cn.CommitTrans();
            ++saved;
            last = remarks;
        } catch (const Platform::ComError& e) {
            c.setDBCon(nullptr);
            // Judged before the rollback, so the verdict rests on the errors of the failed save.
            const bool again = Retryable(cn.errors());
            // An engine can end a deadlock victim's transaction itself, so a rollback is asked for
            // only while one is open.
            if (cn.InTransaction())
                cn.RollbackTrans();
            if (!again) {
                std::printf("failure: %s\n", qPrintable(e.Description()));
                return 1;
            }
            // The round is used up, not repeated, so saved and retryable add up to saves, as 7 + 3
            // = 10.
            ++retryable;
        }
    }
    // Split at blanks, the counts are words 1 and 3 and the remarks word 5, so a name must hold no
    // blank.
    std::printf("saved %d retryable %d last %s\n", saved, retryable, qPrintable(last));
    return 0;
}

} // namespace

class tst_StoreConcurrent : public QObject {
    Q_OBJECT

private slots:
    void twoProcessesSaveTheSameCustomer_data() { ShopTest::addEngineRows(); }
    void twoProcessesSaveTheSameCustomer()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"));
        Platform::ScriptedMessageService msgs;
        {
            CustStoreC1 c;
            FillCustomer(c);
            Ado::Connection& cn = db->connection();
            cn.BeginTrans();
            c.setDBCon(&cn);
            // 0 for a customer the database does not hold yet; the children pass 1 for the one
            // they loaded.
            c.setSyoriKBN(0);
            c.setWorkStore(kStore);
            QCOMPARE(c.Update(), 0);
            c.setDBCon(nullptr);
            cn.CommitTrans();
        }
        const QString before = RowCounts(*db);
        const int saves = qEnvironmentVariableIsSet("SHOP_STRESS_SAVES") ? qEnvironmentVariableIntValue("SHOP_STRESS_SAVES")
                                                                        : 10;
        QList<QProcess*> children;
        // Both children are started before either is waited for; otherwise their saves would run
        // one after the other.
        for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--saver"), db->connectionString(), name, QString::number(saves)});
            QVERIFY(p->waitForStarted());
            children << p;
        }
        QStringList lasts;
        int saved = 0;
        for (QProcess* p : children) {
            QVERIFY(p->waitForFinished(600000));
            const QString out = QString::fromUtf8(p->readAll()).trimmed();
            qInfo().noquote() << db->engineName() << out;
            QVERIFY2(p->exitCode() == 0, qPrintable(out));
            // Error output is merged into the same text, so only the last line is taken as the
            // report.
            const QStringList words = out.split(QLatin1Char('\n')).last().split(QLatin1Char(' '));
            QCOMPARE(words.value(0), QStringLiteral("saved"));
            saved += words.value(1).toInt();
            QCOMPARE(words.value(1).toInt() + words.value(3).toInt(), saves);
            lasts << words.value(5);
        }
        QVERIFY(saved > 0);
        // Nothing lost or doubled: the same rows, and the remarks of one of
        // the last saves.
        QCOMPARE(RowCounts(*db), before);
        // The last commit of all is also the last one of its own process, so the stored remarks
        // must be in lasts.
        CustStoreC1 loaded;
        QCOMPARE(loaded.GetCustomer(kKey), 1);
        QVERIFY2(lasts.contains(loaded.REMARKS()), qPrintable(loaded.REMARKS()));
    }
};

int main(int argc, char** argv)
{
    // Decided before the test object exists, so a child never starts children of its own.
    if (argc == 5 && qstrcmp(argv[1], "--saver") == 0) {
        QCoreApplication app(argc, argv);
        return Saver(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]), atoi(argv[4]));
    }
    QApplication app(argc, argv);
    tst_StoreConcurrent test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storeconcurrent.moc"
