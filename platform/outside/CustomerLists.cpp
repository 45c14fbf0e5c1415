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

// The live customers of the same kana surname, kanji surname (when given)
// and phone key, the customer itself left out. The one chosen gives the
// family: a representative its own, a family member its representative's.
class SameNameList : public FeldsparC1 {
public:
    void ShowList() override
    {
        RetValue = 0;
        FamilyKey = 0;
        FamilyKbn.clear();
        FamilyCD.clear();
        FamilyCnt = 0;
        RetValue = choose();
        emit funcMuchCbaseListEnd();
    }
    qint16 SplitFamily() override { return 0; }

private:
    qint32 choose()
    {
        const QString kana = KanaName.trimmed();
        const QString kanji = KanjiName.trimmed();
        if (kana.isEmpty())
            return 0;
        if (!DBCon)
            return -1;
        // The list is handed the customer's key as text.
        const auto own = Common::CustomerKey::fromText(UniqueKey);
        const QString tel = TelKey.trimmed();
        QString sql = QStringLiteral("SELECT CUBS_UNIQUE_KEY, CUBS_CUSTOMER_NO, CUBS_CUSTOM_MEI, CUBS_KANA_MEI, "
                                     "CUBS_FAMILY_KEY, CUBS_FAMILY_KBN FROM CBASE WHERE CUBS_DATA_FLG <> 2 AND ");
        sql += tel.isEmpty() ? QStringLiteral("(CUBS_TELKEY IS NULL OR CUBS_TELKEY = '')")
                             : QStringLiteral("CUBS_TELKEY = ") + Ado::Sql::Text(tel);
        if (own && own.value() >= 0)
            sql += QStringLiteral(" AND CUBS_UNIQUE_KEY <> ") + Ado::Sql::Key(own);
        sql += QStringLiteral(" ORDER BY CUBS_UNIQUE_KEY");
        QList<qint64> families;
        QStringList rows;
        try {
            for (Ado::Recordset rs = DBCon->Query(sql); !rs.Eof(); rs.MoveNext()) {
                const QString name = rs.Fields(QStringLiteral("CUBS_CUSTOM_MEI")).Text().trimmed();
                const QString reading = rs.Fields(QStringLiteral("CUBS_KANA_MEI")).Text().trimmed();
                if (reading.section(QLatin1Char(' '), 0, 0) != kana ||
                    (!kanji.isEmpty() && name.section(QStringLiteral("　"), 0, 0) != kanji))
                    continue;
                const bool member = rs.Fields(QStringLiteral("CUBS_FAMILY_KBN")).Text().trimmed() == QLatin1String("2");
                const qint64 key = rs.Fields(QStringLiteral("CUBS_UNIQUE_KEY")).Text().trimmed().toLongLong();
                const qint64 family = rs.Fields(QStringLiteral("CUBS_FAMILY_KEY")).Text().trimmed().toLongLong();
                families << (member && family > 0 ? family : key);
                rows << rs.Fields(QStringLiteral("CUBS_CUSTOMER_NO")).Text().trimmed() + QStringLiteral("  ") + name +
                            QStringLiteral("  ") + reading +
                            (member ? QStringLiteral("  家族") : QStringLiteral("  代表者"));
            }
        } catch (const Platform::ComError&) {
            DBCon->errors().Clear();
            return -1;
        }
        if (rows.isEmpty())
            return 0;
        const int pick = PickFromList(QStringLiteral("同姓顧客一覧"), rows);
        if (pick < 0 || pick >= families.size())
            return 0;
        FamilyKey = families.at(pick);
        FamilyKbn = QStringLiteral("2");
        return 2;
    }
};

// The customer's referrer and the customers who name the customer as
// theirs, read through the connection handed over; deleted customers are
// left out. Nothing is changed through it.
class ReferrerList : public NephriteC1 {
public:
    qint32 Show() override
    {
        if (!Connection)
            return -1;
        QStringList rows;
        auto add = [this, &rows](const QString& mark, const QString& where) {
            for (Ado::Recordset rs = Connection->Query(
                     QStringLiteral("SELECT CUBS_CUSTOMER_NO, CUBS_CUSTOM_MEI, CUBS_KANA_MEI FROM CBASE WHERE ") + where +
                     QStringLiteral(" AND CUBS_DATA_FLG <> 2 ORDER BY CUBS_UNIQUE_KEY"));
                 !rs.Eof(); rs.MoveNext())
                rows << mark + rs.Fields(0).Text().trimmed() + QStringLiteral("  ") + rs.Fields(1).Text().trimmed() +
                            QStringLiteral("  ") + rs.Fields(2).Text().trimmed();
        };
        try {
            if (ReferrerKey.value() > 0)
                add(QStringLiteral("紹介者　"), QStringLiteral("CUBS_UNIQUE_KEY = ") + Ado::Sql::Key(ReferrerKey));
            if (UniqueKey && UniqueKey.value() >= 0)
                add(QStringLiteral("被紹介　"), QStringLiteral("CUBS_YOBI3 = ") + Ado::Sql::Key(UniqueKey));
        } catch (const Platform::ComError&) {
            Connection->errors().Clear();
            return -1;
        }
        if (!rows.isEmpty())
            PickFromList(QStringLiteral("紹介者一覧"), rows);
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
    registerListOnce<FeldsparC1, SameNameList>(kFeldsparC1);
    registerListOnce<NephriteC1, ReferrerList>(kNephriteC1);
    registerListOnce<AgateC1, NoAddin>(kAgateC1);
}

} // namespace Outside
