#pragma once
// System parameters that are made and cannot be read, for the tests of what
// a caller does then. An UnreadableParameters reader answers -1 for the
// numbers it is given, or for every number when it is given none, and reads
// the other numbers as the stand-in does. Given the connection string of a
// database, a failed read is the read of a table that is gone on that
// database, with the database's own error and the errors its connection
// listed; given none, there is no database behind the reader and the error
// is LostParameterTable().
// For the life of the answer of Unreadable, the readers made by their name
// fail on every number, after madeFirst that read as usual.

#include "Ado.h"
#include "ComError.h"
#include "Factory.h"
#include "SqlValue.h"
#include "SysCommon.h"

#include <QList>
#include <QString>

#include <memory>

namespace ShopTest {

// The error of a parameter table that is gone, as the database tells it.
inline Platform::ComError LostParameterTable()
{
    return Platform::ComError(Platform::errDatabase, QStringLiteral("no such table: GSYSPARM"),
                              QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers"));
}

class UnreadableParameters : public SysCommon::SysCommonC2 {
public:
    explicit UnreadableParameters(const QString& cs = QString(), QList<qint16> failing = {})
        : SysCommonC2(cs), m_cs(cs), m_failing(std::move(failing)) {}

    int GetSysParm(qint16 number) override
    {
        if (!m_failing.isEmpty() && !m_failing.contains(number)) return SysCommonC2::GetSysParm(number);
        m_naiyo.clear();
        m_lastErrors.Clear();
        if (m_cs.isEmpty()) {
            m_lastError = LostParameterTable();
            return -1;
        }
        m_lastError.reset();
        Ado::Connection cn;
        try {
            cn.Open(m_cs);
            cn.Query(QStringLiteral("SELECT PARM_NAIYO FROM GSYSPARM_GONE WHERE PARM_NO = ") +
                     Ado::Sql::Integer(number));
        } catch (const Platform::ComError& e) {
            m_lastError = e;
            m_lastErrors = cn.errors();
        }
        return -1;
    }

private:
    QString m_cs;
    QList<qint16> m_failing;
};

// A reader that fails every number without a database behind it, keeping
// the error of a parameter table the server does not know, or (keeps
// false) no error at all.
class FailingParameters : public SysCommon::SysCommonC2 {
public:
    explicit FailingParameters(bool keeps) : SysCommonC2(QString()), m_keeps(keeps) {}
    int GetSysParm(qint16) override
    {
        m_lastError.reset();
        if (m_keeps)
            m_lastError = Platform::ComError(Platform::errDatabase, QStringLiteral("オブジェクト名 'GSYSPARM' が無効です。"),
                                             QStringLiteral("SysCommon.SysCommonC2"));
        return -1;
    }

private:
    bool m_keeps;
};

inline std::shared_ptr<void> Unreadable(int madeFirst = 0)
{
    auto made = std::make_shared<int>(0);
    return std::make_shared<Outside::ScopedRegistration<SysCommon::SysCommonC2>>(
        QStringLiteral("SysCommon.SysCommonC2"), [=]() -> std::shared_ptr<SysCommon::SysCommonC2> {
            if ((*made)++ < madeFirst) return std::make_shared<SysCommon::SysCommonC2>();
            return std::make_shared<UnreadableParameters>();
        });
}

} // namespace ShopTest
