#pragma once
// How a program starts, the same way for every program:
//   1. the single-instance check (a second instance raises the first,
//      unless setting DupAPI is "1", and ends),
//   2. its database connection by the area rule of the settings (a failure
//      shows the program's connection message and, after the program's
//      tries, ends the program: the common services' database-error box,
//      or their plain message with OK where the program shows it so),
//   3. the terminal's settings and the business date of the common services,
//   4. its first screen, made by the program and shown; the program ends
//      when the screen closes.
//
//   int main(int argc, char** argv)
//   {
//       Runtime::ShopApplication app(argc, argv);
//       return Runtime::RunProgram(PettyCashApp::Program(), [](Runtime::ProgramContext& cx) {
//           return std::make_unique<PettyCashApp::PettyCashF1>(cx);
//       });
//   }
//
// Tests call StartProgram themselves and make the screen from the context.

#include "Ado.h"
#include "OwnConnection.h"
#include "SingleInstance.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace Runtime {

struct ProgramSpec {
    QString name;                           // program name: single instance, logs
    QString source;                         // source text of its database errors
    AreaRule area = AreaRule::ShopElseServer;
    int commandTimeout = 0;                 // seconds of its connection, 0 = no limit
    QString connectFailCode = QStringLiteral("11002");
    // How that failure is said: the database-error box (the message, the
    // source and the connection's errors), or the plain message with OK
    // only, titled with the source.
    enum class FailBox { DatabaseError, Message };
    FailBox connectFailBox = FailBox::DatabaseError;
    // How often the start opens the connection before it gives up, each
    // failure with its message: a program whose start opens it at two of its
    // steps shows the message of each.
    int connectTries = 1;
    bool singleInstance = true;
    // A program's own reason not to run, asked after the single-instance
    // check and before the connection: true ends the program (it has told
    // the clerk why).
    std::function<bool()> refuseStart;
};

struct ProgramContext {
    ProgramSpec spec;
    std::unique_ptr<SingleInstance> instance;  // held for the life of the program
    std::unique_ptr<Ado::Connection> connection;
    QString termcd;                            // setting termcd, as it stands
    QDate businessDate;                        // common services' business date
    int failedOpenings = 0;                    // openings that failed before the one that opened
};

enum class StartResult { Started, SecondInstance, Refused, NoConnection };

// Steps 1 to 3. On SecondInstance, Refused and NoConnection the program
// should end (the message has been shown).
StartResult StartProgram(const ProgramSpec& spec, ProgramContext& context);

// All four steps; returns the exit code of the program.
int RunProgram(const ProgramSpec& spec,
               const std::function<std::unique_ptr<QWidget>(ProgramContext&)>& makeScreen);

} // namespace Runtime
