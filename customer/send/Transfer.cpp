/*
 * Holds what both directions of the exchange build on: a constant list that says which tables move
 * and how, a procedure call that can be filled again for row after row, and small helpers for
 * captions, parameters and errors. A ProcCall must go through prepare before values are set or it
 * is executed. Failures found here are raised as Platform::ComError. The only state shared between
 * callers is the table list, built on first use and unchanged afterwards.
 */
#include "Transfer.h"

#include "SqlValue.h"

#include "Format.h"
#include "Settings.h"

#include <QCoreApplication>

namespace CustSendLib::Internal {

const QList<CustomerTable>& CustomerTables()
{
    // Values match the struct's fields by position, so both must change together. CHOCHOBS, for
    // example, reads: hearing-aid switch needed, not the base row, staging table CHOCBS_T cleared
    // for this store only, shop rows cleared on receive. CSYOKN is cleared on neither side.
    static const QList<CustomerTable> tables = {
        {"CBASE", "CUBS_", "CustSendC1.PrfSendCBase", "CustSendC2.PrfRecvCBase", "SP_CBASE_RCV", false, true, nullptr, false, false},
        {"CGLASBS", "GLS_", "CustSendC1.PrfSendGlassBS", "CustSendC2.PrfRecvGlassBS", "SP_CGLASBS_RCV", false, false, "CGLSBS_T", false, true},
        {"CGLASDTL", "GLS_", "CustSendC1.PrfSendGlassDTL", "CustSendC2.PrfRecvGlassDTL", "SP_CGLASDTL_RCV", false, false, "CGLSDT_T", false, true},
        {"CCNTBS", "CNT_", "CustSendC1.PrfSendContactBS", "CustSendC2.PrfRecvContactBS", "SP_CCNTBS_RCV", false, false, "CCNTBS_T", false, true},
        {"CCNTDTL", "CNT_", "CustSendC1.PrfSendContactDTL", "CustSendC2.PrfRecvContactDTL", "SP_CCNTDTL_RCV", false, false, "CCNTDT_T", false, true},
        {"CHOCHOBS", "HOC_", "CustSendC1.PrfSendHochoBS", "CustSendC2.PrfRecvHochoBS", "SP_CHOCHOBS_RCV", true, false, "CHOCBS_T", false, true},
        {"CHOCHODTL", "HOCD_", "CustSendC1.PrfSendHochoDTL", "CustSendC2.PrfRecvHochoDTL", "SP_CHOCHODTL_RCV", true, false, "CHOCDT_T", false, true},
        {"CSALE", "CSALE_", "CustSendC1.PrfSendSale", "CustSendC2.PrfRecvSale", "SP_CSALE_RCV", false, false, "CSALE_T", false, true},
        {"CSYOKN", "CMNT_", "CustSendC1.PrfSendSyokan", "CustSendC2.PrfRecvSyokan", "SP_CSYOKN_RCV", false, false, nullptr, false, false},
        {"CCOTH", "CUCO_", "CustSendC1.PrfSend_CCOTH", "CustSendC2.PrfRecvCCOTH", "SP_CCOTH_SND", false, false, "CCOTH", true, true},
        {"CHELP", "HELP_", "CustSendC1.PrfSend_CHELP", "CustSendC2.PrfRecvCHELP", "SP_CHELP_SND", false, false, "CHELP", true, true},
        {"CHOLE", "HOLE_", "CustSendC1.PrfSend_CHOLE", "CustSendC2.PrfRecvCHOLE", "SP_CHOLE_SND", false, false, "CHOLE", true, true},
        {"COTHER", "CUOT_", "CustSendC1.PrfSend_COTHER", "CustSendC2.PrfRecvCOTHER", "SP_COTHER_SND", false, false, "COTHER", true, true},
        {"CSHAPE", "CUSP_", "CustSendC1.PrfSend_CSHAPE", "CustSendC2.PrfRecvCSHAPE", "SP_CSHAPE_SND", false, false, "CSHAPE", true, true},
    };
    return tables;
}

// The name goes into the text as it stands; only values travel as parameters. Three values for
// SP_X give "{? = call SP_X (?,?,?)}" and four parameters, so count() answers 3.
void ProcCall::prepare(Ado::Connection& cn, const QString& procedure, int values)
{
    QStringList marks;
    for (int i = 0; i < values; ++i)
        marks << QStringLiteral("?");
    // A fresh command drops the parameters of an earlier prepare; otherwise the new ones would be
    // appended behind them.
    m_cmd = Ado::Command();
    m_cmd.CommandTimeout = 0;
    m_cmd.CommandText = QStringLiteral("{? = call ") + procedure + QStringLiteral(" (") + marks.join(QLatin1Char(',')) +
                        QStringLiteral(")}");
    m_cmd.ActiveConnection = &cn;
    // Must be appended first: it fills the leading mark and takes index 0, which lets set() count
    // from 1.
    m_cmd.Append(QStringLiteral("RETURN_VALUE"), Ado::adParamReturnValue);
    for (int i = 1; i <= values; ++i)
        m_cmd.Append(QStringLiteral("@P%1").arg(i), Ado::adParamInput);
    m_prepared = true;
}

// Empties the return value too but keeps the parameters, so a value not set for the next row
// cannot carry over from the last.
void ProcCall::clearValues()
{
    for (Ado::Parameter& p : m_cmd.Parameters)
        p.Value = QVariant();
}

QList<QVariant> RowValues(const Ado::Recordset& rs)
{
    QList<QVariant> v;
    const int n = rs.FieldCount();
    v.reserve(n);
    for (int i = 0; i < n; ++i)
        v << rs.Fields(i).Value();
    return v;
}

// Answers a 0-based position, while ProcCall::set counts from 1.
int FieldIndex(const QStringList& names, const char* name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    throw Platform::ComError(Platform::errDatabase, QStringLiteral("No column %1").arg(QLatin1String(name)),
                             QStringLiteral("CustSendLib"));
}

QString CountText(long done, long total)
{
    return Common::FormatInteger(done, QStringLiteral("#,###")) + QStringLiteral("件／　") +
           Common::FormatInteger(total, QStringLiteral("#,###")) + QStringLiteral("件中");
}

// A text of its own because CountText(0, 0) would show no digits.
QString EmptyCountText()
{
    return QStringLiteral("0件／　0件中");
}

// A null connection still gets its message, with an empty error list.
void ReportFailure(SysCommon::SysCommonC1& msg, const QString& code, const QString& source,
                   const Ado::Connection* headOffice, const Ado::Connection* shop)
{
    const Ado::Errors none;
    msg.DBERRDSP(code, headOffice ? headOffice->errors() : none, 48, source);
    msg.DBERRDSP(code, shop ? shop->errors() : none, 48, source);
}

bool SysParmIs(SysCommon::SysCommonC2& parms, qint16 number, const QString& value)
{
    return parms.GetSysParm(number) == 0 && parms.NAIYO() == value;
}

void SetCaption(Label* label, const QString& text)
{
    if (label)
        label->setCaption(text);
}

// Pending clicks and timers are handled before this returns, so a caller can be re-entered here.
void LetMessagesRun()
{
    QCoreApplication::processEvents();
}

void OpenExchange(Ado::Connection& cn, const QString& setting)
{
    // Set before Open, which is what this limit applies to.
    cn.ConnectionTimeout = 10;
    cn.CommandTimeout = 0;
    cn.Open(Platform::Settings::Common(setting));
}

QString KeyLiteral(Common::CustomerKey key)
{
    if (!key)
        throw Platform::ComError(Platform::errTypeMismatch, Platform::TypeMismatchText(),
                                 QStringLiteral("Ado.Sql"));
    return Ado::Sql::Key(key);
}

} // namespace CustSendLib::Internal
