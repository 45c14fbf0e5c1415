#include "CustomerLists.h"

#include "Factory.h"
#include "MasterLib.h"
#include "SqlValue.h"

#include <QMetaObject>

#include <mutex>

namespace Outside {
namespace {

class FamilyOfTheShop : public IoliteC1, private MasterReader {
public:
    qint32 FamilyList() override
    {
        const QString key = FAMILY_KEY.trimmed();
        bool digits = !key.isEmpty();
        for (QChar c : key)
            digits = digits && c.isDigit();
        if (!digits)
            return 1;
        bool ok = false;
        const auto rows = readRows(
            QStringLiteral("SELECT CUBS_CUSTOMER_NO, CUBS_CUSTOM_MEI, CUBS_STORE_NO FROM CBASE WHERE CUBS_FAMILY_KEY = ") +
                Ado::Sql::Key(key) + QStringLiteral(" AND CUBS_DATA_FLG <> 2 ORDER BY CUBS_UNIQUE_KEY"),
            &ok);
        if (!ok)
            return 0;
        if (rows.isEmpty())
            return 1;
        QStringList shown;
        for (const auto& r : rows) {
            QString line = r.value(QStringLiteral("CUBS_CUSTOMER_NO")).toString().trimmed() + QStringLiteral("  ") +
                           r.value(QStringLiteral("CUBS_CUSTOM_MEI")).toString().trimmed();
            if (TenpoVisible)
                line += QStringLiteral("  ") + r.value(QStringLiteral("CUBS_STORE_NO")).toString().trimmed();
            shown << line;
        }
        return PickFromList(QStringLiteral("家族一覧"), shown) >= 0 ? 1 : 0;
    }
};

class NoReferrerList : public NephriteC1 {
public:
    qint32 Show() override
    {
        emit ShowEnd();
        return 1;
    }
};

class NoAddin : public AgateC1 {
public:
    void SetCustBase(std::shared_ptr<CustStoreLib::CustStoreC1> customer) override { m_customer = std::move(customer); }
    std::shared_ptr<CustStoreLib::CustStoreC1> CustData() override { return m_customer; }
    void Initialize() override {}
    qint32 ShowAddin(qint16) override
    {
        // Put away as soon as the form that opened it has stepped aside.
        QMetaObject::invokeMethod(this, &AgateC1::AddinFormHide, Qt::QueuedConnection);
        return 0;
    }
    void CloseAddin() override {}
    bool AddinSave(qint32) override { return true; }
    bool AddinDelete() override { return true; }

private:
    std::shared_ptr<CustStoreLib::CustStoreC1> m_customer;
};

template <class Base, class Impl>
void registerListOnce(const QString& name)
{
    if (!Factory::IsRegistered(name))
        Factory::Register<Base>(name, [] { return std::make_shared<Impl>(); });
}

} // namespace

void RegisterCustomerLists()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    registerListOnce<IoliteC1, FamilyOfTheShop>(kIoliteC1);
    registerListOnce<NephriteC1, NoReferrerList>(kNephriteC1);
    registerListOnce<AgateC1, NoAddin>(kAgateC1);
}

} // namespace Outside
