#pragma once
// A component that cannot be made, for the tests of what a caller does
// then: for the life of the answer of Unmakeable, the name's creator fails
// with cause, or makes nothing when cause is empty. UnmadeDescription is
// the description the creation by name then raises with (the name on the
// first line, the cause on the second), UnmadeRows the two rows of a test
// of either way, and Raised catches what a call raises.

#include "ComError.h"
#include "Factory.h"

#include <QString>
#include <QTest>

#include <memory>
#include <optional>

namespace ShopTest {

template <class T>
std::shared_ptr<void> Unmakeable(const QString& progId, const QString& cause)
{
    return std::make_shared<Outside::ScopedRegistration<T>>(progId, [progId, cause]() -> std::shared_ptr<T> {
        if (cause.isEmpty()) return nullptr;
        throw Platform::ComError(429, cause, progId);
    });
}

inline QString UnmadeDescription(const QString& progId, const QString& cause)
{
    return progId + QStringLiteral("\r\n") +
           (cause.isEmpty() ? QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。") : cause);
}

// A test's "cause" column with its two rows: the creator fails with the
// usual cause (row failing), or makes nothing (row nothing).
inline void UnmadeRows(const char* failing, const char* nothing)
{
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    QTest::newRow(failing) << QStringLiteral("オブジェクトを作成できません。");
    QTest::newRow(nothing) << QString();
}

template <class Call>
std::optional<Platform::ComError> Raised(Call&& call)
{
    try {
        call();
    } catch (const Platform::ComError& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace ShopTest
