#include "HitListH1.h"
#include "HitListRows.h"

#include "ComError.h"
#include "CreateNamed.h"
#include "OwnConnection.h"
#include "Pyrite.h"
#include "Settings.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "MasterRecords.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace HitListLib {

namespace Sql = Ado::Sql;

namespace {

const QString kSource = QStringLiteral("HitList.HitListH1");

bool isNumeric(const QString& s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}

QString prefixPattern(const QString& typed) { return CustSearchRecords::LikeValue(typed, CustSearchRecords::LikeMatch::Prefix); }
QString containsPattern(const QString& typed) { return CustSearchRecords::LikeValue(typed, CustSearchRecords::LikeMatch::Contains); }

// The customer number as the register writes it: twelve digits.
QString customerNo(const QString& typed)
{
    const QString t = typed.trimmed();
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    return Sql::Text(ok ? QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0')) : t);
}

// The phone criterion by the number it is compared with.
QString phoneCondition(const SearchState& s)
{
    if (s.TelKey.isEmpty()) return {};
    if (s.Telselect == u"1") return QStringLiteral(" AND CBASE.CUBS_TELKEY = ") + Sql::Text(s.TelKey);
    if (s.Telselect == u"2")
        return QStringLiteral(" AND right(CBASE.CUBS_CARRY_TEL, 4) LIKE ") + containsPattern(s.TelKey);
    if (s.Telselect == u"3")
        return QStringLiteral(" AND right(CBASE.CUBS_CONNECT_TEL, 4) LIKE ") + containsPattern(s.TelKey);
    return {};
}

QString birthMd(const SearchState& s)
{
    return s.BirthMD.isEmpty() ? QString() : QStringLiteral(" AND CBASE.CUBS_BIRTH_MD = ") + Sql::Key(s.BirthMD);
}
QString birthDt(const SearchState& s)
{
    return s.BirthDT.isEmpty() ? QString() : QStringLiteral(" AND CBASE.CUBS_BIRTH_DT = ") + Sql::DateText(s.BirthDT);
}
QString kana(const SearchState& s)
{
    return s.KanaMei.isEmpty() ? QString() : QStringLiteral(" AND CBASE.CUBS_KANA_MEI LIKE ") + prefixPattern(s.KanaMei);
}
QString kanji(const SearchState& s)
{
    QString c = s.KanjMei.isEmpty() ? QString()
                                    : QStringLiteral(" AND CBASE.CUBS_CUSTOM_MEI LIKE ") + prefixPattern(s.KanjMei);
    // The customer-name criterion repeats the kana prefix; it means nothing
    // of its own.
    if (!s.CstmMei.isEmpty() && !s.KanaMei.isEmpty())
        c += QStringLiteral(" AND CBASE.CUBS_KANA_MEI LIKE ") + prefixPattern(s.KanaMei);
    return c;
}
QString custNo(const SearchState& s)
{
    return s.CstmNo.trimmed().isEmpty() ? QString() : QStringLiteral(" AND CBASE.CUBS_CUSTOMER_NO = ") + customerNo(s.CstmNo);
}
QString hocho(const SearchState& s)
{
    if (s.HochoNo.isEmpty()) return {};
    const QString p = containsPattern(s.HochoNo);
    return QStringLiteral(" AND (CHOCHOBS.HOC_SERIAL_NO_R LIKE %1 OR CHOCHOBS.HOC_SERIAL_NO_L LIKE %1)").arg(p);
}
QString karute(const SearchState& s)
{
    return s.KaruteNo.trimmed().isEmpty() ? QString() : QStringLiteral(" AND CBASE.CUBS_KARUTE_NO = ") + Sql::Text(s.KaruteNo);
}
QString goods(const SearchState& s)
{
    return s.GdsNm.isEmpty() ? QString() : QStringLiteral(" AND CSALE.CSALE_GOODS_NM LIKE ") + containsPattern(s.GdsNm);
}
QString sex(const SearchState& s)
{
    return s.Sex == 1 || s.Sex == 2 ? QStringLiteral(" AND CBASE.CUBS_SEX = ") + Sql::Integer(s.Sex) : QString();
}

const QString kHead1 = QStringLiteral("SELECT CBASE.CUBS_STORE_NO as STORE_NO   ,CBASE.CUBS_UNIQUE_KEY as UNIQUE_KEY");
const QString kHead2 = QStringLiteral("      ,CBASE.CUBS_INQ_NO as INQ_NO    ,CBASE.CUBS_CUSTOMER_NO as CUSTOMER_NO");
const QString kHead3 = QStringLiteral("      ,CBASE.CUBS_CUSTOM_MEI as CUSTOM_MEI ,CBASE.CUBS_SEX as SEX ");
const QString kHead4 = QStringLiteral("      ,CBASE.CUBS_BIRTH_DT as BIRTH_DT   ,CBASE.CUBS_HOME_TEL as HOME_TEL ");
const QString kHead5Area = QStringLiteral("      ,MITEMDTL.D_DETAIL_NM as STORE_NM       ,CBASE.CUBS_KANA_MEI as KANA_MEI ");
const QString kHead5Store = QStringLiteral("      ,MSTORE.STORE_NM as STORE_NM       ,CBASE.CUBS_KANA_MEI as KANA_MEI ");
const QString kHead6 = QStringLiteral("      ,CBASE.CUBS_KARUTE_NO as KARUTE_NO ");
const QString kLive = QStringLiteral(" WHERE  CBASE.CUBS_DATA_FLG <> 2 ");

QString groupBy(const QString& nameColumn)
{
    return QStringLiteral("GROUP BY CBASE.CUBS_STORE_NO,CBASE.CUBS_UNIQUE_KEY,CBASE.CUBS_INQ_NO,CBASE.CUBS_CUSTOMER_NO,"
                          "CBASE.CUBS_CUSTOM_MEI,CBASE.CUBS_SEX,CBASE.CUBS_BIRTH_DT,CBASE.CUBS_HOME_TEL,%1,"
                          "CBASE.CUBS_KANA_MEI,CBASE.CUBS_KARUTE_NO,CSALE.CSALE_GOODS_NM ")
        .arg(nameColumn);
}

// Rows as the list shows them: with a goods name or a hearing-aid serial
// a customer may be listed more than once.
QString countOf(const SearchState& s, const QString& list, const QString& plainCount)
{
    if (s.HochoNo.isEmpty() && s.GdsNm.isEmpty()) return plainCount;
    return QStringLiteral("SELECT COUNT(*) FROM (") + list + QStringLiteral(") AS COUNTTBL");
}

long runCount(Ado::Connection& cn, const QString& countSql)
{
    try {
        return ReadCount(cn, countSql);
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1& msg = MessageObject();
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("21064"), cn.errors(), {}, kSource);
        return -1;
    }
}

} // namespace

SearchState& State()
{
    thread_local SearchState state;
    return state;
}

SysCommon::SysCommonC1& MessageObject()
{
    SearchState& s = State();
    if (!s.MessageObject)
        s.MessageObject = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    return *s.MessageObject;
}

Statements SearchStatements(const SearchState& s, const QString& mode)
{
    const bool area = s.StoreNameMode.trimmed().toDouble() == 1;
    const bool goodsUsed = !s.GdsNm.isEmpty();
    QString list = kHead1 + kHead2 + kHead3 + kHead4 + (area ? kHead5Area : kHead5Store) + kHead6;
    if (goodsUsed) list += area ? QStringLiteral("      ,CSALE.CSALE_GOODS_NM as GOODS_NM ") : QStringLiteral(" ,CSALE.CSALE_GOODS_NM ");
    list += area ? QStringLiteral(" FROM   CBASE LEFT JOIN MITEMDTL ON CBASE.CUBS_AREA_CD = MITEMDTL.D_DETAIL_NO  AND MITEMDTL.D_ITEM_NO = '33' ")
                 : QStringLiteral(" FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD ");
    if (goodsUsed) list += QStringLiteral(" LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY ");
    if (!s.HochoNo.isEmpty()) list += QStringLiteral(" LEFT JOIN CHOCHOBS ON CBASE.CUBS_UNIQUE_KEY = CHOCHOBS.HOC_UNIQUE_KEY ");
    list += kLive;

    QString count = QStringLiteral("SELECT Count(*)");
    count += area ? QStringLiteral(" FROM   CBASE LEFT JOIN MITEMDTL ON CBASE.CUBS_AREA_CD = MITEMDTL.D_DETAIL_NO AND MITEMDTL.D_ITEM_NO = '33' ")
                  : QStringLiteral(" FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD ");
    count += kLive;

    QString where;
    if (s.AreaKind == 2 && mode == u"Honbu") {
        if (s.TenpoValidAtLoad) where += QStringLiteral(" AND CBASE.CUBS_STORE_NO <> ") + Sql::Text(s.Tenpo);
    } else if (s.AreaKind == 2) {
        if (isNumeric(s.Tenpo) && (!s.FormLoaded || s.TenpoValidAtLoad))
            where += QStringLiteral(" AND CBASE.CUBS_STORE_NO = ") + Sql::Text(s.Tenpo);
    } else if (s.Tenpo != s.OwnStoreCd) {
        where += QStringLiteral(" AND CBASE.CUBS_STORE_NO = ") + Sql::Text(s.Tenpo);
    }
    where += birthMd(s) + birthDt(s) + kana(s) + kanji(s) + phoneCondition(s) + custNo(s) + hocho(s) + karute(s)
        + goods(s) + sex(s);
    if (goodsUsed) where += u' ' + groupBy(area ? QStringLiteral("MITEMDTL.D_DETAIL_NM") : QStringLiteral("MSTORE.STORE_NM"));

    list += where;
    return {list, countOf(s, list, count + where)};
}

Statements HonbuStatements(SearchState& s)
{
    const bool goodsUsed = !s.GdsNm.isEmpty();
    QString list = kHead1 + kHead2 + kHead3 + kHead4 + kHead5Store + kHead6;
    if (goodsUsed) list += QStringLiteral(",CSALE.CSALE_GOODS_NM ");
    list += QStringLiteral(" FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD ");
    if (goodsUsed) list += QStringLiteral("LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY ");
    if (!s.HochoNo.isEmpty()) list += QStringLiteral("LEFT JOIN CHOCHOBS ON CBASE.CUBS_UNIQUE_KEY = CHOCHOBS.HOC_UNIQUE_KEY ");
    list += kLive;
    const QString count = QStringLiteral("SELECT Count(*) FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD ") + kLive;

    // Once the working store has been excluded, the list stays a list of
    // the other stores until its window closes.
    if (s.OtherStoreExcluded) s.TaTenpo.clear();
    QString where;
    if (!s.TaTenpo.isEmpty()) {
        where += QStringLiteral("  AND  CBASE.CUBS_STORE_NO =  ") + Sql::Text(s.TaTenpo);
    } else {
        where += QStringLiteral("  AND  CBASE.CUBS_STORE_NO <> ") + Sql::Text(s.Tenpo);
        s.OtherStoreExcluded = true;
    }
    where += custNo(s) + birthMd(s) + birthDt(s) + kana(s) + kanji(s) + phoneCondition(s) + goods(s) + sex(s) + hocho(s);
    if (goodsUsed) where += groupBy(QStringLiteral("MSTORE.STORE_NM"));
    list += where;
    return {list, countOf(s, list, count + where)};
}

Statements InqNoStatements(const QString& inqNo)
{
    const QString v = Sql::Text(inqNo);
    const QString head = kHead1 + kHead2 + kHead3 + kHead4 + kHead5Store + kHead6;
    QString list = head;
    list += QStringLiteral(" FROM  (CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO   = MSTORE.STORE_CD ");
    list += QStringLiteral("             LEFT JOIN CGLASBS ON CBASE.CUBS_UNIQUE_KEY = CGLASBS.GLS_UNIQUE_KEY) ");
    list += QStringLiteral("WHERE  CBASE.CUBS_DATA_FLG <> 2 ");
    list += QStringLiteral("  AND  CGLASBS.GLS_INQ_NO = ") + v;
    list += QStringLiteral(" Union ") + head;
    list += QStringLiteral(" FROM  (CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO   = MSTORE.STORE_CD ");
    list += QStringLiteral("             LEFT JOIN CCNTBS ON CBASE.CUBS_UNIQUE_KEY = CCNTBS.CNT_UNIQUE_KEY) ");
    list += QStringLiteral("WHERE  CBASE.CUBS_DATA_FLG <> 2 ");
    list += QStringLiteral("  AND  CCNTBS.CNT_INQ_NO = ") + v;
    list += QStringLiteral(" Union ");
    list += QStringLiteral("SELECT CBASE.CUBS_STORE_NO as STORE_NO, CBASE.CUBS_UNIQUE_KEY as UNIQUE_KEY");
    list += QStringLiteral(",CBASE.CUBS_INQ_NO as INQ_NO, CBASE.CUBS_CUSTOMER_NO as CUSTOMER_NO");
    list += QStringLiteral(",CBASE.CUBS_CUSTOM_MEI as CUSTOM_MEI, CBASE.CUBS_SEX as SEX ");
    list += QStringLiteral(",CBASE.CUBS_BIRTH_DT as BIRTH_DT, CBASE.CUBS_HOME_TEL as HOME_TEL ");
    list += QStringLiteral(",MSTORE.STORE_NM as STORE_NM ,CBASE.CUBS_KANA_MEI as KANA_MEI ");
    list += QStringLiteral(",CBASE.CUBS_KARUTE_NO as KARUTE_NO ");
    list += QStringLiteral(" FROM  CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD ");
    list += QStringLiteral(" WHERE CBASE.CUBS_DATA_FLG <> 2 ");
    list += QStringLiteral("  AND  CBASE.CUBS_INQ_NO = ") + v;
    // The count is the union's own: a customer found through a history is
    // counted as the list shows it.
    return {list, QStringLiteral("SELECT COUNT(*) FROM (") + list + QStringLiteral(") AS COUNTTBL")};
}

QString Ordered(const QString& listSql)
{
    return listSql + QStringLiteral(" ORDER BY STORE_NO, KANA_MEI, UNIQUE_KEY");
}

namespace {
constexpr long kWholeListUpTo = 500;
// Up to so many matches a first page is read by the keys of its rows.
constexpr long kPageByKeysUpTo = 2000;

// The list's keys alone.
QString keysOf(const QString& listSql)
{
    return QStringLiteral("SELECT UNIQUE_KEY FROM (") + listSql + QStringLiteral(") AS HITS");
}

// The keys a read of keysOf gives, at most `most` and one more (the caller
// then takes another way).
QStringList readKeys(Ado::Recordset rs, long most)
{
    QStringList keys;
    for (; !rs.Eof() && keys.size() <= most; rs.MoveNext())
        keys << Sql::Key(Common::CustomerKey::fromVariant(rs.ValueAt(0)));
    return keys;
}

// The list restricted to the customers of keys.
QString byKeys(const QString& listSql, const QStringList& keys)
{
    return QStringLiteral("SELECT * FROM (") + listSql + QStringLiteral(") AS HITS WHERE UNIQUE_KEY IN (") +
           keys.join(u',') + u')';
}

// A goods-name list groups its rows by the customer's columns and the goods
// name: one row per customer and name.
const QString kGoodsGrouping = QStringLiteral("GROUP BY CBASE.CUBS_STORE_NO,CBASE.CUBS_UNIQUE_KEY,");

bool groupedByGoods(const QString& listSql)
{
    return listSql.contains(kGoodsGrouping) && listSql.contains(QLatin1String("CSALE.CSALE_GOODS_NM")) &&
           !listSql.contains(QLatin1String(" Union "), Qt::CaseInsensitive);
}

// The joins and conditions of a goods-name list, without its grouping.
QString matchesOf(const QString& listSql)
{
    const qsizetype from = listSql.indexOf(QLatin1String(" FROM "));
    return listSql.mid(from, listSql.lastIndexOf(kGoodsGrouping) - from);
}

// The keys of the first `rows` customers among `matches` (a FROM clause
// with its conditions, the customer's columns named by CBASE), in the
// list's order. Asked for the first rows in the list's order, the database
// may walk the store index in that order and test each customer it passes
// until a page has turned up. It takes that walk for short when it expects
// the matches to lie evenly along the order, and a name is nothing of the
// kind: a kanji name and its reading go together, so the customers of one
// family name are found at one place of each shop's kana order (those of
// "渡辺" at its end, after every other customer of the first shop). Here
// the store is ordered by a value equal to it that no index holds, so the
// matches are found by the index of their criterion (a name index brings
// the kana name's order along) and the first of them taken; the list shows
// fewer than 35000 matches, so that costs one pass over a bounded set.
QString firstOfMatches(const QString& matches, int rows)
{
    return QStringLiteral("SELECT TOP %1 CBASE.CUBS_UNIQUE_KEY AS UNIQUE_KEY").arg(rows) + matches +
           QStringLiteral(" ORDER BY CBASE.CUBS_STORE_NO + '', CBASE.CUBS_KANA_MEI, CBASE.CUBS_UNIQUE_KEY");
}

// The keys of the first `rows` customers of a goods-name list in the list's
// order. The list's first rows are rows of these customers (each matching
// customer has at least one row, and a customer's rows follow its place in
// the order), so the page is found among their rows; they are found among
// the matching purchase lines, each customer once, without grouping every
// match by every listed column first.
QString firstCustomersOf(const QString& listSql, int rows)
{
    return QStringLiteral("SELECT TOP %1 CBASE.CUBS_UNIQUE_KEY AS UNIQUE_KEY").arg(rows) + matchesOf(listSql) +
           QStringLiteral("GROUP BY CBASE.CUBS_UNIQUE_KEY ORDER BY MIN(CBASE.CUBS_STORE_NO), MIN(CBASE.CUBS_KANA_MEI), "
                          "CBASE.CUBS_UNIQUE_KEY");
}

// A criterion that an index of the register finds by itself: a name
// prefix, the phone key, a birth date or day, a customer or chart number.
bool narrowedByIndex(const QString& listSql)
{
    static const QRegularExpression indexed(QStringLiteral(
        R"(\bAND\s+CBASE\.(CUBS_KANA_MEI\s+LIKE|CUBS_CUSTOM_MEI\s+LIKE|CUBS_TELKEY\s*=|CUBS_BIRTH_DT\s*=|CUBS_BIRTH_MD\s*=|CUBS_CUSTOMER_NO\s*=|CUBS_KARUTE_NO\s*=))"));
    return indexed.match(listSql).hasMatch();
}

// The joins and conditions of a list that is no union and no grouping.
QString plainMatchesOf(const QString& listSql)
{
    return listSql.mid(listSql.indexOf(QLatin1String(" FROM ")));
}
}

namespace {
// Up to so many shops are stepped through for a first page before it is
// read in the list's order at once.
constexpr int kPageShopsUpTo = 16;

// The list finds a kana name in every shop: a kana prefix, no kanji
// prefix (the store index holds the kana name, not the kanji name, whose
// matches in a shop would each be read to test it) and no one shop of its
// own (a store named on the screen: a condition, not the join of the shop's
// name), whose first rows are one range of the store index already.
bool byKanaOnly(const QString& listSql)
{
    return listSql.contains(QLatin1String("CBASE.CUBS_KANA_MEI LIKE ")) &&
           !listSql.contains(QLatin1String("CBASE.CUBS_CUSTOM_MEI LIKE "));
}
bool inOneShop(const QString& listSql)
{
    static const QRegularExpression oneShop(QStringLiteral(R"(\bAND\s+CBASE\.CUBS_STORE_NO\s*=)"));
    return oneShop.match(listSql).hasMatch();
}
bool byKanaInEveryShop(const QString& listSql) { return byKanaOnly(listSql) && !inOneShop(listSql); }

// The keys of a list's first `rows` rows found shop by shop in the list's
// order: the next shop among all customers (one step along the store
// index), then the first keys of the list in that shop alone, which the
// store index holds as one range (the shop, then the name). Asked for the
// first rows over every shop at once, the database walks the first shop's
// customers in the list's order until the name comes up, entry by entry
// (PostgreSQL tests each entry at a cost). Empty when the page is better
// read at once: on SQLite, a list by other criteria than a kana name in
// every shop, a union, a goods-name list, or matches so scattered that many
// shops were stepped through without filling the page.
QStringList keysShopByShop(Ado::Connection& cn, const QString& listSql, int rows)
{
    // SQLite compares an index's entries in place as it walks them, so its
    // walk through the first shop costs about as little as these steps.
    if (cn.engine() != Ado::Engine::PostgreSQL) return {};
    if (!byKanaInEveryShop(listSql) || FirstRows(listSql, rows).isEmpty() || groupedByGoods(listSql)) return {};
    QStringList keys;
    QString shop;
    for (int step = 0; step < kPageShopsUpTo; ++step) {
        // In the store index's whole order, which the database reads from
        // its first entry on; by the shop alone it may sort a shop's
        // customers by key to find the first.
        const QString after = step == 0 ? QString() : QStringLiteral(" WHERE CUBS_STORE_NO > ") + Sql::Text(shop);
        Ado::Recordset next = cn.Query(QStringLiteral("SELECT TOP 1 CUBS_STORE_NO FROM CBASE") + after +
                                       QStringLiteral(" ORDER BY CUBS_STORE_NO, CUBS_KANA_MEI, CUBS_UNIQUE_KEY"));
        // Every shop stepped through: the keys are all the matches.
        if (next.Eof()) return keys;
        shop = next.Fields(0).Text();
        const QString inShop = listSql + QStringLiteral(" AND CBASE.CUBS_STORE_NO = ") + Sql::Text(shop);
        const int wanted = rows - int(keys.size());
        keys += readKeys(cn.Query(FirstRows(keysOf(inShop), wanted)), wanted);
        if (keys.size() >= rows) return keys.mid(0, rows);
    }
    return {};
}
}

namespace {
// The goods-name criterion of a list, its leading AND in the whole match
// and the condition alone in the first capture.
const QRegularExpression& goodsCondition()
{
    static const QRegularExpression re(QStringLiteral(R"(\s+AND\s+(CSALE\.CSALE_GOODS_NM\s+LIKE\s+'(?:[^']|'')*'))"));
    return re;
}

// The conditions of a goods-name list on its customers (from its WHERE on,
// the goods name left out) and the goods-name condition alone; false where
// the list joins a hearing aid's rows (its conditions need that join, which
// would bring a customer with two hearing aids' pairs twice) or its text is
// not of that shape.
bool splitGoods(const QString& listSql, QString& customers, QString& goodsName)
{
    if (listSql.contains(QLatin1String("CHOCHOBS"))) return false;
    const QString matches = matchesOf(listSql);
    const qsizetype where = matches.indexOf(QLatin1String(" WHERE "));
    const QRegularExpressionMatch goods = goodsCondition().match(matches);
    if (where < 0 || !goods.hasMatch() || goods.capturedStart(0) < where) return false;
    customers = matches.mid(where);
    customers.remove(goods.capturedStart(0) - where, goods.capturedLength(0));
    goodsName = goods.captured(1);
    return true;
}

// PostgreSQL's count of a goods-name list whose customers no index
// narrows: the pairs of customer and goods name are taken from the
// purchase lines that hold the name (each pair once), then their
// customers by key, those meeting the list's other conditions, from the
// index of the key and the deleted mark. Joined to every customer first,
// the matching lines are grouped with the customers' columns after the
// whole register was read. Empty where an index narrows the customers
// (they are then few beside the lines). SQLite counts the list's own
// matches faster: it reads the lines once, in place.
QString countByGoodsFirst(const QString& listSql)
{
    QString customers, goodsName;
    if (narrowedByIndex(listSql) || !splitGoods(listSql, customers, goodsName)) return {};
    return QStringLiteral("SELECT COUNT(*) FROM (SELECT CSALE.CSALE_UNIQUE_KEY AS UNIQUE_KEY FROM CSALE WHERE ") +
           goodsName +
           QStringLiteral(" GROUP BY CSALE.CSALE_UNIQUE_KEY, CSALE.CSALE_GOODS_NM) AS GOODS "
                          "JOIN CBASE ON CBASE.CUBS_UNIQUE_KEY = GOODS.UNIQUE_KEY") +
           customers;
}

// The keys of the first `rows` customers of a goods-name list of many
// matches, in the list's order: the customers are taken in that order and
// each is asked whether one of its purchase lines holds the name, until
// the page is full. A name that many customers bought turns up every few
// dozen customers along the order, and the customers' rows are read once,
// not the rows of every match.
QString firstCustomersByWalk(const QString& listSql, int rows)
{
    QString customers, goodsName;
    if (!splitGoods(listSql, customers, goodsName)) return {};
    return QStringLiteral("SELECT TOP %1 CBASE.CUBS_UNIQUE_KEY AS UNIQUE_KEY FROM CBASE").arg(rows) + customers +
           QStringLiteral(" AND EXISTS (SELECT CSALE.CSALE_UNIQUE_KEY FROM CSALE WHERE CSALE.CSALE_UNIQUE_KEY = "
                          "CBASE.CUBS_UNIQUE_KEY AND ") +
           goodsName +
           QStringLiteral(") ORDER BY CBASE.CUBS_STORE_NO, CBASE.CUBS_KANA_MEI, CBASE.CUBS_UNIQUE_KEY");
}
} // namespace

QString CountStatement(const Statements& st, Ado::Engine engine)
{
    if (!groupedByGoods(st.list) || st.count != QStringLiteral("SELECT COUNT(*) FROM (") + st.list + QStringLiteral(") AS COUNTTBL"))
        return st.count;
    const QString goodsFirst = engine == Ado::Engine::PostgreSQL ? countByGoodsFirst(st.list) : QString();
    if (!goodsFirst.isEmpty()) return goodsFirst;
    // Every grouped column but the goods name is the customer's own or that
    // of the one store or area row its whole key joins, so the customer's
    // key decides them all: the groups are the pairs of customer and goods
    // name (the name compared as the list compares it).
    return QStringLiteral("SELECT COUNT(*) FROM (SELECT CBASE.CUBS_UNIQUE_KEY AS UNIQUE_KEY") + matchesOf(st.list) +
           QStringLiteral("GROUP BY CBASE.CUBS_UNIQUE_KEY,CSALE.CSALE_GOODS_NM) AS COUNTTBL");
}

QString FirstPage(const QString& listSql, long count, int rows)
{
    return count > std::max<long>(rows, kWholeListUpTo) ? FirstRows(listSql, rows) : QString();
}

Ado::Recordset WholeList(Ado::Connection& cn, const QString& listSql)
{
    if (listSql.contains(QLatin1String(" Union "), Qt::CaseInsensitive)) return cn.Query(Ordered(listSql));
    const QStringList keys = readKeys(cn.Query(keysOf(listSql)), kWholeListUpTo);
    if (keys.isEmpty() || keys.size() > kWholeListUpTo) return cn.Query(Ordered(listSql));
    return cn.Query(Ordered(byKeys(listSql, keys)));
}

QString PageKeys(const QString& listSql, long count, int rows)
{
    if (groupedByGoods(listSql)) {
        const QString walk = count > kWholeListUpTo ? firstCustomersByWalk(listSql, rows) : QString();
        return walk.isEmpty() ? firstCustomersOf(listSql, rows) : walk;
    }
    if (FirstRows(listSql, rows).isEmpty()) return {};
    // A kana name in one shop is one range of the store index in the list's
    // order, and in every shop has its own way past a few thousand matches.
    const bool byKana = byKanaOnly(listSql);
    if (narrowedByIndex(listSql) && !(byKana && inOneShop(listSql)) && (count <= kPageByKeysUpTo || !byKana))
        return firstOfMatches(plainMatchesOf(listSql), rows);
    return count > kPageByKeysUpTo ? QString() : FirstRows(keysOf(listSql), rows);
}

Ado::Recordset FirstPageRows(Ado::Connection& cn, const QString& listSql, long count, int rows)
{
    const QString page = FirstRows(listSql, rows);
    const QString keysSql = PageKeys(listSql, count, rows);
    const QStringList keys = keysSql.isEmpty() ? keysShopByShop(cn, listSql, rows) : readKeys(cn.Query(keysSql), rows);
    if (keys.isEmpty()) return cn.Query(page);
    // A customer listed twice (two goods found) may bring a row past the
    // page: the page is the first rows of what is read.
    return cn.Query(Ordered(byKeys(listSql, keys)));
}

QString FirstRows(const QString& listSql, int rows)
{
    static const QString select = QStringLiteral("SELECT ");
    if (!listSql.startsWith(select) || listSql.contains(QLatin1String(" Union "), Qt::CaseInsensitive)) return {};
    return Ordered(select + QStringLiteral("TOP %1 ").arg(rows) + listSql.mid(select.size()));
}

namespace {
long build(Ado::Connection* cn, const Statements& st)
{
    SearchState& s = State();
    s.ListSql = st.list;
    s.CountSql = st.count;
    if (!cn) return -1;
    return runCount(*cn, CountStatement(st, cn->engine()));
}

long guarded(Ado::Connection* cn, const std::function<Statements()>& make)
{
    try {
        return build(cn, make());
    } catch (const Platform::ComError& e) {
        // A criterion that is no value of its kind (a birth date that is no
        // date) stops the search as the count's failure does.
        SysCommon::SysCommonC1& msg = MessageObject();
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("21064"), Ado::Errors(), {}, kSource);
        return -1;
    }
}
} // namespace

long PufMakeSQL(const QString& mode)
{
    SearchState& s = State();
    return guarded(s.LocalConnection.get(), [&] { return SearchStatements(s, mode); });
}

long PufMakeSQLInqNo(const QString& inqNo)
{
    return guarded(State().LocalConnection.get(), [&] { return InqNoStatements(inqNo); });
}

long PufMakeSQLHonbu(Ado::Connection& headOffice)
{
    return guarded(&headOffice, [&] { return HonbuStatements(State()); });
}

int PufDialUp()
{
    SearchState& s = State();
    if (s.DialState != 0 || Platform::Settings::Common(QStringLiteral("area")) != u"1") return 0;
    if (!s.DialObject) return -1;
    qint16 reason = 0;
    const qint32 r = s.DialObject->DialUp(reason);
    s.DialState = 1;
    if (r == 0) return 0;
    if (reason >= 1 && reason <= 5) MessageObject().MSGDSP(QString::number(11029 + reason));
    return -1;
}

void PusHangUp()
{
    SearchState& s = State();
    if (s.DialState != 1) return;
    if (s.DialObject) s.DialObject->HangUp();
    s.DialState = 0;
}

long PufDBconnect()
{
    SearchState& s = State();
    // The list's database follows AreaKind, a missing area being a shop's.
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(Runtime::AreaRule::NumberOrShop);
    if (own) {
        s.LocalConnection = std::move(own.connection);
        return 0;
    }
    SysCommon::SysCommonC1& msg = MessageObject();
    if (own.error) msg.setErrObject(*own.error);
    msg.DBERRDSP(QStringLiteral("11004"), own.errors, {}, kSource);
    return -1;
}

QString PusGetStoreNm(const QString& storeCode)
{
    SearchState& s = State();
    if (!s.LocalConnection) return {};
    try {
        MasterRecords::Rows rs = MasterRecords::StoreName(*s.LocalConnection, storeCode);
        return rs.Eof() ? QString() : rs.Text(0);
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1& msg = MessageObject();
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("11004"), s.LocalConnection->errors(), {}, QStringLiteral("HitListH1.PusGetStoreNm"));
        return {};
    }
}

} // namespace HitListLib
