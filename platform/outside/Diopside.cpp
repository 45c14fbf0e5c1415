#include "Diopside.h"

#include "Factory.h"
#include "Format.h"
#include "MasterLib.h"
#include "SqlValue.h"

#include <mutex>

namespace Outside {
namespace {

struct FamilyAmount {
    QString customerNo, name;
    qint64 glasses = 0, contacts = 0, others = 0, hearing = 0;
};

QStringList FamilyAmountLines(const QList<FamilyAmount>& members);

qint64 amount(const QVariant& v)
{
    return v.isNull() ? 0 : qRound64(v.toDouble());
}

class FamilyTotals : public DiopsideC1, private MasterReader {
public:
    qint32 GetFamilyAMT() override
    {
        if (UniqueKey.isNull())
            return 1;
        setConnection(DBCon);
        bool ok = false;
        const auto own = readRows(QStringLiteral("SELECT CUBS_FAMILY_KEY FROM CBASE WHERE CUBS_UNIQUE_KEY = ") +
                                      Ado::Sql::Key(UniqueKey),
                                  &ok);
        if (!ok)
            return -1;
        if (own.isEmpty())
            return 1;
        const auto family = Common::CustomerKey::fromVariant(own.first().value(QStringLiteral("CUBS_FAMILY_KEY")));
        // Without a family key (or with 0) the customer is alone.
        const QString who = family.isNull() || family.value() == 0
                                ? QStringLiteral("CUBS_UNIQUE_KEY = ") + Ado::Sql::Key(UniqueKey)
                                : QStringLiteral("CUBS_FAMILY_KEY = ") + Ado::Sql::Key(family);
        const auto rows = readRows(QStringLiteral("SELECT CUBS_CUSTOMER_NO, CUBS_CUSTOM_MEI, CUBS_GL_AMT_SUM, "
                                                  "CUBS_CL_AMT_SUM, CUBS_OTH_AMT_SUM, CUBS_HO_AMT_SUM FROM CBASE WHERE ") +
                                       who + QStringLiteral(" AND CUBS_DATA_FLG <> 2 ORDER BY CUBS_UNIQUE_KEY"),
                                   &ok);
        if (!ok)
            return -1;
        if (rows.isEmpty())
            return 1;
        QList<FamilyAmount> members;
        for (const auto& r : rows) {
            FamilyAmount m;
            m.customerNo = r.value(QStringLiteral("CUBS_CUSTOMER_NO")).toString().trimmed();
            m.name = r.value(QStringLiteral("CUBS_CUSTOM_MEI")).toString().trimmed();
            m.glasses = amount(r.value(QStringLiteral("CUBS_GL_AMT_SUM")));
            m.contacts = amount(r.value(QStringLiteral("CUBS_CL_AMT_SUM")));
            m.others = amount(r.value(QStringLiteral("CUBS_OTH_AMT_SUM")));
            m.hearing = amount(r.value(QStringLiteral("CUBS_HO_AMT_SUM")));
            members << m;
        }
        PickFromList(QStringLiteral("家族購入金額"), FamilyAmountLines(members));
        return 0;
    }
};

QStringList FamilyAmountLines(const QList<FamilyAmount>& members)
{
    const auto money = [](qint64 v) { return Common::FormatInteger(v, QStringLiteral("#,##0")); };
    const auto amounts = [&](qint64 gl, qint64 cl, qint64 oth, qint64 ho) {
        return QStringLiteral("眼鏡 %1  ＣＬ %2  その他 %3  補聴器 %4  計 %5")
            .arg(money(gl), money(cl), money(oth), money(ho), money(gl + cl + oth + ho));
    };
    QStringList lines;
    qint64 gl = 0, cl = 0, oth = 0, ho = 0;
    for (const FamilyAmount& m : members) {
        lines << m.customerNo + QStringLiteral("  ") + m.name + QStringLiteral("  ") +
                     amounts(m.glasses, m.contacts, m.others, m.hearing);
        gl += m.glasses;
        cl += m.contacts;
        oth += m.others;
        ho += m.hearing;
    }
    lines << QStringLiteral("家族合計  ") + amounts(gl, cl, oth, ho);
    return lines;
}

} // namespace

void RegisterDiopside()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Factory::IsRegistered(kDiopsideC1))
        Factory::Register<DiopsideC1>(kDiopsideC1, [] { return std::make_shared<FamilyTotals>(); });
}

} // namespace Outside
