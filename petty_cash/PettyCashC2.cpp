#include "PettyCashC2.h"

#include "PettyCashC1.h"

#include "Ado.h"
#include "Conversions.h"
#include "ErrorReport.h"
#include "Format.h"
#include "Settings.h"

namespace PettyCashApp {

namespace {
const QString kCounter = QStringLiteral("SELECT ST_NEW_UNIQ_KEY FROM RSYSTEM WHERE ST_TEIGI_CD = '1'");

// A part of the key: formatted, then filled with blanks to its width. A
// part that does not fit its width has no room in the key.
QString keyPart(const QString& formatted, int width)
{
    if (formatted.size() > width)
        Common::RaiseOverflow();
    return formatted.leftJustified(width, u' ');
}
} // namespace

qint64 PettyCashC2::FormKey(const QString& termcd, qint64 counter)
{
    if (counter < 0 || counter > 999999)
        Common::RaiseOverflow();
    const QString text = keyPart(Common::Format(termcd, QStringLiteral("000")), 3) +
                         keyPart(Common::FormatInteger(counter, QStringLiteral("000000")), 6);
    return Common::CLngLng(Common::CDbl(text));
}

int PettyCashC2::fail(const Platform::ComError& caught)
{
    Runtime::ReportDbError(QStringLiteral("51013"), kSource, m_cn->errors(), caught);
    return -1;
}

int PettyCashC2::formFrom(const Ado::Recordset& rs, qint64 step)
{
    // A missing counter row is no error: the box says no cause.
    if (rs.Eof())
        return fail(Platform::ComError(0, QString()));
    const QString termcd = Platform::Settings::Common(QStringLiteral("termcd"));
    m_key = FormKey(termcd, Common::CLngLng(Common::CDbl(rs.Fields(0).Text())) - step);
    return 0;
}

// Any error of the reading or of forming the key is shown with the error
// that was raised.
template <class F>
int PettyCashC2::reported(F&& f)
{
    try {
        return f();
    } catch (...) {
        return fail(Runtime::CaughtError(kSource));
    }
}

int PettyCashC2::UniqKeyGet()
{
    return reported([&] { return formFrom(m_cn->Query(kCounter), 0); });
}

int PettyCashC2::UniqKeyTake()
{
    return reported([&] {
        const long n = m_cn->Execute(
            QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY + 1 WHERE ST_TEIGI_CD = '1'"));
        Ado::Recordset rs = m_cn->Query(kCounter);
        if (n == 0)
            return fail(Platform::ComError(0, QString()));
        return formFrom(rs, 1);
    });
}

int PettyCashC2::UniqKeyUpd()
{
    try {
        const long n = m_cn->Execute(
            QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY + 1 WHERE ST_TEIGI_CD = '1'"));
        return n == 0 ? -1 : 0;
    } catch (const Platform::ComError& e) {
        return fail(e);
    }
}

} // namespace PettyCashApp
