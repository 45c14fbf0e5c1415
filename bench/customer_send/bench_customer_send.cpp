// The daily send of changed customers from a shop to head office, against
// a bulk copy of the same rows.
//
//   bench_customer_send [customers]   default 10000; SQLite files always,
//                                     PostgreSQL when SHOP_TEST_PG is set
//
// Every customer (the sample customer of the writer tests: 17 rows, and a
// row in each of the five further tables) is saved at the shop with its
// queue row, then:
//   send   CustSendC1::DailySend: one pair of transactions per customer,
//          one procedure call per row, the queue row marked at the shop;
//   bulk   the same rows of every customer table read from the shop and
//          written into the head-office tables in one transaction, one plain
//          insert per row, without procedures, clearing or marking.
// Both start from an empty head office.

#include "Ado.h"
#include "CustSendC1.h"
#include "CustUpdateC3.h"
#include "Exchange.h"
#include "SampleCustomer.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 kFirstKey = 1000000;
const char* const kTables[] = {"CBASE", "CGLASBS", "CGLASDTL", "CCNTBS", "CCNTDTL", "CHOCHOBS", "CHOCHODTL", "CSALE",
                               "CSYOKN", "CCOTH",   "CHELP",    "CHOLE",  "COTHER",  "CSHAPE",   "CMENTE_T"};

[[noreturn]] void fail(const char* engine, const QString& what)
{
    std::fprintf(stderr, "%s: %s\n", engine, qPrintable(what));
    std::exit(1);
}

long fill(const char* engine, ShopTest::TestDb& shop, int customers)
{
    Ado::Connection& cn = shop.connection();
    CustUpdateLib::CustUpdateC3 writer;
    writer.setDBCon(&cn);
    for (int i = 0; i < customers; ++i) {
        const qint64 key = kFirstKey + i;
        SampleCustomer::Customer c = SampleCustomer::Make(key, i + 1, QStringLiteral("001"));
        c.base.Set(QStringLiteral("CUBS_JPG_PATH"), QString());
        if (SampleCustomer::Queue(writer, c) != 0)
            fail(engine, QStringLiteral("queue of customer %1").arg(key));
        CustUpdateLib::MenteData m;
        m.StoreCd = QStringLiteral("001");
        m.HtKbn = QStringLiteral("2");
        m.UniqueKey = QString::number(key);
        m.KBN = QStringLiteral("1");
        m.TranseFlg = QStringLiteral("0");
        m.UpdFlg = QStringLiteral("0");
        writer.SetMENTEData(m);
        cn.BeginTrans();
        writer.Execute(QString::number(key));
        for (const char* t : {"CCOTH", "CHELP", "CHOLE", "COTHER", "CSHAPE"}) {
            const QStringList cols = ShopSchema::Columns(QLatin1String(t));
            cn.Execute(QStringLiteral("Insert Into %1 (%2, %3, %4) Values ('001', %5, 1)")
                           .arg(QLatin1String(t), cols.at(0), cols.at(1), cols.at(2), Ado::Sql::Integer(key)));
        }
        cn.CommitTrans();
    }
    long rows = 0;
    for (const char* t : kTables)
        rows += shop.count(QLatin1String(t));
    return rows;
}

double bulk(ShopTest::TestDb& shop, Ado::Connection& ho)
{
    QElapsedTimer t;
    t.start();
    ho.BeginTrans();
    for (const char* table : kTables) {
        const QStringList& cols = ShopSchema::Columns(QLatin1String(table));
        const QString head = QStringLiteral("Insert Into %1 (%2) Values (").arg(QLatin1String(table), cols.join(QLatin1Char(',')));
        Ado::Recordset rs = shop.connection().Query(QStringLiteral("Select * From ") + QLatin1String(table));
        while (!rs.Eof()) {
            QStringList v;
            for (int i = 0; i < rs.FieldCount(); ++i)
                v << Ado::Sql::Value(rs.Fields(i).Value());
            ho.Execute(head + v.join(QLatin1Char(',')) + QLatin1Char(')'));
            rs.MoveNext();
        }
        rs.Close();
    }
    ho.CommitTrans();
    return t.elapsed() / 1000.0;
}

void run(const char* engine, std::unique_ptr<ShopTest::TestDb> shop, std::unique_ptr<ShopTest::TestDb> ho, int customers)
{
    ShopTest::TestSettings settings(shop->connectionString(), ho->connectionString());
    Platform::ScriptedMessageService msgs;
    ho->connection().Execute(QStringLiteral("Insert Into MSTORE (STORE_CD, CUSTOM_KBN) Values ('001', '1')"));
    shop->connection().Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (1150, '1')"));
    QElapsedTimer t;
    t.start();
    const long rows = fill(engine, *shop, customers);
    const double fillS = t.elapsed() / 1000.0;

    t.start();
    qint16 rc = 0;
    {
        CustSendLib::CustSendC1 c1;
        if (c1.Connect_Status() != 0)
            fail(engine, QStringLiteral("no connection"));
        rc = c1.DailySend();
    }
    const double sendS = t.elapsed() / 1000.0;
    if (rc != 0 || msgs.Count() != 0)
        fail(engine, QStringLiteral("the send failed"));
    if (ho->count(QStringLiteral("CBASE")) != customers)
        fail(engine, QStringLiteral("head office holds %1 customers").arg(ho->count(QStringLiteral("CBASE"))));

    ho->reset();
    const double bulkS = bulk(*shop, ho->connection());
    std::printf("%-10s customers=%d rows=%ld  saved at the shop %7.1f s  send %7.1f s (%5.2f ms/customer)  "
                "bulk copy %6.1f s  send / bulk %5.1f\n",
                engine, customers, rows, fillS, sendS, sendS * 1000.0 / customers, bulkS, sendS / bulkS);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int customers = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (customers <= 0) {
        std::fprintf(stderr, "usage: bench_customer_send [customers]\n");
        return 2;
    }
    run("sqlite", ShopTest::TestDb::sqlite(), ShopTest::TestDb::sqlite(), customers);
    auto shop = ShopTest::TestDb::postgres();
    auto ho = ShopTest::TestDb::postgres();
    if (shop && ho)
        run("postgres", std::move(shop), std::move(ho), customers);
    else
        std::printf("postgres   skipped: SHOP_TEST_PG is not set\n");
    return 0;
}
