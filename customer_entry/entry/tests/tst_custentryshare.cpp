// The head-office picture share of the customer screens' settings: named
// after the server of the screens' own connection, so that it is always a
// share of a server.

#include "CustEntryC1.h"
#include "CustEntryC3.h"

#include "Ado.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QtTest>

using namespace CustEntryLib;

class tst_CustEntryShare : public QObject {
    Q_OBJECT
private slots:
    void thePictureShareIsNamedAfterTheServerOfTheConnection_data() { ShopTest::addEngineRows(); }
    void thePictureShareIsNamedAfterTheServerOfTheConnection();
};

void tst_CustEntryShare::thePictureShareIsNamedAfterTheServerOfTheConnection()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString());
    db->connection().Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (2120, ") +
                             Ado::Sql::Text(QStringLiteral("PICT")) + QStringLiteral(")"));
    Platform::ScriptedMessageService msgs;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QVERIFY(entry.START_FLG());
    const QString server = Ado::ServerName(db->connectionString());
    QVERIFY(!server.isEmpty());
    QCOMPARE(entry.ServerName(), server);
    QVERIFY(!entry.Module().puob_SysParm->HonbuJpegPath().startsWith(QStringLiteral("\\\\\\")));
    QCOMPARE(entry.Module().puob_SysParm->HonbuJpegPath(),
             QStringLiteral("\\\\") + server + QStringLiteral("\\PICT\\JPG\\"));
    QCOMPARE(msgs.Count(), 0);
}

QTEST_MAIN(tst_CustEntryShare)
#include "tst_custentryshare.moc"
