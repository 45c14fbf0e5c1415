// The search of earlier slips by the customer's kana name on a shop
// database of each engine: the kana prefix, the business codes asked for,
// one shop or every shop, one slip date or any, newest number first. The
// line kinds of one group of a pattern column, in code order.
#include "SlipRecords.h"

#include "Ado.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QtTest>

using Ado::Sql::Text;

namespace {

const QString kEngine = ShopTest::engineOfRun();

} // namespace

class tst_SlipRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<ShopTest::TestDb> m_db;

    void slip(const QString& shop, qint64 key, const QString& inq, const QString& gyoumu, const QDate& date,
              const QString& kana)
    {
        Ado::Connection& cn = m_db->connection();
        cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, TH_SLIP_DATE, "
                                  "TH_GYOUMU_CD) VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") + Text(inq) +
                   QStringLiteral(", ") + Ado::Sql::Date(date) + QStringLiteral(", ") + Text(gyoumu) + QStringLiteral(")"));
        cn.Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANA_NAME, IQ_KANJI_NAME) "
                                  "VALUES (") +
                   Text(inq) + QStringLiteral(", ") + Text(shop) + QStringLiteral(", '00', ") + Text(kana) +
                   QStringLiteral(", '山田')"));
    }

    static QStringList numbers(const QList<SlipRecords::KanaSlip>& found)
    {
        QStringList out;
        for (const auto& f : found)
            out << f.shopCd + QLatin1Char('/') + f.inqNo + QLatin1Char('/') + f.gyoumuCd;
        return out;
    }

private slots:
    void init()
    {
        m_db = ShopTest::TestDb::forEngine(kEngine);
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set");
        const QDate d1(2026, 12, 1), d2(2026, 12, 14);
        slip(QStringLiteral("012"), 1, QStringLiteral("0120000000101"), QStringLiteral("01"), d1, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
        slip(QStringLiteral("012"), 2, QStringLiteral("0120000000102"), QStringLiteral("02"), d2, QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        slip(QStringLiteral("012"), 3, QStringLiteral("0120000000103"), QStringLiteral("01"), d2, QStringLiteral("ﾔﾏﾓﾄ ｼﾞﾛｳ"));
        slip(QStringLiteral("013"), 4, QStringLiteral("0130000000104"), QStringLiteral("01"), d2, QStringLiteral("ﾔﾏﾀﾞ ｲﾁﾛｳ"));
    }
    void cleanup() { m_db.reset(); }

    void searchesByKanaPrefixCodesShopAndDate_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("kana");
        QTest::addColumn<QString>("shop");  // empty: every shop
        QTest::addColumn<QDate>("day");     // null: any date
        QTest::addColumn<QStringList>("found");
        const QStringList sale{QStringLiteral("01")};
        const QStringList both{QStringLiteral("01"), QStringLiteral("02")};
        QTest::newRow("one shop, one code") << sale << "ﾔﾏﾀﾞ%" << "012" << QDate()
                                            << QStringList{QStringLiteral("012/0120000000101/01")};
        QTest::newRow("every shop, newest first")
            << sale << "ﾔﾏﾀﾞ%" << "" << QDate()
            << QStringList{QStringLiteral("013/0130000000104/01"), QStringLiteral("012/0120000000101/01")};
        QTest::newRow("two codes") << both << "ﾔﾏ%" << "012" << QDate()
                                   << QStringList{QStringLiteral("012/0120000000103/01"),
                                                  QStringLiteral("012/0120000000102/02"),
                                                  QStringLiteral("012/0120000000101/01")};
        QTest::newRow("one date") << both << "ﾔﾏﾀﾞ%" << "012" << QDate(2026, 12, 14)
                                  << QStringList{QStringLiteral("012/0120000000102/02")};
        QTest::newRow("no such name") << both << "ｽｽﾞｷ%" << "" << QDate() << QStringList();
    }
    void searchesByKanaPrefixCodesShopAndDate()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, kana);
        QFETCH(QString, shop);
        QFETCH(QDate, day);
        QFETCH(QStringList, found);
        const auto rows = SlipRecords::FindSlipsByKana(m_db->connection(), codes, kana,
                                                       shop.isEmpty() ? std::nullopt : std::optional<QString>(shop),
                                                       day.isNull() ? std::nullopt : std::optional<QDate>(day));
        QCOMPARE(numbers(rows), found);
        for (const auto& r : rows)
            QCOMPARE(r.kanjiName, QStringLiteral("山田"));
    }

    // The codes whose pattern column holds the value, in code order, a name
    // without a value read as empty; the same rows on each engine.
    void detailKindsOfOneGroup_data()
    {
        QTest::addColumn<qint16>("patternNo");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("lens sides") << qint16(1) << "1" << QStringList{"01", "02", "03"}
                                    << QStringList{"レンズ両眼", "", "レンズ左"};
        QTest::newRow("empty value, not a missing one") << qint16(1) << "" << QStringList{"51"} << QStringList{"値引率"};
        QTest::newRow("value with a quote") << qint16(1) << "'" << QStringList{"52"} << QStringList{"値引額"};
        QTest::newRow("another column") << qint16(5) << "5" << QStringList{"51", "52"}
                                        << QStringList{"値引率", "値引額"};
        QTest::newRow("no such value") << qint16(1) << "9" << QStringList() << QStringList();
    }
    void detailKindsOfOneGroup()
    {
        QFETCH(qint16, patternNo);
        QFETCH(QString, value);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, names);
        Ado::Connection& cn = m_db->connection();
        const char* rows[] = {
            "('03', 'レンズ左', '1', '')", "('01', 'レンズ両眼', '1', '')", "('02', NULL, '1', '')",
            "('52', '値引額', '''', '5')", "('51', '値引率', '', '5')", "('61', '消費税', NULL, NULL)",
        };
        for (const char* r : rows)
            cn.Execute(QStringLiteral("INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ") +
                       QString::fromUtf8(r));
        const SlipRecords::DetailKinds kinds = SlipRecords::ReadDetailKinds(cn, value, patternNo);
        QCOMPARE(kinds.codes, codes);
        QCOMPARE(kinds.names, names);
    }

    // No blank between the value's closing quote and ORDER.
    void detailKindsStatementText()
    {
        QCOMPARE(SlipRecords::DetailKindsStatement(QStringLiteral("1"), 1),
                 QStringLiteral("SELECT MS_MEISAI_CD, MS_MEISAI_NAME FROM   RMEISAI WHERE  MS_PTN_NO1 = '1'ORDER  BY MS_MEISAI_CD "));
    }
};

QTEST_GUILESS_MAIN(tst_SlipRecords)
#include "tst_sliprecords.moc"
