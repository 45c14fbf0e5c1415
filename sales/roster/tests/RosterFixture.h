/*
 * Writes test rows into the customer, store, area and parameter tables and reads the work table
 * back, all as SQL text on the connection passed in. A test fills the tables, runs the search on
 * them, then compares listedKeys with the keys it expects. The helpers keep no state of their own.
 */
#pragma once
// Customers of the register for the roster tests.

#include "Ado.h"
#include "SqlValue.h"

#include <QString>
#include <QStringList>

namespace RosterTest {

// The tests fill it by position, so the order of the fields matters; trailing ones may be left
// out.
struct Customer {
    qint64 key;
    QString store, kana, kanji;
    int sex = 1;
    QString telkey, custNo, birth;  // birth "yyyy/MM/dd" or ""
    // 2 marks a deleted customer, which the search skips.
    int dataFlg = 0;
    // 0 is stored as Null: no area.
    int area = 0;
    QString inqNo = {};
};

inline void addCustomer(Ado::Connection& cn, const Customer& c)
{
    namespace Sql = Ado::Sql;
    // An empty text gives an invalid date and leaves the month-and-day column Null; 1980/04/12 is
    // stored there as 4 * 100 + 12 = 412.
    const QDate birth = QDate::fromString(c.birth, QStringLiteral("yyyy/MM/dd"));
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, "
                              "CUBS_TELKEY, CUBS_CUSTOMER_NO, CUBS_INQ_NO, CUBS_BIRTH_DT, CUBS_BIRTH_MD, CUBS_DATA_FLG, "
                              "CUBS_HOME_TEL, CUBS_CONNECT_TEL, CUBS_AREA_CD) VALUES (")
               + QStringList{Sql::Text(c.store),
                             Sql::Integer(c.key),
                             Sql::Text(c.kana),
                             Sql::Text(c.kanji),
                             Sql::Integer(c.sex),
                             Sql::TextOrNull(c.telkey),
                             Sql::TextOrNull(c.custNo),
                             Sql::TextOrNull(c.inqNo),
                             Sql::Date(birth),
                             birth.isValid() ? Sql::Integer(birth.month() * 100 + birth.day()) : Sql::Null(),
                             Sql::Integer(c.dataFlg),
                             Sql::Text(QStringLiteral("03-0000-%1").arg(c.key % 10000, 4, 10, QLatin1Char('0'))),
                             Sql::Text(QStringLiteral("090-%1").arg(c.key)),
                             c.area ? Sql::Integer(c.area) : Sql::Null()}
                     .join(u',')
               + u')');
}

inline void addStore(Ado::Connection& cn, const QString& code, const QString& name, const QString& kind = QStringLiteral("1"))
{
    namespace Sql = Ado::Sql;
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, CUSTOM_KBN) VALUES (") + Sql::Text(code) + u','
               + Sql::Text(name) + u',' + Sql::Text(kind) + u')');
}

// Item 33 is the list the search joins for area names.
inline void addArea(Ado::Connection& cn, int no, const QString& name)
{
    namespace Sql = Ado::Sql;
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (33,") + Sql::Integer(no)
               + u',' + Sql::Text(name) + u')');
}

inline void setParameter(Ado::Connection& cn, int no, const QString& value)
{
    namespace Sql = Ado::Sql;
    // Deleted first, so a second call replaces the value.
    cn.Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = ") + Sql::Integer(no));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (") + Sql::Integer(no) + u','
               + Sql::Text(value) + u')');
}

// The unique keys of a terminal's rows of the work table in list order.
inline QStringList listedKeys(Ado::Connection& cn, const QString& terminal)
{
    QStringList out;
    // Sorted as the match list is, so keys can be compared by position.
    for (Ado::Recordset rs = cn.Query(QStringLiteral("SELECT UNIQUE_KEY FROM T_RGAITOU_LIST WHERE LIST_TERMINAL = ")
                                      + Ado::Sql::Text(terminal) + QStringLiteral(" ORDER BY STORE_NO, KANA_MEI, UNIQUE_KEY"));
         !rs.Eof(); rs.MoveNext())
        out << rs.Fields(0).Text();
    return out;
}

} // namespace RosterTest
