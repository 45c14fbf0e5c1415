// Slip pages saved against a database: the chains of business kinds row by
// row, the counters and slip keys, a failure at every step of a sale, the
// lock and the messages after the commit.
#include "SlipTestSupport.h"

#include "MessageCatalogue.h"
#include "RecordLock.h"
#include "ShopDatabase.h"
#include "SlipSaveH1.h"
#include "SqlValue.h"
#include "SubLinkC1.h"
#include "Unmakeable.h"
#include "UnreadableParameters.h"

#include <QFile>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

using namespace SlipTest;

namespace {

const QString kEngine = ShopTest::engineOfRun();
const QString kIssued = QStringLiteral("0120000000777");  // a number the slip showed before the save

struct Step {
    const char* what;
    const char* gyoumu;
    int syori;
    qint64 total, tax, intotal, in;
    int loads;          // the step whose slip is corrected or deleted, else -1
    const char* inqNo;  // "issued", "chain" (the chain's number) or "" (none given)
    const char* gaitoNasi;
};

// Sale -> receivable payment -> return -> deletion of the return.
const Step kSaleChain[] = {
    {"sale", "01", 0, 30000, 2400, 12400, 12400, -1, "issued", "0"},
    {"receivable payment", "04", 0, 0, 0, 32400, 20000, -1, "chain", "0"},
    {"return", "05", 0, 30000, 2400, 0, 0, -1, "", "0"},
    {"return deleted", "05", 2, 30000, 2400, 0, 0, 2, "", "0"},
};
// Order -> payment on the order -> delivery -> deletion of the delivery ->
// cancellation.
const Step kOrderChain[] = {
    {"order", "02", 0, 50000, 4000, 10000, 10000, -1, "", "0"},
    {"order payment", "07", 0, 0, 0, 5000, 5000, -1, "chain", "0"},
    {"delivery", "03", 0, 50000, 4000, 44000, 29000, -1, "chain", "0"},
    {"delivery deleted", "03", 2, 50000, 4000, 44000, 29000, 2, "chain", "0"},
    {"cancellation", "06", 0, 50000, 4000, 0, 0, -1, "chain", "0"},
};

// A save's surroundings on the shop database of the run: the messages
// shown and the doubles of the links, the stock link's among them.
struct SaveBench {
    Shop shop{kEngine};
    Platform::ScriptedMessageService msgs;
    LinkDoubles doubles;
    SaveBench()
    {
        if (!shop.db)
            return;
        doubles.doubleStock();
        doubles.links.cs = shop.db->connectionString();
    }
};

QString Expected(const QString& name)
{
    QFile f(qEnvironmentVariable("SHOP_SOURCE_DIR") + QStringLiteral("/sales/save/tests/data/chains.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file)");
    QStringList out;
    bool in = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("## ")))
            in = line.mid(3) == name;
        else if (in && !line.isEmpty())
            out << line;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

class tst_SlipSave : public QObject {
    Q_OBJECT

private slots:
    void init() { m_clock.emplace(QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))); }
    void cleanup() { m_clock.reset(); }

    void chains_data()
    {
        QTest::addColumn<int>("chain");
        QTest::newRow("sale") << 0;
        QTest::newRow("order") << 1;
    }
    void chains()
    {
        QFETCH(int, chain);
        Shop shop(kEngine, QStringLiteral("012"), QStringLiteral("000001"), true);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        Ado::Connection& cn = shop.db->connection();
        StockMasters(cn);

        const Step* steps = chain == 0 ? kSaleChain : kOrderChain;
        const int count = chain == 0 ? std::size(kSaleChain) : std::size(kOrderChain);
        QList<Common::SlipKey> keys;
        QString chainNo;
        QString golden;
        for (int i = 0; i < count; ++i) {
            const Step& s = steps[i];
            Page p = MakePage(s.total, s.tax, s.intotal, s.in, s.total != 0);
            const QDateTime slipDate(QDate(2026, 12, 1 + i), QTime(0, 0));
            if (s.loads >= 0) {
                p.head().UNIQ_KEY = keys[s.loads];
                p.head().INQ_NO = chainNo;
            }
            if (QLatin1String(s.inqNo).isEmpty())
                p.head().INQ_NO = chainNo;
            if (QLatin1String(s.gyoumu) == QLatin1String("03")) {
                p.head().JYUTYU_UNIQ_NO = keys[0];
                p.head().JYUTYU_DATE = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
            }
            SlipSaveLib::SlipSaveC1 save;
            save.setGyoumu(QLatin1String(s.gyoumu));
            save.setSyoriKBN(s.syori);
            save.setTranH(p.h);
            save.setTranM(p.m);
            save.setNyukin(p.n);
            save.setSlipDate(slipDate);
            save.setInqNo(QLatin1String(s.inqNo) == QLatin1String("issued") ? kIssued
                          : QLatin1String(s.inqNo) == QLatin1String("chain") ? chainNo
                                                                              : QString());
            save.setAiteShopCD(QStringLiteral("012"));
            save.setKanaName(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
            save.setKanjiName(QStringLiteral("山田 太郎"));
            save.setHomeTelNo(QStringLiteral("03-1234-5678"));
            save.setRenrakuTelNo(QStringLiteral("090"));
            save.setSex(QStringLiteral("1"));
            save.setAge(44);
            save.setGaitoNasi(QLatin1String(s.gaitoNasi));
            save.setCubsUniqKey(i == 0 ? 7001 : 0);
            const QVariant answer = save.Update();
            QVERIFY2(!answer.isValid(), qPrintable(QStringLiteral("%1: %2").arg(s.what, msgs.Codes().join(u','))));
            keys << save.UniqKey();
            if (i == 0)
                chainNo = save.InqNo();

            QStringList actual;
            actual << QStringLiteral("key=%1 inq=%2 counters=%3").arg(Ado::Sql::Key(save.UniqKey()), save.InqNo(), Counters(cn));
            actual << Counts(*shop.db);
            actual << doubles.links.take();
            const QString key = Ado::Sql::Key(save.UniqKey());
            const QString inq = Ado::Sql::Text(chainNo);
            actual << Dump(cn, QStringLiteral("RTRANH"), QStringLiteral("TH_UNIQ_KEY = ") + key);
            actual << Dump(cn, QStringLiteral("RTRANM"), QStringLiteral("TM_UNIQ_KEY = ") + key);
            actual << Dump(cn, QStringLiteral("RINQ"), QStringLiteral("IQ_INQ_NO = ") + inq);
            actual << Dump(cn, QStringLiteral("RJZANH"), QStringLiteral("JH_INQ_NO = ") + inq);
            actual << Dump(cn, QStringLiteral("RJZANM"), QStringLiteral("JM_INQ_NO = ") + inq);
            actual << Dump(cn, QStringLiteral("RUKAKEH"), QStringLiteral("UH_INQ_NO = ") + inq);
            actual << Dump(cn, QStringLiteral("RUKAKEM"), QStringLiteral("UM_INQ_NO = ") + inq);
            actual << Dump(cn, QStringLiteral("IZTRN"), QStringLiteral("INQ_NO = ") + inq);
            // The customer screens' summary of the chain's slip as it now stands.
            SubLinkLib::SubLinkC1 summary;
            const qint16 read = summary.GetCmIF(QStringLiteral("012"), QStringLiteral("00"), chainNo);
            actual << QStringLiteral("summary %1 %2 staff=%3 RL=%4 R=%5 %6x%7-%8 L=%9")
                          .arg(read)
                          .arg(summary.Sales_Date(), summary.Tanto_cd_1(), summary.RL_Kubun(), summary.LnzR_Goods_cd(),
                               summary.LnzR_Kouri_mny().ToString(), summary.LnzR_Qty().ToString(),
                               summary.LnzR_Nebiki_mny().ToString(), summary.LnzL_Goods_cd()) +
                      QStringLiteral(" F=%1 etc=%2").arg(summary.Frm_Goods_cd()).arg(summary.Etc_Goods_cd()->Count());
            const QString name = QStringLiteral("%1/%2").arg(chain == 0 ? "sale" : "order", s.what);
            golden += QStringLiteral("## ") + name + QLatin1Char('\n') + actual.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
            if (!qEnvironmentVariableIsSet("SLIP_GOLDEN"))
                QCOMPARE(actual.join(QLatin1Char('\n')), Expected(name));
        }
        QCOMPARE(msgs.Count(), 0);
        if (qEnvironmentVariableIsSet("SLIP_GOLDEN")) {
            QFile f(qEnvironmentVariable("SLIP_GOLDEN"));
            QVERIFY(f.open(QIODevice::Append));
            f.write(golden.toUtf8());
        }
    }

    // A failure at any step of a new sale answers -1 and leaves nothing of
    // the page: no row, no counter step, the slip lock kept. The last box
    // names the step that stopped (the stock link shows its own cause
    // first).
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("source");
        const QString c2 = QStringLiteral("SlipSaveLib.SlipSaveC2 "), c3 = QStringLiteral("SlipSaveLib.SlipSaveC3 "),
                      c5 = QStringLiteral("SlipSaveLib.SlipSaveC5 "), c6 = QStringLiteral("SlipSaveLib.SlipSaveC6 ");
        const QString update = QStringLiteral("SlipSaveLib.更新処理");
        QTest::newRow("inquiry row") << "inquiry row" << "11015" << c2 + "InsRINQ";
        QTest::newRow("header") << "header" << "11015" << c3 + "PrfInsTranH";
        QTest::newRow("lines") << "lines" << "11015" << c3 + "PrfInsTranM";
        QTest::newRow("no line collection") << "no line collection" << "11015" << c3 + "PrfInsTranM";
        QTest::newRow("receivable header") << "receivable header" << "11015" << c5 + "InsRUKAKEH";
        QTest::newRow("receivable payment") << "receivable payment" << "11015" << c5 + "InsRUKAKEM";
        QTest::newRow("slip number counter") << "slip number counter" << "11015" << c6 + "UpdInqNo";
        QTest::newRow("key counter") << "key counter" << "11015" << c6 + "GetUniqKey";
        QTest::newRow("reception") << "reception" << "11015" << "SlipSaveLib.受付更新";
        // The sex code is a number the reception takes; no text is none.
        QTest::newRow("sex empty") << "sex empty" << "50046" << update;
        QTest::newRow("sex not a number") << "sex not a number" << "50046" << update;
        QTest::newRow("progress refused") << "progress refused" << "51209" << "SlipSaveLib.進捗更新";
        QTest::newRow("progress failed") << "progress failed" << "11015" << "SlipSaveLib.進捗更新";
        QTest::newRow("stock") << "stock" << "51018,11015" << "SlipSaveLib.在庫連携";
        QTest::newRow("export") << "export" << "" << "";
        QTest::newRow("export switch not made") << "parameters" << "50046" << update;
        QTest::newRow("export switch unreadable") << "parameters unreadable" << "50046" << update;
        // The progress and export links are made by their names for the save.
        QTest::newRow("progress link not made") << "progress link not made" << "50038" << update;
        QTest::newRow("progress link made nothing") << "progress link made nothing" << "50038" << update;
        QTest::newRow("export link not made") << "export link not made" << "50046" << update;
        QTest::newRow("export link made nothing") << "export link made nothing" << "50046" << update;
        QTest::newRow("unknown business") << "unknown business" << "50046" << update;
        QTest::newRow("unknown processing") << "unknown processing" << "50046" << update;
        QTest::newRow("payment corrected") << "payment corrected" << "50046" << update;
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, at);
        QFETCH(QString, message);
        QFETCH(QString, source);
        SaveBench bench;
        if (!bench.shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        auto& [shop, msgs, doubles] = bench;
        Ado::Connection& cn = shop.db->connection();
        // Rows already there under the key the sale draws (012 000345).
        if (at == "receivable header")
            cn.Execute("INSERT INTO RUKAKEH (UH_SHOP_CD, UH_SHOPSUB_CD, UH_UNIQ_KEY) VALUES ('012', '00', 12000345)");
        if (at == "receivable payment")
            cn.Execute("INSERT INTO RUKAKEM (UM_SHOP_CD, UM_SHOPSUB_CD, UM_UNIQ_KEY, UM_RIREKI_NO) VALUES ('012', '00', 12000345, 1)");
        if (at == "slip number counter")
            cn.Execute("UPDATE RSYSTEM SET ST_NEW_INQ_NO = 'ABCDE'");
        if (at == "key counter")
            cn.Execute("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = NULL");
        if (at == "export")
            cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1060, '1')");
        doubles.links.receptAnswer = at == "reception" ? 0 : 1;
        doubles.links.progressAnswer = at == "progress refused" ? 1 : at == "progress failed" ? 2 : 0;
        doubles.links.stockAnswer = at == "stock" ? -1 : 0;
        doubles.links.exportAnswer = at == "export" ? -1 : 0;
        // The system parameters, created by their name once the rows are
        // written, cannot be made.
        std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC2>> noParameters;
        if (at == "parameters")
            noParameters.emplace(QStringLiteral("SysCommon.SysCommonC2"), []() -> std::shared_ptr<SysCommon::SysCommonC2> {
                throw Platform::ComError(429, QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。"));
            });
        // ... or are made and cannot be read.
        std::shared_ptr<void> unreadable;
        if (at == "parameters unreadable")
            unreadable = ShopTest::Unreadable();
        std::shared_ptr<void> unmadeLink;
        const QString cause = at.endsWith("made nothing") ? QString() : QStringLiteral("オブジェクトを作成できません。");
        if (at.startsWith("progress link"))
            unmadeLink = ShopTest::Unmakeable<SlipSaveLib::WavelliteC1>(SlipSaveLib::kWavelliteC1, cause);
        if (at.startsWith("export link"))
            unmadeLink = ShopTest::Unmakeable<Outside::RhodoniteC1>(SlipSaveLib::kRhodoniteC1, cause);
        const QString countsBefore = Counts(*shop.db);
        const QString countersBefore = Counters(cn);

        Page p = MakePage(30000, 2400, 12400, 12400);
        if (at == "lines")
            p.m->Item(2)->SYORI_KBN.clear();
        if (at == "header")
            p.head().LNS_NAME = QString(101, QLatin1Char('x'));
        SlipSaveLib::SlipSaveC1 save;
        save.setGyoumu(at == "unknown business" ? QStringLiteral("08") : at == "payment corrected" ? QStringLiteral("04")
                                                                                                    : QStringLiteral("01"));
        save.setSyoriKBN(at == "unknown processing" ? 3 : at == "payment corrected" ? 1 : 0);
        save.setTranH(p.h);
        if (at != "no line collection")
            save.setTranM(p.m);
        save.setInqNo(kIssued);
        save.setSlipDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        save.setKanaName(at == "inquiry row" ? QString(61, QLatin1Char('k')) : QStringLiteral("ｶﾅ"));
        save.setSex(at == "sex empty" ? QString() : at == "sex not a number" ? QStringLiteral("x") : QStringLiteral("2"));
        QCOMPARE(save.Update(), QVariant(qint16(-1)));

        QCOMPARE(Counts(*shop.db), countsBefore);
        QCOMPARE(Counters(cn), countersBefore);
        for (const QString& call : doubles.links.take())
            QVERIFY2(!call.startsWith(QLatin1String("unlock")), qPrintable(call));
        QCOMPARE(msgs.Codes().join(u','), message);
        // A message by code carries the step as its title, a database error
        // as its source.
        const QString shownAt = !msgs.Count() ? QString()
                                : msgs.Last().source.isEmpty() ? msgs.Last().title
                                                               : msgs.Last().source;
        QCOMPARE(shownAt, source);
        // The save connection is closed: a new save goes through.
        noParameters.reset();
        unreadable.reset();
        unmadeLink.reset();
        doubles.links.receptAnswer = 1;
        doubles.links.progressAnswer = doubles.links.stockAnswer = doubles.links.exportAnswer = 0;
        if (at == "slip number counter" || at == "key counter")
            cn.Execute("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = 345, ST_NEW_INQ_NO = '00041'");
        if (at.startsWith("receivable"))
            cn.Execute(at == "receivable header" ? "DELETE FROM RUKAKEH" : "DELETE FROM RUKAKEM");
        Page fresh = MakePage(30000, 2400, 12400, 12400);
        SlipSaveLib::SlipSaveC1 again;
        again.setTranH(fresh.h);
        again.setTranM(fresh.m);
        again.setInqNo(kIssued);
        again.setSex(QStringLiteral("2"));
        QVERIFY(!again.Update().isValid());
        QCOMPARE(again.UniqKey(), Common::SlipKey(12000345));
    }

    // The box of a step that fails carries the error that was raised and no
    // other line: a row that a step finds by a statement and does not find
    // is told as the read or delete of that row would have told it (no
    // current row), a failure that raised nothing (a slip header to delete
    // or a receivable to pay that is not there, a component answering no)
    // names no cause, a counter that does not convert gives the runtime's
    // words, and a save of a kind with nothing to write its plain message.
    void failureBoxesNameOnlyTheCauseRaised_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("cause");  // the error line of the box; empty: none
        const QString noRow = QStringLiteral("エラー：3021 : Either BOF or EOF is True, or the current record has been "
                                             "deleted. Requested operation requires a current record.");
        QTest::newRow("sale corrected, its header gone")
            << "sale corrected, header gone" << "11015" << "SlipSaveLib.SlipSaveC3 DelRTRAN" << "";
        QTest::newRow("sale corrected, its inquiry row gone")
            << "sale corrected, inquiry row gone" << "11015" << "SlipSaveLib.SlipSaveC2 DelRINQ" << noRow;
        QTest::newRow("order corrected, its open order gone")
            << "order corrected, order gone" << "11015" << "SlipSaveLib.SlipSaveC4 DelRJZAN" << noRow;
        QTest::newRow("delivery, its open order gone")
            << "delivery, order gone" << "11015" << "SlipSaveLib.SlipSaveC4 UpdRJZANH" << noRow;
        QTest::newRow("payment, its receivable gone")
            << "payment, receivable gone" << "11015" << "SlipSaveLib.SlipSaveC5 UpdRUKAKEH" << "";
        QTest::newRow("reception refused") << "reception refused" << "11015" << "SlipSaveLib.受付更新" << "";
        QTest::newRow("key counter empty")
            << "key counter empty" << "11015" << "SlipSaveLib.SlipSaveC6 GetUniqKey"
            << "エラー：94 : Null の使い方が不正です。";
        QTest::newRow("slip number counter not a number")
            << "slip number counter not a number" << "11015" << "SlipSaveLib.SlipSaveC6 UpdInqNo"
            << "エラー：13 : 型が一致しません。";
        QTest::newRow("business with nothing to write") << "unknown business" << "50046" << "" << "";
    }
    void failureBoxesNameOnlyTheCauseRaised()
    {
        QFETCH(QString, at);
        QFETCH(QString, code);
        QFETCH(QString, source);
        QFETCH(QString, cause);
        SaveBench bench;
        if (!bench.shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        auto& [shop, msgs, doubles] = bench;
        Ado::Connection& cn = shop.db->connection();
        const QString key = QStringLiteral("12000999");
        const QString inq = Ado::Sql::Text(kIssued);
        // What a corrected slip finds of itself: its inquiry row, its header.
        if (at == "sale corrected, header gone" || at == "order corrected, order gone")
            cn.Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD) VALUES (") + inq +
                       QStringLiteral(", '012', '00')"));
        if (at == "order corrected, order gone" || at == "sale corrected, inquiry row gone")
            cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO) VALUES "
                                      "('012', '00', ") + key + QStringLiteral(", ") + inq + QStringLiteral(")"));
        if (at == "key counter empty")
            cn.Execute("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = NULL");
        if (at == "slip number counter not a number")
            cn.Execute("UPDATE RSYSTEM SET ST_NEW_INQ_NO = 'ABCDE'");
        doubles.links.receptAnswer = at == "reception refused" ? 0 : 1;

        Page p = MakePage(30000, 2400, 12400, 12400);
        p.head().UNIQ_KEY = Common::SlipKey(12000999);
        p.head().INQ_NO = kIssued;
        SlipSaveLib::SlipSaveC1 save;
        QString gyoumu = QStringLiteral("01");
        qint16 syori = 0;
        if (at.startsWith(QLatin1String("sale corrected")))
            syori = 1;
        if (at.startsWith(QLatin1String("order corrected"))) {
            gyoumu = QStringLiteral("02");
            syori = 1;
        }
        if (at.startsWith(QLatin1String("delivery")))
            gyoumu = QStringLiteral("03");
        if (at.startsWith(QLatin1String("payment")))
            gyoumu = QStringLiteral("04");
        if (at == "unknown business")
            gyoumu = QStringLiteral("08");
        save.setGyoumu(gyoumu);
        save.setSyoriKBN(syori);
        save.setTranH(p.h);
        save.setTranM(p.m);
        save.setInqNo(kIssued);
        save.setAiteShopCD(QStringLiteral("012"));
        save.setSlipDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        save.setKanaName(QStringLiteral("ｶﾅ"));
        save.setSex(QStringLiteral("2"));
        // The slip number counter is read by a new sale under its own number.
        if (at == "slip number counter not a number")
            save.setInqNoAutoSaiban(1);
        QCOMPARE(save.Update(), QVariant(qint16(-1)));

        QCOMPARE(msgs.Codes(), QStringList{code});
        const QString text = msgs.Last().text;
        const QString message = SysCommon::MessageCatalogue::Instance().Text(code);
        if (source.isEmpty()) {
            // A message by code, with the step as its title.
            QCOMPARE(text, message);
            QCOMPARE(msgs.Last().title, QStringLiteral("SlipSaveLib.更新処理"));
            return;
        }
        QStringList lines{QStringLiteral("発生場所：") + source};
        if (!cause.isEmpty())
            lines << cause;
        QCOMPARE(text, message + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
        QCOMPARE(msgs.Last().source, source);
    }

    // The rows of a writer go to the server without waiting for each answer
    // (on PostgreSQL, once the save's statements have run before on the
    // connection). A row that fails shows its own writer's message, and only
    // that one, even when later rows and calls would fail as well; nothing
    // after it runs (no counter, no reception, progress, stock or release of
    // the slip lock) and nothing of the page is written.
    void failedRowShowsItsOwnMessageOnly_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("source");
        QTest::newRow("header, then the receivable") << QStringLiteral("header") << QStringLiteral("SlipSaveLib.SlipSaveC3 PrfInsTranH");
        QTest::newRow("second line, then the receivable")
            << QStringLiteral("line") << QStringLiteral("SlipSaveLib.SlipSaveC3 PrfInsTranM");
        QTest::newRow("inquiry row, then the header")
            << QStringLiteral("inquiry row") << QStringLiteral("SlipSaveLib.SlipSaveC2 InsRINQ");
        QTest::newRow("receivable header") << QStringLiteral("receivable header")
                                           << QStringLiteral("SlipSaveLib.SlipSaveC5 InsRUKAKEH");
    }
    void failedRowShowsItsOwnMessageOnly()
    {
        QFETCH(QString, at);
        QFETCH(QString, source);
        SaveBench bench;
        if (!bench.shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        auto& [shop, msgs, doubles] = bench;
        Ado::Connection& cn = shop.db->connection();
        bool longKana = false;
        const auto sale = [&](const QString& inqNo, Page& p) {
            SlipSaveLib::SlipSaveC1 save;
            save.setTranH(p.h);
            save.setTranM(p.m);
            save.setInqNo(inqNo);
            save.setSlipDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
            save.setKanaName(longKana ? QString(61, QLatin1Char('k')) : QStringLiteral("ｶﾅ"));
            save.setSex(QStringLiteral("2"));
            return save.Update();
        };
        // Two sales before: the save's statements have run on its connection.
        for (const char* inqNo : {"0120000000701", "0120000000702"}) {
            Page p = MakePage(30000, 2400, 12400, 12400);
            QVERIFY2(!sale(QLatin1String(inqNo), p).isValid(), qPrintable(msgs.Codes().join(u',')));
        }
        doubles.links.take();
        // The key the next sale draws is taken in the receivable.
        if (at != "inquiry row")
            cn.Execute("INSERT INTO RUKAKEH (UH_SHOP_CD, UH_SHOPSUB_CD, UH_UNIQ_KEY) VALUES ('012', '00', 12000347)");
        const QString countsBefore = Counts(*shop.db);
        const QString countersBefore = Counters(cn);
        // Later calls would fail too.
        doubles.links.receptAnswer = 0;
        doubles.links.stockAnswer = -1;

        Page p = MakePage(30000, 2400, 12400, 12400);
        longKana = at == "inquiry row";
        if (at == "header" || at == "inquiry row")
            p.head().LNS_NAME = QString(101, QLatin1Char('x'));
        if (at == "line")
            p.m->Item(4)->GOODS_NAME = QString(101, QLatin1Char('g'));   // the frame: the second row of lines
        QCOMPARE(sale(kIssued, p), QVariant(qint16(-1)));
        longKana = false;

        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11015")});
        QCOMPARE(msgs.Last().source, source);
        // The engine's failure as the row met it, not the end of the
        // transaction that later calls met.
        QVERIFY2(!msgs.Last().text.contains(QStringLiteral("先の失敗で")), qPrintable(msgs.Last().text));
        if (at != "receivable header")
            QVERIFY2(msgs.Last().text.contains(QStringLiteral("値が列の長さを超える")), qPrintable(msgs.Last().text));
        QCOMPARE(doubles.links.take(), QStringList());
        QCOMPARE(Counts(*shop.db), countsBefore);
        QCOMPARE(Counters(cn), countersBefore);
        QCOMPARE(doubles.links.committed(kIssued), 0L);

        // The next save goes through on the same connection.
        doubles.links.receptAnswer = 1;
        doubles.links.stockAnswer = 0;
        cn.Execute("DELETE FROM RUKAKEH WHERE UH_UNIQ_KEY = 12000347");
        Page fresh = MakePage(30000, 2400, 12400, 12400);
        msgs.Clear();
        QVERIFY2(!sale(kIssued, fresh).isValid(), qPrintable(msgs.Codes().join(u',')));
        QCOMPARE(doubles.links.committed(kIssued), 1L);
    }

    // The slip lock is released once the page is committed, and a notice
    // raised while the rows are written waits for the commit. A lock that
    // cannot be released leaves the page saved, and says so.
    void lockAndNoticesAfterCommit_data()
    {
        QTest::addColumn<int>("unlock");
        QTest::newRow("released") << 0;
        QTest::newRow("not released") << -3;
    }
    void lockAndNoticesAfterCommit()
    {
        QFETCH(int, unlock);
        // The shop and company whose processing lines ask for a call.
        Shop shop(kEngine, QStringLiteral("003"), QStringLiteral("000003"));
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        doubles.links.unlockAnswer = static_cast<qint16>(unlock);
        struct Watching : Platform::ScriptedMessageService {
            Links* links = nullptr;
            QStringList seen;
            int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
            {
                seen << QStringLiteral("%1 committed=%2").arg(code.isEmpty() ? text : code).arg(links->committed(kIssued));
                return Platform::ScriptedMessageService::MsgBox(text, buttons, title, code);
            }
        } msgs;
        msgs.links = &doubles.links;
        Page p = MakePage(30000, 2400, 32400, 32400);
        SlipSaveLib::SlipSaveC1 save;
        save.setTranH(p.h);
        save.setTranM(p.m);
        save.setInqNo(kIssued);
        save.setSex(QStringLiteral("2"));
        QVERIFY(!save.Update().isValid());
        QCOMPARE(p.m->Item(5)->BUNRUI_CD, QStringLiteral("012"));  // completed from the lens line before it
        QStringList calls = doubles.links.take();
        QCOMPARE(calls.last(), QStringLiteral("unlock DENPYO %1 committed=1").arg(kIssued));
        QStringList expected{QStringLiteral("恐れ入りますが、ソルベックまでご連絡下さい。 committed=1")};
        if (unlock != 0)
            expected << QStringLiteral("50047 committed=1");
        QCOMPARE(msgs.seen, expected);
        QCOMPARE(shop.db->count(QStringLiteral("RTRANH")), 1L);
    }

    // The box the processing lines of one company ask for stands where
    // the line is written: a row that failed before it ends the save with
    // its own message and no box; a failure at the line or after it comes
    // after the box. Nothing of the page is written either way.
    void processingLineBoxInOrderWithFailures_data()
    {
        QTest::addColumn<int>("item");  // the line of MakePage made too long
        QTest::addColumn<QStringList>("shown");
        const QString box = QStringLiteral("恐れ入りますが、ソルベックまでご連絡下さい。");
        QTest::newRow("a goods line before it fails") << 1 << QStringList{QStringLiteral("11015")};
        QTest::newRow("the processing line fails") << 5 << QStringList{box, QStringLiteral("11015")};
        QTest::newRow("the tax line after it fails") << 3 << QStringList{box, QStringLiteral("11015")};
    }
    void processingLineBoxInOrderWithFailures()
    {
        QFETCH(int, item);
        QFETCH(QStringList, shown);
        Shop shop(kEngine, QStringLiteral("003"), QStringLiteral("000003"));
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        doubles.doubleStock();
        Platform::ScriptedMessageService msgs;
        // Each box by its code, a box without one by its text.
        const auto seen = [&msgs] {
            QStringList out;
            for (const auto& r : msgs.Shown())
                out << (r.code.isEmpty() ? r.text : r.code);
            return out;
        };
        const auto sale = [&](const QString& inqNo, Page& p) {
            SlipSaveLib::SlipSaveC1 save;
            save.setTranH(p.h);
            save.setTranM(p.m);
            save.setInqNo(inqNo);
            save.setSex(QStringLiteral("2"));
            return save.Update();
        };
        // Two sales before: the save's statements have run on its connection.
        for (const char* inqNo : {"0030000000701", "0030000000702"}) {
            Page p = MakePage(30000, 2400, 32400, 32400);
            QVERIFY2(!sale(QLatin1String(inqNo), p).isValid(), qPrintable(msgs.Codes().join(u',')));
        }
        msgs.Clear();
        const QString countsBefore = Counts(*shop.db);
        Page p = MakePage(30000, 2400, 32400, 32400);
        p.m->Item(item)->GOODS_NAME = QString(101, QLatin1Char('g'));
        QCOMPARE(sale(QStringLiteral("0030000000703"), p), QVariant(qint16(-1)));
        QCOMPARE(seen(), shown);
        if (shown.size() > 1)
            QCOMPARE(msgs.Last().source, QStringLiteral("SlipSaveLib.SlipSaveC3 PrfInsTranM"));
        QCOMPARE(Counts(*shop.db), countsBefore);
    }

    // A slip number stands under more than one shop (a delivery of another
    // shop's order is filed under the delivering shop; a head office holds
    // every shop): a correction or payment touches the rows of its own
    // shop only, and another shop's rows of the number stay as they were.
    void anotherShopsRowsOfTheNumberStay_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::newRow("sale corrected") << QStringLiteral("sale corrected");
        QTest::newRow("order corrected") << QStringLiteral("order corrected");
        QTest::newRow("order payment") << QStringLiteral("order payment");
    }
    void anotherShopsRowsOfTheNumberStay()
    {
        QFETCH(QString, chain);
        SaveBench bench;
        if (!bench.shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        auto& [shop, msgs, doubles] = bench;
        Ado::Connection& cn = shop.db->connection();
        const QString inq = Ado::Sql::Text(kIssued);
        // Shop 011's rows of the same number, with a later history number.
        cn.Execute(QStringLiteral("INSERT INTO RUKAKEH (UH_SHOP_CD, UH_SHOPSUB_CD, UH_UNIQ_KEY, UH_INQ_NO) VALUES "
                                  "('011', '00', 11000100, ") + inq + QLatin1Char(')'));
        cn.Execute(QStringLiteral("INSERT INTO RUKAKEM (UM_SHOP_CD, UM_SHOPSUB_CD, UM_UNIQ_KEY, UM_RIREKI_NO, UM_INQ_NO) "
                                  "VALUES ('011', '00', 11000100, 1, ") + inq + QLatin1Char(')'));
        cn.Execute(QStringLiteral("INSERT INTO RJZANH (JH_SHOP_CD, JH_SHOPSUB_CD, JH_UNIQ_KEY, JH_INQ_NO) VALUES "
                                  "('011', '00', 11000100, ") + inq + QLatin1Char(')'));
        cn.Execute(QStringLiteral("INSERT INTO RJZANM (JM_SHOP_CD, JM_SHOPSUB_CD, JM_UNIQ_KEY, JM_RIREKI_NO, JM_INQ_NO) "
                                  "VALUES ('011', '00', 11000100, 5, ") + inq + QLatin1Char(')'));
        const auto others = [&] {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(shop.db->count(QStringLiteral("RUKAKEH"), QStringLiteral("UH_SHOP_CD = '011'")))
                .arg(shop.db->count(QStringLiteral("RUKAKEM"), QStringLiteral("UM_SHOP_CD = '011'")))
                .arg(shop.db->count(QStringLiteral("RJZANH"), QStringLiteral("JH_SHOP_CD = '011'")))
                .arg(shop.db->count(QStringLiteral("RJZANM"), QStringLiteral("JM_SHOP_CD = '011'")));
        };
        const auto save = [&](const char* gyoumu, qint16 syori, const Common::SlipKey& key, qint64 intotal) {
            Page p = MakePage(gyoumu == QLatin1String("07") ? 0 : 30000, gyoumu == QLatin1String("07") ? 0 : 2400,
                              intotal, intotal, gyoumu != QLatin1String("07"));
            p.head().UNIQ_KEY = key;
            p.head().INQ_NO = kIssued;
            SlipSaveLib::SlipSaveC1 s;
            s.setGyoumu(QLatin1String(gyoumu));
            s.setSyoriKBN(syori);
            s.setTranH(p.h);
            s.setTranM(p.m);
            s.setInqNo(kIssued);
            s.setAiteShopCD(QStringLiteral("012"));
            s.setSex(QStringLiteral("1"));
            const QVariant answer = s.Update();
            return answer.isValid() ? Common::SlipKey() : s.UniqKey();
        };
        const bool sale = chain.startsWith(QLatin1String("sale"));
        // The shop's own first slip: a sale left unpaid, or an order.
        const Common::SlipKey first = save(sale ? "01" : "02", 0, {}, 10000);
        QVERIFY2(first, qPrintable(msgs.Codes().join(u',')));
        const Common::SlipKey next = chain == QLatin1String("order payment") ? save("07", 0, {}, 5000)
                                                                              : save(sale ? "01" : "02", 1, first, 12000);
        QVERIFY2(next, qPrintable(msgs.Codes().join(u',')));
        QCOMPARE(others(), QStringLiteral("1 1 1 1"));
        const QString own = QStringLiteral(" AND %1_SHOP_CD = '012'");
        if (sale) {
            QCOMPARE(shop.db->count(QStringLiteral("RUKAKEH"), QStringLiteral("UH_INQ_NO = ") + inq + own.arg("UH")), 1L);
        } else {
            QCOMPARE(shop.db->count(QStringLiteral("RJZANH"), QStringLiteral("JH_INQ_NO = ") + inq + own.arg("JH")), 1L);
            // The payment's history number follows the shop's own history.
            QCOMPARE(shop.db->count(QStringLiteral("RJZANM"), QStringLiteral("JM_INQ_NO = ") + inq + own.arg("JM") +
                                                                  QStringLiteral(" AND JM_RIREKI_NO = ") +
                                                                  (chain == QLatin1String("order payment") ? "2" : "1")),
                     1L);
        }
        QCOMPARE(msgs.Count(), 0);
    }

    // The slip lock itself, as the slip form takes it for this terminal:
    // free for another terminal once the page is committed, still held when
    // nothing was saved.
    void slipLockReleasedOnlyAfterCommit_data()
    {
        QTest::addColumn<QString>("gyoumu");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << QStringLiteral("01") << true;
        QTest::newRow("unknown business, nothing saved") << QStringLiteral("99") << false;
    }
    void slipLockReleasedOnlyAfterCommit()
    {
        QFETCH(QString, gyoumu);
        QFETCH(bool, saved);
        Shop shop(kEngine);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        Outside::RecordLock form(shop.db->connectionString());
        QCOMPARE(form.LockRecord(QStringLiteral("DENPYO"), kIssued), qint16(0));
        Page p = MakePage(1000, 100, 1100, 1100);
        SlipSaveLib::SlipSaveC1 save;
        save.setGyoumu(gyoumu);
        save.setTranH(p.h);
        save.setTranM(p.m);
        save.setInqNo(kIssued);
        save.setSex(QStringLiteral("2"));
        QCOMPARE(save.Update().isValid(), !saved);
        Outside::RecordLock other(shop.db->connectionString(), {QStringLiteral("T2"), QStringLiteral("elsewhere"), 1});
        QCOMPARE(other.LockRecord(QStringLiteral("DENPYO"), kIssued), qint16(saved ? 0 : -2));
        QCOMPARE(other.UnlockRecord(QStringLiteral("DENPYO"), kIssued), qint16(0));
        QCOMPARE(form.UnlockRecord(QStringLiteral("DENPYO"), kIssued), qint16(0));
        QCOMPARE(shop.db->count(QStringLiteral("RTRANH")), saved ? 1L : 0L);
    }

    // Save after save each release is seen at once by another terminal,
    // also when the lock store was removed between two saves (on SQLite a
    // file of its own, which the releases keep open).
    void slipLockReleasedSaveAfterSave()
    {
        Shop shop(kEngine);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        const QString store = Outside::SqliteFile(Outside::SharedStoreConnectionString(shop.db->connectionString()));
        for (int round = 1; round <= 3; ++round) {
            const QString inq = QStringLiteral("012000000077%1").arg(round);
            if (round == 3 && !store.isEmpty()) {
                QVERIFY(QFile::remove(store));
                QFile::remove(store + QStringLiteral("-wal"));
                QFile::remove(store + QStringLiteral("-shm"));
            }
            Outside::RecordLock form(shop.db->connectionString());
            QCOMPARE(form.LockRecord(QStringLiteral("DENPYO"), inq), qint16(0));
            Outside::RecordLock other(shop.db->connectionString(), {QStringLiteral("T2"), QStringLiteral("elsewhere"), 1});
            QCOMPARE(other.LockRecord(QStringLiteral("DENPYO"), inq), qint16(-2));
            Page p = MakePage(1000, 100, 1100, 1100);
            SlipSaveLib::SlipSaveC1 save;
            save.setTranH(p.h);
            save.setTranM(p.m);
            save.setInqNo(inq);
            save.setSex(QStringLiteral("2"));
            QVERIFY(!save.Update().isValid());
            QCOMPARE(other.LockRecord(QStringLiteral("DENPYO"), inq), qint16(0));
            QCOMPARE(other.UnlockRecord(QStringLiteral("DENPYO"), inq), qint16(0));
        }
        QCOMPARE(shop.db->count(QStringLiteral("RTRANH")), 3L);
    }

    // Each page's save takes an idle connection of the process when one is
    // there: the pages after the first open no new engine connection.
    void laterPagesTakeAnIdleConnection()
    {
        Shop shop(kEngine);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        Ado::PoolCounts first;
        for (int round = 1; round <= 3; ++round) {
            Page p = MakePage(1000, 100, 1100, 1100);
            SlipSaveLib::SlipSaveC1 save;
            save.setTranH(p.h);
            save.setTranM(p.m);
            save.setInqNo(QStringLiteral("012000000088%1").arg(round));
            save.setSex(QStringLiteral("2"));
            QVERIFY2(!save.Update().isValid(), qPrintable(msgs.Codes().join(u',')));
            if (round == 1)
                first = Ado::ConnectionPoolCounts();
        }
        const Ado::PoolCounts after = Ado::ConnectionPoolCounts();
        QCOMPARE(after.opened, first.opened);
        QVERIFY(after.reused >= first.reused + 2);
        QCOMPARE(shop.db->count(QStringLiteral("RTRANH")), 3L);
    }

    // The key counter: a key already taken moves the counter past the
    // terminal's highest key; no counter row starts one.
    void keyCounter_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<QString>("counters");
        QTest::newRow("counter row") << QString() << qint64(12000345) << QStringLiteral("346/00041");
        QTest::newRow("no counter row") << QStringLiteral("DELETE FROM RSYSTEM") << qint64(12000000) << QStringLiteral("0/00000");
        QTest::newRow("key taken")
            << QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY) VALUES ('012', '00', 12000345), "
                              "('012', '00', 12000400), ('013', '00', 13000600)")
            << qint64(12000401) << QStringLiteral("402/00041");
        // The terminal's highest key under any sub-code: the counter never
        // lands on a key the terminal has given already.
        QTest::newRow("key taken, higher key under another sub-code")
            << QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY) VALUES ('012', '00', 12000345), "
                              "('012', '00', 12000400), ('012', '01', 12000500), ('013', '00', 13000600)")
            << qint64(12000501) << QStringLiteral("502/00041");
        QTest::newRow("counter past six digits") << QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = 1000000") << qint64(0)
                                                 << QStringLiteral("1000000/00041");
    }
    void keyCounter()
    {
        QFETCH(QString, setup);
        QFETCH(qint64, key);
        QFETCH(QString, counters);
        Shop shop(kEngine);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        if (!setup.isEmpty())
            shop.db->connection().Execute(setup);
        Page p = MakePage(1000, 100, 1100, 1100);
        SlipSaveLib::SlipSaveC1 save;
        save.setTranH(p.h);
        save.setTranM(p.m);
        save.setInqNo(kIssued);
        save.setSex(QStringLiteral("2"));
        save.setInqNoAutoSaiban(0);
        const QVariant answer = save.Update();
        QCOMPARE(answer.isValid(), key == 0);
        if (key != 0)
            QCOMPARE(save.UniqKey(), Common::SlipKey(key));
        QCOMPARE(Counters(shop.db->connection()), counters);
    }

    // A shop database made without demo data has no counter row. Its first
    // sale starts the row (key counter 0, slip number counter "00000") under
    // key 012 000000; its first order finds that key taken, moves past it
    // and advances both counters.
    void newShopSavesItsFirstSaleAndOrder()
    {
        Shop shop(kEngine, QStringLiteral("012"), QStringLiteral("000001"), true, false);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        Ado::Connection& cn = shop.db->connection();
        QCOMPARE(Counters(cn), QStringLiteral("none"));
        struct {
            const char* gyoumu;
            qint64 total, tax, intotal;
            qint64 key;
            const char* counters;
        } const slips[] = {{"01", 30000, 2400, 12400, 12000000, "0/00000"}, {"02", 50000, 4000, 10000, 12000001, "2/00001"}};
        QStringList numbers;
        for (const auto& s : slips) {
            Page p = MakePage(s.total, s.tax, s.intotal, s.intotal);
            SlipSaveLib::SlipSaveC1 save;
            save.setGyoumu(QLatin1String(s.gyoumu));
            save.setSyoriKBN(0);
            save.setTranH(p.h);
            save.setTranM(p.m);
            save.setNyukin(p.n);
            save.setSlipDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
            save.setInqNoAutoSaiban(1);
            save.setAiteShopCD(QStringLiteral("012"));
            save.setKanaName(QStringLiteral("ｶﾅ"));
            save.setSex(QStringLiteral("2"));
            const QVariant answer = save.Update();
            QVERIFY2(!answer.isValid(), qPrintable(QLatin1String(s.gyoumu) + u' ' + msgs.Codes().join(u',')));
            QCOMPARE(save.UniqKey(), Common::SlipKey(s.key));
            QCOMPARE(Counters(cn), QLatin1String(s.counters));
            QCOMPARE(shop.db->count(QStringLiteral("RTRANH"), QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(save.InqNo())), 1L);
            numbers << save.InqNo();
        }
        QCOMPARE(numbers, (QStringList{QStringLiteral("0120000000001"), QStringLiteral("0120000000002")}));
        QCOMPARE(msgs.Count(), 0);
    }

    // A sale paid in full, or paid more than its total, leaves no
    // receivable; one yen short leaves one.
    void fullyPaidSaleWritesNoReceivable_data()
    {
        QTest::addColumn<qint64>("intotal");
        QTest::addColumn<long>("rows");
        QTest::newRow("paid in full") << qint64(32400) << 0L;
        QTest::newRow("paid more") << qint64(40000) << 0L;
        QTest::newRow("one yen short") << qint64(32399) << 1L;
    }
    void fullyPaidSaleWritesNoReceivable()
    {
        QFETCH(qint64, intotal);
        QFETCH(long, rows);
        Shop shop(kEngine);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        Page p = MakePage(30000, 2400, intotal, intotal);
        SlipSaveLib::SlipSaveC1 save;
        save.setGyoumu(QStringLiteral("01"));
        save.setSyoriKBN(0);
        save.setTranH(p.h);
        save.setTranM(p.m);
        save.setNyukin(p.n);
        save.setInqNo(kIssued);
        save.setSlipDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        save.setSex(QStringLiteral("2"));
        QVERIFY2(!save.Update().isValid(), qPrintable(msgs.Codes().join(u',')));
        QCOMPARE(shop.db->count(QStringLiteral("RTRANH")), 1L);
        QCOMPARE(shop.db->count(QStringLiteral("RUKAKEH")), rows);
        QCOMPARE(shop.db->count(QStringLiteral("RUKAKEM")), rows);
    }

    // Two saves prepared side by side on one thread and saved in the other
    // order: each writes its own page under its own key, with its own
    // particulars, and the customer key only where it was given.
    void twoSavesPreparedAtOnce()
    {
        SaveBench bench;
        if (!bench.shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        auto& [shop, msgs, doubles] = bench;
        Ado::Connection& cn = shop.db->connection();
        const QString orderNo = QStringLiteral("0120000000888");

        Page order = MakePage(50000, 4000, 10000, 10000);
        SlipSaveLib::SlipSaveC1 first;
        first.setGyoumu(QStringLiteral("2"));
        first.setSyoriKBN(0);
        first.setTranH(order.h);
        first.setTranM(order.m);
        first.setNyukin(order.n);
        first.setInqNo(orderNo);
        first.setSlipDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        first.setKanjiName(QStringLiteral("山田 太郎"));
        first.setHomeTelNo(QStringLiteral("03-1234-5678"));
        first.setSex(QStringLiteral("1"));
        first.setAge(44);
        first.setCubsUniqKey(Common::CustomerKey(7001));

        Page sale = MakePage(30000, 2400, 32400, 32400);
        SlipSaveLib::SlipSaveC1 second;
        second.setGyoumu(QStringLiteral("01"));
        second.setTranH(sale.h);
        second.setTranM(sale.m);
        second.setNyukin(sale.n);
        second.setInqNo(kIssued);
        second.setSlipDate(QDateTime(QDate(2026, 12, 2), QTime(0, 0)));
        second.setKanjiName(QStringLiteral("佐藤 花子"));
        second.setHomeTelNo(QStringLiteral("06-8765-4321"));
        second.setSex(QStringLiteral("2"));
        second.setAge(30);

        QVERIFY2(!second.Update().isValid(), qPrintable(msgs.Codes().join(u',')));
        QVERIFY2(!first.Update().isValid(), qPrintable(msgs.Codes().join(u',')));
        QCOMPARE(second.UniqKey(), Common::SlipKey(12000345));
        QCOMPARE(second.InqNo(), kIssued);
        QCOMPARE(first.UniqKey(), Common::SlipKey(12000346));
        QCOMPARE(first.InqNo(), orderNo);
        QCOMPARE(Counters(cn), QStringLiteral("347/00043"));

        const auto rows = [&cn](const char* sql) {
            QStringList out;
            for (auto rs = cn.Query(QLatin1String(sql)); !rs.Eof(); rs.MoveNext()) {
                QStringList cols;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    cols << (rs.Fields(i).IsNull() ? QStringLiteral("NULL") : rs.Fields(i).Text());
                out << cols.join(QLatin1Char(' '));
            }
            return out;
        };
        QCOMPARE(rows("SELECT TH_UNIQ_KEY, TH_INQ_NO, TH_GYOUMU_CD, TH_SLIP_DATE, TH_TOTAL_MNY FROM RTRANH ORDER BY TH_UNIQ_KEY"),
                 (QStringList{QStringLiteral("12000345 0120000000777 01 2026/12/02 30000"),
                              QStringLiteral("12000346 0120000000888 02 2026/12/01 50000")}));
        QCOMPARE(rows("SELECT TM_UNIQ_KEY, COUNT(*) FROM RTRANM GROUP BY TM_UNIQ_KEY ORDER BY TM_UNIQ_KEY"),
                 (QStringList{QStringLiteral("12000345 5"), QStringLiteral("12000346 5")}));
        QCOMPARE(rows("SELECT IQ_INQ_NO, IQ_KANJI_NAME, IQ_HOME_TELNO, IQ_SEX, IQ_AGE, IQ_CUBS_UNIQE_KEY FROM RINQ "
                      "ORDER BY IQ_INQ_NO"),
                 (QStringList{QStringLiteral("0120000000777 佐藤 花子 06-8765-4321 2 30 NULL"),
                              QStringLiteral("0120000000888 山田 太郎 03-1234-5678 1 44 7001")}));
        QCOMPARE(rows("SELECT JH_UNIQ_KEY, JH_INQ_NO, JH_JYUTYU_UNIQ_NO FROM RJZANH"),
                 QStringList{QStringLiteral("12000346 0120000000888 12000346")});
        QCOMPARE(rows("SELECT JM_UNIQ_KEY, JM_INQ_NO, JM_SELL_MNY FROM RJZANM"),
                 QStringList{QStringLiteral("12000346 0120000000888 10000")});
        QCOMPARE(shop.db->count(QStringLiteral("RUKAKEH")), 0L);  // the sale is paid in full

        QStringList calls;
        for (const QString& call : doubles.links.take())
            if (call.startsWith(QLatin1String("reception")) || call.startsWith(QLatin1String("unlock")))
                calls << call;
        QCOMPARE(calls, (QStringList{QStringLiteral("reception 0120000000777 佐藤 花子 06-8765-4321 sex=2 age=30"),
                                     QStringLiteral("unlock DENPYO 0120000000777 committed=1"),
                                     QStringLiteral("reception 0120000000888 山田 太郎 03-1234-5678 sex=1 age=44"),
                                     QStringLiteral("unlock DENPYO 0120000000888 committed=1")}));
        QCOMPARE(msgs.Count(), 0);
    }

    // No database: message 11004, nothing begun, a second save tries anew.
    void connectionRefused()
    {
        Platform::ScriptedMessageService msgs;
        ShopTest::TestSettings settings(QStringLiteral("Provider=PostgreSQL;host=/nonexistent port=1 dbname=none"));
        Page p = MakePage(1000, 100, 1100, 1100);
        for (int round = 0; round < 2; ++round) {
            SlipSaveLib::SlipSaveC1 save;
            save.setTranH(p.h);
            save.setTranM(p.m);
            QCOMPARE(save.Update(), QVariant(qint16(-1)));
        }
        QCOMPARE(msgs.Codes(), QStringList({QStringLiteral("11004"), QStringLiteral("11004")}));
    }

    // On SQLite the save's transaction waits for another program's write
    // lock as long as the provider's default command time-out lets it (the
    // save sets none), and then the failure to begin goes to the caller as
    // the error it is, with no message of the save's own and nothing begun
    // or stored; once the writer is gone the page saves.
    void writerHoldingTheDatabaseStopsTheSaveStart()
    {
        if (kEngine != QLatin1String("sqlite"))
            QSKIP("a PostgreSQL transaction takes no lock when it begins");
        Shop shop(kEngine, QStringLiteral("012"), QStringLiteral("000001"), true);
        Platform::ScriptedMessageService msgs;
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        Ado::Connection& cn = shop.db->connection();
        StockMasters(cn);
        const auto countsBefore = Counts(*shop.db);
        std::unique_ptr<Ado::Connection> holder = shop.db->open();
        holder->BeginTrans();
        holder->Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY"));
        // The writer gives way once the save has answered, or after 45 s
        // (a save that waited that long then goes through).
        std::atomic<bool> answered{false};
        std::thread writer([&] {
            for (int i = 0; i < 450 && !answered; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            holder->RollbackTrans();
        });
        Page p = MakePage(30000, 2400, 12400, 12400);
        std::optional<Platform::ComError> raised;
        {
            SlipSaveLib::SlipSaveC1 save;
            save.setTranH(p.h);
            save.setTranM(p.m);
            save.setInqNo(kIssued);
            save.setSex(QStringLiteral("2"));
            try {
                save.Update();
            } catch (const Platform::ComError& e) {
                raised = e;
            }
        }
        answered = true;
        writer.join();
        QVERIFY(raised);
        QVERIFY2(raised->Description().contains(QStringLiteral("ほかの処理がデータベースを更新中のため、待ち時間内に書き込みを"
                                                               "始められませんでした（タイムアウト）。")),
                 qPrintable(raised->Description()));
        QCOMPARE(msgs.Count(), 0);
        msgs.Clear();
        QCOMPARE(Counts(*shop.db), countsBefore);
        QStringList calls = doubles.links.take();
        QVERIFY2(calls.isEmpty(), qPrintable(calls.join(u',')));

        SlipSaveLib::SlipSaveC1 again;
        again.setTranH(p.h);
        again.setTranM(p.m);
        again.setInqNo(kIssued);
        again.setSex(QStringLiteral("2"));
        QVERIFY(!again.Update().isValid());
        QCOMPARE(msgs.Count(), 0);
    }

    // An amount's literal is the plain decimal text the renderer of numbers
    // gives the amount's text, whole or with a fraction, at the ends of the
    // range too.
    void amountLiterals()
    {
        const qint64 raws[] = {0, 1, -1, 5000, 10000, -10000, 200000000, -330000000, 15000, -2500, 123456789,
                               std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::max() / 10000 * 10000,
                               std::numeric_limits<qint64>::min() / 10000 * 10000};
        for (const qint64 raw : raws) {
            const Common::Currency c = Common::Currency::FromRaw(raw);
            QCOMPARE(SlipSaveLib::detail::Lit(c), Ado::Sql::Number(c.ToString()));
        }
        QCOMPARE(SlipSaveLib::detail::Lit(Common::Currency::FromInteger(-33000)), QStringLiteral("-33000"));
        QCOMPARE(SlipSaveLib::detail::Lit(Common::Currency::FromRaw(15000)), QStringLiteral("1.5"));
    }

private:
    std::optional<Common::ClockOverride> m_clock;
};

QTEST_MAIN(tst_SlipSave)
#include "tst_slipsave.moc"
