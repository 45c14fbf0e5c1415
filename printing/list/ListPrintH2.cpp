/*
 * Carries out the work that the screens and reports of one run share: opening the connection,
 * loading the shop's parameters, building and counting a search, and turning dates and zip codes
 * into printable text. The connection pointer and the message and parameter components must be in
 * place before the parameters are loaded or a search is counted. Those steps show their own errors
 * and return false or -1, whereas the two name lookups let errors through to their caller. The
 * text helpers use no shared state and answer unusable input with empty text.
 */
#include "ListPrintH2.h"

#include "Ado.h"
#include "ListPrintRead.h"
#include "ComError.h"
#include "Conversions.h"
#include "Era.h"
#include "Format.h"
#include "MasterLib.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "SysCommon.h"
#include "MasterRecords.h"
#include "ErrorReport.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "SysParmError.h"

namespace ListPrintApp {

ListPrintH2::ListPrintH2() = default;
// Defined here because the header only declares Ado::Connection, and ownConnection needs the
// complete type to delete it.
ListPrintH2::~ListPrintH2() = default;

long ListPrintH2::PufDBconnect()
{
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer, 30, 0);
    // On failure cn and ownConnection stay as they were, so an earlier connection remains usable.
    if (!own) {
        Runtime::ReportDbError(QStringLiteral("11004"), kConnectSource, own.errors,
                               Runtime::OpenFailureError(own, kConnectSource), {}, puob_Message.get());
        return -1;
    }
    ownConnection = std::move(own.connection);
    // The move above destroys the connection of an earlier search, so cn is repointed at once. A
    // copy of the old pointer kept elsewhere would dangle.
    cn = ownConnection.get();
    return 0;
}

int ListPrintH2::msg(const QString& code, const QVariant& buttons, const QString& title)
{
    return puob_Message->MSGDSP(code, buttons, title);
}

// In this order; an error leaves what was read before it and keeps the
// earlier values of the rest (the terminal code among them). Parameters
// that cannot be read are such an error, with the errors the connection
// listed for the read.
bool ListPrintH2::funcGetSysStatus()
{
    const QString source = QStringLiteral("ListPrintH2.funcGetSysStatus");
    SysCommon::SysCommonC2& parm = *puob_SysParm;
    // The error list to report: the connection's own, unless found() switches it to the
    // component's list just before throwing.
    const Ado::Errors* errors = &cn->errors();
    const auto found = [&](qint16 number) {
        const int r = parm.GetSysParm(number);
        // Negative means the read failed, 0 that the parameter exists, and anything else that it
        // is absent, in which case the caller's default or earlier value stands.
        if (r < 0) {
            errors = &parm.LastErrors();
            throw SysCommon::UnreadParameters(parm);
        }
        return r == 0;
    };
    try {
        if (found(1200)) HonSitenKBN = parm.NAIYO();
        else HonSitenKBN = QStringLiteral("1");
        ManageCustNo = 1;
        // A whole number as the runtime converts one: "2.0" is 2, "2.5" is 2
        // (half to even); one too large for it raises its overflow.
        if (found(2080) && Common::IsNumeric(parm.NAIYO()))
            ManageCustNo = Common::CLng(parm.NAIYO());
        if (found(1120)) FrameKBN = parm.NAIYO();
        if (found(1180)) ExceptItemCD = parm.NAIYO();
        // Has to follow parameter 1180, because the lookup uses ExceptItemCD.
        LensItemCD = funcGetLensItemCD();
        TermCD = Platform::Settings::Common(QStringLiteral("termcd"));
        return true;
    } catch (const Platform::ComError& e) {
        puob_Message->setErrObject(e);
    } catch (const Common::ValueError& e) {
        puob_Message->setErrObject(e.Number(), e.Description());
    }
    puob_Message->DBERRDSP(QStringLiteral("11001"), *errors, {}, source);
    return false;
}

QString ListPrintH2::funcGetLensItemCD()
{
    MasterRecords::Rows rs = MasterRecords::LensItemCode(*cn, ExceptItemCD);
    return rs.Eof() ? QString() : rs.Text(0);
}

QString ListPrintH2::funcGetStoreName(const QString& storeCode)
{
    MasterRecords::Rows rs = MasterRecords::StoreName(*cn, storeCode);
    return rs.Eof() ? QString() : rs.Text(0);
}

long ListPrintH2::prf_MakeSearchSQL()
{
    Platform::Hourglass busy;
    const SearchStatements st = MakeSearchStatements(cond, OwnStore, FrameKBN);
    SearchSQL = st.search;
    CountSQL = st.count;
    // Reset before counting, so a failed count leaves -1 and not the number of an earlier search.
    // The two statements stay set even then.
    LastCount = -1;
    try {
        LastCount = CustSearchRecords::ReadListCount(*cn, CountSQL);
        return LastCount;
    } catch (const Platform::ComError& e) {
        puob_Message->setErrObject(e);
        puob_Message->DBERRDSP(QStringLiteral("21064"), cn->errors(), {}, kSource);
        return -1;
    }
}

QString AgeText(const QDate& birth, const QDate& today)
{
    if (!birth.isValid() || birth > today) return {};
    int age = today.year() - birth.year();
    // One year comes off until the birthday is reached: born 29 February 2000, a person is 22 on
    // 28 February 2023 and 23 on 1 March.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day())) --age;
    return QString::number(age);
}

QString EraDateText(const QDate& d)
{
    const auto era = Common::ToEra(d);
    // A date that belongs to no era gives empty text. Year, month and day are padded, so era year
    // 2, 3 May ends in "02年05月03日".
    if (!era) return {};
    return QStringLiteral("%1%2年%3月%4日")
        .arg(Common::EraName(d))
        .arg(era->year, 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString EraShortText(const QString& text)
{
    // The era form is tried first and a general date text second. The ToEra check below keeps
    // dates outside the eras away from EraLetter and EraYear. The birth labels of the cards cut
    // the result by position, so its widths must not change.
    std::optional<QDate> d = Common::ParseEraDate(text.trimmed());
    if (!d) d = Common::ParseDateText(text.trimmed());
    if (!d || !Common::ToEra(*d)) return {};
    return QStringLiteral("%1%2%3%4")
        .arg(Common::EraLetter(*d))
        .arg(Common::EraYear(*d), 2, 10, QLatin1Char('0'))
        .arg(d->month(), 2, 10, QLatin1Char('0'))
        .arg(d->day(), 2, 10, QLatin1Char('0'));
}

QString ZipText(const QString& zip)
{
    // Only blanks at the ends and the plain "-" go; a blank inside or another kind of dash makes
    // the whole code empty.
    const QString t = zip.trimmed().remove(u'-');
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        if (!c.isDigit()) digits = false;
    // "1234567" becomes "123-4567" and "1234" becomes "123-4", while "123" is returned unchanged.
    if (t.size() < 4 || !digits) return digits ? t : QString();
    return t.left(3) + u'-' + t.mid(3);
}

} // namespace ListPrintApp
