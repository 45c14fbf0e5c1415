#pragma once
// How the petty cash program starts: its name, the source of its database
// errors and its connection. The area setting is read as a number (1 the
// shop's database, any other number the server's); one that is missing or
// no number refuses the start with "11002" rather than running on another
// database; that message, as any connection that cannot be opened, is the
// plain message with OK under "PettyCash", as all its messages are. Its
// connection keeps the provider's command time-out.

#include "PettyCashC1.h"

#include "ProgramStart.h"

namespace PettyCashApp {

inline Runtime::ProgramSpec Program()
{
    Runtime::ProgramSpec spec;
    spec.name = QStringLiteral("PettyCashApp");
    spec.source = kSource;
    spec.area = Runtime::AreaRule::Numeric;
    spec.connectFailBox = Runtime::ProgramSpec::FailBox::Message;
    spec.commandTimeout = Runtime::kProviderCommandTimeout;
    return spec;
}

} // namespace PettyCashApp
