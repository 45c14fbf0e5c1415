#include "CondViewC1.h"

#include "ComError.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TableCatalogue.h"

#include <QHash>

namespace CondViewLib {

namespace Sql = Ado::Sql;

namespace {

struct Item {
    QString itemNo, field;
    int kind = 0;
};

QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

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

void report(const char* code, const Platform::ComError* e, const Ado::Errors& errors, const char* source)
{
    SysCommon::SysCommonC1 msg;
    if (e) msg.setErrObject(*e);
    msg.DBERRDSP(QString::fromLatin1(code), errors, {}, QString::fromLatin1(source));
}

[[noreturn]] void refuseField(const QString& field)
{
    throw Platform::ComError(Platform::errInvalidArgument,
                             QStringLiteral("条件項目のフィールドが不正です: ") + field,
                             QStringLiteral("CondView.prs_CreateSQL"));
}

} // namespace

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

QString prf_GetFieldList()
{
    return u' ' + ShopSchema::Columns(QStringLiteral("CBASE")).join(QStringLiteral(", "));
}

int CondViewC1::puf_CM_TEIGI_SQL(QString& asFieldData, int& asHT_kbn)
{
    prin_HTKbn = asHT_kbn;
    const QString key = asHT_kbn == 1 ? QStringLiteral("DBParmC") : QStringLiteral("DBParmS");
    std::unique_ptr<Ado::Connection> cn = Runtime::NewConnection();
    try {
        cn->Open(Platform::Settings::Common(key));
    } catch (const Platform::ComError& e) {
        report("11001", &e, cn->errors(), "CondView.Prfn_CM_TEIGI_SQL");
        return -1;
    }
    const int r = Rebuild(*cn, asFieldData);
    cn->Close();
    return r;
}

int CondViewC1::Rebuild(Ado::Connection& cn, const QString& fieldData)
{
    prst_StoreSQL.clear();
    prst_WhereSQL.clear();
    prst_HavingSQL.clear();
    prst_DMSQL.clear();
    m_view1.clear();
    m_view2.clear();
    if (!prs_CreateSQL(cn)) return -1;

    const QString a = prf_GetFieldList();
    const QString l = fieldData == QLatin1String("*") ? a : fieldData;
    const QString j = QStringLiteral(" CBASE") + QStringLiteral(" LEFT JOIN CSALE ON CUBS_UNIQUE_KEY = CSALE_UNIQUE_KEY ")
                      + QStringLiteral(" LEFT JOIN CHOCHOBS ON CUBS_UNIQUE_KEY = HOC_UNIQUE_KEY ");
    const QString b = prst_StoreSQL.isEmpty()
                          ? QString()
                          : QStringLiteral(" AND CUBS_STORE_NO IN ") + QStringLiteral(" (SELECT STORE_CD FROM MSTORE WHERE (")
                                + prst_StoreSQL + u')' + u')';
    const QString c = prst_WhereSQL.isEmpty()
                          ? QStringLiteral(" CUBS_DATA_FLG <> 2")
                          : u'(' + prst_WhereSQL + u')' + QStringLiteral(" AND ") + QStringLiteral(" CUBS_DATA_FLG <> 2");
    const QString p = QStringLiteral("SELECT ") + u' ' + l + u' ' + QStringLiteral(" FROM ") + j;
    QString t2 = p + QStringLiteral(" WHERE ") + c + QStringLiteral(" AND CUBS_DM_FLG = 0") + b;
    if (prst_DMSQL.size() >= 4 && !prst_DMSQL.startsWith(QLatin1String(" AND")))
        prst_DMSQL = QStringLiteral(" AND ") + prst_DMSQL;
    QString t1 = p + QStringLiteral(" WHERE ") + c + prst_DMSQL + b;
    const QString tail = QStringLiteral(" GROUP BY ") + a
                         + (prst_HavingSQL.isEmpty() ? QString() : QStringLiteral(" HAVING ") + prst_HavingSQL);
    m_view1 = t1 + tail;
    m_view2 = t2 + tail;

    // The old views stay until both new ones stand.
    try {
        cn.BeginTrans();
        cn.Execute(QStringLiteral("if exists (select * from sysobjects where id=object_id('V_CM_SEARCH') and sysstat & 0xf = 2) DROP VIEW V_CM_SEARCH"));
        cn.Execute(QStringLiteral("if exists (select * from sysobjects where id=object_id('V_CM_SEARCH2') and sysstat & 0xf = 2) DROP VIEW V_CM_SEARCH2"));
        cn.Execute(QStringLiteral("CREATE VIEW V_CM_SEARCH AS ") + m_view1);
        cn.Execute(QStringLiteral("CREATE VIEW V_CM_SEARCH2 AS ") + m_view2);
        cn.CommitTrans();
    } catch (const Platform::ComError& e) {
        const Ado::Errors errors = cn.errors();
        if (cn.InTransaction()) {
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
    bool hasWhere = false;
    try {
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
        QString sql = QStringLiteral("SELECT * FROM CDEFINE WHERE COND_SET_FLG = 1 and (");
        for (int n = 1; n <= 16; ++n)
            sql += (n > 1 ? QStringLiteral(" OR ") : QString()) + slot("COND_FLG_", n) + QStringLiteral(" = 1");
        sql += QStringLiteral(") ORDER BY COND_ITEM_NO;");
        Ado::Recordset rs = cn.Query(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto found = catalogue.constFind(int(valueOf(rs.Value(QStringLiteral("COND_ITEM_NO")))));
            if (found == catalogue.cend()) continue;
            const Item& item = *found;
            // The field is written into the view as it stands: it must name
            // something the views can see.
            switch (item.kind) {
            case 3:
                if (!KnownField(item.field)) refuseField(item.field);
                prs_CreateSQLparamCH(rs, item.field, hasWhere, prst_WhereSQL);
                break;
            case 9:
                if (!KnownField(item.field)) refuseField(item.field);
                prs_CreateSQLparamUD(rs, item.field, hasWhere, prst_WhereSQL);
                break;
            case 0:
            case 8:
            case 11:
            case 12:
                break;   // these kinds give no view condition
            default:
                // A condition that cannot be written as a clause would let the
                // views list customers it excludes: refuse the rebuild.
                throw Platform::ComError(Platform::errInvalidArgument,
                                         QStringLiteral("条件項目の種類を扱えません: ") + QString::number(item.kind),
                                         QStringLiteral("CondView.prs_CreateSQL"));
            }
        }
    } catch (const Platform::ComError& e) {
        report("10005", &e, cn.errors(), "CondView.prs_CreateSQL");
        return false;
    }
    return true;
}

void CondViewC1::prs_CreateSQLparamCH(const Ado::Recordset& rs, const QString& f, bool& has, QString& acc)
{
    if (valueOf(rs.Value(QStringLiteral("COND_FLG_1"))) == 0) return;
    const QString w = has ? QStringLiteral(" AND ") : QString();
    if (textOf(rs.Value(QStringLiteral("COND_COND_1"))).isEmpty()) return;
    const QString v = number(rs, 1);
    QString clause;
    if (f == QLatin1String("CUBS_YOBI3")) {
        if (v == QLatin1String("1"))
            clause = w + QStringLiteral(" ( ") + f + QStringLiteral(" IS NOT NULL AND ") + f + QStringLiteral(" <> 0 ) ");
        else if (v == QLatin1String("2"))
            clause = w + QStringLiteral(" ( ") + f + QStringLiteral(" IS NULL OR ") + f + QStringLiteral(" = 0 ) ");
    } else {
        clause = w + QStringLiteral(" ( ") + f + QStringLiteral(" = ") + v + QStringLiteral(" ) ");
    }
    if (clause.isEmpty()) return;
    if (f == QLatin1String("CUBS_DM_FLG")) {
        prst_DMSQL = clause;
        return;
    }
    acc += clause;
    has = true;
}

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

} // namespace CondViewLib
