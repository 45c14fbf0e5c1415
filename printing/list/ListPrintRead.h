#pragma once
// The list program's reads, without widgets: each statement is built and
// run here, on the connection the caller hands in (the program's shared
// one, or the warranty card's own). Where a screen or card walks rows, they
// are handed over one at a time.

#include "Ado.h"
#include "Rows.h"
#include "Keys.h"

#include <QString>
#include <QVariant>

namespace ListPrintRead {

// The rows of one statement, handed over one at a time.
using Rows = Records::Rows;

// The search screen's condition items in display order (DISPLAY_NO,
// LABEL_NAME, LABEL_CAPTION, DEFAULT_FOCUS).
Rows ConditionItems(Ado::Connection& cn);
// The head office of a store (MANAGE_HONBU_CD); empty when there is none.
QString HeadOfficeCode(Ado::Connection& cn, const QString& store);
// The search screen's customer fields of a registered customer
// (CUBS_BIRTH_DT, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_TELKEY,
// CUBS_CUSTOMER_NO, CUBS_SEX).
Rows CustomerFields(Ado::Connection& cn, Common::CustomerKey key);

// The warranty card: the latest glasses examination of a customer with
// the name of its staff member, its first prescription line, and the
// goods of one goods kind sold with it (at most top lines, in line order).
Rows LatestGlassExamination(Ado::Connection& cn, Common::CustomerKey key);
Rows GlassPrescription(Ado::Connection& cn, Common::CustomerKey key, int historyNo);
Rows GlassGoods(Ado::Connection& cn, Common::CustomerKey key, int historyNo, const QString& goodsKind, int top);

} // namespace ListPrintRead
