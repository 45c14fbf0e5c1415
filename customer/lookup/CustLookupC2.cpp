#include "CustLookupC2.h"

#include "Ado.h"
#include "ComError.h"
#include "CustLookupF1.h"
#include "CustLookupH01.h"
#include "ErrorReport.h"
#include "Factory.h"
#include "OwnConnection.h"
#include "Trim.h"

#include <mutex>

namespace CustLookupLib {

struct CustLookupC2::Private {
    std::unique_ptr<Ado::Connection> connection;
    std::unique_ptr<CustLookupF1> window;
    long status = emDbNomal;
    // The settings named no database at all: the check cannot even fail
    // in the ordinary way, and says so to its caller.
    bool noConnectionString = false;
};

CustLookupC2::CustLookupC2()
    : d(std::make_unique<Private>())
{
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own.connection) {
        d->status = emDbError;
        d->noConnectionString = !own.error;
        if (own.error) {
            // The provider's errors are dropped before the report.
            Runtime::ReportDbError(QStringLiteral("11002"), QStringLiteral("CustLookupC2.Class_Initialize"),
                                   Ado::Errors(), *own.error);
        }
        return;
    }
    d->connection = std::move(own.connection);
    d->window = std::make_unique<CustLookupF1>();
    d->window->setADOConnect(d->connection.get());
}

CustLookupC2::~CustLookupC2()
{
    // The window goes before the connection it refers to.
    d->window.reset();
}

int CustLookupC2::GetMKana(const QString& iKanaMei, const QString& iCustomMei)
{
    if (Common::Trim(iKanaMei).isEmpty())
        return 2;
    CustLookupH01::PickState& state = CustLookupH01::pickState();
    state.kanaMei = iKanaMei;
    state.customMei = iCustomMei;
    if (!d->window) {
        // A connection that would not open: the check failed, without a
        // further message (the opening reported 11002). Without any
        // connection string there is no connection whose errors could be
        // emptied, and the caller gets the error itself.
        d->status = emDbError;
        if (d->noConnectionString)
            throw Platform::ComError(91, Platform::ObjectNotSetText(),
                                     QStringLiteral("CustLookup"));
        if (d->connection)
            d->connection->errors().Clear();
        return -1;
    }
    try {
        const int lines = d->window->Load();
        // With nothing listed the window closes at once; after a failed
        // search it stays open with what was listed, until Escape.
        if (lines > 0 || state.result == -1)
            d->window->exec();
    } catch (const Platform::ComError&) {
        // The window could not be shown (its search's own box could not be
        // made, say): the check failed, without a further message.
        if (d->connection)
            d->connection->errors().Clear();
        state.result = -1;
    }
    if (state.result == -1)
        d->status = emDbError;
    return state.result;
}

QString CustLookupC2::CUSTOMER_NO() const { return CustLookupH01::pickState().customerNo; }
QString CustLookupC2::KANA_MEI() const { return CustLookupH01::pickState().kana; }
QString CustLookupC2::SEX() const { return CustLookupH01::pickState().sex; }
QString CustLookupC2::HOME_TEL() const { return CustLookupH01::pickState().homeTel; }
QString CustLookupC2::STORE_NM() const { return CustLookupH01::pickState().storeNm; }
QString CustLookupC2::UNIQUE_KEY() const { return CustLookupH01::pickState().uniqueKey.text(); }
long CustLookupC2::DBStatus() const { return d->status; }
QString CustLookupC2::STORE_CD() const { return CustLookupH01::pickState().storeCd; }

CustLookupF1* CustLookupC2::window() const { return d->window.get(); }

void RegisterCustLookupC2()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Outside::Factory::IsRegistered(kCustLookupC2ProgId))
        Outside::Factory::Register<CustLookupC2>(kCustLookupC2ProgId, [] { return std::make_shared<CustLookupC2>(); });
}

} // namespace CustLookupLib
