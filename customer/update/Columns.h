#pragma once
// The columns the customer writer names, in the order of its inserts: the
// table's columns from the table catalogue (schema/TableCatalogue.h).

#include <QStringList>

namespace CustUpdateLib::Columns {

const QStringList& CBASE();      // 148
const QStringList& CGLASBS();    // 48
const QStringList& CGLASDTL();   // 32
const QStringList& CCNTBS();     // 42
const QStringList& CCNTDTL();    // 25
const QStringList& CHOCHOBS();   // 32
const QStringList& CHOCHODTL();  // 62
const QStringList& CSALE();      // 27
const QStringList& CSYOKN();     // 5
const QStringList& CMENTE_T();   // 16 (MTRN_TOK_STORE_NO is never written here)

} // namespace CustUpdateLib::Columns
