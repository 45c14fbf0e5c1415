#pragma once
// The titles of the registration's seven tabs (items 1 to 7 of definition
// 59), as the demo shop defines them: a shop without them is offered no tab
// on the customer form. Tests that move between the tabs put them in first.

#include "Ado.h"
#include "SqlValue.h"

#include <QStringList>

namespace CustEntryTest {

inline void addTabTitles(Ado::Connection& cn)
{
    const QStringList titles{QStringLiteral("顧客基本"),   QStringLiteral(" 自由１ "),       QStringLiteral(" 自由２ "),
                             QStringLiteral("検眼メガネ"), QStringLiteral("検眼コンタクト"), QStringLiteral("その他売上"),
                             QStringLiteral(" 所感 ")};
    // An item the test defined itself stays as it is.
    for (int i = 0; i < titles.size(); ++i) {
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT D_DETAIL_NM FROM MITEMDTL WHERE D_ITEM_NO = 59 AND "
                                                    "D_DETAIL_NO = ") +
                                     Ado::Sql::Integer(i + 1));
        const bool there = !rs.Eof();
        rs.Close();
        if (!there)
            cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (59, ") +
                       Ado::Sql::Integer(i + 1) + QStringLiteral(", ") + Ado::Sql::Text(titles[i]) +
                       QStringLiteral(")"));
    }
}

} // namespace CustEntryTest
