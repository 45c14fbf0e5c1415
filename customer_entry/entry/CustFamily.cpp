#include "CustFamily.h"

#include "Ado.h"
#include "CustEntryRecords.h"
#include "ErrorReport.h"
#include "MasterLib.h"
#include "SysCommon.h"

#include <QStringList>

namespace CustEntryLib {


CustFamily::CustFamily() = default;
CustFamily::~CustFamily() = default;

SysCommon::SysCommonC1& CustFamily::message()
{
    if (!m_message)
        m_message = std::make_unique<SysCommon::SysCommonC1>();
    return *m_message;
}

qint16 CustFamily::Reset()
{
    StoreCD.clear();
    StoreName.clear();
    OwnKey = 0;
    KanaSei.clear();
    KanjiSei.clear();
    AreaCD = 0;
    TelKey.clear();
    DBCon = nullptr;
    FamilyKey = 0;
    return 0;
}

qint16 CustFamily::SelectFamily()
{
    FamilyKey = 0;
    // A kana name without its blank has no surname: the clerk is asked for
    // the blank, as the save asks for it.
    if (KanaSei.isEmpty()) {
        message().MSGDSP(QStringLiteral("21016"), 0, QStringLiteral("顧客登録"));
        return 1;
    }
    if (!DBCon)
        return -1;
    QStringList keys, rows;
    try {
        const auto found = CustEntryRecords::FamilyRepresentatives(*DBCon, KanaSei, TelKey,
                                                                   Common::CustomerKey::fromDouble(OwnKey));
        for (const auto& r : found) {
            keys << r.uniqueKey;
            rows << r.kanjiName + QStringLiteral("  ") + r.kanaName + QStringLiteral("  ") + r.homeTel;
        }
    } catch (const Platform::ComError& e) {
        Runtime::ReportDbError(QStringLiteral("11001"), Runtime::DbErrorSource(QStringLiteral("CustFamily"), QStringLiteral("SelectFamily")), DBCon->errors(), e,
                               0, &message());
        return -1;
    }
    if (rows.isEmpty()) {
        message().MSGDSP(QStringLiteral("11003"), 0, QStringLiteral("顧客登録"));
        return 1;
    }
    const int pick = Outside::PickFromList(QStringLiteral("家族の代表者"), rows);
    if (pick < 0 || pick >= keys.size())
        return 1;
    FamilyKey = Common::CustomerKey::fromText(keys.at(pick)).toDouble();
    return 0;
}

} // namespace CustEntryLib
