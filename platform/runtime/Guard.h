#pragma once
// One guard for every handler of a screen: an error that escapes a handler
// (a Platform::ComError or any other exception) is shown in the system's
// error box, titled "<Object>:<procedure> <Kind>", and the program goes on.
//
//   Runtime::Guard(QStringLiteral("PettyCashF1"), QStringLiteral("Func_KeyClick"), [&] { ... });
//
// ShopApplication puts the same guard around every event the program
// delivers, so that an error in an event handler that was not guarded by
// name still ends in the box instead of ending the program. It also makes
// the Qt dialogs the program's message boxes and pick lists, and gives it
// the focus frame style (FocusFrame.h). Before Qt starts, it starts the
// program's own database connection (OwnConnection.h) on a server
// database.

#include "ErrorReport.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace Runtime {

// Runs f; true when it ended normally, false after the error box.
template <class F>
bool Guard(const QString& object, const QString& procedure, F&& f, ProcKind kind = ProcKind::Event)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        ReportError(object, procedure, kind, e);
    } catch (...) {
        ReportError(object, procedure, kind, 0, QStringLiteral("unknown error"));
    }
    return false;
}

// Makes the Qt dialogs the program's message and input boxes
// (Platform::MessageService) and its pick lists (Outside::PickFromList).
// ShopApplication does this; a program with another application object
// calls it itself.
void UseQtDialogs();

namespace Internal {
// The program's own database connection, started before the application
// object is made (a server database only): the server makes it while Qt
// starts, and the program's open at its start step still waits for it and
// fails there.
struct FirstConnectionAhead {
    FirstConnectionAhead();
};
} // namespace Internal

// The application object of every program: the guard around each event.
class ShopApplication : private Internal::FirstConnectionAhead, public QApplication {
public:
    ShopApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace Runtime
