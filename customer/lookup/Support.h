#pragma once
// Private helpers of the reader: the own connection, error reports and
// blank trimming.

#include "Ado.h"
#include "ComError.h"

#include <QString>

#include <memory>
#include <optional>

namespace CustLookupLib::detail {

// Ordinary blanks only, as the reader trims.
QString TrimBlanks(const QString& text);
QString TrimTrailingBlanks(const QString& text);

// The key as the statements write it, or nothing when it is not a whole
// number.
std::optional<QString> RenderKey(const QString& key);

// Number " : " description per provider error with a line break each (the
// list is emptied); without provider errors the run-time error's line.
QString DBErrString(Ado::Connection* connection, const Platform::ComError& error);

// Shows a database error through the common services: ErrObject, then
// DBERRDSP with code, the error list and source.
void ReportDbError(const QString& code, const Ado::Errors& errors, const QString& source,
                   const Platform::ComError& error);

// The component's own connection from the settings.
struct OwnConnection {
    std::unique_ptr<Ado::Connection> connection;   // open, or null
    QString statusText;                            // why not, for a missing setting
    std::optional<Platform::ComError> error;       // why not, for a failed opening
};
// strictArea: "1" DBPARMC, "2" DBPARMS, anything else refused; otherwise
// "1" DBPARMC, anything else DBPARMS.
OwnConnection OpenOwnConnection(bool strictArea);

} // namespace CustLookupLib::detail
