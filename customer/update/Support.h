#pragma once
// Private helpers of the writers: the own connection, error reports and
// system parameters.

#include "Ado.h"
#include "ComError.h"

#include <QString>

#include <memory>
#include <optional>

namespace SysCommon { class SysCommonC2; }

namespace CustUpdateLib::detail {

struct OwnConnection {
    std::unique_ptr<Ado::Connection> connection;   // null when a setting is missing
    QString statusText;                            // why, for a missing setting
    std::optional<Platform::ComError> error;       // set when the opening failed
};
// strictArea: "1" DBPARMC, "2" DBPARMS, anything else refused; otherwise
// "1" DBPARMC, anything else DBPARMS.
OwnConnection OpenOwnConnection(bool strictArea);

// Shows a database error through the common services.
void ReportDbError(const QString& code, const Ado::Errors& errors, const QString& source,
                   const Platform::ComError& error);
// The same for the exception being handled (call inside a catch block), with
// the error list of cn (none when null), which is emptied afterwards.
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
