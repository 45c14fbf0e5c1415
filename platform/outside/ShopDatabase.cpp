#include "ShopDatabase.h"

#include "Settings.h"
#include "SysCommon.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include "Resources.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace Outside {
namespace {

// The value of a key of a "Key=Value;..." connection string (the key in
// any case; the last one given counts), trimmed; none when not given.
std::optional<QString> partOf(const QString& cs, QLatin1String key) {
    std::optional<QString> found;
    for (QStringView item : QStringView(cs).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (item.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = item.mid(eq + 1).trimmed().toString();
    }
    return found;
}

QString readResource(const QString& name) {
    outsideInitResources();
    QFile f(QStringLiteral(":/outside/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw Platform::ComError(Platform::errObjectRequired, QStringLiteral("%1 が読み込めません。").arg(name),
                                 QStringLiteral("Outside.EnsureSharedTables"));
    return QString::fromUtf8(f.readAll());
}

// The CREATE TABLE of a definition file: comments and the final ';' dropped.
QString createStatement(const QString& file) {
    QStringList kept;
    for (const QString& line : file.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1String("--"))) continue;
        kept << line;
    }
    QString sql = kept.join(QLatin1Char('\n')).trimmed();
    while (sql.endsWith(QLatin1Char(';'))) sql.chop(1);
    return sql;
}

// Whether the table is there: only a read the engine refuses for its
// text (class 42: the table is unknown) says it is not. Any other failure
// (the connection lost, a time-out) is raised as it came: creating the
// table then would only report a table that already exists.
bool tableExists(Ado::Connection& cn, const QString& table) {
    try {
        cn.Query(QStringLiteral("SELECT COUNT(*) AS CNT FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        return true;
    } catch (const Platform::ComError&) {
        const Ado::Errors& errors = cn.errors();
        if (errors.Count() == 0 || !errors.Item(0).SQLState.startsWith(QLatin1String("42"))) throw;
        cn.errors().Clear();
        return false;
    }
}

} // namespace

QString ShopConnectionString() {
    const QString area = Platform::Settings::Common(QStringLiteral("area"));
    return Platform::Settings::Common(area == QLatin1String("1") ? QStringLiteral("DBPARMC")
                                                                 : QStringLiteral("DBPARMS"));
}

std::unique_ptr<Ado::Connection> OpenConnection(const QString& connectionString) {
    auto cn = std::make_unique<Ado::Connection>();
    cn->ConnectionTimeout = 30;
    cn->CommandTimeout = 0;
    cn->Open(connectionString);
    return cn;
}

QString SqliteFile(const QString& connectionString) {
    const std::optional<QString> provider = partOf(connectionString, QLatin1String("provider"));
    if (!provider) {
        // A plain path.
        return connectionString.contains(QLatin1Char('=')) ? QString() : connectionString.trimmed();
    }
    if (provider->compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0) return {};
    return partOf(connectionString, QLatin1String("data source")).value_or(QString());
}

QString SharedStoreConnectionString(const QString& shopConnectionString, StoreCommits commits) {
    const QString file = SqliteFile(shopConnectionString);
    if (file.isEmpty()) return shopConnectionString;
    QString shared;
    if (file == QLatin1String(":memory:"))
        shared = QDir::temp().filePath(
            QStringLiteral("shop-shared-%1.db").arg(QCoreApplication::applicationPid()));
    else
        shared = file + QStringLiteral(".shared.db");
    return QStringLiteral("Provider=SQLite;Data Source=") + shared +
           (commits == StoreCommits::Light ? QStringLiteral(";Synchronous=Normal") : QString());
}

void EnsureSharedTables(Ado::Connection& cn) {
    for (const QString& table : {QStringLiteral("GRECLOCK"), QStringLiteral("GSAIBAN")}) {
        if (tableExists(cn, table)) continue;
        try {
            cn.Execute(createStatement(readResource(table + QStringLiteral(".sql"))));
        } catch (const Platform::ComError&) {
            // Another terminal may have created it at the same moment.
            if (!tableExists(cn, table)) throw;
        }
    }
}

LazyConnection::LazyConnection(const QString& connectionString, bool sharedStore, StoreCommits commits)
    : m_connectionString(connectionString), m_sharedStore(sharedStore), m_commits(commits) {}

LazyConnection::LazyConnection(ShopOfSettings, bool sharedStore, StoreCommits commits)
    : m_ofSettings(true), m_sharedStore(sharedStore), m_commits(commits) {}

LazyConnection::~LazyConnection() = default;

void LazyConnection::Use(Ado::Connection* given) {
    m_given = given;
    m_tablesEnsured = false;  // another connection: its store may lack them
}

Ado::Connection& LazyConnection::own() {
    if (m_given) return *m_given;
    if (!m_cn) {
        if (m_ofSettings) m_connectionString = ShopConnectionString();
        if (m_connectionString.isEmpty())
            throw Platform::ComError(Platform::errObjectRequired,
                                     QStringLiteral("ＤＢ接続文字列をレジストリに設定してください"),
                                     QStringLiteral("Outside"));
        m_cn = OpenConnection(m_sharedStore ? SharedStoreConnectionString(m_connectionString, m_commits)
                                            : m_connectionString);
    }
    return *m_cn;
}

Ado::Connection& LazyConnection::Get() {
    Ado::Connection& cn = own();
    if (m_sharedStore && !m_tablesEnsured) {
        EnsureSharedTables(cn);
        m_tablesEnsured = true;
    }
    return cn;
}

Ado::Connection* LazyConnection::TryGet(const char* who) {
    if ((m_given || m_cn) && (!m_sharedStore || m_tablesEnsured)) return m_given ? m_given : m_cn.get();
    if (m_failed && !m_given) return nullptr;
    try {
        return &Get();
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << who << "has no database:" << e.Description();
        m_failure = e;
        if (!m_given) {
            m_cn.reset();
            m_failed = true;
        }
        return nullptr;
    }
}

Ado::Connection* LazyConnection::TryGetUnchecked(const char* who) {
    if (m_given) return m_given;
    if (m_cn) return m_cn.get();
    if (m_failed) return nullptr;
    try {
        return &own();
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << who << "has no database:" << e.Description();
        m_failure = e;
        m_failed = true;
        return nullptr;
    }
}

QString TerminalName() {
    const QString env = qEnvironmentVariable("SHOP_TERMINAL");
    if (!env.isEmpty()) return env;
    QString name = SysCommon::SysCommonC6().ComputerName();
    const QString termcd = Platform::Settings::Common(QStringLiteral("termcd")).trimmed();
    if (!termcd.isEmpty()) name += QLatin1Char(':') + termcd;
    return name;
}

QString TerminalShopCode() {
    bool ok = false;
    const QString termcd = Platform::Settings::Common(QStringLiteral("termcd")).trimmed();
    int n = termcd.toInt(&ok);
    if (ok && n >= 0 && n <= 999) return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    SysCommon::SysCommonC2 parm;
    if (parm.GetSysParm(1110) == 0) {
        n = parm.NAIYO().trimmed().toInt(&ok);
        if (ok && n >= 0 && n <= 999) return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    return QStringLiteral("000");
}

} // namespace Outside
