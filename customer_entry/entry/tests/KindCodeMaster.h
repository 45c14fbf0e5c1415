#pragma once
// A definition master whose code list answers one entry number with a kind
// code past 16 bits (40000 "特殊"), made by its name for the life of the
// object: a history form that reads its kind titles meets the overflow at
// that slot. Every other entry is read from the shop of the settings.

#include "Factory.h"
#include "MasterLib.h"

#include <QVariant>

#include <memory>

namespace CustEntryTest {

class KindCodeMaster : public Outside::MasterLibC6 {
public:
    KindCodeMaster(int list, int number) : m_list(list), m_number(number) {}

    int GetDETAIL(int listNo, const QVariant& code) override
    {
        if (listNo != m_list || code.toInt() != m_number)
            return Outside::MasterLibC6::GetDETAIL(listNo, code);
        m_row = {{QStringLiteral("D_ITEM_NO"), QString::number(listNo)},
                 {QStringLiteral("D_DETAIL_NO"), QStringLiteral("40000")},
                 {QStringLiteral("D_DETAIL_NM"), QStringLiteral("特殊")}};
        return 0;
    }

private:
    int m_list;
    int m_number;
};

class KindCodePastSixteenBits {
public:
    KindCodePastSixteenBits(int list, int number)
        : m_registration(QStringLiteral("MasterLib.MasterLibC6"),
                         [list, number] { return std::make_shared<KindCodeMaster>(list, number); })
    {
    }

private:
    Outside::ScopedRegistration<Outside::MasterLibC6> m_registration;
};

} // namespace CustEntryTest
