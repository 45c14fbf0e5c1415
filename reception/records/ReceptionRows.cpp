#include "ReceptionRows.h"

#include "Era.h"
#include "NumericText.h"
#include "Sjis.h"
#include "SqlValue.h"
#include "TableCatalogue.h"
#include "Trim.h"

#include <cmath>

namespace ReceptionLib {

namespace {

int rsvFlg(int menu) { return menu == 4 ? 2 : menu; }

QString textOrNullIfBlank(const QString& value, const QString& test)
{
    return Common::Trim(test).isEmpty() ? Ado::Sql::Null() : Ado::Sql::Text(value);
}

struct Birth {
    QString day, md, age;  // rendered literals
};

Birth birthOf(const ReceptionValues& v)
{
    const QDate d = BirthDate(v.birth);
    if (v.birth.isEmpty() || !d.isValid())
        return {Ado::Sql::Null(), Ado::Sql::Null(), Ado::Sql::Null()};
    return {Ado::Sql::Text(d.toString(QStringLiteral("yyyy/MM/dd"))),
            Ado::Sql::Integer(d.toString(QStringLiteral("MMdd")).toInt()), Ado::Sql::Integer(AgeOn(d, v.today))};
}

} // namespace

int AgeOn(const QDate& birth, const QDate& today)
{
    int age = today.year() - birth.year();
    if (age > 0 && today.toString(QStringLiteral("MMdd")) < birth.toString(QStringLiteral("MMdd")))
        --age;
    return age;
}

QDate BirthDate(const QString& eraText)
{
    const auto d = Common::ParseEraDate(eraText);
    return d ? *d : QDate();
}

QString InsertText(const QString& inqNo, const ReceptionValues& v, bool second)
{
    const Birth b = birthOf(v);
    const QString tel = Common::Trim(v.tel);
    const bool customNo = Common::IsNumeric(v.customNo);
    const QStringList values = {
        Ado::Sql::Text(inqNo),
        Ado::Sql::Text(v.store),
        v.unique == 0 ? Ado::Sql::Null() : Ado::Sql::Key(QString::number(qint64(std::llround(v.unique)))),
        customNo ? Ado::Sql::Text(v.customNo) : Ado::Sql::Null(),
        Ado::Sql::Integer(rsvFlg(v.menu)),
        Ado::Sql::Integer(second ? (customNo ? 2 : 1) : v.mode + 1),
        Ado::Sql::Text(Common::Trim(v.kana)),
        Ado::Sql::Text(Common::Trim(v.name)),
        Ado::Sql::Integer(v.sex),
        b.day,
        b.md,
        b.age,
        Ado::Sql::Text(Common::LeftB(tel, 14)),
        Ado::Sql::Text(Common::RightB(tel, 4)),
        Ado::Sql::Text(Common::LeftB(Common::Trim(v.carryTel), 14)),
        Ado::Sql::Text(Common::LeftB(Common::Trim(v.connectTel), 14)),
        Ado::Sql::Integer(v.connectShown ? v.connectCls : 0),
        v.connectShown ? Ado::Sql::Text(Common::Trim(v.connectRmks)) : Ado::Sql::Null(),
        textOrNullIfBlank(v.rsvDate, v.rsvDate),
        textOrNullIfBlank(v.rsvTime, v.rsvDate),
        textOrNullIfBlank(v.comeDate, v.comeDate),
        textOrNullIfBlank(v.comeTime, v.comeDate),
        textOrNullIfBlank(v.rsvClark, v.rsvClark),
        textOrNullIfBlank(v.receptClark, v.receptClark),
        Ado::Sql::Text(v.remarks),
        Ado::Sql::Null(),
        Ado::Sql::Null(),
        Ado::Sql::Null(),
        Ado::Sql::Null(),
        Ado::Sql::Null(),
        Ado::Sql::Integer(0),
    };
    const QStringList& columns = ShopSchema::Columns(QStringLiteral("URECEPT"));
    return QStringLiteral("INSERT INTO URECEPT (  ") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString UpdateText(const QString& inqNo, const ReceptionValues& v)
{
    const Birth b = birthOf(v);
    const QString tel = Common::Trim(v.tel);
    QString s = v.menu == 4 ? QStringLiteral("UPDATE URECEPT SET RC_RSV_FLG = 2")
                            : QStringLiteral("UPDATE URECEPT SET RC_RSV_FLG = ") + Ado::Sql::Integer(v.menu);
    s += QStringLiteral(",RC_KNAME = ") + Ado::Sql::Text(Common::Trim(v.kana));
    s += QStringLiteral(",RC_NAME  = ") + Ado::Sql::Text(Common::Trim(v.name));
    s += QStringLiteral(",RC_SEX   =  ") + Ado::Sql::Integer(v.sex);
    s += QStringLiteral(",RC_BIRTHDAY = ") + b.day + QStringLiteral(",RC_BIRTH_MD = ") + b.md +
         QStringLiteral(",RC_AGE = ") + b.age;
    s += QStringLiteral(",RC_TEL   = ") + Ado::Sql::Text(Common::LeftB(tel, 14));
    s += QStringLiteral(",RC_CARRY_TEL = ") + Ado::Sql::Text(Common::LeftB(Common::Trim(v.carryTel), 14));
    s += QStringLiteral(",RC_TEL_4 = ") + Ado::Sql::Text(Common::RightB(tel, 4));
    s += QStringLiteral(",RC_CONNECT_TEL = ") + Ado::Sql::Text(Common::LeftB(Common::Trim(v.connectTel), 14));
    if (v.connectShown) {
        s += QStringLiteral(",RC_CONNECT_CLS = ") + Ado::Sql::Integer(v.connectCls);
        s += QStringLiteral(",RC_CONNECT_RMKS = ") + Ado::Sql::Text(Common::Trim(v.connectRmks));
    }
    s += QStringLiteral(",RC_RSV_DT   = ") + textOrNullIfBlank(v.rsvDate, v.rsvDate);
    s += QStringLiteral(",RC_RSV_TIME = ") + textOrNullIfBlank(v.rsvTime, v.rsvDate);
    s += QStringLiteral(",RC_COME_DATE = ") + textOrNullIfBlank(v.comeDate, v.comeDate);
    s += QStringLiteral(",RC_COME_TIME = ") + textOrNullIfBlank(v.comeTime, v.comeDate);
    s += QStringLiteral(",RC_RSV_CLARK = ") + textOrNullIfBlank(v.rsvClark, v.rsvClark);
    s += QStringLiteral(",RC_RECEPT_CLARK = ") + textOrNullIfBlank(v.receptClark, v.receptClark);
    s += QStringLiteral(",RC_REMARKS = ") + Ado::Sql::Text(Common::Trim(v.remarks));
    s += QStringLiteral(" WHERE RC_INQ_NO = ") + Ado::Sql::Text(inqNo);
    return s;
}

QString DeleteText(const QString& inqNo)
{
    return QStringLiteral("DELETE FROM URECEPT WHERE RC_INQ_NO = ") + Ado::Sql::Text(inqNo);
}

} // namespace ReceptionLib
