// Construction of the customer object and the loads through the reader.
#include "CustStoreC1.h"

#include "CustLookupC1.h"
#include "CustUpdateC3.h"
#include "HistoryOps.h"
#include "StoreComponents.h"
#include "StoreValues.h"
#include "SysCommon.h"

#include <QDebug>

using namespace CustStoreLib::Val;
using CustLookupLib::emRetSuccess;
using CustLookupLib::KeyedRow;

namespace CustStoreLib {

// The three histories start as empty collections, so they can be used before any customer is
// loaded.
CustStoreC1::CustStoreC1()
    : m_reader(std::make_unique<CustLookupLib::CustLookupC1>()),
      m_writer(std::make_unique<CustUpdateLib::CustUpdateC3>()),
      m_sysCommon(Components::NewSysCommon()),
      m_glass(std::make_shared<CustStoreC2>()),
      m_contact(std::make_shared<CustStoreC6>()),
      m_hocho(std::make_shared<CustStoreC14>())
{
    ClearBaseProperty();
    // The switch is read once per object. When it is off, m_addinMirror is left unset, so
    // m_addinMirrorOn has to be checked before using it.
    m_addinMirrorOn = Components::AddinMirrorSwitch();
    if (m_addinMirrorOn)
        m_addinMirror = Components::NewAddinMirror();
}

// Defined here, where the reader and writer classes are complete, because deleting through a
// unique_ptr needs the complete type.
CustStoreC1::~CustStoreC1() = default;

void CustStoreC1::setTrace(const std::function<void(const QString&)>& trace)
{
    m_reader->setTrace(trace);
    m_writer->setTrace(trace);
}

// The box of a failed step: its code, the failing procedure and what the
// connection listed. The customer object hands its common services no error
// of its own, so the box carries no line of the error caught; support staff
// find that in the log.
void CustStoreC1::ReportDbError(const QString& code, const QString& source, const QString& cause)
{
    if (!cause.isEmpty())
        qWarning().noquote() << source << cause;
    // Without a connection this empty list stands in for the connection's errors, so the box can
    // be shown even then.
    const Ado::Errors none;
    m_sysCommon->DBERRDSP(code, m_dbCon ? m_dbCon->errors() : none, 0, source);
}

namespace {
// A caller's key text: numeric text that is not a whole number is no
// customer's key.
Common::CustomerKey KeyOfText(const QString& text)
{
    // Text such as "abc" yields a default key instead of an error; the caller goes on and reads
    // with that key.
    return IsNum(text) ? Common::CustomerKey::fromText(text) : Common::CustomerKey();
}
} // namespace

// The text overloads only convert the key and pass on to the overloads taking a CustomerKey, which
// do the loading.
qint32 CustStoreC1::GetCustomer(const QString& UniqueKey, emReadMode ReadMode)
{
    return GetCustomer(KeyOfText(UniqueKey), ReadMode);
}

qint32 CustStoreC1::GetGlass(const QString& UniqueKey) { return GetGlass(KeyOfText(UniqueKey)); }
qint32 CustStoreC1::GetContact(const QString& UniqueKey) { return GetContact(KeyOfText(UniqueKey)); }
qint32 CustStoreC1::GetHocho(const QString& UniqueKey) { return GetHocho(KeyOfText(UniqueKey)); }
qint32 CustStoreC1::GetSale(const QString& UniqueKey) { return GetSale(KeyOfText(UniqueKey)); }

// Returns 1 when loaded, 0 when there is no such customer and -1 on failure. Only an exception
// reaches ReportDbError; the early -1 returns show no box from here.
qint32 CustStoreC1::GetCustomer(Common::CustomerKey UniqueKey, emReadMode ReadMode)
{
    QString cause;
    try {
        const auto found = m_reader->GetBaseData(UniqueKey);
        if (found == CustLookupLib::emRetNoData)
            return 0;
        if (found != emRetSuccess)
            return -1;
        if (SetBaseProperty(m_reader->CustomerBase()) == -1)
            return -1;
        // Has to follow SetBaseProperty, so that it keeps the family key as loaded while
        // m_familyKey may change later. It is taken for a base-only read too.
        m_familyKeyAtLoad = m_familyKey;
        // A base-only read stops here and leaves the histories, comment and sales of an earlier
        // load in place.
        if (ReadMode == emBaseOnly)
            return 1;

        // The collections are not reset first, unlike in GetGlass and its siblings, so a read
        // without success keeps what they held.
        LoadGlass(UniqueKey);
        LoadContact(UniqueKey);
        LoadHocho(UniqueKey);

        // There are three outcomes: success replaces the comment, no data clears it, and any other
        // answer keeps the former text.
        const auto comment = m_reader->GetSyokanData(UniqueKey);
        if (comment == emRetSuccess)
            SetSyokan(m_reader->CustomerSyokan());
        else if (comment == CustLookupLib::emRetNoData)
            m_syokan.clear();

        // The sale kinds are 1 glasses, 2 contacts, 3 other and 4 hearing aids. Only the other
        // sales have a page set here, and it follows the count whether or not the read succeeded.
        LoadSale(UniqueKey, 3, m_uriageOther);
        m_uriagePage = URIAGE_OTHER()->Count();
        LoadSale(UniqueKey, 1, m_uriageGlass);
        LoadSale(UniqueKey, 2, m_uriageContact);
        LoadSale(UniqueKey, 4, m_uriageHocho);
        return 1;
    } catch (const Platform::ComError& e) {
        cause = e.Description();
    } catch (const std::exception& e) {
        cause = QString::fromUtf8(e.what());
    }
    ReportDbError(QStringLiteral("11001"), QStringLiteral("CustStoreC1:GetCustomer Method"), cause);
    return -1;
}

// The history load: base rows, then their lines when there are any; the
// page goes to the newest entry. A read that finds nothing leaves the
// collection as it was.
template <class C, class Base, class Detail>
void CustStoreC1::LoadHistory(std::shared_ptr<C>& collection, qint32& page, Base base, Detail detail)
{
    // No value means the read did not succeed, and then the page stays put as well. An empty table
    // goes on: the collection is created if needed, but SetDatas is not called, so existing
    // entries are not cleared.
    const auto baseRows = base();
    if (!baseRows)
        return;
    if (!collection)
        collection = std::make_shared<C>();
    if (!baseRows->isEmpty()) {
        // The detail read is made only when there are base rows. The pointer passed on is valid
        // just for this call; null tells SetDatas to build records without lines.
        const auto detailRows = detail();
        collection->SetDatas(*baseRows, detailRows ? &*detailRows : nullptr);
    }
    // Pages count from 1, so four records give page 4 and an empty collection gives 0.
    page = collection->Count();
}

namespace {
// The rows of one read when it answered success.
template <class Read, class Take>
std::optional<Rows::Table> Taken(Read read, Take take)
{
    // The rows are fetched from the reader only after success, so an unsuccessful read never hands
    // over a table.
    if (read() != emRetSuccess)
        return std::nullopt;
    return take();
}
} // namespace

// Both reads are passed as functions, which lets LoadHistory decide whether the detail query runs
// at all.
void CustStoreC1::LoadGlass(Common::CustomerKey key)
{
    auto* r = m_reader.get();
    LoadHistory(m_glass, m_glassPage,
                [&] { return Taken([&] { return r->GetGlBaseData(key); }, [&] { return r->GlassBase(); }); },
                [&] { return Taken([&] { return r->GetGlDtlData(key); }, [&] { return r->GlassDtl(); }); });
}

void CustStoreC1::LoadContact(Common::CustomerKey key)
{
    auto* r = m_reader.get();
    LoadHistory(m_contact, m_contactPage,
                [&] { return Taken([&] { return r->GetCnBaseData(key); }, [&] { return r->ContactBase(); }); },
                [&] { return Taken([&] { return r->GetCnDtlData(key); }, [&] { return r->ContactDtl(); }); });
}

void CustStoreC1::LoadHocho(Common::CustomerKey key)
{
    auto* r = m_reader.get();
    LoadHistory(m_hocho, m_hochoPage,
                [&] { return Taken([&] { return r->GetHoBaseData(key); }, [&] { return r->HochoBase(); }); },
                [&] { return Taken([&] { return r->GetHoDtlData(key); }, [&] { return r->HochoDtl(); }); });
}

// The collection may be null on entry, as the Get methods reset it first, so it is reached through
// Uriage. On false it has not been touched.
bool CustStoreC1::LoadSale(Common::CustomerKey key, int kind, std::shared_ptr<CustStoreC10>& collection)
{
    if (m_reader->GetSaleData(key, static_cast<CustLookupLib::emSaleKind>(kind)) != emRetSuccess)
        return false;
    Uriage(collection)->SetDatas(m_reader->CustomerSale());
    return true;
}

void CustStoreC1::SetSyokan(const KeyedRow& row)
{
    const QVariant comment = row.Item(QStringLiteral("CMNT_COMMENT_1"));
    m_syokan = Rows::IsNull(comment) ? QString() : comment.toString();
}

// Dropping the old collection first keeps a previous customer's glasses from surviving a read that
// finds nothing. The result is 0 even then; -1 means an error was caught.
qint32 CustStoreC1::GetGlass(Common::CustomerKey UniqueKey)
{
    const bool done = Guarded("CustStoreC1:GetGlass Method", [&] {
        m_glass.reset();
        LoadGlass(UniqueKey);
        GLASS();
        m_uriageGlass.reset();
        LoadSale(UniqueKey, 1, m_uriageGlass);
        URIAGE_GLASS();
    });
    return done ? 0 : -1;
}

// Follows GetGlass with sale kind 2. An exception while loading the history skips the second half,
// so the former contact sales then remain.
qint32 CustStoreC1::GetContact(Common::CustomerKey UniqueKey)
{
    const bool done = Guarded("CustStoreC1:GetContact Method", [&] {
        m_contact.reset();
        LoadContact(UniqueKey);
        CONTACT();
        m_uriageContact.reset();
        LoadSale(UniqueKey, 2, m_uriageContact);
        URIAGE_CONTACT();
    });
    return done ? 0 : -1;
}

// The same sequence for hearing aids, with sale kind 4.
qint32 CustStoreC1::GetHocho(Common::CustomerKey UniqueKey)
{
    const bool done = Guarded("CustStoreC1:GetHocho Method", [&] {
        m_hocho.reset();
        LoadHocho(UniqueKey);
        HOCHO();
        m_uriageHocho.reset();
        LoadSale(UniqueKey, 4, m_uriageHocho);
        URIAGE_HOCHO();
    });
    return done ? 0 : -1;
}

qint32 CustStoreC1::GetSale(Common::CustomerKey UniqueKey)
{
    const bool done = Guarded("CustStoreC1:GetSale Method", [&] {
        m_uriageOther.reset();
        // Here the page moves only when the sales were read, unlike in GetCustomer.
        if (LoadSale(UniqueKey, 3, m_uriageOther))
            m_uriagePage = URIAGE_OTHER()->Count();
        URIAGE_OTHER();
    });
    return done ? 0 : -1;
}

} // namespace CustStoreLib
