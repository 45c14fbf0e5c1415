#include "CustEntryC3.h"

#include "ComError.h"
#include "Conversions.h"
#include "CustEntryH2.h"
#include "CustEntryH4.h"
#include "CustomerLinks.h"
#include "ErrorReport.h"
#include "Factory.h"
#include "MessageService.h"
#include "SysCommon.h"

namespace CustEntryLib {

namespace {

// The box of the error being handled, called inside a catch: any error,
// a value beyond its type's range as much as a component that is missing.
void showCaughtError(const QString& title)
{
    const Platform::ComError e = Runtime::CaughtError(QStringLiteral("CustEntryC3"));
    Platform::MsgBox(QStringLiteral("%1 : %2").arg(e.Number()).arg(e.Description()), Platform::vbOKOnly, title);
}

} // namespace

CustEntryC3::CustEntryC3(const QString& serverName)
{
    SysCommon::SysCommonC2 parms;
    GetSYSPARM(parms, serverName);
    prs_GetGTPARM();
}

CustEntryC3::CustEntryC3(SysCommon::SysCommonC2& parms, const QString& serverName)
{
    GetSYSPARM(parms, serverName);
    prs_GetGTPARM();
}

// Company parameter 2030: the free item that keeps the replaced newest visit
// date. Any failure (a component that cannot be created, a number beyond a
// Long) is shown and leaves the rule off; the screens open all the same.
void CustEntryC3::prs_GetGTPARM()
{
    try {
        Outside::RegisterCustomerLinks();
        const auto parm = CustEntryH2::CreateObject<Outside::QuartziteC1>(Outside::kQuartziteC1);
        if (parm->GetKigyoParm(2030) == 0) {
            // Its Long when the value is numeric text, else 0.
            const std::optional<double> n = Common::NumericValue(parm->NAIYO());
            m_newestFreeNo = n ? Common::CLng(*n) : 0;
        }
    } catch (...) {
        m_newestFreeNo = 0;
        showCaughtError(QStringLiteral("CustEntryC3:prs_GetGTPARM"));
    }
}

// The order-import switch of the outside CORV program, in that program's
// own INI file on the programs' drive: 1 on, 0 off (also without the file,
// its section or its key).
qint32 CustEntryC3::prf_GetCstmLink()
{
    const QString value = CustEntryH4::puf_GetIniString(Runtime::DriveFile(QStringLiteral("CORV7/general/C7Ge.INI")),
                                                        QStringLiteral("General"), QStringLiteral("Cstm_Link"),
                                                        QStringLiteral("OFF"))
                              .toUpper();
    return value == QLatin1String("ON") ? 1 : 0;
}

// A failure while the parameters are read is shown, and the switches not
// yet read keep their defaults.
void CustEntryC3::GetSYSPARM(SysCommon::SysCommonC2& parms, const QString& serverName)
{
    try {
        readSysParm(parms, serverName);
    } catch (...) {
        showCaughtError(QStringLiteral("CustEntryC3:GetSYSPARM Method"));
    }
}

void CustEntryC3::readSysParm(SysCommon::SysCommonC2& parms, const QString& serverName)
{
    if (parms.ErrFlag())
        return;  // every switch keeps its default
    // The value of a parameter that exists; nothing when it does not.
    auto value = [&parms](qint16 number, QString& out) {
        if (parms.GetSysParm(number) != 0)
            return false;
        out = parms.NAIYO();
        return true;
    };
    auto is = [&value](qint16 number, const char* wanted) {
        QString v;
        return value(number, v) && v == QLatin1String(wanted);
    };
    QString v;
    if (value(1200, v)) {
        if (v == QLatin1String("0"))
            m_honSitenKbn = 0;
        else if (v == QLatin1String("1"))
            m_honSitenKbn = 1;
    }
    if (prf_GetCstmLink() == 1)
        m_torikomiOrder = true;
    if (is(1070, "1"))
        m_renkeiOrder = m_torikomiOrder = true;
    m_renkeiRetail = is(1080, "1");
    m_useLyra = is(1210, "1");
    m_renkeiLyra = is(1220, "1");
    if (value(2080, v)) {
        if (v == QLatin1String("1") || v == QLatin1String("2") || v == QLatin1String("3"))
            m_manageCustNo = v.toInt();
    }
    QString path;
    value(2120, path);
    if (!path.startsWith(QLatin1Char('\\')))
        path.prepend(QLatin1Char('\\'));
    if (!path.startsWith(QLatin1String("\\\\")))
        path.prepend(QStringLiteral("\\\\") + serverName);
    if (!path.right(3).toUpper().endsWith(QLatin1String("JPG")))
        path += QStringLiteral("\\JPG\\");
    m_honbuJpegPath = path;
    if (is(2130, "0"))
        m_syokanBlink = false;
    if (is(1010, "0"))
        m_useRecept = false;
    m_addIn = is(1090, "1");
    m_webOrder = is(1060, "1");
    m_genbutsu = is(1280, "1");
    m_syoukai = is(2240, "1");
    m_hochoki = is(1150, "1");
    value(1121, m_hochoBunrui);
}

} // namespace CustEntryLib
