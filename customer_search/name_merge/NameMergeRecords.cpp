/*
 * Reads and rewrites the database rows behind a merge of two customers: it builds the duplicate
 * list, then moves examinations, purchases, comment, summary and queue entries to the kept
 * customer. Reads share one recordset that each new read closes, so rows are copied into memory
 * before the next statement. RenumberPair fills the old-to-new number maps that RenumberSales
 * needs, so it runs first for the three pairs. Summary reads what both have written, and a queue
 * row takes the customer as it stands at that moment, so the kept customer is queued after
 * Summary. Failures leave as exceptions, and undoing earlier steps is left to the caller's
 * transaction.
 */
#include "NameMergeRecords.h"

#include "ComError.h"
#include "ErrorReport.h"
#include "SqlValue.h"
#include "TableCatalogue.h"

#include <QHash>
#include <cmath>

namespace NameMergeApp {


namespace Sql = Ado::Sql;

namespace {

// Names the columns of one examination table and its line table. The two sets are kept apart
// because they can differ: hearing aid lines use HOCD_UNIQUE_KEY where their header uses
// HOC_UNIQUE_KEY.
struct Pair {
    const char* lines;
    const char* header;
    const char* lineKey;
    const char* lineStore;
    const char* lineHistory;
    const char* lineKind;
    const char* key;
    const char* store;
    const char* history;
    const char* examDate;
};

// Spectacles, contact lenses, hearing aids; purchase kinds 1, 2 and 4
// belong to them in this order.
const Pair kPairs[3] = {
    {"CGLASDTL", "CGLASBS", "GLS_UNIQUE_KEY", "GLS_STORE_NO", "GLS_HISTORY_NO", "GLS_KIND1", "GLS_UNIQUE_KEY",
     "GLS_STORE_NO", "GLS_HISTORY_NO", "GLS_EXAM_DT"},
    {"CCNTDTL", "CCNTBS", "CNT_UNIQUE_KEY", "CNT_STORE_NO", "CNT_HISTORY_NO", "CNT_KIND1", "CNT_UNIQUE_KEY",
     "CNT_STORE_NO", "CNT_HISTORY_NO", "CNT_EXAM_DT"},
    {"CHOCHODTL", "CHOCHOBS", "HOCD_UNIQUE_KEY", "HOCD_STORE_NO", "HOCD_HISTORY_NO", "HOCD_KIND1", "HOC_UNIQUE_KEY",
     "HOC_STORE_NO", "HOC_HISTORY_NO", "HOC_EXAM_DT"},
};

QString L(const char* s) { return QString::fromLatin1(s); }

// The two keys as the list of an IN condition, so one statement covers both customers.
QString both(Common::CustomerKey from, Common::CustomerKey to)
{
    return QStringLiteral("(%1,%2)").arg(Sql::Key(from), Sql::Key(to));
}

// Identifies an examination or purchase as text, e.g. customer 1, store 001, number 10001 gives
// "1|001|10001". The store is trimmed so that a padded value in one table still matches the same
// store in another. All three parts are needed, since both customers can have a number 1.
QString ref(const QVariant& key, const QVariant& store, const QVariant& history)
{
    return QStringLiteral("%1|%2|%3").arg(key.toLongLong()).arg(store.toString().trimmed()).arg(history.toLongLong());
}

// The values stand in the order of the selected columns, so a position found in the catalogue's
// column list is also the position here.
struct Row {
    QList<QVariant> values;
};

// Every row of a statement, whole, in table order.
QList<Row> readRows(Ado::Recordset& rs)
{
    // The rows are held in memory because the recordset is closed by the next read, and the
    // callers delete the table rows before writing them back.
    QList<Row> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        Row r;
        for (int i = 0; i < rs.FieldCount(); ++i) r.values << rs.Fields(i).Value();
        rows << r;
    }
    return rows;
}

// Columns are named from the catalogue instead of "*", which keeps the values in step with the
// positions the callers look up there.
QString selectAll(const QString& table)
{
    return QStringLiteral("SELECT ") + ShopSchema::Columns(table).join(u',') + QStringLiteral(" FROM ") + table;
}

// Gives the value further from zero with its sign: a maximum of 1.5 and a minimum of -3 give -3.
// At equal distance the minimum wins, so 1.5 and -1.5 give -1.5.
double degreeSum(double mx, double mn) { return std::fabs(mx) > std::fabs(mn) ? mx : mn; }

} // namespace

// An inner grouping finds the names held more than once and is joined back to the customers. Count
// over the kana name skips Null, so customers without one form no group. With tel, a Null phone
// key matches nothing in the join, so such customers are left out too.
QString DuplicateQuery(bool tel)
{
    // The grouping counts every registration, the deleted ones too; only
    // live customers are listed, so a live customer whose kana name a
    // deleted one shares is listed alone.
    const QString group = tel ? QStringLiteral("(SELECT CUBS_KANA_MEI KANA_MEI,CUBS_TELKEY TELKEY FROM CBASE "
                                               "GROUP BY CUBS_KANA_MEI,CUBS_TELKEY "
                                               "Having Count(CUBS_KANA_MEI) > 1)")
                              : QStringLiteral("(SELECT CUBS_KANA_MEI KANA_MEI FROM CBASE "
                                               "GROUP BY CUBS_KANA_MEI Having Count(CUBS_KANA_MEI) > 1)");
    const QString on = tel ? QStringLiteral("ON (CB.CUBS_KANA_MEI = DL.KANA_MEI AND CB.CUBS_TELKEY = DL.TELKEY) ")
                           : QStringLiteral("ON CB.CUBS_KANA_MEI = DL.KANA_MEI ");
    // Style 111 writes the birth date as yyyy/mm/dd. The unique key as second sort column gives
    // customers of equal name a fixed order, and with it fixed line numbers.
    return QStringLiteral("SELECT CB.CUBS_UNIQUE_KEY,CB.CUBS_CUSTOMER_NO,CB.CUBS_CUSTOM_MEI,CB.CUBS_KANA_MEI,"
                          "(CASE CB.CUBS_SEX WHEN 1 THEN '男' WHEN 2 THEN '女' ELSE '' END) SEXNAME,"
                          "CONVERT(VARCHAR,CB.CUBS_BIRTH_DT,111) BIRTH_DT,CB.CUBS_HOME_TEL "
                          "FROM CBASE CB INNER JOIN ")
        + group + QStringLiteral(" DL ") + on
        + QStringLiteral("Where CB.CUBS_DATA_FLG = 0 ORDER BY CB.CUBS_KANA_MEI,CB.CUBS_UNIQUE_KEY");
}

Records::Rows OpenDuplicates(Ado::Connection& cn, bool tel) { return Records::Rows::Open(cn, DuplicateQuery(tel)); }

// Reads the row the list stands on and does not move it; the caller checks for the end and steps
// on.
DuplicateLine DuplicateOf(const Records::Rows& rows)
{
    return {rows.Text(QStringLiteral("CUBS_CUSTOMER_NO")), rows.Text(QStringLiteral("CUBS_KANA_MEI")),
            rows.Text(QStringLiteral("CUBS_CUSTOM_MEI")),  rows.Text(QStringLiteral("SEXNAME")),
            rows.Text(QStringLiteral("BIRTH_DT")),         rows.Text(QStringLiteral("CUBS_HOME_TEL")),
            rows.Text(QStringLiteral("CUBS_UNIQUE_KEY"))};
}

// Returns a reference to the one recordset held here, so what an earlier call returned changes
// with the next. Values still needed must be copied out first.
Ado::Recordset& WorkRows::Open(Ado::Connection& cn, const QString& sql)
{
    Close();
    m_rs = cn.Query(sql);
    return m_rs;
}

// The state is checked first, so closing twice or before any read does nothing.
void WorkRows::Close()
{
    if (m_rs.State() != Ado::adStateClosed) m_rs.Close();
}

// The connection is kept by reference and a given work by pointer, so both must outlive this
// object. Without one, m_work points at this object's own member, so the object must not be
// copied.
MergeRecords::MergeRecords(Ado::Connection& cn, const QString& area, const QDateTime& now,
                           std::function<void(const QString&)> step, WorkRows* work)
    : m_cn(cn), m_area(area), m_now(now), m_step(std::move(step)), m_work(work ? work : &m_ownWork)
{
    if (!m_step) m_step = [](const QString&) {};
}

// Counts rows, not keys: two different live customers give 2, while the same key passed twice
// matches its row just once.
long MergeRecords::CountLive(Common::CustomerKey from, Common::CustomerKey to)
{
    return long(work(QStringLiteral("SELECT COUNT(*) FROM CBASE WHERE CUBS_DATA_FLG = 0 AND "
                                    "CUBS_UNIQUE_KEY IN ") + both(from, to))
                    .Fields(0).Value().toLongLong());
}

// The row stays in the table with flag 2. DuplicateQuery no longer lists it but still counts it in
// its groups.
void MergeRecords::MarkDeleted(Common::CustomerKey from)
{
    m_cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_DATA_FLG = 2 WHERE CUBS_UNIQUE_KEY =") + Sql::Key(from));
}

// The examinations of both customers by date (ties by customer, store and
// number) become 1, 2, 3, ... of the kept customer; each line follows its
// examination through the mapping.
void MergeRecords::RenumberPair(int p, Common::CustomerKey from, Common::CustomerKey to, QHash<QString, int>& numbers)
{
    const Pair& pr = kPairs[p];
    const QString header = L(pr.header), lines = L(pr.lines);
    const QStringList hcols = ShopSchema::Columns(header), lcols = ShopSchema::Columns(lines);
    // Positions in the catalogue's column lists, used below to pick key, store and number out of
    // each row and to tell copyRow which two columns to replace.
    const int hk = int(hcols.indexOf(L(pr.key))), hs = int(hcols.indexOf(L(pr.store))), hh = int(hcols.indexOf(L(pr.history)));
    const int lk = int(lcols.indexOf(L(pr.lineKey))), ls = int(lcols.indexOf(L(pr.lineStore))),
              lh = int(lcols.indexOf(L(pr.lineHistory)));
    // Examinations without a date sort last. With customer 1 on 2020/01/10 and 2022/03/01 and
    // customer 2 on 2021/05/05, the order is 1, 2, 1, so customer 1's become 1 and 3 and customer
    // 2's becomes 2.
    const QList<Row> heads = readRows(work(
        selectAll(header) + QStringLiteral(" WHERE %1 IN %2 ORDER BY CASE WHEN %3 IS NULL THEN 1 ELSE 0 END, %3, %1, %4, %5")
                                      .arg(L(pr.key), both(from, to), L(pr.examDate), L(pr.store), L(pr.history))));
    const QList<Row> rows = readRows(work(selectAll(lines) + QStringLiteral(" WHERE %1 IN %2").arg(L(pr.lineKey), both(from, to))));
    // With nothing to move, the map stays empty and no step is announced.
    if (heads.isEmpty() && rows.isEmpty()) return;
    int n = 0;
    for (const Row& h : heads) numbers.insert(ref(h.values[hk], h.values[hs], h.values[hh]), ++n);
    // Checked before the deletes below: a line whose examination is absent has no new number, and
    // numbers.value would quietly give it 0.
    for (const Row& l : rows)
        if (!numbers.contains(ref(l.values[lk], l.values[ls], l.values[lh])))
            throw MergeRefused(QStringLiteral("%1: 検査のない明細があります (%2)")
                                   .arg(lines, ref(l.values[lk], l.values[ls], l.values[lh])));
    // Both customers' rows go before any is written, since a renumbered row could otherwise meet
    // one still holding that number. Lines are deleted before headers and written after them, so
    // no line stands without its examination.
    m_cn.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 IN %3").arg(lines, L(pr.lineKey), both(from, to)));
    m_cn.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 IN %3").arg(header, L(pr.key), both(from, to)));
    for (const Row& h : heads)
        copyRow(header, hcols, h.values, hk, to, hh, numbers.value(ref(h.values[hk], h.values[hs], h.values[hh])));
    // Called after the rows are written, so an exception from it leaves them in place until the
    // caller rolls back.
    m_step(header);
    for (const Row& l : rows)
        copyRow(lines, lcols, l.values, lk, to, lh, numbers.value(ref(l.values[lk], l.values[ls], l.values[lh])));
    m_step(lines);
}

// Purchases of spectacles, contact lenses and hearing aids keep the
// examination or record they belong to; other goods are numbered by the
// date of each purchase's first line.
void MergeRecords::RenumberSales(Common::CustomerKey from, Common::CustomerKey to, const QHash<QString, int> numbers[3])
{
    const QString table = QStringLiteral("CSALE");
    const QStringList cols = ShopSchema::Columns(table);
    const int ck = int(cols.indexOf(QStringLiteral("CSALE_UNIQUE_KEY"))), cs = int(cols.indexOf(QStringLiteral("CSALE_STORE_NO"))),
              ch = int(cols.indexOf(QStringLiteral("CSALE_HISTORY_NO"))), ckind = int(cols.indexOf(QStringLiteral("CSALE_KIND")));
    // Sorting by kind and then date, undated lines last, puts the earliest line of each purchase
    // first; the numbering of other goods below relies on this.
    const QList<Row> rows = readRows(work(
        selectAll(table) + QStringLiteral(" WHERE CSALE_UNIQUE_KEY IN %1 ORDER BY CSALE_KIND, CASE WHEN CSALE_SALE_DT IS "
                                                "NULL THEN 1 ELSE 0 END, CSALE_SALE_DT, CSALE_UNIQUE_KEY, CSALE_STORE_NO, "
                                                "CSALE_HISTORY_NO, CSALE_LINE_NO")
                                      .arg(both(from, to))));
    if (rows.isEmpty()) return;
    // One map and one counter for each bounded kind, so that each kind starts again at 1.
    QHash<QString, int> others[5];
    int next[5] = {};
    QList<int> newNumbers;
    for (const Row& r : rows) {
        const int kind = r.values[ckind].toInt();
        const QString id = ref(r.values[ck], r.values[cs], r.values[ch]);
        // Kind 3 and unknown kinds get -1 and are numbered on their own. The others index the maps
        // filled by RenumberPair, which are keyed by the old numbers these purchases still carry.
        const int pair = kind == 1 ? 0 : kind == 2 ? 1 : kind == 4 ? 2 : -1;
        if (pair >= 0) {
            // Raised before the delete below, so a purchase without its examination leaves CSALE
            // untouched.
            if (!numbers[pair].contains(id))
                throw MergeRefused(QStringLiteral("CSALE: 履歴のない売上があります (種別 %1, %2)").arg(kind).arg(id));
            newNumbers << numbers[pair].value(id);
        } else {
            // Keeps the index inside the arrays: a negative kind shares slot 0 and kinds above 4
            // share slot 4. Kind 4 itself never gets here.
            const int k = qBound(0, kind, 4);
            // Only the first line of a purchase draws a number and its other lines reuse it. For
            // kind 3, customer 2's purchase of 2020/06/01 becomes 1 and customer 1's of 2021/01/01
            // becomes 2.
            if (!others[k].contains(id)) others[k].insert(id, ++next[k]);
            newNumbers << others[k].value(id);
        }
    }
    m_cn.Execute(QStringLiteral("DELETE FROM CSALE WHERE CSALE_UNIQUE_KEY IN ") + both(from, to));
    // newNumbers got one entry per row in the same order, so index i belongs to both lists. The
    // line number is copied as read, which keeps the lines of a purchase apart.
    for (int i = 0; i < rows.size(); ++i) copyRow(table, cols, rows[i].values, ck, to, ch, newNumbers[i]);
}

QString MergeRecords::funcCrtINSStr(const QString& table, const QStringList& columns, const QList<QVariant>& row,
                                    int keyCol, Common::CustomerKey key, int historyCol, int history)
{
    // The exception ends here after its box, and the empty return value is the only sign of
    // failure the caller gets.
    try {
        m_step(QStringLiteral("funcCrtINSStr ") + table);
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            // Exactly two columns are replaced, the customer key and the history number. The
            // position decides, so the columns and the row must be in the same order.
            if (i == keyCol) values << Ado::Sql::Key(key);
            else if (i == historyCol) values << Ado::Sql::Integer(history);
            else values << Ado::Sql::Value(row.value(i));
        }
        return values.join(u',');
    } catch (...) {
        Runtime::ReportDbError(QStringLiteral("11001"), kCopySource, m_cn.errors(), Runtime::CaughtError(kCopySource));
    }
    return {};
}

// A row written back with its columns named, so that it does not depend on
// the order of the table's columns.
void MergeRecords::copyRow(const QString& table, const QStringList& columns, const QList<QVariant>& row, int keyCol,
                           Common::CustomerKey key, int historyCol, int history)
{
    // A row that could not be copied has shown its own box and gives no
    // values: the database refuses the statement, and the merge stops there
    // with the database's error, as at any statement that fails.
    const QString values = funcCrtINSStr(table, columns, row, keyCol, key, historyCol, history);
    // The three texts are put in by a single arg call. Chained calls would search the copied
    // values again, and a customer's text containing "%1" would be altered.
    m_cn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), values));
}

void MergeRecords::CopyComment(Common::CustomerKey from, Common::CustomerKey to)
{
    // Counts the comments of both customers; zero means there is nothing to copy.
    const long n = long(work(QStringLiteral("SELECT COUNT(CMNT_UNIQUE_KEY) CMNT_COUNT FROM CSYOKN WHERE CMNT_UNIQUE_KEY IN ")
                                   + both(from, to))
                            .Fields(0).Value().toLongLong());
    if (n == 0) return;
    if (long(work(QStringLiteral("SELECT COUNT(*) FROM CSYOKN WHERE CMNT_UNIQUE_KEY = ") + Sql::Key(to))
                 .Fields(0).Value().toLongLong()) > 0)
        return;
    // If the customer has comments at several stores, only that of the lowest store number is
    // taken. The original row stays with its customer.
    Ado::Recordset& rs = work(QStringLiteral("SELECT CMNT_STORE_NO, CMNT_COMMENT_1 FROM CSYOKN WHERE CMNT_UNIQUE_KEY = ")
                                   + Sql::Key(from) + QStringLiteral(" ORDER BY CMNT_STORE_NO"));
    if (rs.Eof()) return;
    // Copied out before the recordset is closed.
    const QString store = rs.Fields(0).Text(), text = rs.Fields(1).Text();
    rs.Close();
    m_cn.Execute(QStringLiteral("INSERT INTO CSYOKN (CMNT_STORE_NO, CMNT_UNIQUE_KEY, CMNT_COMMENT_1, CMNT_UPD_DATE, "
                                "CMNT_TRANCE_FLG) VALUES (%1,%2,%3,%4,0)")
                     .arg(Sql::Text(store), Sql::Key(to), Sql::Text(text), Sql::Stamp(m_now)));
}

void MergeRecords::Summary(Common::CustomerKey from, Common::CustomerKey to)
{
    // Examinations are read under the kept key alone, so they must already have been moved there.
    // An aggregate gives one row even without examinations; its Nulls then read as 0.
    Ado::Recordset& g = work(
        QStringLiteral("SELECT MAX(GLS_1_F_DEGREE_N) MAX_F,MIN(GLS_1_F_DEGREE_N) MIN_F,MAX(GLS_1_N_DEGREE_N) MAX_N,"
                       "MIN(GLS_1_N_DEGREE_N) MIN_N,MAX(GLS_1_CYL_N) MAX_C,MIN(GLS_1_CYL_N) MIN_C FROM CGLASBS WHERE "
                       "GLS_UNIQUE_KEY = ")
        + Sql::Key(to));
    double v[6];
    for (int i = 0; i < 6; ++i) v[i] = g.Fields(i).Value().toDouble();
    g.Close();
    QString amounts[4];
    // Kinds 1 to 4 fill the spectacles, contact lens, other and hearing aid sums in that order.
    // Spectacle sales of 10000, 30000, 20000 and 500 give 60500; a kind without sales gives 0.
    for (int kind = 1; kind <= 4; ++kind)
        amounts[kind - 1] = Sql::Value(work(QStringLiteral("SELECT ISNULL(SUM(CSALE_AMT),0) FROM CSALE WHERE "
                                                                 "CSALE_UNIQUE_KEY = %1 AND CSALE_KIND = %2")
                                                      .arg(Sql::Key(to), Sql::Integer(kind)))
                                           .Fields(0).Value());
    // Dates come from both customers, as their CBASE rows are not merged. MIN and MAX skip Null,
    // so 1995/03/01 and 2000/01/01 give 1995/03/01, and a date only one customer has is used.
    Ado::Recordset& d = work(QStringLiteral("SELECT MIN(CUBS_VISIT_DT) VISIT_DT, MAX(CUBS_NEWBST_COMING) NEWBST_COMING "
                                                 "FROM CBASE WHERE CUBS_UNIQUE_KEY IN ")
                                  + both(from, to));
    // A customer without visit dates keeps none: the dates are written as
    // they are, Null included.
    const QDate first = d.Fields(0).Value().toDate(), newest = d.Fields(1).Value().toDate();
    d.Close();
    m_cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_VISIT_DT = %1,CUBS_NEWBST_COMING = %2,CUBS_F_DEGREE_SUM = %3,"
                                "CUBS_N_DEGREE_SUM = %4,CUBS_CYL_SUM = %5,CUBS_GL_AMT_SUM = %6,CUBS_CL_AMT_SUM = %7,"
                                "CUBS_OTH_AMT_SUM = %8,CUBS_HO_AMT_SUM = %9,CUBS_UPD_DATE = ")
                     .arg(Sql::Date(first), Sql::Date(newest), Sql::Number(degreeSum(v[0], v[1])),
                          Sql::Number(degreeSum(v[2], v[3])), Sql::Number(degreeSum(v[4], v[5])), amounts[0], amounts[1],
                          amounts[2], amounts[3])
                 + Sql::Date(m_now.date()) + QStringLiteral(" WHERE CUBS_UNIQUE_KEY =") + Sql::Key(to));
}

// The flag lets the caller tell a queue failure from other errors, while the bare throw passes the
// exception on unchanged. Nothing resets the flag, so each merge needs its own object.
void MergeRecords::QueueRow(Common::CustomerKey key, int kind)
{
    try {
        writeQueueRow(key, kind);
    } catch (...) {
        m_queueFailed = true;
        throw;
    }
}

void MergeRecords::writeQueueRow(Common::CustomerKey key, int kind)
{
    Ado::Recordset& c = work(QStringLiteral("SELECT CUBS_STORE_NO,CUBS_KANA_MEI,CUBS_CUSTOM_MEI,CUBS_SEX,CUBS_BIRTH_DT,"
                                                 "CUBS_HOME_TEL,CUBS_NEWBST_COMING FROM CBASE WHERE CUBS_UNIQUE_KEY = ")
                                  + Sql::Key(key));
    if (c.Eof()) throw MergeRefused(QStringLiteral("顧客 %1 がありません").arg(key.text()));
    // Everything is taken out of the row here because the queue lookup below reuses the same
    // recordset.
    const QString store = c.Fields(0).Text();
    const QString kana = c.Fields(1).Text(), kanji = c.Fields(2).Text(), tel = c.Fields(5).Text();
    bool ok = false;
    int sex = c.Fields(3).Value().toInt(&ok);
    if (!ok) sex = 0;
    const QDate birth = c.Fields(4).Value().toDate(), newest = c.Fields(6).Value().toDate();
    c.Close();
    // A shop terminal (area "1") writes direction 2, any other area direction 1. Rows of the
    // opposite direction are neither looked up nor changed.
    const int dir = m_area == u"1" ? 2 : 1;
    const QString where = QStringLiteral(" WHERE MTRN_STORE_NO = %1 AND MTRN_UNIQUE_KEY = %2 AND MTRN_HT_KBN = %3")
                              .arg(Sql::Text(store), Sql::Key(key), Sql::Integer(dir));
    Ado::Recordset& q = work(QStringLiteral("SELECT MTRN_TRANSE_FLG FROM CMENTE_T") + where);
    const bool exists = !q.Eof();
    // A Null flag also converts to 0, so it is tested separately. Such a row does not count as
    // waiting and is overwritten whole further down.
    const bool pending = exists && q.Fields(0).Value().toInt() == 0 && !q.Fields(0).IsNull();
    q.Close();
    if (pending) {
        // The customer's waiting rows of the direction are refreshed and take
        // its store; what this customer lacks stays.
        QString set = QStringLiteral("UPDATE CMENTE_T SET MTRN_STORE_NO = ") + Sql::Text(store) +
                      QStringLiteral(",MTRN_KBN = ") + Sql::Integer(kind);
        // An empty name, date or phone is left out of the statement, so the waiting row keeps its
        // value. Sex is written regardless, as 0 when it cannot be read.
        if (!kana.isEmpty()) set += QStringLiteral(",MTRN_KANA_MEI = ") + Sql::Text(kana);
        if (!kanji.isEmpty()) set += QStringLiteral(",MTRN_CUSTOM_MEI = ") + Sql::Text(kanji);
        set += QStringLiteral(",MTRN_SEX = ") + Sql::Integer(sex);
        if (birth.isValid()) set += QStringLiteral(",MTRN_BIRTH_DT = ") + Sql::Date(birth);
        if (!tel.isEmpty()) set += QStringLiteral(",MTRN_HOME_TEL = ") + Sql::Text(tel);
        if (newest.isValid()) set += QStringLiteral(",MTRN_NEWBST_COMING = ") + Sql::Date(newest);
        set += QStringLiteral(",MTRN_UPDATE = ") + Sql::Stamp(m_now) + QStringLiteral(",MTRN_UPD_FLG = 1");
        // The condition names no store, so waiting rows under other stores are changed too. Rows
        // under 001 and 009 would both become 001, which fails where the table allows one row per
        // customer, store and direction.
        m_cn.Execute(set + QStringLiteral(" WHERE MTRN_UNIQUE_KEY = %1 AND MTRN_HT_KBN = %2 AND MTRN_TRANSE_FLG = 0")
                               .arg(Sql::Key(key), Sql::Integer(dir)));
        return;
    }
    // Columns and values are matched by position for both the insert and the update below, so an
    // entry added to one list needs its partner at the same place in the other.
    const QStringList columns{QStringLiteral("MTRN_STORE_NO"),    QStringLiteral("MTRN_HT_KBN"),
                              QStringLiteral("MTRN_UNIQUE_KEY"),  QStringLiteral("MTRN_KBN"),
                              QStringLiteral("MTRN_KANA_MEI"),    QStringLiteral("MTRN_CUSTOM_MEI"),
                              QStringLiteral("MTRN_SEX"),         QStringLiteral("MTRN_BIRTH_DT"),
                              QStringLiteral("MTRN_HOME_TEL"),    QStringLiteral("MTRN_NEWBST_COMING"),
                              QStringLiteral("MTRN_UPDATE"),      QStringLiteral("MTRN_TRANSE_FLG"),
                              QStringLiteral("MTRN_UPD_FLG")};
    const QStringList values{Sql::Text(store), Sql::Integer(dir), Sql::Key(key), Sql::Integer(kind),
                             Sql::TextOrNull(kana), Sql::TextOrNull(kanji), Sql::Integer(sex), Sql::Date(birth),
                             Sql::TextOrNull(tel), Sql::Date(newest), Sql::Stamp(m_now), QStringLiteral("0"),
                             QStringLiteral("0")};
    if (!exists) {
        m_cn.Execute(QStringLiteral("INSERT INTO CMENTE_T (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                     + values.join(u',') + u')');
        return;
    }
    // The queue holds one row per customer, store and direction, so a row
    // already transferred is reopened as the new pending row, written as a
    // new row would be. The customer's store of origin, clerk and move state
    // stay, as a save at the registration screen keeps them; the mark of the
    // shop that took the earlier change goes, so that every shop takes this
    // one.
    QStringList sets;
    // Unlike the refresh of a waiting row, this writes missing values as Null: an old birth date
    // of 1970/01/01 is cleared when the customer has none.
    for (int i = 0; i < columns.size(); ++i) sets << columns.at(i) + QStringLiteral(" = ") + values.at(i);
    sets << QStringLiteral("MTRN_TOK_STORE_NO = NULL");
    m_cn.Execute(QStringLiteral("UPDATE CMENTE_T SET ") + sets.join(u',') + where);
}

} // namespace NameMergeApp
