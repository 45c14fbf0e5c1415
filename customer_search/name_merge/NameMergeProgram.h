#pragma once
// How the customer merge program starts: its name, and the message and
// source of a connection that cannot be opened ("11004", the database-error
// box naming "NameMerge.funcDBConnect"); the program then ends without its
// screen.

#include "ProgramStart.h"

namespace NameMergeApp {

inline Runtime::ProgramSpec Program()
{
    Runtime::ProgramSpec spec;
    spec.name = QStringLiteral("NameMergeApp");
    spec.source = QStringLiteral("NameMerge.funcDBConnect");
    spec.connectFailCode = QStringLiteral("11004");
    return spec;
}

} // namespace NameMergeApp
