#pragma once
// Private helpers of the writers: error reports and system parameters.

#include "Ado.h"
#include "ComError.h"

#include <QString>
#include <QVariant>


namespace SysCommon { class SysCommonC1; }

namespace CustUpdateLib::detail {

// Shows the database error of the exception being handled (call inside a
// catch block) through sys (common services made by their name for the
// report when null), with the error list of cn (none when null), which is
// emptied afterwards.
void ReportCurrentError(const QVariant& code, Ado::Connection* cn, const QString& source,
                        SysCommon::SysCommonC1* sys = nullptr);

// The value of a system parameter, empty when it does not exist, read by
// the common services' parameter reader made by its name for this read
// ("SysCommon.SysCommonC2") and let go after it. The writer's own
// connection reaches the same shop database as that reader and stands
// outside the caller's transaction as its own connection would, so the
// reader reads on it, the committed value, with no connection of its own;
// without an own connection the reader opens its own. A reader that cannot
// be made raises; parameters that cannot be read raise the reader's own
// error.
QString SystemParameter(qint16 number, Ado::Connection* own);

} // namespace CustUpdateLib::detail
