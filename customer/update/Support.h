#pragma once
// Private helpers of the writers: error reports and system parameters.

#include "Ado.h"
#include "ComError.h"

#include <QString>

#include <memory>
#include <optional>

namespace SysCommon { class SysCommonC2; }

namespace CustUpdateLib::detail {

// Shows the database error of the exception being handled (call inside a
// catch block) through the common services, with the error list of cn (none
// when null), which is emptied afterwards.
void ReportCurrentError(const QString& code, Ado::Connection* cn, const QString& source);

// The system parameters, on a connection opened at the first read.
class SystemParameters {
public:
    SystemParameters();
    ~SystemParameters();
    // The value of a parameter, empty when it does not exist. A failure to
    // read the parameters raises.
    QString Value(qint16 number);

private:
    std::unique_ptr<SysCommon::SysCommonC2> m_reader;
};

} // namespace CustUpdateLib::detail
