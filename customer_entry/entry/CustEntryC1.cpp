#include "CustEntryC1.h"

#include "CustFamily.h"

#include "NumericText.h"

#include "CustEntryC3.h"
#include "CustEntryC4.h"
#include "CustEntryF1.h"
#include "CustEntryH2.h"
#include "HistoryScreens.h"

#include "Ado.h"
#include "CustomerLinks.h"
#include "ErrorReport.h"
#include "MousePointer.h"
#include "OwnConnection.h"
#include "RecordLock.h"
#include "Settings.h"
#include "SysCommon.h"

#include <QCoreApplication>

#include <optional>

namespace CustEntryLib {

namespace {
const QString kEntryTitle = QStringLiteral("顧客登録");
const QString kLockTable = QStringLiteral("CBASE");
} // namespace

CustEntryC1::CustEntryC1()
{
    const QString shop = Runtime::ConnectionString(Runtime::AreaRule::ShopElseServer);
    create(shop, nullptr, shop);
}

CustEntryC1::CustEntryC1(const QString& connectionString, std::unique_ptr<Outside::RecordLock> lock)
{
    create(connectionString, std::move(lock), connectionString);
}

CustEntryC1::CustEntryC1(const QString& connectionString, std::unique_ptr<Outside::RecordLock> lock,
                         const QString& slipCheckConnection)
{
    create(connectionString, std::move(lock), slipCheckConnection);
}

CustEntryC1::~CustEntryC1()
{
    if (m_form) {
        m_form->disconnect(this);
        m_form->setObjFamily(nullptr);
        m_form.reset();
    }
    unlockRow();
    if (m_cn && m_cn->State() == Ado::adStateOpen)
        m_cn->Close();
}

void CustEntryC1::create(const QString& connectionString, std::unique_ptr<Outside::RecordLock> lock,
                         const QString& slipCheckConnection)
{
    // Any failure ends the creation at its step: START_FLG stays false. The
    // form reports what fails in its own creation and is made without it.
    try {
        const QString area = Platform::Settings::Common(QStringLiteral("area"));
        m_module.pust_PrtBtn = Platform::Settings::Common(QStringLiteral("prtbtn"));
        m_module.pust_PictureRoot = Platform::Settings::Common(QStringLiteral("PictureRoot"));
        if (connectionString.isEmpty())
            return;
        // This connection, the customer's reader's, its writer's and the
        // hearing-aid slip check's are started together; each open still
        // waits for its own.
        Ado::ConnectAhead(connectionString, 4);
        m_cn = Runtime::NewConnection();
        m_cn->CommandTimeout = 0;
        m_cn->Open(connectionString);
        // The connection's server: head office's picture share is named after it.
        pust_ServerName = m_cn->ServerName();
        m_lock = lock ? std::move(lock) : std::make_unique<Outside::RecordLock>(connectionString);
        m_sysParm = std::make_unique<CustEntryC3>(pust_ServerName);
        m_message = std::make_unique<SysCommon::SysCommonC1>();
        m_module.puob_SysParm = m_sysParm.get();
        m_module.puob_Message = m_message.get();
        if (m_sysParm->TorikomiOrder()) {
            Outside::RegisterCustomerLinks();
            m_module.puob_ReOrderCheck = CustEntryH2::CreateObject<Outside::ReOrderCheck>(Outside::kReOrderCheck);
        }
        m_form = std::make_unique<CustEntryF1>(m_module, m_cn.get(), slipCheckConnection);
        if (m_sysParm->ManageFamily())
            m_form->setObjFamily(std::make_unique<CustFamily>());
        m_form->setHistoryScreens([this](int tab, CustEntryH1& module) {
            return MakeHistoryScreen(tab, module, m_glassHistory);
        });
        m_form->setRecordLock(m_lock.get());
        m_form->setArea(area);
        // Every load gives the form a new family object.
        connect(m_form.get(), &CustEntryF1::FormLoad, this,
                [this] { m_form->setObjFamily(std::make_unique<CustFamily>()); });
        connect(m_form.get(), &CustEntryF1::Unload, this, &CustEntryC1::formUnloaded);
        connect(m_form.get(), &CustEntryF1::GetCustom, this, [this] {
            // The form locked the customer it switched to; it is freed with
            // the form like any other.
            m_locked = true;
            m_lockedKey = m_module.pukey_UniqueKey.text();
            m_module.puob_CustStore = std::make_shared<CustStoreLib::CustStoreC1>();
            if (GetCustomer() != emSuccess) {
                m_locked = false;
                m_module.puob_CustStore.reset();
            }
        });
        m_form->setStartFlg(true);
    } catch (const Platform::ComError&) {
        m_form.reset();
    }
}

void CustEntryC1::setKakusyuShiryo(qint16 value)
{
    if (m_form)
        m_form->setKakusyuShiryo(value);
}

void CustEntryC1::setSlipCustomerNo(std::shared_ptr<SlipCustomerNumber> reader)
{
    if (m_form)
        m_form->setSlipCustomerNo(std::move(reader));
}

qint16 CustEntryC1::UPDATE_FLG() const
{
    return m_form ? m_form->UPDATE_FLG() : qint16(0);
}

bool CustEntryC1::START_FLG() const
{
    return m_form && m_form->START_FLG();
}

double CustEntryC1::UNIQUE_KEY() const
{
    // No customer is open (none yet, or the form has closed): the caller's
    // error.
    if (!m_module.puob_CustStore)
        throw Platform::ComError(Platform::errObjectNotSet, Platform::ObjectNotSetText());
    return m_module.puob_CustStore->UniqueKey().toDouble();
}

void CustEntryC1::unlockRow()
{
    if (!m_locked || !m_lock)
        return;
    m_lock->UnlockRecord(kLockTable, m_lockedKey);
    m_locked = false;
}

// A failure of the read is shown here, under the form's name, and
// answers an error.
emReturn CustEntryC1::GetCustomer()
{
    Platform::Hourglass wait;
    try {
        if (m_getCustomerProbe)
            m_getCustomerProbe();
        if (!m_module.puob_CustStore)
            m_module.puob_CustStore = std::make_shared<CustStoreLib::CustStoreC1>();
        const qint32 r = m_module.puob_CustStore->GetCustomer(m_module.pukey_UniqueKey, CustStoreLib::emALL);
        if (r == 1)
            return emSuccess;
        if (r == 0) {
            m_message->MSGDSP(QStringLiteral("21003"), 0, kEntryTitle);
            return emNoData;
        }
    } catch (const Platform::ComError& e) {
        Runtime::ReportError(QStringLiteral("CustEntryF1"), QStringLiteral("GetCustomer"), Runtime::ProcKind::Function,
                             e);
    }
    return emError;
}

void CustEntryC1::ShowForm(const QString& stStoreCD, const QString& stUniqueKey, qint32 SyoriKBN, qint32 YobiMoto,
                           const QString& stDenpyoNO)
{
    // Each call answers for itself.
    m_ret = 0;
    if (!m_form) {
        m_ret = -1;
        return;
    }
    bool opened = false;
    bool loaded = false;
    // The hourglass while the customer is locked and read; the form's load
    // shows its own, and a failure is reported under it.
    std::optional<Platform::Hourglass> wait(std::in_place);
    if (!m_shownOnce && m_cn) {
        // The first customer's load opens the connections of its reader and
        // writer, of the system parameters and of the shop master, one
        // after another: they are started together now (with those the
        // creation started), and each open still waits for its own.
        m_shownOnce = true;
        Ado::ConnectAhead(m_cn->ConnectionString(), 4);
    }
    try {
        if (!m_module.puob_CustStore)
            m_module.puob_CustStore = std::make_shared<CustStoreLib::CustStoreC1>();
        m_module.pust_StoreCD = stStoreCD;
        m_module.puob_CustStore->setWorkStore(stStoreCD);
        // Key text that is not a whole number opens no customer.
        m_module.pukey_UniqueKey =
            Common::IsNumeric(stUniqueKey) ? Common::CustomerKey::fromText(stUniqueKey) : Common::CustomerKey();
        m_module.pulg_SyoriKBN = SyoriKBN;
        m_module.pust_DenpyoNO = stDenpyoNO;
        m_form->Opening(YobiMoto);
        // The eyeglass history's memory is the customer's: a key set aside
        // for one customer never goes back into the next one's record.
        m_glassHistory = GlassHistoryMemory();
        m_module.pubo_GlassPicDone = false;

        if (SyoriKBN == kbn_Sairai || SyoriKBN == kbn_Delete) {
            bool stop = false;
            m_lock->LockCheck(stop);
            const qint16 locked = stop ? qint16(Outside::RecordLock::Failed) : m_lock->LockRecord(kLockTable, stUniqueKey);
            if (locked != Outside::RecordLock::Locked) {
                // Another terminal has the customer open, or no lock could
                // be taken: the customer is not opened here. Only the first
                // is another terminal's doing; a lock that failed (the
                // database out of reach) is told by what failed.
                if (locked == Outside::RecordLock::LockedElsewhere)
                    m_message->MSGDSP(QStringLiteral("21090"), 0, kEntryTitle);
                m_ret = -1;
                return;
            }
            m_locked = true;
            m_lockedKey = stUniqueKey;
        }
        if (SyoriKBN != kbn_Sinki) {
            if (GetCustomer() != emSuccess) {
                m_ret = -1;
                unlockRow();
                return;
            }
        } else {
            // A new customer starts from an empty object.
            m_module.puob_CustStore = std::make_shared<CustStoreLib::CustStoreC1>();
            m_module.puob_CustStore->setWorkStore(stStoreCD);
        }
        wait.reset();
        if (!m_form->Load()) {
            // The form reports its start failure through ShowFormEnd.
            opened = true;
            formUnloaded();
            return;
        }
        opened = true;
        loaded = true;
        m_form->show();
        m_form->activateWindow();
        m_form->raise();
        if (Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000011") && YobiMoto == emMeiboYobi &&
            !stDenpyoNO.trimmed().isEmpty())
            m_form->OfferCustomerNo();
        if (m_showProbe)
            m_showProbe();
    } catch (const Platform::ComError& e) {
        m_form->setStartFlg(false);
        Runtime::ReportError(QStringLiteral("CustEntryC1"), QStringLiteral("ShowForm"), Runtime::ProcKind::Method, e);
        if (!opened) {
            m_ret = -1;
            unlockRow();
        }
        // A form that was loaded closes as any closing closes it: the
        // customer is freed and the caller hears ShowFormEnd.
        if (loaded)
            m_form->UnloadForm();
    }
    wait.reset();
}

void CustEntryC1::formUnloaded()
{
    unlockRow();
    if (m_form)
        m_form->setObjFamily(nullptr);
    m_module.puob_CustStore.reset();
    for (auto& order : m_module.puob_HistoryOrder)
        order.reset();
    // Let the closing windows finish before the caller hears of it.
    for (int i = 0; i < 13; ++i)
        QCoreApplication::processEvents();
    emit ShowFormEnd(qint16(m_form ? m_form->ReturnValue() : -1));
}

} // namespace CustEntryLib
