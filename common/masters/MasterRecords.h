#pragma once
// The one route to the shop's masters: staff (MCHARGE), shops (MSTORE),
// item codes (MITEMCD) and item definitions (MITEMDFN). Every program that
// reads one of them calls a function of this file with the connection its
// own procedure names; each function keeps the statement of its caller as
// that caller has always run it, so two callers reading the same table with
// different texts each keep their own. A failed read raises the
// database layer's error to the caller, whose handler reports it as before.

#include "Rows.h"

#include <QString>
#include <QVariant>

namespace MasterRecords {

// A staff code as every record keeps it: a number typed short is filled
// with zeros to seven digits ("12" -> "0000012"); any other text stays as
// typed, trimmed. The staff controls show it, look it up and save it so.
QString StaffCode(const QString& typed);
// A code typed as a number written with the given width ("1" -> "001");
// any other text, or a number longer than the width, stays as typed, trimmed.
QString Padded(const QString& code, int width);

// The rows of one read, handed over one at a time from the open cursor.
// A reader of another master (goods, code lists) that keeps its own text
// opens its rows with Rows::Open.
using Rows = Records::Rows;

// ---- staff (MCHARGE) -------------------------------------------------------

// One member of staff by the code as StaffCode gives it (CHARGE_CD, CHARGE_NM).
Rows Staff(Ado::Connection& cn, const QString& chargeCode);
// The shop's staff in code order (CHARGE_CD, CHARGE_NM).
Rows StaffList(Ado::Connection& cn);
// The staff member in charge of a slip, as its voucher names them.
Rows VoucherStaff(Ado::Connection& cn, const QString& chargeCode);

// ---- shops (MSTORE) --------------------------------------------------------

// One shop, every column; a numeric code is taken with three digits.
Rows Store(Ado::Connection& cn, const QString& storeCode);
// The shops in code order (STORE_CD, STORE_NM).
Rows StoreList(Ado::Connection& cn);
// The shop of a terminal as its vouchers print it (code, name, telephone,
// address lines).
Rows VoucherStore(Ado::Connection& cn, const QString& storeCode);
// The head office ("000") as the vouchers print it (code, name, address lines).
Rows VoucherHeadOffice(Ado::Connection& cn);
// A shop's name (STORE_NM), the code as given: the hit list's and the list
// print's store column.
Rows StoreName(Ado::Connection& cn, const QString& storeCode);
// The last address line and the telephone number of a shop (ADRES3, TEL_NO),
// as the list print heads its pages.
Rows StoreAddressAndTel(Ado::Connection& cn, const QString& storeCode);

// ---- item codes (MITEMCD) --------------------------------------------------

// One item code, every column; a numeric code is taken with three digits.
Rows ItemCode(Ado::Connection& cn, const QString& itemCode);
// The item codes in use, in code order (ITEM_CD, ITEM_NM).
Rows ItemCodeList(Ado::Connection& cn);
// One item code as the slip's totals read its goods kind, on the totals'
// own connection: every column, the code as given.
Rows SlipTotalItem(Ado::Connection& cn, const QString& itemCode);
// One item code as the goods lines and the goods pick read it: every
// column, the code as given.
Rows GoodsItem(Ado::Connection& cn, const QString& itemCode);
// The item codes the goods pick offers: in use and stock-managed, in code
// order (ITEM_CD, ITEM_NM, RYOUGAN_KBN).
Rows GoodsPickItems(Ado::Connection& cn);
// The code and name of an item code as the purchase history shows it
// (ITEM_CD, ITEM_NM).
Rows HistoryItem(Ado::Connection& cn, const QString& itemCode);
// The first eyeglass lens item sold by eye other than the one given
// (ITEM_CD), as the list print finds the lens item.
Rows LensItemCode(Ado::Connection& cn, const QString& exceptItemCode);
// The item codes of the purchase-history editors: those sold by eye
// (right/left), those of eyeglasses and those of contact lenses (ITEM_CD).
Rows ItemCodesByEye(Ado::Connection& cn);
Rows GlassesItemCodes(Ado::Connection& cn);
Rows ContactItemCodes(Ado::Connection& cn);

// ---- item definitions (MITEMDFN) -------------------------------------------

// A free item's definition as the slip's free items read it (H_ITEM_NO,
// H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI, H_DEFAULT_CD).
Rows FreeItemDefinition(Ado::Connection& cn, qint16 itemNo);
// A master-defined item's definition (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE,
// H_ZOKUSEI).
Rows ItemDefinition(Ado::Connection& cn, int itemNo);
// The title of a code list as the goods pick heads it (H_ITEM_NO, H_ITEM_NM).
Rows ItemTitle(Ado::Connection& cn, int itemNo);

} // namespace MasterRecords
