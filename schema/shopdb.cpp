// shopdb: creates, upgrades and queries a shop or head-office database
// through the system's own database layer, so that support staff and tests
// see exactly what the programs see.
//
//   shopdb create  <connection-string> [--demo]
//   shopdb upgrade <connection-string>
//   shopdb sql     <connection-string> "<statement>"
//
// Output of "sql" for a query: a header line with the column names, then one
// line per row, fields separated by a tab. Values are printed as the customer
// reader converts them to text (whole numbers without decimals, dates
// yyyy/mm/dd with the time only when it is not midnight). A Null prints as
// NULL, so that it stays distinct from an empty text; a tab, line feed or
// carriage return inside a value prints as \t, \n or \r.
// For any other statement: "(N rows affected)".
//
// Exit status: 0 done, 1 the database refused (its errors on stderr), 2 usage.

#include "Ado.h"
#include "ShopSchema.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

int usage() {
    err() << "usage:\n"
             "  shopdb create  <connection-string> [--demo]\n"
             "  shopdb upgrade <connection-string>\n"
             "  shopdb sql     <connection-string> \"<statement>\"\n"
             "connection strings: \"Provider=SQLite;Data Source=/path/shop.db\" or\n"
             "  \"Provider=PostgreSQL;host=... port=... dbname=... user=...\"\n";
    err().flush();
    return 2;
}

QString field(const Ado::Field& f) {
    if (f.IsNull()) return QStringLiteral("NULL");
    QString t = f.Text();
    t.replace('\t', QLatin1String("\\t")).replace('\n', QLatin1String("\\n")).replace('\r', QLatin1String("\\r"));
    return t;
}

bool isQuery(const QString& sql) {
    static const QRegularExpression query(QStringLiteral(R"(^[\s(]*(SELECT|WITH)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return query.match(sql).hasMatch();
}

void printReport(const ShopSchema::Report& r) {
    if (r.tablesCreated.isEmpty() && r.columnsAdded.isEmpty() && r.tablesReordered.isEmpty())
        out() << "schema up to date\n";
    for (const QString& t : r.tablesCreated) out() << "created table " << t << "\n";
    for (const QString& t : r.tablesReordered) out() << "put the columns of " << t << " in order\n";
    for (const QString& c : r.columnsAdded) out() << "added column " << c << "\n";
    if (r.demoRowsLoaded || r.demoRowsPresent)
        out() << "demo rows loaded: " << r.demoRowsLoaded << ", already present: " << r.demoRowsPresent << "\n";
    out() << "schema version " << r.versionAfter << "\n";
}

int runSql(Ado::Connection& cn, const QString& sql) {
    if (!isQuery(sql)) {
        long n = cn.Execute(sql);
        out() << "(" << n << (n == 1 ? " row" : " rows") << " affected)\n";
        return 0;
    }
    Ado::Recordset rs = cn.Query(sql);
    QStringList line;
    for (int i = 0; i < rs.FieldCount(); ++i) line << rs.Fields(i).Name();
    out() << line.join('\t') << "\n";
    while (!rs.Eof()) {
        line.clear();
        for (int i = 0; i < rs.FieldCount(); ++i) line << field(rs.Fields(i));
        out() << line.join('\t') << "\n";
        rs.MoveNext();
    }
    rs.Close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) return usage();
    const QString command = args.at(0);
    const QString cs = args.at(1);

    Ado::Connection cn;
    cn.CommandTimeout = 0;
    try {
        cn.Open(cs);
        int rc = 0;
        if (command == QLatin1String("create") && (args.size() == 2 || (args.size() == 3 && args.at(2) == QLatin1String("--demo")))) {
            printReport(ShopSchema::Create(cn, args.size() == 3));
            if (ShopSchema::StartCounters(cn))
                out() << "started the slip key counter\n";
        } else if (command == QLatin1String("upgrade") && args.size() == 2) {
            printReport(ShopSchema::Upgrade(cn));
        } else if (command == QLatin1String("sql") && args.size() == 3) {
            rc = runSql(cn, args.at(2));
        } else {
            return usage();
        }
        out().flush();
        return rc;
    } catch (const Platform::ComError& e) {
        out().flush();
        err() << "shopdb: " << e.Description() << "\n";
        for (const Ado::Error& x : cn.errors())
            err() << "  " << x.Number << " [" << x.SQLState << "] " << x.Description << "\n";
        err().flush();
        return 1;
    }
}
