// Splits SQL Server statement texts into tokens.

#include "DialectInternal.h"

namespace Ado::Dialect::Internal {

// Compares with upper, which Lex fills for Word tokens alone, so word has to be given in upper
// case. A quoted name such as [FROM] has another kind and does not match a keyword.
bool Token::is(const char* word) const
{
    return kind == Word && upper == QLatin1String(word);
}

// Compares in place without building a string; p has to be a mark of one or two characters. The
// lengths must agree too, so a "<=" token does not pass for "<", nor "<" for "<=".
bool Token::isPunct(const char* p) const
{
    if (kind != Punct || text.isEmpty() || text.at(0) != QLatin1Char(p[0])) return false;
    return text.size() == 1 ? p[1] == 0 : (p[1] != 0 && text.at(1) == QLatin1Char(p[1]) && p[2] == 0);
}

namespace {

// '$' and '@' may continue a word but not start one; a leading '@' makes a Variable token in Lex.
bool wordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'#';
}

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@';
}

// Takes a zero-based position and reports it one-based. It does not return, so callers go on using
// the index they tested without another check.
[[noreturn]] void fail(const QString& what, int pos)
{
    throw Platform::ComError(Platform::errDatabase,
                             QStringLiteral("%1 at position %2").arg(what).arg(pos + 1),
                             QStringLiteral("Ado.Dialect"));
}

} // namespace

QList<Token> Lex(const QString& sql)
{
    QList<Token> out;
    out.reserve(sql.size() / 4 + 4);
    const int n = sql.size();
    int i = 0;
    // Past the end this gives a null character, which equals none of the marks tested below, so
    // looking ahead needs no bounds check of its own.
    auto at = [&](int k) { return k < n ? sql.at(k) : QChar(); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) { ++i; continue; }
        if (c == u'-' && at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n') ++i;
            continue;
        }
        if (c == u'/' && at(i + 1) == u'*') {
            const int endc = sql.indexOf(QLatin1String("*/"), i + 2);
            if (endc < 0) fail(QStringLiteral("Unterminated comment"), i);
            i = endc + 2;
            continue;
        }
        Token t;
        // Set before a leading N is skipped, so an error about the literal points at the N.
        t.pos = i;
        // N'...' is a Unicode literal; every literal here is Unicode.
        if ((c == u'N' || c == u'n') && at(i + 1) == u'\'') { ++i; }
        // Reads the text again instead of using c, which still holds the N when a prefix was
        // skipped.
        if (sql.at(i) == u'\'') {
            // One piece of text per literal: a statement can carry a hundred.
            int k = i + 1, doubled = 0;
            // Hops over doubled quotes until a single one closes the literal, leaving k on it. For
            // 'it''s' at position 0 the pair at 3 and 4 is counted, k goes on from 5 and stops at
            // 6.
            for (;;) {
                const int q = sql.indexOf(u'\'', k);
                if (q < 0) fail(QStringLiteral("Unterminated text literal"), t.pos);
                k = q;
                if (at(q + 1) != u'\'') break;
                ++doubled;
                k = q + 2;
            }
            QString v;
            if (doubled == 0) {
                v = sql.mid(i + 1, k - i - 1);
            } else {
                // Each pair yields one quote, so the length is known beforehand: 6 - 0 - 1 - 1 = 4
                // for 'it''s'. The string starts uninitialized, and the loop below has to fill
                // exactly that many characters.
                v = QString(k - i - 1 - doubled, Qt::Uninitialized);
                QChar* o = v.data();
                for (int j = i + 1; j < k; ++j) {
                    *o++ = sql.at(j);
                    if (sql.at(j) == u'\'') ++j;
                }
            }
            t.kind = Token::String;
            t.text = std::move(v);
            out.append(std::move(t));
            i = k + 1;
            continue;
        }
        // A doubled closing mark stands for one, so [a]]b] is the name a]b. The text is stored
        // without its delimiters, and the kind is what tells later code that the name was quoted.
        if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            QString v;
            int k = i + 1;
            for (;;) {
                if (k >= n) fail(QStringLiteral("Unterminated name"), i);
                if (sql.at(k) == close) {
                    if (at(k + 1) == close) { v += close; k += 2; continue; }
                    break;
                }
                v += sql.at(k++);
            }
            t.kind = Token::QuotedName;
            t.text = v;
            out.append(std::move(t));
            i = k + 1;
            continue;
        }
        // A leading point starts a number just when a digit follows; otherwise it becomes a
        // punctuation token, as in a.b. A sign is a token of its own.
        if (c.isDigit() || (c == u'.' && at(i + 1).isDigit())) {
            int k = i;
            if (c == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X')) {
                k = i + 2;
                while (k < n && isxdigit(sql.at(k).toLatin1())) ++k;
                bool ok = false;
                // The value goes on in decimal, so 0x1F becomes 31. A bare 0x has no digits to
                // convert and becomes 0.
                const qulonglong v = sql.mid(i + 2, k - i - 2).toULongLong(&ok, 16);
                t.kind = Token::Number;
                t.text = ok ? QString::number(v) : QStringLiteral("0");
                out.append(std::move(t));
                i = k;
                continue;
            }
            while (k < n && sql.at(k).isDigit()) ++k;
            if (at(k) == u'.') { ++k; while (k < n && sql.at(k).isDigit()) ++k; }
            // The exponent belongs to the number only if a digit follows, directly or after a
            // sign. In "1e" the number therefore ends at 1 and e starts a word.
            if ((at(k) == u'e' || at(k) == u'E')
                && (at(k + 1).isDigit()
                    || ((at(k + 1) == u'+' || at(k + 1) == u'-') && at(k + 2).isDigit()))) {
                k += 2;
                while (k < n && sql.at(k).isDigit()) ++k;
            }
            t.kind = Token::Number;
            t.text = sql.mid(i, k - i);
            out.append(std::move(t));
            i = k;
            continue;
        }
        // The text keeps its '@', and since wordChar accepts that mark too, @@ROWCOUNT is a single
        // token.
        if (c == u'@') {
            int k = i + 1;
            while (k < n && wordChar(sql.at(k))) ++k;
            t.kind = Token::Variable;
            t.text = sql.mid(i, k - i);
            out.append(std::move(t));
            i = k;
            continue;
        }
        if (wordStart(c)) {
            int k = i + 1;
            while (k < n && wordChar(sql.at(k))) ++k;
            t.kind = Token::Word;
            t.text = sql.mid(i, k - i);
            // Kept beside the text so that keywords compare in any case while names can still be
            // written as typed.
            t.upper = t.text.toUpper();
            out.append(std::move(t));
            i = k;
            continue;
        }
        if (c == u'?') {
            t.kind = Token::Param;
            t.text = QStringLiteral("?");
            out.append(std::move(t));
            ++i;
            continue;
        }
        // Tried before the single marks, or "<=" would come out as "<" and "=".
        static const char* const two[] = {"<>", "!=", "<=", ">=", "!<", "!>", "||"};
        bool matched = false;
        for (const char* op : two) {
            if (c == QLatin1Char(op[0]) && at(i + 1) == QLatin1Char(op[1])) {
                t.kind = Token::Punct;
                t.text = QString::fromLatin1(op, 2);
                out.append(std::move(t));
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched) continue;
        static const QString punct = QStringLiteral("(),.;+-*/%=<>&|^~{}!:");
        // One shared text per mark: a statement of many values has as many commas.
        static const QList<QString> punctText = [] {
            QList<QString> l;
            for (QChar p : punct) l.append(QString(p));
            return l;
        }();
        // punctText was built from punct in order, so one index serves both.
        if (const qsizetype which = punct.indexOf(c); which >= 0) {
            t.kind = Token::Punct;
            t.text = punctText.at(which);
            out.append(std::move(t));
            ++i;
            continue;
        }
        fail(QStringLiteral("Unexpected character '%1'").arg(c), i);
    }
    // Closes the list even for an empty text, so there is a last token to stop at. Its position is
    // the length of the text.
    Token end;
    end.kind = Token::End;
    end.pos = n;
    out.append(end);
    return out;
}

} // namespace Ado::Dialect::Internal
