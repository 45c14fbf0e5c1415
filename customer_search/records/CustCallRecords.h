#pragma once
// The rows the roster call-up program reads and writes besides its search:
// the day stamp of the daily clean-up, the layout of its criteria and the
// store that manages a store's customers.

#include "Ado.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace CustSearchRecords {

// The first row of GBAKCHK in BACKSEQ order: its key and its stamp text
// (trimmed); found is false when the table is empty.
struct CleanupStamp {
    bool found = false;
    QVariant seq;
    QString stamp;
};
CleanupStamp ReadCleanupStamp(Ado::Connection& cn);
// Writes the stamp text into the row of seq.
void WriteCleanupStamp(Ado::Connection& cn, const QVariant& seq, const QString& stamp);

// One row of T_TREMS_NO, in DISPLAY_NO order.
struct CriterionPlace {
    QString labelName;  // trimmed
    QString caption;
    QString defaultFocus;
};
// The first `most` rows of the criteria layout.
QList<CriterionPlace> ReadCriteriaLayout(Ado::Connection& cn, int most);

// CMANAGE's managing store of a store, empty when none is recorded.
QString ReadManagingStore(Ado::Connection& cn, const QString& store);

} // namespace CustSearchRecords
