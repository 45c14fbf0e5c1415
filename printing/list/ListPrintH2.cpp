#include "ListPrintH2.h"

#include "Ado.h"
#include "ComError.h"
#include "Era.h"
#include "Format.h"
#include "MasterLib.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "SqlValue.h"
#include "SysCommon.h"

namespace ListPrintApp {

namespace Sql = Ado::Sql;

SearchStatements MakeSearchStatements(const SearchConditions& c, const QString& ownStore, const QString& frameKbn)
{
    SearchStatements st;
    st.search = QStringLiteral(
        "SELECT CBASE.CUBS_STORE_NO as STORE_NO,CBASE.CUBS_UNIQUE_KEY as UNIQUE_KEY,CBASE.CUBS_INQ_NO as INQ_NO"
        ",CBASE.CUBS_CUSTOMER_NO as CUSTOMER_NO,CBASE.CUBS_CUSTOM_MEI as CUSTOM_MEI,CBASE.CUBS_SEX as SEX"
        ",CBASE.CUBS_BIRTH_DT as BIRTH_DT,CBASE.CUBS_HOME_TEL as HOME_TEL,CBASE.CUBS_KANA_MEI as KANA_MEI"
        ",CBASE.CUBS_AREA_CD as AREA_CD,CBASE.CUBS_MAILNO as MAIL_NO,CBASE.CUBS_ADDRESS1 as ADDRESS1"
        ",CBASE.CUBS_ADDRESS2 as ADDRESS2,CBASE.CUBS_KATAGAKI as ADDRESS3,CBASE.CUBS_CONNECT_TEL as CONNECT_TEL"
        ",MSTORE.ADRES3 as STORE_NM FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD"
        " WHERE CBASE.CUBS_DATA_FLG <> 2");
    st.count = QStringLiteral("SELECT Count(*) FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD"
                              " WHERE  CBASE.CUBS_DATA_FLG <> 2");
    QString w;
    if (c.Tenpo != ownStore) w += QStringLiteral(" AND CBASE.CUBS_STORE_NO = ") + Sql::Text(c.Tenpo);
    // The month and day compare as the number mmdd.
    if (!c.BirthMD.isEmpty()) w += QStringLiteral(" AND CBASE.CUBS_BIRTH_MD = ") + Sql::Number(c.BirthMD);
    if (!c.BirthDT.isEmpty()) w += QStringLiteral(" AND CBASE.CUBS_BIRTH_DT = ") + Sql::DateText(c.BirthDT);
    if (!c.KanaMei.isEmpty())
        w += QStringLiteral(" AND CBASE.CUBS_KANA_MEI LIKE ") + CustSearchRecords::LikeValue(c.KanaMei, CustSearchRecords::LikeMatch::Prefix);
    if (!c.KanjMei.isEmpty())
        w += QStringLiteral(" AND CBASE.CUBS_CUSTOM_MEI LIKE ") + CustSearchRecords::LikeValue(c.KanjMei, CustSearchRecords::LikeMatch::Prefix);
    if (!c.TelKey.isEmpty()) w += QStringLiteral(" AND CBASE.CUBS_TELKEY = ") + Sql::Text(c.TelKey);
    const QString no = c.CstmNo.trimmed();
    if (!no.isEmpty()) {
        // A number is compared with its twelve digits.
        const QString twelve = Common::IsNumeric(no) ? Common::Format(no, QStringLiteral("000000000000")) : no;
        w += QStringLiteral(" AND CBASE.CUBS_CUSTOMER_NO = ") + Sql::Text(twelve);
    }
    if (!c.FrameNo.isEmpty()) {
        // Frames are the purchase lines of the goods kind the site set up;
        // without it there is nothing to compare with.
        if (frameKbn.trimmed().isEmpty() || !Common::IsNumeric(frameKbn)) st.ok = false;
        else
            w += QStringLiteral(" AND CBASE.CUBS_UNIQUE_KEY IN (SELECT DISTINCT CSALE_UNIQUE_KEY FROM CSALE"
                                " WHERE CSALE_GOODS_KBN = ") +
                 Sql::Number(frameKbn) + QStringLiteral(" AND CSALE_GOODS_NM LIKE ") +
                 CustSearchRecords::LikeValue(c.FrameNo, CustSearchRecords::LikeMatch::Prefix) + u')';
    }
    if (c.Sex == 1 || c.Sex == 2) w += QStringLiteral(" AND CBASE.CUBS_SEX = ") + Sql::Integer(c.Sex);
    st.search += w;
    st.count += w;
    return st;
}

int ListPrintH2::msg(const QString& code, const QVariant& buttons, const QString& title)
{
    return message->MSGDSP(code, buttons, title);
}

bool ListPrintH2::funcGetSysStatus()
{
    try {
        if (sysParm->GetSysParm(1200) == 0) HonSitenKBN = sysParm->NAIYO();
        else HonSitenKBN = QStringLiteral("1");
        ManageCustNo = 1;
        if (sysParm->GetSysParm(2080) == 0 && Common::IsNumeric(sysParm->NAIYO()))
            ManageCustNo = sysParm->NAIYO().trimmed().toInt();
        if (sysParm->GetSysParm(1120) == 0) FrameKBN = sysParm->NAIYO();
        if (sysParm->GetSysParm(1180) == 0) ExceptItemCD = sysParm->NAIYO();
        LensItemCD = funcGetLensItemCD();
        return true;
    } catch (const Platform::ComError& e) {
        message->setErrObject(e);
        message->DBERRDSP(QStringLiteral("11001"), cn->errors(), {}, QStringLiteral("ListPrintH2.funcGetSysStatus"));
        return false;
    }
}

QString ListPrintH2::funcGetLensItemCD()
{
    Ado::Recordset rs = cn->Query(QStringLiteral("select ITEM_CD from MITEMCD where GDS_KBN = '1' and RYOUGAN_KBN = '1'"
                                                 " and ITEM_CD <> ") +
                                  Sql::Text(ExceptItemCD) + QStringLiteral(" order by ITEM_CD"));
    return rs.Eof() ? QString() : rs.Fields(0).Text();
}

QString ListPrintH2::funcGetStoreName(const QString& storeCode)
{
    Ado::Recordset rs = cn->Query(QStringLiteral("SELECT STORE_NM FROM MSTORE WHERE STORE_CD = ") + Sql::Text(storeCode));
    return rs.Eof() ? QString() : rs.Fields(0).Text();
}

long ListPrintH2::prf_MakeSearchSQL()
{
    Platform::Hourglass busy;
    const SearchStatements st = MakeSearchStatements(cond, OwnStore, FrameKBN);
    SearchSQL = st.search;
    CountSQL = st.count;
    LastCount = -1;
    try {
        if (!st.ok)
            throw Platform::ComError(-2147217900, QStringLiteral("フレームの商品区分（システムパラメータ 1120）がありません。"),
                                     kSource);
        Ado::Recordset rs = cn->Query(CountSQL);
        LastCount = rs.Eof() ? 0 : long(rs.Fields(0).Value().toLongLong());
        return LastCount;
    } catch (const Platform::ComError& e) {
        message->setErrObject(e);
        message->DBERRDSP(QStringLiteral("21064"), cn->errors(), {}, kSource);
        return -1;
    }
}

QString AgeText(const QDate& birth, const QDate& today)
{
    if (!birth.isValid() || birth > today) return {};
    int age = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day())) --age;
    return QString::number(age);
}

QString EraDateText(const QDate& d)
{
    const auto era = Common::ToEra(d);
    if (!era) return {};
    return QStringLiteral("%1%2年%3月%4日")
        .arg(Common::EraName(d))
        .arg(era->year, 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString EraShortText(const QString& text)
{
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
    const QString t = zip.trimmed().remove(u'-');
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        if (!c.isDigit()) digits = false;
    if (t.size() < 4 || !digits) return digits ? t : QString();
    return t.left(3) + u'-' + t.mid(3);
}

} // namespace ListPrintApp
