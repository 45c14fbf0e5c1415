#include "Ado.h"
#include "RecordErrors.h"

#include "Backend.h"
#include "ConnectionPool.h"
#include "Dates.h"
#include "Dialect.h"
#include "DialectInternal.h"
#include "NumericText.h"
#include "Parameters.h"
#include "SlotCache.h"
#include "SqlValue.h"
#include "StatementShape.h"
#include "TranslationCache.h"

#include <QHash>
#include <QMutex>
#include <QVarLengthArray>
#include <QRegularExpression>
#include <QSysInfo>

#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <functional>
#include <optional>

namespace Ado {

using Internal::Result;
using Internal::Row;

namespace {

const QString kSource = QStringLiteral("Ado");

// The position of the first character no engine can store, or -1.
qsizetype unstorableAt(const QString& text)
{
    const auto* p = text.utf16();
    const qsizetype n = text.size();
    // Blocks of plain characters are passed over whole (a loop the compiler
    // turns into vector instructions); a block with a NUL or a surrogate is
    // looked at character by character.
    constexpr qsizetype kBlock = 32;
    qsizetype from = 0;
    while (n - from >= kBlock) {
        unsigned suspect = 0;
        for (qsizetype k = 0; k < kBlock; ++k) {
            const char16_t c = p[from + k];
            suspect |= unsigned(c == 0) | unsigned((c & 0xF800) == 0xD800);
        }
        if (suspect)
            break;
        from += kBlock;
    }
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = p[i];
        if (c == 0)
            return i;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
                ++i;
                continue;
            }
            return i;
        }
    }
    return -1;
}

// ADO's own error numbers for misuse of a recordset.
constexpr long errNoCurrentRecord = 3021;   // BOF or EOF, or the row was deleted
constexpr long errItemNotFound = 3265;      // no field of that name
constexpr long errNotSupported = 3251;      // the cursor cannot do that
constexpr long errClosed = 3704;            // the object is closed
constexpr long errRowChanged = -2147217864; // 0x80040E38: the row changed since it was read

struct ProcedureRegistry {
    QMutex mutex;
    QHash<QString, Procedure> bodies;
    QHash<QString, Procedure> sqliteBodies;
    QHash<QString, Procedure> postgresBodies;
};

ProcedureRegistry& procedures()
{
    static ProcedureRegistry registry;
    return registry;
}

} // namespace

Platform::ComError NoCurrentRecordError()
{
    return Platform::ComError(errNoCurrentRecord,
                              QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."),
                              kSource);
}

// ---------------------------------------------------------------- Errors

bool Errors::HasDuplicateKey() const
{
    for (const Error& e : m_items)
        if (e.DuplicateKey)
            return true;
    return false;
}

QString Errors::Text() const
{
    QStringList lines;
    for (const Error& e : m_items)
        lines.append(e.Description);
    return lines.join(QLatin1Char('\n'));
}

// ------------------------------------------------------------ Connection

namespace {

// The hash the connection keeps statement texts by: a few instructions for
// each four characters, where the general string hash takes several for
// each byte; a long text met again costs little more than its comparison.
// Only this connection's caches (and the idle connections' they pass on)
// hold it.
size_t textHash(const QString& text)
{
    constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    quint64 h = 0x243F6A8885A308D3ull ^ quint64(n);
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        h = (h ^ w) * kMul;
        h ^= h >> 32;
    }
    quint64 w = 0;
    std::memcpy(&w, p + i, size_t(n - i) * sizeof(char16_t));
    h = (h ^ w) * kMul;
    h ^= h >> 29;
    return size_t(h);
}

// Whether a statement text starts with the word INSERT (any case, after blanks).
bool startsWithInsert(const QString& sql)
{
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n && (p[i] == u' ' || p[i] == u'\t' || p[i] == u'\r' || p[i] == u'\n'))
        ++i;
    static constexpr char16_t kWord[] = u"INSERT";
    for (qsizetype k = 0; k < 6; ++k, ++i)
        if (i >= n || (p[i].unicode() & ~char16_t(0x20)) != kWord[k])
            return false;
    return i == n || !(p[i].isLetterOrNumber() || p[i] == u'_');
}

} // namespace

class ConnectionImpl {
public:
    explicit ConnectionImpl(Connection* owner) : m_owner(owner) {}

    Connection* m_owner;
    std::unique_ptr<Internal::Backend> m_backend;
    QString m_connectionString;
    Internal::FileIdentity m_file;   // the SQLite file the backend has open
    Engine m_engine = Engine::SQLite;
    Errors m_errors;
    // The statement sent whose failure ended the open transaction, and its
    // failure (Connection::FailedSend).
    int m_failedSend = 0;
    Errors m_sendErrors;
    Dialect::SchemaInfo m_schema;
    // Statement texts that came again -> their engine text and shape. Keyed
    // by the hash so that a long text is hashed once per call; the shape is
    // kept too, since a text that comes again has the same one.
    struct Translated {
        QString text;
        bool textKnown = true;   // false: only the lifted form was made
        Internal::StatementShape shape;
        Internal::EngineStatement lifted;   // the text with its values as parameters
        bool missed = false;   // named a table the schema did not hold
        // The text was looked at for characters no engine can store, and
        // held none: the very text run again needs no second look.
        bool storable = false;
    };
    Platform::SlotCache<QString, Translated, 2048> m_translated;
    // The hashes of the long texts hashed last, each kept with the text: a
    // text whose block this list shares cannot change (a change copies the
    // block first), so a text in the very same block, at the same place and
    // of the same length, is the same text. A program that runs one text
    // again and again (a customer's reads by the same key) hashes it once.
    struct HashedText {
        QString text;
        size_t hash = 0;
    };
    std::array<HashedText, 16> m_hashed;
    unsigned m_hashedNext = 0;
    // Hashes of texts translated once.
    Platform::SlotCache<size_t, Platform::Nothing, 8192> m_seen;
    // Both, kept with an idle engine connection for its next use.
    struct KeptTexts {
        Platform::SlotCache<QString, Translated, 2048> translated;
        Platform::SlotCache<size_t, Platform::Nothing, 8192> seen;
    };
    // Translations by statement shape, for texts that differ in their values.
    Internal::TranslationCache m_shapes{m_engine, m_schema};
    // The tables were taken as other connections read them and are yet to
    // be checked against the engine (before the first statement).
    bool m_schemaUnchecked = false;

    bool isOpen() const { return m_backend != nullptr; }

    void requireOpen()
    {
        if (!m_backend)
            throw Platform::ComError(errClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                                     kSource);
    }

    void transactionStep(bool wantOpen, const QString& refusal,
                         const std::function<void(Internal::Backend&)>& step);

    // Text neither engine can hold (a NUL character, half of a surrogate
    // pair alone) is refused before anything is sent, so that it is never
    // stored altered and the transaction goes on.
    void refuseUnstorable(const QString& text)
    {
        const qsizetype at = unstorableAt(text);
        if (at < 0)
            return;
        Error e;
        e.Number = Internal::errCommandFailed;
        e.SQLState = QStringLiteral("22021");
        e.Description = QStringLiteral("The text holds a character the database cannot store (%1 at character "
                                       "%2); nothing was sent.")
                            .arg(text.at(at).unicode() == 0 ? QStringLiteral("a NUL character")
                                                            : QStringLiteral("a lone UTF-16 surrogate U+%1")
                                                                  .arg(text.at(at).unicode(), 4, 16, QLatin1Char('0'))
                                                                  .toUpper())
                            .arg(at + 1);
        fail(e);
    }

    [[noreturn]] void fail(const Error& e)
    {
        m_errors.Add(e);
        throw Internal::RaisedFrom(e, kSource);
    }

    // Raises an engine's failure; one of a statement sent is kept as the
    // end of the transaction.
    [[noreturn]] void failFrom(const Internal::EngineFailure& f)
    {
        if (f.sent != 0 && m_failedSend == 0) {
            m_failedSend = f.sent;
            m_sendErrors.Clear();
            m_sendErrors.Add(f.error);
        }
        fail(f.error);
    }

    void forgetSendFailure()
    {
        m_failedSend = 0;
        m_sendErrors.Clear();
    }

    void refreshSchema()
    {
        m_schemaUnchecked = false;
        m_schema = m_backend->loadSchema();
        m_translated.clear();
        m_shapes.clear();
        Internal::publishSchema(m_connectionString, m_schema);
    }

    // The tables as the connections of this database last read them, unless
    // the engine tells that they changed since. It is asked before the first
    // statement: a connection taken for a transaction asks inside it, where
    // the question costs no read of its own.
    void adoptSchema()
    {
        const auto shared = Internal::sharedSchema(m_connectionString);
        if (shared) {
            m_schema = *shared;
            m_translated.clear();
            m_shapes.clear();
            m_schemaUnchecked = true;
        } else {
            refreshSchema();
        }
    }

    void checkSchema()
    {
        if (!m_schemaUnchecked)
            return;
        m_schemaUnchecked = false;
        try {
            if (m_backend->schemaChangedElsewhere())
                refreshSchema();
        } catch (const Internal::EngineFailure& f) {
            fail(f.error);
        }
    }

    size_t hashOf(const QString& sql)
    {
        // Short texts cost less to hash than to look for; a text without a
        // block of its own (a literal, raw data) may change under it.
        constexpr qsizetype kLong = 256;
        if (sql.size() < kLong || !sql.data_ptr().isMutable())
            return textHash(sql);
        for (const HashedText& k : m_hashed)
            if (k.text.isSharedWith(sql) && k.text.constData() == sql.constData() && k.text.size() == sql.size())
                return k.hash;
        const size_t h = textHash(sql);
        m_hashed[m_hashedNext++ % m_hashed.size()] = HashedText{sql, h};
        return h;
    }

    // The engine text of a statement. The translation also puts key order
    // on plain selects, so that "the first row" is the same on both engines.
    // Cached, since programs repeat texts.
    QString engineText(const QString& sql, Internal::StatementShape* shapeOut = nullptr)
    {
        return engineStatement(sql, shapeOut, false).text;
    }

    // The engine text, with its literals lifted into parameters when lift
    // is set. changes (when given) is set to whether the statement changes
    // the tables where its shape is at hand anyway (a text or shape met
    // before), and left as it is otherwise.
    // With refuse set, a text that holds a character no engine can store is
    // refused (refuseUnstorable) before it is translated or sent.
    Internal::EngineStatement engineStatement(const QString& sql, Internal::StatementShape* shapeOut, bool lift,
                                              std::optional<bool>* changes = nullptr, bool refuse = false)
    {
        // An insert carries its values: its very text seldom comes again,
        // and its shape does. The shapes are asked first, so that the text
        // is neither hashed nor kept as a text seen.
        const bool shapeFirst = lift && startsWithInsert(sql);
        // The text is looked at before anything else is done for it.
        std::optional<size_t> hash;
        bool lookedAt = false;
        if (refuse) {
            const Translated* known = nullptr;
            if (!shapeFirst) {
                hash = hashOf(sql);
                known = m_translated.find(*hash, sql);
            }
            if (!(known && known->storable)) {
                refuseUnstorable(sql);
                lookedAt = true;
            }
        }
        checkSchema();
        if (shapeFirst) {
            Internal::EngineStatement cached;
            Internal::StatementShape shape;
            if (m_shapes.statement(sql, cached, shape)) {
                if (changes)
                    *changes = shape.changesSchema;
                if (shapeOut)
                    *shapeOut = std::move(shape);
                return cached;
            }
        }
        const size_t h = hash ? *hash : hashOf(sql);
        Translated* it = m_translated.find(h, sql);
        if (it && lookedAt)
            it->storable = true;
        if (it && !(it->missed && schemaChanged())) {
            if (changes)
                *changes = it->shape.changesSchema;
            if (shapeOut)
                *shapeOut = it->shape;
            if (lift)
                return it->lifted;
            if (!it->textKnown) {
                it->text = translate(sql);
                it->textKnown = true;
            }
            return Internal::EngineStatement{it->text, {}, {}};
        }
        const bool again = m_seen.find(h, h) != nullptr;
        if (lift && !shapeFirst) {
            Internal::EngineStatement cached;
            Internal::StatementShape shape;
            if (m_shapes.statement(sql, cached, shape)) {
                if (changes)
                    *changes = shape.changesSchema;
                if (again) {
                    // The very text again: kept as it is, its values its own.
                    Internal::EngineStatement kept = cached;
                    for (Dialect::BoundValue& v : kept.values)
                        v.text = QString(v.text.constData(), v.text.size());
                    m_translated.keep(h, sql, Translated{{}, false, shape, std::move(kept), false, lookedAt});
                } else {
                    m_seen.keep(h, h, {});
                }
                if (shapeOut)
                    *shapeOut = std::move(shape);
                return cached;
            }
        }
        Internal::StatementShape shape;
        if (shapeOut || again) {
            shape = Internal::analyseStatement(sql, &m_schema);
            if (changes)
                *changes = shape.changesSchema;
        }
        if (shapeOut)
            *shapeOut = shape;
        QString text;
        bool textKnown = false;
        Internal::EngineStatement lifted;
        const auto make = [&] {
            m_schema.misses = 0;
            // A plain insert comes with its values lifted in one pass.
            if (lift) {
                if (auto bound = Dialect::TranslateInsertBound(sql, m_engine, m_schema)) {
                    lifted = Internal::EngineStatement{std::move(bound->text), std::move(bound->values), {}};
                    return;
                }
            }
            text = translate(sql);
            textKnown = true;
            lifted = lift || again ? Internal::liftLiterals(text, m_engine) : Internal::EngineStatement{text, {}, {}};
        };
        make();
        // A table the schema does not hold may have been created by another
        // connection since it was read.
        bool missed = m_schema.misses > 0;
        if (missed && schemaChanged()) {
            make();
            missed = m_schema.misses > 0;
        }
        lifted.readsOneKey = shape.readsOneKey;
        // Keep the translation of texts that come again; one-off texts
        // (values written in) would only fill the cache.
        if (again) {
            m_translated.keep(h, sql, Translated{text, textKnown, std::move(shape), lifted, missed, lookedAt});
        } else {
            m_seen.keep(h, h, {});
        }
        if (!lift)
            return Internal::EngineStatement{text, {}, {}};
        return lifted;
    }

    QString translate(const QString& sql)
    {
        m_schema.misses = 0;
        try {
            return Dialect::Translate(sql, m_engine, m_schema);
        } catch (const Platform::ComError& e) {
            Error err;
            err.Number = Internal::errCommandFailed;
            err.SQLState = QStringLiteral("42000");
            err.Description = e.Description();
            fail(err);
        }
    }

    // Reads the schema again when another connection changed it; true then.
    bool schemaChanged()
    {
        try {
            if (!m_backend->schemaChangedElsewhere())
                return false;
            refreshSchema();
        } catch (const Internal::EngineFailure& f) {
            fail(f.error);
        }
        return true;
    }

    // Runs an engine text as it stands.
    Result runNative(const QString& text)
    {
        m_errors.Clear();
        requireOpen();
        refuseUnstorable(text);
        try {
            return m_backend->execute(Internal::EngineStatement{text, {}, {}}, m_owner->CommandTimeout);
        } catch (const Internal::EngineFailure& f) {
            failFrom(f);
        }
    }

    // Runs a statement; with stream set, a read hands out its rows as the
    // caller takes them (Result::stream).
    Result run(const QString& sql, Internal::StatementShape* shapeOut = nullptr, bool stream = false)
    {
        m_errors.Clear();
        requireOpen();
        std::optional<bool> knownChange;
        const Internal::EngineStatement statement = engineStatement(sql, shapeOut, true, &knownChange, true);
        Result r;
        try {
            r = m_backend->execute(statement, m_owner->CommandTimeout, stream);
        } catch (const Internal::EngineFailure& f) {
            failFrom(f);
        }
        // The shape of a text or shape met before tells; otherwise the full
        // look at the statement only where the cheap one cannot rule a
        // change of the tables out.
        const bool changesSchema = shapeOut        ? shapeOut->changesSchema
                                   : knownChange ? *knownChange
                                                 : Internal::mayChangeSchema(sql)
                                                       && Internal::analyseStatement(sql).changesSchema;
        // A view that names a column no table has is accepted by SQLite at
        // creation and fails only when described: the statement's failure.
        if (changesSchema) {
            try {
                refreshSchema();
            } catch (const Internal::EngineFailure& f) {
                fail(f.error);
            }
        }
        return r;
    }

    // Sends a plain write without waiting for its answer (Connection::Send).
    int send(const QString& sql)
    {
        m_errors.Clear();
        requireOpen();
        refuseUnstorable(sql);
        const Internal::EngineStatement statement = engineStatement(sql, nullptr, true);
        try {
            return m_backend->send(statement, m_owner->CommandTimeout);
        } catch (const Internal::EngineFailure& f) {
            failFrom(f);
        }
    }
};

Connection::Connection() : d(std::make_unique<ConnectionImpl>(this)) {}

Connection::~Connection()
{
    try {
        Close();
    } catch (...) {
    }
}

namespace {

struct Target {
    Engine engine = Engine::SQLite;
    QString target;   // SQLite: the file; PostgreSQL: libpq keywords
    bool durableCommits = true;  // SQLite: "Synchronous=Full" (the default) or "Normal"
};

QString libpqQuote(const QString& v)
{
    if (!v.isEmpty() && !v.contains(QLatin1Char(' ')) && !v.contains(QLatin1Char('\''))
        && !v.contains(QLatin1Char('\\')))
        return v;
    QString q = v;
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    q.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

Target parseConnectionString(const QString& cs)
{
    Target t;
    const QStringList segments = cs.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QString provider;
    QStringList rest;
    for (const QString& seg : segments) {
        const QString s = seg.trimmed();
        const int eq = s.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : s.left(eq).trimmed().toLower();
        if (key == QLatin1String("provider"))
            provider = s.mid(eq + 1).trimmed().toLower();
        else if (!s.isEmpty())
            rest.append(s);
    }
    if (provider.isEmpty() && !cs.contains(QLatin1Char('='))) {
        t.target = cs.trimmed();
        return t;
    }
    if (provider.startsWith(QLatin1String("postgres")) || provider == QLatin1String("pgsql")) {
        t.engine = Engine::PostgreSQL;
        static const QRegularExpression password(QStringLiteral("(^|[\\s;])(password|pwd)\\s*="),
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression uriPassword(QStringLiteral("://[^/@]*:[^/@]*@"));
        QStringList words;
        for (const QString& seg : rest) {
            if (password.match(seg).hasMatch() || uriPassword.match(seg).hasMatch())
                throw Platform::ComError(Platform::errInvalidArgument,
                                         QStringLiteral("A password is not taken from the connection string; "
                                                        "keep it in ~/.pgpass or the file PGPASSFILE names."),
                                         kSource);
            // The ADO spellings a settings file may carry.
            const int eq = seg.indexOf(QLatin1Char('='));
            const QString key = seg.left(eq).trimmed().toLower();
            const QString value = seg.mid(eq + 1).trimmed();
            if (key == QLatin1String("data source") || key == QLatin1String("server"))
                words.append(QStringLiteral("host=") + libpqQuote(value));
            else if (key == QLatin1String("initial catalog") || key == QLatin1String("database"))
                words.append(QStringLiteral("dbname=") + libpqQuote(value));
            else if (key == QLatin1String("user id") || key == QLatin1String("uid"))
                words.append(QStringLiteral("user=") + libpqQuote(value));
            else
                words.append(seg); // already libpq keywords ("host=... port=...")
        }
        t.target = words.join(QLatin1Char(' '));
        return t;
    }
    if (!provider.isEmpty() && !provider.startsWith(QLatin1String("sqlite")))
        throw Platform::ComError(Platform::errInvalidArgument,
                                 QStringLiteral("Unknown provider \"%1\" in the connection string.").arg(provider),
                                 kSource);
    for (const QString& seg : rest) {
        const int eq = seg.indexOf(QLatin1Char('='));
        const QString key = seg.left(eq).trimmed().toLower();
        if (key == QLatin1String("data source") || key == QLatin1String("database")) {
            t.target = seg.mid(eq + 1).trimmed();
        } else if (key == QLatin1String("synchronous")) {
            const QString value = seg.mid(eq + 1).trimmed().toLower();
            if (value != QLatin1String("full") && value != QLatin1String("normal"))
                throw Platform::ComError(Platform::errInvalidArgument,
                                         QStringLiteral("Synchronous is Full or Normal, not \"%1\".").arg(seg.mid(eq + 1).trimmed()),
                                         kSource);
            t.durableCommits = value == QLatin1String("full");
        }
    }
    if (t.target.size() >= 2 && t.target.startsWith(QLatin1Char('"')) && t.target.endsWith(QLatin1Char('"')))
        t.target = t.target.mid(1, t.target.size() - 2);
    if (t.target.isEmpty())
        throw Platform::ComError(Platform::errInvalidArgument,
                                 QStringLiteral("The connection string names no SQLite database."), kSource);
    return t;
}

} // namespace

void ConnectAhead(const QString& connectionString, int count, int connectionTimeoutSeconds)
{
    try {
        const Target t = parseConnectionString(connectionString);
        if (t.engine == Engine::PostgreSQL)
            Internal::startPostgresConnections(t.target, count - Internal::idleCount(connectionString),
                                               connectionTimeoutSeconds);
    } catch (const Platform::ComError&) {
        // A string that cannot be read fails at each open, as before.
    }
}

void Connection::Open(const QString& connectionString)
{
    Internal::advanceStartedConnections();
    Close();
    d->m_errors.Clear();
    const Target t = parseConnectionString(connectionString);
    const QString sqliteFile = t.engine == Engine::SQLite ? t.target : QString();
    Internal::IdleConnection idle = Internal::takeIdle(connectionString, sqliteFile);
    if (!idle.backend) {
        idle.backend = t.engine == Engine::PostgreSQL ? Internal::makePostgresBackend()
                                                      : Internal::makeSqliteBackend(t.durableCommits);
        try {
            idle.backend->open(t.target, ConnectionTimeout);
        } catch (const Internal::EngineFailure& f) {
            d->fail(f.error);
        }
        Internal::countOpened();
        if (t.engine == Engine::SQLite)
            idle.file = Internal::fileIdentity(sqliteFile);
    }
    d->m_backend = std::move(idle.backend);
    d->m_file = idle.file;
    d->m_engine = t.engine;
    d->m_connectionString = connectionString;
    try {
        d->adoptSchema();
    } catch (const Internal::EngineFailure& f) {
        d->m_backend.reset();
        d->fail(f.error);
    }
    // The translations made before on the same reading of the tables stay good.
    if (idle.schemaGeneration != 0 && idle.schemaGeneration == d->m_schema.generation) {
        if (idle.translations)
            d->m_shapes.adopt(std::move(idle.translations));
        if (idle.texts) {
            auto& kept = *std::static_pointer_cast<ConnectionImpl::KeptTexts>(idle.texts);
            d->m_translated = std::move(kept.translated);
            d->m_seen = std::move(kept.seen);
        }
    }
}

void Connection::Close()
{
    d->forgetSendFailure();
    if (!d->m_backend)
        return;
    auto texts = std::make_shared<ConnectionImpl::KeptTexts>();
    texts->translated = std::move(d->m_translated);
    texts->seen = std::move(d->m_seen);
    Internal::IdleConnection idle{std::move(d->m_backend), d->m_file, d->m_shapes.release(), d->m_schema.generation,
                                  std::move(texts)};
    d->m_file = {};
    d->m_schema = {};
    d->m_translated.clear();
    d->m_seen.clear();
    d->m_shapes.clear();
    Internal::giveIdle(d->m_connectionString, std::move(idle));
}

int Connection::State() const
{
    return d->isOpen() ? adStateOpen : adStateClosed;
}

Engine Connection::engine() const
{
    return d->m_engine;
}

const QString& Connection::ConnectionString() const
{
    return d->m_connectionString;
}

QString Connection::ServerName() const
{
    return Ado::ServerName(d->m_connectionString);
}

QString ServerName(const QString& connectionString)
{
    Target t;
    try {
        t = parseConnectionString(connectionString);
    } catch (const Platform::ComError&) {
        return {};
    }
    if (t.target.trimmed().isEmpty())
        return {};
    if (t.engine == Engine::PostgreSQL) {
        const QString server = Internal::postgresServer(t.target);
        if (!server.isEmpty())
            return server;
    }
    const QString self = QSysInfo::machineHostName();
    return self.isEmpty() ? QStringLiteral("localhost") : self;
}

long Connection::Execute(const QString& sql)
{
    const Result r = d->run(sql);
    return r.changes;
}

int Connection::Send(const QString& sql)
{
    // A statement that may change the tables is run at once: the layer
    // reads the tables again after it.
    if (Internal::mayChangeSchema(sql)) {
        Execute(sql);
        return 0;
    }
    return d->send(sql);
}

void Connection::Settle()
{
    d->m_errors.Clear();
    if (!d->m_backend || !d->m_backend->pending())
        return;
    try {
        d->m_backend->settle();
    } catch (const Internal::EngineFailure& f) {
        d->failFrom(f);
    }
}

bool Connection::Pending() const
{
    return d->m_backend && d->m_backend->pending();
}

int Connection::FailedSend() const
{
    return d->m_failedSend;
}

const Errors& Connection::SendErrors() const
{
    return d->m_sendErrors;
}

void Connection::ExecuteNative(const QString& engineText)
{
    d->runNative(engineText);
}

Recordset Connection::Query(const QString& sql)
{
    Recordset rs;
    rs.Open(sql, *this);
    return rs;
}

// One step of a transaction: refused unless the connection is open and a
// transaction is (or, for a begin, is not) open on it.
void ConnectionImpl::transactionStep(bool wantOpen, const QString& refusal,
                                     const std::function<void(Internal::Backend&)>& step)
{
    m_errors.Clear();
    requireOpen();
    if (m_backend->inTransaction() != wantOpen) {
        Error e;
        e.Number = Internal::errCommandFailed;
        e.SQLState = QStringLiteral("25000");
        e.Description = refusal;
        fail(e);
    }
    try {
        step(*m_backend);
    } catch (const Internal::EngineFailure& f) {
        failFrom(f);
    }
}

void Connection::BeginTrans()
{
    d->forgetSendFailure();
    d->transactionStep(false, QStringLiteral("A transaction is already open on this connection."),
                       [this](Internal::Backend& b) { b.begin(CommandTimeout); });
}

void Connection::CommitTrans()
{
    d->forgetSendFailure();
    d->transactionStep(true, QStringLiteral("No transaction is active."),
                       [](Internal::Backend& b) { b.commit(); });
}

void Connection::RollbackTrans()
{
    d->transactionStep(true, QStringLiteral("No transaction is active."),
                       [](Internal::Backend& b) { b.rollback(); });
    d->forgetSendFailure();
}

bool Connection::InTransaction() const
{
    return d->m_backend && d->m_backend->inTransaction();
}

Errors& Connection::errors()
{
    return d->m_errors;
}

const Errors& Connection::errors() const
{
    return d->m_errors;
}

QString Connection::Translate(const QString& sql) const
{
    d->requireOpen();
    return d->engineText(sql);
}

// ------------------------------------------------------------- Recordset

class RecordsetImpl {
public:
    enum class Mode { None, Edit, Add };

    Connection* cn = nullptr;
    bool open = false;
    bool forwardOnly = true;
    bool updatable = false;
    Internal::ColumnsPtr columns;
    QStringList names;                // shares columns->names
    QList<Row> rows;
    qsizetype pos = 0;
    bool currentDeleted = false;

    // A forward-only read-only recordset takes its rows from the engine as
    // it moves: rows stays empty, and the values of the current row come
    // from the stream as they are asked for.
    std::shared_ptr<Internal::RowStream> stream;
    QString sql;                      // to run again for MoveFirst
    bool streamAtEnd = false;
    qsizetype streamIndex = 0;        // rows moved past

    // The table an updatable recordset writes to.
    Dialect::Table table;
    QVector<int> tableColumn;         // per field: index into table.columns, or -1

    Mode mode = Mode::None;
    Row buffer;
    QVector<bool> changed;

    bool eof() const
    {
        if (stream)
            return mode != Mode::Add && streamAtEnd;
        return mode != Mode::Add && (rows.isEmpty() || pos >= rows.size());
    }
    bool bof() const
    {
        if (stream)
            return mode != Mode::Add && streamAtEnd && streamIndex == 0;
        return mode != Mode::Add && (rows.isEmpty() || pos < 0);
    }

    // Takes the next row of a streamed read.
    void fetch()
    {
        pos = 0;
        bool got = false;
        try {
            got = stream->next();
        } catch (const Internal::EngineFailure& f) {
            streamAtEnd = true;
            cn->impl()->fail(f.error);
        }
        if (!got)
            streamAtEnd = true;
    }

    void streamNext()
    {
        ++streamIndex;
        fetch();
    }

    // Starts reading a result that streams.
    void startStream(std::shared_ptr<Internal::RowStream> s)
    {
        stream = std::move(s);
        streamAtEnd = false;
        streamIndex = 0;
        fetch();
    }

    void requireOpen() const
    {
        if (!open)
            throw Platform::ComError(errClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                                     kSource);
    }

    void requireCurrent() const
    {
        requireOpen();
        if (mode == Mode::Add)
            return;
        if (eof() || bof() || currentDeleted)
            throw NoCurrentRecordError();
    }

    void requireScrollable() const
    {
        requireOpen();
        if (forwardOnly)
            throw Platform::ComError(errNotSupported,
                                     QStringLiteral("Current Recordset does not support this operation: the cursor "
                                                    "is forward-only."),
                                     kSource);
    }

    void requireUpdatable() const
    {
        requireOpen();
        if (!updatable)
            throw Platform::ComError(errNotSupported,
                                     QStringLiteral("Current Recordset does not support updating. This may be a "
                                                    "limitation of the provider, or of the selected locktype."),
                                     kSource);
    }

    int fieldIndex(const QString& name) const
    {
        return columns ? columns->find(name) : -1;
    }

    QVariant value(int i) const
    {
        // A row to read: the usual cases, checked at once.
        if (stream) {
            if (!open || streamAtEnd)
                requireCurrent();
            return stream->value(i);
        }
        if (mode == Mode::None && open && !currentDeleted && size_t(pos) < size_t(rows.size()))
            return rows.at(pos).at(i);
        if (mode != Mode::None)
            return buffer.at(i);
        requireCurrent();
        return rows.at(pos).at(i);
    }

    void values(int count, QVariant* out) const
    {
        if (stream) {
            if (!open || streamAtEnd)
                requireCurrent();
            stream->values(count, out);
            return;
        }
        for (int i = 0; i < count; ++i)
            out[i] = value(i);
    }

    bool isNull(int i) const
    {
        if (stream) {
            if (!open || streamAtEnd)
                requireCurrent();
            return stream->isNull(i);
        }
        const QVariant v = value(i);
        return !v.isValid() || v.isNull();
    }

    void leaveRow()
    {
        if (mode != Mode::None)
            update();
        currentDeleted = false;
    }

    void setValue(int i, const QVariant& v)
    {
        requireUpdatable();
        if (tableColumn.at(i) < 0)
            throw Platform::ComError(errNotSupported,
                                     QStringLiteral("The field \"%1\" cannot be updated.").arg(names.at(i)), kSource);
        if (v.typeId() == QMetaType::QString) {
            cn->errors().Clear();
            cn->impl()->refuseUnstorable(v.toString());
        }
        if (mode == Mode::None) {
            requireCurrent();
            mode = Mode::Edit;
            buffer = rows.at(pos);
            changed = QVector<bool>(names.size(), false);
        }
        buffer[i] = v;
        changed[i] = true;
    }

    // The literal of a value for a column of the table, by the column's type.
    QString literal(const Dialect::Column& col, const QVariant& v) const
    {
        if (!v.isValid() || v.isNull())
            return Sql::Null();
        const bool isText = v.typeId() == QMetaType::QString;
        switch (col.type) {
        case Dialect::ColumnType::Date:
            if (isText) {
                const QString s = v.toString().trimmed();
                if (s.isEmpty())
                    return Sql::Null();
                const auto stamp = Common::ParseStampText(s);
                if (!stamp)
                    throw Platform::ComError(Platform::errTypeMismatch,
                                             QStringLiteral("\"%1\" is not a date for the field \"%2\".")
                                                 .arg(v.toString(), col.name),
                                             kSource);
                return Sql::Stamp(*stamp);
            }
            return Sql::Value(v);
        case Dialect::ColumnType::Integer:
        case Dialect::ColumnType::Decimal:
            if (isText) {
                if (v.toString().trimmed().isEmpty())
                    return Sql::Null();
                return Sql::Number(v.toString());
            }
            return Sql::Value(v);
        case Dialect::ColumnType::Text:
            if (isText)
                return Sql::Text(v.toString());
            return Sql::Text(Field::TextOf(v));
        case Dialect::ColumnType::Binary:
            return Sql::Value(v);
        }
        return Sql::Value(v);
    }

    // The WHERE clause that finds the row as it was read.
    QString originalRowCondition(const Row& original) const
    {
        QStringList conds;
        for (int i = 0; i < names.size(); ++i) {
            const int c = tableColumn.at(i);
            if (c < 0)
                continue;
            const Dialect::Column& col = table.columns.at(c);
            const QVariant& v = original.at(i);
            if (col.type == Dialect::ColumnType::Binary)
                continue;
            if (!v.isValid() || v.isNull()) {
                conds.append(col.name + QLatin1String(" IS NULL"));
                continue;
            }
            // Stamps with fractions of a second cannot be written back exactly.
            if (v.typeId() == QMetaType::QDateTime && v.toDateTime().time().msec() != 0)
                continue;
            conds.append(col.name + QLatin1String(" = ") + literal(col, v));
        }
        return conds.join(QLatin1String(" AND "));
    }

    [[noreturn]] void rowChanged()
    {
        Error e;
        e.Number = errRowChanged;
        e.SQLState = QStringLiteral("HY000");
        e.Description = QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                                       "since it was last read.");
        cn->errors().Add(e);
        throw Internal::RaisedFrom(e, kSource);
    }

    // Reads the row back by its key so that it holds what the engine stored.
    Row reread(const Row& written)
    {
        if (table.key.isEmpty())
            return written;
        QStringList conds;
        for (const QString& k : table.key) {
            int field = -1;
            for (int i = 0; i < names.size(); ++i)
                if (tableColumn.at(i) >= 0
                    && table.columns.at(tableColumn.at(i)).name.compare(k, Qt::CaseInsensitive) == 0)
                    field = i;
            if (field < 0 || written.at(field).isNull())
                return written;
            const Dialect::Column& col = table.columns.at(tableColumn.at(field));
            conds.append(col.name + QLatin1String(" = ") + literal(col, written.at(field)));
        }
        QStringList cols;
        QVector<int> fields;
        for (int i = 0; i < names.size(); ++i) {
            if (tableColumn.at(i) < 0)
                continue;
            cols.append(table.columns.at(tableColumn.at(i)).name);
            fields.append(i);
        }
        const Result r = cn->impl()->run(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                             .arg(cols.join(QLatin1String(", ")), table.name,
                                                  conds.join(QLatin1String(" AND "))));
        if (r.rows.size() != 1)
            return written;
        Row out = written;
        for (int j = 0; j < fields.size(); ++j)
            out[fields.at(j)] = r.rows.first().at(j);
        return out;
    }

    void update()
    {
        requireUpdatable();
        if (mode == Mode::None)
            return;
        QStringList cols, values;
        for (int i = 0; i < names.size(); ++i) {
            if (!changed.at(i))
                continue;
            const Dialect::Column& col = table.columns.at(tableColumn.at(i));
            cols.append(col.name);
            values.append(literal(col, buffer.at(i)));
        }
        if (mode == Mode::Add) {
            const QString sql = cols.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.name)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table.name, cols.join(QLatin1String(", ")), values.join(QLatin1String(", ")));
            cn->impl()->run(sql);
            rows.append(reread(buffer));
            pos = rows.size() - 1;
        } else {
            if (!cols.isEmpty()) {
                QStringList sets;
                for (int k = 0; k < cols.size(); ++k)
                    sets.append(cols.at(k) + QLatin1String(" = ") + values.at(k));
                const QString where = originalRowCondition(rows.at(pos));
                QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table.name, sets.join(QLatin1String(", ")));
                if (!where.isEmpty())
                    sql += QLatin1String(" WHERE ") + where;
                const Result r = cn->impl()->run(sql);
                if (r.changes != 1)
                    rowChanged();
                rows[pos] = reread(buffer);
            }
        }
        mode = Mode::None;
        buffer.clear();
        changed.clear();
    }

    void remove()
    {
        requireUpdatable();
        if (mode == Mode::Add) {
            mode = Mode::None;
            return;
        }
        mode = Mode::None;
        requireCurrent();
        const QString where = originalRowCondition(rows.at(pos));
        QString sql = QStringLiteral("DELETE FROM %1").arg(table.name);
        if (!where.isEmpty())
            sql += QLatin1String(" WHERE ") + where;
        const Result r = cn->impl()->run(sql);
        if (r.changes != 1)
            rowChanged();
        rows.removeAt(pos);
        currentDeleted = true;
    }
};

namespace {

// PostgreSQL folds unquoted names to lower case ("Count(*) As CNT" comes
// back as "cnt"); give each name the spelling the statement wrote it in:
// its first whole-word occurrence in the text, case ignored.
QStringList spelledAsWritten(const QStringList& names, const QString& sql)
{
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    const auto fold = [](char16_t c) {
        return c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c)
                        : (QChar::isSurrogate(c) ? c : QChar::toCaseFolded(c));
    };
    QStringList out = names;
    // The words of the text, each case-folded once, with the first
    // spelling of each: a name made of word characters is then looked up
    // rather than searched for.
    QHash<QString, QStringView> words;
    // Which lengths and first characters the words have: most names of a
    // "*" select are in no word of the text, and are passed over by these.
    quint64 lengths = 0, firsts = 0;
    const auto bit = [](qsizetype v) { return quint64(1) << (quint64(v) & 63); };
    bool indexed = false;
    const auto index = [&] {
        indexed = true;
        const qsizetype n = sql.size();
        for (qsizetype i = 0; i < n;) {
            if (!isWordChar(sql.at(i))) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < n && isWordChar(sql.at(end)))
                ++end;
            QString key(end - i, Qt::Uninitialized);
            auto* k = reinterpret_cast<char16_t*>(key.data());
            for (qsizetype c = i; c < end; ++c)
                k[c - i] = fold(sql.at(c).unicode());
            lengths |= bit(key.size());
            firsts |= bit(key.at(0).unicode());
            if (!words.contains(key))
                words.insert(key, QStringView(sql).mid(i, end - i));
            i = end;
        }
    };
    for (QString& name : out) {
        bool lower = true, plain = !name.isEmpty();
        for (const QChar c : std::as_const(name)) {
            const char16_t u = c.unicode();
            if (u < 0x80 ? (u >= u'A' && u <= u'Z') : c.toLower() != c)
                lower = false;
            if (!isWordChar(c))
                plain = false;
        }
        if (!lower)
            continue; // quoted, already spelled
        if (plain) {
            if (!indexed)
                index();
            // The folded name on the stack, looked up without a copy.
            QVarLengthArray<char16_t, 64> key(name.size());
            const auto* from = reinterpret_cast<const char16_t*>(std::as_const(name).constData());
            for (qsizetype c = 0; c < name.size(); ++c)
                key[c] = fold(from[c]);
            if (!(lengths & bit(key.size())) || !(firsts & bit(key[0])))
                continue;
            const auto it = words.constFind(QString::fromRawData(reinterpret_cast<const QChar*>(key.constData()),
                                                                 key.size()));
            if (it != words.cend())
                name = it->toString();
            continue;
        }
        // A name with other characters: searched for.
        qsizetype from = 0;
        while ((from = sql.indexOf(name, from, Qt::CaseInsensitive)) >= 0) {
            const qsizetype end = from + name.size();
            const bool whole = (from == 0 || !isWordChar(sql.at(from - 1)))
                && (end >= sql.size() || !isWordChar(sql.at(end)));
            if (whole) {
                name = sql.mid(from, name.size());
                break;
            }
            from = end;
        }
    }
    return out;
}

// The text with what its literals hold left out: a string keeps its quotes
// with nothing between them, a number becomes 0. Texts that differ only in
// their values have one skeleton; comments and quoted names stay as written.
QString skeletonOf(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = p[i];
        if (c == QLatin1Char('\'')) {
            // To the closing quote; a doubled quote is one quote inside.
            ++i;
            while (i < n) {
                if (p[i] == QLatin1Char('\'') && i + 1 < n && p[i + 1] == QLatin1Char('\'')) {
                    i += 2;
                } else if (p[i] == QLatin1Char('\'')) {
                    ++i;
                    break;
                } else {
                    ++i;
                }
            }
            out += QLatin1String("''");
        } else if (c.isDigit() && (i == 0 || !isWordChar(p[i - 1]))) {
            while (i < n && (isWordChar(p[i]) || p[i] == QLatin1Char('.')))
                ++i;
            out += QLatin1Char('0');
        } else if (c == QLatin1Char('-') && i + 1 < n && p[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out.append(p + i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && p[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.append(p + i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('"') ? QLatin1Char('"') : QLatin1Char(']');
            const qsizetype end = sql.indexOf(close, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out.append(p + i, stop - i);
            i = stop;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// The names of a PostgreSQL result as the statement spells them. Worked
// out on the statement's skeleton, so that the same statement with other
// values (a read by key) finds them kept; a name that only a literal holds
// keeps the engine's spelling.
QStringList spelledNames(const Internal::ColumnsPtr& columns, const QString& sql)
{
    struct Key {
        Internal::ColumnsPtr columns;   // kept alive, so that its address names it alone
        QString skeleton;
        bool operator==(const Key& other) const
        {
            return columns == other.columns && skeleton == other.skeleton;
        }
    };
    thread_local Platform::SlotCache<Key, QStringList, 256> kept;
    Key key{columns, skeletonOf(sql)};
    const size_t h = qHash(key.skeleton) ^ qHash(quintptr(columns.get()));
    if (const QStringList* names = kept.find(h, key))
        return *names;
    QStringList names = spelledAsWritten(columns->names, key.skeleton);
    kept.keep(h, std::move(key), names);
    return names;
}

} // namespace

Recordset::Recordset() : d(std::make_shared<RecordsetImpl>()) {}
Recordset::~Recordset() = default;

void Recordset::Open(const QString& sql, Connection& cn, CursorTypeEnum cursor, LockTypeEnum lock)
{
    auto impl = std::make_shared<RecordsetImpl>();
    impl->cn = &cn;
    impl->forwardOnly = cursor == adOpenForwardOnly;
    // A forward-only read-only recordset streams: its rows are never all
    // in memory at once.
    const bool stream = cursor == adOpenForwardOnly && lock == adLockReadOnly;
    // The shape tells which table an updatable recordset writes to.
    Internal::StatementShape shape;
    Result r = cn.impl()->run(sql, lock != adLockReadOnly ? &shape : nullptr, stream);
    if (!r.columns) {
        // An action query opens no recordset, as with ADO.
        d = impl;
        return;
    }
    impl->columns = r.columns;
    impl->names = cn.engine() == Engine::PostgreSQL ? spelledNames(r.columns, sql) : r.columns->names;
    impl->rows = std::move(r.rows);
    if (r.stream) {
        impl->sql = sql;
        impl->startStream(std::move(r.stream));
    }
    if (lock != adLockReadOnly && shape.firstWord == QLatin1String("SELECT") && shape.readsTableRows()) {
        if (const Dialect::Table* t = cn.impl()->m_schema.find(shape.table)) {
            impl->updatable = true;
            impl->table = *t;
            impl->tableColumn = QVector<int>(impl->names.size(), -1);
            for (int i = 0; i < impl->names.size(); ++i) {
                for (int c = 0; c < t->columns.size(); ++c)
                    if (t->columns.at(c).name.compare(impl->names.at(i), Qt::CaseInsensitive) == 0) {
                        impl->tableColumn[i] = c;
                        break;
                    }
            }
        }
    }
    impl->open = true;
    d = impl;
}

void Recordset::Close()
{
    d->mode = RecordsetImpl::Mode::None;
    d->open = false;
    d->rows.clear();
    d->stream.reset();
}

int Recordset::State() const
{
    return d->open ? adStateOpen : adStateClosed;
}

bool Recordset::Eof() const
{
    d->requireOpen();
    return d->eof();
}

bool Recordset::Bof() const
{
    d->requireOpen();
    return d->bof();
}

void Recordset::MoveNext()
{
    d->requireOpen();
    if (d->mode == RecordsetImpl::Mode::None && !d->currentDeleted && d->eof())
        throw Platform::ComError(errNoCurrentRecord,
                                 QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                                 kSource);
    if (d->stream) {
        d->streamNext();
        return;
    }
    const bool stay = d->currentDeleted; // the next row moved into the deleted one's place
    const bool added = d->mode == RecordsetImpl::Mode::Add;
    d->leaveRow();
    if (!stay && !added)
        ++d->pos;
    else if (added)
        d->pos = d->rows.size();
}

void Recordset::MovePrevious()
{
    d->requireScrollable();
    if (d->mode == RecordsetImpl::Mode::None && !d->currentDeleted && d->bof())
        throw Platform::ComError(errNoCurrentRecord,
                                 QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                                 kSource);
    d->leaveRow();
    d->pos = qMin(d->pos, d->rows.size()) - 1;
}

void Recordset::MoveFirst()
{
    // Allowed on a forward-only cursor too: a read that has moved on runs
    // again from its start.
    d->requireOpen();
    d->leaveRow();
    if (d->stream) {
        if (d->streamIndex == 0)
            return;
        d->stream.reset();
        d->rows.clear();
        d->streamAtEnd = true;
        Result r = d->cn->impl()->run(d->sql, nullptr, true);
        if (r.stream) {
            d->startStream(std::move(r.stream));
        } else {
            // Read whole after all (the engine had it at once).
            d->stream.reset();
            d->rows = std::move(r.rows);
        }
        d->pos = 0;
        return;
    }
    d->pos = 0;
}

void Recordset::MoveLast()
{
    d->requireScrollable();
    d->leaveRow();
    d->pos = d->rows.size() - 1;
    if (d->rows.isEmpty())
        d->pos = 0;
}

namespace {

// One comparison of a Find criterion.
struct Criterion {
    QString field;
    QString op;          // = <> < > <= >= LIKE
    QVariant value;      // qlonglong/double, QString or QDateTime; invalid = Null
    bool like = false;
};

Criterion parseCriterion(const QString& text)
{
    static const QRegularExpression rx(QStringLiteral(
        R"(^\s*\[?([A-Za-z_][A-Za-z0-9_]*)\]?\s*(<>|<=|>=|=|<|>|\bLIKE\b)\s*(.*?)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = rx.match(text);
    auto refuse = [&text] {
        return Platform::ComError(3001, QStringLiteral("Find: the criterion \"%1\" is not understood.").arg(text),
                                  kSource);
    };
    if (!m.hasMatch())
        throw refuse();
    Criterion c;
    c.field = m.captured(1);
    c.op = m.captured(2).toUpper();
    c.like = c.op == u"LIKE";
    const QString v = m.captured(3);
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\'')) {
        QString inner = v.mid(1, v.size() - 2);
        if (inner.contains(u'\'')) {
            if (inner.count(QLatin1String("''")) * 2 != inner.count(u'\''))
                throw refuse();
            inner.replace(QLatin1String("''"), QLatin1String("'"));
        }
        c.value = inner;
    } else if (v.size() >= 2 && v.startsWith(u'#') && v.endsWith(u'#')) {
        const auto dt = Common::ParseStampText(v.mid(1, v.size() - 2).trimmed());
        if (!dt)
            throw refuse();
        c.value = *dt;
    } else if (v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        c.value = QVariant();
    } else if (const auto n = Common::CanonicalNumber(v)) {
        c.value = Internal::canonicalDecimalText(n->toLatin1());
    } else {
        throw refuse();
    }
    if (c.like && c.value.typeId() != QMetaType::QString)
        throw refuse();
    return c;
}

// -1, 0, 1, or 2 when the two cannot be compared (Null, or no common kind).
int compareForFind(const QVariant& field, const QVariant& value)
{
    if (!field.isValid() || !value.isValid())
        return 2;
    const auto isNumber = [](const QVariant& v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
    };
    if (field.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDateTime) {
        const QDateTime a = field.typeId() == QMetaType::QDateTime
                                ? field.toDateTime()
                                : Common::ParseStampText(field.toString().trimmed()).value_or(QDateTime());
        const QDateTime b = value.typeId() == QMetaType::QDateTime
                                ? value.toDateTime()
                                : Common::ParseStampText(value.toString().trimmed()).value_or(QDateTime());
        if (!a.isValid() || !b.isValid())
            return 2;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (isNumber(field) || isNumber(value)) {
        const auto num = [&isNumber](const QVariant& v) -> std::optional<double> {
            if (isNumber(v))
                return v.toDouble();
            const auto n = Common::CanonicalNumber(v.toString());
            return n ? std::optional<double>(n->toDouble()) : std::nullopt;
        };
        const auto a = num(field), b = num(value);
        if (!a || !b)
            return 2;
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    }
    const int r = Dialect::Internal::CompareKeys(field.toString(), value.toString());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool meets(const Criterion& c, const QVariant& field)
{
    if (c.like) {
        if (!field.isValid())
            return false;
        QString pattern = c.value.toString();
        pattern.replace(u'*', u'%');
        return Dialect::Internal::LikeMatch(Field::TextOf(field), pattern);
    }
    if (!c.value.isValid())
        return (c.op == u"=") == !field.isValid();
    const int r = compareForFind(field, c.value);
    if (r == 2)
        return false;
    if (c.op == u"=") return r == 0;
    if (c.op == u"<>") return r != 0;
    if (c.op == u"<") return r < 0;
    if (c.op == u">") return r > 0;
    if (c.op == u"<=") return r <= 0;
    return r >= 0;
}

} // namespace

void Recordset::Find(const QString& criteria, long skipRecords, SearchDirectionEnum direction)
{
    d->requireOpen();
    if (direction == adSearchBackward)
        d->requireScrollable();
    const Criterion c = parseCriterion(criteria);
    const int column = d->fieldIndex(c.field);
    if (column < 0)
        throw Platform::ComError(errItemNotFound,
                                 QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                "requested name or ordinal. (%1)").arg(c.field),
                                 kSource);
    d->leaveRow();
    if (d->stream) {
        for (long k = 0; k < skipRecords && !d->eof(); ++k)
            d->streamNext();
        while (!d->eof() && !meets(c, d->stream->value(column)))
            d->streamNext();
        return;
    }
    const qsizetype n = d->rows.size();
    const qsizetype step = direction == adSearchBackward ? -1 : 1;
    for (qsizetype i = d->pos + step * skipRecords; i >= 0 && i < n; i += step) {
        if (meets(c, d->rows.at(i).at(column))) {
            d->pos = i;
            return;
        }
    }
    d->pos = direction == adSearchBackward ? -1 : n;
}

long Recordset::RecordCount() const
{
    d->requireOpen();
    if (d->forwardOnly)
        return -1;
    return long(d->rows.size());
}

int Recordset::FieldCount() const
{
    return d->open ? d->names.size() : 0;
}

Field Recordset::Fields(const QString& name) const
{
    d->requireOpen();
    const int i = d->fieldIndex(name);
    if (i < 0)
        throw Platform::ComError(errItemNotFound,
                                 QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                "requested name or ordinal: %1").arg(name),
                                 kSource);
    return Field(d.get(), i);
}

Field Recordset::Fields(int index) const
{
    d->requireOpen();
    if (index < 0 || index >= d->names.size())
        throw Platform::ComError(errItemNotFound,
                                 QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                "requested name or ordinal: %1").arg(index),
                                 kSource);
    return Field(d.get(), index);
}

QVariant Recordset::ValueAt(int index) const
{
    if (index < 0 || index >= d->names.size())
        return Fields(index).Value();   // raises as Fields does
    return d->value(index);
}

void Recordset::ValuesAt(int count, QVariant* out) const
{
    if (count > 0 && count > d->names.size())
        Fields(count - 1).Value();   // raises as Fields does
    d->values(count, out);
}

bool Recordset::HasField(const QString& name) const
{
    return d->open && d->fieldIndex(name) >= 0;
}

void Recordset::AddNew()
{
    d->requireUpdatable();
    d->leaveRow();
    d->mode = RecordsetImpl::Mode::Add;
    d->buffer = Row(d->names.size());
    d->changed = QVector<bool>(d->names.size(), false);
}

void Recordset::Update()
{
    d->update();
}

void Recordset::CancelUpdate()
{
    d->requireOpen();
    d->mode = RecordsetImpl::Mode::None;
    d->buffer.clear();
    d->changed.clear();
}

void Recordset::Delete()
{
    d->remove();
}

// ----------------------------------------------------------------- Field

QString Field::Name() const
{
    return m_rs->names.at(m_index);
}

QVariant Field::Value() const
{
    return m_rs->value(m_index);
}

bool Field::IsNull() const
{
    return m_rs->isNull(m_index);
}

namespace {

// The text of a number read as a double, when its shortest text that
// reads back as the same double has at most fifteen significant digits
// and no exponent. That text is then also the number rounded to fifteen
// significant digits (what a double of fifteen digits gives back), written
// canonically. Nothing otherwise.
std::optional<QString> shortestPlainText(double d)
{
    if (!std::isfinite(d) || d == 0.0)
        return std::nullopt;
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, d);
    if (written.ec != std::errc())
        return std::nullopt;
    int significant = 0;
    int zerosPending = 0;   // zeros after the last other digit so far
    bool started = false;
    for (const char* p = buffer; p < written.ptr; ++p) {
        const char c = *p;
        if (c == 'e')
            return std::nullopt;
        if (c < '0' || c > '9')
            continue;
        if (c == '0') {
            if (started)
                ++zerosPending;
            continue;
        }
        started = true;
        significant += zerosPending + 1;
        zerosPending = 0;
    }
    if (significant > 15)
        return std::nullopt;
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

} // namespace

QString Field::TextOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short: {
        // What QString::number writes, without the locale's machinery:
        // most values read are whole numbers.
        char buffer[24];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, v.toLongLong());
        return QString::fromLatin1(buffer, written.ptr - buffer);
    }
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // A double shows fifteen significant digits.
        const double d = v.toDouble();
        if (const auto quick = shortestPlainText(d))
            return *quick;
        const QString s = QString::number(d, 'g', 15);
        const auto canonical = Common::CanonicalNumber(s);
        return canonical ? *canonical : s;
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return Common::SlashDate(dt.date());
        return Common::SlashStamp(dt);
    }
    case QMetaType::QDate:
        return Common::SlashDate(v.toDate());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Field::Text() const
{
    return TextOf(m_rs->value(m_index));
}

void Field::SetValue(const QVariant& v)
{
    m_rs->setValue(m_index, v);
}

// ------------------------------------------------------------- Procedures

void RegisterProcedure(const QString& name, Procedure body)
{
    ProcedureRegistry& r = procedures();
    QMutexLocker lock(&r.mutex);
    r.bodies.insert(name.toLower(), std::move(body));
}

void RegisterProcedure(const QString& name, Procedure body, Engine engine)
{
    ProcedureRegistry& r = procedures();
    QMutexLocker lock(&r.mutex);
    (engine == Engine::PostgreSQL ? r.postgresBodies : r.sqliteBodies).insert(name.toLower(), std::move(body));
}

namespace {

// "dbo.[SP_X]" -> "sp_x"
QString procedureKey(QString name)
{
    name = name.trimmed();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.mid(dot + 1);
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('"'));
    return name.toLower();
}

} // namespace

void Command::Append(const QString& name, ParameterDirectionEnum dir, const QVariant& value)
{
    Parameters.append(Parameter{name, dir, value});
}

QVariant Command::ParameterValue(const QString& name) const
{
    for (const Parameter& p : Parameters)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p.Value;
    throw Platform::ComError(errItemNotFound,
                             QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                            "name or ordinal: %1").arg(name),
                             kSource);
}

// The database's own function of the procedure's name, with the input
// values as one text array.
long Command::callDatabaseFunction(Connection& cn, const QString& function)
{
    static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (!identifier.match(function).hasMatch())
        throw Platform::ComError(Platform::errInvalidArgument,
                                 QStringLiteral("\"%1\" is not a procedure name.").arg(function), kSource);
    QStringList values;
    for (const Parameter& p : std::as_const(Parameters)) {
        if (p.Direction == adParamReturnValue)
            continue;
        if (p.Direction != adParamInput)
            throw Platform::ComError(Platform::errInvalidArgument,
                                     QStringLiteral("The database's own procedure %1 takes input values only.").arg(function),
                                     kSource);
        values.append(p.Value.isNull() ? Sql::Null() : Sql::Text(Field::TextOf(p.Value)));
    }
    const Internal::Result r = cn.impl()->runNative(QStringLiteral("SELECT ") + function + QStringLiteral("(ARRAY[") +
                                                    values.join(QLatin1Char(',')) + QStringLiteral("]::text[])"));
    const QVariant ret = r.rows.isEmpty() || r.rows.first().isEmpty() ? QVariant() : r.rows.first().first();
    for (Parameter& p : Parameters)
        if (p.Direction == adParamReturnValue)
            p.Value = ret.isNull() ? QVariant(0) : QVariant(ret.toInt());
    return -1;
}

long Command::Execute()
{
    if (!ActiveConnection)
        throw Platform::ComError(Platform::errObjectRequired, Platform::ObjectRequiredText(), kSource);
    Connection& cn = *ActiveConnection;
    // The command's time-out holds while it runs.
    const int saved = cn.CommandTimeout;
    cn.CommandTimeout = CommandTimeout;
    struct Restore {
        Connection& cn;
        int value;
        ~Restore() { cn.CommandTimeout = value; }
    } restore{cn, saved};

    static const QRegularExpression callForm(
        QStringLiteral("^\\s*\\{\\s*(\\?\\s*=\\s*)?call\\s+([^\\s(}]+)\\s*(\\(.*\\))?\\s*\\}\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString procedure;
    if (CommandType == adCmdStoredProc) {
        procedure = CommandText;
    } else if (const auto m = callForm.match(CommandText); m.hasMatch()) {
        procedure = m.captured(2);
    }

    if (procedure.isEmpty()) {
        QStringList values;
        for (const Parameter& p : Parameters)
            if (p.Direction != adParamReturnValue)
                values.append(Sql::Value(p.Value));
        return cn.Execute(Internal::substitutePlaceholders(CommandText, values));
    }

    cn.errors().Clear();
    Procedure body;
    {
        ProcedureRegistry& r = procedures();
        QMutexLocker lock(&r.mutex);
        const QString key = procedureKey(procedure);
        body = (cn.engine() == Engine::PostgreSQL ? r.postgresBodies : r.sqliteBodies).value(key);
        if (!body)
            body = r.bodies.value(key);
    }
    if (!body && cn.engine() == Engine::PostgreSQL)
        return callDatabaseFunction(cn, procedureKey(procedure));
    if (!body) {
        Error e;
        e.Number = Internal::errCommandFailed;
        e.SQLState = QStringLiteral("42000");
        e.Description = QStringLiteral("Could not find stored procedure '%1'.").arg(procedure.trimmed());
        cn.errors().Add(e);
        throw Internal::RaisedFrom(e, kSource);
    }
    // The body sees the procedure's own parameters, in order; the return
    // value goes to the RETURN_VALUE parameter.
    QList<Parameter> args;
    QList<int> from;
    for (int i = 0; i < Parameters.size(); ++i) {
        if (Parameters.at(i).Direction == adParamReturnValue)
            continue;
        args.append(Parameters.at(i));
        from.append(i);
    }
    const int ret = body(cn, args);
    for (int k = 0; k < args.size(); ++k) {
        Parameter& p = Parameters[from.at(k)];
        if (p.Direction == adParamOutput || p.Direction == adParamInputOutput)
            p.Value = args.at(k).Value;
    }
    for (Parameter& p : Parameters)
        if (p.Direction == adParamReturnValue)
            p.Value = ret;
    return -1;
}

} // namespace Ado
