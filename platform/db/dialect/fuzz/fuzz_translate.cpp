// Feeds mutated statement texts to the translator, for both engines, for a
// bounded time. The starting statements are those of the conformance suite
// and of the builders' tests (seeds.sql beside this file); the tables are
// the shop schema's and those the seeds create. A statement may be refused
// (the platform's error); anything else that escapes, a crash, a sanitizer
// report, or the one-pass insert disagreeing with the general path fails
// the run. The seed printed at the start replays it:
//   fuzz_translate [seed] [seconds] [rounds] [seeds.sql]

#include "DialectInternal.h"
#include "ShopSchema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <exception>
#include <typeinfo>
#include <cstdlib>
#include <random>

#include "FuzzHarness.h"

using namespace Ado;
using namespace Ado::Dialect;

namespace {

// The statement being translated, printed when the run dies on it.
QByteArray g_current;
// The loop in main uses this both as its counter and as the index of the seed to send while seeds
// remain. It is global, like g_current, because printCurrent takes no arguments and still has to
// name the round.
long g_round = 0;

// Handed to the harness in main and also called there when the two insert paths disagree. The size
// shown is that of the whole statement, while the text is cut to its first 4000 bytes.
void printCurrent()
{
    std::fprintf(stderr, "fuzz_translate: round %ld, statement (%lld bytes):\n%s\n", g_round,
                 static_cast<long long>(g_current.size()), g_current.left(4000).constData());
}

// Only the leading type word counts: "numeric(10, 2) NOT NULL" is cut at the blank to
// "numeric(10,", then at the parenthesis to "NUMERIC". That matches none of the tests below and so
// becomes Decimal, the answer for whatever is left over.
ColumnType typeOfDefinition(const QString& definition)
{
    const QString t = definition.section(u' ', 0, 0).section(u'(', 0, 0).toUpper();
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))) return ColumnType::Text;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return ColumnType::Date;
    if (t.contains(QLatin1String("BINARY")) || t == u"IMAGE") return ColumnType::Binary;
    if (t.endsWith(QLatin1String("INT")) || t == u"BIT") return ColumnType::Integer;
    return ColumnType::Decimal;
}

// Adds one table to the schema the translator sees. A text that yields no columns or no name is
// passed over, which also keeps columns.first() below from being asked of an empty list.
void addTable(SchemaInfo& schema, const QString& createTable)
{
    const QList<ShopSchema::ColumnDef> cols = ShopSchema::ParseColumns(createTable);
    // The name is the third word, cut at a parenthesis written straight after it: "CREATE TABLE
    // T1(A int)" gives "T1(A" and then "T1".
    const QString name = createTable.section(QRegularExpression(QStringLiteral("\\s+")), 2, 2).section(u'(', 0, 0);
    if (cols.isEmpty() || name.isEmpty()) return;
    Table t;
    t.name = name;
    for (const ShopSchema::ColumnDef& c : cols) t.columns << Column{c.name, typeOfDefinition(c.definition)};
    // The first column stands in for the key, whatever the definition says about a primary key.
    // The translator appends key columns to the ORDER BY of first-row reads, so a table needs one
    // here.
    t.key << t.columns.first().name;
    schema.tables.insert(name.toLower(), t);
}

// A statement cut into pieces: words, numbers, quoted texts and names,
// marks and blanks. Mutations work on pieces so that most results still
// read as statements and reach deep into the translator.
QStringList pieces(const QString& sql)
{
    // The order of the alternatives matters: the quoted text comes before the word, or the N of
    // N'abc' would be split off as a name. A doubled quote stays inside its text, so 'it''s' is
    // one piece. The final dot takes a single character that nothing earlier matched, such as a
    // quote that is never closed.
    static const QRegularExpression re(QStringLiteral(
        R"(N?'(?:[^']|'')*'|\[[^\]]*\]|[A-Za-z_#@][A-Za-z0-9_#@$]*|\d+(?:\.\d*)?(?:[eE][+-]?\d+)?|\s+|.)"));
    QStringList out;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) out << it.next().captured(0);
    return out;
}

// Besides whole words the list holds halves on purpose: calls left open, lone quotes, brackets and
// comment marks. Its values sit at edges too: 1e999 is too large for a double, the row of twenty
// nines for 64 bits, and 2015 had no 29 February.
const QStringList kWords = {
    QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
    QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"), QStringLiteral("LIKE"),
    QStringLiteral("BETWEEN"), QStringLiteral("IS"), QStringLiteral("NULL"), QStringLiteral("CASE"),
    QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"),
    QStringLiteral("GROUP BY"), QStringLiteral("ORDER BY"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
    QStringLiteral("UNION ALL"), QStringLiteral("DISTINCT"), QStringLiteral("TOP 1"), QStringLiteral("AS"),
    QStringLiteral("JOIN"), QStringLiteral("LEFT JOIN"), QStringLiteral("ON"), QStringLiteral("EXISTS"),
    QStringLiteral("ISNULL("), QStringLiteral("CONVERT(varchar, "), QStringLiteral("CONVERT(datetime, "),
    QStringLiteral("CAST("), QStringLiteral("COUNT(*)"), QStringLiteral("SUM("), QStringLiteral("MAX("),
    QStringLiteral("SUBSTRING("), QStringLiteral("LEFT("), QStringLiteral("RIGHT("), QStringLiteral("LEN("),
    QStringLiteral("GETDATE()"), QStringLiteral("ESCAPE"), QStringLiteral("DESC"), QStringLiteral("ASC"),
    QStringLiteral("INSERT INTO"), QStringLiteral("VALUES"), QStringLiteral("UPDATE"), QStringLiteral("SET"),
    QStringLiteral("DELETE"), QStringLiteral("CREATE TABLE"), QStringLiteral("PRIMARY KEY"),
    QStringLiteral("DEFAULT"), QStringLiteral("WITH (NOLOCK)"), QStringLiteral("IF EXISTS"),
    QStringLiteral("DROP TABLE"), QStringLiteral("DROP VIEW"), QStringLiteral("OBJECT_ID("), QStringLiteral("CBASE"),
    QStringLiteral("CF_CUST"), QStringLiteral("KANA_MEI"), QStringLiteral("BIRTH_DT"), QStringLiteral("AMT"),
    QStringLiteral("CUST_KEY"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","), QStringLiteral("."),
    QStringLiteral("*"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("/"), QStringLiteral("%"),
    QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">"),
    QStringLiteral("!<"), QStringLiteral("&"), QStringLiteral("|"), QStringLiteral("^"), QStringLiteral("~"),
    QStringLiteral(";"), QStringLiteral("?"), QStringLiteral("@x"), QStringLiteral("'"), QStringLiteral("''"),
    QStringLiteral("N'"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("\""), QStringLiteral("--"),
    QStringLiteral("/*"), QStringLiteral("*/"), QStringLiteral("{"), QStringLiteral("0"), QStringLiteral("1"),
    QStringLiteral("-1"), QStringLiteral("0x1F"), QStringLiteral("1e308"), QStringLiteral("1e999"),
    QStringLiteral("99999999999999999999"), QStringLiteral(".5"), QStringLiteral("'2015/02/29'"),
    QStringLiteral("'20150401'"), QStringLiteral("'12/31/9999'"), QStringLiteral("''"), QStringLiteral("' '"),
    QStringLiteral("'%'"), QStringLiteral("'[a-c]%'"), QStringLiteral("'[[]'"), QStringLiteral("'[^'"),
    QStringLiteral("'ﾀﾅｶ%'"), QStringLiteral("'たなか'"), QStringLiteral("'1.5e3'"), QStringLiteral("'abc'"),
    QStringLiteral("2ORDER"), QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral("　"),
};

// Wrappers that nest: some runs go past the translator's depth limit.
const QList<QPair<QString, QString>> kNests = {
    {QStringLiteral("("), QStringLiteral(")")},
    {QStringLiteral("ISNULL("), QStringLiteral(", 0)")},
    {QStringLiteral("CONVERT(int, "), QStringLiteral(")")},
    {QStringLiteral("CASE WHEN 1 = 1 THEN "), QStringLiteral(" ELSE 0 END")},
    {QStringLiteral("(SELECT "), QStringLiteral(")")},
    {QStringLiteral("- "), QString()},
    {QStringLiteral("NOT "), QString()},
    {QStringLiteral("1 IN (SELECT "), QStringLiteral(")")},
};

// Makes statements from the seeds by random edits. Its choices all come from the one generator, so
// adding, removing or reordering a draw changes what an older seed number replays. Generator and
// seed list are held by reference and must outlive it, and the list must not be empty.
class Mutator {
public:
    static constexpr qsizetype kMaxLength = 200000;

    Mutator(std::mt19937& rng, const QStringList& seeds) : m_rng(rng), m_seeds(seeds) {}

    QString next()
    {
        QStringList p = pieces(m_seeds.at(pick(m_seeds.size())));
        // Seven times in eight a statement gets one to four edits, which leaves much of it
        // readable; otherwise one to 24.
        const int n = 1 + pick(pick(8) == 0 ? 24 : 4);
        for (int i = 0; i < n; ++i) {
            mutate(p);
            // Long statements are for growth; beyond this they only cost time.
            qsizetype length = 0;
            for (const QString& piece : p) length += piece.size();
            if (length > kMaxLength) break;
        }
        // The length test above runs after an edit, and one edit can overshoot it widely: a run of
        // 150000 characters repeated 20 times makes three million. This cut is the firm bound, at
        // 400000 characters.
        return p.join(QString()).left(2 * kMaxLength);
    }

private:
    std::mt19937& m_rng;
    const QStringList& m_seeds;

    // Gives 0 to n - 1. For n of zero or less it gives 0 without a draw, since the distribution
    // needs a range that is not empty; a caller must therefore check for an empty list before
    // using the result as an index.
    int pick(qsizetype n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<qsizetype>(0, n - 1)(m_rng)); }

    QString randomChar()
    {
        static const char16_t odd[] = {0, 0x7F, 0xA0, 0xA5, 0x3000, 0x30F4, 0xFF76, 0xFF9E, 0xD800, 0xDC00, 0xFEFF, 0xFFFD};
        if (pick(2)) return QString(QChar(odd[pick(std::size(odd))]));
        // Any UTF-16 unit may come out, half of a surrogate pair included, so the statement need
        // not be valid Unicode.
        return QString(QChar(char16_t(pick(0x10000))));
    }

    // Applies one of ten equally likely edits. Removals can leave the list empty, so the cases
    // that need an existing piece test the size first, while those that insert from elsewhere work
    // on an empty list too.
    void mutate(QStringList& p)
    {
        const qsizetype size = p.size();
        // One more than the size, so that an insertion can also land behind the last piece.
        const int at = pick(size + 1);
        switch (pick(10)) {
        case 0: if (size) p.removeAt(pick(size)); break;
        // Without blanks the word may fuse with its neighbours, as AMT and AND become AMTAND; the
        // next case adds blanks to keep them apart.
        case 1: p.insert(at, kWords.at(pick(kWords.size()))); break;
        case 2: p.insert(at, u' ' + kWords.at(pick(kWords.size())) + u' '); break;
        case 3: if (size) p.insert(at, p.at(pick(size))); break;
        case 4: if (size) p[pick(size)] = kWords.at(pick(kWords.size())); break;
        case 5: {   // a run of another seed spliced in
            const QStringList other = pieces(m_seeds.at(pick(m_seeds.size())));
            const int from = pick(other.size());
            const int len = 1 + pick(std::min<qsizetype>(other.size() - from, 40));
            // Inserting at a fixed place pushes earlier insertions to the right, so the run goes
            // in back to front to keep its order.
            for (int k = len - 1; k >= 0 && from + k < other.size(); --k) p.insert(at, other.at(from + k));
            break;
        }
        case 6: {   // one character changed inside a piece
            if (!size) break;
            QString& s = p[pick(size)];
            // The character is added and none is taken away; the extra position allows the end of
            // the piece, for instance just after a closing quote.
            s.insert(pick(s.size() + 1), randomChar());
            break;
        }
        case 7: {   // a run repeated: long flat expressions and lists
            if (!size) break;
            const int from = pick(size);
            const int len = 1 + pick(std::min<qsizetype>(size - from, 6));
            const QString run = p.mid(from, len).join(QString());
            // One time in four the count may reach 3000, limited so that the copies stay below
            // kMaxLength: a run of 199 characters gets at most 1000. The added 1 avoids a division
            // by zero, because a wrapper without a closing part leaves an empty piece that may be
            // picked as the run.
            const int times = 1 + pick(pick(4) == 0 ? int(std::min<qsizetype>(3000, kMaxLength / (run.size() + 1))) : 20);
            // The copies go in as a single piece, so later edits move, replace or remove them
            // together.
            p.insert(from, run.repeated(times));
            break;
        }
        case 8: {   // a stretch wrapped in nestings, sometimes past the limit
            if (!size) break;
            const auto& [open, close] = kNests.at(pick(kNests.size()));
            const int from = pick(size);
            const int to = from + pick(std::min<qsizetype>(size - from, 8));
            // One time in three the depth is drawn from 1 to 300, against the translator's
            // kMaxDepth of 100; otherwise it is 1 to 12.
            const int depth = 1 + pick(pick(3) == 0 ? 300 : 12);
            // The closing parts go in first: inserting the opening ones earlier in the list would
            // shift the place meant for these.
            p.insert(to + 1 > p.size() ? p.size() : to + 1, close.repeated(depth));
            p.insert(from, open.repeated(depth));
            break;
        }
        default: {  // swap two pieces
            if (size < 2) break;
            p.swapItemsAt(pick(size), pick(size));
            break;
        }
        }
    }
};

// Turns a refusal into text, so that main can compare two outcomes as strings whether they are
// translations or errors. Only the platform's error is caught; any other exception passes through
// and ends the run. With general set, the one-pass insert is bypassed.
QString attempt(const QString& sql, Engine engine, const SchemaInfo& schema, bool general)
{
    try {
        return general ? Internal::TranslateGeneral(sql, engine, schema) : Translate(sql, engine, schema);
    } catch (const Platform::ComError& e) {
        return QStringLiteral("error: ") + e.Description();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const FuzzHarness::Options options = FuzzHarness::Start("fuzz_translate", argc, argv, printCurrent);
    const unsigned seed = options.seed;
    const double seconds = options.seconds;
    const long maxRounds = options.maxRounds;
    const QString seedFile = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral(SHOP_FUZZ_SEEDS);

    QFile f(seedFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(seedFile));
        return 2;
    }
    QStringList seeds;
    // A seed is one line, so a statement must not be spread over several. Comment lines are
    // recognised only when the dashes start the line.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("--"))) seeds << line;

    SchemaInfo schema;
    for (const ShopSchema::ScriptFile& t : ShopSchema::Tables())
        if (!t.statements.isEmpty()) addTable(schema, t.statements.first());
    for (const QString& s : seeds)
        if (s.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) addTable(schema, s);
    std::printf("%lld seeds, %lld tables\n", static_cast<long long>(seeds.size()),
                static_cast<long long>(schema.tables.size()));

    std::mt19937 rng(seed);
    Mutator mutator(rng, seeds);
    QElapsedTimer timer;
    timer.start();
    long translated = 0;
    qint64 slowest = 0;
    QString slowestSql;
    // The clock is read between rounds, so a slow round can run past the limit. A maxRounds of 0
    // leaves time as the only bound.
    while (timer.elapsed() < qint64(seconds * 1000) && (maxRounds == 0 || g_round < maxRounds)) {
        // The seeds as they stand first, then their mutations.
        const QString sql = g_round < seeds.size() ? seeds.at(g_round) : mutator.next();
        // Must be set before the first translator call of the round, or a crash would print the
        // previous statement.
        g_current = sql.toUtf8();
        QElapsedTimer one;
        one.start();
        // Asked once for both engines, as the one-pass insert takes no engine.
        const bool plain = Internal::TranslatePlainInsert(sql, schema).has_value();
        for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
            const QString out = attempt(sql, engine, schema, false);
            if (!out.startsWith(QLatin1String("error: "))) ++translated;
            // When the one-pass insert declined, Translate already took the general path, and a
            // second run would compare it with itself.
            if (plain) {
                const QString general = attempt(sql, engine, schema, true);
                // Error texts count as well: a statement the one-pass insert accepts and the
                // general path refuses is a disagreement.
                if (general != out) {
                    printCurrent();
                    std::fprintf(stderr, "the one-pass insert gives\n%s\nthe general path\n%s\n", qPrintable(out),
                                 qPrintable(general));
                    return 1;
                }
            }
        }
        // Translation is linear in the statement's length: a round far slower
        // per character than the rest is shown (not failed: time is not a test).
        if (one.elapsed() > 1000 && one.elapsed() * 1000 / (sql.size() + 1) > 20) {
            // The test works in microseconds per character: 1200 ms for 30000 characters gives 39,
            // above the 20 allowed, while a round of up to one second is not shown at all.
            std::fprintf(stderr, "slow: %lld ms for %lld characters: %s\n", static_cast<long long>(one.elapsed()),
                         static_cast<long long>(sql.size()), qPrintable(sql.left(300)));
        }
        if (one.elapsed() > slowest) {
            slowest = one.elapsed();
            slowestSql = sql;
        }
        ++g_round;
    }
    // The translated count goes up once per engine, so it can reach twice the number of rounds.
    std::printf("%ld rounds, %ld translated; slowest %lld ms (%lld characters)\n", g_round, translated,
                static_cast<long long>(slowest), static_cast<long long>(slowestSql.size()));
    return 0;
}
