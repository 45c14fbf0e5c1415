#include "PettyCashC2.h"

#include "PettyCashC1.h"

#include "Ado.h"
#include "ErrorReport.h"
#include "Settings.h"

namespace PettyCashApp {

namespace {
const QString kCounter = QStringLiteral("SELECT ST_NEW_UNIQ_KEY FROM RSYSTEM WHERE ST_TEIGI_CD = '1'");
}

std::optional<qint64> PettyCashC2::FormKey(const QString& termcd, qint64 counter)
{
    const QString t = termcd.trimmed();
    qint64 terminal = 0;
    if (!t.isEmpty()) {
        bool ok = false;
        terminal = t.toLongLong(&ok);
        for (QChar c : t)
            ok = ok && c.isDigit() && c.unicode() < 128;
        if (!ok || terminal > 999)
            return std::nullopt;
    }
    if (counter < 0 || counter > 999999)
        return std::nullopt;
    return terminal * 1000000 + counter;
}

int PettyCashC2::fail(const QString& why)
{
    Runtime::ReportDbError(QStringLiteral("51013"), kSource, m_cn->errors(),
                           Platform::ComError(Platform::errDatabase, why, kSource));
    return -1;
}

int PettyCashC2::formFrom(qint64 counter)
{
    const QString termcd = Platform::Settings::Common(QStringLiteral("termcd"));
    const std::optional<qint64> key = FormKey(termcd, counter);
    if (!key)
        return -2;
    m_key = *key;
    return 0;
}

int PettyCashC2::UniqKeyGet()
{
    try {
        Ado::Recordset rs = m_cn->Query(kCounter);
        if (rs.Eof() || rs.Fields(0).IsNull())
            return fail(QStringLiteral("RSYSTEM の伝票キーがありません"));
        if (formFrom(rs.Fields(0).Value().toLongLong()) != 0)
            return fail(QStringLiteral("伝票キーを作れません"));
        return 0;
    } catch (const Platform::ComError& e) {
        return fail(e.Description());
    }
}

int PettyCashC2::UniqKeyTake()
{
    try {
        const long n = m_cn->Execute(
            QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY + 1 WHERE ST_TEIGI_CD = '1'"));
        Ado::Recordset rs = m_cn->Query(kCounter);
        if (n == 0 || rs.Eof() || rs.Fields(0).IsNull())
            return fail(QStringLiteral("RSYSTEM の伝票キーがありません"));
        if (formFrom(rs.Fields(0).Value().toLongLong() - 1) != 0)
            return fail(QStringLiteral("伝票キーを作れません"));
        return 0;
    } catch (const Platform::ComError& e) {
        return fail(e.Description());
    }
}

int PettyCashC2::UniqKeyUpd()
{
    try {
        const long n = m_cn->Execute(
            QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY + 1 WHERE ST_TEIGI_CD = '1'"));
        return n == 0 ? -1 : 0;
    } catch (const Platform::ComError& e) {
        return fail(e.Description());
    }
}

} // namespace PettyCashApp
