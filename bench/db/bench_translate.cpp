// The translator's cost on long statements: flat expressions, LIKE
// patterns, GROUP BY and ORDER BY lists and FROM lists of doubling length,
// on both engines. Time per character stays level when translation is
// linear in the statement's length.
//
//   bench_translate [largest terms]   (default 32000)

#include "Dialect.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

using namespace Ado;
using namespace Ado::Dialect;

namespace {

QString joined(const QString& term, const QString& op, int terms)
{
    QString s;
    s.reserve(terms * (term.size() + op.size()));
    for (int i = 0; i < terms; ++i) {
        if (i) s += op;
        s += term;
    }
    return s;
}

// `n` pieces made from a pattern in which %1 stands for the piece's number.
QString list(const char* pattern, int n, const char* separator = ", ")
{
    QStringList parts;
    for (int k = 0; k < n; ++k) parts << QString::fromLatin1(pattern).arg(k);
    return parts.join(QLatin1String(separator));
}

} // namespace

int main(int argc, char** argv)
{
    const int largest = argc > 1 ? std::atoi(argv[1]) : 32000;
    SchemaInfo schema;
    schema.tables.insert(QStringLiteral("cbase"),
                         Table{QStringLiteral("CBASE"),
                               {{"CUBS_UNIQUE_KEY", ColumnType::Integer}, {"CUBS_KANA_MEI", ColumnType::Text}},
                               {"CUBS_UNIQUE_KEY"}});
    // Tables W<k> of one text column C<k> each, and WIDE with all of them.
    Table wide{QStringLiteral("WIDE"), {}, {QStringLiteral("C0")}};
    for (int k = 0; k < largest; ++k) {
        const QString c = QStringLiteral("C%1").arg(k);
        schema.tables.insert(QStringLiteral("w%1").arg(k), Table{QStringLiteral("W%1").arg(k), {{c, ColumnType::Text}}, {c}});
        wide.columns << Column{c, ColumnType::Text};
    }
    schema.tables.insert(QStringLiteral("wide"), wide);
    struct Shape {
        const char* name;
        QString (*make)(int);
    };
    const Shape shapes[] = {
        {"1+1+...", [](int n) { return QStringLiteral("SELECT ") + joined(QStringLiteral("1"), QStringLiteral("+"), n); }},
        {"comparisons AND", [](int n) {
             return QStringLiteral("SELECT 1 FROM CBASE WHERE ")
                 + joined(QStringLiteral("CUBS_UNIQUE_KEY = 1"), QStringLiteral(" AND "), n);
         }},
        {"text comparisons OR", [](int n) {
             return QStringLiteral("SELECT 1 FROM CBASE WHERE ")
                 + joined(QStringLiteral("CUBS_KANA_MEI = 'x'"), QStringLiteral(" OR "), n);
         }},
        {"LIKE '[[[...'", [](int n) {
             return QStringLiteral("SELECT 1 FROM CBASE WHERE CUBS_KANA_MEI LIKE '") + QString(n * 4, u'[')
                 + QStringLiteral("a]'");
         }},
        {"GROUP BY columns", [](int n) {
             return QStringLiteral("SELECT ") + list("C%1", n) + QStringLiteral(" FROM WIDE GROUP BY ") + list("WIDE.C%1", n);
         }},
        {"ORDER BY names", [](int n) {
             return QStringLiteral("SELECT ") + list("C%1 AS A%1", n) + QStringLiteral(" FROM WIDE ORDER BY ") + list("A%1", n);
         }},
        {"FROM tables", [](int n) {
             return QStringLiteral("SELECT 1 FROM ") + list("W%1 t%1", n) + QStringLiteral(" WHERE ") + list("C%1 = 'x'", n, " AND ");
         }},
    };
    // Once before measuring, so that the allocator has grown its heap.
    for (const Shape& shape : shapes) (void)Translate(shape.make(largest), Engine::SQLite, schema);
    for (const Shape& shape : shapes) {
        for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
            for (int n = 1000; n <= largest; n *= 2) {
                const QString sql = shape.make(n);
                QElapsedTimer t;
                t.start();
                const QString out = Translate(sql, engine, schema);
                const qint64 ns = t.nsecsElapsed();
                std::printf("%-20s %-10s %6d terms %8lld chars %9.2f ms %7.1f ns/char\n", shape.name,
                            engine == Engine::SQLite ? "SQLite" : "PostgreSQL", n, static_cast<long long>(sql.size()),
                            ns / 1e6, double(ns) / sql.size());
                if (out.isEmpty()) return 1;
            }
        }
    }
    return 0;
}
