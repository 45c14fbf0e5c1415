#pragma once
// A complete customer for the writer and reader tests and the benchmark:
// the base row, two eyeglass examinations with two prescription lines each,
// one contact-lens examination with one line, one hearing-aid record with
// one audiogram line, five purchase lines and a comment. Alongside the
// builder arguments, the values the reader must give back per column
// (an invalid QVariant for Null).

#include "CustUpdateC3.h"
#include "CustUpdateData.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace SampleCustomer {

using Expected = QHash<QString, QVariant>;

struct Customer {
    CustUpdateLib::BaseRow base;
    QList<CustUpdateLib::GlassBaseData> glassBase;
    QList<CustUpdateLib::GlassDtlData> glassDtl;
    QList<CustUpdateLib::ContactBaseData> contactBase;
    QList<CustUpdateLib::ContactDtlData> contactDtl;
    QList<CustUpdateLib::HochoBaseData> hochoBase;
    QList<CustUpdateLib::HochoDtlData> hochoDtl;
    QList<CustUpdateLib::UriageData> sale;
    QString comment;

    // What the reader gives back, per table in reading order.
    Expected expBase;
    QList<Expected> expGlassBase, expGlassDtl, expContactBase, expContactDtl, expHochoBase, expHochoDtl, expSale;
    Expected expSyokan;
};

// Customer number n under unique key `key` in shop `store`.
Customer Make(qint64 key, int n, const QString& store = QStringLiteral("001"));

// Queues every row of the customer (Initialize first) and answers the sum
// of the builders' results (0 when all were queued).
long Queue(CustUpdateLib::CustUpdateC3& writer, const Customer& c);

} // namespace SampleCustomer
