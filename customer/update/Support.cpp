/*
 * Reports the exception being handled as a database error, and reads single system parameters
 * through a parameter reader created by name.
 */
#include "Support.h"

#include "Conversions.h"
#include "CreateNamed.h"
#include "ErrorReport.h"
#include "SysCommon.h"
#include "SysParmError.h"

namespace CustUpdateLib::detail {

void ReportCurrentError(const QVariant& code, Ado::Connection* cn, const QString& source,
                        SysCommon::SysCommonC1* sys)
{
    long number = Platform::errInvalidArgument;
    QString description;
    try {
        // Rethrowing lets the typed clauses below sort the exception, so a handler must be active:
        // a bare throw without one ends the program.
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
    Runtime::ReportDbError(code, source, cn ? cn->errors() : none, Platform::ComError(number, description, source), {},
                           sys);
    // Emptied only after the report has been given the list.
    if (cn)
        cn->errors().Clear();
}

QString SystemParameter(qint16 number, Ado::Connection* own)
{
    const auto reader = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    reader->setConnection(own);   // null: the common services' own connection
    const int found = reader->GetSysParm(number);
    if (found < 0)
        throw SysCommon::UnreadParameters(*reader);
    // Zero means found. A positive result gives an empty string, while a negative one has already
    // raised above.
    return found == 0 ? reader->NAIYO() : QString();
}

} // namespace CustUpdateLib::detail
