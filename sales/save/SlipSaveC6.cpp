// The slip key and slip number counters of RSYSTEM (row ST_TEIGI_CD '1').
#include "SlipSaveH1.h"
#include "SlipSaveWriters.h"

#include "Conversions.h"
#include "Settings.h"
#include "SqlValue.h"
#include "SysValues.h"

namespace SlipSaveLib {

using namespace detail;

namespace {

const QString kWhere = QStringLiteral(" WHERE ST_TEIGI_CD = '1'");

// A counter that is NULL does not convert: the runtime's error of a Null
// used as a number.
[[noreturn]] void raiseNullCounter()
{
    throw Platform::ComError(Platform::errInvalidUseOfNull, Platform::InvalidUseOfNullText(),
                             QStringLiteral("SlipSaveLib"));
}
constexpr qint64 kKeyCounterLimit = 999999;  // six digits after the terminal code

// The counter row as a shop database without one starts it: both counters
// at their start, so that neither counter of the row is ever empty.
void startCounterRow(Ado::Connection& cn)
{
    cn.Execute(QStringLiteral("INSERT INTO RSYSTEM (ST_TEIGI_CD, ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO) VALUES ('1', 0, '00000')"));
}

// Raises the key counter by one and answers the value it stood at. The
// statement takes the row's lock until the save ends, so the counter is
// drawn by one save at a time and a rolled-back save gives its step back.
// Without a counter row the row is started and the key takes counter 0.
qint64 drawKeyCounter(Ado::Connection& cn, bool& started)
{
    if (cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY + 1") + kWhere) == 0) {
        startCounterRow(cn);
        started = true;
        return 0;
    }
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT ST_NEW_UNIQ_KEY FROM RSYSTEM ") + kWhere);
    if (rs.Eof() || rs.Fields(0).IsNull())
        raiseNullCounter();
    return rs.Fields(0).Value().toLongLong() - 1;
}

// The slip key of a terminal and a key counter value: the terminal code
// followed by the counter, six digits at least (012 and 345: 012000345).
// No key when the terminal code is not a number.
SlipKey keyOfCounter(const QString& termcd, qint64 counter)
{
    return SlipKey::fromText(termcd + QStringLiteral("%1").arg(counter, 6, 10, QLatin1Char('0')));
}

} // namespace

SlipKey SlipSaveC6::GetUniqKey()
{
    try {
        const qint64 counter = drawKeyCounter(m_save.Cn(), m_started);
        m_drawn = true;
        if (counter < 0 || counter > kKeyCounterLimit)
            Common::RaiseOverflow();
        const QString termcd = Platform::Settings::Common(QStringLiteral("termcd"));
        const SlipKey key = keyOfCounter(termcd, counter);
        if (!key)
            Common::RaiseTypeMismatch();
        return key;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC6 GetUniqKey"));
        return {};
    }
}

qint32 SlipSaveC6::UpdUniqKey()
{
    if (m_drawn)
        return 0;
    try {
        drawKeyCounter(m_save.Cn(), m_started);
        m_drawn = true;
        return 0;
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC6 UpdUniqKey"));
        return -1;
    }
}

QString SlipSaveC6::GetInqNo(const QString& current)
{
    // The number a slip shows is the number it is saved and printed under:
    // one already issued is kept, and only a slip without one draws one.
    if (!current.trimmed().isEmpty())
        return current;
    Outside::SysValues values;
    QString no = current;
    values.NewInqNo(no);
    return no;
}

qint32 SlipSaveC6::UpdInqNo()
{
    // The row this save started holds the slip number counter at its start.
    if (m_started)
        return 0;
    try {
        Ado::Connection& cn = m_save.Cn();
        // Compare and set: the counter moves by exactly one even when another
        // save moved it in between.
        for (int round = 0; round < 100; ++round) {
            Ado::Recordset rs = cn.Query(QStringLiteral("SELECT ST_NEW_INQ_NO FROM RSYSTEM ") + kWhere);
            if (rs.Eof()) {
                rs.Close();
                startCounterRow(cn);
                m_started = true;
                return 0;
            }
            if (rs.Fields(0).IsNull())
                raiseNullCounter();
            const QString old = rs.Fields(0).Text();
            rs.Close();
            bool ok = false;
            const qint64 n = old.trimmed().toLongLong(&ok);
            if (!ok)
                Common::RaiseTypeMismatch();
            // The counter at the 32-bit limit cannot be raised.
            if (n < 0 || n >= 2147483647)
                Common::RaiseOverflow();
            const QString next = QStringLiteral("%1").arg(n + 1, 5, 10, QLatin1Char('0'));
            if (cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_INQ_NO = ") + Ado::Sql::Text(next) + kWhere +
                           QStringLiteral(" AND ST_NEW_INQ_NO = ") + Ado::Sql::Text(old)) == 1)
                return 0;
        }
        throw Platform::ComError(Platform::errDatabase, QStringLiteral("伝票番号の採番値が変わり続けるため、採番できませんでした。"),
                                 QStringLiteral("RSYSTEM"));
    } catch (...) {
        m_save.ReportCurrent(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.SlipSaveC6 UpdInqNo"));
        return -1;
    }
}

} // namespace SlipSaveLib
