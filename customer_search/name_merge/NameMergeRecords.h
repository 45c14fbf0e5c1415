#pragma once
// The rows of the customer merge program: the list of live customers
// registered twice, and each step of the merge of one customer into
// another on the caller's connection, inside the transaction the caller
// holds (these functions begin, commit and roll back nothing).

#include "Ado.h"
#include "Keys.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

namespace NameMergeApp {

inline const QString kSource = QStringLiteral("NameMerge.funcTougou");
// Where a failed queue row of a merge is reported.
inline const QString kQueueSource = QStringLiteral("NameMerge.funcCreateCMENTE_T");

// The duplicate list: live customers whose kana name (and, with tel, phone
// key) another live customer shares, ordered by kana name.
QString DuplicateQuery(bool tel);

// One customer of the duplicate list, as its columns read.
struct DuplicateLine {
    QString customerNo;
    QString kanaMei;
    QString customMei;
    QString sexName;
    QString birthDt;
    QString homeTel;
    QString uniqueKey;
};
// Hands each customer of the duplicate list to `each`, in the list's order.
void ReadDuplicates(Ado::Connection& cn, bool tel, const std::function<void(const DuplicateLine&)>& each);

// The steps of one merge. area: the setting "area" ("1" a shop terminal);
// now: the time the merge stamps; step: called with the name of each table
// as its rows are written.
class MergeRecords {
public:
    MergeRecords(Ado::Connection& cn, const QString& area, const QDateTime& now,
                 std::function<void(const QString&)> step = {});

    // How many of the two are live customers.
    long CountLive(Common::CustomerKey from, Common::CustomerKey to);
    // The examinations of pair p (0 spectacles, 1 contact lenses, 2 hearing
    // aids) of both customers renumbered under to, with their lines;
    // numbers maps each old examination to its new number.
    void RenumberPair(int p, Common::CustomerKey from, Common::CustomerKey to, QHash<QString, int>& numbers);
    // The purchases of both customers renumbered under to.
    void RenumberSales(Common::CustomerKey from, Common::CustomerKey to, const QHash<QString, int> numbers[3]);
    // The comment of from given to to when to has none.
    void CopyComment(Common::CustomerKey from, Common::CustomerKey to);
    // from marked deleted.
    void MarkDeleted(Common::CustomerKey from);
    // The summary columns of to worked out again.
    void Summary(Common::CustomerKey from, Common::CustomerKey to);
    // The exchange queue row of one customer, kind 1 save or 2 deletion. A
    // failure of its read or write is raised on, and remembered.
    void QueueRow(Common::CustomerKey key, int kind);
    // A queue row failed since this object was made.
    bool QueueFailed() const { return m_queueFailed; }

private:
    void writeQueueRow(Common::CustomerKey key, int kind);

    Ado::Connection& m_cn;
    QString m_area;
    QDateTime m_now;
    std::function<void(const QString&)> m_step;
    bool m_queueFailed = false;
};

} // namespace NameMergeApp
