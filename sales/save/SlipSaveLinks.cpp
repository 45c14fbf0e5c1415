#include "SlipSaveLinks.h"

#include "Factory.h"
#include "ReceptionLink.h"
#include "RecordLock.h"
#include "ShopDatabase.h"
#include "SubLinkC2.h"

#include <QFile>

#include <sys/stat.h>

#include <mutex>

namespace SlipSaveLib {
namespace {

// The slip's customer into the reception of the slip number, on the save's
// connection inside its transaction. A number no reception holds changes
// nothing and is no failure.
class ReceptionUpdate : public ReceptCustUpdate {
public:
    qint16 Execute() override
    {
        if (!Connection)
            return 0;
        Outside::SlipCustomer c;
        c.InqNo = InqNo;
        c.CubsUniqKey = CubsUniqKey;
        c.KanaName = KanaName;
        c.KanjiName = KanjiName;
        c.Sex = Sex;
        c.Age = Age;
        c.HomeTelNo = HomeTelNo;
        c.RenrakuTelNo = RenrakuTelNo;
        try {
            Connection->Execute(Outside::SlipReceptionUpdateText(c));
            return 1;
        } catch (const Platform::ComError&) {
            return 0;
        }
    }
};

class ProgressStandIn : public WavelliteC1 {
public:
    qint32 pufn_PUFSCKSV(const QString&, const QString&, const QString&, const QString&, const QString&,
                         const QString&, const QString&, const QString&) override
    {
        return 0;
    }
};

// The identity of a file (device and inode); invalid when it is missing.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
    bool operator==(const FileId&) const = default;
};

FileId fileId(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, true};
}

bool sameOwner(const Outside::RecordLock::Owner& a, const Outside::RecordLock::Owner& b)
{
    return a.pid == b.pid && a.terminal == b.terminal && a.host == b.host;
}

// Where the lock store is a file of its own (SQLite), the release of this
// thread's saves keeps it open from one save to the next instead of taking
// a connection to it for every release. Each change still commits at once,
// and an idle connection holds no lock of the file, so other terminals see
// the release as before. It is opened anew when the shop, the owner or the
// file itself (deleted or replaced) changes.
class KeptLockStore {
public:
    qint16 Unlock(const Ado::Connection& shop, const QString& table, const QString& key)
    {
        const Outside::RecordLock::Owner owner = Outside::RecordLock::CurrentOwner();
        bool opened = false;
        if (!m_lock || m_shop != shop.ConnectionString() || !sameOwner(m_owner, owner) || fileId(m_file) != m_id) {
            m_lock.reset();
            m_shop = shop.ConnectionString();
            m_owner = owner;
            m_file = Outside::SqliteFile(Outside::SharedStoreConnectionString(m_shop));
            m_lock = std::make_unique<Outside::RecordLock>(m_shop, owner);
            opened = true;
        }
        const qint16 answer = m_lock->UnlockRecord(table, key);
        // The file as the connection found it when it opened it (it may
        // have created it); a kept connection's file was looked at above.
        if (opened)
            m_id = fileId(m_file);
        if (answer != Outside::RecordLock::Locked || !m_id.valid)
            m_lock.reset();
        return answer;
    }

private:
    std::unique_ptr<Outside::RecordLock> m_lock;
    QString m_shop;
    Outside::RecordLock::Owner m_owner;
    QString m_file;
    FileId m_id;
};

class RecordSlipLock : public SlipLock {
public:
    qint16 UnlockRecord(const QString& table, const QString& key) override
    {
        if (Connection) {
            if (Connection->engine() == Ado::Engine::SQLite) {
                thread_local KeptLockStore kept;
                return kept.Unlock(*Connection, table, key);
            }
            Outside::RecordLock lock(*Connection);
            return lock.UnlockRecord(table, key);
        }
        Outside::RecordLock lock;
        return lock.UnlockRecord(table, key);
    }
};

template <class Base, class Impl>
void registerOnce(const QString& name)
{
    if (!Outside::Factory::IsRegistered(name))
        Outside::Factory::Register<Base>(name, [] { return std::make_shared<Impl>(); });
}

} // namespace

void RegisterStandIns()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    registerOnce<SubLinkC2, SubLinkLib::SubLinkC2>(kSubLinkC2);
    registerOnce<ReceptCustUpdate, ReceptionUpdate>(kReceptCustUpdate);
    registerOnce<WavelliteC1, ProgressStandIn>(kWavelliteC1);
    Outside::RegisterRhodonite();
    registerOnce<SlipLock, RecordSlipLock>(kSlipLock);
}

} // namespace SlipSaveLib
