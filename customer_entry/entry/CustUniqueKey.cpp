#include "CustUniqueKey.h"

#include "Ado.h"
#include "CustEntryRecords.h"
#include "Format.h"

namespace CustEntryLib {

namespace {

bool isShopCode(const QString& store)
{
    if (store.isEmpty())
        return false;
    for (QChar c : store)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

qint32 CustUniqueKey::SetStore(const QString& store)
{
    m_uniqueKey = {};
    m_customerNo.clear();
    m_madeNo.clear();
    if (!isShopCode(store))
        return -1;
    if (!m_cn)
        return 0;
    // The key and the number the shop's next draws give; a shop without a
    // management row starts its counters at the seed.
    try {
        const qint64 seed = store.toLongLong() * 100000000LL + 1;
        const bool row = CustEntryRecords::HasCounterRow(*m_cn, store);
        const qint64 key = row ? CustEntryRecords::CounterValue(*m_cn, store, CustEntryRecords::Counter::UniqueKey) : seed;
        const qint64 no = row ? CustEntryRecords::CounterValue(*m_cn, store, CustEntryRecords::Counter::CustomerNo) : seed;
        if (key > 0)
            m_uniqueKey = Common::CustomerKey(key);
        if (no > 0)
            m_customerNo = Common::Format(no, QStringLiteral("000000000000"));
        return 0;
    } catch (const Platform::ComError&) {
        m_cn->errors().Clear();
        return -1;
    }
}

qint64 CustUniqueKey::draw(const QString& store, CustEntryRecords::Counter counter)
{
    if (!m_cn || !isShopCode(store))
        return 0;
    const bool own = !m_cn->InTransaction();
    try {
        if (own)
            m_cn->BeginTrans();
        if (CustEntryRecords::AdvanceCounter(*m_cn, store, counter) == 0) {
            const qint64 seed = store.toLongLong() * 100000000LL + 1;
            CustEntryRecords::AddCounterRow(*m_cn, store, seed);
            CustEntryRecords::AdvanceCounter(*m_cn, store, counter);
        }
        // The row holds the next number: the one drawn is the one before it.
        const qint64 next = CustEntryRecords::CounterValue(*m_cn, store, counter);
        if (own)
            m_cn->CommitTrans();
        return next > 1 ? next - 1 : 0;
    } catch (const Platform::ComError&) {
        if (own && m_cn->InTransaction()) {
            try {
                m_cn->RollbackTrans();
            } catch (const Platform::ComError&) {
            }
        }
        return 0;
    }
}

qint32 CustUniqueKey::IssueUniqueKey(const QString& store)
{
    const qint64 key = draw(store, CustEntryRecords::Counter::UniqueKey);
    if (key <= 0)
        return -1;
    m_uniqueKey = Common::CustomerKey(key);
    return 0;
}

qint32 CustUniqueKey::IssueCustomerNo(const QString& store)
{
    const qint64 no = draw(store, CustEntryRecords::Counter::CustomerNo);
    if (no <= 0)
        return -1;
    m_customerNo = Common::Format(no, QStringLiteral("000000000000"));
    return 0;
}

qint32 CustUniqueKey::MakeCustNo(const QString& store, qint32 mode, const QDate& birthday, qint32 sex)
{
    if (!m_cn || !isShopCode(store) || !birthday.isValid() || birthday.year() < 1000 || (sex != 1 && sex != 2) ||
        (mode != 1 && mode != 2))
        return -1;
    const QString prefix = birthday.toString(QStringLiteral("yyyyMMdd")) + QString::number(sex);
    try {
        if (mode == 2 && m_madeNo.size() == 12 && m_madeNo.startsWith(prefix)) {
            if (!CustEntryRecords::CustomerNoTaken(*m_cn, store, m_madeNo)) {
                m_customerNo = m_madeNo;
                return 0;
            }
        }
        const QString highest = CustEntryRecords::HighestCustomerNo(*m_cn, store, prefix);
        bool numeric = false;
        const int serial = highest.size() == 12 ? highest.mid(9).toInt(&numeric) : 0;
        if (serial >= 999)
            return -1;
        m_customerNo = prefix + Common::Format(numeric ? serial + 1 : 1, QStringLiteral("000"));
        m_madeNo = m_customerNo;
        return 0;
    } catch (const Platform::ComError&) {
        m_cn->errors().Clear();
        return -1;
    }
}

} // namespace CustEntryLib
