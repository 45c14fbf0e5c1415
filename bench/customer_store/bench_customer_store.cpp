// The customer object's cost against the raw statements: load and save of
// one complete customer (the base row, two eyeglass examinations of two
// lines each, one contact-lens examination with one line, one hearing-aid
// record with one audiogram line, five purchase lines and a comment)
// through CustStoreC1, against the very statements it sends, run raw with
// the engine's own C API (prepared, the values bound) on the same engine.
//
//   bench_customer_store [rounds]   SQLite always; PostgreSQL when SHOP_TEST_PG is set
//   BENCH_STATEMENTS=1              prints the statements of a load and a save
//   BENCH_PROFILE=load|save         runs only the customer object's side, for a profiler
//   BENCH_PROFILE=raw-load|raw-save|reader|writer   runs only that side
//   BENCH_PLAIN_TRANSLATION=1       every new statement text translated in full (no cache by shape)
//
// Load: GetCustomer on a customer object whose reader has read before,
// against the reader's selects run raw on a connection of their own, every
// field of every row read in its own type, and against the reader's reads
// alone. Save:
// Update of the loaded customer as a revisit inside the caller's
// transaction, against the writer's statements in one transaction (its
// existence tests and its read of a system parameter on a second
// connection, as the writer runs them), and against the writer alone
// saving a customer of the same shape. The
// object model's own work is the difference between the customer object
// and the reader or writer alone. The sides take turns, load by load and
// then in blocks of ten loads (and saves) each; figures are lower quartiles
// of the loads (and saves) of each way. The cost of a new customer
// object (it opens its reader's and writer's connections) is shown apart.

#include "Ado.h"
#include "TranslationCache.h"
#include "CustStoreC1.h"
#include "CustLookupC1.h"
#include "CustUpdateC3.h"
#include "SampleCustomer.h"
#include "ScriptedMessageService.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "RawEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace CustStoreLib;

namespace {

const QString kStore = QStringLiteral("001");
const QString kKey = QStringLiteral("1001");
const qint64 kSampleKey = 2001;
// Loads (and saves) each side runs in a row when the sides take turns in
// blocks.
constexpr int kBlock = 10;

// The customer, filled as the registration screens fill one.
void Fill(CustStoreC1& c)
{
    c.setUNIQUE_KEY(kKey);
    c.setSTORE_CD(kStore);
    c.setCUSTOMER_NO("000000000001");
    c.setKANA_NM("ﾔﾏﾀﾞ ﾀﾛｳ");
    c.setKANJI_NM("O'Hara 太郎");
    c.setSEX(emMan);
    c.setBIRTHDAY("1980/03/05");
    c.setFIRST_VISIT_DT("2020/04/01");
    c.setNEWEST_VISIT_DT("2024/12/31");
    c.setHOME_TEL(" 03-1234-5678");
    c.setPORTABLE_TEL("090-1111-2222");
    c.setCONTACT_KBN(2);
    c.setCONTACT_REMARKS("It's me");
    c.setE_MAIL("taro@example.jp");
    c.setZIP_CD("100-0001");
    c.setADDRESS(1, "東京都千代田区1-1");
    c.setADDRESS(3, "ﾋﾞﾙ 3F");
    for (int i = 1; i <= 16; ++i) {
        c.setBUY_FLG(i, i % 2 == 1);
        c.setFREE(i, QString::number(i));
        c.setFREE17(i, i % 3 == 0);
        c.setEVENT_FLG(i, i == 2 ? "1" : "");
    }
    c.setFAMILY_KEY(kKey);
    c.setFAMILY_CD("3");
    c.setLICENSE_YEAR("2025");
    c.setDM_SEND_FLG(1);
    c.setREMARKS("Remarks 'quoted'");
    c.setJPEG_PATH("0001001.jpg");
    c.setAREA_CD("12");
    c.setKARUTE_NO("K-12");
    c.setSYOKAN("Comment for '1'");

    for (int h = 1; h <= 2; ++h) {
        auto e = c.GLASS()->Add(kStore, kKey, h, QStringLiteral("2023/0%1/10").arg(h), "0012", h, "40", "1", "5",
                                "1234", "1", 1.2f, 1.0f, 1.5f, "BR", "GR", 25, 30, 10, 20, "特注", "", "2", "1",
                                "3", "4", "5", "6");
        e->setREMARKS("Glass remarks");   // entries made by Add are written once changed
        for (int kind = 1; kind <= 2; ++kind)
            e->KENGAN_DOSU()->Add(QString::number(kind), "1.2", "1.0", "1.5", "-1.25", "-2.25", "-0.50", "-0.75",
                                  "90", "180", "2.00", "1.50", "1", "0.5", "2", "3", "0.5", "1", emIN, emUP, "32",
                                  "31.5", "30", "29.5", "2", "-1");
    }
    auto k = c.CONTACT()->Add(kStore, kKey, 1, "2023/03/10", "0012", 2, "7", "8", "9", "1", 1.0f, 0.8f, 1.2f, 7.8f,
                              7.7f, 7.6f, 7.5f, 90, 180);
    k->setREMARKS("CL remarks");
    k->KENGAN_DOSU()->Add("1", "1.0", "1.0", "1.2", "8.6", "8.7", "-3.00", "-3.25", "-0.75", "-1", "90", "170", "1",
                          "1.25", "14", "14.2");
    auto r = c.HOCHO()->Add(kStore, kKey, 1, "2023/04/10", "0012", 2, 1, "123", "4", "5", "6", "1", "SR-1", "SL-1",
                            "KT-9", "2026/04/01", "r1", "r2", "r3");
    QStringList kido, kodo;
    for (int p = 1; p <= CustStoreC17::Points; ++p) {
        kido << QString::number(10 + p * 5);
        kodo << (p % 2 ? QString::number(p) : QStringLiteral("*"));
    }
    r->AUDIOGRAM()->Add("1", kido, kido, kodo, kodo);
    r->setKARTE_NO("KT-10");

    auto line = [](const std::shared_ptr<CustStoreC11>& record, int i) {
        record->URIAGE()->Add(QString::number(i), QStringLiteral("Frame 'No.%1'").arg(i),
                              QStringLiteral("490000000000%1").arg(i), "1", "12,000", "12,000", "2", "Maker",
                              i == 1 ? 3 : 0);
    };
    auto glass = c.URIAGE_GLASS()->Add(kStore, kKey, 1, 1, "2023/02/10", "0012", "", "1", "1234");
    line(glass, 1);
    line(glass, 2);
    line(c.URIAGE_CONTACT()->Add(kStore, kKey, 2, 1, "2023/03/12", "0012", "", "1", "1234"), 3);
    line(c.URIAGE_OTHER()->Add(kStore, kKey, 3, 1, "2023/04/13", "0012", "", "1", "1234"), 4);
    line(c.URIAGE_HOCHO()->Add(kStore, kKey, 4, 1, "2023/05/14", "0012", "", "1", "1234"), 5);
}

int Save(CustStoreC1& c, Ado::Connection& cn, int syoriKbn)
{
    cn.BeginTrans();
    c.setDBCon(&cn);
    c.setSyoriKBN(syoriKbn);
    c.setWorkStore(kStore);
    const int result = c.Update();
    if (result == 0)
        cn.CommitTrans();
    else
        cn.RollbackTrans();
    return result;
}

// The writer's existence tests and its parameter read run on connections
// of their own, outside the caller's transaction.
bool ExistenceTest(const QString& sql)
{
    return sql.startsWith(QLatin1String("Select Count(*) As CNT")) || sql.startsWith(QLatin1String("SELECT PARM_NAIYO"));
}

// The lower quartile of the rounds: on a shared machine the upper rounds
// measure the neighbours more than the code.
double Quartile(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 4];
}

template <class F>
double Micros(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1000.0;
}

double Percent(double part, double whole) { return whole > 0 ? part / whole * 100 : 0; }

void Report(const char* engine, const char* what, qsizetype statements, const std::vector<double>& raw,
            const char* layer, const std::vector<double>& alone, const std::vector<double>& model)
{
    const double r = Quartile(raw), a = Quartile(alone), m = Quartile(model);
    std::printf("%-10s %s, %lld statements: raw %.1f us; %s alone %.1f us (%+.1f %%); through CustStoreC1 %.1f us "
                "(%+.1f %%), of which the object model's own work %.1f us (%+.1f %%)\n",
                engine, what, static_cast<long long>(statements), r, layer, a, Percent(a - r, r), m,
                Percent(m - r, r), m - a, Percent(m - a, r));
}

// The reader's reads of a whole customer, in the order of a load, each
// answer handed over.
void ReadAlone(CustLookupLib::CustLookupC1& reader)
{
    using namespace CustLookupLib;
    if (reader.GetBaseData(kKey) == emRetSuccess)
        reader.CustomerBase();
    if (reader.GetGlBaseData(kKey) == emRetSuccess)
        reader.GlassBase();
    if (reader.GetGlDtlData(kKey) == emRetSuccess)
        reader.GlassDtl();
    if (reader.GetCnBaseData(kKey) == emRetSuccess)
        reader.ContactBase();
    if (reader.GetCnDtlData(kKey) == emRetSuccess)
        reader.ContactDtl();
    if (reader.GetHoBaseData(kKey) == emRetSuccess)
        reader.HochoBase();
    if (reader.GetHoDtlData(kKey) == emRetSuccess)
        reader.HochoDtl();
    if (reader.GetSyokanData(kKey) == emRetSuccess)
        reader.CustomerSyokan();
    for (emSaleKind kind : {emOtherKomono, emGlassKomono, emContactKomono, emHochoKomono})
        if (reader.GetSaleData(kKey, kind) == emRetSuccess)
            reader.CustomerSale();
}

// The writer alone on a customer of the same shape (the writer tests'
// sample customer), with its exchange-queue row.
int WriteAlone(CustUpdateLib::CustUpdateC3& writer, const SampleCustomer::Customer& sample, Ado::Connection& cn,
               int syoriKbn)
{
    cn.BeginTrans();
    writer.setDBCon(&cn);
    writer.setSyoriKBN(syoriKbn);
    long built = SampleCustomer::Queue(writer, sample);
    CustUpdateLib::MenteData m;
    m.StoreCd = sample.base.StoreCd();
    m.HtKbn = QStringLiteral("2");
    m.UniqueKey = sample.base.UniqueKey().text();
    m.KBN = QStringLiteral("1");
    m.KanaMei = sample.base.Value(QStringLiteral("CUBS_KANA_MEI"));
    m.CustomMei = sample.base.Value(QStringLiteral("CUBS_CUSTOM_MEI"));
    m.Sex = sample.base.Value(QStringLiteral("CUBS_SEX"));
    m.BirthDt = sample.base.Value(QStringLiteral("CUBS_BIRTH_DT"));
    m.HomeTel = sample.base.Value(QStringLiteral("CUBS_HOME_TEL"));
    m.NewbstComing = sample.base.Value(QStringLiteral("CUBS_NEWBST_COMING"));
    m.TranseFlg = m.UpdFlg = QStringLiteral("0");
    built += writer.SetMENTEData(m);
    if (built == 0)
        built = writer.Execute(sample.base.UniqueKey());
    writer.setDBCon(nullptr);
    if (built == 0)
        cn.CommitTrans();
    else
        cn.RollbackTrans();
    return static_cast<int>(built);
}

void Bench(const QString& engine, int rounds)
{
    const auto db = ShopTest::TestDb::forEngine(engine);
    if (!db) {
        std::puts("PostgreSQL skipped: SHOP_TEST_PG is not set");
        return;
    }
    const ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"));
    Ado::Connection& cn = db->connection();
    const char* name = engine == QLatin1String("pg") ? "PostgreSQL" : "SQLite";

    // Saved new, then once as a revisit, so the exchange-queue row exists
    // and the statements are those of every later save.
    {
        CustStoreC1 c;
        Fill(c);
        if (Save(c, cn, 0) != 0)
            throw Platform::ComError(1, QStringLiteral("the first save failed"));
    }
    CustStoreC1 saving;
    if (saving.GetCustomer(kKey) != 1 || Save(saving, cn, 1) != 0)
        throw Platform::ComError(1, QStringLiteral("the customer did not load or save"));
    const SampleCustomer::Customer sample = SampleCustomer::Make(kSampleKey, 1, kStore);
    CustUpdateLib::CustUpdateC3 writer;
    if (WriteAlone(writer, sample, cn, 0) != 0 || WriteAlone(writer, sample, cn, 1) != 0)
        throw Platform::ComError(1, QStringLiteral("the sample customer did not save"));

    // The statements, as the customer object sends them.
    QStringList loadSql, saveSql;
    CustStoreC1 loading;
    loading.setTrace([&](const QString& sql) { loadSql << sql; });
    loading.GetCustomer(kKey);
    loading.setTrace({});
    saving.setTrace([&](const QString& sql) { saveSql << sql; });
    Save(saving, cn, 1);
    saving.setTrace({});
    if (qEnvironmentVariableIsSet("BENCH_STATEMENTS"))
        for (const QString& sql : loadSql + saveSql)
            std::printf("%s\n", qPrintable(sql));

    // The raw sides: the engine's own C API on connections of their own,
    // each statement as the engine receives it from the layer, prepared
    // once with its literals lifted into placeholders, run with the values
    // bound; every column of every row read taken in its own type.
    struct Prepared {
        BenchRaw::Engine* engine;
        int statement;
        BenchRaw::Values values;
    };
    const auto readerRaw = BenchRaw::Engine::open(db->connectionString());
    const auto ownRaw = BenchRaw::Engine::open(db->connectionString());
    const auto writerRaw = BenchRaw::Engine::open(db->connectionString());
    auto prepare = [&](BenchRaw::Engine& engine, const QString& sql) {
        Prepared p{&engine, 0, {}};
        p.statement = engine.prepare(BenchRaw::Lift(cn.Translate(sql), p.values));
        return p;
    };
    QList<Prepared> rawLoads_, rawSaves_;
    for (const QString& sql : std::as_const(loadSql))
        rawLoads_.append(prepare(*readerRaw, sql));
    // Beside its trace, the writer reads system parameter 7050 (the shop
    // whose customers get no exchange-queue row) in every save, on its own
    // connection.
    saveSql.prepend(QStringLiteral("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO = 7050"));
    for (const QString& sql : std::as_const(saveSql))
        rawSaves_.append(prepare(ExistenceTest(sql) ? *ownRaw : *writerRaw, sql));
    auto rawLoad = [&] {
        for (const Prepared& p : std::as_const(rawLoads_))
            p.engine->run(p.statement, p.values);
    };
    auto rawSave = [&] {
        writerRaw->begin();
        for (const Prepared& p : std::as_const(rawSaves_))
            p.engine->run(p.statement, p.values);
        writerRaw->commit();
    };
    CustLookupLib::CustLookupC1 reader;
    ReadAlone(reader);

    // A profiler's run: one side only.
    const QString profile = qEnvironmentVariable("BENCH_PROFILE");
    const std::pair<const char*, std::function<void()>> sides[] = {
        {"load", [&] { loading.GetCustomer(kKey); }},
        {"save", [&] { Save(saving, cn, 1); }},
        {"raw-load", rawLoad},
        {"raw-save", rawSave},
        {"reader", [&] { ReadAlone(reader); }},
        {"writer", [&] { WriteAlone(writer, sample, cn, 1); }},
    };
    for (const auto& [side, run] : sides) {
        if (profile == QLatin1String(side)) {
            for (int i = 0; i < rounds; ++i)
                run();
            return;
        }
    }

    // Each side in turn runs a block of loads (then of saves), each load
    // timed alone. In blocks of one the sides alternate load by load, and
    // every load finds the processor's caches holding the other sides'
    // code; in longer blocks a side's later loads run with its own code and
    // data at hand, as a program's repeated work does. Both are shown.
    std::vector<double> creations, firstLoads, parameterReads;
    auto measure = [&](int block, const char* how) {
        std::vector<double> rawLoads, readerLoads, modelLoads, rawSaves, writerSaves, modelSaves;
        for (int i = 0, b = 0; i < rounds; i += block, ++b) {
            if (block > 1 || i % 10 == 0) {
                std::unique_ptr<CustStoreC1> fresh;
                creations.push_back(Micros([&] { fresh = std::make_unique<CustStoreC1>(); }));
                firstLoads.push_back(Micros([&] { fresh->GetCustomer(kKey); }));
                parameterReads.push_back(Micros([] {
                    SysCommon::SysCommonC2 parameters;
                    parameters.GetSysParm(7050);
                }));
            }
            // Each side goes first in a third of the blocks: the first of
            // three runs of the same work finds the caches holding the
            // other kind of work.
            const std::function<void()> loads[] = {
                [&] { modelLoads.push_back(Micros([&] { loading.GetCustomer(kKey); })); },
                [&] { readerLoads.push_back(Micros([&] { ReadAlone(reader); })); },
                [&] { rawLoads.push_back(Micros(rawLoad)); },
            };
            const std::function<void()> saves[] = {
                [&] { modelSaves.push_back(Micros([&] { Save(saving, cn, 1); })); },
                [&] { writerSaves.push_back(Micros([&] { WriteAlone(writer, sample, cn, 1); })); },
                [&] { rawSaves.push_back(Micros(rawSave)); },
            };
            const int n = std::min(block, rounds - i);
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < n; ++j)
                    loads[(b + k) % 3]();
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < n; ++j)
                    saves[(b + k) % 3]();
        }
        std::printf("%-10s %s:\n", name, how);
        Report(name, "load", loadSql.size(), rawLoads, "reader", readerLoads, modelLoads);
        Report(name, "save", saveSql.size(), rawSaves, "writer", writerSaves, modelSaves);
    };
    measure(1, "the sides load by load");
    measure(kBlock, "the sides in blocks of 10");
    std::printf("%-10s a system parameter read through the common services on a connection of their own (the "
                "writer reads 7050 on its own connection, as the raw side does): %.1f us\n",
                name, Quartile(parameterReads));
    std::printf("%-10s a new customer object (its reader's, writer's and parameter connections): %.1f us; its first "
                "load: %.1f us\n",
                name, Quartile(creations), Quartile(firstLoads));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_PLAIN_TRANSLATION"))
        Ado::Internal::useTranslationCache(false);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    Platform::ScriptedMessageService messages;
    try {
        Bench(QStringLiteral("sqlite"), rounds);
        Bench(QStringLiteral("pg"), rounds);
    } catch (const Platform::ComError& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    if (messages.Count() > 0) {
        std::fprintf(stderr, "messages were shown: %s\n", qPrintable(messages.Codes().join(QLatin1Char(' '))));
        return 1;
    }
    return 0;
}
