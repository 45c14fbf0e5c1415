// A program's start: the connection by the area rule, the terminal code and
// the business date, the connection message when the settings or the
// database fail, and a second instance that ends at once.

#include "Clock.h"
#include "Guard.h"
#include "ProgramStart.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QtTest>

using namespace Runtime;

class tst_ProgramStart : public QObject {
    Q_OBJECT

private slots:
    void startsWithConnectionTerminalAndBusinessDate();
    void missingSettingsShowTheConnectionMessage_data();
    void missingSettingsShowTheConnectionMessage();
};

void tst_ProgramStart::startsWithConnectionTerminalAndBusinessDate()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), {}, QStringLiteral("1"), QStringLiteral("000001"),
                                    QStringLiteral("007"));
    settings.set(QStringLiteral("DupAPI"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Common::Clock::Set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));

    ProgramSpec spec;
    spec.name = QStringLiteral("StartTest%1").arg(QCoreApplication::applicationPid());
    spec.source = QStringLiteral("StartTest");
    ProgramContext first;
    QCOMPARE(StartProgram(spec, first), StartResult::Started);
    QVERIFY(first.connection && first.connection->State() == Ado::adStateOpen);
    QCOMPARE(first.termcd, QStringLiteral("007"));
    QCOMPARE(first.businessDate, QDate(2026, 4, 1));

    // A second start of the same program ends without a screen or message.
    ProgramContext second;
    QCOMPARE(StartProgram(spec, second), StartResult::SecondInstance);
    QVERIFY(!second.connection);
    QCOMPARE(msgs.Count(), 0);
    Common::Clock::Reset();
}

void tst_ProgramStart::missingSettingsShowTheConnectionMessage_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("dbparmc");
    QTest::newRow("no area") << QString() << QStringLiteral("/nonexistent/x.db");
    QTest::newRow("no connection string") << QStringLiteral("1") << QString();
    QTest::newRow("database refuses") << QStringLiteral("1") << QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db");
}

void tst_ProgramStart::missingSettingsShowTheConnectionMessage()
{
    QFETCH(QString, area);
    QFETCH(QString, dbparmc);
    ShopTest::TestSettings settings(dbparmc, {}, area);
    if (area.isEmpty())
        settings.remove(QStringLiteral("area"));
    Platform::ScriptedMessageService msgs;
    ProgramSpec spec;
    spec.name = QStringLiteral("NoDbTest%1").arg(QCoreApplication::applicationPid());
    spec.source = QStringLiteral("NoDbTest");
    spec.singleInstance = false;
    ProgramContext cx;
    QCOMPARE(StartProgram(spec, cx), StartResult::NoConnection);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11002")});
    QVERIFY2(msgs.Last().text.contains(QStringLiteral("データベースの初期化（接続）に失敗しました。")),
             qPrintable(msgs.Last().text));
}

QTEST_MAIN(tst_ProgramStart)
#include "tst_programstart.moc"
