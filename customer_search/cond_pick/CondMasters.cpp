/*
 * Answers lookups by passing them to three reader objects and copying the fields of the row just
 * read into the caller's strings. Store and code-list readers exist from construction and share
 * one connection, while the postal reader appears on first use through post(). Each reader is
 * reused, so its fields must be copied out before its next lookup. MakeMasters registers the
 * postal reader's factory first, because post() later creates that reader by name.
 */
#include "CondMasters.h"

#include "CreateNamed.h"
#include "Factory.h"
#include "Format.h"
#include "MasterLib.h"
#include "OlivineC1.h"

#include <mutex>

namespace CondPickApp {

namespace {

// The readers are made by their names: the store master and the code lists
// as the masters are made, the postal addresses when first asked. One that
// cannot be made raises to the caller.
class ShopMasters : public CondMasters {
public:
    explicit ShopMasters(Ado::Connection* cn)
        : m_storeMade(Outside::CreateNamed<Outside::MasterLibC2>(QStringLiteral("MasterLib.MasterLibC2"))),
          m_detailMade(Outside::CreateNamed<Outside::MasterLibC6>(QStringLiteral("MasterLib.MasterLibC6"))),
          m_store(*m_storeMade), m_detail(*m_detailMade)
    {
        // The connection goes only to these two readers; post() hands none to the postal reader.
        m_store.setConnection(cn);
        m_detail.setConnection(cn);
    }

    QString StoreName(const QString& code) override
    {
        QString c = code, name;
        return Store(c, &c, &name) ? name : QString();
    }
    bool Store(const QString& code, QString* storeCode, QString* name) override
    {
        // StoreName passes one string as both code and storeCode, so writing the result also
        // changes code. The lookup therefore works on its own copy.
        QString c = code;
        if (m_store.GetMSTORE(c) != 0) {
            storeCode->clear();
            name->clear();
            return false;
        }
        *storeCode = m_store.STORE_CD();
        *name = m_store.STORE_NM();
        return true;
    }
    bool Detail(int list, int code, QString* name) override
    {
        if (m_detail.GetDETAIL(list, code) != 0) {
            name->clear();
            return false;
        }
        *name = m_detail.D_DETAIL_NM();
        return true;
    }
    bool DetailAll(int list, QStringList* names) override
    {
        // Clearing first means a failed read leaves an empty list, not old names. A successful
        // read of zero rows also leaves it empty but returns true.
        names->clear();
        if (m_detail.GetDETAIL_All(list) != 0) return false;
        // Rows are numbered from 1: a count of 3 reads rows 1, 2 and 3.
        for (int i = 1; i <= m_detail.DetailCount(); ++i) names->append(m_detail.DetailName(i).toString());
        return true;
    }
    void Address(const QString& zip, QString* city, QString* district) override
    {
        city->clear();
        district->clear();
        QString digits = zip;
        // The lookup gets the code without hyphens, so 123-4567 is sent as 1234567.
        digits.remove(u'-');
        if (post().GetAddressName(digits, 1).isEmpty()) return;
        *city = m_post->CityName();
        *district = m_post->TikuName();
    }
    int GetDEFINE(int no, int* use, int* kind, QString* name) override
    {
        // Any nonzero result becomes -1 and leaves the outputs untouched, unlike Detail, which
        // clears its name.
        if (m_detail.GetDEFINE(no) != 0) return -1;
        *use = m_detail.H_ITEM_USE();
        *kind = m_detail.H_ZOKUSEI();
        *name = m_detail.H_ITEM_NM();
        return 0;
    }
    bool PickStore(QString* code, QString* name) override
    {
        if (m_store.GetMSTORE_List() != 0) return false;
        *code = m_store.STORE_CD();
        *name = m_store.STORE_NM();
        return true;
    }
    bool PickDetail(int list, QString* code, QString* name) override
    {
        if (m_detail.GetDETAIL_List(list) != 0) return false;
        *code = Common::FormatInteger(m_detail.D_DETAIL_NO().toLongLong(), QStringLiteral("0000"));
        *name = m_detail.D_DETAIL_NM();
        return true;
    }
    bool DetailReachable() override { return m_detail.DBStatus() != -1; }
    // This may be the first use of the postal reader, so the check itself can create it and raise.
    bool AddressReachable() override { return post().DBStatus() != -1; }
    bool PickAddress(QString* zip, QString* city, QString* district) override
    {
        if (!post().AddressDsp()) return false;
        *zip = m_post->YubinNo();
        *city = m_post->CityName();
        *district = m_post->TikuName();
        return true;
    }

private:
    CustEntryLib::OlivineC1& post()
    {
        if (!m_post) m_post = Outside::CreateNamed<CustEntryLib::OlivineC1>(kOlivineC1);
        return *m_post;
    }

    // The shared pointers must stay declared before the references, since members are initialised
    // in declaration order and the references bind to the objects they own.
    std::shared_ptr<Outside::MasterLibC2> m_storeMade;
    std::shared_ptr<Outside::MasterLibC6> m_detailMade;
    Outside::MasterLibC2& m_store;
    Outside::MasterLibC6& m_detail;
    std::shared_ptr<CustEntryLib::OlivineC1> m_post;
};

} // namespace

std::unique_ptr<CondMasters> MakeMasters(Ado::Connection* cn)
{
    static std::mutex guard;
    {
        // The lock makes check and registration one step, so two threads calling here cannot both
        // register. An existing registration is kept.
        const std::lock_guard<std::mutex> hold(guard);
        if (!Outside::Factory::IsRegistered(kOlivineC1))
            Outside::Factory::Register<CustEntryLib::OlivineC1>(kOlivineC1,
                                                               [] { return std::make_shared<CustEntryLib::OlivineC1>(); });
    }
    return std::make_unique<ShopMasters>(cn);
}

} // namespace CondPickApp
