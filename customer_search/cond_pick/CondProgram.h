#pragma once
// What the two screens of the selection-condition program are given: how a
// screen opens its own connection, the site kind, the terminal, how the
// search views are rebuilt after a save, and how one screen hands over to
// the other.

#include "Ado.h"
#include "OwnConnection.h"

#include <QString>

#include <functional>
#include <memory>

namespace CondPickApp {

enum class CondScreen { Reference = 0, Definition = 1 };

struct CondProgram {
    // A new open connection of the site kind's database; when it cannot be
    // opened, no connection, with what failed and the provider's errors.
    std::function<Runtime::OwnConnection()> open;
    int siteKind = 2;          // 1 shop terminal (DBPARMC), 2 head office (DBPARMS)
    QString termcd;
    // Rebuilds the search views on the view builder's own connection. A
    // builder that cannot be made raises (Platform::ComError).
    std::function<void(int siteKind)> rebuildViews;
    // Shows the other screen (the calling screen closes itself).
    std::function<void(CondScreen)> show;
};

// The program of the settings: connections by the area rule, the view
// builder of the customer search.
CondProgram SettingsProgram();

// The mode of the command line: empty or "1" the reference screen, any
// other character the definition screen.
CondScreen ScreenOfCommandLine(const QString& firstArgument);

// The caption of a screen, which the first instance answers a second with.
QString CaptionOf(CondScreen s);
// A second start wanting a screen while the first shows the one captioned
// shown: when they differ, tells the clerk to switch on the first one.
void pus_PrevInstance(CondScreen wanted, const QString& shown);

} // namespace CondPickApp
