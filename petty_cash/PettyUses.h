#pragma once
// The uses (account subjects) of petty cash lines, from MYOUTO: those of a
// kind ("1" receipts, "2" payments) in code order, or the one use of a code.

#include <QList>
#include <QPair>
#include <QString>

namespace Ado { class Connection; }

namespace PettyCashApp {

// (code, name) of the uses of the kind; of the one use of code when code is
// not null. Raises the database layer's error when MYOUTO cannot be read.
QList<QPair<QString, QString>> PettyUses(Ado::Connection& cn, const QString& kind, const QString& code = {});

} // namespace PettyCashApp
