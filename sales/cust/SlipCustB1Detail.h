#pragma once
// What the reads of SlipCustB1 share: the column-value rule, the error
// trap and the messages.

#include "Ado.h"
#include "ComError.h"
#include "Conversions.h"
#include "BusinessKind.h"
#include "Currency.h"
#include "ErrorReport.h"
#include "CreateNamed.h"
#include "NumericText.h"
#include "SaleTranRecords.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "Trim.h"

#include <QDateTime>
#include <QString>

#include <exception>

namespace SlipCustCtl::detail {

// The column-value rule: Null gives the empty value of the target; any
// other value is taken with the blanks around it removed and converted.
struct Row {
    const Ado::Recordset& rs;

    bool isNull(const char* column) const { return rs.Fields(QLatin1String(column)).IsNull(); }
    // Text as stored (shop codes that are compared and copied as they are).
    QString raw(const char* column) const { return rs.Fields(QLatin1String(column)).Text(); }
    QString text(const char* column, const QString& ifNull = {}) const
    {
        const Ado::Field f = rs.Fields(QLatin1String(column));
        return f.IsNull() ? ifNull : Common::Trim(f.Text());
    }
    qint16 int16(const char* column) const
    {
        const QString t = text(column);
        return t.isEmpty() && isNull(column) ? qint16(0) : Common::CInt(t);
    }
    qint32 int32(const char* column) const
    {
        const QString t = text(column);
        return t.isEmpty() && isNull(column) ? 0 : Common::CLng(t);
    }
    double dbl(const char* column) const
    {
        return isNull(column) ? 0.0 : Common::CDbl(text(column));
    }
    Common::Currency cur(const char* column) const
    {
        return isNull(column) ? Common::Currency() : Common::Currency::CCur(text(column));
    }
    QDateTime date(const char* column) const
    {
        const QVariant v = rs.Value(QLatin1String(column));
        if (v.isNull() || !v.isValid())
            return SaleTranLib::ZeroDateTime();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime();
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QString t = Common::Trim(v.toString());
        if (const auto d = Common::ParseDateText(t))
            return QDateTime(*d, QTime(0, 0));
        const QDateTime s = QDateTime::fromString(t, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        if (s.isValid())
            return s;
        Common::RaiseTypeMismatch();
    }
};

inline QString Source(const char* reader) { return QStringLiteral("SlipCust.") + QLatin1String(reader); }

// The trap of a read: the database error shown with "11001", the
// connection's errors and the read's name.
inline void ReportTrapped(Ado::Connection* cn, const char* reader)
{
    Platform::ComError error(0, {});
    try {
        throw;
    } catch (const Platform::ComError& e) {
        error = e;
    } catch (const std::exception& e) {
        error = Platform::ComError(Platform::errInvalidArgument, QString::fromLocal8Bit(e.what()), Source(reader));
    } catch (...) {
        error = Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText(), Source(reader));
    }
    Ado::Errors errors;
    if (cn) {
        errors = cn->errors();
        cn->errors().Clear();
    }
    Runtime::ReportDbError(QStringLiteral("11001"), Source(reader), errors, error, 0);
}

inline void Notice(const QString& code, const char* reader)
{
    auto sys = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    sys->MSGDSP(code, 0, Source(reader));
}

// Ado::Connection* of the state, raising when the header has none.
inline Ado::Connection& Conn(const std::shared_ptr<Ado::Connection>& cn)
{
    if (!cn)
        throw Platform::ComError(Platform::errObjectRequired, Platform::ObjectRequiredText(),
                                 QStringLiteral("SlipCust"));
    return *cn;
}

} // namespace SlipCustCtl::detail
