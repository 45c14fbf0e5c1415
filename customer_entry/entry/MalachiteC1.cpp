/*
 * Lists a customer's saved histories of one kind and turns the clerk's choice into a page number
 * of the customer object. The rows come from the shop database, but each is matched by history
 * number against the histories the object holds now, and a row without a match is dropped. Texts
 * and page numbers are gathered side by side, so the index of the chosen text also finds its page.
 * CustObject and HistoryKind must be set before Show_List runs, and SelectPage is read afterwards.
 */
#include "MalachiteC1.h"

#include "CustStoreC1.h"
#include "CustEntryRecords.h"
#include "Factory.h"
#include "Format.h"
#include "MasterLib.h"
#include "ShopDatabase.h"

#include <QDebug>
#include <QRegularExpression>

#include <mutex>

namespace Outside {
namespace {

// The page of the customer object's history of a kind that carries a
// history number; 0 when it holds none.
int pageOf(const CustStoreLib::CustStoreC1& c, int kind, qint64 historyNo)
{
    if (kind == 1) {
        const auto glass = c.GLASS();
        // Pages count from 1, which leaves 0 free to mean that nothing matched.
        for (int p = 1; p <= glass->Count(); ++p)
            if (glass->Item(p)->HISTORY_NO() == historyNo)
                return p;
    } else if (kind == 2) {
        // This kind keeps its history number as text, so it is trimmed and converted before the
        // comparison.
        const auto contact = c.CONTACT();
        for (int p = 1; p <= contact->Count(); ++p)
            if (contact->Item(p)->HISTORY_NO().trimmed().toLongLong() == historyNo)
                return p;
    } else if (kind == 3) {
        const auto other = c.URIAGE_OTHER();
        for (int p = 1; p <= other->Count(); ++p)
            if (other->Item(p)->HISTORY_NO() == historyNo)
                return p;
    }
    return 0;
}

class SavedHistoryList : public MalachiteC1 {
public:
    void Show_List() override
    {
        // Cleared first, so that every early return below reads as nothing chosen, even when the
        // object is used again after a choice.
        SelectPage = 0;
        if (!CustObject)
            return;
        // Eighteen digits always fit a signed 64-bit number, nineteen may not; an empty key fails
        // the match too.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
        const Common::CustomerKey key = CustObject->UniqueKey();
        if (!digits.match(key.text()).hasMatch())
            return;
        // The list reads the shop database of the settings on a connection
        // of its own; one that cannot be opened or read lists nothing.
        Ado::Connection* cn = m_cn.TryGet("MalachiteC1");
        if (!cn)
            return;
        QList<CustEntryRecords::SavedHistory> rows;
        try {
            rows = CustEntryRecords::SavedHistories(*cn, HistoryKind, key);
        } catch (const Platform::ComError& e) {
            qWarning().noquote() << "MalachiteC1:" << e.Description();
            // The connection holder outlives this call, so errors left here would still be there
            // at the next one.
            cn->errors().Clear();
            return;
        }
        QStringList shown;
        QList<int> pages;
        for (const auto& r : rows) {
            const int page = pageOf(*CustObject, HistoryKind, r.historyNo);
            if (page == 0)
                continue;
            const QString& slip = r.slipNo;
            const QVariant& when = r.date;
            const QString date = when.isNull() ? QString() : Common::FormatValue(when, QStringLiteral("yyyy/mm/dd"));
            // Negative widths pad on the right: a slip number of 5 characters gets 8 blanks to
            // fill 13, and a missing date still takes its 10 places.
            shown << QStringLiteral("%1  %2  %3").arg(slip.isEmpty() ? QString(13, QLatin1Char(' ')) : slip, -13)
                                                .arg(date, -10)
                                                .arg(r.historyNo);
            pages << page;
        }
        if (shown.isEmpty())
            return;
        const int chosen = PickFromList(QStringLiteral("履歴参照"), shown);
        if (chosen >= 0 && chosen < pages.size())
            SelectPage = pages[chosen];
    }

private:
    LazyConnection m_cn{LazyConnection::ShopOfSettings{}};
};

} // namespace

void RegisterHistoryList()
{
    // The test and the registration happen under one lock, so two threads cannot both find the
    // name free; an earlier registration stays.
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Factory::IsRegistered(kMalachiteC1))
        Factory::Register<MalachiteC1>(kMalachiteC1, [] { return std::make_shared<SavedHistoryList>(); });
}

} // namespace Outside
