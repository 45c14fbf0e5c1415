#pragma once
// The column lists of the customer tables as the reader selects them: each
// list is both the select list of the table's read and the key list of its
// rows. They are rules over the table catalogue (schema/TableCatalogue.h),
// made once.

#include <QStringList>

namespace CustLookupLib::Columns {

const QStringList& CBASE();
const QStringList& CGLASBS();
const QStringList& CGLASDTL();
const QStringList& CCNTBS();
const QStringList& CCNTDTL();
const QStringList& CHOCHOBS();
const QStringList& CHOCHODTL();
const QStringList& CSALE();
const QStringList& CSYOKN();

// The three telephone columns of CBASE that keep their leading blanks.
bool KeepsLeadingBlanks(const QString& column);

} // namespace CustLookupLib::Columns
