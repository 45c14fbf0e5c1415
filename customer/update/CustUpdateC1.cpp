#include "CustUpdateC1.h"

#include "Ado.h"
#include "Columns.h"
#include "CreateNamed.h"
#include "Render.h"
#include "SqlValue.h"
#include "Support.h"
#include "SysCommon.h"

#include <cmath>
#include <memory>

namespace CustUpdateLib {

namespace {

// The connection handed over for the next call, shared by every
// CustUpdateC1 of the thread.
thread_local Ado::Connection* t_connection = nullptr;

// The common services of the failure reports, shared likewise: made by
// name for the first report that finds none, and let go with the
// connection. Messages that cannot be made raise out of the report to the
// caller, named, in place of the box.
thread_local std::shared_ptr<SysCommon::SysCommonC1> t_sysCommon;

SysCommon::SysCommonC1* sysCommon()
{
    if (!t_sysCommon)
        t_sysCommon = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    return t_sysCommon.get();
}

[[noreturn]] void refuse(const QString& what)
{
    throw Platform::ComError(Platform::errInvalidArgument, what, QStringLiteral("CustUpdate.funcCreateSql"));
}

QString renderKey(double key)
{
    if (!std::isfinite(key) || key != std::floor(key) || std::fabs(key) > 9.0e15)
        refuse(QStringLiteral("The unique key %1 is not a whole number").arg(key));
    return Ado::Sql::Key(Common::CustomerKey::fromDouble(key));
}

QString column(const QString& name)
{
    const QString trimmed = name.trimmed();
    for (const QString& c : Columns::CBASE())
        if (c.compare(trimmed, Qt::CaseInsensitive) == 0)
            return c;
    refuse(QStringLiteral("CBASE has no column \"%1\"").arg(name));
}

// Lets go of the common services and of the connection, closing it first
// when it is still open. After a statement that ran, the connection is let
// go before this, so it stays open for the caller; after a failure it is
// closed, and the caller hands over a connection opened anew.
void subCloseConnect()
{
    t_sysCommon.reset();
    if (t_connection && t_connection->State() == Ado::adStateOpen) {
        try {
            t_connection->Close();
        } catch (const std::exception&) {
            // Closing is the last step of a failure already reported.
        }
    }
    t_connection = nullptr;
}

// Lets go of the connection after a statement that ran: it stays open.
void letGo()
{
    t_connection = nullptr;
    subCloseConnect();
}

[[noreturn]] void noConnection(const char* source)
{
    throw Platform::ComError(Platform::errObjectRequired, Platform::ObjectRequiredText(),
                             QStringLiteral("CustUpdate.") + QLatin1String(source));
}

void reportAndRelease(const char* source)
{
    detail::ReportCurrentError(11015, t_connection, QStringLiteral("CustUpdate.") + QLatin1String(source),
                               sysCommon());
    subCloseConnect();
}

} // namespace

namespace CustUpdateH1 {

QString funcSqlQuote(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString funcNullToStr(const QVariant& value)
{
    if (!value.isValid() || value.isNull() || !value.canConvert<QString>())
        return QString();
    return value.toString();
}

QString funcCreateSql(double key, long mode, const QStringList& fields, const QStringList& values)
{
    const QString k = renderKey(key);
    switch (mode) {
    case 1: {
        QString sql = QStringLiteral("INSERT INTO CBASE (CUBS_UNIQUE_KEY");
        for (const QString& f : fields)
            sql += QLatin1Char(',') + column(f);
        sql += QStringLiteral(") VALUES (") + k;
        for (const QString& v : values)
            sql += QLatin1Char(',') + Render::Literal(v);
        return sql + QLatin1Char(')');
    }
    case 2: {
        // Without a column there is no statement to run: the empty text,
        // which the run refuses as it refuses an unknown mode's.
        if (fields.isEmpty())
            return QString();
        QStringList sets;
        for (int i = 0; i < fields.size(); ++i)
            sets << column(fields.at(i)) + QStringLiteral(" = ") + Render::Literal(values.value(i));
        return QStringLiteral("UPDATE CBASE SET ") + sets.join(QLatin1Char(','))
            + QStringLiteral(" WHERE CUBS_UNIQUE_KEY = ") + k;
    }
    case 3:
        return QStringLiteral("DELETE FROM CBASE WHERE CUBS_UNIQUE_KEY = ") + k;
    default:
        return QString();
    }
}

} // namespace CustUpdateH1

void CustUpdateC1::setCliantNo(double value) { m_key = value; }
void CustUpdateC1::setExMode(long value) { m_mode = value; }
void CustUpdateC1::setFldCount(long value) { m_count = value; }
void CustUpdateC1::setFldIndex(long value) { m_index = value; }
void CustUpdateC1::setPropUDCnt(long value) { m_udCnt = value; }
void CustUpdateC1::setObjConnect(Ado::Connection* connection) { t_connection = connection; }

void CustUpdateC1::setPropFields(const QString& value)
{
    if (m_index < 1 || m_index > m_fields.size())
        throw Platform::ComError(9, Platform::SubscriptText(), QStringLiteral("CustUpdateC1.propFields"));
    m_fields[m_index - 1] = value;
}

void CustUpdateC1::setPropValue(const QString& value)
{
    if (m_index < 1 || m_index > m_values.size())
        throw Platform::ComError(9, Platform::SubscriptText(), QStringLiteral("CustUpdateC1.propValue"));
    m_values[m_index - 1] = value;
}

void CustUpdateC1::subParaRedim()
{
    const int n = static_cast<int>(std::max(0L, m_count));
    m_fields = QStringList(n);
    m_values = QStringList(n);
}

void CustUpdateC1::subParaClear()
{
    m_key = 0;
    m_mode = 0;
    m_count = 0;
}

bool CustUpdateC1::funcExeSqlCbase()
{
    // The pairs are copied for the count given: a count above the pairs
    // that subParaRedim sized fails this call itself, and nothing is run.
    if (m_mode != 3 && m_count > m_fields.size()) {
        try {
            throw Platform::ComError(9, Platform::SubscriptText(),
                                     QStringLiteral("CustUpdate.funcExeSqlCbase"));
        } catch (...) {
            detail::ReportCurrentError(11015, nullptr, QStringLiteral("CustUpdate.funcExeSqlCbase"),
                                       sysCommon());
        }
        return false;
    }
    QString sql;
    try {
        const int n = static_cast<int>(std::max(0L, std::min<long>(m_count, m_fields.size())));
        const QStringList fields = m_mode == 3 ? QStringList() : m_fields.mid(0, n);
        const QStringList values = m_mode == 3 ? QStringList() : m_values.mid(0, n);
        sql = CustUpdateH1::funcCreateSql(m_key, m_mode, fields, values);
    } catch (...) {
        reportAndRelease("funcCreateSql");
        return false;
    }
    try {
        if (!t_connection)
            noConnection("funcExeSqlCbaseProc");
        // An unknown mode or an update without columns built no statement;
        // it fails here, where running it would, and nothing is sent.
        if (sql.isEmpty())
            throw Platform::ComError(Platform::errDatabase,
                                     m_mode == 2 ? QStringLiteral("No statement to run: the update names no column")
                                                 : QStringLiteral("No statement to run: unknown mode %1").arg(m_mode),
                                     QStringLiteral("CustUpdate.funcExeSqlCbaseProc"));
        t_connection->Execute(sql);
        letGo();
        return true;
    } catch (...) {
        reportAndRelease("funcExeSqlCbaseProc");
        return false;
    }
}

bool CustUpdateC1::funcFamilyCntUD()
{
    try {
        if (!t_connection)
            noConnection("funcFamilyCntUDProc");
        t_connection->Execute(QStringLiteral("UPDATE CBASE SET CUBS_FAMILY_CNT = CUBS_FAMILY_CNT + ")
                              + Ado::Sql::Integer(m_udCnt) + QStringLiteral(" Where CUBS_UNIQUE_KEY = ")
                              + renderKey(m_key));
        letGo();
        return true;
    } catch (...) {
        reportAndRelease("funcFamilyCntUDProc");
        return false;
    }
}

} // namespace CustUpdateLib
