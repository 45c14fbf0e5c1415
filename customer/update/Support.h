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

// The system parameters, read anew at every call through the common
// services' parameter reader. The writer's own connection reaches the same
// shop database as that reader and stands outside the caller's transaction
// as its own connection would, so the reader reads on it, the committed
// value, with no connection of its own; without an own connection the
// reader opens its own at the first read.
class SystemParameters {
public:
    SystemParameters();
    ~SystemParameters();
    // The value of a parameter, empty when it does not exist. A failure to
    // read the parameters raises.
    QString Value(qint16 number, Ado::Connection* own);

private:
    std::unique_ptr<SysCommon::SysCommonC2> m_reader;
};

} // namespace CustUpdateLib::detail
