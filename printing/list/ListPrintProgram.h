#pragma once
// How the list printing program starts: its name and its connection, with
// no command time-out. A connection that cannot be opened is said with
// "11004" from the procedure that opens it.

#include "ListPrintH2.h"

#include "ProgramStart.h"

namespace ListPrintApp {

inline Runtime::ProgramSpec StartSpec()
{
    Runtime::ProgramSpec spec;
    spec.name = QStringLiteral("ListPrintApp");
    spec.source = kConnectSource;
    spec.connectFailCode = QStringLiteral("11004");
    spec.commandTimeout = 0;
    return spec;
}

} // namespace ListPrintApp
