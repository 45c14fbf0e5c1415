/*
 * Marks live rows of CBASE as deleted and writes a matching row to CMENTE_T, for one customer key
 * or for a group chosen by date and shop. The public calls set the direction, refuse unusable
 * input and add their condition to one shared SELECT. funcDelCBase then copies the rows it finds
 * and closes the recordset before it writes them in one transaction, so a batch is deleted as a
 * whole or not at all. The connection opened by the constructor serves all calls, and without it
 * every deletion answers an error.
 */
#include "CustUpdateC2.h"

#include "Ado.h"
#include "Clock.h"
#include "CustUpdateC1.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "SqlValue.h"
#include "Support.h"

#include <QDate>

#include <cmath>

namespace CustUpdateLib {

namespace {

// Ends inside its WHERE clause so that a caller can append further conditions with AND. The flag
// test leaves out rows already deleted, and a row whose flag is Null too, since a comparison with
// Null is not true.
const QString kSelect = QStringLiteral(
    "SELECT CUBS_DATA_FLG, CUBS_UNIQUE_KEY, CUBS_STORE_NO, CUBS_KANA_MEI, CUBS_NEWBST_COMING, CUBS_UPD_DATE "
    "FROM CBASE WHERE CUBS_DATA_FLG <> 2");

struct Candidate {
    Common::CustomerKey key;
    QString store;
    QString kana;
    QDate newest;
};

// Raises for Null instead of handing back an empty text, so one incomplete row stops the whole
// deletion while it is still only reading.
QString required(const Ado::Recordset& rs, const QString& column)
{
    const Ado::Field f = rs.Fields(column);
    if (f.IsNull())
        throw Platform::ComError(Platform::errInvalidUseOfNull, Platform::InvalidUseOfNullText(),
                                 QStringLiteral("CustUpdateC2.funcDelCBase"));
    return f.Text();
}

} // namespace

struct CustUpdateC2::Private {
    std::unique_ptr<Ado::Connection> cn;
    long status = emDbError;
    qint16 direction = 1;
    std::function<void(const QString&)> trace;

    // Called at the start of each deletion and not just once in the constructor: area "1" gives 2,
    // any other text gives 1.
    void setDirection()
    {
        direction = Platform::Settings::Common(QStringLiteral("area")) == QLatin1String("1") ? 2 : 1;
    }

    // Each write must hit exactly one row. No row, or two, raises, and funcDelCBase answers by
    // rolling back the batch. The trace comes first, so a statement that fails is traced as well.
    void run(const QString& sql)
    {
        if (trace)
            trace(sql);
        if (cn->Execute(sql) != 1)
            throw Platform::ComError(Platform::errDatabase,
                                     QStringLiteral("The row changed under the deletion: %1").arg(sql),
                                     QStringLiteral("CustUpdateC2"));
    }

    Ado::Recordset query(const QString& sql)
    {
        if (trace)
            trace(sql);
        return cn->Query(sql);
    }

    // The exchange-queue row of the customer for its own shop and this
    // terminal's direction; rows of other shops or directions stay as they are.
    void funcMenteTRN(const Candidate& c, qint16 transeFlg, qint16 updFlg)
    {
        const QString key = Ado::Sql::Key(c.key);
        const QString store = Ado::Sql::Text(c.store);
        const QString dir = Ado::Sql::Integer(direction);
        const QString today = Ado::Sql::Date(Common::Clock::Today());
        const QString newest = Ado::Sql::Date(c.newest);
        // Used by the existence test and by the update alike, so both look at the same row.
        const QString ownRow = QStringLiteral(" AND MTRN_STORE_NO = ") + store + QStringLiteral(" AND MTRN_HT_KBN = ") + dir;
        bool exists = false;
        {
            Ado::Recordset rs = query(
                QStringLiteral(" SELECT MTRN_STORE_NO, MTRN_HT_KBN, MTRN_UNIQUE_KEY, MTRN_KBN, MTRN_UPDATE, "
                               "MTRN_TRANSE_FLG, MTRN_UPD_FLG FROM CMENTE_T WHERE MTRN_UNIQUE_KEY = ")
                + key + ownRow);
            exists = !rs.Eof();
            rs.Close();
        }
        if (!exists) {
            run(QStringLiteral("INSERT INTO CMENTE_T (MTRN_STORE_NO, MTRN_KANA_MEI, MTRN_HT_KBN, MTRN_UNIQUE_KEY, "
                               "MTRN_KBN, MTRN_NEWBST_COMING, MTRN_UPDATE, MTRN_TRANSE_FLG,MTRN_UPD_FLG ) VAlUES (")
                + store + QStringLiteral(", ") + Ado::Sql::Text(c.kana) + QStringLiteral(",") + dir
                + QStringLiteral(",") + key + QStringLiteral(",2 ,") + newest + QStringLiteral(", ") + today
                + QStringLiteral(",") + Ado::Sql::Integer(transeFlg) + QStringLiteral(",")
                + Ado::Sql::Integer(updFlg) + QStringLiteral(")"));
        } else {
            run(QStringLiteral("UPDATE CMENTE_T SET MTRN_HT_KBN = ") + dir + QStringLiteral(",MTRN_KBN = 2,")
                + QStringLiteral(" MTRN_KANA_MEI = ") + Ado::Sql::Text(c.kana) + QStringLiteral(",")
                + QStringLiteral(" MTRN_STORE_NO = ") + store + QStringLiteral(",")
                + QStringLiteral(" MTRN_NEWBST_COMING = ") + newest + QStringLiteral(",")
                + QStringLiteral(" MTRN_UPDATE = ") + today + QStringLiteral(",")
                + QStringLiteral(" MTRN_TRANSE_FLG = ") + Ado::Sql::Integer(transeFlg) + QStringLiteral(",")
                + QStringLiteral(" MTRN_UPD_FLG = ") + Ado::Sql::Integer(updFlg)
                + QStringLiteral(" WHERE MTRN_UNIQUE_KEY = ") + key + ownRow);
        }
    }

    long funcDelCBase(const QString& sql, bool firstOnly, qint16 transeFlg, qint16 updFlg)
    {
        QList<Candidate> rows;
        try {
            Ado::Recordset rs = query(sql);
            while (!rs.Eof()) {
                Candidate c;
                c.key = Common::CustomerKey::fromVariant(rs.Value(QStringLiteral("CUBS_UNIQUE_KEY")));
                c.store = required(rs, QStringLiteral("CUBS_STORE_NO"));
                c.kana = required(rs, QStringLiteral("CUBS_KANA_MEI"));
                // The text is thrown away: the call is there to raise on Null before the value is
                // read as a date.
                required(rs, QStringLiteral("CUBS_NEWBST_COMING"));
                c.newest = rs.Value(QStringLiteral("CUBS_NEWBST_COMING")).toDateTime().date();
                rows.append(c);
                if (firstOnly)
                    break;
                rs.MoveNext();
            }
            rs.Close();
        } catch (const std::exception&) {
            cn->errors().Clear();
            return -1;
        }
        if (rows.isEmpty())
            return 0;

        try {
            cn->BeginTrans();
            for (const Candidate& c : rows) {
                funcMenteTRN(c, transeFlg, updFlg);
                // The flag is tested again because the rows were read before the transaction
                // began. If another session deleted the second of three customers meanwhile, this
                // changes 0 rows, run raises, and the first deletion is undone too.
                run(QStringLiteral("UPDATE CBASE SET CUBS_DATA_FLG = 2, CUBS_UPD_DATE = ")
                    + Ado::Sql::Stamp(Common::Clock::Now()) + QStringLiteral(" WHERE CUBS_UNIQUE_KEY = ")
                    + Ado::Sql::Key(c.key) + QStringLiteral(" AND CUBS_DATA_FLG <> 2"));
            }
            cn->CommitTrans();
            return static_cast<long>(rows.size());
        } catch (const std::exception&) {
            try {
                // BeginTrans itself may be what failed, and then there is no transaction to roll
                // back.
                if (cn->InTransaction())
                    cn->RollbackTrans();
            } catch (const std::exception&) {
                // A failed rollback changes nothing more for the caller.
            }
            cn->errors().Clear();
            return -1;
        }
    }
};

CustUpdateC2::CustUpdateC2()
    : d(std::make_unique<Private>())
{
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (own.connection) {
        d->cn = std::move(own.connection);
        d->status = emDbNomal;
    }
}

CustUpdateC2::~CustUpdateC2() = default;

long CustUpdateC2::DBStatus() const
{
    return d->status;
}

// Beyond 9.0e15 the value is taken as no key, which keeps it under 2^53 (9007199254740992), up to
// which a double holds every whole number exactly.
emReturnCD CustUpdateC2::DeleteCBase(double db_UniqueKey, qint16 in_TranseFlg, qint16 in_UpdFlg)
{
    // Only a whole number can be a customer's key.
    const auto key = std::fabs(db_UniqueKey) > 9.0e15 ? Common::CustomerKey()
                                                      : Common::CustomerKey::fromDouble(db_UniqueKey);
    return DeleteCBase(key, in_TranseFlg, in_UpdFlg);
}

emReturnCD CustUpdateC2::DeleteCBase(Common::CustomerKey UniqueKey, qint16 in_TranseFlg, qint16 in_UpdFlg)
{
    d->setDirection();
    if (!d->cn)
        return emRetError;
    // A key that is not a whole number is no customer's: nothing to delete,
    // and nothing is asked of the database.
    if (!UniqueKey)
        return emRetNoData;
    const long n = d->funcDelCBase(kSelect + QStringLiteral(" AND CUBS_UNIQUE_KEY = ") + Ado::Sql::Key(UniqueKey),
                                   true, in_TranseFlg, in_UpdFlg);
    // 1 row gives emRetDelete, 0 gives emRetNoData and -1 gives emRetError.
    return n < 0 ? emRetError : (n == 0 ? emRetNoData : emRetDelete);
}

long CustUpdateC2::DeleteCBaseYMD(long lg_YMD, const std::optional<QVariant>& hStoreCd)
{
    d->setDirection();
    if (!d->cn)
        return -1;
    // Doubles as the check of the input: 20240229 is a date, 20230229 is not and answers -1 before
    // the database is asked.
    const QDate before = QDate::fromString(QString::number(lg_YMD), QStringLiteral("yyyyMMdd"));
    if (!before.isValid())
        return -1;
    // The newest visit is a date column: compared with a date literal it
    // compares as a date on every engine.
    QString sql = kSelect + QStringLiteral(" AND CUBS_NEWBST_COMING < ") + Ado::Sql::Date(before);
    if (hStoreCd)
        sql += QStringLiteral(" AND CUBS_STORE_NO = ") + Ado::Sql::Text(CustUpdateH1::funcNullToStr(*hStoreCd));
    // All matching rows are taken, and both exchange flags are written as 0.
    return d->funcDelCBase(sql, false, 0, 0);
}

void CustUpdateC2::setTrace(std::function<void(const QString&)> trace)
{
    d->trace = std::move(trace);
}

} // namespace CustUpdateLib
