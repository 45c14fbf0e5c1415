/*
 * Turns the program's outside inputs into decisions: the settings into a CondProgram, the first
 * argument into a screen, and a second start into a hint for the clerk. The caption links the
 * parts, since the first instance answers with the caption of the screen it shows and the second
 * compares it with the one it wants. The show function is left empty here and has to be set by the
 * caller.
 */
#include "CondProgram.h"

#include "CondViewC1.h"
#include "CreateNamed.h"
#include "MessageService.h"
#include "OwnConnection.h"
#include "Settings.h"

namespace CondPickApp {

CondProgram SettingsProgram()
{
    CondProgram p;
    // Any other area setting, an empty one included, gives kind 2.
    p.siteKind = Platform::Settings::Common(QStringLiteral("area")) == QLatin1String("1") ? 1 : 2;
    p.termcd = Platform::Settings::Common(QStringLiteral("termcd"));
    p.open = [] { return Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer); };
    // A fresh view builder made by its name for each rebuild; one that
    // cannot be made raises to the save.
    p.rebuildViews = [](int site) {
        CondViewLib::RegisterCondView();
        const auto views = Outside::CreateNamed<CondViewLib::CondViewC1>(CondViewLib::kCondViewProgId);
        QString all = QStringLiteral("*");
        int kind = site;
        views->puf_CM_TEIGI_SQL(all, kind);
    };
    return p;
}

CondScreen ScreenOfCommandLine(const QString& firstArgument)
{
    return firstArgument.isEmpty() || firstArgument.at(0) == u'1' ? CondScreen::Reference : CondScreen::Definition;
}

QString CaptionOf(CondScreen s)
{
    return s == CondScreen::Reference ? QStringLiteral("選択条件参照") : QStringLiteral("選択条件定義");
}

void pus_PrevInstance(CondScreen wanted, const QString& shown)
{
    if (shown.isEmpty() || shown == CaptionOf(wanted)) return;
    if (wanted == CondScreen::Reference)
        Platform::MsgBox(QStringLiteral("選択条件定義画面のF4 条件参照ﾎﾞﾀﾝから遷移して下さい。"), Platform::vbOKOnly,
                         CaptionOf(CondScreen::Definition));
    else
        Platform::MsgBox(QStringLiteral("選択条件参照画面のF4 条件定義ﾎﾞﾀﾝから遷移して下さい。"), Platform::vbOKOnly,
                         CaptionOf(CondScreen::Reference));
}

} // namespace CondPickApp
