#pragma once
// The transfer procedures of the shop and head-office databases: one
// procedure per customer table, called "{? = call SP_<table>_SND (?,...)}"
// at head office and "{? = call SP_<table>_RCV (?,...)}" at the shop, with
// one input parameter per column of the table in table order (the table
// catalogue's order). Each stores the row it is handed: the row under the
// same primary key is replaced, so a row handed over twice is stored once.
//
// On PostgreSQL they are functions of the database, which Upgrade (and so
// shopdb create and upgrade) creates from the table catalogue: each takes
// the values as one text array (see Ado::RegisterProcedure). On SQLite,
// which keeps no procedures, they are bodies registered with the database
// layer that do the same; RegisterExchangeProcedures makes them known in
// the process, once, and is called by whatever opens an exchange.
//
// What each procedure stores into:
// - SP_<table>_SND of a history table with a head-office staging copy
//   (CGLASBS -> CGLSBS_T, ...): the staging copy;
// - every other SP_<table>_SND and every SP_<table>_RCV: the table itself
//   (the procedures of CCOTH, CHELP, CHOLE, COTHER and CSHAPE are named
//   _SND in both databases);
// - SP_CEVENTNO_SND/_RCV: ten rows of CEVENTNO per call; a slot whose
//   values are all Null holds no row;
// - SP_CMENTE_SND also applies at head office what a shop's queue row
//   (MTRN_HT_KBN 2) announces, in the caller's transaction: kind 1 moves the
//   customer's staged history rows of that shop into the head-office tables,
//   kind 2 marks its base row deleted, kind 3 removes its rows of that shop;
//   then it queues the customer for every other shop of the store master
//   (MTRN_HT_KBN 1, pending). A head-office row a shop hands back
//   (MTRN_HT_KBN 1) is head office's own and is left as it is.
// - SP_CMENTE_RCV keeps a shop's own queue row (MTRN_HT_KBN 2) that is
//   already there: only the shop opens and closes what it has to send.
// A wrong number of parameters raises Platform::ComError.

#include "Ado.h"

#include <QString>
#include <QVariant>

namespace ShopSchema {

void RegisterExchangeProcedures();
// Creates (or replaces) the procedures in a PostgreSQL database; nothing on
// SQLite.
void CreateExchangeProcedures(Ado::Connection& cn);

// The head-office staging copy of a customer table ("CGLASBS" ->
// "CGLSBS_T"), or an empty text when the table has none.
QString StagingTable(const QString& table);

// Replaces the row of table whose primary key the values carry by the
// values (one per column, in table order). Raises when the count differs.
void StoreRow(Ado::Connection& cn, const QString& table, const QList<QVariant>& values);

} // namespace ShopSchema
