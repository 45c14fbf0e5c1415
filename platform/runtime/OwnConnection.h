#pragma once
// A component's own connection to the shop or head-office database, as the
// settings name it (section "Mizar\Common": area, DBPARMC, DBPARMS). Each
// component chooses how it reads "area":
//   AreaRule::ShopElseServer  "1" DBPARMC (shop terminal), anything else DBPARMS
//   AreaRule::Strict          "1" DBPARMC, "2" DBPARMS, anything else refused
//   AreaRule::Numeric         read as a number: 1 ("1", "01", " 1") DBPARMC,
//                             any other number DBPARMS, missing, empty or
//                             not a number refused
//   AreaRule::NumberOrShop    AreaNumber() below: 1 (a missing setting
//                             too) DBPARMC, anything else DBPARMS
// Connections open with command time-out 0 unless the component asks for
// another, and no user or password in the call (passwords come from the
// engine's own sources).

#include "Ado.h"
#include "ComError.h"

#include <QString>

#include <memory>
#include <optional>

namespace Runtime {

enum class AreaRule { ShopElseServer, Strict, Numeric, NumberOrShop };

// The setting "area" read as a number where a missing setting stands for a
// shop terminal: 1 when it is missing, its value when it is a whole number
// ("01" and " 1" are 1), 0 when it is empty or no whole number.
int AreaNumber();

// The provider's own command time-out, for the components that leave it as
// the provider sets it.
inline constexpr int kProviderCommandTimeout = 30;

// The status texts of a component that could not open its connection.
inline const QString kStatusNoArea = QStringLiteral("エリアをレジストリに設定してください");
inline const QString kStatusNoConnectionString = QStringLiteral("ＤＢ接続文字列をレジストリに設定してください");

// The connection string the settings give under the rule; empty, with
// *status set to one of the texts above, when the settings lack it.
QString ConnectionString(AreaRule rule, QString* status = nullptr);

// A new, unopened connection with the components' time-outs.
std::unique_ptr<Ado::Connection> NewConnection(int connectionTimeoutSeconds = 30, int commandTimeoutSeconds = 0);

// The connection's provider errors, one line each: "<number> : <description>".
QString ErrorsText(const Ado::Errors& errors);

// Opens the component's own connection in one step.
struct OwnConnection {
    std::unique_ptr<Ado::Connection> connection;  // open, or null
    QString status;                               // why not, else empty
    bool settingsMissing = false;                 // status is one of the texts above
    std::optional<Platform::ComError> error;      // the failed opening's error
    Ado::Errors errors;                           // and the provider's errors
    explicit operator bool() const { return static_cast<bool>(connection); }
};
// Settings missing: no connection is tried, status is the settings text.
// Opening failed: status is ErrorsText of the failed connection (or the
// error's description), error and errors tell what failed, and the error is
// not raised.
OwnConnection OpenOwnConnection(AreaRule rule, int connectionTimeoutSeconds = 30, int commandTimeoutSeconds = 0);
// The error of a failed opening: the opening's own, or, with the settings
// missing, errDatabase with the settings text under source.
Platform::ComError OpenFailureError(const OwnConnection& failed, const QString& source);
// For a component whose opening has no handler of its own: raises that
// error.
[[noreturn]] void RaiseOpenFailure(const OwnConnection& failed, const QString& source);
// Starts, without waiting, the connections that count components about to
// open with OpenOwnConnection(rule) will take (a server database only), so
// that a screen's opens run side by side; each component still waits for
// its own at its open and reports its own failure there. Never raises.
void ConnectAhead(AreaRule rule, int count, int connectionTimeoutSeconds = 30);

} // namespace Runtime
