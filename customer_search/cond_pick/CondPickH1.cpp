// CondPickApp: the shop's selection conditions. "CondPickApp 1" (or no
// argument) shows the reference screen, "CondPickApp 2" (any other first
// character) the definition screen. One instance runs per terminal; a
// second start brings the first to the front, and tells where to switch
// when the first shows the other screen.

#include "CondDefF1.h"
#include "CondDefH1.h"
#include "CondPickF1.h"
#include "CondProgram.h"

#include "Guard.h"
#include "ProgramStart.h"
#include "Settings.h"
#include "SingleInstance.h"

#include <QApplication>

namespace CondPickApp {

// The start: the screen of the command line, unless an earlier instance
// runs. Answers the program's exit code when its last screen has closed.
int Main()
{
    const QStringList args = QCoreApplication::arguments();
    const CondScreen wanted = ScreenOfCommandLine(args.size() > 1 ? args.at(1) : QString());
    QString shown;
    std::unique_ptr<Runtime::SingleInstance> guard = Runtime::CheckSingleInstance(QStringLiteral("CondPickApp"), &shown);
    if (!guard) {
        if (Platform::Settings::Common(QStringLiteral("DupAPI")) != QLatin1String("1")) pus_PrevInstance(wanted, shown);
        return 0;
    }

    if (!pus_StartCommonServices()) return 1;

    CondProgram program = SettingsProgram();
    // The other screen is shown before the calling one closes, so that the
    // program never runs out of windows on the way.
    program.show = [&](CondScreen s) {
        QWidget* w = s == CondScreen::Reference ? static_cast<QWidget*>(new CondPickF1(program))
                                                : static_cast<QWidget*>(new CondDefF1(program));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->move(0, 0);
        guard->SetMainWindow(w);
        guard->SetReply(CaptionOf(s));
        w->show();
    };
    program.show(wanted);
    return QApplication::exec();
}

} // namespace CondPickApp

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    return CondPickApp::Main();
}
