/*
 * Keeps the tables behind function calls and date formats: which SQL Server functions are
 * rewritten, passed on, parsed specially or refused, and how both engines write them.
 * Translator::function() looks a name up with FindFunction(), lets its EngineSyntax choose the
 * spelling, and has Render() put the arguments into it. Date styles are looked up by number in the
 * same way. Both tables are constant, so the pointers handed out stay valid while the program
 * runs.
 */
#include "Functions.h"

#include "EngineSyntax.h"

#include <QHash>

namespace Ado::Dialect::Internal {

namespace {

using F = Function;

// A rewritten row gives the result type, the least and most arguments, whether a date is needed,
// and the SQLite and PostgreSQL spellings. In a spelling, $n is argument n as translated and @n is
// the same argument through asText(). A number used there must not exceed the row's least argument
// count, or Render() would read past the list. CHARINDEX swaps its arguments because instr and
// strpos take the searched text first.
const Function kFunctions[] = {
    // Parsed by the translator: their arguments are types, DISTINCT or *,
    // or their meaning depends on the types of their arguments.
    {"CONVERT", F::Special}, {"CAST", F::Special}, {"COUNT", F::Special}, {"SUM", F::Special},
    {"MAX", F::Special}, {"MIN", F::Special}, {"AVG", F::Special}, {"ISNULL", F::Special},
    {"COALESCE", F::Special}, {"GETDATE", F::Special},

    // LEN leaves out trailing blanks; the trims cut blanks only.
    {"LEN", F::Rewritten, F::Int, 1, 1, false, "length(rtrim(@1, ' '))", "length(rtrim(@1, ' '))"},
    {"LTRIM", F::Rewritten, F::Text, 1, 1, false, "ltrim(@1, ' ')", "ltrim(@1, ' ')"},
    {"RTRIM", F::Rewritten, F::Text, 1, 1, false, "rtrim(@1, ' ')", "rtrim(@1, ' ')"},
    {"UPPER", F::Rewritten, F::Text, 1, 1, false, "upper(@1)", "upper(@1)"},
    {"LOWER", F::Rewritten, F::Text, 1, 1, false, "lower(@1)", "lower(@1)"},
    {"LEFT", F::Rewritten, F::Text, 2, 2, false, "substr(@1, 1, $2)", "substr(@1, 1, $2)"},
    {"RIGHT", F::Rewritten, F::Text, 2, 2, false, "shop_right($1, $2)", "right(@1, $2)"},
    {"SUBSTRING", F::Rewritten, F::Text, 3, 3, false, "substr(@1, $2, $3)", "substr(@1, $2, $3)"},
    {"REPLACE", F::Rewritten, F::Text, 3, 3, false, "replace(@1, $2, $3)", "replace(@1, $2, $3)"},
    {"CHARINDEX", F::Rewritten, F::Int, 2, 2, false, "instr($2, $1)", "strpos(@2, $1)"},
    {"YEAR", F::Rewritten, F::Int, 1, 1, true, "CAST(strftime('%Y', $1) AS INTEGER)",
     "CAST(EXTRACT(YEAR FROM $1) AS integer)"},
    {"MONTH", F::Rewritten, F::Int, 1, 1, true, "CAST(strftime('%m', $1) AS INTEGER)",
     "CAST(EXTRACT(MONTH FROM $1) AS integer)"},
    {"DAY", F::Rewritten, F::Int, 1, 1, true, "CAST(strftime('%d', $1) AS INTEGER)",
     "CAST(EXTRACT(DAY FROM $1) AS integer)"},

    // The same on both engines, of the type of their first argument.
    {"ABS", F::PassedOn, F::FirstArgument}, {"FLOOR", F::PassedOn, F::FirstArgument},
    {"CEILING", F::PassedOn, F::FirstArgument}, {"ROUND", F::PassedOn, F::FirstArgument},

    {"DATEADD", F::Unsupported}, {"DATEDIFF", F::Unsupported}, {"DATEPART", F::Unsupported},
    {"DATENAME", F::Unsupported}, {"STR", F::Unsupported}, {"STUFF", F::Unsupported},
    {"REPLICATE", F::Unsupported}, {"SPACE", F::Unsupported}, {"PATINDEX", F::Unsupported},
    {"ISNUMERIC", F::Unsupported}, {"ISDATE", F::Unsupported}, {"DATALENGTH", F::Unsupported},
    {"NEWID", F::Unsupported}, {"SCOPE_IDENTITY", F::Unsupported}, {"IDENT_CURRENT", F::Unsupported},
    {"OBJECT_ID", F::Unsupported}, {"CHAR", F::Unsupported}, {"NCHAR", F::Unsupported},
    {"SUSER_SNAME", F::Unsupported}, {"HOST_NAME", F::Unsupported}, {"DB_NAME", F::Unsupported},
    {"IIF", F::Unsupported}, {"FORMAT", F::Unsupported}, {"CONCAT", F::Unsupported},
};

// The patterns are in strftime form for SQLite and to_char form for PostgreSQL. The last number is
// the length of the resulting text: 2024/03/05 has 10 characters.
const DateStyle kDateStyles[] = {
    {111, "%Y/%m/%d", "YYYY/MM/DD", 10},
    {112, "%Y%m%d", "YYYYMMDD", 8},
    {102, "%Y.%m.%d", "YYYY.MM.DD", 10},
    {23, "%Y-%m-%d", "YYYY-MM-DD", 10},
    {120, "%Y-%m-%d %H:%M:%S", "YYYY-MM-DD HH24:MI:SS", 19},
    {20, "%Y-%m-%d %H:%M:%S", "YYYY-MM-DD HH24:MI:SS", 19},
    {108, "%H:%M:%S", "HH24:MI:SS", 8},
    {8, "%H:%M:%S", "HH24:MI:SS", 8},
};

} // namespace

const Function* FindFunction(const QString& upperName)
{
    // Built once, on the first call. The lookup is case-sensitive, so the name must already be in
    // upper case, and if a name stood in the table twice the later row would win.
    static const QHash<QString, const Function*> byName = [] {
        QHash<QString, const Function*> h;
        for (const Function& f : kFunctions) h.insert(QString::fromLatin1(f.name), &f);
        return h;
    }();
    return byName.value(upperName, nullptr);
}

// Copies the spelling and replaces its markers: with a text column name, LEFT(name, 3) uses
// substr(@1, 1, $2), where @1 becomes the column as text, $2 becomes 3, and the bare 1 is copied.
// A marker has a single digit, so $10 would read as $1 followed by 0.
QString Render(const char* spelling, const QList<Expr>& args, const EngineSyntax& syntax)
{
    QString out;
    for (const char* p = spelling; *p; ++p) {
        if ((*p == '$' || *p == '@') && p[1] >= '1' && p[1] <= '9') {
            const Expr& a = args.at(p[1] - '1');
            out += *p == '@' ? syntax.asText(a) : a.sql;
            ++p;
            continue;
        }
        out += QLatin1Char(*p);
    }
    return out;
}

// Returns null for a style that is not in the table, so the result must be tested before use.
const DateStyle* FindDateStyle(int style)
{
    for (const DateStyle& s : kDateStyles)
        if (s.style == style) return &s;
    return nullptr;
}

} // namespace Ado::Dialect::Internal
