#pragma once
// The history viewers' reads: the prescription lines of one purpose and the
// sales lines of one kind, counted first and then handed over one line at a
// time, on the viewer's own connection. The customer's key is written as
// quoted text, as these statements always have. A failing statement raises
// Platform::ComError.

#include "Keys.h"
#include "RowCursor.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace Ado { class Connection; }

namespace CustEntryRecords {

// The examination tables of a viewer: the prescription lines, the
// examinations and their column prefix ("GLS", "CNT"); a line with none of
// the filter values is not listed (a direction counts when it is not 0).
struct ExamView {
    QString detailTable;
    QString examTable;
    QString prefix;
    QStringList filterColumns;
    QStringList directionColumns;
};

// The prescription lines of the purpose kind1 (1 to 4): their number (0
// when the count is not a number), then the lines, oldest examination
// first.
qint32 ExamLineCount(Ado::Connection& cn, const ExamView& view, Common::CustomerKey key, int kind1);
RowCursor ExamLines(Ado::Connection& cn, const ExamView& view, Common::CustomerKey key, int kind1);
// The date of one examination; none when there is no such examination.
std::optional<QVariant> ExamDate(Ado::Connection& cn, const ExamView& view, Common::CustomerKey key,
                                 const QVariant& historyNo);

// The sales lines of a sales kind: their number, then the lines by history
// and line number.
qint32 SalesLineCount(Ado::Connection& cn, Common::CustomerKey key, int salesKind);
RowCursor SalesLines(Ado::Connection& cn, Common::CustomerKey key, int salesKind);

} // namespace CustEntryRecords
