// SlipEntryApp: the sales slip program. The menu starts it with the
// business and the processing kind ("010": a new sale); either one
// missing is asked for.

#include "SlipEntryF3.h"
#include "SlipEntryH1.h"

#include "SlipEntryLinks.h"
#include "SlipRoster.h"

#include "BusinessKind.h"
#include "ComError.h"
#include "Guard.h"
#include "MessageService.h"
#include "SingleInstance.h"

#include <QStringList>

using namespace SlipEntryApp;

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    SlipEntryH1 shared;
    const StartKinds kinds = ParseCommandLine(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
    shared.pust_Gyoumu = kinds.gyoumu;
    shared.pust_SyoriKbn = kinds.syori;
    Platform::MessageService& boxes = Platform::MessageService::Current();
    if (shared.pust_Gyoumu.isEmpty())
        shared.pust_Gyoumu = boxes.InputBox(QStringLiteral("業務を入力してください"), QStringLiteral("業務指定"),
                                            QStringLiteral("01"));
    if (shared.pust_SyoriKbn.isEmpty())
        shared.pust_SyoriKbn = boxes.InputBox(QStringLiteral("処理区分を入力してください"),
                                              QStringLiteral("処理区分指定"), QStringLiteral("0"));
    // Kinds that are not numbers cannot be taken at all.
    bool syoriOk = false;
    shared.pust_SyoriKbn.toInt(&syoriOk);
    if (!Common::BusinessKind::fromText(shared.pust_Gyoumu).isNumber() || !syoriOk) {
        pus_MsgDsp(QStringLiteral("10002"));
        return 0;
    }

    // A second start: the first comes to the front, and says which slip
    // form it has open when that is another kind than the one asked for.
    QString openCaption;
    std::unique_ptr<Runtime::SingleInstance> instance =
        Runtime::CheckSingleInstance(QStringLiteral("SlipEntryApp"), &openCaption);
    if (!instance) {
        // Whatever fails in telling the clerk about the first is shown; the
        // second start ends all the same.
        try {
            const QString text = PrevInstanceMessage(shared.pust_Gyoumu, shared.pust_SyoriKbn, openCaption);
            if (!text.isEmpty())
                boxes.MsgBox(text, Platform::vbOKOnly, kTitle);
        } catch (const Platform::ComError& e) {
            boxes.MsgBox(QStringLiteral("Error:") + QString::number(e.Number()) + QStringLiteral("\nSource:") +
                         e.Source() + QLatin1Char('\n') + e.Description());
        } catch (const std::exception& e) {
            boxes.MsgBox(QStringLiteral("Error:5\nSource:SlipEntryApp\n") + QString::fromLocal8Bit(e.what()));
        }
        return 0;
    }

    SlipEntryF3 start(shared, ProgramRoster(), ProgramParts());
    if (!start.Form_Load())
        return 0;
    if (SlipEntryF1* form = start.slipForm()) {
        instance->SetMainWindow(form);
        instance->SetReply(form->windowTitle());
        QObject::connect(form, &QWidget::windowTitleChanged, instance.get(),
                         [&instance](const QString& caption) { instance->SetReply(caption); });
    }
    return app.exec();
}
