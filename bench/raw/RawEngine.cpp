/*
 * Runs SQL directly on sqlite3 and libpq behind one Engine interface, so that a benchmark can
 * measure the bare libraries. Engine::open picks the engine from a connection string; Lift turns a
 * statement with literals into text with placeholders and a list of values. prepare compiles such
 * a text once and returns a number, and run takes that number with the values in placeholder order
 * and converts each result column to a QVariant. Errors are not returned: any failure the engines
 * report ends the process.
 */
#include "RawEngine.h"

#include "Dialect.h"

#include <QDateTime>
#include <QHash>
#include <QVarLengthArray>
#include <QVector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace BenchRaw {

// Each value read is counted here. Being volatile, it keeps the compiler from dropping the
// conversion of rows the caller did not ask to keep.
volatile long g_sink = 0;

namespace {

// std::exit does not unwind the stack, so destructors of local objects do not run. The noreturn
// mark lets callers go on without a return or a cleanup path after an error.
[[noreturn]] void fail(const char* engine, const char* what)
{
    std::fprintf(stderr, "raw %s: %s\n", engine, what);
    std::exit(1);
}

// A stored date or stamp ("yyyy-mm-dd[ hh:mm:ss]") as QDateTime, taken
// apart by hand as a program reading its own column would.
QVariant stampOf(const char* p, int n)
{
    // Reads digits at fixed places without checking them, so the text must have the ISO layout: in
    // "2024-05-06 07:08:09" the month is at 5, the day at 8 and the hour at 11.
    auto num = [p](int at, int len) {
        int v = 0;
        for (int i = at; i < at + len; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    };
    // Too short for a date; returned as text, since the fixed positions would lie beyond its end.
    if (n < 10)
        return QString::fromLatin1(p, n);
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    // A text of 10 to 18 characters counts as a date alone and gets midnight. Anything after the
    // seconds, such as a fraction, is ignored.
    const QTime t = n >= 19 ? QTime(num(11, 2), num(14, 2), num(17, 2)) : QTime(0, 0);
    return QDateTime(d, t);
}

// One connection with the statements prepared on it. It is opened without SQLite's mutexes, so two
// threads must not use the same object at once.
class Sqlite final : public Engine {
public:
    Sqlite(const QString& path, bool durableCommits)
    {
        // The create flag is absent, so a wrong path fails here instead of leaving a new empty
        // database behind.
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            fail("SQLite", "cannot open the file");
        // Waits up to 30 seconds for another connection's lock before a statement fails as busy,
        // which would end the process.
        sqlite3_busy_timeout(m_db, 30000);
        exec("PRAGMA journal_mode=WAL");
        // In WAL mode FULL syncs the log at each commit, while NORMAL leaves syncing to the
        // checkpoints, so the latest commits can be lost in a power failure.
        exec(durableCommits ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        exec("PRAGMA mmap_size=1073741824");
        Ado::Dialect::PrepareSqlite(m_db);
    }
    ~Sqlite() override
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt* s : std::as_const(m_statements))
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    bool postgres() const override { return false; }
    int prepare(const QString& engineText) override
    {
        const QByteArray text = engineText.toUtf8();
        sqlite3_stmt* s = nullptr;
        // The tail pointer is null, so only the first statement in the text is compiled and
        // anything after it is passed over.
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
            fail("SQLite", sqlite3_errmsg(m_db));
        m_statements.append(s);
        QVector<bool> dates;
        // SQLite has no date type of its own, so the declared column type decides which texts are
        // taken apart as dates. An expression such as MAX(...) has no declared type; the null
        // becomes an empty text and the column stays a string.
        for (int i = 0, n = sqlite3_column_count(s); i < n; ++i) {
            const char* declared = sqlite3_column_decltype(s, i);
            const QByteArray d = QByteArray(declared ? declared : "").toUpper();
            dates.append(d.contains("DATE") || d.contains("TIME"));
        }
        // Appended in step with m_statements, so one number finds both the statement and its date
        // columns.
        m_dates.append(dates);
        return int(m_statements.size() - 1);
    }
    // Returns the rows read, or the rows changed for a statement without result columns. `first`
    // receives the first column of the first row and is left untouched when there is none.
    long run(int statement, const Values& values, QVariant* first, QList<Values>* rowsRead) override
    {
        if (rowsRead)
            rowsRead->clear();
        sqlite3_stmt* s = m_statements.at(statement);
        // SQLite would treat a placeholder without a value as NULL and give a wrong result without
        // an error.
        if (sqlite3_bind_parameter_count(s) != values.size())
            fail("SQLite", "the count of values differs from the statement's placeholders");
        // Keeps the UTF-8 bytes alive until the statement has finished: SQLITE_STATIC tells SQLite
        // not to copy them. If the array grows beyond 64 entries, the QByteArrays move but their
        // character data stays where it is.
        QVarLengthArray<QByteArray, 64> texts;
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            switch (v.typeId()) {
            case QMetaType::UnknownType:
                sqlite3_bind_null(s, i + 1);
                break;
            case QMetaType::LongLong:
            case QMetaType::Int:
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(s, i + 1, v.toDouble());
                break;
            default:
                texts.append(v.toString().toUtf8());
                sqlite3_bind_text(s, i + 1, texts.last().constData(), int(texts.last().size()), SQLITE_STATIC);
                break;
            }
        }
        long rows = 0;
        int rc;
        const QVector<bool>& dates = m_dates.at(statement);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++rows;
            // The pointer is good for this row only, as the next emplace_back may move the list's
            // elements.
            Values* row = rowsRead ? &rowsRead->emplace_back() : nullptr;
            for (int i = 0, n = sqlite3_column_count(s); i < n; ++i) {
                QVariant v;
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER:
                    v = qlonglong(sqlite3_column_int64(s, i));
                    break;
                case SQLITE_FLOAT:
                    v = sqlite3_column_double(s, i);
                    break;
                // The pointer belongs to SQLite and lasts until the next step, so both branches
                // make their own copy. The length is asked for after the text, when it is that of
                // the UTF-8 form.
                case SQLITE_TEXT: {
                    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                    const int n = sqlite3_column_bytes(s, i);
                    v = dates.at(i) ? stampOf(p, n) : QVariant(QString::fromUtf8(p, n));
                    break;
                }
                // NULL leaves v invalid, and so does a blob.
                default:
                    break;
                }
                g_sink = g_sink + v.isValid();
                if (first && rows == 1 && i == 0)
                    *first = v;
                if (row)
                    row->append(v);
            }
        }
        if (rc != SQLITE_DONE)
            fail("SQLite", sqlite3_errmsg(m_db));
        // Without result columns no row was stepped through, so the connection's change count is
        // used. It is read at once, before another statement can replace it.
        if (sqlite3_column_count(s) == 0)
            rows = sqlite3_changes(m_db);
        // The reset makes the statement ready for new values, since binding to one still in
        // progress is an error. Clearing the bindings drops the pointers into `texts`, which is
        // about to be destroyed.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rows;
    }
    void exec(const char* text) override
    {
        char* err = nullptr;
        if (sqlite3_exec(m_db, text, nullptr, nullptr, &err) != SQLITE_OK)
            fail("SQLite", err);
    }

private:
    sqlite3* m_db = nullptr;
    QVector<sqlite3_stmt*> m_statements;
    QVector<QVector<bool>> m_dates;
};

// The prepared statements live in the server session as raw0, raw1 and so on; the number handed
// out by prepare is the suffix of that name.
class Postgres final : public Engine {
public:
    explicit Postgres(const QString& conninfo)
    {
        // Appended with a space, so conninfo has to be in libpq's keyword=value form. UTF-8 is
        // what the texts below are written and read in.
        m_conn = PQconnectdb((conninfo + QStringLiteral(" client_encoding=UTF8")).toUtf8().constData());
        if (PQstatus(m_conn) != CONNECTION_OK)
            fail("PostgreSQL", PQerrorMessage(m_conn));
        // Makes dates arrive as yyyy-mm-dd, the layout stampOf relies on.
        exec("SET DateStyle = 'ISO, YMD'");
        // With this on, a backslash inside quotes is an ordinary character, so prepare can find
        // the end of a literal by its quotes alone.
        exec("SET standard_conforming_strings = on");
    }
    ~Postgres() override { PQfinish(m_conn); }
    bool postgres() const override { return true; }
    int prepare(const QString& engineText) override
    {
        // "?" outside quotes becomes $1, $2, ...
        QByteArray text;
        int n = 0;
        bool quoted = false, named = false;
        for (const char c : engineText.toUtf8()) {
            // Each kind of quote is ignored inside the other. A doubled quote switches the flag
            // off and on again, so the scan stays inside the literal: A = ? AND B = '?' becomes A
            // = $1 AND B = '?'.
            if (c == '\'' && !named)
                quoted = !quoted;
            else if (c == '"' && !quoted)
                named = !named;
            if (c == '?' && !quoted && !named)
                text += '$' + QByteArray::number(++n);
            else
                text += c;
        }
        const QByteArray name = "raw" + QByteArray::number(m_count);
        // No parameter types are given, so the server infers them from the statement, and run can
        // send each value as text.
        PGresult* r = PQprepare(m_conn, name.constData(), text.constData(), n, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            fail("PostgreSQL", PQresultErrorMessage(r));
        PQclear(r);
        return m_count++;
    }
    long run(int statement, const Values& values, QVariant* first, QList<Values>* rowsRead) override
    {
        if (rowsRead)
            rowsRead->clear();
        // `texts` holds the valid values only, `pointers` one entry per value. For 5, NULL, 'x'
        // there are two texts, and the third pointer takes the second of them.
        QVarLengthArray<QByteArray, 64> texts;
        QVarLengthArray<const char*, 64> pointers;
        for (const QVariant& v : values) {
            if (!v.isValid()) {
                // libpq reads a null pointer as SQL NULL.
                pointers.append(nullptr);
                continue;
            }
            // 17 significant digits are enough for any double to come back unchanged.
            texts.append(v.typeId() == QMetaType::Double ? QByteArray::number(v.toDouble(), 'g', 17)
                                                         : v.toString().toUtf8());
            pointers.append(nullptr);
        }
        for (qsizetype i = 0, t = 0; i < values.size(); ++i)
            if (values.at(i).isValid())
                pointers[i] = texts.at(t++).constData();
        const QByteArray name = "raw" + QByteArray::number(statement);
        // Null lengths and formats mean that all parameters are zero-terminated text; the final 0
        // asks for the results as text too.
        PGresult* r = PQexecPrepared(m_conn, name.constData(), int(values.size()), pointers.constData(), nullptr,
                                     nullptr, 0);
        long rows = 0;
        switch (PQresultStatus(r)) {
        case PGRES_TUPLES_OK: {
            const int nt = PQntuples(r), nf = PQnfields(r);
            for (int t = 0; t < nt; ++t) {
                Values* row = rowsRead ? &rowsRead->emplace_back() : nullptr;
                for (int f = 0; f < nf; ++f) {
                    QVariant v;
                    // Has to be asked separately, because PQgetvalue returns an empty string for
                    // NULL. v then stays invalid, as it does for SQLite.
                    if (!PQgetisnull(r, t, f)) {
                        const char* p = PQgetvalue(r, t, f);
                        const int n = PQgetlength(r, t, f);
                        switch (PQftype(r, f)) {
                        // The column's type number selects the conversion: whole number, double or
                        // date, with text for the rest. fromRawData reads the digits in libpq's
                        // own buffer without copying them.
                        case 20: case 21: case 23:
                            v = QByteArray::fromRawData(p, n).toLongLong();
                            break;
                        case 700: case 701: case 1700:
                            v = QByteArray::fromRawData(p, n).toDouble();
                            break;
                        case 1082: case 1114:
                            v = stampOf(p, n);
                            break;
                        default:
                            v = QString::fromUtf8(p, n);
                            break;
                        }
                    }
                    g_sink = g_sink + v.isValid();
                    if (first && t == 0 && f == 0)
                        *first = v;
                    if (row)
                        row->append(v);
                }
            }
            rows = nt;
            break;
        }
        case PGRES_COMMAND_OK:
            // For a command that reports no row count PQcmdTuples gives an empty string, which
            // atol turns into 0.
            rows = std::atol(PQcmdTuples(r));
            break;
        default:
            fail("PostgreSQL", PQresultErrorMessage(r));
        }
        // Frees the buffers the values were read from; by now each QVariant holds its own copy.
        PQclear(r);
        return rows;
    }
    void exec(const char* text) override
    {
        PGresult* r = PQexec(m_conn, text);
        // Both outcomes are accepted so that a query can be run for its effect; its rows are
        // discarded.
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            fail("PostgreSQL", PQresultErrorMessage(r));
        PQclear(r);
    }

private:
    PGconn* m_conn = nullptr;
    int m_count = 0;
};

} // namespace

// "Provider=SQLite;Data Source=a.db;Synchronous=Normal" gives the path a.db and commits that are
// not durable. For PostgreSQL everything after the first semicolon goes to libpq as it stands. Any
// other provider is opened as SQLite.
std::unique_ptr<Engine> Engine::open(const QString& connectionString)
{
    const qsizetype semi = connectionString.indexOf(QLatin1Char(';'));
    const QString provider = connectionString.left(semi);
    const QString rest = connectionString.mid(semi + 1);
    if (provider.compare(QLatin1String("Provider=PostgreSQL"), Qt::CaseInsensitive) == 0)
        return std::make_unique<Postgres>(rest);
    const QString prefix = QStringLiteral("Data Source=");
    // "Data Source=" has to be present, in any case, as its position is used without a check. The
    // path ends at the next semicolon or at the end of the string.
    QString path = rest.mid(rest.indexOf(prefix, 0, Qt::CaseInsensitive) + prefix.size());
    path = path.left(path.indexOf(QLatin1Char(';')) < 0 ? path.size() : path.indexOf(QLatin1Char(';')));
    // Commits that do not wait for the disk where the layer's string asks
    // for them (the lock store).
    const bool durable = !rest.contains(QLatin1String("Synchronous=Normal"), Qt::CaseInsensitive);
    return std::make_unique<Sqlite>(path, durable);
}

QString Lift(const QString& text, Values& values)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    // Remembered only to recognise a number that follows LIMIT, which stays in the text.
    QString lastWord;
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            QString value;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (text.at(j) == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one quote within the literal; a single one
                    // ends it.
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        ++j;
                        continue;
                    }
                    break;
                }
                value += text.at(j);
            }
            values.append(value);
            out += QLatin1Char('?');
            i = j + 1;
            lastWord.clear();
            continue;
        }
        // A quoted name is copied whole, so digits in it are not taken for numbers. It must have
        // its closing quote.
        if (c == QLatin1Char('"')) {
            const qsizetype j = text.indexOf(QLatin1Char('"'), i + 1);
            out += text.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // A minus belongs to the number only after an opening bracket, a comma or a comparison
        // sign. In A -1 it stays an operator and just the 1 is lifted, giving A -?.
        const bool negative = c == QLatin1Char('-') && i + 1 < n && text.at(i + 1).isDigit()
            && !out.trimmed().isEmpty()
            && QStringLiteral("(,=<>").contains(out.trimmed().back());
        if ((c.isDigit() || negative) && (i == 0 || !identChar(text.at(i - 1)))
            && lastWord.compare(QLatin1String("LIMIT"), Qt::CaseInsensitive) != 0) {
            qsizetype j = i + 1;
            while (j < n && (text.at(j).isDigit() || text.at(j) == QLatin1Char('.')))
                ++j;
            // A letter or underscore right after the digits means this is no plain number: 1e5 is
            // left to the word branch below and copied unchanged.
            if (j >= n || !identChar(text.at(j))) {
                const QString number = text.mid(i, j - i);
                // The decimal point decides the type, so that run binds whole numbers as integers
                // and the others as doubles.
                if (number.contains(QLatin1Char('.')))
                    values.append(number.toDouble());
                else
                    values.append(number.toLongLong());
                out += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        // Words are taken in one piece, so the 1 in GLS_S_1 is never looked at as a number.
        if (identChar(c)) {
            qsizetype j = i;
            while (j < n && identChar(text.at(j)))
                ++j;
            lastWord = text.mid(i, j - i);
            out += lastWord;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace BenchRaw
