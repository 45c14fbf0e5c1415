// ReceptionApp: the reception screen of this terminal's shop, as a calling
// program opens it (the arguments: ShowFromCommandLine of ReceptionC1.h).
// The program ends when the screen closes (exit status 0), or at once when
// the arguments are wrong (2) or the screen cannot open (1).

#include "ReceptionC1.h"

#include "Guard.h"
#include "ShopDatabase.h"

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: ReceptionApp <menu 1|2|4|5> [<customer key> | <reception number> (menu 4)]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    ReceptionLib::ReceptionC1 reception;
    QObject::connect(&reception, &ReceptionLib::ReceptionC1::ShowEnd, &app, [&app](int&) { app.quit(); });
    switch (ReceptionLib::ShowFromCommandLine(reception, app.arguments().mid(1), Outside::TerminalShopCode())) {
    case ReceptionLib::StartResult::wrongArguments:
        return usage();
    case ReceptionLib::StartResult::notShown:
        return 1;
    case ReceptionLib::StartResult::shown:
        break;
    }
    app.exec();
    return 0;
}
