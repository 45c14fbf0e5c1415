#include "SlipCustMaster.h"

#include "ErrorReport.h"
#include "Factory.h"
#include "MasterLib.h"
#include "OwnConnection.h"
#include "SlipRecords.h"

#include <QDate>
#include <QStringList>

namespace SlipCustCtl {

namespace {

// The business codes of the slips a search offers, by the header's kinds:
// a new slip starts from the slip it follows (an order to deliver or
// cancel, a sale or order to pay or return), a correction or deletion from
// a slip of its own kind.
QStringList Codes(qint16 gyoumu, qint16 syori)
{
    const bool isNew = syori == 0;
    switch (gyoumu) {
    case 1: return {QStringLiteral("01")};
    case 2: return {QStringLiteral("02")};
    case 3:
    case 23: return isNew ? QStringList{QStringLiteral("02")} : QStringList{QStringLiteral("03"), QStringLiteral("23")};
    case 4:
    case 24:
        return isNew ? QStringList{QStringLiteral("01"), QStringLiteral("02")}
                     : QStringList{QStringLiteral("04"), QStringLiteral("07"), QStringLiteral("24")};
    case 5: return isNew ? QStringList{QStringLiteral("01")} : QStringList{QStringLiteral("05")};
    case 6: return isNew ? QStringList{QStringLiteral("02")} : QStringList{QStringLiteral("06")};
    default: return {};
    }
}

// The LIKE pattern of names beginning with the text; wildcard characters
// typed into a name are left out (no kana name holds them).
QString Prefix(QString text)
{
    text.remove(QLatin1Char('%')).remove(QLatin1Char('_')).remove(QLatin1Char('[')).remove(QLatin1Char('*'));
    return text + QLatin1Char('%');
}

class SlipSearch : public SlipCustMaster {
public:
    void SearchByKana(qint16& gyoumu, qint16& syori, QString& kihyobi, QString& shopCd, qint32&,
                      QString& kana) override
    {
        m_inqNo.clear();
        m_shopCd.clear();
        const QString name = kana.trimmed();
        const QStringList codes = Codes(gyoumu, syori);
        if (name.isEmpty() || codes.isEmpty())
            return;
        auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
        if (!own)
            return;
        // A new delivery or payment may follow an order or a sale of any
        // shop; everything else stays in the header's shop, and a
        // correction or deletion is of the business date.
        const bool anyShop = syori == 0 && (gyoumu == 3 || gyoumu == 4 || gyoumu == 23 || gyoumu == 24);
        std::optional<QDate> day;
        if (syori != 0) {
            const QDate d = QDate::fromString(kihyobi, QStringLiteral("yyyy/MM/dd"));
            if (d.isValid())
                day = d;
        }
        QList<SlipRecords::KanaSlip> found;
        try {
            found = SlipRecords::FindSlipsByKana(*own.connection, codes, Prefix(name),
                                                 anyShop ? std::nullopt : std::optional<QString>(shopCd), day);
        } catch (const Platform::ComError& e) {
            Runtime::ReportDbError(QStringLiteral("11001"), QStringLiteral("SlipCustMaster.SearchByKana"),
                                   own.connection->errors(), Runtime::DbErrObject(e, own.connection->errors()));
            return;
        }
        QStringList rows;
        for (const SlipRecords::KanaSlip& f : found)
            rows << QStringLiteral("%1  %2  %3  %4  %5").arg(f.inqNo, f.shopCd, f.gyoumuCd, f.kanaName, f.kanjiName);
        if (rows.isEmpty())
            return;
        const int picked = Outside::PickFromList(QStringLiteral("伝票検索"), rows);
        if (picked < 0 || picked >= found.size())
            return;
        m_inqNo = found[picked].inqNo;
        m_shopCd = found[picked].shopCd;
    }
};

} // namespace

void RegisterSlipCustMaster()
{
    if (!Outside::Factory::IsRegistered(kSlipCustMaster))
        Outside::Factory::Register<SlipCustMaster>(kSlipCustMaster, [] { return std::make_shared<SlipSearch>(); });
}

} // namespace SlipCustCtl
