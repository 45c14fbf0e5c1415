#pragma once
// The records of customer registration, the hearing-aid history and the
// family and referral list: each statement as those screens run it, on the
// connection the caller hands in (the caller's transaction included, when
// one is open). Nothing here opens, begins, commits or rolls back; a failing
// statement raises Platform::ComError, which the caller reports at its own
// step.

#include "Keys.h"
#include "RowCursor.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace Ado { class Connection; }

namespace CustEntryRecords {

// ---- hearing-aid goods on a slip ------------------------------------------

// Whether a line of slip inqNo in RTRANM carries the goods class: the
// registration form's question and its statement (both values quoted).
bool HasHochoLine(Ado::Connection& cn, const QString& inqNo, const QString& goodsClass);
QString HochoLineStatement(const QString& inqNo, const QString& goodsClass);
// The same question as the hearing-aid history window words it.
bool HearingLogHasHochoLine(Ado::Connection& cn, const QString& inqNo, const QString& goodsClass);

// ---- family ---------------------------------------------------------------

// A live representative a new family member may join.
struct RepresentativeRow {
    QString uniqueKey;
    QString kanjiName;
    QString kanaName;
    QString homeTel;
};
// The live representatives whose kana name starts with the surname and a
// blank and whose telephone key is telKey, the customer ownKey aside (no
// key: 0), by key.
QList<RepresentativeRow> FamilyRepresentatives(Ado::Connection& cn, const QString& kanaSurname,
                                               const QString& telKey, Common::CustomerKey ownKey);

// What a family member is checked against: its representative's names, area
// and telephone key, as the row holds them.
struct RepresentativeKeys {
    QString kanjiName;
    QString kanaName;
    QString areaCd;
    QString telKey;
};
// The base row of key (no key: 0), live or not; none when there is none.
std::optional<RepresentativeKeys> Representative(Ado::Connection& cn, Common::CustomerKey key);

// True when a customer names uniqueKey as its referrer, deleted customers
// included: their rows still point at it.
bool IsReferrer(Ado::Connection& cn, Common::CustomerKey uniqueKey);

// The stored family kind and member count of the customer of key (no key:
// 0); none when the customer has no row yet.
struct StoredFamily {
    QString kbn;
    qint32 cnt = 0;
};
std::optional<StoredFamily> StoredFamilyKind(Ado::Connection& cn, Common::CustomerKey key);

// The family and referral lists of the family and referral window: the
// statements, and their rows one at a time. addIn adds the occupation kept
// by the add-in database. The keys are written as numbers; no key raises.
QString FamilyListStatement(Common::CustomerKey familyKey, Common::CustomerKey uniqueKey, bool addIn);
QString ReferralListStatement(Common::CustomerKey uniqueKey, bool addIn);
RowCursor FamilyList(Ado::Connection& cn, Common::CustomerKey familyKey, Common::CustomerKey uniqueKey, bool addIn);
RowCursor ReferralList(Ado::Connection& cn, Common::CustomerKey uniqueKey, bool addIn);
// True when the family of familyKey has a customer other than uniqueKey.
bool HasOtherFamilyMembers(Ado::Connection& cn, Common::CustomerKey familyKey, Common::CustomerKey uniqueKey);

// The referrer's name (CUBS_CUSTOM_MEI, trimmed) of the customer of key;
// none when there is no such row.
QString ReferrerNameStatement(Common::CustomerKey uniqueKey);
std::optional<QString> ReferrerName(Ado::Connection& cn, Common::CustomerKey uniqueKey);
// The occupation the add-in database keeps for the customer (trimmed);
// none when it keeps none.
std::optional<QString> Occupation(Ado::Connection& cn, Common::CustomerKey uniqueKey);

// ---- numbering ------------------------------------------------------------

// The counters of a shop in CMANAGE.
enum class Counter { UniqueKey, CustomerNo };
// Advances the shop's counter by one: the rows changed (0 when the shop has
// no counter row yet).
long AdvanceCounter(Ado::Connection& cn, const QString& store, Counter counter);
// The shop's counter row, both counters at seed.
void AddCounterRow(Ado::Connection& cn, const QString& store, qint64 seed);
// The counter's value; 0 when the shop has no row.
qint64 CounterValue(Ado::Connection& cn, const QString& store, Counter counter);
// Whether the shop has its counter row.
bool HasCounterRow(Ado::Connection& cn, const QString& store);

// Whether a customer of the shop holds the customer number.
bool CustomerNoTaken(Ado::Connection& cn, const QString& store, const QString& customerNo);
// The highest customer number of the shop that is prefix and three more
// characters (trimmed); empty when there is none.
QString HighestCustomerNo(Ado::Connection& cn, const QString& store, const QString& prefix);

// ---- saved histories ------------------------------------------------------

// One saved history of a customer as the history list shows it.
struct SavedHistory {
    qint64 historyNo = 0;
    QString slipNo;    // trimmed
    QVariant date;
};
// The saved eyeglass (kind 1), contact-lens (2) or other-goods (3)
// histories of the customer, by history number; another kind reads nothing.
QList<SavedHistory> SavedHistories(Ado::Connection& cn, int kind, Common::CustomerKey key);

} // namespace CustEntryRecords
