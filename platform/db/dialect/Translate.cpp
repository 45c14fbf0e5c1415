// SQL Server statement texts rewritten for SQLite or PostgreSQL.
//
// Two paths: plain inserts of literals (the bulk of a save) in one pass
// over the text (PlainInsert.cpp); everything else through the parser
// (Translator.h), which writes SQL Server's meaning in the words of the
// engine's EngineSyntax.
//
// Date columns: SQLite keeps them as text "yyyy-mm-dd hh:mm:ss", so every
// literal that meets one is rewritten to that form; PostgreSQL has real
// timestamps and receives the same canonical text.
// Text columns: compared under the shop collation on both engines (see
// EngineSyntax.h).
// "First row" reads: a top-level select on tables (no grouping, no
// aggregate, no DISTINCT, no UNION) or any select with TOP gets the first
// table's key columns appended to its ORDER BY, so both engines return the
// rows in one order.

#include "Translator.h"

namespace Ado::Dialect {

namespace Internal {

const EngineSyntax& EngineSyntax::of(Engine engine)
{
    return engine == Engine::PostgreSQL ? postgresSyntax() : sqliteSyntax();
}

Translator::Translator(const QString& sql, Engine engine, const SchemaInfo& schema)
    : m_sql(sql), m_syntax(EngineSyntax::of(engine)), m_schema(schema), m_t(Lex(sql))
{
    m_match.fill(-1, m_t.size());
    QList<int> stack;
    for (int i = 0; i < m_t.size(); ++i) {
        if (m_t[i].isPunct("(")) stack.append(i);
        else if (m_t[i].isPunct(")")) {
            if (stack.isEmpty()) failAt(QStringLiteral("Unbalanced ')'"), i);
            m_match[stack.takeLast()] = i;
            m_match[i] = -2;
        }
    }
    if (!stack.isEmpty()) failAt(QStringLiteral("Unbalanced '('"), stack.last());
    m_end.kind = Token::End;
}

QString Translator::run()
{
    // One statement; a trailing ';' is dropped.
    int stop = m_t.size() - 1;
    for (int i = 0; i < m_t.size() - 1; ++i) {
        if (m_t[i].isPunct(";")) {
            for (int k = i + 1; k < m_t.size() - 1; ++k)
                if (!m_t[k].isPunct(";")) failAt(QStringLiteral("Only one statement may be sent at a time"), k);
            stop = i;
            break;
        }
    }
    m_lim = stop;
    m_p = 0;
    Scope root;
    m_scope = &root;
    const QString out = statement();
    if (m_p < m_lim) failAt(QStringLiteral("Unexpected '%1'").arg(m_t[m_p].text), m_p);
    return out;
}

void Translator::failAt(const QString& what, int index) const
{
    const int pos = index < m_t.size() ? m_t[index].pos : m_sql.size();
    throw Platform::ComError(Platform::errDatabase,
                             QStringLiteral("%1 at position %2 of: %3").arg(what).arg(pos + 1).arg(m_sql),
                             QStringLiteral("Ado.Dialect"));
}

void Translator::fail(const QString& what) const
{
    if (m_p >= m_lim && what.startsWith(QLatin1String("Expected")))
        failAt(what + QStringLiteral(" before the end"), m_lim);
    failAt(what, std::min(m_p, m_lim));
}

QString TranslateGeneral(const QString& sql, Engine engine, const SchemaInfo& schema)
{
    Translator t(sql, engine, schema);
    return t.run();
}

QString TranslateTracked(const QString& sql, Engine engine, const SchemaInfo& schema, QList<LiteralAt>* literals)
{
    Translator t(sql, engine, schema);
    const LiteralUses uses(t.tokens().size());
    QString out = t.run();
    if (literals) {
        literals->clear();
        const QList<Token>& tokens = t.tokens();
        for (int i = 0; i < tokens.size(); ++i)
            if (tokens.at(i).kind == Token::String || tokens.at(i).kind == Token::Number)
                literals->append(LiteralAt{tokens.at(i).pos, uses.at(i)});
    }
    return out;
}

qint64 TranslationWork(const QString& sql, Engine engine, const SchemaInfo& schema)
{
    Translator t(sql, engine, schema);
    t.run();
    return t.work();
}

} // namespace Internal

QString Translate(const QString& sql, Engine engine, const SchemaInfo& schema)
{
    if (auto plain = Internal::TranslatePlainInsert(sql, schema)) return *plain;
    return Internal::TranslateGeneral(sql, engine, schema);
}

} // namespace Ado::Dialect
