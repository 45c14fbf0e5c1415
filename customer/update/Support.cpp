#include "Support.h"

#include "Conversions.h"
#include "ErrorReport.h"
#include "SysCommon.h"

namespace CustUpdateLib::detail {

void ReportCurrentError(const QString& code, Ado::Connection* cn, const QString& source)
{
    long number = Platform::errInvalidArgument;
    QString description;
    try {
        throw;
    } catch (const Platform::ComError& e) {
        number = e.Number();
        description = e.Description();
    } catch (const Common::ValueError& e) {
        number = e.Number();
        description = e.Description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    static const Ado::Errors none;
    Runtime::ReportDbError(code, source, cn ? cn->errors() : none, Platform::ComError(number, description, source));
    if (cn)
        cn->errors().Clear();
}

SystemParameters::SystemParameters() = default;
SystemParameters::~SystemParameters() = default;

QString SystemParameters::Value(qint16 number, Ado::Connection* own)
{
    if (!m_reader)
        m_reader = std::make_unique<SysCommon::SysCommonC2>();
    m_reader->setConnection(own);   // null: the common services' own connection
    const int found = m_reader->GetSysParm(number);
    m_reader->setConnection(nullptr);
    if (found < 0) {
        m_reader.reset();   // the next read tries a new connection
        throw Platform::ComError(Platform::errDatabase,
                                 QStringLiteral("The system parameters cannot be read"),
                                 QStringLiteral("SysCommon.SysCommonC2"));
    }
    return found == 0 ? m_reader->NAIYO() : QString();
}

} // namespace CustUpdateLib::detail
