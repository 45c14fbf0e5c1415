#pragma once
// The exchange settings of the shop: its own code, the code its rows are
// filed under at head office, its customer-management kind, and whether the
// receive clears customers that moved to another shop.

#include <QString>

namespace SysCommon { class SysCommonC2; }

namespace CustSendLib {

class CustSendC0 {
public:
    // Reads "TERMCD", system parameter 2020 and, at head office, the store
    // master and the management row. A failed read keeps what was reached,
    // without a message.
    explicit CustSendC0(SysCommon::SysCommonC2& parms);

    const QString& StoreCD() const { return m_storeCD; }
    const QString& HonbuCD() const { return m_honbuCD; }
    int CustomKBN() const { return m_customKBN; }
    bool MoveCmDel() const { return m_moveCmDel; }
    // Kinds 3 and 4 share the rows head office queues: the first such shop
    // that takes one stamps it, the next one closes it.
    bool SharesRows() const { return m_customKBN == 3 || m_customKBN == 4; }

private:
    QString m_storeCD;
    QString m_honbuCD;
    int m_customKBN = 1;
    bool m_moveCmDel = true;
};

} // namespace CustSendLib
