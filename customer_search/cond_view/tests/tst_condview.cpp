// The search views: the customers they list for stored conditions, and the
// rebuilds that are refused without touching the views in place.

#include "CondViewC1.h"

#include "Ado.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QtTest>

namespace Sql = Ado::Sql;

namespace {

// key, data flag, sex, direct mail, buy times, referrer
void customer(Ado::Connection& cn, int key, int dataFlg, int sex, int dm, int buyTimes, int referrer)
{
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_SEX, CUBS_DM_FLG, "
                              "CUBS_BUY_TIMES, CUBS_YOBI3) VALUES (")
               + QStringList{Sql::Text(QStringLiteral("001")), Sql::Integer(key), Sql::Integer(dataFlg), Sql::Integer(sex),
                             Sql::Integer(dm), Sql::Integer(buyTimes), referrer ? Sql::Integer(referrer) : Sql::Null()}
                     .join(u',')
               + u')');
}

void item(Ado::Connection& cn, int no, const QString& field, int kind)
{
    cn.Execute(QStringLiteral("INSERT INTO CCNDITEM (NO, ITEM_NO, FIELD_NM, ZOKUSEI) VALUES (") + Sql::Integer(no) + u','
               + Sql::Text(QString::number(no)) + u',' + Sql::Text(field) + u',' + Sql::Integer(kind) + u')');
}

// A chosen condition with slots 1 and 2 (empty text: slot not set).
void condition(Ado::Connection& cn, int no, const QString& v1, const QString& v2 = {})
{
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG, COND_FLG_1, COND_COND_1, COND_FLG_2, COND_COND_2) "
                              "VALUES (")
               + Sql::Integer(no) + QStringLiteral(",1,") + (v1.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")) + u','
               + Sql::NumberOrNull(v1) + u',' + (v2.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")) + u','
               + Sql::NumberOrNull(v2) + u')');
}

QList<qint64> keys(Ado::Connection& cn, const QString& view)
{
    QList<qint64> out;
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT CUBS_UNIQUE_KEY FROM ") + view + QStringLiteral(" ORDER BY CUBS_UNIQUE_KEY"));
    for (; !rs.Eof(); rs.MoveNext()) out << rs.Fields(0).Value().toLongLong();
    return out;
}

int rebuild(Ado::Connection& cn, const QString& fields = QStringLiteral("*"))
{
    CondViewLib::CondViewC1 cv;
    return cv.Rebuild(cn, fields);
}

} // namespace

class tst_CondView : public QObject {
    Q_OBJECT
private slots:
    void views_list_the_customers_meeting_the_conditions_data() { ShopTest::addEngineRows(); }
    void views_list_the_customers_meeting_the_conditions();
    void refused_rebuilds_leave_the_views_in_place_data() { ShopTest::addEngineRows(); }
    void refused_rebuilds_leave_the_views_in_place();
    void column_list_comes_from_the_schema();
};

void tst_CondView::views_list_the_customers_meeting_the_conditions()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;

    // An empty customer table and no conditions: both views stand, empty.
    QCOMPARE(rebuild(cn), 1);
    QVERIFY(keys(cn, QStringLiteral("V_CM_SEARCH")).isEmpty());

    customer(cn, 1, 0, 1, 0, 3, 0);
    customer(cn, 2, 0, 2, 1, 5, 7);
    customer(cn, 3, 2, 2, 0, 5, 0);   // deleted
    customer(cn, 4, 0, 2, 0, 9, 0);
    customer(cn, 5, 0, 2, 0, 4, 8);
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO) "
                              "VALUES ('001', 4, 1, 1, 1), ('001', 4, 1, 1, 2)"));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{1, 2, 4, 5}));   // once each, live only
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH2")), (QList<qint64>{1, 4, 5}));

    item(cn, 1, QStringLiteral("CUBS_SEX"), 3);
    item(cn, 2, QStringLiteral("CUBS_BUY_TIMES"), 9);
    item(cn, 3, QStringLiteral("CUBS_DM_FLG"), 3);
    item(cn, 4, QStringLiteral("CUBS_YOBI3"), 3);
    item(cn, 5, QStringLiteral("CUBS_AGE_NOT_THERE"), 8);   // a kind without a clause
    condition(cn, 1, QStringLiteral("2"));
    condition(cn, 2, QStringLiteral("4"), QStringLiteral("9"));
    condition(cn, 5, QStringLiteral("1"));
    condition(cn, 9, QStringLiteral("1"));                   // no catalogue row
    QCOMPARE(rebuild(cn), 1);
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{2, 4, 5}));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH2")), (QList<qint64>{4, 5}));

    // The direct-mail condition narrows the first view only; the referrer
    // test reads "1" as "has one".
    condition(cn, 3, QStringLiteral("1"));
    condition(cn, 4, QStringLiteral("1"));
    QCOMPARE(rebuild(cn), 1);
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{2}));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH2")), (QList<qint64>{5}));
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CondView::refused_rebuilds_leave_the_views_in_place()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    customer(cn, 1, 0, 1, 0, 3, 0);
    customer(cn, 2, 0, 2, 0, 5, 0);
    item(cn, 1, QStringLiteral("CUBS_SEX"), 3);
    condition(cn, 1, QStringLiteral("2"));
    QCOMPARE(rebuild(cn), 1);
    const QList<qint64> before{2};
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), before);

    struct Case {
        const char* name;
        QString field;
        QString selectList;
        QString code;
    };
    const QList<Case> cases{
        {"field that is no column", QStringLiteral("CUBS_SEX = 2 OR 1"), QStringLiteral("*"), QStringLiteral("10005")},
        {"statement in the field", QStringLiteral("CUBS_SEX) ; DROP TABLE CBASE; --"), QStringLiteral("*"), QStringLiteral("10005")},
        {"view that cannot be created", QStringLiteral("CUBS_SEX"), QStringLiteral("NO_SUCH_COLUMN"), QStringLiteral("11001")},
    };
    for (const Case& c : cases) {
        cn.Execute(QStringLiteral("UPDATE CCNDITEM SET FIELD_NM = ") + Sql::Text(c.field) + QStringLiteral(" WHERE NO = 1"));
        msgs.Clear();
        QCOMPARE(rebuild(cn, c.selectList), -1);
        QCOMPARE(msgs.Codes(), QStringList{c.code});
        QVERIFY2(!cn.InTransaction(), c.name);
        QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH")) == before, c.name);
        QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH2")) == before, c.name);
    }

    // A chosen condition of a kind that has no clause here is refused, not ignored.
    cn.Execute(QStringLiteral("UPDATE CCNDITEM SET FIELD_NM = 'CUBS_SEX', ZOKUSEI = 13 WHERE NO = 1"));
    msgs.Clear();
    QCOMPARE(rebuild(cn), -1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("10005")});
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), before);
    QCOMPARE(db->count(QStringLiteral("CBASE")), 2L);
}

void tst_CondView::column_list_comes_from_the_schema()
{
    const QString list = CondViewLib::prf_GetFieldList();
    QCOMPARE(list, u' ' + ShopSchema::Columns(QStringLiteral("CBASE")).join(QStringLiteral(", ")));
    QVERIFY(list.startsWith(QLatin1String(" CUBS_STORE_NO, CUBS_UNIQUE_KEY, ")));
    for (const char* f : {"CUBS_SEX", "CSALE_S_TTL", "HOC_UNIQUE_KEY", "MSTORE.BLOCK_CD", "SUM(CSALE_S_TTL)"})
        QVERIFY2(CondViewLib::KnownField(QString::fromLatin1(f)), f);
    for (const char* f : {"", "CUBS_SEX ", "MSTORE.NOPE", "SUM(CUBS_SEX)", "STORE_NM", "1=1"})
        QVERIFY2(!CondViewLib::KnownField(QString::fromLatin1(f)), f);
}

QTEST_GUILESS_MAIN(tst_CondView)
#include "tst_condview.moc"
