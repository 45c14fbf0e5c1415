/*
 * Merges one customer into another under two record locks and one transaction. Merge resets the
 * failure fields, takes the locks and runs steps through keepingErrors. An exception from any step
 * unwinds through the transaction to Merge, which turns it into false plus the failure fields the
 * caller reads.
 */
#include "NameMergeC1.h"

#include "Clock.h"
#include "Conversions.h"
#include "ComError.h"
#include "ErrorReport.h"
#include "NameMergeRecords.h"
#include "RecordLock.h"
#include "Transaction.h"

namespace NameMergeApp {

CustomerMerge::CustomerMerge(Ado::Connection& cn, const QString& area) : m_cn(&cn), m_area(area) {}

void CustomerMerge::UseConnection(Ado::Connection& cn, const QString& area)
{
    // Only the address is kept, so the connection must outlive every merge made through it.
    m_cn = &cn;
    m_area = area;
}

void CustomerMerge::step(const QString& name)
{
    // Runs inside the open transaction, so an exception from the callback ends the merge like a
    // failing statement.
    if (afterStep) afterStep(name);
}

bool CustomerMerge::Merge(Common::CustomerKey from, Common::CustomerKey to, QString* why)
{
    // Set before any check, so that a refusal never shows the error of an earlier merge.
    m_failureCode = QStringLiteral("20021");
    m_failureSource = kSource;
    m_failureError = Platform::ComError(0, QString());
    m_failureErrors.Clear();
    // A check of the merge's own refuses with no error raised: its box
    // names no cause, the reason goes to the log.
    auto refuse = [&](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    // The error as it was raised is what the box names.
    auto fail = [&](const Platform::ComError& e) {
        m_failureError = e;
        if (why) *why = e.Description();
        return false;
    };
    if (from == to) return refuse(QStringLiteral("同じ顧客には統合できません"));
    Outside::RecordLock locks(m_cn->ConnectionString());
    const QString fromKey = from.text(), toKey = to.text();
    if (locks.LockRecord(QStringLiteral("CBASE"), fromKey) != Outside::RecordLock::Locked)
        return refuse(QStringLiteral("顧客 %1 は他の端末で使用中です").arg(from.text()));
    if (locks.LockRecord(QStringLiteral("CBASE"), toKey) != Outside::RecordLock::Locked) {
        // The guard below does not exist yet, so the first lock is given back by hand.
        locks.UnlockRecord(QStringLiteral("CBASE"), fromKey);
        return refuse(QStringLiteral("顧客 %1 は他の端末で使用中です").arg(to.text()));
    }
    // Declared after locks, so it is destroyed first and its reference is still valid. Every
    // return from here on releases both records, after the transaction has ended.
    struct Unlock {
        Outside::RecordLock& l;
        QString a, b;
        ~Unlock()
        {
            l.UnlockRecord(QStringLiteral("CBASE"), a);
            l.UnlockRecord(QStringLiteral("CBASE"), b);
        }
    } unlock{locks, fromKey, toKey};

    m_now = Common::Clock::Now();
    // Built outside the try, because the handlers ask it whether the queue row was what failed.
    MergeRecords records(*m_cn, m_area, m_now, [this](const QString& name) { step(name); }, &m_work);
    try {
        return Runtime::WriteInTransaction(*m_cn, [&] { return keepingErrors([&] { return steps(records, from, to); }); });
    } catch (const MergeRefused& r) {
        queueFailure(records);
        return refuse(QString::fromUtf8(r.what()));
    } catch (...) {
        queueFailure(records);
        return fail(Runtime::CaughtError(kSource));
    }
}

bool CustomerMerge::steps(MergeRecords& records, Common::CustomerKey from, Common::CustomerKey to)
{
    // Both must be live customers.
    const long live = records.CountLive(from, to);
    // One deleted customer gives 1, not 2. Throwing, unlike returning false, carries the reason to
    // Merge's handler.
    if (live != 2) throw MergeRefused(QStringLiteral("削除済みの顧客は統合できません"));
    // One map for each p, handed to RenumberPair and then read by RenumberSales, which therefore
    // has to come later.
    QHash<QString, int> numbers[3];
    for (int p = 0; p < 3; ++p) records.RenumberPair(p, from, to, numbers[p]);
    records.CopyComment(from, to);
    step(QStringLiteral("CSYOKN"));
    records.RenumberSales(from, to, numbers);
    step(QStringLiteral("CSALE"));
    records.MarkDeleted(from);
    records.QueueRow(from, 2);
    step(QStringLiteral("CMENTE_T from"));
    records.Summary(from, to);
    step(QStringLiteral("CBASE"));
    records.QueueRow(to, 1);
    return true;
}

// The errors the connection listed for a failing step, kept before the
// roll back clears them.
bool CustomerMerge::keepingErrors(const std::function<bool()>& work)
{
    try {
        return work();
    } catch (...) {
        m_failureErrors = m_cn->errors();
        // Rethrows the same exception, so Merge can still tell a MergeRefused from other errors.
        throw;
    }
}

void CustomerMerge::queueFailure(const MergeRecords& records)
{
    // Otherwise the code "20021" set at the start of Merge stands.
    if (!records.QueueFailed()) return;
    m_failureCode = QStringLiteral("21043");
    m_failureSource = kQueueSource;
}

void CustomerMerge::QueueRow(Common::CustomerKey key, int kind)
{
    MergeRecords(*m_cn, m_area, m_now, {}, &m_work).QueueRow(key, kind);
}

} // namespace NameMergeApp
