// The outside components on a real shop database, SQLite and PostgreSQL:
// record locks between terminals, slip numbering under contention, system
// parameters and master readers over the demo rows.

#include "FileSyncs.h"
#include "MasterLib.h"
#include "ReceptionLink.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "ShopDatabase.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace Outside;

namespace {

// An owner is a terminal, a computer and a process id. The computer is the same for all owners
// made here, which lets one judge by the process id whether another is still running. The default
// id is that of the running test, so such an owner counts as alive.
RecordLock::Owner owner(const QString& terminal, qint64 pid = QCoreApplication::applicationPid()) {
    return {terminal, QStringLiteral("counter-pc"), pid};
}

// A process id that is certainly not running: a child that has ended.
qint64 deadPid() {
    QProcess p;
    p.start(QStringLiteral("true"));
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
}

} // namespace

// Runs the components on real databases, mostly once per engine; the two slots without a _data
// partner use SQLite alone. RecordLock, SysValues and the readers get a connection string rather
// than the test's open connection, so two objects in one test stand for two terminals that meet in
// the database. Tests put rows in through their own connection and read them back through the
// component, or run the component's SQL text and read the row. The integer answers are mostly 0
// for done, 1 for not found and a negative number for refused or failed.
class TstOutsideDb : public QObject {
    Q_OBJECT

private slots:
    void lockExcludesSecondTerminal_data() { ShopTest::addEngineRows(); }
    void lockExcludesSecondTerminal();
    void lockSurvivesAndIgnoresTheSaveTransaction_data() { ShopTest::addEngineRows(); }
    void lockSurvivesAndIgnoresTheSaveTransaction();
    void deleteLocksRemovesOnlyThisTerminals_data() { ShopTest::addEngineRows(); }
    void deleteLocksRemovesOnlyThisTerminals();
    void crashedTerminalsLocksCanBeCleared_data() { ShopTest::addEngineRows(); }
    void crashedTerminalsLocksCanBeCleared();
    void numbersAreDistinctUnderContention_data() { ShopTest::addEngineRows(); }
    void numbersAreDistinctUnderContention();
    void aLockDoesNotWaitForTheDiskANumberDoes();
    void numberShownIsKeptAndFormatted_data() { ShopTest::addEngineRows(); }
    void numberShownIsKeptAndFormatted();
    void slipValuesAndCodes_data() { ShopTest::addEngineRows(); }
    void slipValuesAndCodes();
    void systemParameters_data() { ShopTest::addEngineRows(); }
    void systemParameters();
    void masterReaders_data() { ShopTest::addEngineRows(); }
    void receptionRecord_data() { ShopTest::addEngineRows(); }
    void receptionRecord();
    void masterReaders();
    void settingsNameTheShopDatabase();
    void sharedTablesReportTheRealFailure_data() { ShopTest::addEngineRows(); }
    void sharedTablesReportTheRealFailure();
};

void TstOutsideDb::lockExcludesSecondTerminal() {
    SHOP_TEST_DB(db);
    RecordLock a(db->connectionString(), owner("T1"));
    RecordLock b(db->connectionString(), owner("T2"));
    // 0 means the caller holds the lock on return, whether it is new or was already its own; -2
    // means another owner has it.
    QCOMPARE(a.LockRecord("CBASE", "123"), qint16(0));
    QCOMPARE(a.LockRecord("cbase", " 123 "), qint16(0));  // the same owner again
    QCOMPARE(b.LockRecord("CBASE", "123"), qint16(-2));
    QCOMPARE(b.LockRecord("CBASE", "124"), qint16(0));     // another record is free
    QCOMPARE(b.LockRecord("DENPYO", "123"), qint16(0));    // the same key of another table too
    QVERIFY(b.Holder("CBASE", "123").startsWith("T1"));
    // Another program on the same terminal is refused as well.
    RecordLock otherProgram(db->connectionString(), owner("T1", QCoreApplication::applicationPid() + 1));
    // The process id is part of the owner: with the same terminal and computer but another id this
    // is a stranger to the lock, and the holder's process is alive, so the lock is not taken over.
    QCOMPARE(otherProgram.LockRecord("CBASE", "123"), qint16(-2));
    // Only the holder releases it.
    QCOMPARE(b.UnlockRecord("CBASE", "123"), qint16(0));
    // The unlock above answered 0 although it released nothing. That answer does not tell whether
    // the caller held the lock; only this second attempt shows that it still stands.
    QCOMPARE(b.LockRecord("CBASE", "123"), qint16(-2));
    QCOMPARE(a.UnlockRecord("CBASE", "123"), qint16(0));
    QCOMPARE(b.LockRecord("CBASE", "123"), qint16(0));
    // Starts as true, so a LockCheck that left its argument alone would fail the check below.
    bool stop = true;
    QCOMPARE(a.LockCheck(stop), qint16(0));
    QVERIFY(!stop);
}

void TstOutsideDb::lockSurvivesAndIgnoresTheSaveTransaction() {
    SHOP_TEST_DB(db);
    // A slip save holds a write transaction on the shop database while it
    // releases the slip's lock.
    auto save = db->open();
    save->BeginTrans();
    // The write makes the open transaction a writer. SQLite allows one writer to a database file
    // at a time, so locks kept in the same file would have to wait for this save.
    save->Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (9990, 'x', 'y')");
    // A lock that waited for the save would fail at the end of the command
    // time-out, as the save ends only below.
    RecordLock lock(db->connectionString(), owner("T1"));
    QCOMPARE(lock.LockRecord("DENPYO", "0010000000001"), qint16(0));
    QCOMPARE(lock.UnlockRecord("DENPYO", "0010000000001"), qint16(0));
    QCOMPARE(lock.LockRecord("DENPYO", "0010000000002"), qint16(0));
    save->RollbackTrans();
    // A rolled-back save does not take the lock with it.
    RecordLock other(db->connectionString(), owner("T2"));
    // The lock was taken while the save was open and outlives its rollback, so a program has to
    // release it itself whichever way the save ends.
    QCOMPARE(other.LockRecord("DENPYO", "0010000000002"), qint16(-2));
    // Numbers are drawn beside an open save as well.
    save->BeginTrans();
    save->Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (9991, 'x', 'y')");
    SysValues values(db->connectionString(), "001");
    QString no;
    // The save ends only after this call, so a number that waited for it could not be drawn.
    // Thirteen characters are the shop's three and a counter of ten digits.
    values.NewInqNo(no);
    QCOMPARE(no.size(), 13);
    save->CommitTrans();
}

void TstOutsideDb::deleteLocksRemovesOnlyThisTerminals() {
    SHOP_TEST_DB(db);
    RecordLock mine(db->connectionString(), owner("T1"));
    RecordLock theirs(db->connectionString(), owner("T2"));
    QCOMPARE(mine.LockRecord("DENPYO", "1"), qint16(0));
    QCOMPARE(mine.LockRecord("DENPYO", "2"), qint16(0));
    QCOMPARE(mine.LockRecord("CBASE", "1"), qint16(0));
    QCOMPARE(theirs.LockRecord("DENPYO", "3"), qint16(0));
    // A crashed earlier run of this terminal's slip program left a lock.
    RecordLock crashed(db->connectionString(), owner("T1", deadPid()));
    QCOMPARE(crashed.LockRecord("DENPYO", "4"), qint16(0));

    // The call names a table and no record. Afterwards T2 must be able to take DENPYO 1 and 4,
    // while T2's own DENPYO 3 and T1's CBASE 1 must still be held.
    QCOMPARE(mine.DeleteLocks("DENPYO"), qint16(0));
    QCOMPARE(theirs.LockRecord("DENPYO", "1"), qint16(0));
    QCOMPARE(theirs.LockRecord("DENPYO", "4"), qint16(0));
    QCOMPARE(mine.LockRecord("DENPYO", "3"), qint16(-2));   // the other terminal's stays
    QCOMPARE(theirs.LockRecord("CBASE", "1"), qint16(-2));  // another table stays
}

void TstOutsideDb::crashedTerminalsLocksCanBeCleared() {
    SHOP_TEST_DB(db);
    // A program of this computer that ended without unlocking.
    RecordLock crashed(db->connectionString(), owner("T1", deadPid()));
    QCOMPARE(crashed.LockRecord("CBASE", "500"), qint16(0));
    QCOMPARE(crashed.LockRecord("CBASE", "501"), qint16(0));
    RecordLock next(db->connectionString(), owner("T2"));
    // LockRecord itself replaces a lock whose owner names this computer and a process that no
    // longer runs; no clearing is needed first.
    QCOMPARE(next.LockRecord("CBASE", "500"), qint16(0));  // taken over: its owner is gone
    // The answer is the number of locks removed. Record 500 now belongs to a live process and is
    // left alone, so 501 is the only one to go.
    QCOMPARE(next.ClearStaleLocks(), 1);                   // 501
    QCOMPARE(next.LockRecord("CBASE", "501"), qint16(0));

    // A terminal elsewhere that crashed: cleared by name.
    RecordLock::Owner remote{"T9", "other-pc", 4242};
    RecordLock far(db->connectionString(), remote);
    QCOMPARE(far.LockRecord("CBASE", "600"), qint16(0));
    QCOMPARE(next.LockRecord("CBASE", "600"), qint16(-2));  // cannot tell it is dead
    QCOMPARE(next.ClearTerminalLocks("T9"), 1);
    QCOMPARE(next.LockRecord("CBASE", "600"), qint16(0));
}

void TstOutsideDb::numbersAreDistinctUnderContention() {
    SHOP_TEST_DB(db);
    // 200 numbers per thread; SHOP_STRESS_SAVES sets another count for a
    // longer run.
    constexpr int kThreads = 8;
    const int kEach = qEnvironmentVariableIsSet("SHOP_STRESS_SAVES") ? qEnvironmentVariableIntValue("SHOP_STRESS_SAVES") : 200;
    // Given its full size before the threads start: each writes to its own element and needs no
    // lock for it. Resizing or copying the vector while they run would make drawn[i] move the data
    // under the others.
    QVector<QStringList> drawn(kThreads);
    // The threads only count their failures; the check is made after the join, on the test's own
    // thread.
    std::atomic<int> failures{0};
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> threads;
    const QString cs = db->connectionString();
    for (int i = 0; i < kThreads; ++i) {
        // The index is taken by value because the loop goes on changing it; the rest is by
        // reference and stays alive until the join.
        threads.emplace_back([&, i] {
            try {
                // Two shops, one numbering table.
                SysValues v(cs, i % 2 ? QStringLiteral("002") : QStringLiteral("001"));
                for (int n = 0; n < kEach; ++n) {
                    QString no;
                    v.NewInqNo(no);
                    drawn[i] << no;
                }
            } catch (const Platform::ComError& e) {
                qWarning() << e.Description();
                ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    qInfo("%s: %d numbers drawn by %d threads in %lld ms", qPrintable(db->engineName()), kThreads * kEach,
          kThreads, t.elapsed());
    QCOMPARE(failures.load(), 0);
    // A number drawn twice falls together in the set, so its size equals the total, 8 x 200 =
    // 1600, only if all of them differ.
    QSet<QString> all;
    for (const QStringList& l : drawn) {
        QCOMPARE(l.size(), kEach);
        for (const QString& no : l) all.insert(no);
    }
    QCOMPARE(all.size(), kThreads * kEach);
    // Each shop's counter went up by exactly its share.
    SysValues v(cs, "001");
    QString next;
    v.NewInqNo(next);
    // With 200 numbers each, the four threads of shop 001 drew 800, so the next is 0010000000801.
    // A number skipped in the counter would show here, though not in the set above.
    QCOMPARE(next, QStringLiteral("001%1").arg(kThreads / 2 * kEach + 1, 10, 10, QLatin1Char('0')));
}

// A lock is worth nothing after a power cut, so taking and releasing one
// does not wait for the disk; a number drawn is kept like the slip that
// carries it.
void TstOutsideDb::aLockDoesNotWaitForTheDiskANumberDoes() {
    // SQLite alone, because it writes its files from within this process, whereas a PostgreSQL
    // server writes in processes of its own.
    auto db = ShopTest::TestDb::sqlite();
    RecordLock lock(db->connectionString(), owner("T1"));
    // The first lock is taken before the count is read, so that what it costs to set up the store
    // is not charged to the locks measured below.
    QCOMPARE(lock.LockRecord("DENPYO", "0030000000001"), qint16(0));  // the store made and opened
    const int before = ShopTest::FileSyncs();
    QCOMPARE(lock.LockRecord("DENPYO", "0030000000002"), qint16(0));
    QCOMPARE(lock.UnlockRecord("DENPYO", "0030000000002"), qint16(0));
    QCOMPARE(ShopTest::FileSyncs() - before, 0);
    SysValues v(db->connectionString(), "003");
    QString no;
    // A first number is drawn before the count, so that the one measured next is an ordinary draw
    // from a counter that already exists.
    v.NewInqNo(no);
    const int drawn = ShopTest::FileSyncs();
    // The variable is emptied within the call on purpose of the draw: NewInqNo keeps a number it
    // is handed, so with the old one still in it nothing would be drawn and nothing written.
    v.NewInqNo(no = QString());
    QVERIFY(ShopTest::FileSyncs() > drawn);
}

void TstOutsideDb::numberShownIsKeptAndFormatted() {
    SHOP_TEST_DB(db);
    SysValues v(db->connectionString(), "003");
    QString no;
    v.NewInqNo(no);
    // The shop code followed by the counter in ten digits, which starts at 1 for a shop that has
    // drawn none.
    QCOMPARE(no, QStringLiteral("0030000000001"));
    QString shown = no;
    v.NewInqNo(shown);  // a number already on the slip stays
    QCOMPARE(shown, no);
    const QString main = v.NewMainInqNo();
    QCOMPARE(main, QStringLiteral("0030000000001"));  // its own counter
    // Numbers under a main number go on from it: main is 1, so the first is 2 and the next 3. The
    // last one given out is remembered between calls.
    QCOMPARE(v.NewSubInqNo(main), QStringLiteral("0030000000002"));
    QCOMPARE(v.NewSubInqNo(main), QStringLiteral("0030000000003"));
}

void TstOutsideDb::slipValuesAndCodes() {
    SHOP_TEST_DB(db);
    auto& cn = db->connection();
    // Store 000 holds the values common to all shops. Shop 001 gets no row of its own here, so
    // everything read for it below comes from this one.
    cn.Execute("INSERT INTO MSLIPVAL (SV_STORE_CD, SV_TAX_RATE, SV_RECEPT_KBN, SV_AZUKARI_KBN, SV_HANBAI_KBN_DEF, "
               "SV_TANTOU_KBN, SV_PRINT_KBN, SV_MAKER_TORI_FRM_CD, SV_SMALL_GOODS_MODE) "
               "VALUES ('000', 0.08, 1, 2, 3, 0, 0, '9999999999999', 1)");
    cn.Execute("INSERT INTO MSLIPVAL (SV_STORE_CD, SV_TAX_RATE, SV_AZUKARI_KBN) VALUES ('002', 0.10, 1)");
    SysValues common(db->connectionString(), "001");
    // The values are read here in one go; the getters below are asked only after it.
    common.LoadValues();
    QCOMPARE(common.TaxRate(), 0.08);
    QCOMPARE(common.ReceptKbn(), 1);
    QCOMPARE(common.AzukariKbn(), 2);
    QCOMPARE(common.HanbaiKbnDef(), 3);
    QCOMPARE(common.TantouKbn(), 0);
    QCOMPARE(common.PrintKbn(), 0);
    QCOMPARE(common.MakerToriFrmCd(), QStringLiteral("9999999999999"));
    QCOMPARE(common.SmallGoodsMode(), 1);
    SysValues own(db->connectionString(), "002");
    own.LoadValues();
    QCOMPARE(own.TaxRate(), 0.10);
    QCOMPARE(own.AzukariKbn(), 1);
    // The common row has 0 in this column, yet the answer is 1. A shop's own row replaces the
    // common row as a whole, and a column left empty in it takes the built-in default, not the
    // common value.
    QCOMPARE(own.PrintKbn(), 1);  // not in its row: the default

    struct Case { const char* gyoumu; const char* meisai; const char* tori; };
    // The result depends on both codes: 01 gives 01, 06, 02 and 07 under 01, 05, 02 and 06. Codes
    // such as 51, 61, 62 and 71 give themselves.
    const Case cases[] = {{"01", "01", "01"}, {"01", "11", "01"}, {"03", "02", "01"}, {"23", "05", "01"},
                          {"05", "01", "06"}, {"02", "01", "02"}, {"04", "71", "71"}, {"01", "61", "61"},
                          {"01", "51", "51"}, {"06", "01", "07"}, {"01", "62", "62"}};
    for (const Case& c : cases) {
        QString name;
        own.CodeName(c.gyoumu, c.meisai, name);
        QCOMPARE(name, QString::fromLatin1(c.tori));
    }
    // A delivery carries its order's payments as 81-89 under the cash
    // transaction code; a return turns them back into the kinds paid in.
    struct Conv { const char* gyoumu; const char* meisai; const char* out; const char* tori; };
    // Under 03 and 23 the codes 71-79 go up by ten, and under 05 81-89 come down by ten. Codes
    // outside those ranges pass unchanged, and so does everything listed under 01, 02 and 06. An
    // 81 under 03 stays 81, so converting a code a second time does not move it again.
    const Conv convs[] = {{"05", "03", "03", "06"}, {"03", "01", "01", "01"}, {"03", "71", "81", "71"},
                          {"03", "72", "82", "71"}, {"23", "79", "89", "71"}, {"03", "81", "81", "71"},
                          {"23", "61", "61", "61"}, {"03", "91", "91", "71"}, {"03", "62", "62", "62"},
                          {"05", "81", "71", "71"}, {"05", "82", "72", "71"}, {"05", "89", "79", "71"},
                          {"05", "71", "71", "71"}, {"05", "91", "91", "71"}, {"01", "71", "71", "71"},
                          {"02", "81", "81", "71"}, {"06", "71", "71", "71"}};
    for (const Conv& c : convs) {
        QString out, name;
        own.ConvMeisaiCd(c.gyoumu, c.meisai, 0, 0, out);
        QVERIFY2(out == QLatin1String(c.out), qPrintable(QStringLiteral("%1 %2 -> %3").arg(c.gyoumu, c.meisai, out)));
        // Asked with the converted code: a carried 81 still leads to 71, the same as the 71 it
        // came from.
        own.CodeName(c.gyoumu, out, name);
        QCOMPARE(name, QString::fromLatin1(c.tori));
    }
    // Every carried code of a delivery's range, the last included, becomes
    // its 8x code, and a return turns each back.
    for (const char* gyoumu : {"03", "23"})
        for (int code = 71; code <= 79; ++code) {
            QString out, back;
            own.ConvMeisaiCd(QLatin1String(gyoumu), QString::number(code), 0, 0, out);
            QVERIFY2(out == QString::number(code + 10), qPrintable(QStringLiteral("%1 %2 -> %3").arg(QLatin1String(gyoumu)).arg(code).arg(out)));
            // The way back is taken from the converted code, so a pair that lost its difference at
            // either end of the range would not return to its own number.
            own.ConvMeisaiCd(QStringLiteral("05"), out, 0, 0, back);
            QCOMPARE(back, QString::number(code));
        }
}

void TstOutsideDb::systemParameters() {
    SHOP_TEST_DB(db);
    db->connection().Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (1090, 'x', '1')");
    db->connection().Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (7050, 'x', ' 005 ')");
    SysCommon::SysCommonC2 parm(db->connectionString());
    // The constructor connects at once and does not raise; whether it succeeded is read from
    // ErrFlag.
    QCOMPARE(parm.ErrFlag(), qint16(0));
    QCOMPARE(parm.GetSysParm(1090), 0);
    QCOMPARE(parm.NAIYO(), QStringLiteral("1"));
    QCOMPARE(parm.GetSysParm(7050), 0);
    QCOMPARE(parm.NAIYO(), QStringLiteral(" 005 "));  // as stored, not trimmed
    QCOMPARE(parm.GetSysParm(1234), 1);
    // A number that is not there answers 1 and empties NAIYO, so the value of the reading before
    // cannot be taken for this one's.
    QCOMPARE(parm.NAIYO(), QString());

    // Port 1 of the local machine stands for a server that cannot be reached, and the short
    // connect time-out bounds the wait. The failure shows as -1 in ErrFlag and from each reading,
    // not as an exception.
    SysCommon::SysCommonC2 nowhere(QStringLiteral("Provider=PostgreSQL;host=127.0.0.1 port=1 dbname=none connect_timeout=2"));
    QCOMPARE(nowhere.ErrFlag(), qint16(-1));
    QCOMPARE(nowhere.GetSysParm(1090), -1);

    // The raising form answers as the other, and raises the error that ended
    // the reading.
    QCOMPARE(parm.GetSysParmOrRaise(1090), 0);
    QCOMPARE(parm.GetSysParmOrRaise(1234), 1);
    // Dropped through the test's own connection: parm still has its database but can no longer
    // read the table, a failure of the reading rather than of the connecting.
    db->connection().Execute("DROP TABLE GSYSPARM");
    try {
        parm.GetSysParmOrRaise(1090);
        QFAIL("unreadable parameters did not raise");
    } catch (const Platform::ComError& e) {
        // The error raised is the one kept in LastError, so a caller may use either and gets the
        // same text.
        QVERIFY(parm.LastError());
        QCOMPARE(e.Description(), parm.LastError()->Description());
    }
    // GetSysParmOrRaise goes through the virtual GetSysParm. This one fails with -1 and records no
    // error while doing so; the raising form must raise even then, and not return the -1.
    struct NoDatabase : SysCommon::SysCommonC2 {
        NoDatabase() : SysCommonC2(QString()) {}
        int GetSysParm(qint16) override { return -1; }
    } none;
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, none.GetSysParmOrRaise(1090));
}

void TstOutsideDb::masterReaders() {
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, /*demo*/ true);
    // No database comes back for an engine that is not set up on this machine; the row is then
    // skipped.
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    const QString cs = db->connectionString();

    MasterLibC2 store(cs);
    QCOMPARE(store.DBStatus(), qint16(0));
    // A code typed short: "1" finds store 001. It goes in as a variable because GetMSTORE is given
    // one and not a literal.
    QString code = "1";
    QCOMPARE(store.GetMSTORE(code), 0);
    QCOMPARE(store.STORE_CD(), QStringLiteral("001"));
    QCOMPARE(store.STORE_NM(), QStringLiteral("新宿本店"));
    QCOMPARE(store.CUSTOM_KBN(), QStringLiteral("1"));
    code = "999";
    QCOMPARE(store.GetMSTORE(code), 1);
    // A failed look-up clears the fields, so the name of the store read before does not remain on
    // view.
    QCOMPARE(store.STORE_NM(), QString());

    // The function stands for the user at the pick list: it answers the index of the chosen row,
    // counted from 0, or -1 for none. The pattern has to match a whole row, so it finds the one
    // that begins with code 002 and a blank. SetPickList returns the function it replaces.
    auto previous = SetPickList([](const QString& title, const QStringList& rows) {
        return title == QStringLiteral("店舗選択") ? static_cast<int>(rows.indexOf(QRegularExpression("002 .*"))) : -1;
    });
    QCOMPARE(store.GetMSTORE_List(), 0);
    QCOMPARE(store.STORE_NM(), QStringLiteral("吉祥寺店"));
    SetPickList([](const QString&, const QStringList&) { return -1; });
    // Leaving the list without a choice answers 1, the same as a code that is not found.
    QCOMPARE(store.GetMSTORE_List(), 1);
    // The function set is shared by all readers, so it is put back before the next part of the
    // test and for the tests after it.
    SetPickList(previous);

    MasterLibC5 item(cs);
    QCOMPARE(item.GetMITEMCD("4"), 0);
    QCOMPARE(item.ITEM_NM(), QStringLiteral("補聴器"));
    QCOMPARE(item.GetMITEMCD("010"), 0);
    QCOMPARE(item.INV_MANAGE(), QStringLiteral("0"));
    QCOMPARE(item.GetMITEMCD("099"), 1);

    MasterLibC6 list(cs);
    QCOMPARE(list.GetDETAIL(36, 2), 0);
    QCOMPARE(list.D_DETAIL_NM(), QStringLiteral("紹介"));
    // The detail number may come as a number or as text; a text that is no number, such as "x"
    // below, reads as not found and does not raise.
    QCOMPARE(list.GetDETAIL(36, "3"), 0);
    QCOMPARE(list.D_DETAIL_NM(), QStringLiteral("チラシ"));
    QCOMPARE(list.GetDETAIL(36, 9), 1);
    QCOMPARE(list.GetDETAIL(36, "x"), 1);
    QCOMPARE(list.GetDETAIL_All(43), 0);
    QCOMPARE(list.DetailCount(), 4);
    // Details are counted from 1, not 0. Past the last one the answer is a null value and no
    // error, so a caller may go on until it meets one.
    QCOMPARE(list.DetailNumber(1).toInt(), 1);
    QCOMPARE(list.DetailName(4).toString(), QStringLiteral("処方"));
    QVERIFY(list.DetailName(5).isNull());
    QCOMPARE(list.GetDETAIL_All(999), 1);
    QCOMPARE(list.GetDEFINE(14), 0);
    QCOMPARE(list.H_ZOKUSEI(), 5);
    QCOMPARE(list.H_ITEM_USE(), 1);
    QCOMPARE(list.H_ITEM_NM(), QStringLiteral("最終点検日"));
    QCOMPARE(list.GetDEFINE(28), -1);
    // A GetDEFINE that fails resets what the one before had read: the 5 above is back to 0.
    QCOMPARE(list.H_ZOKUSEI(), 0);

    MasterLibC1 goods(cs);
    QString g = "2000000000017";
    QCOMPARE(goods.GetMGOODS(g), 0);
    QCOMPARE(goods.DAI_BUNRUI_CD(), QStringLiteral("002"));
    QCOMPARE(goods.KOURI_PRC(), QStringLiteral("12000"));
    QCOMPARE(goods.FUKA1_FLG(), QStringLiteral("1"));
    g = "0000000000000";
    QCOMPARE(goods.GetMGOODS(g), 1);
    previous = SetPickList([](const QString&, const QStringList& rows) {
        // Goods no longer sold are not offered.
        return rows.size() == 2 ? 1 : -1;
    });
    QString itemCode = "001";
    QCOMPARE(goods.GetMGOODS_List(itemCode), 0);
    QCOMPARE(goods.GOODS_CD(), QStringLiteral("1000000000028"));
    SetPickList(previous);

    MasterLibC2 unreachable(QStringLiteral("Provider=PostgreSQL;host=127.0.0.1 port=1 dbname=none connect_timeout=2"));
    // Like SysCommonC2, the reader keeps a failed connection as a status, and a later reading
    // answers -1, which differs from the 1 of a code not found.
    QCOMPARE(unreachable.DBStatus(), qint16(-1));
    code = "001";
    QCOMPARE(unreachable.GetMSTORE(code), -1);
}

void TstOutsideDb::settingsNameTheShopDatabase() {
    auto db = ShopTest::TestDb::sqlite(true);
    // Two connection strings are set and area chooses between them. The second names a file that
    // does not exist; it is only compared as text below and never opened here.
    ShopTest::TestSettings settings(db->connectionString(), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/x.db"),
                                    QStringLiteral("1"), QStringLiteral("000001"), QStringLiteral("002"));
    QCOMPARE(ShopConnectionString(), db->connectionString());
    QCOMPARE(TerminalShopCode(), QStringLiteral("002"));
    SysCommon::SysCommonC2 parm;  // from the settings
    QCOMPARE(parm.GetSysParm(1110), 0);
    QCOMPARE(parm.NAIYO(), QStringLiteral("001"));
    // Without arguments the database and the shop come from the settings, so the number begins
    // with the terminal's shop, 002.
    SysValues v;
    QString no;
    v.NewInqNo(no);
    QVERIFY(no.startsWith(QStringLiteral("002")));
    // With no shop code set for the terminal, the code comes from the parameter table instead, so
    // this path needs a database that can be read.
    settings.set("termcd", "");
    QCOMPARE(TerminalShopCode(), QStringLiteral("001"));  // parameter 1110
    settings.set("area", "2");
    QCOMPARE(ShopConnectionString(), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/x.db"));
}

// The reception of a number read, and brought up to date by a slip and by
// a registration; a number no reception holds reads as none and changes
// nothing.
void TstOutsideDb::receptionRecord() {
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, /*demo*/ true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    Ado::Connection& cn = db->connection();
    // The one row of the table, which is why the queries further down need no WHERE. RC_CM_UNIQUE
    // is left out, so the reception starts without a customer.
    cn.Execute("INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_RSV_FLG, RC_PROC_KBN, RC_KNAME, RC_NAME, RC_SEX, "
               "RC_BIRTHDAY, RC_TEL, RC_RSV_CLARK, RC_TRANSE_FLG) VALUES ('1000000000001', '001', 2, 1, 'ﾐﾅﾐ', "
               "'南', 2, '1980/05/05', '03-1111-2222', '0000002', 0)");
    // Joins the row into one line for comparing, empty columns included, so that each case also
    // shows the columns it must leave alone.
    const auto row = [&cn] {
        Ado::Recordset rs = cn.Query("SELECT RC_CM_UNIQUE, RC_PROC_KBN, RC_KNAME, RC_NAME, RC_SEX, RC_AGE, RC_TEL, "
                                     "RC_TEL_4, RC_CONNECT_TEL, RC_BIRTHDAY FROM URECEPT");
        QStringList cols;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cols << rs.Fields(i).Text().trimmed();
        return cols.join(u'|');
    };

    ReceptionVisitor v;
    // The number is matched without the blanks around it.
    QCOMPARE(ReadReception(QStringLiteral(" 1000000000001 "), v, &cn), 0);
    QCOMPARE(QStringList({v.KanaName, v.KanjiName, QString::number(v.Sex), v.BirthDay, v.HomeTel, v.Staff()}),
             (QStringList{"ﾐﾅﾐ", "南", "2", "1980/05/05", "03-1111-2222", "0000002"}));
    // A reception not yet tied to a customer reads as a null key, which is not the same as a key
    // of 0.
    QVERIFY(v.UniqueKey.isNull());
    QCOMPARE(ReadReception(QStringLiteral("1000000000002"), v, &cn), 1);
    QCOMPARE(ReadReception(QString(), v, &cn), 1);

    struct Case {
        const char* name;
        Common::CustomerKey key;
        const char* inqNo;
        long changed;
        const char* after;
    };
    // The cases run in this order on the same row, each from what the one before left. A visitor
    // without a key changes name and telephone but leaves the second column at 1. A key of 900001
    // is written and turns it to 2; a key of 0 then changes neither. RC_TEL_4 holds the last four
    // digits of the telephone, 3333, and the birthday stays, as the slip hands over none.
    const Case cases[] = {
        {"another number", Common::CustomerKey(900001), "0010000000001", 0,
         "|1|ﾐﾅﾐ|南|2||03-1111-2222|||1980/05/05"},
        {"visitor", Common::CustomerKey(), "1000000000001", 1,
         "|1|ﾐﾅﾐ ﾊﾙｺ|南　春子|2|45|03-1111-3333|3333|090-1|1980/05/05"},
        {"registered customer", Common::CustomerKey(900001), "1000000000001", 1,
         "900001|2|ﾐﾅﾐ ﾊﾙｺ|南　春子|2|45|03-1111-3333|3333|090-1|1980/05/05"},
        {"key 0 keeps the link", Common::CustomerKey(0), "1000000000001", 1,
         "900001|2|ﾐﾅﾐ ﾊﾙｺ|南　春子|2|45|03-1111-3333|3333|090-1|1980/05/05"},
    };
    for (const Case& c : cases) {
        SlipCustomer slip;
        slip.InqNo = QString::fromLatin1(c.inqNo);
        slip.CubsUniqKey = c.key;
        slip.KanaName = QStringLiteral("ﾐﾅﾐ ﾊﾙｺ");
        slip.KanjiName = QStringLiteral("南　春子");
        slip.Sex = 2;
        slip.Age = 45;
        slip.HomeTelNo = QStringLiteral("03-1111-3333");
        slip.RenrakuTelNo = QStringLiteral("090-1");
        // The count of rows changed is how a caller learns that no reception has the number: 0
        // rows and no error.
        QCOMPARE(cn.Execute(SlipReceptionUpdateText(slip)), c.changed);
        QVERIFY2(row() == QString::fromUtf8(c.after), c.name);
    }

    // A kana longer than the reception's column (a slip's kana takes 60
    // bytes) is cut to it on its half-width form, never between a kana and
    // its voicing mark; one that fits goes as it is.
    const QString a = QStringLiteral("ｱ");
    // The column takes 40 half-width characters. In the first case the 40th is ｶ and the 41st its
    // mark, so the cut falls back to 39. In the second, 38 and the two of ｶﾞ make exactly 40. The
    // third is 30 characters either way and fits, so it is stored in full width as given.
    const struct {
        QString kana, stored;
    } kanas[] = {
        {a.repeated(39) + QStringLiteral("ｶﾞ") + QStringLiteral("ｷ").repeated(19), a.repeated(39)},
        {a.repeated(38) + QStringLiteral("ガギグ"), a.repeated(38) + QStringLiteral("ｶﾞ")},
        {QStringLiteral("アイウエオ").repeated(6), QStringLiteral("アイウエオ").repeated(6)},
    };
    for (const auto& k : kanas) {
        SlipCustomer slip;
        slip.InqNo = QStringLiteral("1000000000001");
        slip.KanaName = k.kana;
        QCOMPARE(cn.Execute(SlipReceptionUpdateText(slip)), 1L);
        QCOMPARE(cn.Query("SELECT RC_KNAME FROM URECEPT").Fields(0).Text(), k.stored);
        RegisteredCustomer reg;
        reg.SlipNo = slip.InqNo;
        reg.UniqueKey = Common::CustomerKey(900001);
        // The added blank must make no difference: the registration has to store the same text as
        // the slip did.
        reg.KanaName = k.kana + QStringLiteral(" ");
        QCOMPARE(cn.Execute(RegisteredReceptionUpdateText(reg)), 1L);
        QCOMPARE(cn.Query("SELECT RC_KNAME FROM URECEPT").Fields(0).Text(), k.stored);
    }

    RegisteredCustomer reg;
    reg.SlipNo = QStringLiteral("1000000000001");
    reg.UniqueKey = Common::CustomerKey(900002);
    reg.CustomerNo = QStringLiteral("000000900002");
    reg.KanaName = QStringLiteral("ﾀﾅｶ ﾊﾅｺ");
    reg.KanjiName = QStringLiteral("田中　花子");
    reg.Sex = 2;
    reg.BirthDay = QStringLiteral("1962/09/30");
    reg.Age = QStringLiteral("64");
    reg.HomeTel = QStringLiteral("03-3350-1234");
    QCOMPARE(cn.Execute(RegisteredReceptionUpdateText(reg)), 1L);
    // The registration replaces the link to the customer, 900001 by 900002, and unlike the slip it
    // also writes the birthday. The four digits 1234 again follow from the telephone number.
    QCOMPARE(row(), QStringLiteral("900002|2|ﾀﾅｶ ﾊﾅｺ|田中　花子|2|64|03-3350-1234|1234||1962/09/30"));
    QCOMPARE(ReadReception(QStringLiteral("1000000000001"), v, &cn), 0);
    QCOMPARE(v.UniqueKey.value(), 900002LL);
}

QTEST_MAIN(TstOutsideDb)
#include "tst_outside_db.moc"

// The shared tables are made where they are missing and kept where they
// stand; a read of them that fails for another cause (here a time-out
// behind another terminal's lock) is reported as that cause, never taken
// for a missing table.
void TstOutsideDb::sharedTablesReportTheRealFailure() {
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, /*demo*/ false);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    const QString cs = db->connectionString();
    auto cn = OpenConnection(cs);
    EnsureSharedTables(*cn);
    cn->Execute(QStringLiteral("INSERT INTO GSAIBAN (SAIBAN_KBN, SAIBAN_KEY, SAIBAN_NO) VALUES ('K', 'K', 7)"));
    // The second call finds the tables standing. The row put in between would be gone if it made
    // them anew.
    EnsureSharedTables(*cn);
    QCOMPARE(cn->Query(QStringLiteral("SELECT SAIBAN_NO FROM GSAIBAN")).Fields(0).Text(), QStringLiteral("7"));
    if (engine != QLatin1String("pg")) return;  // a SQLite reader is never held up by a writer
    auto other = OpenConnection(cs);
    other->BeginTrans();
    // This mode shuts out plain reads as well, so even a SELECT that only looks whether the table
    // is there has to wait.
    other->ExecuteNative(QStringLiteral("LOCK TABLE greclock IN ACCESS EXCLUSIVE MODE"));
    // One second, set after the tables are made, so that only the held-up read runs into it.
    cn->CommandTimeout = 1;
    try {
        EnsureSharedTables(*cn);
        QFAIL("a read held up past its time-out passed for a missing table");
    } catch (const Platform::ComError&) {
        QVERIFY(cn->errors().Count() > 0);
        // HYT00 is the state for an expired time-out. Finding it first in the connection's errors
        // shows that the cause came through as it was, with no attempt to create the table put in
        // its place.
        QCOMPARE(cn->errors().Item(0).SQLState, QStringLiteral("HYT00"));
    }
    // Lets go of the table lock, which PostgreSQL keeps until the transaction ends.
    other->RollbackTrans();
}
