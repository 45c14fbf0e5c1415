// The stock link and the slip summary on slips written straight into the
// sales tables: the journal rows of each business, the companion rows of
// consignment goods and their reversal, failures that must stop the save,
// and the summary of lens, frame and other-goods lines.
#include "Clock.h"
#include "Factory.h"
#include "Format.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "Stock.h"
#include "SubLinkC1.h"
#include "SubLinkC2.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include <QtTest>

#include <optional>

using Common::Currency;

namespace {

Currency Yen(qint64 n) { return Currency::FromInteger(n); }

// The item reader of the stock link, whose database session the server
// ends just before it reads.
struct KillingStockDef : Outside::MasterLibStockDef {
    KillingStockDef(Ado::Connection& admin, QString pid) : m_admin(admin), m_pid(std::move(pid)) {}
    int GetItemStock(const QString& itemCd) override
    {
        m_admin.Query(QStringLiteral("SELECT pg_terminate_backend(") + Ado::Sql::Integer(m_pid.toLongLong()) +
                      QStringLiteral(") AS K"));
        for (int i = 0; i < 100; ++i) {
            if (m_admin.Query(QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE pid = ") +
                              Ado::Sql::Integer(m_pid.toLongLong())).Fields(0).Value().toInt() == 0)
                break;
            QThread::msleep(20);
        }
        return MasterLibStockDef::GetItemStock(itemCd);
    }
    Ado::Connection& m_admin;
    QString m_pid;
};

struct Line {
    const char* meisai;
    const char* tori;
    const char* goods;  // nullptr: Null
    const char* name;
    qint64 qty;         // -1: Null
    qint64 sell;
    qint64 sdsc = 0, idsc = 0;
    const char* bunrui = "012";
    const char* sensyoku = "";
};

// A slip: header, customer row, lines numbered from 1.
void Slip(Ado::Connection& cn, const char* gyoumu, qint64 key, const QString& inq, const QList<Line>& lines,
          bool customer = true, const char* goodsKbn = "1")
{
    using Ado::Sql::Text;
    cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, TH_SLIP_DATE, "
                              "TH_GYOUMU_CD, TH_HANBAI_KBN, TH_TANTOU_CD, TH_GOODS_KBN, TH_FREE1_STR) VALUES ('012', '00', ") +
               Ado::Sql::Integer(key) + ", " + Text(inq) + ", '2026/12/01', " + Text(gyoumu) + ", '1', '0000007', " +
               Text(goodsKbn) + ", 'メモ')");
    if (customer)
        cn.Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANJI_NAME, IQ_AGE) VALUES (") +
                   Text(inq) + ", '012', '00', '山田', '44')");
    int no = 0;
    for (const Line& l : lines) {
        cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_GYOUMU_CD, "
                                  "TM_INQ_NO, TM_TORI_CD1, TM_MEISAI_CD, TM_GOODS_CD, TM_GOODS_NAME, TM_QTY, TM_SELL_MNY, "
                                  "TM_SDSC1_MNY, TM_IDSC_MNY, TM_BUNRUI_CD, TM_SENSYOKU_KBN) VALUES ('012', '00', ") +
                   Ado::Sql::Integer(key) + ", " + Ado::Sql::Integer(++no) + ", " + Text(gyoumu) + ", " + Text(inq) +
                   ", " + Text(l.tori) + ", " + Text(l.meisai) + ", " +
                   (l.goods ? Text(QString::fromUtf8(l.goods)) : Ado::Sql::Null()) + ", " + Text(QString::fromUtf8(l.name)) +
                   ", " + (l.qty < 0 ? Ado::Sql::Null() : Ado::Sql::Integer(l.qty)) + ", " + Ado::Sql::Integer(l.sell) +
                   ", " + Ado::Sql::Integer(l.sdsc) + ", " + Ado::Sql::Integer(l.idsc) + ", " + Text(l.bunrui) + ", " +
                   Text(l.sensyoku) + ")");
    }
}

void Masters(Ado::Connection& cn, const char* consignmentMode = "2")
{
    cn.Execute("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE, TAX_FREE_FLG, Bc_kbn) VALUES ('012', 'レンズ', '1', '0', '01')");
    cn.Execute("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE, TAX_FREE_FLG, Bc_kbn) VALUES ('920', '加工', '0', '0', '09')");
    cn.Execute("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, MATERIAL_CD, FOCUS_CD, STATUS_CD) "
               "VALUES ('LENS', '012', 'レンズ', 1000, 3, 4, '0')");
    // Goods with an add-on: a summary that opened the add-on dialog would
    // need a user (and a GUI) here.
    cn.Execute("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, STATUS_CD, FUKA1_FLG) VALUES ('CASE', '920', 'ケース', '0', '1')");
    cn.Execute("INSERT INTO IZAIKO (STORE_CD, STORESUB_CD, GOODS_CD, ZAIKO_QTY, JYUTAKU_QTY, GOODS_NM, SIIRE_PRC, "
               "JYUTAKU_FLG) VALUES ('012', '00', 'CONS', 5, 5, 'O''Frame', 1200, '1')");
    cn.Execute("INSERT INTO GGDSKBN (GDS_KBN, CUST_KBN) VALUES ('1', '1')");
    cn.Execute("INSERT INTO GGDSKBN (GDS_KBN, CUST_KBN) VALUES ('2', '2')");
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (4120, ") +
               Ado::Sql::Text(QLatin1String(consignmentMode)) + ")");
}

QStringList Rows(Ado::Connection& cn)
{
    auto rs = cn.Query("SELECT ZTRN_NO, TORI_CD, GOODS_CD, TORI_QTY, TORI_AMT, JYUTAKU_FLG, GOODS_NM FROM IZTRN ORDER BY ZTRN_NO");
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cols << (rs.Fields(i).IsNull() ? QStringLiteral("NULL") : rs.Fields(i).Text());
        out << cols.join(u' ');
    }
    return out;
}

QMap<QString, qint64> NetQty(Ado::Connection& cn)
{
    auto rs = cn.Query("SELECT TORI_CD, SUM(TORI_QTY), SUM(TORI_AMT) FROM IZTRN GROUP BY TORI_CD");
    QMap<QString, qint64> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.insert(rs.Fields(0).Text(), rs.Fields(1).Value().toLongLong() + rs.Fields(2).Value().toLongLong());
    return out;
}

class FailingUpdate : public Outside::StockUpdate {
public:
    qint16 Run() override { return 1; }
};

} // namespace

class tst_SubLink : public QObject {
    Q_OBJECT

private slots:
    void init() { m_clock.emplace(QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0))); }
    void cleanup() { m_clock.reset(); }

    // Businesses without stock movements, slips without a header or rows
    // to reverse, lines not stock-managed: nothing written.
    void nothingToBook_data() { ShopTest::addEngineRows(); }
    void nothingToBook()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 1, "S1", {{"09", "01", "", "箱", 1, 0, 0, 0, "920"}, {"01", "71", "LENS", "支払", 1, 10}});
        SubLinkLib::SubLinkC2 link;
        link.setConnect_obj(&cn);
        for (const char* g : {"02", "04", "06", "07"})
            QCOMPARE(link.ZaikoUpd("012", "00", "S1", g), qint16(0));
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "03"), qint16(1));     // no delivery header
        QCOMPARE(link.ZaikoUpd("012", "00", "S'1", "01"), qint16(1));    // typed number, quote and all
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01", 1), qint16(1));  // nothing to reverse
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01"), qint16(0));
        QCOMPARE(Rows(cn), QStringList());
        QCOMPARE(msgs.Count(), 0);
    }

    // Consignment goods without free stock bring their companion rows;
    // with free stock, for a return, or with the mode off, the main row
    // only. Null quantity gives 0.
    void companionRows_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("gyoumu");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("rows");
        const QString lens = "012000000001 %1 LENS 0 500 0 レンズ";
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":no free stock")) << e << "01" << "2" << 5
                << QStringList{lens.arg("11"), "012000000002 11 CONS 2 6000 1 O'Frame",
                               "012000000003 18 CONS 2 0 1 O'Frame", "012000000004 01 CONS 2 2400 0 O'Frame"};
            QTest::newRow(qPrintable(e + ":free stock")) << e << "01" << "2" << 6
                << QStringList{lens.arg("11"), "012000000002 11 CONS 2 6000 1 O'Frame"};
            QTest::newRow(qPrintable(e + ":mode off")) << e << "03" << "1" << 5
                << QStringList{lens.arg("11"), "012000000002 11 CONS 2 6000 1 O'Frame"};
            QTest::newRow(qPrintable(e + ":return")) << e << "05" << "2" << 5
                << QStringList{lens.arg("02"), "012000000002 02 CONS 2 6000 1 O'Frame"};
        }
    }
    void companionRows()
    {
        QFETCH(QString, gyoumu);
        QFETCH(QString, mode);
        QFETCH(int, stock);
        QFETCH(QStringList, rows);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn, qPrintable(mode));
        cn.Execute(QStringLiteral("UPDATE IZAIKO SET ZAIKO_QTY = ") + Ado::Sql::Integer(stock));
        Platform::ScriptedMessageService msgs;
        const QByteArray g = gyoumu.toLatin1();
        Slip(cn, g.constData(), 1, "S1", {{"01", "01", "LENS", "レンズ", -1, 500}, {"05", "06", "CONS", "枠", 2, 6000}});
        SubLinkLib::SubLinkC2 link;
        link.setConnect_obj(&cn);
        cn.BeginTrans();
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", gyoumu), qint16(0));
        cn.CommitTrans();
        QCOMPARE(Rows(cn), rows);
        auto rs = cn.Query("SELECT * FROM IZTRN WHERE ZTRN_NO = '012000000002'");
        QCOMPARE(rs.Fields(QStringLiteral("DENPYO_DT")).Text(), QStringLiteral("2026/12/13"));
        QCOMPARE(rs.Fields(QStringLiteral("KOUSHIN_DT")).Text(), QStringLiteral("2026/12/13 09:00:00"));
        QVERIFY(rs.Fields(QStringLiteral("DAI_BUNRUI_CD")).IsNull());  // empty goods data is Null
        QCOMPARE(msgs.Count(), 0);
    }

    // A slip with two consignment lines of the same goods, booked and
    // taken back twice: each companion row is reversed once, with its own
    // row, so every code nets to zero after each reversal.
    void reversalTakesEachCompanionOnce_data() { ShopTest::addEngineRows(); }
    void reversalTakesEachCompanionOnce()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 1, "S1", {{"05", "01", "CONS", "枠", 1, 3000}, {"05", "01", "CONS", "枠", 2, 6000}});
        SubLinkLib::SubLinkC2 link;
        link.setConnect_obj(&cn);
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01"), qint16(0));
        QCOMPARE(Rows(cn).size(), 6);
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01", 1), qint16(0));
        QCOMPARE(Rows(cn).size(), 12);
        QCOMPARE(NetQty(cn), (QMap<QString, qint64>{{"01", 0}, {"11", 0}, {"18", 0}}));
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01"), qint16(0));
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01", 1), qint16(0));
        QCOMPARE(Rows(cn).size(), 36);  // six rows in force, each with its two companions
        QCOMPARE(NetQty(cn), (QMap<QString, qint64>{{"01", 0}, {"11", 0}, {"18", 0}}));
        QCOMPARE(msgs.Count(), 0);
    }

    // The stock follows the journal inside the save's transaction: a sale
    // or delivery lowers it (consignment goods without free stock their
    // consignment part too), a return raises it, a reversal puts it back,
    // and a rolled-back save leaves it as it was. Each row counts once.
    void stockFollowsTheJournal_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("gyoumu");
        QTest::addColumn<QStringList>("booked");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":sale")) << e << "01" << QStringList{"CONS 3 3", "HELD 4 NULL"};
            QTest::newRow(qPrintable(e + ":delivery")) << e << "03" << QStringList{"CONS 3 3", "HELD 4 NULL"};
            QTest::newRow(qPrintable(e + ":return")) << e << "05" << QStringList{"CONS 7 5", "HELD 8 NULL"};
        }
    }
    void stockFollowsTheJournal()
    {
        SHOP_TEST_DB(db);
        QFETCH(QString, gyoumu);
        QFETCH(QStringList, booked);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        cn.Execute("INSERT INTO IZAIKO (STORE_CD, STORESUB_CD, GOODS_CD, ZAIKO_QTY, GOODS_NM, JYUTAKU_FLG) "
                   "VALUES ('012', '00', 'HELD', 6, '枠', '0')");
        Platform::ScriptedMessageService msgs;
        const QByteArray g = gyoumu.toLatin1();
        Slip(cn, g.constData(), 1, "S1", {{"05", "01", "HELD", "枠", 2, 1000}, {"05", "01", "CONS", "枠", 2, 6000}});
        const auto stock = [&] {
            QStringList out;
            for (auto rs = cn.Query("SELECT GOODS_CD, ZAIKO_QTY, JYUTAKU_QTY FROM IZAIKO ORDER BY GOODS_CD"); !rs.Eof();
                 rs.MoveNext())
                out << rs.Fields(0).Text() + ' ' + rs.Fields(1).Text() + ' ' +
                           (rs.Fields(2).IsNull() ? QStringLiteral("NULL") : rs.Fields(2).Text());
            return out;
        };
        const QStringList before{"CONS 5 5", "HELD 6 NULL"};
        SubLinkLib::SubLinkC2 link;
        link.setConnect_obj(&cn);
        const auto save = [&](bool rollBack, QList<qint16> torikesi) {
            cn.BeginTrans();
            for (qint16 t : torikesi)
                QCOMPARE(link.ZaikoUpd("012", "00", "S1", gyoumu, t), qint16(0));
            rollBack ? cn.RollbackTrans() : cn.CommitTrans();
        };
        save(true, {0});
        QCOMPARE(stock(), before);
        save(false, {0});
        QCOMPARE(stock(), booked);
        save(false, {1, 0});  // corrected: taken back and booked again
        QCOMPARE(stock(), booked);
        save(false, {1});     // deleted
        QCOMPARE(stock(), before);
        QCOMPARE(cn.Query("SELECT COUNT(*) FROM IZTRN WHERE ZAIKO_UPD_FLG IS NULL").Fields(0).Value().toInt(), 0);
        QCOMPARE(msgs.Count(), 0);
    }

    // A reversal whose purchase amount does not fit a Long (1,200 yen times
    // 2,000,000 consignment frames) stops the save as any failure of the
    // journal does: 51018 with the runtime's words, -1, and the save's
    // transaction rolled back leaves the journal as the booking left it.
    void reversalAmountBeyondALongStopsTheSave_data() { ShopTest::addEngineRows(); }
    void reversalAmountBeyondALongStopsTheSave()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 1, "S1", {{"05", "01", "CONS", "枠", 2000000, 6000}});
        SubLinkLib::SubLinkC2 link;
        link.setConnect_obj(&cn);
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01"), qint16(0));
        const QStringList booked = Rows(cn);
        QCOMPARE(booked.size(), 3);
        cn.BeginTrans();
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01", 1), qint16(-1));
        if (cn.InTransaction())
            cn.RollbackTrans();
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("51018")});
        QCOMPARE(msgs.Last().source, QStringLiteral("SubLinkC2.ZaikoTrnMake"));
        QVERIFY2(msgs.Last().text.contains(QStringLiteral("オーバーフローしました。")), qPrintable(msgs.Last().text));
        QCOMPARE(Rows(cn), booked);
    }

    // Every journal row, new, companion or reversal, names the journal's
    // columns in their order, without the stock update's own mark, and the
    // stock update still applies each row.
    void journalRowsNameTheirColumns_data() { ShopTest::addEngineRows(); }
    void journalRowsNameTheirColumns()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 1, "S1", {{"05", "01", "CONS", "枠", 2, 6000}});
        SubLinkLib::SubLinkC2 link;
        link.setConnect_obj(&cn);
        QStringList sent;
        link.setTrace([&](const QString& sql) { sent << sql; });
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01"), qint16(0));
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01", 1), qint16(0));
        const QString head = QStringLiteral(
            "INSERT INTO IZTRN (ZTRN_NO,STORE_CD,STORESUB_CD,TORI_CD,GOODS_CD,DENPYO_DT,SAKI_TENPO_CD,DAI_BUNRUI_CD,"
            "CHU_BUNRUI_CD,SYO_BUNRUI_CD,BUYER_CD,GOODS_NM,SPEC_NM,SYOUSAI_NM,TORI_QTY,SIIRE_PRC,HYOUJYUN_PRC,"
            "KOURI_PRC,OROSI_PRC,TORI_AMT,BRAND_CD,MAKER_CD,SIIRE_NO,NOUHIN_NO,SYUKKA_NO,NEFUDA_FLG,INQ_NO,"
            "JYUTAKU_FLG,SOSIN_FLG,SOSIN_DT,DAILY_FLG,DAILY_DT,FREE_NUM1,FREE_NUM2,FREE_NUM3,FREE_NUM4,FREE_STR1,"
            "FREE_STR2,BIKO,KBN1,KBN2,KBN3,KBN4,KBN5,USER_NUM1,USER_NUM2,USER_NUM3,USER_NUM4,USER_NUM5,USER_STR1,"
            "USER_STR2,USER_STR3,USER_STR4,USER_STR5,SAKUSEI_DT,KOUSHIN_DT,JYOTAI_KBN)VALUES(");
        QCOMPARE(head.section(QLatin1Char('('), 1, 1).section(QLatin1Char(')'), 0, 0).split(QLatin1Char(',')).size(), 57);
        QCOMPARE(sent.size(), 6);  // the sale with its two companions, and their reversals
        for (const QString& sql : sent)
            QVERIFY2(sql.startsWith(head), qPrintable(sql.left(head.size())));
        QCOMPARE(Rows(cn).size(), 6);
        QCOMPARE(NetQty(cn), (QMap<QString, qint64>{{"01", 0}, {"11", 0}, {"18", 0}}));
        QCOMPARE(cn.Query("SELECT COUNT(*) FROM IZTRN WHERE ZAIKO_UPD_FLG = '1'").Fields(0).Value().toInt(), 6);
        QCOMPARE(msgs.Count(), 0);
    }

    // Journal numbers follow the slip's line numbers, and reversal numbers
    // the rows they take back, also after a line was rewritten (a
    // correction) and a journal row marked as sent.
    void journalNumbersFollowTheSlip_data() { ShopTest::addEngineRows(); }
    void journalNumbersFollowTheSlip()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn, "1");
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 1, "S1", {{"01", "01", "LENS", "レンズ", 1, 500}, {"05", "06", "CONS", "枠", 2, 6000}});
        cn.Execute("UPDATE RTRANM SET TM_QTY = 1 WHERE TM_LINE_NO = 1");
        SubLinkLib::SubLinkC2 link;
        link.setConnect_obj(&cn);
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01"), qint16(0));
        cn.Execute("UPDATE IZTRN SET SOSIN_FLG = '1' WHERE ZTRN_NO = '012000000001'");
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01", 1), qint16(0));
        QCOMPARE(Rows(cn), (QStringList{"012000000001 11 LENS 1 500 0 レンズ", "012000000002 11 CONS 2 6000 1 O'Frame",
                                        "012000000003 11 LENS -1 -500 0 レンズ",
                                        "012000000004 11 CONS -2 -6000 1 O'Frame"}));
        QCOMPARE(msgs.Count(), 0);
    }

    // The consignment mode is read when the link is made: a parameter
    // changed afterwards does not change what the link books. A link whose
    // parameter reader cannot be made is not made at all.
    void consignmentModeReadWhenMade_data() { ShopTest::addEngineRows(); }
    void consignmentModeReadWhenMade()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn, "2");
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 1, "S1", {{"05", "06", "CONS", "枠", 2, 6000}});
        SubLinkLib::SubLinkC2 link;
        cn.Execute("UPDATE GSYSPARM SET PARM_NAIYO = '1' WHERE PARM_NO = 4120");
        link.setConnect_obj(&cn);
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01"), qint16(0));
        QCOMPARE(Rows(cn), (QStringList{"012000000001 11 CONS 2 6000 1 O'Frame", "012000000002 18 CONS 2 0 1 O'Frame",
                                        "012000000003 01 CONS 2 2400 0 O'Frame"}));
        QCOMPARE(SubLinkLib::SubLinkC2().consignmentMode(), QStringLiteral("1"));

        const QString cause = QStringLiteral("オブジェクトを作成できません。");
        const auto unmade = ShopTest::Unmakeable<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"), cause);
        const auto raised = ShopTest::Raised([] { SubLinkLib::SubLinkC2 none; });
        QVERIFY(raised);
        QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(QStringLiteral("SysCommon.SysCommonC2"), cause));
        QCOMPARE(msgs.Count(), 0);
    }

    // Failures the save must roll back on: goods no reader knows on a
    // stock-managed line, a line without a goods code, a failing stock
    // update. Each is reported once and answers -1.
    void failuresStopTheSave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":unknown goods")) << e << "unknown" << "51016";
            QTest::newRow(qPrintable(e + ":null goods code")) << e << "null" << "51018";
            QTest::newRow(qPrintable(e + ":stock update")) << e << "update" << "51019";
            QTest::newRow(qPrintable(e + ":item table unreadable")) << e << "noitems" << "51018";
        }
        QTest::newRow("pg:connection lost at the item read") << QStringLiteral("pg") << "lost" << "51018";
    }
    void failuresStopTheSave()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), {}, "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 1, "S1",
             {{"01", "01", "LENS", "レンズ", 1, 500},
              {"02", "01", what == "unknown" ? "NOBODY" : what == "null" ? nullptr : "LENS", "レンズ", 1, 500}});
        std::optional<Outside::ScopedRegistration<Outside::StockUpdate>> failing;
        if (what == "update")
            failing.emplace(Outside::kStockUpdate, [] { return std::make_shared<FailingUpdate>(); });
        // The item read fails: the table gone, or the server ending the
        // save's session just before the read.
        std::optional<Outside::ScopedRegistration<Outside::MasterLibStockDef>> items;
        std::unique_ptr<Ado::Connection> killer;
        if (what == "noitems")
            cn.Execute(QStringLiteral("DROP TABLE MITEMCD"));
        if (what == "lost") {
            killer = db->open();
            const QString pid = cn.Query(QStringLiteral("SELECT pg_backend_pid() AS P")).Fields(0).Text();
            items.emplace(Outside::kMasterLibStockDef, [&killer, pid] {
                return std::make_shared<KillingStockDef>(*killer, pid);
            });
        }
        SubLinkLib::SubLinkC2 link;
        link.setConnect_obj(&cn);
        cn.BeginTrans();
        QCOMPARE(link.ZaikoUpd("012", "00", "S1", "01"), qint16(-1));
        if (cn.InTransaction())
            cn.RollbackTrans();
        QCOMPARE(msgs.Codes().join(u','), message);
        if (what == "noitems" || what == "lost") {
            // The clerk reads the error that ended the read, not a wrong item.
            const QString text = msgs.Last().text;
            QVERIFY2(!text.contains(QStringLiteral("在庫管理区分")), qPrintable(text));
            QVERIFY2(what == "lost" ? text.contains(QStringLiteral("データベース サーバーとの接続が切れました。"))
                                    : text.contains(QStringLiteral("MITEMCD"), Qt::CaseInsensitive),
                     qPrintable(text));
        }
        QCOMPARE(Rows(cn), QStringList());
    }

    // The summary of a glasses slip: lens lines with their processing
    // lines, the frame, other goods; amounts split into unit price and
    // discount; names cut to 24 bytes.
    void summary_data() { ShopTest::addEngineRows(); }
    void summary()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        const QString longName = QString(30, QChar(0x5186));  // 30 double-byte characters
        const QByteArray ln = longName.toUtf8();
        Slip(cn, "01", 7, "S7",
             {{"02", "01", "LENS", ln.constData(), 2, 9800, 100, 101, "012", "12"},
              {"04", "01", "P1", " 面取り ", 1, 500},
              {"04", "01", "P2", ln.constData(), 1, 300},
              {"09", "01", "CASE", "ケース", 0, 1000, 50},
              {"04", "01", "P3", "後の加工", 1, 100},
              {"05", "01", "FRM", "枠", 2, 9800, 200, 0, "034"},
              {"01", "01", "LENS", "右2", 1, 1000, 0, 0, "012", "x"},
              {"04", "01", "P4", "右2の加工", 1, 100},
              {"08", "01", "LENS", "左", 1, 1000},
              {"04", "01", "", "左の加工", 1, 100},
              {"71", "71", "", "支払", 1, 5000}});
        SubLinkLib::SubLinkC1 slip;
        QCOMPARE(slip.Connect_Status(), qint16(0));
        QCOMPARE(slip.GetCmIF("012", "00", "S7"), qint16(0));
        QCOMPARE(slip.Sales_Date(), QStringLiteral("2026/12/01"));
        QCOMPARE(slip.Kanji_name(), QStringLiteral("山田"));
        QCOMPARE(slip.Age(), QStringLiteral("44"));
        QCOMPARE(slip.Tanto_cd_1(), QStringLiteral("0000007"));
        QCOMPARE(slip.Free1_Str(), QStringLiteral("メモ"));
        QCOMPARE(slip.RL_Kubun(), QStringLiteral("1"));
        // The later right lens ("01") replaces the first one's values; its
        // processing names go on after the first one's.
        QCOMPARE(slip.LnzR_Goods_nm(), QStringLiteral("右2"));
        QCOMPARE(slip.LnzR_Goods_kbn(), QStringLiteral("1"));
        QCOMPARE(slip.LnzR_Kakou()->Keys(), (QStringList{"1", "2", "3"}));
        QCOMPARE(slip.LnzR_Kakou()->Item(1), QStringLiteral("面取り"));
        QCOMPARE(slip.LnzR_Kakou()->Item(2), longName);
        QCOMPARE(slip.LnzR_Kakou()->Item(QStringLiteral("3")), QStringLiteral("右2の加工"));
        QCOMPARE(slip.LnzR_SenSyoku_cd(), QStringLiteral("0"));
        QCOMPARE(slip.LnzR_Material_cd(), QStringLiteral("3"));
        QCOMPARE(slip.LnzR_Focus_cd(), QStringLiteral("4"));
        QCOMPARE(slip.LnzL_Goods_nm(), QStringLiteral("左"));
        QCOMPARE(slip.LnzL_Kakou()->Count(), 1);
        QCOMPARE(slip.Frm_Kouri_mny(), Yen(10000));
        QCOMPARE(slip.Frm_Qty(), Yen(2));
        QCOMPARE(slip.Frm_Nebiki_mny(), Yen(200));
        // Other-goods entries in the order of the read: the first lens's
        // two processing lines, the case (quantity 0), the second right
        // lens's processing line, the left lens's.
        auto etc = slip.Etc_Goods_cd();
        QCOMPARE(etc->Keys(), (QStringList{"1", "2", "3", "4", "5"}));
        QStringList seen;
        for (int i = 1; i <= etc->Count(); ++i)
            seen << etc->Item(i) + '/' + slip.Etc_Meisai_cd()->Item(i) + '/' + slip.Etc_RL_Kubun()->Item(i) + '/' +
                        slip.Etc_Item_cd()->Item(i) + '/' + Common::GeneralNumber(slip.Etc_Kouri_mny()->Item(i)) + '/' +
                        slip.Etc_Nebiki_mny()->Item(i).ToString() + '/' + slip.Etc_Qty()->Item(i).ToString();
        QCOMPARE(seen, (QStringList{"P1/04/1//500/0/1", "P2/04/1//300/0/1", "CASE/09/0/920/1050/50/0",
                                    "P4/04/1//100/0/1", "/04/2//100/0/1"}));
        QCOMPARE(slip.Etc_Goods_nm()->Item(2), QString(12, QChar(0x5186)));
        QCOMPARE(msgs.Count(), 0);

        // The first right lens alone: G 10001, U 5000, remainder 1 off the
        // discount; its name cut to 24 bytes; tint 12.
        cn.Execute("DELETE FROM RTRANM WHERE TM_UNIQ_KEY = 7 AND TM_LINE_NO > 5");
        QCOMPARE(slip.GetCmIF("012", "00", "S7"), qint16(0));
        QCOMPARE(slip.LnzR_Goods_nm(), QString(12, QChar(0x5186)));
        QCOMPARE(slip.LnzR_Kouri_mny(), Yen(5000));
        QCOMPARE(slip.LnzR_Qty(), Yen(2));
        QCOMPARE(slip.LnzR_Nebiki_mny(), Yen(200));
        QCOMPARE(slip.LnzR_SenSyoku_cd(), QStringLiteral("12"));
        QCOMPARE(slip.LnzL_Goods_nm(), QString());
        QCOMPARE(slip.RL_Kubun(), QString());
    }

    // Which header is read, and what the answer is without one.
    void summaryHeaders_data() { ShopTest::addEngineRows(); }
    void summaryHeaders()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "02", 1, "A", {{"09", "01", "", "注文", 1, 100}});
        cn.Execute("UPDATE RTRANH SET TH_FREE1_STR = 'order' WHERE TH_UNIQ_KEY = 1");
        Slip(cn, "01", 2, "A", {{"09", "01", "", "売上", 1, 100}}, false);
        Slip(cn, "05", 3, "R", {});
        Slip(cn, "01", 4, "N", {}, false);  // no customer row
        Slip(cn, "01", 5, "K", {}, true, "9");  // goods kind unknown
        Slip(cn, "02", 6, "B", {});
        SubLinkLib::SubLinkC1 slip;
        QCOMPARE(slip.GetCmIF("012", "00", "A"), qint16(0));
        QCOMPARE(slip.Free1_Str(), QStringLiteral("メモ"));  // the sale, not the order
        QCOMPARE(slip.Etc_Goods_nm()->Item(1), QStringLiteral("売上"));
        QCOMPARE(slip.GetCmIF("012", "00", "B"), qint16(0));
        QCOMPARE(slip.Etc_Goods_nm()->Count(), 0);
        QCOMPARE(slip.GetCmIF("012", "00", "R"), qint16(1));
        QCOMPARE(slip.GetCmIF("012", "00", "K"), qint16(1));
        QCOMPARE(slip.GetCmIF("012", "00", "N"), qint16(-1));
        QCOMPARE(slip.Kanji_name(), QString());
        QCOMPARE(slip.GetCmIF("012", "00", "A' OR '1'='1"), qint16(1));
        QCOMPARE(msgs.Count(), 0);

        ShopTest::TestSettings other(db->connectionString(), db->connectionString(), "3", "000001", "012");
        SubLinkLib::SubLinkC1 noArea;
        QCOMPARE(noArea.Connect_Status(), qint16(-1));
        QCOMPARE(noArea.GetCmIF("012", "00", "A"), qint16(-1));
        QCOMPARE(msgs.Count(), 0);
    }

    // Names keep the full-width blank: only the ASCII blank is trimmed
    // from the processing and other-goods names.
    void summaryTrimsBlanksOnly_data() { ShopTest::addEngineRows(); }
    void summaryTrimsBlanksOnly()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 7, "S7",
             {{"02", "01", "LENS", "レンズ", 1, 1000},
              {"04", "01", "P1", " 面取り　 ", 1, 500},
              {"09", "01", "CASE", "ケース　", 1, 1000}});
        SubLinkLib::SubLinkC1 slip;
        QCOMPARE(slip.GetCmIF("012", "00", "S7"), qint16(0));
        QCOMPARE(slip.LnzR_Kakou()->Item(1), QStringLiteral("面取り　"));
        QCOMPARE(slip.Etc_Goods_nm()->Item(1), QStringLiteral("面取り　"));
        QCOMPARE(slip.Etc_Goods_nm()->Item(2), QStringLiteral("ケース　"));
        QCOMPARE(msgs.Count(), 0);
    }

    // The remainder the unit price leaves is rounded half to even before
    // it comes off the discount (discounts 100 + 101).
    void summaryRemainder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sell");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<double>("unit");
        QTest::addColumn<Currency>("discount");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":R 1.5")) << e << "9800.5" << qint64(2) << 5000.0 << Yen(199);
            QTest::newRow(qPrintable(e + ":R 2.5")) << e << "9803.5" << qint64(3) << 3334.0 << Yen(199);
            QTest::newRow(qPrintable(e + ":R 0.5")) << e << "9801.5" << qint64(2) << 5001.0 << Yen(201);
            QTest::newRow(qPrintable(e + ":R -1.5")) << e << "-10202.5" << qint64(2) << -5000.0 << Yen(203);
        }
    }
    void summaryRemainder()
    {
        SHOP_TEST_DB(db);
        QFETCH(QString, sell);
        QFETCH(qint64, qty);
        QFETCH(double, unit);
        QFETCH(Currency, discount);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 7, "S7", {{"02", "01", "LENS", "レンズ", qty, 0, 100, 101}, {"09", "01", "", "他", qty, 0, 100, 101}});
        cn.Execute(QStringLiteral("UPDATE RTRANM SET TM_SELL_MNY = ") + Ado::Sql::Number(sell));
        SubLinkLib::SubLinkC1 slip;
        QCOMPARE(slip.GetCmIF("012", "00", "S7"), qint16(0));
        QCOMPARE(slip.Etc_Kouri_mny()->Item(1), unit);
        QCOMPARE(slip.Etc_Nebiki_mny()->Item(1), discount);
        QCOMPARE(slip.LnzR_Kouri_mny(), Currency::FromDouble(unit));
        QCOMPARE(slip.LnzR_Nebiki_mny(), discount);
        QCOMPARE(msgs.Count(), 0);
    }

    // A failure anywhere in the read, a value that does not convert or a
    // goods reader that cannot be made, ends it with message 51204 and -1;
    // what was read before stays. The goods reader is made before the
    // processing lines are walked.
    void summaryReadFailures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("kakou");   // processing names read before the failure
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":material 99999")) << e << "material" << 1;
            QTest::newRow(qPrintable(e + ":remainder 32767.5")) << e << "remainder" << 1;
            QTest::newRow(qPrintable(e + ":goods reader fails")) << e << "failing" << 0;
            QTest::newRow(qPrintable(e + ":goods reader not made")) << e << "nothing" << 0;
        }
    }
    void summaryReadFailures()
    {
        SHOP_TEST_DB(db);
        QFETCH(QString, what);
        QFETCH(int, kakou);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        Platform::ScriptedMessageService msgs;
        Slip(cn, "01", 7, "S7",
             {{"02", "01", "LENS", "レンズ", what == "remainder" ? 40000 : 1, 0},
              {"04", "01", "P1", "面取り", 1, 500}});
        if (what == "material")
            cn.Execute("UPDATE MGOODS SET MATERIAL_CD = 99999 WHERE GOODS_CD = 'LENS'");
        if (what == "remainder")
            cn.Execute(QStringLiteral("UPDATE RTRANM SET TM_SELL_MNY = ") + Ado::Sql::Number(QStringLiteral("32767.5")) +
                       QStringLiteral(" WHERE TM_LINE_NO = 1"));
        std::shared_ptr<void> unmade;
        if (what == "failing" || what == "nothing")
            unmade = ShopTest::Unmakeable<Outside::MasterLibC1>(
                Outside::kMasterLibC1, what == "failing" ? QStringLiteral("オブジェクトを作成できません。") : QString());
        SubLinkLib::SubLinkC1 slip;
        QCOMPARE(slip.GetCmIF("012", "00", "S7"), qint16(-1));
        QCOMPARE(msgs.Codes(), QStringList{"51204"});
        QVERIFY2(msgs.Last().text.contains(QStringLiteral("SubLinkC1.GetCmIF")), qPrintable(msgs.Last().text));
        QCOMPARE(slip.LnzR_Goods_nm(), QStringLiteral("レンズ"));
        QCOMPARE(slip.LnzR_Kakou()->Count(), kakou);
        QCOMPARE(slip.Etc_Goods_nm()->Count(), kakou);
    }

private:
    std::optional<Common::ClockOverride> m_clock;
};

QTEST_GUILESS_MAIN(tst_SubLink)
#include "tst_sublink.moc"
