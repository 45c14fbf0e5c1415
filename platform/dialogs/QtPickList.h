#pragma once
// The pick list at the counter: a modal list of rows to choose one from.
// The master readers show their lists through Outside::PickFromList, which
// a program with a screen points here at its start (Runtime::UseQtDialogs).

#include <QString>
#include <QStringList>

namespace Platform {

// The index of the row chosen, or -1 when the list was closed without a
// choice (or had no rows). The list opens on row current.
int QtPickList(const QString& title, const QStringList& rows, int current = 0);

} // namespace Platform
