#include "RosterSearch.h"

#include "ComError.h"
#include "Format.h"
#include "Kana.h"
#include "Keys.h"
#include "NumericText.h"
#include "ShopDatabase.h"
#include "SqlValue.h"
#include "SysCommon.h"

namespace SlipRosterLib {

namespace Sql = Ado::Sql;

namespace {

const QString kSelect1 = QStringLiteral("SELECT CBASE.CUBS_STORE_NO   ,CBASE.CUBS_UNIQUE_KEY ");
const QString kSelect2 = QStringLiteral("      ,CBASE.CUBS_INQ_NO     ,CBASE.CUBS_CUSTOMER_NO ");
const QString kSelect3 = QStringLiteral("      ,CBASE.CUBS_CUSTOM_MEI ,CBASE.CUBS_SEX ");
const QString kSelect4 = QStringLiteral("      ,CBASE.CUBS_BIRTH_DT   ,CBASE.CUBS_HOME_TEL ");
const QString kAreaName = QStringLiteral("      ,MITEMDTL.D_DETAIL_NM  ,CBASE.CUBS_KANA_MEI ");
const QString kStoreName = QStringLiteral("      ,MSTORE.STORE_NM       ,CBASE.CUBS_KANA_MEI ");
const QString kSelect7 = QStringLiteral("      ,CBASE.CUBS_CONNECT_TEL ");
const QString kFromArea = QStringLiteral(
    "FROM   CBASE LEFT JOIN MITEMDTL ON CBASE.CUBS_AREA_CD = MITEMDTL.D_DETAIL_NO  AND MITEMDTL.D_ITEM_NO = '33'");
const QString kWhereArea = QStringLiteral("WHERE  CBASE.CUBS_DATA_FLG <> 2");
const QString kFromStore = QStringLiteral("FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD ");
const QString kWhereStore = QStringLiteral("WHERE  CBASE.CUBS_DATA_FLG <> 2 ");

// The criteria after the store condition: birth, kana, telephone.
QString personCriteria(const RosterCriteria& c)
{
    QString w;
    // The screen hands the birth fields over as typed, checked or not: a
    // month-day that is no number ("1___") or a date that is none is written
    // Null, which equals no customer's value, so that the search finds
    // nobody instead of failing.
    if (!c.BirthMD.isEmpty()) {
        bool number = false;
        c.BirthMD.trimmed().toLongLong(&number);
        w += QStringLiteral(" AND CBASE.CUBS_BIRTH_MD = ") + (number ? Sql::Key(c.BirthMD) : Sql::Null());
    }
    if (!c.BirthDT.isEmpty())
        w += QStringLiteral(" AND CBASE.CUBS_BIRTH_DT = ") + Sql::Date(Common::ParseDateText(c.BirthDT).value_or(QDate()));
    const QString kana = RegisterKana(c.KanaMei);
    const QString kanaCondition =
        QStringLiteral(" AND CBASE.CUBS_KANA_MEI LIKE ") + CustSearchRecords::LikeValue(kana, CustSearchRecords::LikeMatch::Prefix);
    if (!kana.isEmpty()) w += kanaCondition;
    // A customer-name criterion repeats the kana prefix; it selects nothing
    // of its own.
    if (!c.CstmMei.isEmpty() && !kana.isEmpty()) w += kanaCondition;
    if (!c.TelKey.isEmpty()) w += QStringLiteral(" AND CBASE.CUBS_TELKEY = ") + Sql::Text(c.TelKey);
    return w;
}

QString customerNoCondition(const RosterCriteria& c)
{
    return QStringLiteral(" AND CBASE.CUBS_CUSTOMER_NO = ") + Sql::Text(c.CstmNo);
}

QString text(const QVariant& v) { return Ado::Field::TextOf(v); }

QString trimmedField(Ado::Recordset& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).Text().trimmed();
}

// The connection's own errors only: the failure caught says no more than
// they do, or is no database error at all.
void reportDbError(Ado::Connection& cn, SysCommon::SysCommonC1& msg)
{
    msg.DBERRDSP(QStringLiteral("21064"), cn.errors());
}

} // namespace

QString ListTerminal() { return Outside::TerminalName(); }

QString RegisterKana(const QString& typed)
{
    return Common::StrConv(typed, Common::vbNarrow | Common::vbKatakana);
}

namespace RosterSql {

QString DeleteList(const QString& terminal)
{
    return QStringLiteral("DELETE FROM T_RGAITOU_LIST WHERE LIST_TERMINAL = ") + Sql::Text(terminal);
}

QString CountList(const QString& terminal)
{
    return QStringLiteral("SELECT COUNT(*) FROM T_RGAITOU_LIST WHERE LIST_TERMINAL = ") + Sql::Text(terminal);
}

QString LocalFill(const RosterCriteria& c, int area, const QString& honbu, bool areaNames, const QString& terminal)
{
    QString s = QStringLiteral("INSERT INTO T_RGAITOU_LIST ") + kSelect1 + kSelect2 + kSelect3 + kSelect4
        + (areaNames ? kAreaName : kStoreName) + kSelect7 + QStringLiteral("      ,") + Sql::Text(terminal)
        + QLatin1Char(' ');
    s += areaNames ? kFromArea + kWhereArea : kFromStore + kWhereStore;
    if (!c.CstmNo.trimmed().isEmpty()) return s + customerNoCondition(c);
    if (area == 2 && honbu == u"Honbu")
        s += QStringLiteral(" AND CBASE.CUBS_STORE_NO <> ") + Sql::Text(c.Tenpo);
    else if (!c.Tenpo.isEmpty())
        s += QStringLiteral(" AND CBASE.CUBS_STORE_NO = ") + Sql::Text(c.Tenpo);
    return s + personCriteria(c);
}

QString HonbuQuery(const RosterCriteria& c)
{
    QString s = kSelect1 + kSelect2 + kSelect3 + kSelect4 + kStoreName + kSelect7 + kFromStore + kWhereStore;
    if (c.TaTenpo.isEmpty())
        s += QStringLiteral("  AND  CBASE.CUBS_STORE_NO <> ") + Sql::Text(c.Tenpo);
    else
        s += QStringLiteral("  AND  CBASE.CUBS_STORE_NO =  ") + Sql::Text(c.TaTenpo);
    if (!c.CstmNo.trimmed().isEmpty()) return s + customerNoCondition(c);
    return s + personCriteria(c);
}

QString HonbuInsert(const HonbuRow& r, const QString& terminal)
{
    // Texts are copied as they stand, a missing one as the empty text; a
    // missing key, sex or birth date stays Null.
    return QStringLiteral("insert into T_RGAITOU_LIST VALUES (") + Sql::Text(text(r.STORE_NO)) + u','
        + Sql::Key(r.UNIQUE_KEY) + u',' + Sql::Text(text(r.INQ_NO)) + u','
        + Sql::Text(text(r.CUSTOMER_NO)) + u',' + Sql::Text(text(r.CUSTOM_MEI)) + u','
        + Sql::NumberOrNull(text(r.SEX).trimmed()) + u',' + Sql::Date(DateOf(r.BIRTH_DT)) + u','
        + Sql::Text(text(r.HOME_TEL)) + u',' + Sql::Text(text(r.STORE_NM)) + u',' + Sql::Text(text(r.KANA_MEI))
        + u',' + Sql::Text(text(r.CONNECT_TEL)) + u',' + Sql::Text(terminal) + u')';
}

QString List(const QString& terminal)
{
    return QStringLiteral("SELECT   CUSTOM_MEI,  SEX,        HOME_TEL, BIRTH_DT, ")
        + QStringLiteral("         CUSTOMER_NO, STORE_NM,   STORE_NO, INQ_NO , ")
        + QStringLiteral("         KANA_MEI,    CONNECT_TEL,UNIQUE_KEY ")
        + QStringLiteral("FROM     T_RGAITOU_LIST ")
        + QStringLiteral("WHERE    LIST_TERMINAL = ") + Sql::Text(terminal) + QLatin1Char(' ')
        + QStringLiteral("ORDER BY STORE_NO, KANA_MEI, UNIQUE_KEY");
}

QString HonbuCd(const QString& store)
{
    return QStringLiteral("SELECT MANAGE_HONBU_CD ") + QStringLiteral("FROM   CMANAGE ")
        + QStringLiteral("WHERE  MANAGE_STORE_NO = ") + Sql::Text(store);
}

} // namespace RosterSql

QString ReadHonbuCd(Ado::Connection& cn, const QString& store)
{
    Ado::Recordset rs = cn.Query(RosterSql::HonbuCd(store));
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("MANAGE_HONBU_CD")).Text().trimmed();
}

bool AreaNames(const QString& honSitenKbn)
{
    const QString t = honSitenKbn.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw Platform::ComError(13, QStringLiteral("型が一致しません。"), QStringLiteral("SlipRosterC2"));
    return v == 1;
}

qint32 PufWorkInsert(Ado::Connection& cn, const RosterCriteria& c, int area, const QString& honSitenKbn,
                     const QString& honbu, const QString& terminal, SysCommon::SysCommonC1& msg)
{
    try {
        const QString fill = RosterSql::LocalFill(c, area, honbu, AreaNames(honSitenKbn), terminal);
        cn.Execute(RosterSql::DeleteList(terminal));
        cn.Execute(fill);
        return qint32(cn.Query(RosterSql::CountList(terminal)).Fields(0).Value().toLongLong());
    } catch (const Platform::ComError&) {
        reportDbError(cn, msg);
        return -1;
    }
}

qint32 HonbuWorkInsert(Ado::Connection& local, Ado::Connection& honbu, const RosterCriteria& c,
                       const QString& terminal, SysCommon::SysCommonC1& msg)
{
    try {
        const QString query = RosterSql::HonbuQuery(c);
        local.Execute(RosterSql::DeleteList(terminal));
        for (Ado::Recordset rs = honbu.Query(query); !rs.Eof(); rs.MoveNext()) {
            auto f = [&](const char* name) { return rs.Fields(QString::fromLatin1(name)).Value(); };
            RosterSql::HonbuRow row{f("CUBS_STORE_NO"),   Common::CustomerKey::fromVariant(f("CUBS_UNIQUE_KEY")), f("CUBS_INQ_NO"), f("CUBS_CUSTOMER_NO"),
                                    f("CUBS_CUSTOM_MEI"), f("CUBS_SEX"),        f("CUBS_BIRTH_DT"), f("CUBS_HOME_TEL"),
                                    f("STORE_NM"),        f("CUBS_KANA_MEI"),   f("CUBS_CONNECT_TEL")};
            local.Execute(RosterSql::HonbuInsert(row, terminal));
        }
        return qint32(local.Query(RosterSql::CountList(terminal)).Fields(0).Value().toLongLong());
    } catch (const Platform::ComError&) {
        // The local connection's errors are shown, also when head office
        // failed.
        reportDbError(local, msg);
        return -1;
    }
}

QString AgeText(const QDate& birth, const QDate& today)
{
    int a = today.year() - birth.year();
    if (today.month() < birth.month()) --a;
    else if (today.month() == birth.month() && today.day() < birth.day()) --a;
    return QString::number(a);
}

int HiddenAge(const QDate& birth, const QDate& today)
{
    int n = today.year() - birth.year();
    if (n > 0 && today.toString(QStringLiteral("MMdd")) < birth.toString(QStringLiteral("MMdd"))) --n;
    return n;
}

QDate DateOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    QString t = text(v).trimmed().left(10);
    t.replace(u'-', u'/');
    return QDate::fromString(t, QStringLiteral("yyyy/MM/dd"));
}

QList<RosterRow> ReadList(Ado::Connection& cn, const QString& terminal, const QDate& today)
{
    QList<RosterRow> rows;
    for (Ado::Recordset rs = cn.Query(RosterSql::List(terminal)); !rs.Eof(); rs.MoveNext()) {
        RosterRow r;
        r.CUSTOM_MEI = trimmedField(rs, "CUSTOM_MEI");
        const QString sex = trimmedField(rs, "SEX");
        r.SEX_TEXT = sex == u"1" ? QStringLiteral("男性") : sex == u"2" ? QStringLiteral("女性") : QString();
        r.female = sex == u"2";
        r.HOME_TEL = trimmedField(rs, "HOME_TEL");
        const QDate birth = DateOf(rs.Fields(QStringLiteral("BIRTH_DT")).Value());
        if (birth.isValid()) {
            r.BIRTH_DT = Common::Format(birth, QStringLiteral("gggee年mm月dd日")).trimmed();
            r.AGE_TEXT = AgeText(birth, today);
            r.AGE = QString::number(HiddenAge(birth, today));
        } else {
            r.AGE = QStringLiteral("0");
        }
        const QString custNo = rs.Fields(QStringLiteral("CUSTOMER_NO")).Text();
        r.CUSTOMER_NO = Common::IsNumeric(custNo) ? custNo : QString();
        r.STORE_NM = trimmedField(rs, "STORE_NM");
        r.STORE_NO = trimmedField(rs, "STORE_NO");
        r.INQ_NO = trimmedField(rs, "INQ_NO");
        r.KANA_MEI = trimmedField(rs, "KANA_MEI");
        r.SEX = sex;
        r.CONNECT_TEL = trimmedField(rs, "CONNECT_TEL");
        r.UNIQUE_KEY = Common::CustomerKey::fromText(trimmedField(rs, "UNIQUE_KEY"));
        rows << r;
    }
    return rows;
}

} // namespace SlipRosterLib
