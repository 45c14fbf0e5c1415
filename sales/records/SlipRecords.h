#pragma once
// The slip program's reads, on the connection each caller hands in (the
// control's own, opened and closed by the control). Nothing here opens,
// begins, commits or rolls back; errors of a read reach the caller as the
// platform's error, the caller reporting them with its connection's errors.

#include "Rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Ado { class Connection; }

namespace SlipRecords {

// ---- sales categories (RHKBN) -----------------------------------------------

// Every sales category, in the order the database gives them: code, name,
// goods kind. Read on a dynamic cursor.
Records::Rows OpenSaleKinds(Ado::Connection& cn);

// ---- detail codes (RMEISAI) -------------------------------------------------

// The name of the detail code (two digits); empty when it has no row or
// its name is Null.
QString ReadDetailName(Ado::Connection& cn, const QString& code);
// The value of pattern column patternNo (MS_PTN_NO<n>) of the detail code
// (two digits); empty when it has no row.
QString ReadDetailPattern(Ado::Connection& cn, const QString& code, qint16 patternNo);

// The detail codes whose pattern column patternNo holds patternValue, in
// code order.
struct DetailKinds {
    QStringList codes;
    QStringList names;
};
DetailKinds ReadDetailKinds(Ado::Connection& cn, const QString& patternValue, qint16 patternNo);
// The statement ReadDetailKinds sends.
QString DetailKindsStatement(const QString& patternValue, qint16 patternNo);

// Every detail code in display order, with the value of the pattern
// column (a column name of MS_PTN_NO1 to MS_PTN_NO6) as PATAN: code, name,
// pattern value.
Records::Rows OpenMoneyKinds(Ado::Connection& cn, const QString& patternColumn);
// MS_TORIIN_KBN of the detail code (formatted to two digits first); none
// when the code has no row.
std::optional<QString> ReadPartnerKind(Ado::Connection& cn, const QString& code);

// ---- earlier slips by the customer's kana name ------------------------------

struct KanaSlip {
    QString inqNo;
    QString shopCd;
    QString gyoumuCd;
    QString kanaName;
    QString kanjiName;
};
// The slips of the business codes given whose customer's kana name begins
// with kanaPattern (a LIKE pattern), newest number first; of one shop when
// shopCd is given, of one slip date when day is given. Texts trimmed.
QList<KanaSlip> FindSlipsByKana(Ado::Connection& cn, const QStringList& gyoumuCodes, const QString& kanaPattern,
                                const std::optional<QString>& shopCd, const std::optional<QDate>& day);

} // namespace SlipRecords
