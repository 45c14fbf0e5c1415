/*
 * Turns the stored search conditions into the two SQL views V_CM_SEARCH and V_CM_SEARCH2, and
 * offers conversion helpers for byte-counted text, numbers and dates. Compile has prs_CreateSQL
 * walk the chosen CDEFINE rows, look each up in the catalogue and hand it to a clause builder
 * picked by its kind. The builders append to shared member texts for the WHERE, HAVING, store and
 * DM conditions, which Compile then joins into m_view1 and m_view2. CreateViews runs those two
 * statements, so it needs a successful Compile before it. A failed clause ends the pass before the
 * existing views are touched.
 */
#include "CondViewC1.h"

#include <QDebug>

#include "Clock.h"
#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "Dates.h"
#include "Factory.h"
#include "Format.h"
#include "Kana.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "Sjis.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TableCatalogue.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <mutex>

#include <cmath>

namespace CondViewLib {

namespace Sql = Ado::Sql;

namespace {

// One catalogue entry, looked up by its NO. The field is a column name or an SQL expression, and
// kind picks the clause builder unless the master definition overrides it.
struct Item {
    QString itemNo, field;
    int kind = 0;
};

QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Works through the value's text, so it does not matter which numeric type the database returned.
// Null and unreadable text both give 0, so a caller that must tell them from a stored 0 has to
// test for Null itself.
double valueOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

QString slot(const char* family, int n) { return QString::fromLatin1(family) + QString::number(n); }

// A stored slot value as the statement takes it: checked numeric text.
QString number(const Ado::Recordset& rs, int n) { return Sql::Number(textOf(rs.Value(slot("COND_COND_", n)))); }

// A slot value as text, as the date builders read it: the number's general
// text, Null giving an empty text.
QString slotText(const Ado::Recordset& rs, int n)
{
    const QVariant v = rs.Value(slot("COND_COND_", n));
    if (!v.isValid() || v.isNull()) return {};
    return Common::GeneralNumber(valueOf(v));
}

// A slot is selected when its flag is numeric and 1.
bool selected(const Ado::Recordset& rs, int n)
{
    const QString flag = textOf(rs.Value(slot("COND_FLG_", n)));
    return Common::IsNumeric(flag) && valueOf(flag) == 1;
}

// The last two digits of "0" + value: a month or a day written with two
// digits; empty stays empty.
QString twoDigits(const QString& v) { return Common::LenB(v) >= 1 ? Common::RightB(u'0' + v, 2) : QString(); }

// A stored text pattern for LIKE: "%" is its only wildcard, so "_" and "["
// match themselves.
QString likePattern(const QString& stored)
{
    // In LIKE, a character set in brackets stands for itself, so "A_1%" becomes "A[_]1%": the
    // underscore is literal and the percent sign still matches any tail.
    QString out;
    out.reserve(stored.size());
    for (const QChar c : stored) {
        if (c == u'_' || c == u'[') out += u'[' + QString(c) + u']';
        else out += c;
    }
    return out;
}

// Conditions on these fields are stored as a hundred times the compared value: a stored 150 is
// compared as 1.5. They also skip the master definition lookup in prs_CreateSQL.
const QStringList& scaledFields()
{
    static const QStringList f = {QStringLiteral("CUBS_F_DEGREE_SUM"), QStringLiteral("CUBS_N_DEGREE_SUM"),
                                  QStringLiteral("CUBS_CYL_SUM")};
    return f;
}

// The number of digits of a code compared as text, or 0 for a field compared as a number. With
// width 3 a stored 5 is compared as 005; without the padding it would not equal the column's text.
int codeWidth(const QString& f)
{
    if (f == QLatin1String("CUBS_STORE_NO") || f == QLatin1String("MSTORE.BLOCK_CD")) return 3;
    if (f == QLatin1String("CUBS_MAILNO")) return 7;
    if (f == QLatin1String("CUBS_FAMILY_KBN")) return 1;
    if (f == QLatin1String("CUBS_FAMILY_CD") || f == QLatin1String("CUBS_AREA_CD")) return 4;
    return 0;
}

// Every error handler makes the messages by their name for its box. Messages
// that cannot be made raise to the caller of the rebuild in place of the
// box.
void report(const char* code, const Platform::ComError* e, const Ado::Errors& errors, const char* source)
{
    const auto msg = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    if (e) msg->setErrObject(*e);
    msg->DBERRDSP(QString::fromLatin1(code), errors, {}, QString::fromLatin1(source));
}

// A clause builder's failure, reported already by that builder: the pass
// ends without a second box.
struct ReportedByBuilder {};

// A condition the rebuild refuses to write (a field or kind it does not
// know, an age beyond the dates): no error was raised, so the box names
// none. what tells the log why.
struct Refused {
    QString what;
};

// Runs one clause builder under its own error handling: 10005 with the
// builder's name as the source. The views are not rebuilt without the
// item's clause: views that leave out a chosen condition would list the
// customers it excludes.
template <class Build>
void builder(const Ado::Errors& errors, const char* source, Build&& build)
{
    // Builders can nest: prs_CreateSQLparamDT_Birth runs under one and calls
    // prs_CreateSQLparamDT_Fld, which opens another. ReportedByBuilder matches neither handler
    // here, so it passes through the outer level, and the user sees one box naming the innermost
    // builder.
    try {
        build();
    } catch (const Platform::ComError& e) {
        report("10005", &e, errors, source);
        throw ReportedByBuilder{};
    } catch (const Refused& r) {
        qWarning().noquote() << "CondView:" << source << "refused" << r.what;
        report("10005", nullptr, errors, source);
        throw ReportedByBuilder{};
    }
}

[[noreturn]] void refuseField(const QString& field)
{
    throw Refused{QStringLiteral("field ") + field};
}

} // namespace

namespace {

// A column of the tables the views join, or null.
const ShopSchema::Column* joinedColumn(const QString& field)
{
    // The tables are searched in this order and the first match wins.
    for (const char* t : {"CBASE", "CSALE", "CHOCHOBS"})
        if (const ShopSchema::Column* c = ShopSchema::Table(QString::fromLatin1(t)).Find(field)) return c;
    return nullptr;
}

// The text of a date column in a CONVERT style (112 yyyymmdd, 111
// yyyy/mm/dd). A column that keeps a date as its number (a master-defined
// date item) is taken as the number's text, which is what the style gives
// for a number.
QString dateText(const QString& f, int style)
{
    // A field found in none of the three tables is converted with the style, like a date column.
    // Ten characters hold both forms: eight for yyyymmdd, ten for yyyy/mm/dd.
    const ShopSchema::Column* c = joinedColumn(f);
    if (c && !c->type.contains(QLatin1String("date")))
        return QStringLiteral("CONVERT(VARCHAR(10),") + f + u')';
    return QStringLiteral("CONVERT(VARCHAR(10),") + f + u',' + QString::number(style) + u')';
}

} // namespace

// Decides whether a name may be placed in the view text, where it stands as SQL and not as a
// quoted value. For MSTORE the seven characters of the prefix are cut off, so "MSTORE.BLOCK_CD" is
// looked up as BLOCK_CD. The sales total is accepted only in exactly this spelling.
bool KnownField(const QString& field)
{
    // The tables the views join, and the two expressions of the store and
    // sales-total items.
    static const QStringList joined = {QStringLiteral("CBASE"), QStringLiteral("CSALE"), QStringLiteral("CHOCHOBS")};
    if (field == QLatin1String("SUM(CSALE_S_TTL)")) return true;
    if (field.startsWith(QLatin1String("MSTORE.")))
        return ShopSchema::Table(QStringLiteral("MSTORE")).Find(field.mid(7)) != nullptr;
    for (const QString& t : joined)
        if (ShopSchema::Table(t).Find(field)) return true;
    return false;
}

// Translates a master definition's attribute into the kinds that prs_CreateSQL switches on.
// Attributes 1 to 4 become kinds 4, 5 or 6, which share prs_CreateSQLparam16; attribute 5 becomes
// kind 1, the plain date. Everything else becomes 0, which writes no condition.
int prf_CnvZokusei(int attribute)
{
    switch (attribute) {
    case 1:
    case 2: return 4;
    case 3: return 6;
    case 4: return 5;
    case 5: return 1;
    default: return 0;
    }
}

void RegisterCondView()
{
    // The lock covers both the test and the registration. Without it two threads could each find
    // the name missing and register it twice.
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Outside::Factory::IsRegistered(kCondViewProgId))
        Outside::Factory::Register<CondViewC1>(kCondViewProgId, [] { return std::make_shared<CondViewC1>(); });
}

// Serves as the select list for "*" and, in every case, as the GROUP BY list of both views.
// Columns of CSALE or CHOCHOBS are not in it, so a caller's own field list can use those only
// inside an aggregate.
QString prf_GetFieldList()
{
    return u' ' + ShopSchema::Columns(QStringLiteral("CBASE")).join(QStringLiteral(", "));
}

// Returns 1 once both views stand and -1 after a failure. The value 1 in asHT_kbn selects the
// DBParmC connection settings, any other value DBParmS. Neither argument is changed, although both
// are taken by reference.
int CondViewC1::puf_CM_TEIGI_SQL(QString& asFieldData, int& asHT_kbn)
{
    prin_HTKbn = asHT_kbn;
    const QString key = asHT_kbn == 1 ? QStringLiteral("DBParmC") : QStringLiteral("DBParmS");
    const QString connectionString = Platform::Settings::Common(key);
    std::unique_ptr<Ado::Connection> cn = Runtime::NewConnection();
    try {
        cn->Open(connectionString);
    } catch (const Platform::ComError& e) {
        report("11001", &e, cn->errors(), "CondView.Prfn_CM_TEIGI_SQL");
        return -1;
    }
    if (!Compile(*cn, asFieldData)) {
        cn->Close();
        return -1;
    }
    // The views are made on a new connection of the same settings; the one
    // the conditions were read on is released.
    std::unique_ptr<Ado::Connection> fresh = Runtime::NewConnection();
    try {
        fresh->Open(connectionString);
    } catch (const Platform::ComError& e) {
        report("11001", &e, fresh->errors(), "CondView.Prfn_CM_TEIGI_SQL");
        cn->Close();
        return -1;
    }
    // The first connection is given up only after the second one is open. The statements survive
    // the change because Compile left them in m_view1 and m_view2.
    cn->Close();
    cn = std::move(fresh);
    const int r = CreateViews(*cn);
    cn->Close();
    return r;
}

// Does the same work on the caller's connection, which stays open afterwards. CreateViews begins
// and ends its own transaction on it. The result is 1 or -1, as in puf_CM_TEIGI_SQL.
int CondViewC1::Rebuild(Ado::Connection& cn, const QString& fieldData)
{
    return Compile(cn, fieldData) ? CreateViews(cn) : -1;
}

bool CondViewC1::Compile(Ado::Connection& cn, const QString& fieldData)
{
    // The builders append to these texts, so anything left from an earlier run would be joined
    // into the new conditions. Clearing the view statements as well means that a failed pass
    // leaves none from before.
    prst_StoreSQL.clear();
    prst_WhereSQL.clear();
    prst_HavingSQL.clear();
    prst_DMSQL.clear();
    m_view1.clear();
    m_view2.clear();
    if (!prs_CreateSQL(cn)) return false;

    const QString a = prf_GetFieldList();
    // "*" cannot be passed on as it is: it would also select the columns of the joined tables,
    // which the grouping does not list, and the server would reject the view.
    const QString l = fieldData == QLatin1String("*") ? a : fieldData;
    // The left joins keep a CBASE row that has no partner in CSALE or CHOCHOBS. Where a row has
    // several partners, grouping by all CBASE columns folds the copies back into one row, and
    // SUM(CSALE_S_TTL) adds up over them.
    const QString j = QStringLiteral(" CBASE") + QStringLiteral(" LEFT JOIN CSALE ON CUBS_UNIQUE_KEY = CSALE_UNIQUE_KEY ")
                      + QStringLiteral(" LEFT JOIN CHOCHOBS ON CUBS_UNIQUE_KEY = HOC_UNIQUE_KEY ");
    // MSTORE is not among the joined tables, so conditions on its columns are answered in a
    // subquery that yields the matching store codes.
    const QString b = prst_StoreSQL.isEmpty()
                          ? QString()
                          : QStringLiteral(" AND CUBS_STORE_NO IN ") + QStringLiteral(" (SELECT STORE_CD FROM MSTORE WHERE (")
                                + prst_StoreSQL + u')' + u')';
    // The brackets round the collected conditions keep the CUBS_DATA_FLG test applied to all of
    // them together. That test is there even when no condition was chosen, so the WHERE clause is
    // never empty.
    const QString c = prst_WhereSQL.isEmpty()
                          ? QStringLiteral(" CUBS_DATA_FLG <> 2")
                          : u'(' + prst_WhereSQL + u')' + QStringLiteral(" AND ") + QStringLiteral(" CUBS_DATA_FLG <> 2");
    const QString p = QStringLiteral("SELECT ") + u' ' + l + u' ' + QStringLiteral(" FROM ") + j;
    // The second view always asks for CUBS_DM_FLG = 0 and ignores the chosen DM condition; only
    // the first view takes prst_DMSQL.
    QString t2 = p + QStringLiteral(" WHERE ") + c + QStringLiteral(" AND CUBS_DM_FLG = 0") + b;
    // prs_CreateSQLparamCH puts " AND " in front of the DM clause only if another WHERE condition
    // came before it. If the DM item came first, the connector is missing and is added here, since
    // the text always follows the CUBS_DATA_FLG test.
    if (prst_DMSQL.size() >= 4 && !prst_DMSQL.startsWith(QLatin1String(" AND")))
        prst_DMSQL = QStringLiteral(" AND ") + prst_DMSQL;
    QString t1 = p + QStringLiteral(" WHERE ") + c + prst_DMSQL + b;
    // The condition on the sales total uses an aggregate, which SQL accepts in HAVING but not in
    // WHERE, hence its separate text.
    const QString tail = QStringLiteral(" GROUP BY ") + a
                         + (prst_HavingSQL.isEmpty() ? QString() : QStringLiteral(" HAVING ") + prst_HavingSQL);
    m_view1 = t1 + tail;
    m_view2 = t2 + tail;
    return true;
}

int CondViewC1::CreateViews(Ado::Connection& cn)
{
    // The old views stay until both new ones stand.
    try {
        cn.BeginTrans();
        // DROP VIEW fails on a name that does not exist, so each drop is guarded by a look into
        // sysobjects. Without the guard the first rebuild on a new database would end here.
        cn.Execute(QStringLiteral("if exists (select * from sysobjects where id=object_id('V_CM_SEARCH') and sysstat & 0xf = 2) DROP VIEW V_CM_SEARCH"));
        cn.Execute(QStringLiteral("if exists (select * from sysobjects where id=object_id('V_CM_SEARCH2') and sysstat & 0xf = 2) DROP VIEW V_CM_SEARCH2"));
        // SQL Server wants CREATE VIEW as the first statement of its batch, so each one is sent in
        // an Execute of its own.
        cn.Execute(QStringLiteral("CREATE VIEW V_CM_SEARCH AS ") + m_view1);
        cn.Execute(QStringLiteral("CREATE VIEW V_CM_SEARCH2 AS ") + m_view2);
        cn.CommitTrans();
    } catch (const Platform::ComError& e) {
        // The errors are taken before the rollback, so that work on the same connection cannot
        // change what is reported.
        const Ado::Errors errors = cn.errors();
        if (cn.InTransaction()) {
            // A rollback that fails as well is passed over: the error worth showing is the one
            // that stopped the rebuild.
            try {
                cn.RollbackTrans();
            } catch (const Platform::ComError&) {
            }
        }
        report("11001", &e, errors, "CondView.Prfn_CM_TEIGI_SQL");
        return -1;
    }
    return 1;
}

bool CondViewC1::prs_CreateSQL(Ado::Connection& cn)
{
    // Kept for prs_CreateSQLparamDT_Fld, which is given no connection but needs its error list for
    // a report.
    prcn_Con = &cn;
    // One flag for each text being collected. A builder reads its flag to decide whether to start
    // with " AND " and sets it once it has written something, so a flag and its text must always
    // be passed as a pair.
    bool hasWhere = false, hasStore = false, hasHaving = false;
    try {
        // The catalogue is loaded once and keyed by NO, the number that COND_ITEM_NO refers to. If
        // a NO occurs twice, the later row replaces the earlier one.
        QHash<int, Item> catalogue;
        {
            Ado::Recordset it = cn.Query(QStringLiteral("SELECT * FROM CCNDITEM;"));
            for (; !it.Eof(); it.MoveNext()) {
                Item item;
                item.itemNo = textOf(it.Value(QStringLiteral("ITEM_NO"))).trimmed();
                item.field = textOf(it.Value(QStringLiteral("FIELD_NM")));
                item.kind = int(valueOf(it.Value(QStringLiteral("ZOKUSEI"))));
                catalogue.insert(int(valueOf(it.Value(QStringLiteral("NO")))), item);
            }
        }
        // A row counts only if the item is set and at least one of its 16 slot flags is 1. An item
        // that is set with no slot chosen is not fetched and restricts nothing.
        QString sql = QStringLiteral("SELECT * FROM CDEFINE WHERE COND_SET_FLG = 1 and (");
        for (int n = 1; n <= 16; ++n)
            sql += (n > 1 ? QStringLiteral(" OR ") : QString()) + slot("COND_FLG_", n) + QStringLiteral(" = 1");
        sql += QStringLiteral(") ORDER BY COND_ITEM_NO;");
        Ado::Recordset rs = cn.Query(sql);
        // The master-definition reader is made by its name before the first
        // row: a reader that cannot be made ends the pass.
        const auto definitions = Outside::CreateNamed<Outside::MasterLibC6>(QStringLiteral("MasterLib.MasterLibC6"));
        definitions->setConnection(&cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto found = catalogue.constFind(int(valueOf(rs.Value(QStringLiteral("COND_ITEM_NO")))));
            if (found == catalogue.cend()) continue;
            const Item& item = *found;
            const QString& f = item.field;
            // prs_CreateSQLparam16 reads this width from the member, so it has to be set for every
            // row before the dispatch; otherwise the previous item's width would still apply.
            prlg_Keta = codeWidth(f);
            const int scale = scaledFields().contains(f) ? 100 : 1;
            int kind = item.kind;
            if (scale == 1 && !item.itemNo.isEmpty()) {
                // An item number that is not numeric ends the whole pass with a type mismatch,
                // reported under the name of this method.
                if (!Common::IsNumeric(item.itemNo))
                    throw Platform::ComError(Platform::errTypeMismatch, QStringLiteral("型が一致しません。"),
                                             QStringLiteral("CondView.prs_CreateSQL"));
                // Only item numbers 13 to 28 are looked up. GetDEFINE has to come first, and its
                // result 0 lets H_ZOKUSEI be read. Item 15 with attribute 5, for example, is
                // handled as kind 1, a date, whatever its catalogue kind says.
                const double no = Common::Val(item.itemNo);
                // An item defined in the master takes its attribute from
                // there; one the master does not know keeps its catalogue
                // kind, so its condition still holds.
                if (no >= 13 && no <= 28 && definitions->GetDEFINE(int(no)) == 0)
                    kind = prf_CnvZokusei(definitions->H_ZOKUSEI());
            }
            // The field is written into the view as it stands: it must name
            // something the views can see. The code-flag items name a family
            // of columns, checked one by one as they are written.
            if (kind >= 1 && kind <= 13 && kind != 10 && kind != 8 && kind != 11 && kind != 12 && !KnownField(f))
                refuseField(f);
            switch (kind) {
            // Not wrapped in builder(), unlike the other kinds: each range inside it is guarded by
            // prs_CreateSQLparamDT_Fld, and an error raised elsewhere in it is reported as
            // prs_CreateSQL.
            case 1: prs_CreateSQLparamDT_Normal(rs, f, hasWhere, prst_WhereSQL); break;
            case 2:
                builder(cn.errors(), "CondView.prs_CreateSQLparamDT_Birth",
                        [&] { prs_CreateSQLparamDT_Birth(rs, f, hasWhere, prst_WhereSQL); });
                break;
            case 3:
                builder(cn.errors(), "CondView.prs_CreateSQLparamCH",
                        [&] { prs_CreateSQLparamCH(rs, f, hasWhere, prst_WhereSQL); });
                break;
            case 4:
            case 5:
            case 6:
            case 7:
                // The field decides where the clause goes: the block code into the store subquery,
                // the sales total into HAVING, the rest into WHERE. Each text is passed with its
                // own flag, because the first clause in each must not begin with " AND ".
                builder(cn.errors(), "CondView.prs_CreateSQLparam16", [&] {
                    if (f == QLatin1String("MSTORE.BLOCK_CD"))
                        prs_CreateSQLparam16(rs, f, hasStore, prst_StoreSQL, scale);
                    else if (f == QLatin1String("SUM(CSALE_S_TTL)"))
                        prs_CreateSQLparam16(rs, f, hasHaving, prst_HavingSQL, scale);
                    else
                        prs_CreateSQLparam16(rs, f, hasWhere, prst_WhereSQL, scale);
                });
                break;
            case 9:
                builder(cn.errors(), "CondView.prs_CreateSQLparamUD",
                        [&] { prs_CreateSQLparamUD(rs, f, hasWhere, prst_WhereSQL); });
                break;
            case 10:
                // Kind 10 covers yes/no flag columns and is split by item number. Items 11, 29, 30
                // and 31 group their choices by a code list, item 12 holds event answers, and the
                // others are plain alternatives.
                if (item.itemNo == QLatin1String("11") || item.itemNo == QLatin1String("29")
                    || item.itemNo == QLatin1String("30") || item.itemNo == QLatin1String("31"))
                    builder(cn.errors(), "CondView.prs_CreateSQLparamFG",
                            [&] { prs_CreateSQLparamFG(cn, rs, f, hasWhere, prst_WhereSQL, item.itemNo.toInt()); });
                else if (item.itemNo == QLatin1String("12"))
                    builder(cn.errors(), "CondView.prs_CreateSQLparamFG_Event",
                            [&] { prs_CreateSQLparamFG_Event(rs, f, hasWhere, prst_WhereSQL); });
                else
                    builder(cn.errors(), "CondView.prs_CreateSQLparamFG2",
                            [&] { prs_CreateSQLparamFG2(rs, f, hasWhere, prst_WhereSQL); });
                break;
            case 13:
                builder(cn.errors(), "CondView.prs_CreateSQLparam16STR",
                        [&] { prs_CreateSQLparam16STR(rs, f, hasWhere, prst_WhereSQL); });
                break;
            case 0:
            case 8:
            case 11:
            case 12:
                break;   // these kinds give no view condition
            default:
                // A condition that cannot be written as a clause would let the
                // views list customers it excludes: refuse the rebuild.
                throw Refused{QStringLiteral("kind ") + QString::number(kind)};
            }
        }
    } catch (const Platform::ComError& e) {
        report("10005", &e, cn.errors(), "CondView.prs_CreateSQL");
        return false;
    } catch (const Refused& r) {
        qWarning().noquote() << "CondView: prs_CreateSQL refused" << r.what;
        report("10005", nullptr, cn.errors(), "CondView.prs_CreateSQL");
        return false;
    } catch (const ReportedByBuilder&) {
        // The box has been shown by the builder, so only the result is passed on.
        return false;
    }
    return true;
}

void CondViewC1::prs_CreateSQLparamDT_Fld(const QString& from, const QString& to, const QString& x, QString& acc)
{
    builder(prcn_Con ? prcn_Con->errors() : Ado::Errors(), "CondView.prs_CreateSQLparamDT_Fld",
            [&] { rangeGroup(from, to, x, acc); });
}

// One range group: what prs_CreateSQLparamDT_Fld appends.
void CondViewC1::rangeGroup(const QString& from, const QString& to, const QString& x, QString& acc)
{
    // Appends x >= from, x <= to, or both in one pair of brackets; an empty end leaves that side
    // open, and two empty ends write nothing. prb_Range says whether something precedes the group.
    // The calling builder loads it from its own flag and copies it back, so consecutive groups are
    // joined by " AND ". With from "20240101" alone the group is ( x >= 20240101 ), the date being
    // quoted.
    const bool hasFrom = Common::LenB(from) >= 1, hasTo = Common::LenB(to) >= 1;
    if (!hasFrom && !hasTo) return;
    QString w = prb_Range ? QStringLiteral(" AND ") : QString();
    bool open = false;
    if (hasFrom) {
        w += QStringLiteral(" ( ") + x + QStringLiteral(" >= ") + Sql::Text(from) + u' ';
        open = true;
    }
    if (hasTo) {
        w += (open ? QStringLiteral(" AND ") : QStringLiteral(" ( ")) + x + QStringLiteral(" <= ") + Sql::Text(to)
             + QStringLiteral(") ");
        open = true;
    } else if (open) {
        // With no upper bound, the bracket opened by the lower bound still has to be closed.
        w += QStringLiteral(" ) ");
    }
    if (open) prb_Range = true;
    acc += w;
}

// Slots work in pairs, from and to: 1 and 2 the whole date, 3 and 4 the year, 5 and 6 the month, 7
// and 8 the day. All given ranges must hold. The slot flags are not looked at; a value that is not
// Null counts as given.
void CondViewC1::prs_CreateSQLparamDT_Normal(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc)
{
    prb_Range = has;
    // In this form each part has a fixed place and width: 20240315 gives 2024, 03 and 15. That is
    // why text comparison orders correctly and why a stored month 3 is first padded to 03.
    const QString ymd = dateText(f, 112);
    prs_CreateSQLparamDT_Fld(slotText(rs, 1), slotText(rs, 2), ymd, acc);
    prs_CreateSQLparamDT_Fld(slotText(rs, 3), slotText(rs, 4), QStringLiteral("LEFT(") + ymd + QStringLiteral(",4)"), acc);
    prs_CreateSQLparamDT_Fld(twoDigits(slotText(rs, 5)), twoDigits(slotText(rs, 6)),
                             QStringLiteral("SUBSTRING(") + ymd + QStringLiteral(",5,2)"), acc);
    prs_CreateSQLparamDT_Fld(twoDigits(slotText(rs, 7)), twoDigits(slotText(rs, 8)),
                             QStringLiteral("RIGHT(") + ymd + QStringLiteral(",2)"), acc);
    if (prb_Range) has = true;
}

// Works like prs_CreateSQLparamDT_Normal with more pairs: 1 and 2 the whole date, 3 and 4 the
// year, 5 and 6 month with day, 7 and 8 the month, 9 and 10 the day. Slots 11 and 12 hold the
// youngest and the oldest age.
void CondViewC1::prs_CreateSQLparamDT_Birth(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc)
{
    prb_Range = has;
    const QString ymd = dateText(f, 111);
    // A month and day stored as a number has lost its leading zero: 315 becomes 0315 and then
    // 03/15, the shape of characters 6 to 10 of yyyy/mm/dd.
    const auto monthDay = [](const QString& v) {
        if (Common::LenB(v) < 1) return QString();
        const QString mmdd = Common::RightB(u'0' + v, 4);
        return Common::LeftB(mmdd, 2) + u'/' + Common::RightB(mmdd, 2);
    };
    // Here the column itself is compared, not its text, so the stored digits are first turned into
    // a date with slashes.
    prs_CreateSQLparamDT_Fld(pufDt2Dt(slotText(rs, 1)), pufDt2Dt(slotText(rs, 2)), f, acc);
    prs_CreateSQLparamDT_Fld(Common::LeftB(slotText(rs, 3), 4), Common::LeftB(slotText(rs, 4), 4),
                             QStringLiteral("LEFT(") + ymd + QStringLiteral(",4)"), acc);
    prs_CreateSQLparamDT_Fld(monthDay(slotText(rs, 5)), monthDay(slotText(rs, 6)),
                             QStringLiteral("SUBSTRING(") + ymd + QStringLiteral(",6,5)"), acc);
    prs_CreateSQLparamDT_Fld(twoDigits(slotText(rs, 7)), twoDigits(slotText(rs, 8)),
                             QStringLiteral("SUBSTRING(") + ymd + QStringLiteral(",6,2)"), acc);
    prs_CreateSQLparamDT_Fld(twoDigits(slotText(rs, 9)), twoDigits(slotText(rs, 10)),
                             QStringLiteral("RIGHT(") + ymd + QStringLiteral(",2)"), acc);
    // Ages on the day of the rebuild, both ends included: the oldest age
    // gives the earliest birth date, the youngest the latest.
    const QDate today = Common::Clock::Today();
    const QString oldest = slotText(rs, 12), youngest = slotText(rs, 11);
    // With ages 20 to 29 on 2024/06/10, the oldest bound goes back 30 years and forward one day to
    // 1994/06/11, as someone born on 1994/06/10 is already 30. The youngest bound is 2004/06/10,
    // the birth date of someone turning 20 that day. An age that is not given leaves its side
    // open.
    const QString from = Common::IsNumeric(oldest) ? Common::SlashDate(ageBound(today, oldest, 1).addDays(1)) : QString();
    const QString to = Common::IsNumeric(youngest) ? Common::SlashDate(ageBound(today, youngest, 0)) : QString();
    prs_CreateSQLparamDT_Fld(from, to, f, acc);
    if (prb_Range) has = true;
}

QDate CondViewC1::ageBound(const QDate& today, const QString& age, int more)
{
    // The bound is a birth date a date column holds (years 1753 to 9999).
    // A stored age that puts it outside, or that no whole number holds,
    // cannot be written as a clause: the rebuild is refused rather than the
    // date worked out from a value past the arithmetic's range.
    const double years = valueOf(age);
    // The date starts out invalid, so an age of 10000 or more skips the calculation and falls into
    // the refusal below. The size test must come before the conversion to int, which is undefined
    // for a value int cannot hold. Fractions are cut off: 29.9 counts as 29.
    QDate bound;
    if (std::fabs(years) < 10000) bound = today.addYears(-(int(years) + more));
    if (!bound.isValid() || bound.year() < 1753 || bound.year() > 9999)
        throw Refused{QStringLiteral("age ") + age};
    return bound;
}

// Writes a single-choice condition from slot 1. A flag of 0 or Null, or an empty value, writes
// nothing.
void CondViewC1::prs_CreateSQLparamCH(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc)
{
    if (valueOf(rs.Value(QStringLiteral("COND_FLG_1"))) == 0) return;
    const QString w = has ? QStringLiteral(" AND ") : QString();
    if (textOf(rs.Value(QStringLiteral("COND_COND_1"))).isEmpty()) return;
    const QString v = number(rs, 1);
    QString clause;
    // This field is tested for being filled instead of for a value: 1 asks for a value other than
    // Null and 0, 2 asks for Null or 0. Any other choice gives no clause.
    if (f == QLatin1String("CUBS_YOBI3")) {
        if (v == QLatin1String("1"))
            clause = w + QStringLiteral(" ( ") + f + QStringLiteral(" IS NOT NULL AND ") + f + QStringLiteral(" <> 0 ) ");
        else if (v == QLatin1String("2"))
            clause = w + QStringLiteral(" ( ") + f + QStringLiteral(" IS NULL OR ") + f + QStringLiteral(" = 0 ) ");
    } else {
        clause = w + QStringLiteral(" ( ") + f + QStringLiteral(" = ") + v + QStringLiteral(" ) ");
    }
    if (clause.isEmpty()) return;
    // The DM clause is kept apart because only the first view uses it. The caller's flag stays as
    // it was, since nothing was added to its text; setting it would make the next clause start
    // with a stray " AND ".
    if (f == QLatin1String("CUBS_DM_FLG")) {
        prst_DMSQL = clause;
        return;
    }
    acc += clause;
    has = true;
}

// Writes a numeric range with slot 1 as the lower and slot 2 as the upper bound. The flags are not
// read: a bound of 0 or Null counts as not given, so 0 and 500 give only f <= 500.
void CondViewC1::prs_CreateSQLparamUD(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc)
{
    QString w = has ? QStringLiteral(" AND ") : QString();
    bool open = false;
    if (valueOf(rs.Value(QStringLiteral("COND_COND_1"))) != 0) {
        w += QStringLiteral(" ( ") + f + QStringLiteral(" >= ") + number(rs, 1);
        open = true;
    }
    if (valueOf(rs.Value(QStringLiteral("COND_COND_2"))) != 0) {
        w += (open ? QStringLiteral(" AND ") : QStringLiteral(" ( ")) + f + QStringLiteral(" <= ") + number(rs, 2)
             + QStringLiteral(" ) ");
        open = true;
    } else if (open) {
        w += QStringLiteral(" ) ");
    }
    if (!open) return;
    acc += w;
    has = true;
}

// Slots 1 to 6 form three ranges, lower bound in the odd slot and upper in the even one; slots 7
// to 16 are single values. All of them are alternatives joined by OR, and the bracketed whole is
// joined to the earlier conditions by AND.
void CondViewC1::prs_CreateSQLparam16(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc, int scale)
{
    const bool code = prlg_Keta > 0;
    // A slot's value through single precision, divided by the scale; a code
    // with its fixed number of digits.
    const auto value = [&](int n) {
        // Single precision holds whole numbers exactly up to 16777216, so even the widest code,
        // with seven digits, passes through unchanged. With width 4 a stored 12 is written as
        // 0012.
        const float x = float(valueOf(rs.Value(slot("COND_COND_", n)))) / float(scale);
        return code ? Sql::Text(Common::Format(x, QString(prlg_Keta, u'0')))
                    : Sql::Number(Common::GeneralNumberSingle(x));
    };
    // Closes the bracket that its caller opened in front of the field; spaced changes only the
    // blank after a code.
    const auto compare = [&](const char* op, int n, bool spaced) {
        return QString::fromLatin1(op) + value(n) + (code ? (spaced ? QStringLiteral(") ") : QStringLiteral(")"))
                                                          : QStringLiteral(" ) "));
    };
    QString part;
    bool any = false;
    for (int i = 1; i <= 5; i += 2) {
        // Tells the even slot whether its lower bound was written. If so, the upper bound joins by
        // AND, which SQL binds tighter than OR, so the pair stays one alternative without brackets
        // of its own. An upper bound alone becomes a separate alternative.
        bool open = false;
        if (selected(rs, i)) {
            if (!part.isEmpty()) part += QStringLiteral(" OR ");
            part += QStringLiteral(" (") + f + compare(" >= ", i, false);
            open = any = true;
        }
        if (selected(rs, i + 1)) {
            if (open) {
                part += QStringLiteral(" AND (") + f + compare(" <= ", i + 1, true);
            } else {
                if (!part.isEmpty()) part += QStringLiteral(" OR ");
                part += QStringLiteral(" ( ") + f + compare(" <= ", i + 1, true);
            }
            any = true;
        }
    }
    for (int i = 7; i <= 16; ++i) {
        if (!selected(rs, i)) continue;
        if (!part.isEmpty()) part += QStringLiteral(" OR ");
        part += QStringLiteral(" ( ") + f + compare(" = ", i, true);
        any = true;
    }
    if (!part.isEmpty()) acc += (has ? QStringLiteral(" AND ( ") : QStringLiteral(" ( ")) + part + QStringLiteral(" ) ");
    if (any) has = true;
}

// Uses the slot layout of prs_CreateSQLparam16 on the COND_COND_STR columns: three ranges, then
// ten single values, joined by OR. Texts are compared as stored, with neither scaling nor padding.
void CondViewC1::prs_CreateSQLparam16STR(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc)
{
    const auto text = [&](int n) { return textOf(rs.Value(slot("COND_COND_STR", n))); };
    QString part;
    bool any = false;
    for (int i = 1; i <= 5; i += 2) {
        bool open = false;
        if (selected(rs, i)) {
            if (!part.isEmpty()) part += QStringLiteral(" OR ");
            part += QStringLiteral(" (") + f + QStringLiteral(" >= ") + Sql::Text(text(i)) + QStringLiteral(" ) ");
            open = any = true;
        }
        if (selected(rs, i + 1)) {
            if (open) {
                part += QStringLiteral(" AND (") + f + QStringLiteral(" <= ") + Sql::Text(text(i + 1)) + QStringLiteral(" ) ");
            } else {
                if (!part.isEmpty()) part += QStringLiteral(" OR ");
                part += QStringLiteral(" ( ") + f + QStringLiteral(" <= ") + Sql::Text(text(i + 1)) + QStringLiteral(" ) ");
            }
            any = true;
        }
    }
    for (int i = 7; i <= 16; ++i) {
        if (!selected(rs, i)) continue;
        if (!part.isEmpty()) part += QStringLiteral(" OR ");
        const QString v = text(i);
        // Only a single value containing "%" becomes a LIKE pattern: "ABC%" finds everything that
        // starts with ABC. A value without it is compared by "=", so its "_" and "[" need no
        // brackets.
        part += v.contains(u'%') ? QStringLiteral(" ( ") + f + QStringLiteral(" LIKE ") + Sql::Text(likePattern(v)) + QStringLiteral(" ) ")
                                 : QStringLiteral(" ( ") + f + QStringLiteral(" = ") + Sql::Text(v) + QStringLiteral(" ) ");
        any = true;
    }
    if (!part.isEmpty()) acc += (has ? QStringLiteral(" AND ( ") : QStringLiteral(" ( ")) + part + QStringLiteral(" ) ");
    if (any) has = true;
}

namespace {

// The flag column of code n of an item, checked against the schema.
QString flagColumn(const QString& f, int n, bool listEleven)
{
    // Item 11 names its columns differently: for a field ABC, code 3 is ABC3_FLG there and ABC_3
    // elsewhere. Kind 10 is exempt from the field check in prs_CreateSQL, so an unknown column is
    // refused here.
    const QString c = listEleven ? f + QString::number(n) + QStringLiteral("_FLG") : f + u'_' + QString::number(n);
    if (!KnownField(c)) refuseField(c);
    return c;
}

} // namespace

void CondViewC1::prs_CreateSQLparamFG(Ado::Connection& cn, const Ado::Recordset& rs, const QString& f, bool& has,
                                      QString& acc, int listNo)
{
    // The codes in use are the named entries of the code list; each code
    // that is not in use starts a group, and the codes in use after it join
    // that group. Choices within a group are alternatives; every group holds.
    bool inUse[17] = {};
    {
        Ado::Recordset codes = cn.Query(QStringLiteral("Select D_DETAIL_NO, D_DETAIL_NM From MITEMDTL Where D_ITEM_NO = ")
                                        + Sql::Integer(listNo) + QStringLiteral(" Order By D_DETAIL_NO"));
        // The row set moves on only when its row matches i, which relies on the ascending order of
        // the query. With codes 1, 2 and 4, the row of code 4 waits while i is 3, and 3 stays
        // marked as not in use.
        for (int i = 1; i <= 16 && !codes.Eof(); ++i) {
            const QVariant no = codes.Value(QStringLiteral("D_DETAIL_NO"));
            const QVariant name = codes.Value(QStringLiteral("D_DETAIL_NM"));
            if (valueOf(no) == i && name.isValid() && !name.isNull()) {
                inUse[i] = !name.toString().trimmed().isEmpty();
                codes.MoveNext();
            }
        }
    }
    // With codes 1, 2, 4 and 5 in use, codes 1 and 2 fall into group 0; the unused 3 raises the
    // count, so 4 and 5 fall into group 1. Choosing 1, 2 and 4 then means (1 OR 2) AND (4).
    int group[17] = {};
    for (int i = 1, g = 0; i <= 16; ++i) {
        if (!inUse[i]) ++g;
        group[i] = g;
    }
    QString part;
    bool any = false;
    int last = 0;
    for (int i = 1; i <= 16; ++i) {
        if (!selected(rs, i)) continue;
        // A Null value reads as 0 here and so asks for the flag not to be set. Values other than 0
        // and 1 are passed over.
        const double v = valueOf(rs.Value(slot("COND_COND_", i)));
        if (v != 0 && v != 1) continue;
        // The first choice opens the bracket of its group. After that, last names the previously
        // chosen code, and a change of group closes one bracket and opens the next; the final one
        // is closed when the text is appended.
        if (part.isEmpty()) part = QStringLiteral("(");
        else part += group[i] == group[last] ? QStringLiteral(" OR") : QStringLiteral(") AND (");
        last = i;
        const QString c = flagColumn(f, i, listNo == 11);
        // A comparison with Null is not true in SQL, so the Null test is needed to include
        // customers whose flag was never filled in.
        part += v == 0 ? QStringLiteral(" (") + c + QStringLiteral("<>'1'") + QStringLiteral(" Or ") + c + QStringLiteral(" IS NULL)")
                       : QStringLiteral(" (") + c + QStringLiteral("='1')");
        any = true;
    }
    if (!any) return;
    acc += (has ? QStringLiteral(" AND (") : QStringLiteral("(")) + part + QStringLiteral(") )");
    has = true;
}

// Writes flag choices without code groups: any one of them is enough. Unlike prs_CreateSQLparamFG,
// it skips a slot whose value is Null instead of reading it as 0.
void CondViewC1::prs_CreateSQLparamFG2(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc)
{
    QString part;
    for (int i = 1; i <= 16; ++i) {
        const QVariant flag = rs.Value(slot("COND_FLG_", i)), raw = rs.Value(slot("COND_COND_", i));
        if (!flag.isValid() || flag.isNull() || valueOf(flag) != 1 || !raw.isValid() || raw.isNull()) continue;
        const double v = valueOf(raw);
        if (v != 0 && v != 1) continue;
        const QString c = flagColumn(f, i, false);
        if (!part.isEmpty()) part += QStringLiteral(" OR ");
        part += v == 0 ? QStringLiteral(" ( ") + c + QStringLiteral(" <> '1'") + QStringLiteral(" Or ") + c + QStringLiteral(" IS NULL )")
                       : QStringLiteral(" ( ") + c + QStringLiteral(" = '1' )");
    }
    if (part.isEmpty()) return;
    acc += (has ? QStringLiteral(" AND (") : QStringLiteral("(")) + part + u')';
    has = true;
}

void CondViewC1::prs_CreateSQLparamFG_Event(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc)
{
    // Every chosen event answer must hold: 1 no answer, 2 either answer,
    // 3 answered '0', 4 answered '1'.
    QString part;
    for (int i = 1; i <= 16; ++i) {
        const QVariant flag = rs.Value(slot("COND_FLG_", i)), raw = rs.Value(slot("COND_COND_", i));
        if (!flag.isValid() || flag.isNull() || valueOf(flag) != 1 || !raw.isValid() || raw.isNull()) continue;
        const double v = valueOf(raw);
        // Each term brings the bracket that closes its condition; the opening one is written
        // together with the column. An unknown answer is skipped before its column is checked, so
        // it cannot cause a refusal.
        QString term;
        if (v == 1) term = QStringLiteral(" IS NULL )");
        else if (v == 2) term = QStringLiteral(" in ('0', '1'))");
        else if (v == 3) term = QStringLiteral(" = '0' )");
        else if (v == 4) term = QStringLiteral(" = '1' )");
        else continue;
        const QString c = flagColumn(f, i, false);
        if (!part.isEmpty()) part += QStringLiteral(" and ");
        part += QStringLiteral(" ( ") + c + term;
    }
    if (part.isEmpty()) return;
    acc += (has ? QStringLiteral(" AND (") : QStringLiteral("(")) + part + u')';
    has = true;
}

// ---------------------------------------------------------------- utilities

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The number a value holds: a number as it is, a text when it is numeric,
// True as -1; nothing for Null and anything else.
std::optional<double> numberOf(const QVariant& v, bool trim)
{
    if (isNull(v)) return std::nullopt;
    switch (v.typeId()) {
    // True counts as -1, as in Visual Basic, where a plain conversion would give 1.
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::QString: {
        // puf_Int and puf_Lng pass text on untrimmed; the other callers have blanks round the
        // number removed first.
        const QString text = trim ? v.toString().trimmed() : v.toString();
        return Common::NumericValue(text);
    }
    default: return std::nullopt;
    }
}

} // namespace

// Code 128 turns text into Shift-JIS bytes and 64 turns such bytes back into text; other codes go
// to the general conversion. A conversion that is no number counts as 0, and a Null text stays
// Null.
QVariant CondViewC1::puf_AnsiStrConv(const QVariant& StrArg, const QVariant& conversion)
{
    if (isNull(StrArg)) return {};
    const long code = long(numberOf(conversion, true).value_or(0));
    if (code == 128) return Common::ToSjis(StrArg.toString());
    if (code == 64) {
        // A text given for code 64 is taken as one byte per character, which works only for
        // characters up to 0xFF.
        const QByteArray bytes =
            StrArg.typeId() == QMetaType::QByteArray ? StrArg.toByteArray() : StrArg.toString().toLatin1();
        return Common::FromSjis(bytes);
    }
    return Common::StrConv(StrArg.toString(), int(code));
}

long CondViewC1::puf_AnsiLenB(const QString& StrArg) { return Common::LenB(StrArg); }

// Positions count from 1, and a start below 1 gives an empty text. A missing length is passed on
// as -1, so a negative one is raised to 0 to keep the two apart.
QString CondViewC1::puf_AnsiMidB(const QString& StrArg, long start, std::optional<long> bytes)
{
    if (start < 1) return {};
    return Common::MidB(StrArg, int(start), bytes ? int(std::max(0L, *bytes)) : -1);
}

QString CondViewC1::puf_AnsiLeftB(const QString& StrArg, long bytes)
{
    return Common::LeftB(StrArg, int(std::max(0L, bytes)));
}

QString CondViewC1::puf_AnsiRightB(const QString& StrArg, long bytes)
{
    return Common::RightB(StrArg, int(std::max(0L, bytes)));
}

// Takes two forms of call. If a holds a number, it is the start and b is searched for c; otherwise
// a is searched for b from byte 1 and c is ignored. A numeric text such as "123" as the first
// argument therefore counts as a start, not as the text to search.
int CondViewC1::puf_AnsiInStrB(const QVariant& a, const QVariant& b, const QVariant& c)
{
    const std::optional<double> start = numberOf(a, true);
    if (!start) return Common::InStrB(puf_Str(a), puf_Str(b), 1);
    // The start as the byte it names.
    if (*start < 1) return 0;
    return Common::InStrB(puf_Str(b), puf_Str(c), int(*start));
}

// Gives 0 for Null, for text that is not numeric and for a number too large for 16 bits, so 40000
// gives 0. A caller cannot tell these from a real 0.
qint16 CondViewC1::puf_Int(const QVariant& hvNum)
{
    const std::optional<double> v = numberOf(hvNum, false);
    if (!v) return 0;
    try {
        return Common::CInt(*v);
    } catch (const Common::ValueError&) {
        return 0;
    }
}

// Follows puf_Int with the 32-bit range, so 40000 is kept.
qint32 CondViewC1::puf_Lng(const QVariant& hvNum)
{
    const std::optional<double> v = numberOf(hvNum, false);
    if (!v) return 0;
    try {
        return Common::CLng(*v);
    } catch (const Common::ValueError&) {
        return 0;
    }
}

double CondViewC1::puf_Dbl(const QVariant& hvDbl) { return numberOf(hvDbl, true).value_or(0); }

// Null and values with no text form give an empty text. A double goes through the runtime's number
// format, other types through Qt's own conversion.
QString CondViewC1::puf_Str(const QVariant& hvStr)
{
    if (isNull(hvStr)) return {};
    if (hvStr.typeId() == QMetaType::Double) return Common::Format(hvStr.toDouble(), QString());
    return hvStr.canConvert<QString>() ? hvStr.toString() : QString();
}

// Gives the date that many years before today: an age of 30 on 2024/06/10 gives 1994/06/10. An age
// outside 1 to 9999 gives an empty text where ageBound would refuse the rebuild.
QString CondViewC1::pufAge2BD(long hlgAge)
{
    if (hlgAge <= 0 || hlgAge > 9999) return {};
    // A date before the year 100 is none the calendar holds.
    const QDate d = Common::Clock::Today().addYears(-int(hlgAge));
    return d.year() < 100 ? QString() : Common::SlashDate(d);
}

QString CondViewC1::pufDt2Dt(const QString& hstDate)
{
    if (hstDate.isEmpty()) return {};
    // The pattern puts slashes into eight digits, 19940611 becoming 1994/06/11. A result that is
    // no date gives an empty text.
    const QString slashed = Common::Format(hstDate, QStringLiteral("@@@@/@@/@@"));
    if (!Common::IsDate(slashed)) return {};
    const auto d = Common::ParseDateText(slashed);
    return d ? Common::SlashDate(*d) : QString();
}

} // namespace CondViewLib
