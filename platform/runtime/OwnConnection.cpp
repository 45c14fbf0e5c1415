#include "OwnConnection.h"

#include "Conversions.h"
#include "Settings.h"

#include <cmath>
#include <limits>

namespace Runtime {

int AreaNumber() {
    const std::optional<double> n = Common::NumericValue(Platform::Settings::Common(QStringLiteral("area"), QStringLiteral("1")));
    if (!n || *n != std::trunc(*n) || std::abs(*n) > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(*n);
}

QString ConnectionString(AreaRule rule, QString* status) {
    if (status) status->clear();
    const QString area = Platform::Settings::Common(QStringLiteral("area"));
    QString key;
    if (rule == AreaRule::NumberOrShop) {
        key = AreaNumber() == 1 ? QStringLiteral("DBPARMC") : QStringLiteral("DBPARMS");
    } else if (rule == AreaRule::Numeric) {
        const std::optional<double> n = Common::NumericValue(area);
        if (!n) {
            if (status) *status = kStatusNoArea;
            return {};
        }
        key = *n == 1 ? QStringLiteral("DBPARMC") : QStringLiteral("DBPARMS");
    } else if (area == QLatin1String("1"))
        key = QStringLiteral("DBPARMC");
    else if (area == QLatin1String("2") || rule == AreaRule::ShopElseServer)
        key = QStringLiteral("DBPARMS");
    else {
        if (status) *status = kStatusNoArea;
        return {};
    }
    const QString cs = Platform::Settings::Common(key);
    if (cs.isEmpty() && status) *status = kStatusNoConnectionString;
    return cs;
}

std::unique_ptr<Ado::Connection> NewConnection(int connectionTimeoutSeconds, int commandTimeoutSeconds) {
    auto cn = std::make_unique<Ado::Connection>();
    cn->ConnectionTimeout = connectionTimeoutSeconds;
    cn->CommandTimeout = commandTimeoutSeconds;
    return cn;
}

QString ErrorsText(const Ado::Errors& errors) {
    QStringList lines;
    for (const Ado::Error& e : errors) lines << QStringLiteral("%1 : %2").arg(e.Number).arg(e.Description);
    return lines.join(QLatin1Char('\n'));
}

OwnConnection OpenOwnConnection(AreaRule rule, int connectionTimeoutSeconds, int commandTimeoutSeconds) {
    OwnConnection out;
    const QString cs = ConnectionString(rule, &out.status);
    if (cs.isEmpty()) {
        out.settingsMissing = true;
        return out;
    }
    auto cn = NewConnection(connectionTimeoutSeconds, commandTimeoutSeconds);
    try {
        cn->Open(cs);
        out.connection = std::move(cn);
    } catch (const Platform::ComError& e) {
        out.error = e;
        out.errors = cn->errors();
        out.status = ErrorsText(out.errors);
        if (out.status.isEmpty()) out.status = e.Description();
    }
    return out;
}

Platform::ComError OpenFailureError(const OwnConnection& failed, const QString& source) {
    return failed.error ? *failed.error : Platform::ComError(Platform::errDatabase, failed.status, source);
}

void RaiseOpenFailure(const OwnConnection& failed, const QString& source) {
    throw OpenFailureError(failed, source);
}

void ConnectAhead(AreaRule rule, int count, int connectionTimeoutSeconds) {
    const QString cs = ConnectionString(rule);
    if (!cs.isEmpty()) Ado::ConnectAhead(cs, count, connectionTimeoutSeconds);
}

} // namespace Runtime
