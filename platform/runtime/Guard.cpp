#include "Guard.h"
#include "FixedPitch.h"

#include "FocusFrame.h"
#include "MasterLib.h"
#include "OwnConnection.h"
#include "QtMessageService.h"
#include "QtJapanese.h"
#include "QtPickList.h"
#include "WindowFit.h"

namespace Runtime {

void UseQtDialogs()
{
    Platform::QtMessageService::UseInProgram();
    Outside::SetProgramPickList(&Platform::QtPickList);
}

Internal::FirstConnectionAhead::FirstConnectionAhead()
{
    // Made alone: the program's other connections are started once it is.
    ConnectAhead(AreaRule::ShopElseServer, 1);
}

ShopApplication::ShopApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The connection moves on only when it is polled: its sign-in goes out
    // now, after Qt's start.
    ConnectAhead(AreaRule::ShopElseServer, 1);
    UseQtDialogs();
    Platform::InstallQtJapanese(this);
    Platform::MapWindowsFontNames();
    Platform::InstallWindowFit(this);
    Platform::InstallFocusFrame(this);
}

bool ShopApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    const QString object = receiver && receiver->objectName().size() ? receiver->objectName()
                                                                     : QStringLiteral("Program");
    Guard(object, QStringLiteral("event"), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace Runtime
