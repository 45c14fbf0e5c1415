#include "ProgramStart.h"

#include "ErrorReport.h"
#include "Settings.h"
#include "SysCommon.h"

#include <QApplication>
#include <QFont>

#include <algorithm>

namespace Runtime {

StartResult StartProgram(const ProgramSpec& spec, ProgramContext& context)
{
    context.spec = spec;
    if (spec.singleInstance) {
        context.instance = CheckSingleInstance(spec.name);
        if (!context.instance)
            return StartResult::SecondInstance;
    }
    if (spec.refuseStart && spec.refuseStart())
        return StartResult::Refused;

    const int tries = std::max(spec.connectTries, 1);
    for (int tried = 0; tried < tries; ++tried) {
        OwnConnection own = OpenOwnConnection(spec.area, 30, spec.commandTimeout);
        if (own.connection) {
            context.connection = std::move(own.connection);
            break;
        }
        ++context.failedOpenings;
        // Settings without an area or a connection string fail the same way
        // as a database that refuses the connection: a message by code.
        if (spec.connectFailBox == ProgramSpec::FailBox::Message) {
            SysCommon::SysCommonC1().MSGDSP(spec.connectFailCode, 0, spec.source);
            continue;
        }
        ReportDbError(spec.connectFailCode, spec.source, own.errors, OpenFailureError(own, spec.source));
    }
    if (!context.connection)
        return StartResult::NoConnection;
    context.termcd = Platform::Settings::Common(QStringLiteral("termcd"));
    SysCommon::SysCommonC3 day;
    day.funcKihyobi();
    context.businessDate = day.KIHYOBI();
    return StartResult::Started;
}

int RunProgram(const ProgramSpec& spec,
               const std::function<std::unique_ptr<QWidget>(ProgramContext&)>& makeScreen)
{
    QApplication::setApplicationName(spec.name);
    QFont base(QStringLiteral("IPAGothic"));
    base.setPointSize(11);
    QApplication::setFont(base);

    ProgramContext context;
    switch (StartProgram(spec, context)) {
    case StartResult::SecondInstance:
    case StartResult::Refused:
        return 0;
    case StartResult::NoConnection:
        return 1;
    case StartResult::Started:
        break;
    }
    std::unique_ptr<QWidget> screen = makeScreen(context);
    if (!screen)
        return 1;
    if (context.instance)
        context.instance->SetMainWindow(screen.get());
    screen->show();
    const int code = QApplication::exec();
    screen.reset();  // before the connection it uses
    return code;
}

} // namespace Runtime
