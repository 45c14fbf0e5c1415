#pragma once
// System parameters that cannot be read, for the tests of what a caller
// does then: the reader answers -1 for the numbers given (every number when
// none is given) as a read of a table that is gone does on the database of
// the connection string, with that database's own error and the errors its
// connection listed; it reads the other numbers as the stand-in does.

#include "Ado.h"
#include "ComError.h"
#include "SysCommon.h"

#include <QList>
#include <QString>

namespace ShopTest {

class ParametersUnreadableOn : public SysCommon::SysCommonC2 {
public:
    explicit ParametersUnreadableOn(const QString& cs, QList<qint16> failing = {})
        : SysCommonC2(cs), m_cs(cs), m_failing(std::move(failing)) {}

    int GetSysParm(qint16 number) override
    {
        if (!m_failing.isEmpty() && !m_failing.contains(number)) return SysCommonC2::GetSysParm(number);
        m_naiyo.clear();
        m_lastError.reset();
        m_lastErrors.Clear();
        Ado::Connection cn;
        try {
            cn.Open(m_cs);
            cn.Query(QStringLiteral("SELECT PARM_NAIYO FROM GSYSPARM_GONE WHERE PARM_NO = ") + QString::number(number));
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

} // namespace ShopTest
