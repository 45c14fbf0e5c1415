// Writing and reading back whole customers: each customer is saved as the
// registration screen saves it (the save statement queue filled row by row,
// then Execute in one transaction of its own) and then read back by the
// customer reader, every table of it.
//
//   bench_customer_io [customers]    default 10000; SQLite file always,
//                                    PostgreSQL when SHOP_TEST_PG is set
//
// A customer is the base row, two eyeglass examinations with two
// prescription lines each, one contact-lens examination with one line, one
// hearing-aid record with one audiogram line, five purchase lines and a
// comment: 17 rows.

#include "Ado.h"
#include "CustLookupC1.h"
#include "CustUpdateC3.h"
#include "SampleCustomer.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 kFirstKey = 1000000;

int rowsOf(const SampleCustomer::Customer& c)
{
    return 1 + int(c.glassBase.size() + c.glassDtl.size() + c.contactBase.size() + c.contactDtl.size()
                   + c.hochoBase.size() + c.hochoDtl.size() + c.sale.size()) + (c.comment.trimmed().isEmpty() ? 0 : 1);
}

[[noreturn]] void fail(const char* engine, const QString& what)
{
    std::fprintf(stderr, "%s: %s\n", engine, qPrintable(what));
    std::exit(1);
}

void run(const char* engine, ShopTest::TestDb& db, int customers)
{
    ShopTest::TestSettings settings(db.connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db.connection();

    // Write: one save per customer, as a new registration.
    CustUpdateLib::CustUpdateC3 writer;
    if (writer.DBStatus() != CustUpdateLib::emDbNomal)
        fail(engine, QStringLiteral("writer without a connection: ") + writer.DBStatusString());
    writer.setDBCon(&cn);
    writer.setSyoriKBN(0);
    long rows = 0;
    double makeMs = 0, writeMs = 0;
    QElapsedTimer t;
    for (int i = 0; i < customers; ++i) {
        t.start();
        const SampleCustomer::Customer c = SampleCustomer::Make(kFirstKey + i, i + 1);
        makeMs += t.nsecsElapsed() / 1e6;
        rows += rowsOf(c);
        t.start();
        if (SampleCustomer::Queue(writer, c) != 0)
            fail(engine, QStringLiteral("a builder failed for customer %1").arg(i + 1));
        cn.BeginTrans();
        writer.Execute(c.base.UniqueKey());
        cn.CommitTrans();
        writeMs += t.nsecsElapsed() / 1e6;
    }

    // Read back: every read of the reader, the rows taken over.
    using namespace CustLookupLib;
    CustLookupC1 reader;
    if (reader.DBStatus() != emDbNomal)
        fail(engine, QStringLiteral("reader without a connection: ") + reader.DBStatusString());
    long rowsRead = 0;
    t.start();
    for (int i = 0; i < customers; ++i) {
        const QString key = QString::number(kFirstKey + i);
        bool ok = reader.GetBaseData(key) == emRetSuccess && reader.GetGlBaseData(key) == emRetSuccess
            && reader.GetGlDtlData(key) == emRetSuccess && reader.GetCnBaseData(key) == emRetSuccess
            && reader.GetCnDtlData(key) == emRetSuccess && reader.GetHoBaseData(key) == emRetSuccess
            && reader.GetHoDtlData(key) == emRetSuccess && reader.GetSyokanData(key) == emRetSuccess
            && reader.GetSaleData(key, emALL_Komono) == emRetSuccess;
        if (!ok)
            fail(engine, QStringLiteral("customer %1 did not read back").arg(key));
        rowsRead += (reader.CustomerBase().isEmpty() ? 0 : 1) + reader.GlassBase().size() + reader.GlassDtl().size()
            + reader.ContactBase().size() + reader.ContactDtl().size() + reader.HochoBase().size()
            + reader.HochoDtl().size() + (reader.CustomerSyokan().isEmpty() ? 0 : 1) + reader.CustomerSale().size();
    }
    const double readMs = t.nsecsElapsed() / 1e6;
    if (rowsRead != rows)
        fail(engine, QStringLiteral("%1 rows written, %2 read back").arg(rows).arg(rowsRead));
    if (msgs.Count() != 0)
        fail(engine, QStringLiteral("message %1 shown: %2").arg(msgs.Last().code, msgs.Last().text));

    std::printf("%-10s customers=%d rows=%ld  write %8.1f s (%6.2f ms/customer)  read %8.1f s (%6.2f ms/customer)"
                "  [building the test customers: %.1f s]\n",
                engine, customers, rows, writeMs / 1000, writeMs / customers, readMs / 1000, readMs / customers,
                makeMs / 1000);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int customers = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (customers <= 0) {
        std::fprintf(stderr, "usage: bench_customer_io [customers]\n");
        return 2;
    }
    {
        auto db = ShopTest::TestDb::sqlite();
        run("sqlite", *db, customers);
    }
    if (auto db = ShopTest::TestDb::postgres())
        run("postgres", *db, customers);
    else
        std::printf("postgres   skipped: SHOP_TEST_PG is not set\n");
    return 0;
}
