#pragma once
// The public entry into customer registration. A calling program creates
// one CustEntryC1, keeps it while it runs and calls ShowForm for every
// customer it opens: the customer form opens beside the caller (ShowForm
// returns at once) and ShowFormEnd reports its closing with how it ended
// (-1 the start failed, 0 saved or deleted, 1 list key, 2 exit).
//
// ShowForm for a revisit or a deletion locks the customer's CBASE row for
// this terminal while the form is open; a customer that another terminal
// holds is not opened. ret answers the last ShowForm: 0 the form is open,
// -1 it is not (the customer is in use, could not be read or does not
// exist; a message said which). Every path that opens no form leaves the
// row unlocked.

#include "CustEntryH1.h"
#include "GlassHistoryMemory.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Ado { class Connection; }
namespace Outside { class RecordLock; }
namespace SysCommon { class SysCommonC1; }

namespace CustEntryLib {

class CustEntryC3;
class CustEntryF1;

class CustEntryC1 : public QObject {
    Q_OBJECT
public:
    // The connections its creation opens (its own, the customer's reader's
    // and writer's) with those its first customer's load opens (the reader's
    // and writer's, the system parameters' and the shop master's): a caller
    // that shows the form at once starts them all before the creation.
    static constexpr int kStartConnections = 3 + 4;

    // The shop database of the settings, with the terminal's record lock.
    CustEntryC1();
    // A given database and record lock (tests, tools): connectionString
    // opens the screens' connection; lock may be null for the default one.
    CustEntryC1(const QString& connectionString, std::unique_ptr<Outside::RecordLock> lock);
    // As above, the hearing-aid slip check asking another database
    // (slipCheckConnection) on its own connection.
    CustEntryC1(const QString& connectionString, std::unique_ptr<Outside::RecordLock> lock,
                const QString& slipCheckConnection);
    ~CustEntryC1() override;

    void ShowForm(const QString& stStoreCD, const QString& stUniqueKey, qint32 SyoriKBN, qint32 YobiMoto,
                  const QString& stDenpyoNO);
    qint32 ret() const { return m_ret; }
    void setKakusyuShiryo(qint16 value);
    // Where the customer number recorded on a slip is read (a slip program
    // may hand in its own); null: the slip import's free text 1.
    void setSlipCustomerNo(std::shared_ptr<SlipCustomerNumber> reader);
    // The open customer's key as a number; raises "object variable not
    // set" (91) while no customer is open.
    double UNIQUE_KEY() const;
    qint16 UPDATE_FLG() const;
    bool START_FLG() const;
    // The server of the screens' connection.
    QString ServerName() const { return pust_ServerName; }

    // The form (tests, the host's placement); null when creation failed.
    CustEntryF1* Form() const { return m_form.get(); }
    CustEntryH1& Module() { return m_module; }
    // What the eyeglass history remembers across its openings (tests).
    const GlassHistoryMemory& GlassHistory() const { return m_glassHistory; }
    // A test's hook run as the customer's read begins: a failure it raises
    // is the read's.
    void setGetCustomerProbe(std::function<void()> probe) { m_getCustomerProbe = std::move(probe); }
    // A test's hook run once ShowForm has shown the form: a failure it
    // raises is ShowForm's.
    void setShowProbe(std::function<void()> probe) { m_showProbe = std::move(probe); }

signals:
    void ShowFormEnd(qint16 RetValue);

private:
    void create(const QString& connectionString, std::unique_ptr<Outside::RecordLock> lock,
                const QString& slipCheckConnection);
    emReturn GetCustomer();
    void formUnloaded();
    void unlockRow();

    CustEntryH1 m_module;
    // Handed to the eyeglass history each time it is made; outlives the form.
    GlassHistoryMemory m_glassHistory;
    std::unique_ptr<Ado::Connection> m_cn;
    std::unique_ptr<Outside::RecordLock> m_lock;
    std::unique_ptr<CustEntryC3> m_sysParm;
    std::unique_ptr<SysCommon::SysCommonC1> m_message;
    std::unique_ptr<CustEntryF1> m_form;
    QString pust_ServerName;
    qint32 m_ret = 0;
    bool m_locked = false;
    bool m_shownOnce = false;   // a customer was loaded before: its components' connections are open
    QString m_lockedKey;
    std::function<void()> m_getCustomerProbe;
    std::function<void()> m_showProbe;
};

} // namespace CustEntryLib
