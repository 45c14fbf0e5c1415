#pragma once
// Registration as the roster opens it until the customer form takes its
// place: the customer's main facts on one screen, read only. Revisit and
// delete take the customer's record lock first; a lock held elsewhere
// opens nothing. "11 一覧" goes back to the matching list, "12 終了"
// closes.

#include "CustEntryLink.h"

#include <QPointer>
#include <memory>

namespace Ado { class Connection; }
namespace Outside { class RecordLock; }

namespace CustCallApp {

class EntryCard;

class EntryStandIn : public HitListLib::CustEntryLink {
    Q_OBJECT
public:
    explicit EntryStandIn(Ado::Connection* cn);
    ~EntryStandIn() override;
    bool ShowForm(const QString& storeCd, const QString& uniqueKey, int syoriKbn, int yobiMoto,
                  const QString& denpyoNo) override;
    long ret() const override { return m_ret; }
    bool START_FLG() const override { return m_start; }

private:
    void closed(int retValue);

    Ado::Connection* m_cn;
    long m_ret = 0;
    bool m_start = true;
    QString m_lockedKey;
    std::unique_ptr<Outside::RecordLock> m_lock;
    QPointer<EntryCard> m_card;
};

} // namespace CustCallApp
