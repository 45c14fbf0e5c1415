#pragma once
// System parameters that are made and cannot be read, for the tests of what
// a caller does then: an UnreadableParameters reader answers -1 to every
// question and keeps error as the one that ended the reading (none: there
// was no database to read at all). For the life of the answer of
// Unreadable, the readers made by their name are such readers, after
// madeFirst that read as usual.

#include "ComError.h"
#include "Factory.h"
#include "SysCommon.h"

#include <memory>
#include <optional>

namespace ShopTest {

// The error of a parameter table that is gone, as the database tells it.
inline Platform::ComError LostParameterTable()
{
    return Platform::ComError(Platform::errDatabase, QStringLiteral("no such table: GSYSPARM"),
                              QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers"));
}

class UnreadableParameters : public SysCommon::SysCommonC2 {
public:
    explicit UnreadableParameters(std::optional<Platform::ComError> error = LostParameterTable())
        : SysCommonC2(QString()), m_error(std::move(error)) {}
    int GetSysParm(qint16) override
    {
        m_naiyo.clear();
        m_lastError = m_error;
        return -1;
    }

private:
    std::optional<Platform::ComError> m_error;
};

inline std::shared_ptr<void> Unreadable(int madeFirst = 0,
                                        std::optional<Platform::ComError> error = LostParameterTable())
{
    auto made = std::make_shared<int>(0);
    return std::make_shared<Outside::ScopedRegistration<SysCommon::SysCommonC2>>(
        QStringLiteral("SysCommon.SysCommonC2"), [=]() -> std::shared_ptr<SysCommon::SysCommonC2> {
            if ((*made)++ < madeFirst) return std::make_shared<SysCommon::SysCommonC2>();
            return std::make_shared<UnreadableParameters>(error);
        });
}

} // namespace ShopTest
