#include "Guard.h"

#include "WindowFit.h"

namespace Runtime {

ShopApplication::ShopApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    Platform::InstallWindowFit(this);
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
