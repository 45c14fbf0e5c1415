#include "CondProgram.h"

#include "CondViewC1.h"
#include "OwnConnection.h"
#include "Settings.h"

namespace CondPickApp {

CondProgram SettingsProgram()
{
    CondProgram p;
    p.siteKind = Platform::Settings::Common(QStringLiteral("area")) == QLatin1String("1") ? 1 : 2;
    p.termcd = Platform::Settings::Common(QStringLiteral("termcd"));
    p.open = [] { return Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer).connection; };
    p.rebuildViews = [](int site) {
        CondViewLib::CondViewC1 views;
        QString all = QStringLiteral("*");
        int kind = site;
        views.puf_CM_TEIGI_SQL(all, kind);
    };
    return p;
}

CondScreen ScreenOfCommandLine(const QString& firstArgument)
{
    return firstArgument.isEmpty() || firstArgument.at(0) == u'1' ? CondScreen::Reference : CondScreen::Definition;
}

} // namespace CondPickApp
