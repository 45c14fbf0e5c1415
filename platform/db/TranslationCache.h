#pragma once
// Translations kept by statement shape: the text with its literals as
// markers. A program sends the same few shapes again and again with other
// values; a shape seen before skips parsing, translation and the lifting of
// its literals, and only its values are taken from the text.
//
// A literal whose value the translation depends on (a date read as a date,
// a number held in a text, a LIKE pattern, a CONVERT length, TOP n, a text
// joined or added by its look, ...) stays part of the shape: the translator
// tells which ones it read. The others are written on as they are, or as
// their date or collation key, and become parameters of the cached text.
// Before a shape is kept, its translation is made a second time with other
// values in place of the free literals, and kept only when the two agree
// value for value.

#include "DialectInternal.h"
#include "Parameters.h"
#include "StatementShape.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <memory>

namespace Ado::Internal {

// A literal of a SQL Server text, found as the translator's lexer finds it.
struct SourceLiteral {
    enum Kind : quint8 { Text, Integer, Decimal };
    qsizetype token = 0;   // where its token starts (an N prefix included)
    qsizetype start = 0;   // the literal itself: the opening quote, or the first digit
    qsizetype end = 0;     // just past it
    Kind kind = Text;
    bool doubledQuotes = false;   // a text that holds a quote (written twice)
    bool whole = false;           // a whole value of a row of VALUES or of a SET assignment
    qsizetype keyAt = 0;          // its marker in the shape's key
    // A whole value that is a negative number: where its minus sign stands
    // (the number itself still from start); -1 otherwise. The sign is part
    // of the value, not of the shape, so that rows with negative and
    // positive numbers share one statement.
    qsizetype sign = -1;
    // Where the literal begins with its sign or prefix.
    qsizetype from() const { return sign >= 0 ? sign : token; }
};

// A NULL standing as a whole value of a row of VALUES or of a SET
// assignment: there it means what a parameter bound to Null means.
struct SourceNull {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype keyAt = 0;          // its marker in the shape's key
};

struct SourceShape {
    QString key;                                   // the text, literals as markers
    QVarLengthArray<SourceLiteral, 32> literals;   // in the order of the text
    QVarLengthArray<SourceNull, 16> nulls;         // in the order of the text
};

// The shape of a statement text; false for a text the cache does not take
// (unterminated literal or comment, control characters outside literals).
bool scanShape(const QString& sql, SourceShape& out);

// Whether connections take statements from their translation caches (on
// by default), and how many statements the caches gave so far (learnt or
// found): tests compare the cached path with the plain one.
void useTranslationCache(bool on);
qint64 translationCacheHits();

class TranslationCache {
public:
    // The engine and the tables of the connection, read as they are at each call.
    TranslationCache(const Engine& engine, const Dialect::SchemaInfo& schema) : m_engine(engine), m_schema(schema) {}

    // The engine statement of sql, its literals as parameters, and its
    // shape; false when the cache cannot give it (the caller translates).
    // Its values may be sql's own characters: it lives no longer than sql.
    bool statement(const QString& sql, EngineStatement& out, StatementShape& shape);
    void clear();

    // What the cache holds, handed on to a later connection to the same
    // database (with the same reading of its tables), and taken back.
    std::shared_ptr<void> release();
    void adopt(std::shared_ptr<void> kept);

private:
    struct Param {
        int slot = -1;                       // the literal it takes its value from; -1: value
        Dialect::Internal::LiteralUse use = Dialect::Internal::LiteralUse::Free;
        BoundValue value;
        bool whole = false;                  // the engine value is a whole value (BoundValue::whole)
    };
    struct Entry {
        QString text;
        QVector<Param> params;
        StatementShape shape;
        // Per literal: a NULL in its place binds Null to its parameters
        // and leaves the text as it is (shapes learnt for NULLs only).
        QVector<bool> nullable;
        // A whole number may stand where a decimal was learnt, and the
        // other way round, in the whole values (shapes learnt for NULLs only).
        bool numbersAlike = false;
    };
    struct Shape {
        bool known = false;   // uses set
        bool refused = false; // not cached: the translation depends on more than the literals tell
        int failures = 0;
        QVector<Dialect::Internal::LiteralUse> uses;   // per literal
        QHash<QString, Entry> entries;                 // by the kept literals' texts
    };

    // Statements that differ in which of their whole values are NULL share
    // one shape: it is learnt on the statement with a literal in each such
    // place (taken from statements of the same form seen before), and each
    // NULL binds Null where that literal's value would go.
    struct Loose {
        QByteArray kinds;      // per whole value: the kind of literal seen there (0: none yet)
        QStringList samples;   // per whole value: a literal seen there, as written
        int failures = 0;
        bool refused = false;
        Shape shape;
    };
    // mayLearn: the statement holds NULLs, and may have the form learnt.
    bool looseStatement(const QString& sql, const SourceShape& s, EngineStatement& out, StatementShape& shapeOut,
                        bool mayLearn);
    bool nullsBindable(const QString& full, const SourceShape& fs, const Shape& shape, Entry& entry) const;
    bool numbersBindable(const QString& full, const SourceShape& fs, const Shape& shape, Entry& entry) const;

    QString keptKey(const QString& sql, const SourceShape& s, const Shape& shape) const;
    bool bind(const Entry& e, const QString& sql, const SourceShape& s, EngineStatement& out) const;
    bool learn(const QString& sql, const SourceShape& s, Shape& shape, Entry& entry);
    std::optional<QString> translate(const QString& sql, QVector<Dialect::Internal::LiteralUse>* uses,
                                     const SourceShape& s) const;

    const Engine& m_engine;
    const Dialect::SchemaInfo& m_schema;
    struct Kept {
        QHash<QString, Shape> shapes;
        QSet<size_t> seen;   // shapes met once
        QHash<QString, Loose> loose;   // by the key with every whole value as one marker
    };
    std::shared_ptr<Kept> m_kept = std::make_shared<Kept>();
};

} // namespace Ado::Internal
