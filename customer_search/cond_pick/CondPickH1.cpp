// CondPickApp: the shop's selection conditions. "CondPickApp 1" (or no
// argument) shows the reference screen, "CondPickApp 2" (any other first
// character) the definition screen. One instance runs per terminal; a
// second start brings the first to the front, and tells where to switch
// when the first shows the other screen.

#include "CondDefF1.h"
#include "CondPickF1.h"
#include "CondProgram.h"

#include "Guard.h"
#include "ProgramStart.h"
#include "Settings.h"
#include "SingleInstance.h"

#include <QMessageBox>
#include <QPointer>

using namespace CondPickApp;

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const CondScreen wanted = ScreenOfCommandLine(args.size() > 1 ? args.at(1) : QString());
    const QString reference = QStringLiteral("選択条件参照"), definition = QStringLiteral("選択条件定義");

    QString shown;
    std::unique_ptr<Runtime::SingleInstance> guard = Runtime::CheckSingleInstance(QStringLiteral("CondPickApp"), &shown);
    if (!guard) {
        if (Platform::Settings::Common(QStringLiteral("DupAPI")) == QLatin1String("1")) return 0;
        if (wanted == CondScreen::Reference && shown == definition)
            QMessageBox::information(nullptr, definition, QStringLiteral("選択条件定義画面のF4 条件参照ﾎﾞﾀﾝから遷移して下さい。"));
        else if (wanted == CondScreen::Definition && shown == reference)
            QMessageBox::information(nullptr, reference, QStringLiteral("選択条件参照画面のF4 条件定義ﾎﾞﾀﾝから遷移して下さい。"));
        return 0;
    }

    CondProgram program = SettingsProgram();
    QPointer<QWidget> current;
    std::function<void(CondScreen)> show = [&](CondScreen s) {
        QWidget* w = s == CondScreen::Reference ? static_cast<QWidget*>(new CondPickF1(program))
                                                : static_cast<QWidget*>(new CondDefF1(program));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->move(0, 0);
        current = w;
        guard->SetMainWindow(w);
        guard->SetReply(s == CondScreen::Reference ? reference : definition);
        w->show();
    };
    program.show = [&](CondScreen s) { QMetaObject::invokeMethod(qApp, [&, s] { show(s); }, Qt::QueuedConnection); };
    show(wanted);
    return app.exec();
}
