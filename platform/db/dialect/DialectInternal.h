#pragma once
// Pieces of the translator shared between its source files and its tests.

#include "Dialect.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <optional>

namespace Ado::Dialect::Internal {

struct Token {
    enum Kind { Word, QuotedName, String, Number, Punct, Param, Variable, End };
    Kind kind = End;
    QString text;      // words and punctuation as written; literal/name value otherwise
    QString upper;     // words: the text in upper case
    int pos = 0;       // offset in the statement, for messages
    bool is(const char* word) const;   // a word, compared without case
    bool isPunct(const char* p) const;
};

// Splits a statement into tokens; comments are dropped. A number glued to
// a keyword ("2ORDER") gives two tokens, as SQL Server reads it.
QList<Token> Lex(const QString& sql);

// A date or stamp literal as SQL Server reads it under the shop databases'
// settings, in the canonical form "yyyy-mm-dd hh:mm:ss". Empty text is
// 1900-01-01 as on SQL Server. Empty optional when it is not a date.
std::optional<QString> CanonicalDate(const QString& text);

// Numeric text as SQL Server converts it to a number; empty text is 0.
// Empty optional when it is not a number.
std::optional<QString> CanonicalNumber(const QString& text, bool wholeOnly);

// The comparison key of the shop collation: compatibility forms folded
// (full-width letters and digits, half-width kana), hiragana as katakana,
// a-z as A-Z, trailing blanks dropped. The PostgreSQL function shop_norm
// computes the same key.
QString TextKey(const QString& text);
// TextKey through Qt's normaliser in every case (the reference the quick
// path is checked against).
QString NormalisedTextKey(const QString& text);
// The key of a text made without the normaliser, when every character of
// the text lies in the set that path knows (most names: ASCII, kana,
// ideographs, full- and half-width forms); false otherwise.
bool FastTextKey(const char16_t* text, qsizetype n, QVarLengthArray<char16_t, 64>& key);
// CompareKeys of two UTF-16 texts, through FastTextKey where it serves.
int CompareKeyTexts(const char16_t* a, qsizetype n1, const char16_t* b, qsizetype n2);
// Orders two texts by their keys, as code points.
int CompareKeys(const QString& a, const QString& b);
// SQL Server LIKE: % and _ and [...] classes, on the collation keys.
bool LikeMatch(const QString& value, const QString& pattern, QChar escape = QChar());
// The same match with the pattern read once, for a statement that matches
// many values against one pattern.
struct LikePattern;
std::shared_ptr<const LikePattern> CompileLike(const QString& pattern, QChar escape = QChar());
bool LikeMatches(const LikePattern& pattern, const char16_t* value, qsizetype n);

// The collation key that every text matching a LIKE pattern starts with:
// the pattern's key up to its first wildcard (empty when it starts with one).
QString LikePrefixKey(const QString& pattern);
// A text whose key sorts above every key that starts with prefixKey.
QString KeyAbove(const QString& prefixKey);
// Orders two spellings by code point (binary order, as SQLite's BINARY on
// UTF-8 and PostgreSQL's "C" collation).
int CompareSpellings(const QString& a, const QString& b);

// A text cut to a declared length as SQL Server converts it: `bytes` counts
// Shift-JIS bytes (varchar, char), otherwise characters (nvarchar, nchar);
// a character that would be split is left out; `pad` fills with blanks up
// to the length (char, nchar). The engine function shop_fit does the same.
QString FitText(const QString& text, int length, bool bytes, bool pad);

// The same LIKE pattern for PostgreSQL's SIMILAR TO (used when the pattern
// has a [...] class, which LIKE there does not know).
QString LikeToSimilar(const QString& keyPattern);

// The hiragana that TextKey maps one to one to katakana after NFKC (for the
// translate() of shop_norm; a-z go by upper()): from and to, same length.
void KeyCharMaps(QString* from, QString* to);

// What the translation of a statement made of one of its literals.
enum class LiteralUse : quint8 {
    Kept,   // the text depends on its value (or it is not a value at all)
    Free,   // written on as it is, wherever it went: any value of its kind would do
    Date,   // written on as the date it reads as (CanonicalDate)
    Key,    // written on as its collation key (TextKey)
};

// A literal of a statement (a text or a number token) and its use.
struct LiteralAt {
    int pos = 0;             // where its token starts (an N prefix included)
    LiteralUse use = LiteralUse::Kept;
};

// The general translation, telling for each literal what became of it.
QString TranslateTracked(const QString& sql, Engine engine, const SchemaInfo& schema, QList<LiteralAt>* literals);

// The translation without the one-pass form of plain inserts (tests compare
// the two).
QString TranslateGeneral(const QString& sql, Engine engine, const SchemaInfo& schema);
// The name comparisons the general path makes for a statement: they grow
// with its length (tests hold the translator to that without a clock).
qint64 TranslationWork(const QString& sql, Engine engine, const SchemaInfo& schema);
// The one-pass form: the engine text of a plain insert, or nothing when the
// text has another shape or a value the general path would refuse.
std::optional<QString> TranslatePlainInsert(const QString& sql, const SchemaInfo& schema);

} // namespace Ado::Dialect::Internal
