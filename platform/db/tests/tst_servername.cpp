// The server a connection string names: what the shares of that server are
// named after.

#include "Ado.h"

#include <QSysInfo>
#include <QtTest>

class tst_ServerName : public QObject {
    Q_OBJECT
private slots:
    void serverOfEachKindOfConnectionString_data();
    void serverOfEachKindOfConnectionString();
};

namespace {
const QString kThisMachine = QStringLiteral("<this machine>");
}

void tst_ServerName::serverOfEachKindOfConnectionString_data()
{
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<QString>("server");
    QTest::newRow("libpq host") << "Provider=PostgreSQL;host=head-office port=5432 dbname=honbu user=clerk"
                                << "head-office";
    QTest::newRow("ADO spelling") << "Provider=PostgreSQL;Data Source=HQSRV;Initial Catalog=honbu" << "HQSRV";
    QTest::newRow("quoted") << "Provider=PostgreSQL;host='head office' dbname=honbu" << "head office";
    QTest::newRow("list of hosts") << "Provider=PostgreSQL;host=hq1,hq2 port=5432,5433" << "hq1";
    QTest::newRow("host address") << "Provider=PostgreSQL;hostaddr=10.0.0.5 dbname=honbu" << "10.0.0.5";
    QTest::newRow("URI") << "Provider=PostgreSQL;postgresql://hq.example:5432/honbu" << "hq.example";
    QTest::newRow("socket folder") << "Provider=PostgreSQL;host=/run/postgresql dbname=honbu" << kThisMachine;
    QTest::newRow("no host") << "Provider=PostgreSQL;dbname=honbu" << kThisMachine;
    QTest::newRow("SQLite file") << "Provider=SQLite;Data Source=/var/shop/honbu.db" << kThisMachine;
    QTest::newRow("plain path") << "/var/shop/honbu.db" << kThisMachine;
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unknown provider") << "Provider=Oracle;Data Source=HQSRV" << "";
}

void tst_ServerName::serverOfEachKindOfConnectionString()
{
    QFETCH(QString, connectionString);
    QFETCH(QString, server);
    if (server == kThisMachine)
        server = QSysInfo::machineHostName().isEmpty() ? QStringLiteral("localhost") : QSysInfo::machineHostName();
    QCOMPARE(Ado::ServerName(connectionString), server);
}

QTEST_GUILESS_MAIN(tst_ServerName)
#include "tst_servername.moc"
