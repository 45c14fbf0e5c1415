#pragma once
// The SQL Server functions a statement may call, and how each engine
// writes them.

#include "Expr.h"

#include <QList>

namespace Ado::Dialect::Internal {

class EngineSyntax;

struct Function {
    enum Kind {
        Rewritten,    // written from the engine's spelling below
        PassedOn,     // the same name and arguments on both engines
        Special,      // parsed and written by the translator itself (CONVERT, COUNT, ISNULL...)
        Unsupported,  // no rewrite: sent on it would fail or mean something else
    };
    enum Result { Unknown, Text, Int, FirstArgument };
    const char* name;           // SQL Server's name, upper case
    Kind kind;
    Result result = Unknown;
    int minArgs = 0;
    int maxArgs = 0;
    bool needsDate = false;     // its one argument must be a date
    // The engine's text: $n is the n-th argument as written, @n the n-th
    // argument as a text (cast where the engine would not take a number).
    const char* sqlite = nullptr;
    const char* postgres = nullptr;
};

// The function of that name (upper case); null for one the table does not
// hold, which passes on as written.
const Function* FindFunction(const QString& upperName);

// A spelling with its arguments put in. The arguments are inserted, never
// read as part of the pattern.
QString Render(const char* spelling, const QList<Expr>& args, const EngineSyntax& syntax);

// A CONVERT style of a date to text: the engines' patterns and the width of
// the text it gives.
struct DateStyle {
    int style;
    const char* strftime;       // SQLite
    const char* toChar;         // PostgreSQL
    int width;
};
const DateStyle* FindDateStyle(int style);

} // namespace Ado::Dialect::Internal
