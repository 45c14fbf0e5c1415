#pragma once
// The rows of the customer merge program: the list of live customers
// registered twice, and each step of the merge of one customer into
// another on the caller's connection, inside the transaction the caller
// holds (these functions begin, commit and roll back nothing).

#include "Ado.h"
#include "Keys.h"
#include "Rows.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <stdexcept>

namespace NameMergeApp {

inline const QString kSource = QStringLiteral("NameMerge.funcTougou");
// Where a failed queue row of a merge is reported.
inline const QString kQueueSource = QStringLiteral("NameMerge.funcCreateCMENTE_T");
// Where a history or purchase row that cannot be copied is reported.
inline const QString kCopySource = QStringLiteral("NameMerge.funcCrtINSStr");

// A merge refused by a check of its own (rows it cannot place, a customer
// that is no longer live or cannot be read): no error was raised, so its
// box names no cause. what() tells the reason.
class MergeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit MergeRefused(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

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
// The duplicate list, open on the connection, in the list's order.
Records::Rows OpenDuplicates(Ado::Connection& cn, bool tel);
// The customer of the current row of that list.
DuplicateLine DuplicateOf(const Records::Rows& rows);

// The work rows every read of a merge goes through: each read closes the
// rows the one before left open and opens its own.
class WorkRows {
public:
    Ado::Recordset& Open(Ado::Connection& cn, const QString& sql);
    // Closes the rows where they are open.
    void Close();

private:
    Ado::Recordset m_rs;
};

// The steps of one merge. area: the setting "area" ("1" a shop terminal);
// now: the time the merge stamps; step: called with the name of each table
// as its rows are written, and with "funcCrtINSStr " and the table's name
// before each row of it is copied (raising there fails that copy); work:
// the work rows the reads go through (rows of its own when null).
class MergeRecords {
public:
    MergeRecords(Ado::Connection& cn, const QString& area, const QDateTime& now,
                 std::function<void(const QString&)> step = {}, WorkRows* work = nullptr);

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

    // The value list of one row copied under key with a new history
    // number, every other value as it was read. A value that cannot be
    // written is reported here (11001) and gives an empty list.
    QString funcCrtINSStr(const QString& table, const QStringList& columns, const QList<QVariant>& row, int keyCol,
                          Common::CustomerKey key, int historyCol, int history);

private:
    Ado::Recordset& work(const QString& sql) { return m_work->Open(m_cn, sql); }
    void writeQueueRow(Common::CustomerKey key, int kind);
    void copyRow(const QString& table, const QStringList& columns, const QList<QVariant>& row, int keyCol,
                 Common::CustomerKey key, int historyCol, int history);

    Ado::Connection& m_cn;
    QString m_area;
    QDateTime m_now;
    std::function<void(const QString&)> m_step;
    WorkRows m_ownWork;
    WorkRows* m_work;
    bool m_queueFailed = false;
};

} // namespace NameMergeApp
