#include "ReceptionRecords.h"

#include "Ado.h"
#include "SqlValue.h"

namespace ReceptionLib::ReceptionRecords {

namespace {

QString counterWhere(const QString& shop)
{
    return QStringLiteral(" WHERE SAIBAN_KBN = ") + Ado::Sql::Text(QStringLiteral("RECEPT")) +
           QStringLiteral(" AND SAIBAN_KEY = ") + Ado::Sql::Text(shop);
}

} // namespace

void InsertReception(Ado::Connection& cn, const QString& inqNo, const ReceptionValues& v, bool second)
{
    cn.Execute(InsertText(inqNo, v, second));
}

void UpdateReception(Ado::Connection& cn, const QString& inqNo, const ReceptionValues& v)
{
    cn.Execute(UpdateText(inqNo, v));
}

void DeleteReception(Ado::Connection& cn, const QString& inqNo)
{
    cn.Execute(DeleteText(inqNo));
}

QString NextReservationNo(Ado::Connection& cn)
{
    Ado::Recordset rs = cn.Query(QStringLiteral(
        "SELECT CONVERT(VARCHAR(13),ISNULL(MAX(CONVERT(NUMERIC(13),RC_INQ_NO)),0) + 1) FROM URECEPT WHERE RC_RSV_FLG = 1"));
    QString no;
    if (!rs.Eof())
        no = rs.Fields(0).Text().trimmed();
    rs.Close();
    return no;
}

Common::CustomerKey ReadCustomerOf(Ado::Connection& cn, const QString& inqNo)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT RC_CM_UNIQUE FROM URECEPT WHERE RC_INQ_NO = ") +
                                 Ado::Sql::Text(inqNo));
    if (rs.Eof())
        return {};
    const Common::CustomerKey key = Common::CustomerKey::fromVariant(rs.Fields(0).Value());
    return key.value() == 0 ? Common::CustomerKey() : key;
}

std::optional<int> ReadProcKbn(Ado::Connection& cn, const QString& inqNo)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT RC_PROC_KBN FROM URECEPT WHERE RC_INQ_NO = ") +
                                 Ado::Sql::Text(inqNo));
    if (rs.Eof())
        return std::nullopt;
    return rs.Fields(0).Value().toInt();
}

std::optional<qint64> RaiseReceptionCounter(Ado::Connection& cn, const QString& shop)
{
    if (cn.Execute(QStringLiteral("UPDATE GSAIBAN SET SAIBAN_NO = SAIBAN_NO + 1") + counterWhere(shop)) == 0)
        cn.Execute(QStringLiteral("INSERT INTO GSAIBAN (SAIBAN_KBN, SAIBAN_KEY, SAIBAN_NO) VALUES (") +
                   Ado::Sql::Text(QStringLiteral("RECEPT")) + QStringLiteral(", ") + Ado::Sql::Text(shop) +
                   QStringLiteral(", 1)"));
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT SAIBAN_NO FROM GSAIBAN") + counterWhere(shop));
    if (rs.Eof())
        return std::nullopt;
    const qint64 n = rs.Fields(0).Value().toLongLong();
    rs.Close();
    return n;
}

qint64 ReadReceptionCounter(Ado::Connection& cn, const QString& shop)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT SAIBAN_NO FROM GSAIBAN") + counterWhere(shop));
    return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
}

bool ReceptionNumberUsed(Ado::Connection& cn, const QString& inqNo)
{
    Ado::Recordset used = cn.Query(QStringLiteral("SELECT COUNT(*) FROM URECEPT WHERE RC_INQ_NO = ") +
                                   Ado::Sql::Text(inqNo));
    return used.Fields(0).Value().toLongLong() != 0;
}

} // namespace ReceptionLib::ReceptionRecords
