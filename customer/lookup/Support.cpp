#include "Support.h"

#include "NumericText.h"
#include "OwnConnection.h"
#include "SqlValue.h"
#include "SysCommon.h"

namespace CustLookupLib::detail {

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString TrimTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

std::optional<QString> RenderKey(const QString& key)
{
    if (!Common::IsNumeric(key))
        return std::nullopt;
    try {
        return Ado::Sql::Key(key);
    } catch (const Platform::ComError&) {
        // Numeric but not a whole number (a point, grouping, an exponent):
        // no customer has such a key.
        return std::nullopt;
    }
}

QString DBErrString(Ado::Connection* connection, const Platform::ComError& error)
{
    if (connection && connection->errors().Count() > 0) {
        QString text;
        for (const Ado::Error& e : connection->errors())
            text += QString::number(e.Number) + QStringLiteral(" : ") + e.Description + QStringLiteral("\r\n");
        connection->errors().Clear();
        return text;
    }
    return QString::number(error.Number()) + QStringLiteral(" : ") + error.Description();
}

void ReportDbError(const QString& code, const Ado::Errors& errors, const QString& source,
                   const Platform::ComError& error)
{
    SysCommon::SysCommonC1 common;
    common.setErrObject(error);
    common.DBERRDSP(code, errors, {}, source);
}

OwnConnection OpenOwnConnection(bool strictArea)
{
    OwnConnection out;
    const QString connectionString = Runtime::ConnectionString(
        strictArea ? Runtime::AreaRule::Strict : Runtime::AreaRule::ShopElseServer, &out.statusText);
    if (connectionString.isEmpty())
        return out;
    out.connection = Runtime::NewConnection(30);
    try {
        out.connection->Open(connectionString);
    } catch (const Platform::ComError& e) {
        out.error = e;
    }
    return out;
}

} // namespace CustLookupLib::detail
