// Names in statements: tables, aliases and columns, looked up through the
// scopes of the statement.

#include "Translator.h"

namespace Ado::Dialect::Internal {

namespace {

// Tells whether a name can be written without quotes: a letter or '_' first, then letters, digits
// and '_'.
bool simpleName(const QString& s)
{
    if (s.isEmpty() || !(s.at(0).isLetter() || s.at(0) == u'_')) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'_')) return false;
    return true;
}

bool sameQualifier(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Names that sameName() holds equal get equal keys, but not the reverse: each character whose
// folded form is not ASCII becomes the same mark, so names differing just in such letters share a
// key. A key match therefore still needs a real comparison.
QString NameKey(const QString& name)
{
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (QChar c : name) {
        const char16_t f = c.toCaseFolded().unicode();
        *out++ = f < 0x80 ? QChar(f) : QChar(0xFFFF);
    }
    return key;
}

// Words that atName() refuses as unquoted names. Without WHERE here, "FROM Item WHERE" would read
// WHERE as the alias of Item. Entries have to be upper case, as they are compared with
// Token::upper.
const QSet<QString>& ReservedWords()
{
    static const QSet<QString> words = {
        QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("ON"), QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("OUTER"),
        QStringLiteral("WITH"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
        QStringLiteral("AS"), QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("SELECT"),
        QStringLiteral("INTO"), QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
        QStringLiteral("END"), QStringLiteral("IS"), QStringLiteral("IN"), QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("NULL"),
        QStringLiteral("OPTION"), QStringLiteral("FOR"), QStringLiteral("ESCAPE"), QStringLiteral("DROP"),
        QStringLiteral("CREATE"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("INSERT"),
    };
    return words;
}

// A quoted name made of plain characters loses its delimiters, so [Item] is written Item. Others
// get double quotes with inner ones doubled: [Unit Price] becomes "Unit Price" in quotes.
QString Translator::nameOf(const Token& t)
{
    if (t.kind == Token::QuotedName && !simpleName(t.text)) {
        QString s = t.text;
        s.replace(u'"', QLatin1String("\"\""));
        return u'"' + s + u'"';
    }
    return t.text;
}

// The reserved words are checked for bare words alone; in brackets or quotes such a word is still
// a name.
bool Translator::atName() const
{
    const Token& t = cur();
    return (t.kind == Token::Word && !ReservedWords().contains(t.upper)) || t.kind == Token::QuotedName;
}

// a.b.c, with empty parts for "a..c".
QStringList Translator::chain()
{
    // Takes a reserved word as a name too, so a caller that must not has to ask atName() first.
    QStringList parts;
    if (!(cur().kind == Token::Word || cur().kind == Token::QuotedName)) fail(QStringLiteral("Expected a name"));
    parts << nameOf(cur());
    ++m_p;
    while (isP(".")) {
        // Stops before the point of "t.*", leaving both the point and the star to the caller.
        if (isP("*", 1)) break;
        ++m_p;
        // For "a..c" the first point is passed and the second found here: an empty part is added,
        // and the loop then passes the second point and reads c.
        if (isP(".")) { parts << QString(); continue; }
        if (!(cur().kind == Token::Word || cur().kind == Token::QuotedName)) fail(QStringLiteral("Expected a name"));
        parts << nameOf(cur());
        ++m_p;
    }
    return parts;
}

// A table name: names of another database or schema ("MizarADD.Pelion.X",
// "dbo.X") are the table X of this database.
QString Translator::tableName()
{
    // chain() returns at least one part or fails, so there is a last one to take.
    const QStringList parts = chain();
    return parts.last();
}

// After AS a reserved word is accepted as well; without it atName() has to agree, so the next
// clause is not swallowed. An empty result means no alias, with nothing consumed.
QString Translator::alias()
{
    if (accept("AS")) {
        if (cur().kind == Token::Word || cur().kind == Token::QuotedName || cur().kind == Token::String) {
            // A text literal is returned as its bare value, without the quoting that nameOf()
            // gives a name.
            const QString a = cur().kind == Token::String ? cur().text : nameOf(cur());
            ++m_p;
            return a;
        }
        fail(QStringLiteral("Expected a name after AS"));
    }
    if (atName()) {
        const QString a = nameOf(cur());
        ++m_p;
        return a;
    }
    return {};
}

QString Translator::lastPart(const QString& dotted)
{
    const qsizetype dot = dotted.lastIndexOf(u'.');
    return dot < 0 ? dotted : dotted.mid(dot + 1);
}

// Folds one character to one character, so names of different length cannot be equal. ASCII
// letters are raised by hand, and the costlier case folding is left for pairs with a character
// beyond ASCII.
bool Translator::sameName(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x == y) continue;
        if (x >= u'a' && x <= u'z') x -= 32;
        if (y >= u'a' && y <= u'z') y -= 32;
        if (x == y) continue;
        // Two ASCII characters still different after raising cannot match. If one is not ASCII the
        // folding decides: the Kelvin sign equals k.
        if (x < 0x80 && y < 0x80) return false;
        if (QChar(x).toCaseFolded() != QChar(y).toCaseFolded()) return false;
    }
    return true;
}

// Narrow tables are searched in a row. For a wide one the steps are added up over the calls, and
// an index is built once they reach kSearchBudget times its width, so a few lookups do not pay for
// one. A null table gives null.
const Column* Translator::findColumn(const Table* t, const QString& name) const
{
    if (!t) return nullptr;
    const qsizetype width = t->columns.size();
    ColumnLookup* lookup = nullptr;
    if (width > kSearchedInARow) {
        lookup = &m_columnLookups[t];
        if (!lookup->index && lookup->searched >= kSearchBudget * width) {
            // The index holds pointers into t->columns, so that list must not change while the
            // index is in use.
            lookup->index.emplace();
            for (const Column& c : t->columns) lookup->index->add(c.name, &c);
            m_work += width;
        }
        if (lookup->index) {
            const Column* const* c = lookup->index->first(name, sameName, m_work);
            return c ? *c : nullptr;
        }
    }
    qint64 steps = 0;
    const Column* found = nullptr;
    for (const Column& c : t->columns) {
        ++steps;
        if (sameName(c.name, name)) {
            found = &c;
            break;
        }
    }
    m_work += steps;
    // Counts misses as well as hits; this sum is what triggers the index on a later call.
    if (lookup) lookup->searched += steps;
    return found;
}

// A source joins the current scope.
void Translator::addSource(Source s)
{
    // The scope's indexes are left alone here; indexScope() catches up when a lookup needs them.
    m_scope->sources << std::move(s);
}

// Brings a scope's name indexes up to its sources.
void Translator::indexScope(const Scope& s) const
{
    // Goes on from the first source not yet indexed, so repeated calls cost nothing until a source
    // is added. This relies on sources being appended: removing or inserting one earlier would
    // make the stored positions wrong.
    for (; s.indexed < s.sources.size(); ++s.indexed) {
        const Source& src = s.sources[s.indexed];
        // A position, not a pointer, since the list may move its elements as it grows.
        const int k = int(s.indexed);
        // An alias hides the table name: "FROM Item i" is found under i, not Item. The search in a
        // row in resolve() uses the same rule, and the two have to agree.
        s.byQualifier.add(src.alias.isEmpty() ? src.name : src.alias, k);
        if (src.table)
            for (const Column& c : src.table->columns) s.byColumn.add(c.name, k);
        m_work += 1 + (src.table ? src.table->columns.size() : 0);
    }
}

// A column named alone is the first one of that name in the innermost
// scope that has one; a qualified name is looked up in the first source
// of that alias (or table name) in the innermost scope that has one.
const Column* Translator::resolve(const QStringList& parts, const Table** owner) const
{
    // If a name standing alone is not found, owner is left untouched, so the caller has to set it
    // beforehand.
    const QString& name = parts.last();
    if (parts.size() == 1) {
        // Goes from the innermost scope outwards, so a subquery's own column wins over one of the
        // same name outside.
        for (const Scope* s = m_scope; s; s = s->parent) {
            if (s->sources.size() <= kSearchedInARow) {
                for (const Source& src : s->sources)
                    if (const Column* c = findColumn(src.table, name)) {
                        if (owner) *owner = src.table;
                        return c;
                    }
                continue;
            }
            indexScope(*s);
            if (const int* k = s->byColumn.first(name, sameName, m_work)) {
                const Source& src = s->sources[*k];
                if (owner) *owner = src.table;
                // The index told which source has the name; the column itself is looked up again
                // in that source's table.
                return findColumn(src.table, name);
            }
        }
        return nullptr;
    }
    // Only the part before the column counts: in dbo.Item.Price it is Item.
    const QString& q = parts.at(parts.size() - 2);
    for (const Scope* s = m_scope; s; s = s->parent) {
        const Source* hit = nullptr;
        if (s->sources.size() <= kSearchedInARow) {
            for (const Source& src : s->sources) {
                ++m_work;
                if (sameQualifier(src.alias.isEmpty() ? src.name : src.alias, q)) {
                    hit = &src;
                    break;
                }
            }
        } else {
            indexScope(*s);
            if (const int* k = s->byQualifier.first(q, sameQualifier, m_work)) hit = &s->sources[*k];
        }
        // The first matching source ends the search even if its table is unknown or lacks the
        // column; an outer scope with the same alias is not tried. The result may then be null
        // although owner has been set.
        if (hit) {
            if (owner) *owner = hit->table;
            return findColumn(hit->table, name);
        }
    }
    return nullptr;
}

} // namespace Ado::Dialect::Internal
