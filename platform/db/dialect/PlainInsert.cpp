// The one-pass translation of plain inserts.

#include "Expr.h"

#include <optional>

namespace Ado::Dialect::Internal {

namespace {

// The insert that a save sends by the hundred: one row of literals into a
// table named plainly. It is translated in one pass over the text, without
// the token list and the expression levels of the general path; a text with
// anything else (comments, expressions, names in brackets or of another
// database, a select) is left to the general path, which gives the same
// result. The rules per value are those of Translator::assign().
class PlainInsert {
public:
    PlainInsert(const QString& sql, const SchemaInfo& schema) : m_s(sql), m_schema(schema) {}
    // Values the engine takes as parameters go to `values`, a placeholder
    // of the engine in their place.
    PlainInsert(const QString& sql, const SchemaInfo& schema, Engine engine, QList<BoundValue>* values)
        : m_s(sql), m_schema(schema), m_engine(engine), m_values(values)
    {
    }

    std::optional<QString> run()
    {
        skip();
        if (!word("INSERT")) return {};
        skip();
        const qsizetype mark = m_i;
        if (!(word("INTO") && space())) m_i = mark;
        skip();
        const QStringView name = ident();
        if (name.isEmpty()) return {};
        skip();
        const Table* table = m_schema.find(name.toString());
        QList<QStringView> cols;
        QList<const Column*> colInfo;
        if (at() == u'(') {
            ++m_i;
            do {
                skip();
                const QStringView c = ident();
                if (c.isEmpty()) return {};
                cols << c;
                colInfo << findColumn(table, c);
                skip();
            } while (take(u','));
            if (!take(u')')) return {};
            skip();
        }
        // Without a column list the values go to the table's columns in order.
        const qsizetype columns = !cols.isEmpty() ? cols.size() : table ? table->columns.size() : 0;
        auto column = [&](int k) -> const Column* {
            if (k >= columns) return nullptr;
            return !cols.isEmpty() ? colInfo[k] : &table->columns[k];
        };
        if (!word("VALUES")) return {};
        skip();
        if (!take(u'(')) return {};
        QString out;
        out.reserve(m_s.size() + 64);
        out += QLatin1String("INSERT INTO ");
        out += name;
        if (!cols.isEmpty()) {
            out += QLatin1String(" (");
            for (qsizetype k = 0; k < cols.size(); ++k) {
                if (k) out += QLatin1String(", ");
                out += cols[k];
            }
            out += u')';
        }
        out += QLatin1String(" VALUES (");
        int n = 0;
        do {
            skip();
            if (n) out += QStringView(u", ");
            if (!value(column(n), out)) return {};
            ++n;
            skip();
        } while (take(u','));
        if (!take(u')')) return {};
        if (columns && n != columns) return {};
        skip();
        if (take(u';')) skip();
        if (m_i != m_s.size()) return {};
        out += u')';
        return out;
    }

private:
    QChar at(qsizetype k = 0) const { return m_i + k < m_s.size() ? m_s.at(m_i + k) : QChar(); }
    bool take(QChar c)
    {
        if (at() != c) return false;
        ++m_i;
        return true;
    }
    // Blanks only: a comment sends the text to the general path.
    void skip()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace()) ++m_i;
    }
    bool space() const { return at().isSpace(); }
    static bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@'; }
    bool word(const char* w)
    {
        const qsizetype len = qsizetype(qstrlen(w));
        if (m_i + len > m_s.size()) return false;
        if (QStringView(m_s).mid(m_i, len).compare(QLatin1String(w, len), Qt::CaseInsensitive) != 0) return false;
        if (wordChar(at(len))) return false;
        m_i += len;
        return true;
    }
    static bool asciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
    // A plain name: ASCII letters, digits and '_', not followed by '.' or '['.
    QStringView ident()
    {
        const qsizetype from = m_i;
        if (!asciiLetter(at()) || ((at() == u'N' || at() == u'n') && at(1) == u'\'')) return {};
        while (asciiLetter(at()) || (at() >= u'0' && at() <= u'9')) ++m_i;
        if (wordChar(at()) || at() == u'.' || at() == u'[' || at() == u'"') return {};
        const QStringView name = QStringView(m_s).mid(from, m_i - from);
        static const QStringList refused = {QStringLiteral("VALUES"), QStringLiteral("SELECT"),
                                            QStringLiteral("DEFAULT"), QStringLiteral("INTO")};
        // Names compare a character at a time, case folded: only names of
        // the same length can be equal, and most are not.
        for (const QString& r : refused)
            if (name.size() == r.size() && name.compare(r, Qt::CaseInsensitive) == 0) return {};
        return name;
    }
    static const Column* findColumn(const Table* t, QStringView name)
    {
        if (!t) return nullptr;
        for (const Column& c : t->columns)
            if (name.size() == c.name.size() && name.compare(c.name, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }

    // One literal, written for its column as assign() writes it.
    bool value(const Column* col, QString& out)
    {
        const T type = col ? typeOf(col->type) : T::Unknown;
        if ((at() == u'N' || at() == u'n') && at(1) != u'\'') {
            if (!word("NULL")) return false;
            // Bound as Null, as the lifting of the translation binds it.
            if (m_values) {
                BoundValue& v = m_values->emplace_back();
                v.kind = BoundValue::Kind::Null;
                v.whole = true;
                placeholder(out);
            } else {
                out += QLatin1String("NULL");
            }
            return true;
        }
        if (at() == u'N' || at() == u'n') ++m_i;
        if (at() == u'\'') {
            const qsizetype from = m_i;
            QString text;
            if (!stringLiteral(text, type == T::Date || isNum(type))) return false;
            if (type == T::Date) {
                auto d = CanonicalDate(text);
                if (!d) return false;
                if (m_values) bindText(std::move(*d), out);
                else out += quote(*d);
            } else if (isNum(type)) {
                auto n = CanonicalNumber(text, type == T::Int);
                if (!n) n = CanonicalNumber(text, false);
                if (!n) return false;
                if (!m_values)
                    out += *n;
                else
                    bindNumber(*n, out);
            } else if (m_values) {
                bindText(unquote(QStringView(m_s).mid(from, m_i - from)), out);
            } else {
                // Quoted again it is the literal as written.
                out += QStringView(m_s).mid(from, m_i - from);
            }
            return true;
        }
        bool negative = false;
        if (at() == u'-' || at() == u'+') {
            if (at(1) == at()) return false;   // a comment, or a sign of a sign
            negative = at() == u'-';
            ++m_i;
            skip();
        }
        if (!at().isDigit()) return false;
        const qsizetype from = m_i;
        while (at().isDigit()) ++m_i;
        bool dec = false;
        if (at() == u'.') {
            dec = true;
            ++m_i;
            while (at().isDigit()) ++m_i;
        }
        if ((at() == u'e' || at() == u'E')
            && (at(1).isDigit() || ((at(1) == u'+' || at(1) == u'-') && at(2).isDigit()))) {
            dec = true;
            m_i += 2;
            while (at().isDigit()) ++m_i;
        }
        if (wordChar(at()) || at() == u'.' || at() == u'\'') return false;
        QStringView digits = QStringView(m_s).mid(from, m_i - from);
        if (!dec)
            while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);   // 0315 is 315
        if (type == T::Text && m_values) {
            bindText(negative ? u'-' + digits.toString() : digits.toString(), out);
        } else if (type == T::Text) {
            out += u'\'';
            if (negative) out += u'-';
            out += digits;
            out += u'\'';
        } else if (m_values) {
            bindNumber(negative ? u'-' + digits.toString() : digits.toString(), out);
        } else {
            if (negative) out += u'-';
            out += digits;
        }
        return true;
    }

    // Moves past a literal; its value goes to text only when wanted.
    bool stringLiteral(QString& text, bool wanted)
    {
        qsizetype k = m_i + 1;
        int doubled = 0;
        for (;;) {
            const qsizetype q = m_s.indexOf(u'\'', k);
            if (q < 0) return false;
            k = q;
            if (q + 1 < m_s.size() && m_s.at(q + 1) == u'\'') {
                ++doubled;
                k = q + 2;
                continue;
            }
            break;
        }
        if (!wanted) {
        } else if (doubled == 0) {
            text = m_s.mid(m_i + 1, k - m_i - 1);
        } else {
            text = QString(k - m_i - 1 - doubled, Qt::Uninitialized);
            QChar* o = text.data();
            for (qsizetype j = m_i + 1; j < k; ++j) {
                *o++ = m_s.at(j);
                if (m_s.at(j) == u'\'') ++j;
            }
        }
        m_i = k + 1;
        return true;
    }

    // The value of a quoted literal as written, doubled quotes undone.
    static QString unquote(QStringView quoted)
    {
        const QStringView body = quoted.mid(1, quoted.size() - 2);
        const qsizetype doubled = body.count(u'\'') / 2;
        if (doubled == 0) return body.toString();
        QString v(body.size() - doubled, Qt::Uninitialized);
        QChar* o = v.data();
        for (qsizetype j = 0; j < body.size(); ++j) {
            *o++ = body.at(j);
            if (body.at(j) == u'\'') ++j;
        }
        return v;
    }

    void placeholder(QString& out)
    {
        if (m_engine == Engine::PostgreSQL) {
            out += u'$';
            out += QString::number(m_values->size());
        } else {
            out += u'?';
        }
    }

    void bindText(QString value, QString& out)
    {
        BoundValue& v = m_values->emplace_back();
        v.text = std::move(value);
        v.whole = true;
        placeholder(out);
    }

    // A number as the engine reads it, its sign bound with it: whole
    // numbers that fit are bound whole, other whole numbers stay in the
    // text (the engine reads them as another type), the rest are bound as
    // decimals.
    void bindNumber(QStringView digits, QString& out)
    {
        const bool whole = !digits.contains(u'.') && !digits.contains(u'e') && !digits.contains(u'E');
        bool ok = true;
        const qlonglong integer = whole ? digits.toLongLong(&ok) : 0;
        if (!ok) {
            out += digits;
            return;
        }
        BoundValue& v = m_values->emplace_back();
        v.kind = whole ? BoundValue::Kind::Integer : BoundValue::Kind::Decimal;
        v.integer = integer;
        v.text = digits.toString();
        v.whole = true;
        placeholder(out);
    }

    const QString& m_s;
    const SchemaInfo& m_schema;
    Engine m_engine = Engine::SQLite;
    QList<BoundValue>* m_values = nullptr;
    qsizetype m_i = 0;
};

} // namespace

std::optional<QString> TranslatePlainInsert(const QString& sql, const SchemaInfo& schema)
{
    return PlainInsert(sql, schema).run();
}

} // namespace Ado::Dialect::Internal

namespace Ado::Dialect {

std::optional<BoundStatement> TranslateInsertBound(const QString& sql, Engine engine, const SchemaInfo& schema)
{
    BoundStatement out;
    auto text = Internal::PlainInsert(sql, schema, engine, &out.values).run();
    if (!text) return std::nullopt;
    // As many values as the lifting takes at most; beyond, the text as it is.
    if (out.values.size() > 30000) {
        out.values.clear();
        text = Internal::PlainInsert(sql, schema).run();
    }
    out.text = std::move(*text);
    return out;
}

} // namespace Ado::Dialect
