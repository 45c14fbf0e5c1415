#include "MalachiteC1.h"

#include "CustStoreC1.h"
#include "Factory.h"
#include "Format.h"
#include "MasterLib.h"
#include "SqlValue.h"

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
        for (int p = 1; p <= glass->Count(); ++p)
            if (glass->Item(p)->HISTORY_NO() == historyNo)
                return p;
    } else if (kind == 2) {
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

class SavedHistoryList : public MalachiteC1, private MasterReader {
public:
    void Show_List() override
    {
        SelectPage = 0;
        if (!CustObject)
            return;
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
        const Common::CustomerKey key = CustObject->UniqueKey();
        if (!digits.match(key.text()).hasMatch())
            return;
        QString sql;
        switch (HistoryKind) {
        case 1:
            sql = QStringLiteral("SELECT GLS_HISTORY_NO AS HISTORY_NO, GLS_INQ_NO AS SLIP_NO, GLS_EXAM_DT AS HISTORY_DT "
                                 "FROM CGLASBS WHERE GLS_UNIQUE_KEY = ") +
                  Ado::Sql::Key(key) + QStringLiteral(" ORDER BY GLS_HISTORY_NO");
            break;
        case 2:
            sql = QStringLiteral("SELECT CNT_HISTORY_NO AS HISTORY_NO, CNT_INQ_NO AS SLIP_NO, CNT_EXAM_DT AS HISTORY_DT "
                                 "FROM CCNTBS WHERE CNT_UNIQUE_KEY = ") +
                  Ado::Sql::Key(key) + QStringLiteral(" ORDER BY CNT_HISTORY_NO");
            break;
        case 3:
            sql = QStringLiteral("SELECT CSALE_HISTORY_NO AS HISTORY_NO, MAX(CSALE_INQ_NO) AS SLIP_NO, "
                                 "MAX(CSALE_SALE_DT) AS HISTORY_DT FROM CSALE WHERE CSALE_UNIQUE_KEY = ") +
                  Ado::Sql::Key(key) + QStringLiteral(" AND CSALE_KIND = ") + Ado::Sql::Integer(3) +
                  QStringLiteral(" GROUP BY CSALE_HISTORY_NO ORDER BY CSALE_HISTORY_NO");
            break;
        default:
            return;
        }
        bool ok = false;
        const auto rows = readRows(sql, &ok);
        if (!ok)
            return;
        QStringList shown;
        QList<int> pages;
        for (const auto& r : rows) {
            const int page = pageOf(*CustObject, HistoryKind, r.value(QStringLiteral("HISTORY_NO")).toLongLong());
            if (page == 0)
                continue;
            const QString slip = r.value(QStringLiteral("SLIP_NO")).toString().trimmed();
            const QVariant when = r.value(QStringLiteral("HISTORY_DT"));
            const QString date = when.isNull() ? QString() : Common::FormatValue(when, QStringLiteral("yyyy/mm/dd"));
            shown << QStringLiteral("%1  %2  %3").arg(slip.isEmpty() ? QString(13, QLatin1Char(' ')) : slip, -13)
                                                .arg(date, -10)
                                                .arg(r.value(QStringLiteral("HISTORY_NO")).toLongLong());
            pages << page;
        }
        if (shown.isEmpty())
            return;
        const int chosen = PickFromList(QStringLiteral("履歴参照"), shown);
        if (chosen >= 0 && chosen < pages.size())
            SelectPage = pages[chosen];
    }
};

} // namespace

void RegisterHistoryList()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Factory::IsRegistered(kMalachiteC1))
        Factory::Register<MalachiteC1>(kMalachiteC1, [] { return std::make_shared<SavedHistoryList>(); });
}

} // namespace Outside
