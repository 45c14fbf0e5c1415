#include "Guard.h"

#include "FocusFrame.h"
#include "MasterLib.h"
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

ShopApplication::ShopApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    UseQtDialogs();
    Platform::InstallQtJapanese(this);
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
