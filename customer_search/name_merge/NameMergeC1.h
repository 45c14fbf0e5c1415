#pragma once
// The merge of one customer registration into another, and the list of
// live customers registered twice.
//
// A merge runs in one transaction with both customers' record locks held:
// every examination, prescription line, hearing-aid record and purchase
// line of the two customers moves under the kept customer, numbered afresh
// by date (each line keeps its examination, each purchase of spectacles,
// contact lenses or hearing aids keeps the examination or record it
// belongs to); the kept customer takes the other's comment when it has
// none; the other is marked deleted; the kept customer's summary columns
// are worked out again; both are queued for the exchange with head office.
// A row that cannot be placed (a line or purchase whose examination does
// not exist) refuses the merge, and any failure leaves both customers as
// they were.

#include "Ado.h"
#include "ComError.h"
#include "Keys.h"
#include "NameMergeRecords.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace NameMergeApp {

class CustomerMerge {
public:
    // area: the setting "area" ("1" a shop terminal).
    CustomerMerge(Ado::Connection& cn, const QString& area);
    // The connection and area of the merges from now on (the screen's
    // connection opened again).
    void UseConnection(Ado::Connection& cn, const QString& area);

    // Merges from into to. False when nothing was merged; FailureCode,
    // FailureSource, FailureError and FailureErrors then tell the message to
    // show, and *why the error's description.
    bool Merge(Common::CustomerKey from, Common::CustomerKey to, QString* why = nullptr);
    bool Merge(qint64 from, qint64 to, QString* why = nullptr)
    {
        return Merge(Common::CustomerKey(from), Common::CustomerKey(to), why);
    }

    // The exchange queue row of one customer, kind 1 save or 2 deletion,
    // inside the caller's transaction.
    void QueueRow(Common::CustomerKey key, int kind);

    // The message of the last failed merge: "21043" from the exchange
    // queue row, "20021" from any other step.
    const QString& FailureCode() const { return m_failureCode; }
    const QString& FailureSource() const { return m_failureSource; }
    // The error that ended the last failed merge as it was raised (a
    // statement's own; number 0 and no description when a check of the
    // merge refused it and nothing was raised), and the errors the
    // connection listed when it was raised.
    const Platform::ComError& FailureError() const { return m_failureError; }
    const Ado::Errors& FailureErrors() const { return m_failureErrors; }

    // The work rows of the merge's reads, closed where they are open.
    void subRSClear02() { m_work.Close(); }

    // Tests: called with the name of each step as it ends; raising there
    // fails the merge at that point.
    std::function<void(const QString& step)> afterStep;

private:
    void step(const QString& name);
    bool steps(MergeRecords& records, Common::CustomerKey from, Common::CustomerKey to);
    bool keepingErrors(const std::function<bool()>& work);
    void queueFailure(const MergeRecords& records);

    Ado::Connection* m_cn;
    QString m_area;
    QDateTime m_now;
    QString m_failureCode, m_failureSource;
    Platform::ComError m_failureError{0, QString()};
    Ado::Errors m_failureErrors;
    WorkRows m_work;
};

} // namespace NameMergeApp
