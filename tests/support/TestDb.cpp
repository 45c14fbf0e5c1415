#include "TestDb.h"

#include "ComError.h"
#include "Settings.h"
#include "ShopSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <libpq-fe.h>

namespace ShopTest {
namespace {

[[noreturn]] void fail(const QString& what) {
    throw Platform::ComError(Platform::errDatabase, what, QStringLiteral("ShopTest.TestDb"));
}

// One statement on the PostgreSQL server through libpq itself: creating and
// dropping databases is no business of the database layer.
void pgExec(const QString& conninfo, const QString& sql) {
    PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        QString msg = QString::fromUtf8(PQerrorMessage(c));
        PQfinish(c);
        fail(QStringLiteral("cannot reach the test server (%1): %2").arg(conninfo, msg));
    }
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    QString msg = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(c);
    if (!ok) fail(QStringLiteral("%1: %2").arg(sql, msg));
}

QString quoteConnValue(const QString& v) {
    if (!v.isEmpty() && !v.contains(QRegularExpression(QStringLiteral(R"([\s'\\])")))) return v;
    QString q = v;
    q.replace('\\', QLatin1String("\\\\")).replace('\'', QLatin1String("\\'"));
    return '\'' + q + '\'';
}

// The libpq connection string with dbname replaced.
QString withDatabase(const QString& conninfo, const QString& db) {
    char* errmsg = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &errmsg);
    if (!opts) {
        QString msg = errmsg ? QString::fromUtf8(errmsg) : QString();
        PQfreemem(errmsg);
        fail(QStringLiteral("SHOP_TEST_PG is not a libpq connection string: %1").arg(msg));
    }
    QStringList parts;
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        const QString key = QString::fromUtf8(o->keyword);
        if (key == QLatin1String("dbname") || !o->val) continue;
        parts << key + '=' + quoteConnValue(QString::fromUtf8(o->val));
    }
    PQconninfoFree(opts);
    parts << QStringLiteral("dbname=") + quoteConnValue(db);
    return parts.join(' ');
}

QString iniValue(const QString& v) {
    QString q = v;
    q.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\""));
    return '"' + q + '"';
}

// Creating the whole schema for every test is slow, so each process builds
// one template database per engine (and per demo choice) on first use and
// copies it: a file copy on SQLite, CREATE DATABASE ... TEMPLATE on
// PostgreSQL. The templates go when the process ends.
struct Templates {
    QTemporaryDir sqliteDir;
    QString sqlite[2];            // file of the template, by demo
    QString pgAdmin;
    QString pg[2];                // template database name, by demo

    ~Templates() {
        for (const QString& name : pg) {
            if (name.isEmpty()) continue;
            try {
                pgExec(pgAdmin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            } catch (...) {
            }
        }
    }
};

Templates& templates() {
    static Templates t;
    return t;
}

QString uniqueName(const char* prefix) {
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

void buildSchema(const QString& cs, bool demo) {
    Ado::Connection cn;
    cn.CommandTimeout = 0;
    cn.Open(cs);
    ShopSchema::Create(cn, demo);
    cn.Close();
    // A database copied as a template must have no connection, idle ones included.
    Ado::CloseIdleConnections(cs);
}

const QString& sqliteTemplate(bool demo) {
    Templates& t = templates();
    QString& file = t.sqlite[demo ? 1 : 0];
    if (file.isEmpty()) {
        if (!t.sqliteDir.isValid()) fail(QStringLiteral("no temporary folder for the template database"));
        const QString path = t.sqliteDir.filePath(demo ? QStringLiteral("demo.db") : QStringLiteral("plain.db"));
        buildSchema(QStringLiteral("Provider=SQLite;Data Source=") + path, demo);
        file = path;
    }
    return file;
}

const QString& pgTemplate(const QString& admin, bool demo) {
    Templates& t = templates();
    QString& name = t.pg[demo ? 1 : 0];
    if (name.isEmpty()) {
        t.pgAdmin = admin;
        const QString n = uniqueName("shoptmpl");
        pgExec(admin, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(n));
        name = n;   // dropped at exit even when building it fails
        buildSchema(QStringLiteral("Provider=PostgreSQL;") + withDatabase(admin, n), demo);
    }
    return name;
}

} // namespace

std::unique_ptr<TestDb> TestDb::sqlite(bool demo) {
    std::unique_ptr<TestDb> db(new TestDb);
    db->m_engine = Ado::Engine::SQLite;
    db->m_dir = std::make_unique<QTemporaryDir>();
    if (!db->m_dir->isValid()) fail(QStringLiteral("no temporary folder for the test database"));
    const QString path = db->m_dir->filePath(QStringLiteral("shop.db"));
    if (!QFile::copy(sqliteTemplate(demo), path)) fail(QStringLiteral("cannot copy the template database to %1").arg(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db->m_cs = QStringLiteral("Provider=SQLite;Data Source=") + path;
    return db;
}

std::unique_ptr<TestDb> TestDb::postgres(bool demo) {
    const QString admin = qEnvironmentVariable("SHOP_TEST_PG");
    if (admin.trimmed().isEmpty()) return nullptr;
    const QString tmpl = pgTemplate(admin, demo);
    std::unique_ptr<TestDb> db(new TestDb);
    db->m_engine = Ado::Engine::PostgreSQL;
    db->m_adminConnInfo = admin;
    db->m_dbName = uniqueName("shoptest");
    // FILE_COPY is the quicker way for a small database (PostgreSQL 15).
    try {
        pgExec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(db->m_dbName, tmpl));
    } catch (const Platform::ComError&) {
        pgExec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(db->m_dbName, tmpl));
    }
    db->m_cs = QStringLiteral("Provider=PostgreSQL;") + withDatabase(admin, db->m_dbName);
    return db;
}

TestDb* TestDb::shared(const QString& engine, bool demo) {
    static std::unique_ptr<TestDb> sqliteDb;
    static std::unique_ptr<TestDb> pgDb;
    std::unique_ptr<TestDb>& slot = engine == QLatin1String("pg") ? pgDb : sqliteDb;
    if (!slot) {
        slot = forEngine(engine, demo);
        return slot.get();
    }
    slot->reset(demo);
    return slot.get();
}

void TestDb::reset(bool demo) {
    Ado::Connection& cn = connection();
    if (cn.InTransaction()) cn.RollbackTrans();
    cn.errors().Clear();
    for (const auto& t : ShopSchema::Tables())
        if (!t.columns.isEmpty()) cn.Execute(QStringLiteral("DELETE FROM ") + t.object);
    if (demo) {
        ShopSchema::Report r;
        ShopSchema::LoadDemo(cn, r);
    }
}

std::unique_ptr<TestDb> TestDb::forEngine(const QString& engine, bool demo) {
    if (engine == QLatin1String("pg")) return postgres(demo);
    if (engine == QLatin1String("sqlite")) return sqlite(demo);
    fail(QStringLiteral("unknown engine \"%1\" (sqlite or pg)").arg(engine));
}

TestDb::~TestDb() {
    if (m_cn) {
        try { m_cn->Close(); } catch (...) {}
        m_cn.reset();
    }
    Ado::CloseIdleConnections(m_cs);
    if (!m_dbName.isEmpty()) {
        try {
            pgExec(m_adminConnInfo, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_dbName));
        } catch (const Platform::ComError& e) {
            qWarning("could not drop the test database: %s", qPrintable(e.Description()));
        }
    }
}

QString TestDb::engineName() const {
    return m_engine == Ado::Engine::PostgreSQL ? QStringLiteral("pg") : QStringLiteral("sqlite");
}

Ado::Connection& TestDb::connection() {
    if (!m_cn) m_cn = open();
    return *m_cn;
}

std::unique_ptr<Ado::Connection> TestDb::open() const {
    auto cn = std::make_unique<Ado::Connection>();
    cn->CommandTimeout = 0;
    cn->Open(m_cs);
    return cn;
}

long TestDb::count(const QString& table, const QString& where) {
    QString sql = QStringLiteral("SELECT COUNT(*) AS CNT FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    Ado::Recordset rs = connection().Query(sql);
    long n = rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
    rs.Close();
    return n;
}

QStringList engines() {
    return {QStringLiteral("sqlite"), QStringLiteral("pg")};
}

QString engineOfRun() {
    const QString engine = qEnvironmentVariable("SHOP_TEST_ENGINE");
    return engine.isEmpty() ? QStringLiteral("sqlite") : engine;
}

void addEngineRows() {
    QTest::addColumn<QString>("engine");
    for (const QString& e : engines()) QTest::newRow(qPrintable(e)) << e;
}

TestSettings::TestSettings(const QString& dbparmc, const QString& dbparms, const QString& area,
                           const QString& kigyo, const QString& termcd) {
    m_hadPrevious = qEnvironmentVariableIsSet("SHOP_SETTINGS");
    m_previous = qgetenv("SHOP_SETTINGS");
    m_sections.append({QStringLiteral("Mizar\\Common"),
                       {{QStringLiteral("area"), area},
                        {QStringLiteral("DBPARMC"), dbparmc},
                        {QStringLiteral("DBPARMS"), dbparms},
                        {QStringLiteral("KIGYO"), kigyo},
                        {QStringLiteral("termcd"), termcd}}});
    write();
    qputenv("SHOP_SETTINGS", path().toLocal8Bit());
    Platform::Settings::Reload();
}

TestSettings::~TestSettings() {
    if (m_hadPrevious) qputenv("SHOP_SETTINGS", m_previous);
    else qunsetenv("SHOP_SETTINGS");
    Platform::Settings::Reload();
}

QString TestSettings::path() const {
    return m_dir.filePath(QStringLiteral("Pelion.ini"));
}

void TestSettings::set(const QString& key, const QString& value, const QString& section) {
    for (auto& s : m_sections) {
        if (s.first.compare(section, Qt::CaseInsensitive) != 0) continue;
        for (auto& kv : s.second) {
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
                kv.second = value;
                write();
                return;
            }
        }
        s.second.append({key, value});
        write();
        return;
    }
    m_sections.append({section, {{key, value}}});
    write();
}

void TestSettings::remove(const QString& key, const QString& section) {
    for (auto& s : m_sections) {
        if (s.first.compare(section, Qt::CaseInsensitive) != 0) continue;
        s.second.removeIf([&](const QPair<QString, QString>& kv) {
            return kv.first.compare(key, Qt::CaseInsensitive) == 0;
        });
    }
    write();
}

void TestSettings::write() {
    QFile f(path());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        fail(QStringLiteral("cannot write the settings file %1").arg(path()));
    QByteArray text;
    for (const auto& s : m_sections) {
        text += '[' + s.first.toUtf8() + "]\n";
        for (const auto& kv : s.second) text += kv.first.toUtf8() + '=' + iniValue(kv.second).toUtf8() + '\n';
        text += '\n';
    }
    f.write(text);
    f.close();
    Platform::Settings::Reload();
}

} // namespace ShopTest
