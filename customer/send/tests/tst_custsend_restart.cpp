// A send or a receive stopped at every step, as a power cut would stop it,
// and run again: nothing is lost and nothing is stored twice.
#include "ChainFixture.h"

using namespace CustSendLib;
using namespace CustSendTest;
using ShopTest::TestDb;

// Each test first lets one transfer run through without a stop and takes snapshots of the
// head-office and shop tables as the expected result. It then rebuilds the same data for n = 1, 2,
// 3 and so on, stops the transfer at step n, runs it again and compares both databases with those
// snapshots. The loop ends at the first n that the transfer finishes without reaching. This works
// only if the data set-up gives the same rows in each pass, so each test keeps it in one lambda,
// `day`, used for the expected run and the stopped ones alike.
class tst_CustSendRestart : public QObject {
    Q_OBJECT
private slots:
    // The clock is fixed so that times taken from it are equal in the expected run and in later
    // passes; otherwise the snapshots could differ without any fault in the transfer.
    void init() { Common::Clock::Set(kNow); }
    void cleanup() { Common::Clock::Reset(); }

    // Qt Test finds a test's rows by the `_data` suffix, so the two names must change together.
    void aSendStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing_data() { ShopTest::addEngineRows(); }
    void aSendStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing();
    void aReceiveStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing_data() { ShopTest::addEngineRows(); }
    void aReceiveStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing();
};

void tst_CustSendRestart::aSendStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing()
{
    CHAIN(chain);
    auto day = [&] {
        chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("1001_001"));
        chain.save(QStringLiteral("001"), 1002, 2);
        chain.remove(QStringLiteral("001"), 1002);
        chain.a->connection().Execute(QStringLiteral("Insert Into CEVTCNT (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO, "
                                                     "EVTCNT_AREA_CD, EVTCNT_TRANSE_FLG) Values ('001', 7, 'K7', 1, 0)"));
        // The twelve rows differ only in EVENT_NO, so one lost or stored twice shows in the
        // snapshot.
        for (int i = 1; i <= 12; ++i)
            chain.a->connection().Execute(QStringLiteral("Insert Into CEVENTNO (EVENT_STORE_NO, EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO, "
                                                         "EVENT_KANRI_NO, EVENT_TRANSE_FLG, EVENT_NO) Values ('001', '001', 7, 'K7', 0, %1)").arg(i));
    };
    // Only tables listed here are compared; a loss in any other would go unseen.
    const QStringList tables = customerTables() + QStringList{"CMENTE_T", "CGLSBS_T", "CSALE_T", "CEVTCNT", "CEVENTNO"};
    day();
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    const QStringList expectHo = snapshot(chain.ho->connection(), tables);
    const QStringList expectShop = snapshot(chain.a->connection(), tables);

    QStringList steps;
    // With five steps, n = 1 to 5 stop and are checked, and n = 6 runs through and breaks out.
    for (int n = 1;; ++n) {
        chain.reset();
        day();
        QString where;
        if (!stoppedAt(n, [&](StepProbe p) { chain.send(QStringLiteral("001"), nullptr, nullptr, p); }, &where))
            break;
        steps << where;
        QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
        QVERIFY2(snapshot(chain.ho->connection(), tables) == expectHo, qPrintable(QStringLiteral("stopped at %1 (%2)").arg(n).arg(where)));
        QVERIFY2(snapshot(chain.a->connection(), tables) == expectShop, qPrintable(QStringLiteral("stopped at %1 (%2)").arg(n).arg(where)));
        // The picture is a file, which the table snapshots can't show.
        QVERIFY(QFileInfo::exists(chain.pictureFile({}, QStringLiteral("1001_001"))));
    }
    // A loop that broke out at n = 1 would have compared nothing; these names prove that stops
    // took place at both commits.
    QVERIFY(steps.contains(QStringLiteral("head office committed")));
    QVERIFY(steps.contains(QStringLiteral("campaign head office committed")));
    QCOMPARE(chain.msgs.Count(), 0);
}


void tst_CustSendRestart::aReceiveStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing()
{
    CHAIN(chain);
    auto day = [&] {
        chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("1001_001"));
        chain.save(QStringLiteral("001"), 1002, 2);
        // Sending before and after the removal carries the save and the removal to head office in
        // separate sends.
        QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
        chain.remove(QStringLiteral("001"), 1002);
        QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
        chain.ho->connection().Execute(QStringLiteral("Insert Into CEVTCNT (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO, "
                                                      "EVTCNT_AREA_CD, EVTCNT_TRANSE_FLG) Values ('900', 8, 'K8', 2, 0)"));
        for (int i = 1; i <= 3; ++i)
            chain.ho->connection().Execute(QStringLiteral("Insert Into CEVENTNO (EVENT_STORE_NO, EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO, "
                                                          "EVENT_KANRI_NO, EVENT_TRANSE_FLG, EVENT_NO) Values ('900', '002', 8, 'K8', 0, %1)").arg(i));
    };
    const QStringList tables = customerTables() + QStringList{"CMENTE_T", "CEVTCNT", "CEVENTNO"};
    day();
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    const QStringList expectHo = snapshot(chain.ho->connection(), tables);
    const QStringList expectShop = snapshot(chain.b->connection(), tables);
    const long queued = chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_STORE_NO = '002' And MTRN_HT_KBN = 1"));

    QStringList steps;
    for (int n = 1;; ++n) {
        chain.reset();
        day();
        // Starts at zero for each n and adds up the commits of the stopped run and its rerun.
        int committed = 0;
        auto counting = [&committed](const char* step) {
            // The whole name must match, so "campaign shop committed" is not counted.
            if (qstrcmp(step, "shop committed") == 0)
                ++committed;
        };
        QString where;
        if (!stoppedAt(n, [&](StepProbe p) {
                chain.receive(QStringLiteral("002"), nullptr, nullptr, [&](const char* step) {
                    // The probe goes first: a step at which it ends the call is not counted.
                    p(step);
                    counting(step);
                });
            }, &where))
            break;
        steps << where;
        QCOMPARE(chain.receive(QStringLiteral("002"), nullptr, nullptr, counting), qint16(0));
        const QString at = QStringLiteral("stopped at %1 (%2)").arg(n).arg(where);
        QVERIFY2(snapshot(chain.ho->connection(), tables) == expectHo, qPrintable(at));
        QVERIFY2(snapshot(chain.b->connection(), tables) == expectShop, qPrintable(at));
        // Every queue row reached the shop, whatever the stop.
        QVERIFY2(committed >= queued, qPrintable(at + QStringLiteral(": %1 commits").arg(committed)));
        QVERIFY(QFileInfo::exists(chain.pictureFile(QStringLiteral("002"), QStringLiteral("1001_001"))));
    }
    QVERIFY(steps.contains(QStringLiteral("shop committed")));
    QVERIFY(steps.contains(QStringLiteral("campaign shop committed")));
    QCOMPARE(chain.msgs.Count(), 0);
}


QTEST_GUILESS_MAIN(tst_CustSendRestart)
#include "tst_custsend_restart.moc"
