/*
 * Builds the SQL statements that save one customer and runs them on the caller's connection. The
 * builders turn their data into literals and append statements to a queue, testing on the writer's
 * own connection whether a row exists where needed. Execute deletes the customer's old history
 * rows and runs the queue in order; DelExecute marks the base row deleted and runs the queue.
 * Initialize must come before each new customer, because it alone empties the queue and clears the
 * mark of a failed builder, which blocks both runs. No transaction is opened here, so the caller
 * must hold one.
 */
#include "CustUpdateC3.h"

#include "Ado.h"
#include "Columns.h"
#include "ErrorReport.h"
#include "MessageCatalogue.h"
#include "OwnConnection.h"
#include "ComError.h"
#include "CreateNamed.h"
#include "NumericText.h"
#include "Render.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TableCatalogue.h"
#include "Trim.h"
#include "Support.h"

#include <cstring>

namespace CustUpdateLib {

using namespace Render;

namespace {

// Writes texts one after the other into a text made at its final size.
class Writer {
public:
    explicit Writer(qsizetype size) : m_text(size, Qt::Uninitialized), m_at(m_text.data()) {}
    // Nothing checks the room left: the size given to the constructor must count every character
    // put, or the copy runs past the end of the text.
    void put(QStringView part)
    {
        std::memcpy(static_cast<void*>(m_at), part.data(), size_t(part.size()) * sizeof(QChar));
        m_at += part.size();
    }
    void put(QChar c) { *m_at++ = c; }
    // Must be called last and once, since the text is moved out. The assertion catches a wrong
    // count in debug builds; too large a size would otherwise leave uninitialized characters at
    // the end.
    QString done()
    {
        Q_ASSERT(m_at == m_text.constData() + m_text.size());
        return std::move(m_text);
    }

private:
    // Declared before m_at, because members are initialized in this order and m_at takes its
    // address from the finished text.
    QString m_text;
    QChar* m_at;
};

// The values joined by "," after head, and tail.
QString joined(const QString& head, const QStringList& values, QStringView tail)
{
    // n values need n - 1 commas, and an empty list must not count -1. Three values of 2, 4 and 1
    // characters add 2 + 7 = 9 to the head and tail.
    qsizetype size = head.size() + (values.isEmpty() ? 0 : values.size() - 1) + tail.size();
    for (const QString& v : values)
        size += v.size();
    Writer sql(size);
    sql.put(head);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            sql.put(QLatin1Char(','));
        sql.put(values.at(i));
    }
    sql.put(tail);
    return sql.done();
}

// "Insert Into T(c1,c2,...) Values ( v1,v2,...)" for one table's column
// list; the part before the values is made once per table.
class InsertInto {
public:
    InsertInto(const char* table, const QStringList& columns)
        : m_table(QLatin1String(table)), m_count(columns.size()),
          m_head(QStringLiteral("Insert Into ") + m_table + QLatin1Char('(') + columns.join(QLatin1Char(','))
                 + QStringLiteral(") Values ( "))
    {
    }

    // The values are given by position: one too few or too many would write
    // a column's value into its neighbour.
    void check(const QStringList& values) const
    {
        if (values.size() != m_count)
            throw Platform::ComError(Platform::errInvalidArgument,
                                     QStringLiteral("%1: %2 values for %3 columns").arg(m_table).arg(values.size()).arg(m_count),
                                     QStringLiteral("CustUpdateC3"));
    }

    QString operator()(const QStringList& values) const
    {
        check(values);
        return joined(m_head, values, u")");
    }

private:
    QString m_table;
    qsizetype m_count;
    QString m_head;
};

// The telephone search key: the last four characters of the trimmed home
// telephone when they are a number not below 0.
QString telKey(const QString& homeTel)
{
    // "03-1234-5678" gives '5678'. "123" is too short, "12-3" is not a number and "1-234" ends in
    // the negative "-234", so these three give Null.
    const QString last = Common::Trim(homeTel).right(4);
    const auto value = Common::CanonicalNumber(last);
    if (last.size() == 4 && value && !value->startsWith(QLatin1Char('-')))
        return Ado::Sql::Text(last);
    return Ado::Sql::Null();
}

// The birthday's month and day as "MMDD", unquoted: 0305 for 5 March (the
// column is a number; the leading zero is part of the text only).
QString birthMonthDay(const QString& birthday)
{
    if (!Common::IsDate(birthday))
        return Ado::Sql::Null();
    const auto date = Common::ParseDateText(birthday);
    // Month times 100 plus day: 23 November is 11 * 100 + 23 = 1123 and needs no padding, while
    // months below 10 get one zero. A text that is no date gives Null.
    return date ? Ado::Sql::Integer(date->month() * 100 + date->day()).rightJustified(4, QLatin1Char('0'))
                : Ado::Sql::Null();
}

// How the base row writes each column of its list.
enum class BaseRule {
    // Derived by the writer.
    UniqueKey, FamilyKey, FamilyKbn, FamilyCnt, TelKey, DataFlg, BirthMD, LyraLink, Stamp, TranseFlg,
    // The customer object's value, by a rendering rule (Render.h).
    Key, Store, Code, Text, Untrimmed, Kept, Number, Whole, Date,
};

// The positions stay -1 only until baseColumns has looked them up; a column that is missing raises
// there, so a reader of the finished table can use them as they are.
struct BaseColumns {
    QList<BaseRule> rules;   // by position in Columns::CBASE()
    // The columns the derived ones read.
    qsizetype familyKbn = -1, homeTel = -1, birthday = -1, lyraKey = -1;
};

// The rule of every CBASE column: by the type the catalogue declares (text
// as trimmed text, dates as dates, the customer's keys as keys, numbers
// canonically), but for the columns named here. A name that is not a
// column of the list raises at the first save.
const BaseColumns& baseColumns()
{
    // Worked out on the first call and shared by all writers after it. If the lambda raises, the
    // static stays unset and the next call tries again, so a wrong column name fails each save and
    // not just the first.
    static const BaseColumns columns = [] {
        const QStringList& names = Columns::CBASE();
        const ShopSchema::TableDef& table = ShopSchema::Table(QStringLiteral("CBASE"));
        BaseColumns c;
        // First every column gets a rule by its type, so that rules has one entry per column in
        // the list's order; the calls of rule() below then replace single entries and must follow
        // this loop.
        for (const QString& name : names) {
            const QString type = table.Find(name)->type;
            if (type == QLatin1String("varchar") || type == QLatin1String("nvarchar"))
                c.rules << BaseRule::Text;
            else if (type == QLatin1String("datetime"))
                c.rules << BaseRule::Date;
            else if (type == QLatin1String("bigint"))
                c.rules << BaseRule::Key;
            else
                c.rules << BaseRule::Number;
        }
        // Raises rather than handing back -1, which would be used as an index into the rules.
        const auto at = [&](const char* column) {
            const qsizetype i = names.indexOf(QLatin1String(column));
            if (i < 0)
                throw Platform::ComError(Platform::errInvalidArgument,
                                         QStringLiteral("The customer writer writes no CBASE column \"%1\"")
                                             .arg(QLatin1String(column)),
                                         QStringLiteral("CustUpdateC3"));
            return i;
        };
        const auto rule = [&](const char* column, BaseRule r) { c.rules[at(column)] = r; };
        rule("CUBS_UNIQUE_KEY", BaseRule::UniqueKey);
        // A member of a family writes its representative's key, anyone else
        // its own key and kind 1.
        rule("CUBS_FAMILY_KEY", BaseRule::FamilyKey);
        rule("CUBS_FAMILY_KBN", BaseRule::FamilyKbn);
        rule("CUBS_FAMILY_CNT", BaseRule::FamilyCnt);
        // A number column written as text, as the exchange has always sent it.
        rule("CUBS_FAMILY_CD", BaseRule::Text);
        // The search keys derived from the telephone and the birthday.
        rule("CUBS_TELKEY", BaseRule::TelKey);
        rule("CUBS_BIRTH_MD", BaseRule::BirthMD);
        rule("CUBS_DATA_FLG", BaseRule::DataFlg);
        // Does not use its own value: the link is "1" when CUBS_LYRA_KEY is filled and Null when
        // it is blank.
        rule("CUBS_LYRA_LINK", BaseRule::LyraLink);
        rule("CUBS_UPD_DATE", BaseRule::Stamp);
        rule("CUBS_TRANSE_FLG", BaseRule::TranseFlg);
        rule("CUBS_STORE_NO", BaseRule::Store);
        // Codes whose leading zeros matter.
        rule("CUBS_INQ_NO", BaseRule::Code);
        rule("CUBS_CUSTOMER_NO", BaseRule::Code);
        // The record number keeps its blanks; the telephones their leading ones.
        rule("CUBS_KARUTE_NO", BaseRule::Kept);
        rule("CUBS_HOME_TEL", BaseRule::Untrimmed);
        rule("CUBS_CARRY_TEL", BaseRule::Untrimmed);
        rule("CUBS_CONNECT_TEL", BaseRule::Untrimmed);
        // Free items and the eyeglass, contact-lens and other-goods totals
        // are whole numbers; the hearing-aid total is written as any number.
        for (const QString& free : ShopSchema::Numbered(QStringLiteral("CBASE"), QStringLiteral("CUBS_FREE_#")))
            c.rules[at(free.toLatin1().constData())] = BaseRule::Whole;
        rule("CUBS_GL_AMT_SUM", BaseRule::Whole);
        rule("CUBS_CL_AMT_SUM", BaseRule::Whole);
        rule("CUBS_OTH_AMT_SUM", BaseRule::Whole);
        c.familyKbn = at("CUBS_FAMILY_KBN");
        c.homeTel = at("CUBS_HOME_TEL");
        c.birthday = at("CUBS_BIRTH_DT");
        c.lyraKey = at("CUBS_LYRA_KEY");
        return c;
    }();
    return columns;
}

} // namespace

// Two connections with different work: dbCon gets the writes, own gets the reads. Anything asked
// on own is outside a transaction the caller holds on dbCon.
struct CustUpdateC3::Private {
    Ado::Connection* dbCon = nullptr;
    std::unique_ptr<Ado::Connection> own;
    // The common services made by their name as the writer is made; every
    // report of the writer goes through them.
    std::shared_ptr<SysCommon::SysCommonC1> sysCommon;
    std::optional<QStringList> queue;
    long status = emDbError;
    QString statusText;
    bool createMenteTRN = true;
    // Read by SetBaseData when it builds, so it has to be set before that call. 0 forces an
    // insert; any other value leaves the choice to the existence test.
    long syoriKBN = 1;
    // A builder failed since the last Initialize: the queue is not the
    // whole customer, so Execute must not run it.
    bool builderFailed = false;
    std::function<void(const QString&)> trace;

    QStringList& list()
    {
        if (!queue)
            queue.emplace();
        return *queue;
    }

    void traced(const QString& sql) const
    {
        if (trace)
            trace(sql);
    }

    // Without its own connection no existence test can run. The clerk reads
    // why under the write failure: that the database cannot be reached and,
    // when a setting is missing, which one.
    Ado::Connection& ownConnection()
    {
        if (!own) {
            QString text = SysCommon::MessageCatalogue::Instance().Text(QStringLiteral("11004"));
            if (!statusText.isEmpty())
                text += QLatin1Char('\n') + statusText;
            throw Platform::ComError(Platform::errObjectRequired, text, QStringLiteral("CustUpdateC3"));
        }
        return *own;
    }

    // Turns a forgotten setDBCon into an error with a text before anything is sent, instead of a
    // null reference.
    Ado::Connection& callerConnection()
    {
        if (!dbCon)
            throw Platform::ComError(Platform::errObjectRequired, Platform::ObjectRequiredText(),
                                     QStringLiteral("CustUpdateC3"));
        return *dbCon;
    }

    // The statement has to name its result CNT. A missing result row counts as 0, which leads the
    // callers to an insert.
    long count(const QString& sql)
    {
        Ado::Connection& cn = ownConnection();
        traced(sql);
        Ado::Recordset rs = cn.Query(sql);
        return rs.Eof() ? 0 : rs.Value(QStringLiteral("CNT")).toLongLong();
    }

    // Runs a builder; a failure is reported with message 11015 and the error
    // list of the own connection (or of DBCon), and answers -1.
    template <typename Build>
    long build(const char* source, bool callerErrors, Build&& body)
    {
        // Every exception of the body ends here, and the builder answers -1. Later builders can
        // still add to the queue after a failure, but Execute and DelExecute refuse it until
        // Initialize is called.
        try {
            body();
            return 0;
        } catch (...) {
            builderFailed = true;
            Ado::Connection* cn = callerErrors ? dbCon : own.get();
            detail::ReportCurrentError(QStringLiteral("11015"), cn,
                                       QStringLiteral("CustUpdateC3.") + QLatin1String(source), sysCommon.get());
            return -1;
        }
    }

    // Traced before it is sent, so when a run breaks off the last text in the trace is the one
    // that failed. The statement that locks the base row in Execute goes round this method and is
    // not traced.
    void run(Ado::Connection& cn, const QString& sql)
    {
        traced(sql);
        cn.Execute(sql);
    }
};

CustUpdateC3::CustUpdateC3()
    : d(std::make_unique<Private>())
{
    // Common services that cannot be made make no writer.
    d->sysCommon = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    // Comes after the common services, because a failure to connect is reported through them.
    Runtime::OwnConnection opened = Runtime::OpenOwnConnection(Runtime::AreaRule::Strict);
    if (opened.settingsMissing)
        d->statusText = opened.status;
    if (opened.error)
        Runtime::ReportDbError(QStringLiteral("11002"), QStringLiteral("CustUpdateC3.Class_Initialize"),
                               opened.errors, *opened.error, {}, d->sysCommon.get());
    // The writer stays usable in part: status remains emDbError, and SetBaseData, which counts
    // rows first, fails with -1, while the builders that only insert ask own for nothing.
    if (!opened.connection)
        return;
    d->own = std::move(opened.connection);
    d->status = emDbNomal;
}

CustUpdateC3::~CustUpdateC3() = default;

QString CustUpdateC3::DBStatusString() const { return d->statusText; }
long CustUpdateC3::DBStatus() const { return d->status; }
Ado::Connection* CustUpdateC3::DBCon() const { return d->dbCon; }
// Only the pointer is kept, so the connection has to stay alive until Execute or DelExecute has
// returned.
void CustUpdateC3::setDBCon(Ado::Connection* connection) { d->dbCon = connection; }
bool CustUpdateC3::CreateMenteTRN() const { return d->createMenteTRN; }
void CustUpdateC3::setCreateMenteTRN(bool value) { d->createMenteTRN = value; }
long CustUpdateC3::SyoriKBN() const { return d->syoriKBN; }
void CustUpdateC3::setSyoriKBN(long value) { d->syoriKBN = value; }

// Execute does not empty the queue. Without this call the next customer's run would send the
// previous customer's statements again.
void CustUpdateC3::Initialize()
{
    d->queue.reset();
    d->builderFailed = false;
}

QStringList CustUpdateC3::SqlList() const
{
    return d->queue.value_or(QStringList());
}

void CustUpdateC3::setTrace(std::function<void(const QString&)> trace)
{
    d->trace = std::move(trace);
}

// Renders the whole row in the order of Columns::CBASE(), then decides between update and insert.
// The flag, the stamp and the search keys are worked out here and do not come from the customer
// object's own columns.
long CustUpdateC3::SetBaseData(const BaseRow& a)
{
    return d->build("SetBaseData", false, [&] {
        d->list();
        const QString key = Key(a.UniqueKey());
        const long cnt = d->count(QStringLiteral("Select Count(*) As CNT From CBASE Where CUBS_UNIQUE_KEY=") + key);

        const BaseColumns& columns = baseColumns();
        // Only a kind of exactly 2 after trimming makes a member. Customer 101 of kind 2 with
        // family key 100 writes 100 and '2'; with any other kind it writes 101 and '1'.
        const bool member = Common::Trim(a.At(columns.familyKbn)) == QLatin1String("2");
        QStringList v;
        v.reserve(columns.rules.size());
        // Each pass must add exactly one value, because the position in v stands for the column
        // from here on.
        for (qsizetype i = 0; i < columns.rules.size(); ++i) {
            const QString& value = a.At(i);
            switch (columns.rules.at(i)) {
            case BaseRule::UniqueKey: v << key; break;
            case BaseRule::FamilyKey: v << (member ? Key(a.KeyAt(i)) : key); break;
            case BaseRule::FamilyKbn:
                v << Ado::Sql::Text(member ? QStringLiteral("2") : QStringLiteral("1"));
                break;
            case BaseRule::FamilyCnt:
                v << (Common::IsNumeric(value) ? Ado::Sql::Number(value) : Ado::Sql::Integer(0));
                break;
            case BaseRule::TelKey: v << telKey(a.At(columns.homeTel)); break;
            // Always the live flag, so saving a customer who was marked deleted brings the row
            // back to life.
            case BaseRule::DataFlg: v << Ado::Sql::Text(QStringLiteral("0")); break;
            case BaseRule::BirthMD: v << birthMonthDay(a.At(columns.birthday)); break;
            case BaseRule::LyraLink:
                v << (Common::Trim(a.At(columns.lyraKey)).isEmpty() ? Ado::Sql::Null()
                                                                    : Ado::Sql::Text(QStringLiteral("1")));
                break;
            case BaseRule::Stamp: v << Stamp(); break;
            // toInt gives 0 for an empty text or one that is no whole number, so such a flag is
            // written as 0.
            case BaseRule::TranseFlg: v << Long(value.toInt()); break;
            case BaseRule::Key: v << Key(a.KeyAt(i)); break;
            case BaseRule::Store: v << Store(value); break;
            case BaseRule::Code: v << Code(value); break;
            case BaseRule::Text: v << Text(value); break;
            case BaseRule::Untrimmed: v << Untrimmed(value); break;
            case BaseRule::Kept: v << Kept(value); break;
            case BaseRule::Number: v << Number(value); break;
            case BaseRule::Whole: v << Whole(value); break;
            case BaseRule::Date: v << Date(value); break;
            }
        }

        static const InsertInto insert("CBASE", Columns::CBASE());
        insert.check(v);
        QString sql;
        // With a row found (cnt 1) and SyoriKBN 1 the save updates; with cnt 0, or with SyoriKBN 0
        // whatever was found, it inserts.
        if (cnt > 0 && d->syoriKBN != 0) {
            // The update names the remarks right after the cylinder total:
            // the "column=" of each value in that order, made once.
            static const QList<std::pair<int, QString>> sets = [] {
                const QStringList& columns = Columns::CBASE();
                QList<int> order;
                const int remarks = static_cast<int>(columns.indexOf(QStringLiteral("CUBS_REMARKS")));
                const int cyl = static_cast<int>(columns.indexOf(QStringLiteral("CUBS_CYL_SUM")));
                // For columns A, CUBS_CYL_SUM, B, CUBS_REMARKS the order becomes 0, 1, 3, 2. The
                // index travels with each name, so values are still found by their place in the
                // column list.
                for (int i = 0; i < columns.size(); ++i) {
                    if (i == remarks)
                        continue;
                    order << i;
                    if (i == cyl)
                        order << remarks;
                }
                QList<std::pair<int, QString>> list;
                for (int i : order)
                    list.append({i, (list.isEmpty() ? QString() : QStringLiteral(",")) + columns.at(i) + QLatin1Char('=')});
                return list;
            }();
            const QStringView head(u"Update CBASE Set "), where(u" Where CUBS_UNIQUE_KEY=");
            // Has to name the same pieces as the put calls below; a piece added there must be
            // counted here too.
            qsizetype size = head.size() + where.size() + key.size();
            for (const auto& [i, set] : sets)
                size += set.size() + v.at(i).size();
            Writer update(size);
            update.put(head);
            for (const auto& [i, set] : sets) {
                update.put(set);
                update.put(v.at(i));
            }
            update.put(where);
            update.put(key);
            sql = update.done();
        } else {
            sql = insert(v);
        }
        d->list().append(sql);
    });
}

// The values follow Columns::CGLASBS() by position. The count check finds a value left out, but
// not two that changed places, so a change of the column list has to be made here in the same
// place. This and the other history builders insert without an existence test, because Execute
// deletes the old rows first.
long CustUpdateC3::SetG_BaseData(const GlassBaseData& a)
{
    return d->build("SetG_BaseData", false, [&] {
        d->list();
        QStringList v;
        v.reserve(Columns::CGLASBS().size());
        v << Store(a.StoreCd) << Key(a.UniqueKey) << Key(a.HistoryNo) << Date(a.ExamDt) << Code(a.DenpyoNo)
          << Number(a.UsePur) << Number(a.PurDistance) << Number(a.Tun) << Code(a.IntCd) << Code(a.ClerkCd)
          << Code(a.AtukaiNo) << Number(a.Naked_S_1) << Number(a.Naked_S_2) << Number(a.Naked_S_3)
          << Text(a.LensColr_R) << Number(a.LensNodo_R) << Number(a.LensNodo_Ud_R) << Text(a.Spec1)
          << Number(a.ColrCls_R) << Number(a.MaterialCd_R) << Number(a.CylCtrl_R)
          << Text(a.LensColr_L) << Number(a.LensNodo_L) << Number(a.LensNodo_Ud_L) << Text(a.Spec2)
          << Number(a.ColrCls_L) << Number(a.MaterialCd_L) << Number(a.CylCtrl_L)
          << Number(a.OphtMedic) << Text(a.C_Remarks) << Number(a.OdKind_Flg)
          << Number(a.Fdegree_1) << Number(a.Ndegree_1) << Number(a.Cyl_N_1)
          << Number(a.Fdegree_2) << Number(a.Ndegree_2) << Number(a.Cyl_N_2)
          << Number(a.Fdegree_3) << Number(a.Ndegree_3) << Number(a.Cyl_N_3)
          << Number(a.Fdegree_4) << Number(a.Ndegree_4) << Number(a.Cyl_N_4)
          << Number(a.Yobi1) << Number(a.Yobi2) << Text(a.Yobi3) << Stamp() << Number(a.TranseFlg);
        static const InsertInto insert("CGLASBS", Columns::CGLASBS());
        d->list().append(insert(v));
    });
}

// Queues a single row for the given Kind; further kinds take further calls. Kind is rendered like
// a key, as HistoryNo is.
long CustUpdateC3::SetG_DTLData(const GlassDtlData& a)
{
    return d->build("SetG_DTLData", false, [&] {
        d->list();
        QStringList v;
        v.reserve(Columns::CGLASDTL().size());
        v << Store(a.StoreCd) << Key(a.UniqueKey) << Key(a.HistoryNo) << Key(a.Kind) << Code(a.DenpyoNo)
          << Number(a.Sight1) << Number(a.Sight2) << Number(a.Sight3)
          << Number(a.S_1) << Number(a.C_1) << Number(a.Ax_1) << Number(a.Add_1) << Number(a.P1_1)
          << Number(a.B1_1) << Number(a.Hen1_1) << Number(a.P_Way1_1) << Number(a.Pd_1) << Number(a.Npd_1)
          << Number(a.EyePoint_1)
          << Number(a.S_2) << Number(a.C_2) << Number(a.Ax_2) << Number(a.Add_2) << Number(a.P1_2)
          << Number(a.B1_2) << Number(a.Hen1_2) << Number(a.P_Way1_2) << Number(a.Pd_2) << Number(a.Npd_2)
          << Number(a.EyePoint2) << Stamp() << Number(a.TranseFlg);
        static const InsertInto insert("CGLASDTL", Columns::CGLASDTL());
        d->list().append(insert(v));
    });
}

long CustUpdateC3::SetC_BaseData(const ContactBaseData& a)
{
    return d->build("SetC_BaseData", false, [&] {
        d->list();
        QStringList v;
        v.reserve(Columns::CCNTBS().size());
        v << Store(a.StoreCd) << Key(a.UniqueKey) << Key(a.HistoryNo) << Date(a.ExamDt) << Code(a.DenpyoNo)
          << Number(a.UsePur) << Code(a.DoctorCd) << Code(a.IntCd) << Code(a.ClerkCd) << Code(a.AtukaiNo)
          << Number(a.Naked_S_1) << Number(a.Naked_S_2) << Number(a.Naked_S_3)
          << Number(a.Vk_1) << Number(a.Hk_1) << Number(a.Krt_Ax_1)
          << Number(a.Vk_2) << Number(a.Hk_2) << Number(a.Krt_Ax_2)
          << Number(a.SyoriKbn1) << Number(a.SyoriKbn2) << Number(a.Allergy) << Number(a.UseYear)
          << Number(a.Time) << Text(a.Remarks)
          << Number(a.Fdegree_1) << Number(a.Ndegree_1) << Number(a.Cyl_N_1)
          << Number(a.Fdegree_2) << Number(a.Ndegree_2) << Number(a.Cyl_N_2)
          << Number(a.Fdegree_3) << Number(a.Ndegree_3) << Number(a.Cyl_N_3)
          << Number(a.Fdegree_4) << Number(a.Ndegree_4) << Number(a.Cyl_N_4)
          << Number(a.Yobi1) << Number(a.Yobi2) << Text(a.Yobi3) << Stamp() << Number(a.TranseFlg);
        static const InsertInto insert("CCNTBS", Columns::CCNTBS());
        d->list().append(insert(v));
    });
}

// The fields ending in _1 come as a block before those ending in _2, and the statement relies on
// the column list having the same two blocks.
long CustUpdateC3::SetC_DTLData(const ContactDtlData& a)
{
    return d->build("SetC_DTLData", false, [&] {
        d->list();
        QStringList v;
        v.reserve(Columns::CCNTDTL().size());
        v << Store(a.StoreCd) << Key(a.UniqueKey) << Key(a.HistoryNo) << Key(a.Kind) << Code(a.DenpyoNo)
          << Number(a.Sight1) << Number(a.Sight2) << Number(a.Sight3)
          << Number(a.Bc_1) << Number(a.P_1) << Number(a.C_1) << Number(a.Ax_1) << Number(a.Siz_1)
          << Number(a.Add_1)
          << Number(a.Bc_2) << Number(a.P_2) << Number(a.C_2) << Number(a.Ax_2) << Number(a.Siz_2)
          << Number(a.Add_2)
          << Number(a.Yobi1) << Number(a.Yobi2) << Text(a.Yobi3) << Stamp() << Number(a.TranseFlg);
        static const InsertInto insert("CCNTDTL", Columns::CCNTDTL());
        d->list().append(insert(v));
    });
}

// The row ends with the stamp. Unlike the glasses and contact lens rows it carries no TranseFlg,
// so adding one here without a column would fail the count check.
long CustUpdateC3::SetH_BaseData(const HochoBaseData& a)
{
    return d->build("SetH_BaseData", false, [&] {
        d->list();
        QStringList v;
        v.reserve(Columns::CHOCHOBS().size());
        v << Store(a.StoreCd) << Key(a.UniqueKey) << Key(a.HistoryNo) << Date(a.ExamDt) << Code(a.DenpyoNo)
          << Number(a.UsePur) << Number(a.WearEar) << Code(a.SalesCd) << Code(a.IntCd) << Code(a.ClerkCd)
          << Code(a.AtukaiNo) << Code(a.DoctorCd) << Text(a.SerialNoR) << Text(a.SerialNoL)
          << Text(a.KarteNo) << Date(a.HoshoKigen) << Text(a.Remarks1) << Text(a.Remarks2)
          << Text(a.Remarks3)
          << Text(a.Yobi1) << Text(a.Yobi2) << Text(a.Yobi3) << Text(a.Yobi4) << Text(a.Yobi5)
          << Text(a.Yobi6) << Text(a.Yobi7) << Text(a.Yobi8) << Text(a.Yobi9) << Text(a.Yobi10)
          << Text(a.Flg1) << Text(a.Flg2) << Stamp();
        static const InsertInto insert("CHOCHOBS", Columns::CHOCHOBS());
        d->list().append(insert(v));
    });
}

long CustUpdateC3::SetH_DTLData(const HochoDtlData& a)
{
    return d->build("SetH_DTLData", false, [&] {
        d->list();
        QStringList v;
        v.reserve(Columns::CHOCHODTL().size());
        v << Store(a.StoreCd) << Key(a.UniqueKey) << Key(a.HistoryNo) << Key(a.Kind) << Code(a.DenpyoNo);
        // All values of Kido come before those of Kodo, ear by ear. The number of values comes
        // from the Audiogram type, so changing its size also calls for a change of the column
        // list, or the insert raises.
        for (const Audiogram* gram : {&a.Kido, &a.Kodo})
            for (const auto& ear : *gram)
                for (const QString& value : ear)
                    v << Text(value);
        v << Text(a.Yobi1) << Text(a.Yobi2) << Text(a.Yobi3) << Text(a.Yobi4) << Text(a.Yobi5)
          << Text(a.Yobi6) << Text(a.Yobi7) << Text(a.Yobi8) << Text(a.Yobi9) << Text(a.Yobi10)
          << Text(a.Flg1) << Text(a.Flg2) << Stamp();
        static const InsertInto insert("CHOCHODTL", Columns::CHOCHODTL());
        d->list().append(insert(v));
    });
}

// One call queues one row, so a sale with three lines takes three calls, each with its own LineNo.
// Kind and HistoryNo are rendered by Long() here, where the detail rows use Key().
long CustUpdateC3::SetUriageData(const UriageData& a)
{
    return d->build("SetUriageData", false, [&] {
        d->list();
        QStringList v;
        v.reserve(Columns::CSALE().size());
        v << Store(a.StoreCd) << Key(a.UniqueKey) << Long(a.Kind) << Long(a.HistoryNo) << Long(a.LineNo)
          << Code(a.DenpyoNo) << Date(a.SaleDate) << Code(a.IntCd) << Code(a.ToriStoreCd) << Code(a.ClerkCd)
          << Number(a.GoodsKbn) << Text(a.GoodsName) << Code(a.GoodsCd) << Text(a.Maker) << Whole(a.Class)
          << Whole(a.GoodsQty) << Whole(a.Tanka) << Whole(a.Amt) << Whole(a.SaleDiscount)
          << Whole(a.SubTotal) << Whole(a.Tax) << Whole(a.ReceptDiscount) << Whole(a.Total)
          << Side(a.RL_Kbn) << Raw(a.Dummy) << Stamp() << Long(a.TranseFlg);
        static const InsertInto insert("CSALE", Columns::CSALE());
        d->list().append(insert(v));
    });
}

long CustUpdateC3::SetSYOKANData(const QString& StoreCd, const QString& UniqueKey, const QString& Comment1,
                                 const QString& TranseFlg)
{
    // A text that is no key matters only when there is a comment to write. With a blank comment
    // the call goes on with an empty key, and the other overload returns before it uses it.
    const auto key = Common::CustomerKey::fromText(UniqueKey);
    if (!key && !Common::Trim(Comment1).isEmpty())
        return d->build("SetSYOKANData", false, [&] { Key(UniqueKey); });   // refuses the text as it always has
    return SetSYOKANData(StoreCd, key, Comment1, TranseFlg);
}

long CustUpdateC3::SetSYOKANData(const QString& StoreCd, Common::CustomerKey UniqueKey, const QString& Comment1,
                                 const QString& TranseFlg)
{
    return d->build("SetSYOKANData", false, [&] {
        d->list();
        // No row is queued for a blank comment. Since Execute deletes the customer's CSYOKN rows
        // first, saving a blank comment removes the old one.
        if (Common::Trim(Comment1).isEmpty())
            return;
        QStringList v;
        v.reserve(Columns::CSYOKN().size());
        v << Store(StoreCd) << Key(UniqueKey) << Text(Comment1) << Stamp() << Number(TranseFlg);
        static const InsertInto insert("CSYOKN", Columns::CSYOKN());
        d->list().append(insert(v));
    });
}

long CustUpdateC3::SetMENTEData(const MenteData& a)
{
    // The excluded shop is read before anything else and not guarded: a
    // failure to read the parameters reaches the caller.
    const QString excluded = detail::SystemParameter(7050, d->own.get());
    // The two are compared as texts: with 12 as the parameter a shop "12" is skipped and "012" is
    // not. A skipped shop answers 0 like a success and leaves the queue alone, and a parameter
    // that is no number excludes nobody.
    if (Common::IsNumeric(excluded) && excluded == a.MotoStore)
        return 0;

    return d->build("SetMENTEData", false, [&] {
        d->list();
        const QString store = Store(a.StoreCd);
        const QString htKbn = Ado::Sql::Number(a.HtKbn);   // raises unless a number
        const QString key = Key(a.UniqueKey);
        const long cnt = d->count(QStringLiteral("Select Count(*) As CNT From CMENTE_T Where MTRN_STORE_NO=")
                                  + store + QStringLiteral(" And MTRN_HT_KBN=") + htKbn
                                  + QStringLiteral(" And MTRN_UNIQUE_KEY=") + key);

        const QStringList& columns = Columns::CMENTE_T();
        QStringList v;
        v.reserve(columns.size());
        v << store << Number(a.HtKbn) << Number(a.UniqueKey) << Number(a.KBN) << Code(a.MotoStore)
          << Text(a.KanaMei) << Text(a.CustomMei) << Number(a.Sex) << Date(a.BirthDt) << Text(a.HomeTel)
          << Date(a.NewbstComing) << Text(a.ClerkCd) << Number(a.ZyotaiKbn) << Stamp() << Number(a.TranseFlg)
          << Number(a.UpdFlg);
        QString sql;
        if (cnt > 0) {
            QStringList sets;
            for (int i = 0; i < columns.size(); ++i) {
                // The update keeps a store of origin or a state kind that is
                // not given as a number.
                if (columns.at(i) == QLatin1String("MTRN_MOTO_STORE") && !Common::IsNumeric(a.MotoStore))
                    continue;
                if (columns.at(i) == QLatin1String("MTRN_ZYOTAI_KBN") && !Common::IsNumeric(a.ZyotaiKbn))
                    continue;
                sets << columns.at(i) + QLatin1Char('=') + v.at(i);
            }
            sql = QStringLiteral("Update CMENTE_T Set ") + sets.join(QLatin1Char(','))
                + QStringLiteral(" Where MTRN_STORE_NO=") + store + QStringLiteral(" And MTRN_HT_KBN=") + htKbn
                + QStringLiteral(" And MTRN_UNIQUE_KEY=") + key;
        } else {
            static const InsertInto insert("CMENTE_T", columns);
            sql = insert(v);
        }
        d->list().append(sql);
    });
}

namespace {
// Counts live members other than the representative. If 100 heads the live customers 101 and 102
// and the deleted 103, its count becomes 2. The count is taken by the database when the queue
// runs, so it sees the statements queued before.
QString recount(const QString& k)
{
    return QStringLiteral("Update CBASE Set CUBS_FAMILY_CNT= (Select Count(*) From CBASE Where CUBS_FAMILY_KEY=")
        + k + QStringLiteral(" And CUBS_UNIQUE_KEY<>") + k + QStringLiteral(" And CUBS_DATA_FLG='0')")
        + QStringLiteral(" Where CUBS_UNIQUE_KEY=") + k;
}
} // namespace

// A text that is not numeric means there is no family to link: 0 and nothing queued. Numeric texts
// that are no keys are an error: Key() raises for them inside build, which reports it and answers
// -1.
long CustUpdateC3::FamilyUpdate(const QString& DaihyoKey, const QString& KazokuKey)
{
    if (!Common::IsNumeric(DaihyoKey) || !Common::IsNumeric(KazokuKey))
        return 0;
    const auto daihyo = Common::CustomerKey::fromText(DaihyoKey), kazoku = Common::CustomerKey::fromText(KazokuKey);
    if (!daihyo || !kazoku)
        return d->build("FamilyUpdate", true, [&] { Key(DaihyoKey); Key(KazokuKey); });
    return FamilyUpdate(daihyo, kazoku);
}

long CustUpdateC3::FamilyUpdate(Common::CustomerKey DaihyoKey, Common::CustomerKey KazokuKey)
{
    if (!DaihyoKey || !KazokuKey)
        return 0;
    // The link comes before the count, so the new member is included. Only the representative
    // given here is recounted; one the member belonged to before needs its own FamilyCnt_Update.
    // No query runs on own, so the report takes its error list from DBCon.
    return d->build("FamilyUpdate", true, [&] {
        const QString daihyo = Key(DaihyoKey);
        const QString kazoku = Key(KazokuKey);
        d->list().append(QStringLiteral("Update CBASE Set CUBS_FAMILY_KEY = ") + daihyo
                         + QStringLiteral(" Where CUBS_UNIQUE_KEY=") + kazoku);
        d->list().append(recount(daihyo));
    });
}

long CustUpdateC3::FamilyCnt_Update(const QString& UniqueKey)
{
    const auto key = Common::CustomerKey::fromText(UniqueKey);
    // Key() is called for the error it raises, so that a bad text is reported and blocks the queue
    // like any failed builder.
    if (!key)
        return d->build("FamilyCnt_Update", true, [&] { d->list(); Key(UniqueKey); });
    return FamilyCnt_Update(key);
}

long CustUpdateC3::FamilyCnt_Update(Common::CustomerKey UniqueKey)
{
    return d->build("FamilyCnt_Update", true, [&] {
        d->list();
        d->list().append(recount(Key(UniqueKey)));
    });
}

long CustUpdateC3::Execute(const QString& UniqueKey, const QString& StoreCd, long MenteKBN)
{
    const auto key = Common::CustomerKey::fromText(UniqueKey);
    if (!key) {
        // Checked first so that a missing connection is named before a bad key, in the same order
        // as in the other overload.
        d->callerConnection();
        Key(UniqueKey);   // raises, naming the text
    }
    return Execute(key, StoreCd, MenteKBN);
}

// Does not catch: an error of any statement reaches the caller, who has to roll back, since the
// deletions may have run already.
long CustUpdateC3::Execute(Common::CustomerKey UniqueKey, const QString& StoreCd, long MenteKBN)
{
    Q_UNUSED(StoreCd);
    Q_UNUSED(MenteKBN);
    Ado::Connection& cn = d->callerConnection();
    const QString key = Key(UniqueKey);
    // A builder that failed told the clerk already (11015): the save stops
    // with the runtime's words, nothing written.
    if (d->builderFailed)
        throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText(),
                                 QStringLiteral("CustUpdateC3.Execute"));
    // Tables whose builders only insert. A new history table has to be added here, or each save
    // would add its rows beside the old ones. CBASE and CMENTE_T are not listed because their
    // builders choose between update and insert.
    static const std::pair<const char*, const char*> children[] = {
        {"CGLASBS", "GLS_UNIQUE_KEY"},   {"CGLASDTL", "GLS_UNIQUE_KEY"},   {"CCNTBS", "CNT_UNIQUE_KEY"},
        {"CCNTDTL", "CNT_UNIQUE_KEY"},   {"CHOCHOBS", "HOC_UNIQUE_KEY"},   {"CHOCHODTL", "HOCD_UNIQUE_KEY"},
        {"CSYOKN", "CMNT_UNIQUE_KEY"},   {"CSALE", "CSALE_UNIQUE_KEY"},
    };
    // Another terminal's save of the same customer finishes before this
    // one replaces the histories: the base row is locked first. Without
    // it, on an engine that reads each statement at its own start, this
    // save would not see the histories that one wrote meanwhile, and would
    // add its own beside them.
    cn.Execute(QStringLiteral("Update CBASE Set CUBS_UNIQUE_KEY = CUBS_UNIQUE_KEY Where CUBS_UNIQUE_KEY = ") + key);
    // Must come before the queue, which would otherwise lose the rows it just inserted. All eight
    // tables are cleared whatever was queued, so a caller has to build every history that should
    // remain, not only the changed ones.
    for (const auto& [table, column] : children)
        d->run(cn, QStringLiteral("Delete From %1 Where %2=").arg(QLatin1String(table), QLatin1String(column)) + key);
    if (d->queue)
        for (const QString& sql : *d->queue)
            d->run(cn, sql);
    return 0;
}

long CustUpdateC3::DelExecute(const QString& UniqueKey)
{
    // The key is rendered inside DelExecuteOf, so a text that is no key is reported there and
    // answers -1 instead of raising here.
    return DelExecuteOf([&] { return Key(UniqueKey); });
}

long CustUpdateC3::DelExecute(Common::CustomerKey UniqueKey)
{
    return DelExecuteOf([&] { return Key(UniqueKey); });
}

// Unlike Execute it reports its own errors and answers -1, but it does not roll back what ran
// before the failure.
long CustUpdateC3::DelExecuteOf(const std::function<QString()>& renderKey)
{
    try {
        Ado::Connection& cn = d->callerConnection();
        const QString key = renderKey();
        // A statement of the deletion that could not be built (its builder
        // showed 11015) stops the deletion: nothing is written, and the
        // deletion's own box follows with the runtime's words.
        if (d->builderFailed)
            throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText(),
                                     QStringLiteral("CustUpdateC3.DelExecute"));
        // The histories stay as they are; only the base row is marked, and then the queue runs,
        // for example with an exchange-queue row from SetMENTEData.
        d->run(cn, QStringLiteral("Update CBASE Set CUBS_DATA_FLG = 2 Where CUBS_UNIQUE_KEY = ") + key);
        if (d->queue)
            for (const QString& sql : *d->queue)
                d->run(cn, sql);
        return 0;
    } catch (...) {
        detail::ReportCurrentError(QStringLiteral("11015"), d->dbCon, QStringLiteral("CustUpdateC3.DelExecute"),
                                   d->sysCommon.get());
        return -1;
    }
}

} // namespace CustUpdateLib
