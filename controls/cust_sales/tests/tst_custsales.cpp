// The sales detail control driven with keys as a clerk drives it: a
// purchase record shown, lines typed, edited, deleted and left half typed,
// and the record taken back out; both goods-code layouts, the category
// checks of each sale kind, the key rules and reference mode.
#include "CustSalesHost.h"

#include "FlexGrid.h"
#include "ComError.h"
#include "InputFieldU2.h"
#include "Factory.h"
#include "MasterLib.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "SysCommon.h"
#include "Twips.h"
#include "Sjis.h"
#include "Unmakeable.h"
#include "UnreadableParameters.h"
#include "Variscite.h"

#include <QApplication>

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace CustSalesTest;
using Platform::Testing::FormDriver;

namespace {

// The eyeglass purchases of one customer: record 1 without lines, record 2
// with a frame and a right lens carrying a discount.
std::shared_ptr<CustStoreC10> Purchases()
{
    auto sales = std::make_shared<CustStoreC10>();
    sales->Add(QStringLiteral("001"), QStringLiteral("9001"), 1, 1, QStringLiteral("2026/01/10"));
    auto r = sales->Add(QStringLiteral("001"), QStringLiteral("9001"), 1, 2, QStringLiteral("2026/02/10"));
    r->URIAGE()->Add("1", "チタンフレーム", "1000000000011", "1", "30000", "30000", "", "M1", 0);
    auto lens = r->URIAGE()->Add("2", "非球面レンズ", "2000000000017", "1", "12000", "12000", "3", "", 1);
    lens->setNEBIKI("2000");
    lens->setChangeDataFLG(false);
    return sales;
}

void Load(CustSalesU1& ctl, int saleKind)
{
    Platform::PropertyBag bag;
    bag.Set(QStringLiteral("SaleKind"), saleKind);
    bag.Set(QStringLiteral("Rows"), 0);
    ctl.ReadProperties(bag);
}

QStringList RowOf(const CustSalesU1& ctl, int row)
{
    auto* grid = ctl.findChild<Platform::FlexGrid*>(QStringLiteral("grd_Meisai"));
    QStringList cells;
    for (int c = 0; c < grid->Cols(); ++c)
        cells << grid->TextMatrix(row, c);
    return cells;
}

QStringList LineOf(const CustStoreLib::CustStoreC13& l)
{
    return {l.GOODS_KBN(), l.GOODS_NM(), l.GOODS_CD(), QString::number(l.RL_KBN()), l.QTY(), l.TANKA(), l.AMT(),
            l.NEBIKI(),    l.BUNRUI(),   l.MAKER(),    l.ChangeDataFLG() ? "changed" : "-"};
}

} // namespace

class tst_CustSales : public QObject {
    Q_OBJECT

private slots:
    void init() { m_msgs = std::make_unique<Platform::ScriptedMessageService>(); }
    void cleanup() { m_msgs.reset(); }

    // A clerk adds a line with a goods code from the master, corrects the
    // price of another line, deletes one, and leaves a half-typed line by
    // moving to the host's next field; the record then holds the grid's
    // lines, and only the change in their number flags it.
    void clerkEditsTheLines_data()
    {
        QTest::addColumn<QString>("parm4150");
        QTest::addColumn<QString>("goodsCode");
        QTest::addColumn<QString>("goodsName");
        QTest::addColumn<int>("nameLeft");
        QTest::newRow("13-digit codes") << "1" << "2000000000017" << "非球面レンズ １．６０ 単" << 4065;
        QTest::newRow("12-digit codes") << "2" << "200000000003" << "累進レンズ 遠近" << 3940;
    }
    void clerkEditsTheLines()
    {
        QFETCH(QString, parm4150);
        QFETCH(QString, goodsCode);
        QFETCH(QString, goodsName);
        QFETCH(int, nameLeft);
        Shop shop;
        shop.parm(4150, parm4150);
        shop.goods("200000000003", "002", "累進レンズ", "遠近", "", 12000);
        Host host;
        CustSalesU1& ctl = *host.ctl;
        QSignalSpy added(&ctl, &CustSalesU1::AddRow);
        QSignalSpy sansyo(&ctl, &CustSalesU1::SansyoEnable);
        FormDriver d(&host);
        auto* code = d.child<QLineEdit>("txt_Goods_CD");
        QCOMPARE(code->property("MaxLength").toInt(), goodsCode.size());
        QCOMPARE(d.child("txt_Goods_NM")->x(), Platform::TwipsToPixels(nameLeft));

        const auto sales = Purchases();
        ctl.setSaleObject(sales);
        Load(ctl, 1);
        ctl.setHistoryNo(2);
        QCOMPARE(ctl.CurrentPage(), 2);
        QCOMPARE(ctl.PutData(), 0);
        QCOMPARE(ctl.Rows(), 2);
        QCOMPARE(RowOf(ctl, 1), QStringList({"002", "眼鏡レンズ", "2000000000017", "非球面レンズ", "1", "Ｒ", "1",
                                             "\\12,000", "\\12,000", "\\2,000", "003", ""}));
        QCOMPARE(ctl.KingakuSum(), "\\42,000");
        QCOMPARE(ctl.NebikiSum(), "\\2,000");
        QCOMPARE(ctl.Nebikigo(), "\\40,000");

        QVERIFY(d.hasFocus("txt_Goods_KBN"));   // the first editor takes the focus
        QCOMPARE(sansyo.count(), 1);
        d.type("2");
        enter(d);
        QCOMPARE(d.text("txt_Goods_KBN"), "002");
        QCOMPARE(d.text("lbl_Goods_KBN"), "眼鏡レンズ");
        QVERIFY(d.hasFocus("txt_Goods_CD"));
        QCOMPARE(sansyo.count(), 2);   // the lens has a goods list
        d.type(goodsCode);
        enter(d);
        QCOMPARE(d.text("txt_Goods_NM"), goodsName);
        QVERIFY(d.hasFocus("txt_Goods_NM"));
        enter(d);
        QVERIFY(d.hasFocus("cmb_RL"));   // lenses are sold per eye
        d.key(Qt::Key_Down);
        QCOMPARE(d.child<QComboBox>("cmb_RL")->currentIndex(), 0);
        enter(d);
        QCOMPARE(d.text("txt_Suuryo"), "2");
        QVERIFY(d.hasFocus("ocx_Tanka"));
        enter(d);
        QCOMPARE(amount(d), Common::Currency::FromInteger(24000));
        QVERIFY(d.hasFocus("ocx_Kingaku"));
        enter(d);
        QVERIFY(d.hasFocus("ocx_Nebiki"));
        d.type("1000");
        enter(d);
        QVERIFY(d.hasFocus("txt_Class"));
        d.type("7");
        enter(d);
        QCOMPARE(d.text("txt_Class"), "007");
        d.type("AB");
        enter(d);
        QCOMPARE(added.count(), 1);
        QVERIFY(d.hasFocus("txt_Goods_KBN"));
        QCOMPARE(d.text("txt_Goods_KBN"), "");
        QCOMPARE(ctl.Rows(), 3);
        QCOMPARE(RowOf(ctl, 2), QStringList({"002", "眼鏡レンズ", goodsCode, goodsName, "0", "両", "2", "\\12,000",
                                             "\\24,000", "\\1,000", "007", "AB"}));
        QCOMPARE(ctl.KingakuSum(), "\\66,000");
        QCOMPARE(ctl.Nebikigo(), "\\63,000");

        // Down from the empty editors to the grid; the host's delete key
        // removes the frame line.
        QSignalSpy deleteOn(&ctl, &CustSalesU1::LineDeleteEnable);
        d.key(Qt::Key_Down);
        QVERIFY(d.hasFocus("grd_Meisai"));
        QCOMPARE(deleteOn.count(), 1);
        QCOMPARE(ctl.LineNo(), 3);
        d.key(Qt::Key_Up);
        d.key(Qt::Key_Up);
        QCOMPARE(ctl.LineNo(), 1);
        QCOMPARE(ctl.DeleteLine(), 0);
        QCOMPARE(ctl.Rows(), 2);
        QCOMPARE(ctl.KingakuSum(), "\\36,000");
        QCOMPARE(ctl.NebikiSum(), "\\3,000");

        // Enter on the lens line edits it; the locked R/L choice is skipped.
        QCOMPARE(ctl.LineNo(), 1);
        enter(d);
        QVERIFY(d.hasFocus("txt_Goods_KBN"));
        QCOMPARE(d.text("txt_Goods_CD"), "2000000000017");
        QVERIFY(!d.child("fra_RL")->isEnabled());
        d.tab();
        QVERIFY(d.child("fra_RL")->isEnabled());   // freed again: a lens is sold per eye
        d.tab();
        d.tab();
        QVERIFY(d.hasFocus("cmb_RL"));
        QCOMPARE(d.text("cmb_RL"), "Ｒ");
        d.tab();
        QVERIFY(d.hasFocus("txt_Suuryo"));
        d.type("3");
        enter(d);
        QCOMPARE(amount(d), Common::Currency::FromInteger(36000));
        d.type("15000");
        enter(d);
        QCOMPARE(amount(d), Common::Currency::FromInteger(45000));
        enter(d);
        enter(d);
        enter(d);
        QVERIFY(d.hasFocus("txt_Maker"));
        enter(d);
        QCOMPARE(added.count(), 1);   // overwritten, not added
        QCOMPARE(ctl.Rows(), 2);
        QCOMPARE(RowOf(ctl, 0).mid(6, 4), QStringList({"3", "\\15,000", "\\45,000", "\\2,000"}));

        // A half-typed line goes into the grid when the clerk leaves.
        d.type("5");
        enter(d);
        QCOMPARE(d.text("lbl_Goods_KBN"), "サングラス");
        d.focus("txtHost");
        QCOMPARE(ctl.Rows(), 3);
        QCOMPARE(added.count(), 2);
        QCOMPARE(RowOf(ctl, 2).mid(0, 6), QStringList({"005", "サングラス", "", "", "-1", ""}));

        QCOMPARE(ctl.GetData(), 0);
        const auto lines = sales->Item(2)->URIAGE();
        QCOMPARE(lines->Count(), 3);
        QCOMPARE(LineOf(*lines->Item(1)), QStringList({"002", "非球面レンズ", "2000000000017", "1", "3", "15,000",
                                                       "45,000", "2,000", "003", "", "-"}));
        QCOMPARE(LineOf(*lines->Item(2)), QStringList({"002", goodsName, goodsCode, "3", "2", "12,000", "24,000",
                                                       "1,000", "007", "AB", "-"}));
        QCOMPARE(LineOf(*lines->Item(3)), QStringList({"005", "", "", "0", "", "", "", "", "", "", "changed"}));
        QVERIFY(sales->Item(2)->ChangeDataFLG());
        QCOMPARE(sales->Item(1)->URIAGE()->Count(), 0);
        QCOMPARE(m_msgs->Count(), 0);
    }

    // Reference mode: the lines are shown, nothing can be typed, the grid
    // offers no line key and Enter on it edits nothing; taking the record
    // back out changes nothing.
    void referenceModeChangesNothing()
    {
        Shop shop;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        const auto sales = Purchases();
        ctl.setSaleObject(sales);
        Load(ctl, 1);
        ctl.setModeSansyo(true);
        ctl.setHistoryNo(2);
        QCOMPARE(ctl.PutData(), 0);
        for (const char* name : {"txt_Goods_KBN", "txt_Goods_CD", "txt_Goods_NM", "fra_RL", "txt_Suuryo",
                                 "ocx_Tanka", "ocx_Kingaku", "ocx_Nebiki", "txt_Class", "txt_Maker"})
            QVERIFY2(!d.child(name)->isEnabled(), name);

        QSignalSpy addOn(&ctl, &CustSalesU1::LineAddEnable);
        QSignalSpy deleteOn(&ctl, &CustSalesU1::LineDeleteEnable);
        QSignalSpy deleteOff(&ctl, &CustSalesU1::LineDeleteDisable);
        QSignalSpy editOn(&ctl, &CustSalesU1::LineEditEnable);
        d.focus("grd_Meisai");
        QCOMPARE(addOn.count() + deleteOn.count() + deleteOff.count() + editOn.count(), 0);
        enter(d);
        QVERIFY(d.hasFocus("grd_Meisai"));
        QCOMPARE(d.text("txt_Goods_KBN"), "");
        d.focus("txtHost");
        ctl.Kakutei();
        QCOMPARE(ctl.GetData(), 0);
        const auto lines = sales->Item(2)->URIAGE();
        QCOMPARE(lines->Count(), 2);
        QCOMPARE(LineOf(*lines->Item(2)), QStringList({"002", "非球面レンズ", "2000000000017", "1", "1", "12,000",
                                                       "12,000", "2,000", "003", "", "-"}));
        QVERIFY(!sales->Item(2)->ChangeDataFLG());

        // An empty record: the grid says there is nothing to delete.
        ctl.setHistoryNo(1);
        QCOMPARE(ctl.PutData(), 0);
        d.focus("grd_Meisai");
        QCOMPARE(deleteOff.count(), 2);   // once on leaving, once for the empty grid
        QCOMPARE(addOn.count(), 0);
    }

    // The category editor accepts what the history's sale kind sells and
    // refuses the others with their message, keeping the focus; a category
    // sold per eye frees the R/L choice.
    void categoryCheck_data()
    {
        QTest::addColumn<int>("saleKind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rlFree");
        QTest::newRow("lens in eyeglasses") << 1 << "2" << "" << "眼鏡レンズ" << true;
        QTest::newRow("frame in eyeglasses") << 1 << "1" << "" << "フレーム" << false;
        QTest::newRow("contact lens in eyeglasses") << 1 << "3" << "20058" << "" << false;
        QTest::newRow("hearing aid in eyeglasses") << 1 << "4" << "20089" << "" << false;
        QTest::newRow("frame in contact lenses") << 2 << "1" << "20059" << "" << false;
        QTest::newRow("care goods in other goods") << 3 << "6" << "20058" << "" << false;
        QTest::newRow("hearing aid in other goods") << 3 << "4" << "20089" << "" << false;
        QTest::newRow("hearing aid in hearing aids") << 4 << "4" << "" << "補聴器" << true;
        QTest::newRow("lens in hearing aids") << 4 << "2" << "20059" << "" << false;
        QTest::newRow("sunglasses anywhere") << 2 << "5" << "" << "サングラス" << false;
        QTest::newRow("unknown category") << 1 << "99" << "21078" << "" << false;
        QTest::newRow("empty category") << 1 << "" << "" << "" << false;
    }
    void categoryCheck()
    {
        QFETCH(int, saleKind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, name);
        QFETCH(bool, rlFree);
        Shop shop;
        shop.parm(1150, "1");
        shop.parm(1121, "004");
        Host host;
        FormDriver d(&host);
        Load(*host.ctl, saleKind);
        d.focus("txt_Goods_KBN");
        d.type(typed);
        enter(d);
        QCOMPARE(m_msgs->Codes(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(m_msgs->Last().title, "CustSalesU1");
        QCOMPARE(d.text("lbl_Goods_KBN"), name);
        if (message.isEmpty()) {
            QVERIFY(d.hasFocus("txt_Goods_CD"));
            QCOMPARE(d.child("fra_RL")->isEnabled(), rlFree);
        } else {
            QVERIFY(d.hasFocus("txt_Goods_KBN"));
            QCOMPARE(d.child<QLineEdit>("txt_Goods_KBN")->selectedText(), d.text("txt_Goods_KBN"));
        }
    }

    // The rules of single keys: the amount's cap, the goods name's byte
    // limit, digits only in the code, Down kept while a line is typed, Page
    // Up and Down for the host from the number editors only, the R/L Enter
    // without a choice, a discount alone is no line, and deleting the last
    // lines.
    void keyRules()
    {
        Shop shop;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        QSignalSpy page(&ctl, &CustSalesU1::PageUpDown);
        QSignalSpy deleteOff(&ctl, &CustSalesU1::LineDeleteDisable);

        d.focus("txt_Goods_CD");
        d.type("12a3");
        QCOMPARE(d.text("txt_Goods_CD"), "123");
        d.key(Qt::Key_PageUp);
        QCOMPARE(page.count(), 0);
        d.focus("txt_Goods_NM");
        d.type("ABCDEFGHIJKLMNOPQRSTUVW");   // 23 bytes
        d.type("漢");
        QCOMPARE(d.text("txt_Goods_NM"), "ABCDEFGHIJKLMNOPQRSTUVW");
        d.type("ｱ");                         // half-width: one byte
        QCOMPARE(d.text("txt_Goods_NM"), "ABCDEFGHIJKLMNOPQRSTUVWｱ");
        d.key(Qt::Key_Down);
        QVERIFY(d.hasFocus("txt_Goods_NM"));
        enter(d);
        QVERIFY(d.hasFocus("cmb_RL") || d.hasFocus("txt_Suuryo"));
        QCOMPARE(ctl.AddLine(), 0);
        QCOMPARE(d.text("txt_Goods_NM"), "");

        d.focus("txt_Suuryo");
        d.type("9999");
        QCOMPARE(d.text("txt_Suuryo"), "999");
        d.key(Qt::Key_PageDown);
        QCOMPARE(page.count(), 1);
        enter(d);
        QVERIFY(d.hasFocus("ocx_Tanka"));
        d.type("99999999");
        enter(d);
        QCOMPARE(d.text("ocx_Kingaku"), "9,999,999,999");
        // Enter on the amount keeps what was typed there.
        d.type("5");
        enter(d);
        QCOMPARE(d.text("ocx_Kingaku"), "5");

        // The R/L choice: Delete clears it, Enter without one goes to the
        // quantity, a typed letter chooses nothing.
        ctl.AddLine();
        d.focus("txt_Goods_NM");   // the empty category has locked the choice
        QVERIFY(!d.child("fra_RL")->isEnabled());
        d.child("fra_RL")->setEnabled(true);
        d.focus("cmb_RL");
        d.key(Qt::Key_Down);
        d.key(Qt::Key_Delete);
        d.type("r");
        QCOMPARE(d.child<QComboBox>("cmb_RL")->currentIndex(), -1);
        enter(d);
        QVERIFY(d.hasFocus("txt_Suuryo"));
        QCOMPARE(d.text("txt_Suuryo"), "");

        // A discount alone commits nothing, by Kakutei or by leaving.
        d.focus("ocx_Nebiki");
        d.type("500");
        ctl.Kakutei();
        d.focus("txtHost");
        QCOMPARE(ctl.Rows(), 0);
        // Enter on the maker without input leaves the editor row.
        ctl.AddLine();
        d.focus("txt_Maker");
        enter(d);
        QVERIFY(d.hasFocus("txtHost"));

        // Deleting from an empty grid is reported; the last row's delete
        // tells the host there is nothing left.
        QCOMPARE(ctl.DeleteLine(), -1);
        QCOMPARE(m_msgs->Last().title, "CustSalesU1.prs_DeleteLine");
        // Edit on an empty grid fails to the host; the line typed after it
        // is still added, not lost.
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, ctl.Edit());
        QSignalSpy added(&ctl, &CustSalesU1::AddRow);
        d.focus("txt_Suuryo");
        d.type("1");
        ctl.Kakutei();
        QCOMPARE(added.count(), 1);
        QCOMPARE(ctl.Rows(), 1);
        QCOMPARE(RowOf(ctl, 0).at(6), "1");
        const int before = deleteOff.count();
        QCOMPARE(ctl.DeleteLine(), 0);
        QCOMPARE(ctl.Rows(), 0);
        QCOMPARE(deleteOff.count(), before + 1);
        QCOMPARE(ctl.KingakuSum(), "");
    }

    // With zero fill on, a short goods code is filled to the layout's
    // length; an item without stock management takes name and price from
    // the shop's stock.
    void zeroFilledCodeFromStock()
    {
        Shop shop;
        shop.parm(4150, "1");
        shop.parm(4280, "1");
        shop.goods("0000000000123", "010", "遠近加工", "", "特注", 3500);
        shop.stock("0000000000123", 2);
        Host host;
        FormDriver d(&host);
        Load(*host.ctl, 3);
        d.focus("txt_Goods_KBN");
        d.type("10");
        enter(d);
        QCOMPARE(d.text("lbl_Goods_KBN"), "加工");
        d.type("123");
        enter(d);
        QCOMPARE(d.text("txt_Goods_CD"), "0000000000123");
        QCOMPARE(d.text("txt_Goods_NM"), "遠近加工 特注");
        QCOMPARE(host.ctl->findChild<InputFieldCtl::InputFieldU2*>("ocx_Tanka")->curValue(),
                 Common::Currency::FromInteger(3500));
        QCOMPARE(m_msgs->Count(), 0);
    }

    // The goods name of a typed code, from the goods master or from stock:
    // the name, a blank and the style name (SIYO_NM), a blank and the detail (SYOUSAI_NM), each
    // only when there is one, without trailing blanks, cut to 24 bytes.
    void goodsNameBuiltFromItsParts_data()
    {
        QTest::addColumn<QString>("item");   // 005 from the goods master, 010 from stock
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        for (const char* item : {"005", "010"}) {
            const QString from = QLatin1String(item) == QLatin1String("005") ? "master: " : "stock: ";
            QTest::newRow(qPrintable(from + "plain name")) << item << "偏光サングラス" << "" << "" << "偏光サングラス";
            QTest::newRow(qPrintable(from + "blank parts")) << item << "偏光サングラス" << "  " << "  " << "偏光サングラス";
            QTest::newRow(qPrintable(from + "all parts")) << item << "偏光" << "ブラウン" << "大" << "偏光 ブラウン 大";
            QTest::newRow(qPrintable(from + "detail only")) << item << "偏光" << "" << "大" << "偏光 大";
            QTest::newRow(qPrintable(from + "24 bytes")) << item << "ABCDEFGHIJKL" << "MNOPQRSTUVW" << ""
                                                          << "ABCDEFGHIJKL MNOPQRSTUVW";
            QTest::newRow(qPrintable(from + "cut at 24 bytes")) << item << "偏光サングラス" << "ﾌﾞﾗｳﾝﾚﾝｽﾞｶﾗｰ" << "大"
                                                                 << "偏光サングラス ﾌﾞﾗｳﾝﾚﾝｽﾞ";
        }
    }
    void goodsNameBuiltFromItsParts()
    {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(QString, spec);
        QFETCH(QString, detail);
        QFETCH(QString, shown);
        Shop shop;
        shop.parm(4150, "1");
        const QString code = "4900000000105";
        shop.goods(code, item, name, spec, detail, 8800);
        if (item == "010")
            shop.stock(code, 1);
        Host host;
        FormDriver d(&host);
        Load(*host.ctl, 3);
        d.focus("txt_Goods_KBN");
        d.type(item);
        enter(d);
        QVERIFY(d.hasFocus("txt_Goods_CD"));
        d.type(code);
        enter(d);
        QCOMPARE(d.text("txt_Goods_NM"), shown);
        QVERIFY(Common::LenB(d.text("txt_Goods_NM")) <= 24);
        QCOMPARE(host.ctl->findChild<InputFieldCtl::InputFieldU2*>("ocx_Tanka")->curValue(),
                 Common::Currency::FromInteger(8800));
        QCOMPARE(m_msgs->Count(), 0);
    }

    // An error inside the look-up key or the goods name fill shows the
    // error's number and description, OK only, titled with the procedure;
    // the look-up answers 1 with the editor's text selected, the fill leaves
    // name and price as they were.
    void errorBoxesOfTheLookUps_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("look-up") << "CustSalesU1.SansyoList";
        QTest::newRow("goods name") << "CustSalesU1.pus_GetGoodsName";
    }
    void errorBoxesOfTheLookUps()
    {
        QFETCH(QString, where);
        struct BrokenItems : Outside::MasterLibC5 {
            int GetMITEMCD_List() override
            {
                throw Platform::ComError(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
            }
        };
        struct BrokenStock : Outside::VarisciteC1 {
            int GetIZAIKO_GOODS(const QString&) override
            {
                throw Platform::ComError(-2147467259, QStringLiteral("接続が切断されました。"));
            }
        };
        Shop shop;
        shop.parm(4150, "1");
        Outside::ScopedRegistration<Outside::MasterLibC5> items(
            QStringLiteral("MasterLib.MasterLibC5"), [] { return std::make_shared<BrokenItems>(); });
        Outside::ScopedRegistration<Outside::VarisciteC1> stock(
            QStringLiteral("Variscite.VarisciteC1"), [] { return std::make_shared<BrokenStock>(); });
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        Load(ctl, 3);
        d.focus("txt_Goods_KBN");
        QString text;
        if (where == "CustSalesU1.SansyoList") {
            d.type("5");
            QCOMPARE(ctl.SansyoList(), 1);
            text = "5 : プロシージャの呼び出し、または引数が不正です。";
            QVERIFY(d.hasFocus("txt_Goods_KBN"));
            QCOMPARE(d.child<QLineEdit>("txt_Goods_KBN")->selectedText(), "5");
        } else {
            d.type("10");
            enter(d);
            QCOMPARE(d.text("lbl_Goods_KBN"), "加工");
            d.type("4900000000105");
            enter(d);
            text = "-2147467259 : 接続が切断されました。";
            QCOMPARE(d.text("txt_Goods_CD"), "4900000000105");
            QCOMPARE(d.text("txt_Goods_NM"), QString());
            QCOMPARE(host.ctl->findChild<InputFieldCtl::InputFieldU2*>("ocx_Tanka")->curValue(),
                     Common::Currency());
        }
        QCOMPARE(m_msgs->Count(), 1);
        QCOMPARE(m_msgs->Last().title, where);
        QCOMPARE(m_msgs->Last().text, text);
        QCOMPARE(m_msgs->Last().buttons, int(Platform::vbOKOnly));
        QCOMPARE(m_msgs->Last().code, QString());
    }

    // The record is picked by history number (the last of equal numbers);
    // a number no record has shows a fresh empty grid; deleting every row
    // and taking the record out leaves it without lines and unflagged; a
    // record removed without a collection is an error, not a crash.
    void bindingAndTakingBack()
    {
        Shop shop;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        QCOMPARE(ctl.GetData(), 0);   // nothing bound: nothing done
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, [&] { ctl.setCurrentPage(1); ctl.Remove(); }());
        QCOMPARE(ctl.PutData(), -1);
        QCOMPARE(m_msgs->Last().title, "CustSalesU1.PutData");

        const auto sales = Purchases();
        auto again = sales->Add("001", "9001", 1, 3, "2026/03/01");
        again->setHISTORY_NO(2);   // a second record numbered 2
        again->URIAGE()->Add("5", "サングラス", "", "1", "5000", "5000", "", "", 0);
        ctl.setSaleObject(sales);
        Load(ctl, 1);
        ctl.setHistoryNo(2);
        QCOMPARE(ctl.CurrentPage(), 3);
        QCOMPARE(ctl.PutData(), 0);
        QCOMPARE(RowOf(ctl, 0).mid(0, 2), QStringList({"005", "サングラス"}));
        ctl.setHistoryNo(9);
        QCOMPARE(ctl.CurrentPage(), 0);
        QCOMPARE(ctl.PutData(), 0);
        QCOMPARE(ctl.Rows(), 0);
        QCOMPARE(ctl.KingakuSum(), "");

        ctl.setCurrentPage(2);
        QCOMPARE(ctl.PutData(), 0);
        QCOMPARE(ctl.DeleteLine(), 0);
        QCOMPARE(ctl.DeleteLine(), 0);
        QCOMPARE(ctl.GetData(), 0);
        QCOMPARE(sales->Item(2)->URIAGE()->Count(), 0);
        QVERIFY(!sales->Item(2)->ChangeDataFLG());
        QCOMPARE(ctl.Remove(), 0);
        QCOMPARE(sales->Count(), 2);
        QCOMPARE(sales->Item(2)->HISTORY_NO(), 2);   // the later record moved up
        QCOMPARE(ctl.CurrentPage(), 2);
    }

    // Each setter of a stored value marks it changed under the name it is
    // stored by; reading the stored values as the form loads marks nothing,
    // and the written bag holds what was set.
    void settersMarkStoredValuesChanged()
    {
        Shop shop;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        QSignalSpy changed(&ctl, &CustSalesU1::PropertyChanged);
        Platform::PropertyBag loaded;
        loaded.Set(QStringLiteral("SaleKind"), 2);
        loaded.Set(QStringLiteral("Rows"), 3);
        loaded.Set(QStringLiteral("BorderStyle"), 1);
        ctl.ReadProperties(loaded);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ctl.SaleKind(), 2);
        QCOMPARE(ctl.Rows(), 3);

        ctl.setBackColor(QColor(0xE0, 0xE0, 0xE0));
        ctl.setEnabled(false);
        ctl.setBackStyle(0);
        ctl.setBorderStyle(0);
        ctl.setSaleKind(3);
        ctl.setRows(0);
        QStringList names;
        for (const QList<QVariant>& call : changed)
            names << call.at(0).toString();
        QCOMPARE(names, QStringList({"BackColor", "Enabled", "BackStyle", "BorderStyle", "SaleKind", "Rows"}));
        // The record binding and the page are no stored values.
        ctl.setHistoryNo(1);
        ctl.setCurrentPage(0);
        QCOMPARE(changed.count(), 6);

        Platform::PropertyBag saved;
        ctl.WriteProperties(saved);
        QCOMPARE(saved.ReadProperty(QStringLiteral("Enabled"), true).toBool(), false);
        QCOMPARE(saved.ReadProperty(QStringLiteral("BackStyle"), 1).toInt(), 0);
        QCOMPARE(saved.ReadProperty(QStringLiteral("SaleKind"), 0).toInt(), 3);
        QVERIFY(!saved.Contains(QStringLiteral("BorderStyle")));
    }

    // The colour the history forms keep for the control (light grey) is
    // its surface's and the grid's area below the lines'; the lines stay
    // on the window background. A colour given while the program runs
    // colours the surface and every line, one the clerk adds as well; the
    // area below keeps the colour it had.
    void backColourOfSurfaceAndLines_data()
    {
        QTest::addColumn<QColor>("given");     // while running; invalid: none
        QTest::addColumn<QColor>("surface");
        QTest::addColumn<QColor>("below");
        QTest::addColumn<QColor>("lines");
        const QColor grey(0xE0, 0xE0, 0xE0);
        const QColor cream(255, 255, 192);
        const QColor window = QApplication::palette().color(QPalette::Base);
        QTest::newRow("kept by the form") << QColor() << grey << grey << window;
        QTest::newRow("given while running") << cream << cream << grey << cream;
    }
    void backColourOfSurfaceAndLines()
    {
        QFETCH(QColor, given);
        QFETCH(QColor, surface);
        QFETCH(QColor, below);
        QFETCH(QColor, lines);
        Shop shop;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        ctl.resize(ctl.width(), Platform::TwipsToPixels(3990));
        FormDriver d(&host);
        const auto sales = Purchases();
        ctl.setSaleObject(sales);
        Platform::PropertyBag kept;
        kept.Set(QStringLiteral("BackColor"), Platform::OleColor(0xE0E0E0));
        kept.Set(QStringLiteral("SaleKind"), 1);
        kept.Set(QStringLiteral("Rows"), 0);
        ctl.ReadProperties(kept);
        if (given.isValid())
            ctl.setBackColor(given);
        QCOMPARE(ctl.BackColor(), surface);
        ctl.setHistoryNo(2);
        QCOMPARE(ctl.PutData(), 0);
        // The clerk types a category and leaves the control: a third line.
        QVERIFY(d.hasFocus("txt_Goods_KBN"));
        d.type("5");
        enter(d);
        d.focus("txtHost");
        QCOMPARE(ctl.Rows(), 3);

        auto* grid = d.child<Platform::FlexGrid>("grd_Meisai");
        grid->setRow(0);  // the selection off the lines looked at
        const QImage area = grid->viewport()->grab().toImage();
        const auto at = [&](int row) {
            // Beyond the goods name's text, off the grid lines.
            const QPoint p(grid->columnViewportPosition(3) + grid->columnWidth(3) - 6,
                           grid->rowViewportPosition(row) + grid->rowHeight(row) / 2);
            return area.pixelColor(area.devicePixelRatio() * p);
        };
        QCOMPARE(at(1), lines);
        QCOMPARE(at(2), lines);   // the clerk's line
        const int end = grid->rowViewportPosition(2) + grid->rowHeight(2);
        QVERIFY(end + 4 < grid->viewport()->height());
        QCOMPARE(area.pixelColor(area.devicePixelRatio() * QPoint(5, end + 4)), below);
        const QImage control = ctl.grab().toImage();
        QCOMPARE(control.pixelColor(control.devicePixelRatio() * QPoint(3, ctl.height() - 3)), surface);
        QCOMPARE(m_msgs->Count(), 0);
    }

    // BackStyle 0 leaves the control's surface unpainted: the host shows
    // through beside the totals. 1 paints it in the control's colour again;
    // the setter and the stored value do the same.
    void backStyleShowsTheHostThrough_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QVariantList>("styles");   // in order; an invalid one: not stored
        QTest::addColumn<bool>("painted");
        QTest::newRow("set transparent") << false << QVariantList{0} << false;
        QTest::newRow("set opaque again") << false << QVariantList{0, 1} << true;
        QTest::newRow("stored transparent") << true << QVariantList{0} << false;
        QTest::newRow("stored opaque after transparent") << true << QVariantList{0, 1} << true;
        QTest::newRow("none stored after transparent") << true << QVariantList{0, QVariant()} << true;
    }
    void backStyleShowsTheHostThrough()
    {
        QFETCH(bool, stored);
        QFETCH(QVariantList, styles);
        QFETCH(bool, painted);
        Shop shop;
        Host host;
        const QColor hostColour(200, 40, 40);
        const QColor own(40, 160, 40);
        QPalette p = host.palette();
        p.setColor(QPalette::Window, hostColour);
        host.setPalette(p);
        host.setAutoFillBackground(true);
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        ctl.setBackColor(own);
        for (const QVariant& style : styles) {
            if (stored) {
                Platform::PropertyBag bag;
                bag.Set(QStringLiteral("BackColor"), own);
                if (style.isValid())
                    bag.Set(QStringLiteral("BackStyle"), style.toInt());
                ctl.ReadProperties(bag);
            } else {
                ctl.setBackStyle(qint16(style.toInt()));
            }
        }
        QCOMPARE(ctl.BackStyle(), painted ? 1 : 0);
        const QImage shown = host.grab().toImage();
        const QPoint corner = ctl.mapTo(&host, QPoint(3, ctl.height() - 3));
        QCOMPARE(shown.pixelColor(shown.devicePixelRatio() * corner), painted ? own : hostColour);
    }

    // The item lists come over a connection of the control's own. An area
    // of "1" or "2" whose connection string is missing fails that opening,
    // which is said in the database error box; another area, or none,
    // ends quietly. Either way no list is loaded, so the category check
    // then refuses nothing and a category sold per eye leaves the R/L
    // choice locked.
    void itemListsWithoutTheirConnection_data()
    {
        QTest::addColumn<QString>("area");     // empty: no such setting
        QTest::addColumn<QString>("emptied");  // the connection string taken away
        QTest::addColumn<bool>("box");
        QTest::newRow("shop terminal without its string") << "1" << "DBPARMC" << true;
        QTest::newRow("server without its string") << "2" << "DBPARMS" << true;
        QTest::newRow("shop terminal with an empty string") << "1" << "" << true;
        QTest::newRow("another area") << "3" << "" << false;
        QTest::newRow("no area") << "" << "" << false;
    }
    void itemListsWithoutTheirConnection()
    {
        QFETCH(QString, area);
        QFETCH(QString, emptied);
        QFETCH(bool, box);
        Shop shop;
        const QString cs = shop.db->connectionString();
        if (area.isEmpty())
            shop.settings->remove(QStringLiteral("area"));
        else
            shop.settings->set(QStringLiteral("area"), area);
        if (!emptied.isEmpty())
            shop.settings->remove(emptied);
        else if (box)
            shop.settings->set(QStringLiteral("DBPARMC"), QString());
        Host host;
        CustSalesU1& ctl = *host.ctl;
        if (box) {
            QCOMPARE(m_msgs->Codes(), QStringList{"11001"});
            QCOMPARE(m_msgs->Last().kind, "dberror");
            QCOMPARE(m_msgs->Last().source, "CustSalesU1.prs_GetITEM Function");
        } else {
            QCOMPARE(m_msgs->Count(), 0);
        }

        // The masters are read through the settings again from here on.
        shop.settings->set(QStringLiteral("area"), QStringLiteral("1"));
        shop.settings->set(QStringLiteral("DBPARMC"), cs);
        shop.settings->set(QStringLiteral("DBPARMS"), cs);
        const int shown = m_msgs->Count();
        FormDriver d(&host);
        Load(ctl, 1);
        d.focus("txt_Goods_KBN");
        d.type("3");   // contact lenses in an eyeglass history
        enter(d);
        QCOMPARE(m_msgs->Count(), shown);
        QVERIFY(d.hasFocus("txt_Goods_CD"));
        QVERIFY(!d.text("lbl_Goods_KBN").isEmpty());
        ctl.AddLine();
        d.type("2");   // lenses, sold per eye
        enter(d);
        QVERIFY(d.hasFocus("txt_Goods_CD"));
        QVERIFY(!d.child("fra_RL")->isEnabled());
    }

    // System parameter 2250 whose whole number is 1 paints the three totals
    // in the background's colour, so that they do not show; the whole
    // number rounds half to even. Any other value, text that is no number
    // and a missing parameter leave them in the text colour.
    void parameterHidesTheTotals_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("1") << true << "1" << true;
        QTest::newRow("1.2") << true << "1.2" << true;
        QTest::newRow("0.9") << true << "0.9" << true;
        QTest::newRow("1 with blanks") << true << " 1 " << true;
        QTest::newRow("1.5 rounds to 2") << true << "1.5" << false;
        QTest::newRow("0.5 rounds to 0") << true << "0.5" << false;
        QTest::newRow("2") << true << "2" << false;
        QTest::newRow("0") << true << "0" << false;
        QTest::newRow("-1") << true << "-1" << false;
        QTest::newRow("too large for a whole number") << true << "99999999999" << false;
        QTest::newRow("empty") << true << "" << false;
        QTest::newRow("text") << true << "一" << false;
        QTest::newRow("missing") << false << "" << false;
    }
    void parameterHidesTheTotals()
    {
        QFETCH(bool, stored);
        QFETCH(QString, value);
        QFETCH(bool, hidden);
        Shop shop;
        shop.parm(2250, value);
        if (!stored)
            shop.db->connection().Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = ") +
                                          Ado::Sql::Integer(2250));
        Host host;
        CustSalesU1& ctl = *host.ctl;
        QCOMPARE(m_msgs->Count(), 0);
        const auto sales = Purchases();
        ctl.setSaleObject(sales);
        Load(ctl, 1);
        ctl.setHistoryNo(2);
        QCOMPARE(ctl.PutData(), 0);
        const QColor expected =
            Platform::OleColor(hidden ? Platform::vbWindowBackground : Platform::vbWindowText);
        const QStringList totals{"\\40,000", "\\42,000", "\\2,000"};
        int i = 0;
        for (const char* name : {"lbl_Nebikigo", "lbl_KingakuSum", "lbl_NebikiSum"}) {
            auto* label = ctl.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(label, name);
            QCOMPARE(label->text(), totals[i++]);
            QCOMPARE(label->palette().color(QPalette::WindowText), expected);
            // What the clerk sees inside the frame, read from the control as
            // it is drawn where the label stands (a label's own grab paints
            // its background whatever stands under it): nothing but the
            // window background when hidden, the figures otherwise.
            const QRect at(label->mapTo(&ctl, QPoint(0, 0)), label->size());
            const QImage drawn = ctl.grab(at).toImage();
            const QColor ground = Platform::OleColor(Platform::vbWindowBackground);
            bool figures = false;
            for (int y = 3; y < drawn.height() - 3 && !figures; ++y)
                for (int x = 3; x < drawn.width() - 3 && !figures; ++x)
                    figures = drawn.pixelColor(x, y) != ground;
            QVERIFY2(figures != hidden, name);
        }
        shop.db->connection().Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = ") +
                                      Ado::Sql::Integer(2250));
    }

    // The parameters the item lists end with (2250) are made by their name:
    // when they cannot be made, or are made as nothing, the lists' box
    // names them and the totals keep the text colour.
    void parametersOfTheItemListsThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
        QTest::newRow("system parameters") << "オブジェクトを作成できません。";
        QTest::newRow("system parameters made nothing") << "";
    }
    void parametersOfTheItemListsThatCannotBeMade()
    {
        QFETCH(QString, cause);
        Shop shop;
        shop.parm(2250, QStringLiteral("1"));
        const QString progId = QStringLiteral("SysCommon.SysCommonC2");
        const QString cs = shop.db->connectionString();
        int made = 0;
        {
            // The control reads its layout parameters twice as it is made;
            // the item lists' reading is the third.
            Outside::ScopedRegistration<SysCommon::SysCommonC2> unmade(
                progId, [&]() -> std::shared_ptr<SysCommon::SysCommonC2> {
                    if (++made < 3) return std::make_shared<SysCommon::SysCommonC2>(cs);
                    if (cause.isEmpty()) return nullptr;
                    throw Platform::ComError(429, cause, progId);
                });
            Host host;
            QCOMPARE(made, 3);
            QCOMPARE(m_msgs->Codes(), QStringList{"11001"});
            QCOMPARE(m_msgs->Last().source, "CustSalesU1.prs_GetITEM Function");
            QVERIFY2(m_msgs->Last().text.contains(progId), qPrintable(m_msgs->Last().text));
            auto* label = host.ctl->findChild<QLabel*>(QStringLiteral("lbl_KingakuSum"));
            QVERIFY(label);
            QCOMPARE(label->palette().color(QPalette::WindowText), Platform::OleColor(Platform::vbWindowText));
        }
        shop.db->connection().Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = ") +
                                      Ado::Sql::Integer(2250));
    }

    // System parameters that cannot be read. As the control is made (the
    // layout's reading first, then the hearing aids') the error raises out
    // of the creation: no control, no box. The item lists' reading (2250)
    // shows the lists' box with the database's error, under the lists'
    // source, and the totals keep the text colour.
    void parametersThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("nth");   // the reading that fails
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + QStringLiteral(":layout"))) << e << 1;
            QTest::newRow(qPrintable(e + QStringLiteral(":hearing aids"))) << e << 2;
            QTest::newRow(qPrintable(e + QStringLiteral(":item lists"))) << e << 3;
        }
    }
    void parametersThatCannotBeRead()
    {
        QFETCH(QString, engine);
        QFETCH(int, nth);
        Shop shop(engine);
        if (!shop.db) QSKIP("SHOP_TEST_PG is not set");
        shop.parm(2250, QStringLiteral("1"));
        const auto dropParm = qScopeGuard([&] {
            shop.db->connection().Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = ") +
                                          Ado::Sql::Integer(2250));
        });
        const QString cs = shop.db->connectionString();
        int made = 0;
        Outside::ScopedRegistration<SysCommon::SysCommonC2> unreadable(
            QStringLiteral("SysCommon.SysCommonC2"), [&]() -> std::shared_ptr<SysCommon::SysCommonC2> {
                if (++made == nth) return std::make_shared<ShopTest::UnreadableParameters>(cs);
                return std::make_shared<SysCommon::SysCommonC2>(cs);
            });
        if (nth < 3) {
            const auto raised = ShopTest::Raised([] { Host host; });
            QVERIFY(raised);
            QVERIFY2(raised->Description().contains(QStringLiteral("GSYSPARM_GONE"), Qt::CaseInsensitive),
                     qPrintable(raised->Description()));
            QCOMPARE(made, nth);
            QCOMPARE(m_msgs->Count(), 0);
            return;
        }
        Host host;
        QCOMPARE(made, 3);
        QCOMPARE(m_msgs->Codes(), QStringList{"11001"});
        QCOMPARE(m_msgs->Last().kind, QStringLiteral("dberror"));
        QCOMPARE(m_msgs->Last().source, "CustSalesU1.prs_GetITEM Function");
        QVERIFY2(m_msgs->Last().text.contains(QStringLiteral("GSYSPARM_GONE"), Qt::CaseInsensitive),
                 qPrintable(m_msgs->Last().text));
        for (const char* name : {"lbl_Nebikigo", "lbl_KingakuSum", "lbl_NebikiSum"}) {
            auto* label = host.ctl->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(label, name);
            QCOMPARE(label->palette().color(QPalette::WindowText), Platform::OleColor(Platform::vbWindowText));
        }
    }

    // The components the control makes by their names as a running host
    // loads it: the system parameters twice (the layout, then the hearing
    // aids), the item-code master, the messages and the stock goods. One
    // that cannot be made (its creator fails, or makes nothing) stops the
    // load: the error reaches the host, named on the first line, no control
    // is made and no box shows.
    void componentsOfTheLoadThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<int>("nth");        // the creation of the name that fails
        QTest::addColumn<QString>("cause");  // empty: the creator makes nothing
        const QString cannot = QStringLiteral("オブジェクトを作成できません。");
        QTest::newRow("layout parameters") << "SysCommon.SysCommonC2" << 1 << cannot;
        QTest::newRow("hearing-aid parameters made nothing") << "SysCommon.SysCommonC2" << 2 << QString();
        QTest::newRow("item-code master") << "MasterLib.MasterLibC5" << 1 << cannot;
        QTest::newRow("messages made nothing") << "SysCommon.SysCommonC1" << 1 << QString();
        QTest::newRow("stock goods") << "Variscite.VarisciteC1" << 1 << cannot;
    }
    void componentsOfTheLoadThatCannotBeMade()
    {
        QFETCH(QString, progId);
        QFETCH(int, nth);
        QFETCH(QString, cause);
        Shop shop;
        const Outside::Factory::Entry kept = Outside::Factory::Find(progId);
        QVERIFY(kept);
        int made = 0;
        Outside::Factory::Put(progId, {kept.type, [&]() -> std::shared_ptr<void> {
                                           if (++made != nth) return kept.create();
                                           if (cause.isEmpty()) return nullptr;
                                           throw Platform::ComError(429, cause, progId);
                                       }});
        const auto restore = qScopeGuard([&] { Outside::Factory::Put(progId, kept); });
        const auto raised = ShopTest::Raised([] { Host host; });
        QVERIFY(raised);
        QCOMPARE(raised->Number(), 429L);
        QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
        QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(progId, cause));
        QCOMPARE(m_msgs->Count(), 0);
    }

    // A control too low for the totals strip keeps its grid; a taller one
    // gives the grid all but the strip, with the totals under it.
    void resizeKeepsTheTotalsStrip()
    {
        Shop shop;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        auto* grid = ctl.findChild<QWidget*>("grd_Meisai");
        const int before = grid->height();
        ctl.resize(ctl.width(), Platform::TwipsToPixels(660));
        QCOMPARE(grid->height(), before);
        ctl.resize(ctl.width(), Platform::TwipsToPixels(3990));
        QCOMPARE(grid->height(), Platform::TwipsToPixels(3990 - 660 - 305));
        QCOMPARE(ctl.findChild<QWidget*>("lbl_KingakuSum")->y(), Platform::TwipsToPixels(3990 - 305));
    }

    // The look-up key: a category chosen from the list is checked against
    // the sale kind; a goods chosen from the category's list fills code,
    // name and price. While a list is open the focus may leave the control
    // without the half-typed line being committed.
    void lookUpLists()
    {
        Shop shop;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        Load(ctl, 1);
        QStringList shown;
        int pick = -1;
        const auto previous = Outside::SetPickList([&](const QString&, const QStringList& rows) {
            shown = rows;
            d.focus("txtHost");   // the list takes the focus while it is open
            const int i = pick >= 0 ? pick : -1;
            return i;
        });
        d.focus("txt_Goods_NM");
        QCOMPARE(ctl.SansyoList(), 1);   // not a look-up editor
        d.focus("txt_Goods_KBN");
        pick = 2;   // 003 contact lenses: refused in an eyeglass history
        QCOMPARE(ctl.SansyoList(), 1);
        QCOMPARE(m_msgs->Codes(), QStringList{"20058"});
        QCOMPARE(m_msgs->Last().title, "CustSalesU1");
        QCOMPARE(ctl.Rows(), 0);
        d.focus("txt_Goods_KBN");
        pick = 1;   // 002 lenses
        QCOMPARE(ctl.SansyoList(), 0);
        d.settle();
        QCOMPARE(d.text("txt_Goods_KBN"), "002");
        QCOMPARE(d.text("lbl_Goods_KBN"), "眼鏡レンズ");
        QCOMPARE(ctl.Rows(), 0);   // the list's focus committed nothing
        d.focus("txt_Goods_CD");
        pick = 0;
        QCOMPARE(ctl.SansyoList(), 0);
        d.settle();
        QCOMPARE(shown.first().left(13), "2000000000017");
        QCOMPARE(d.text("txt_Goods_CD"), "2000000000017");
        QCOMPARE(d.text("txt_Goods_NM"), "非球面レンズ １．６０ 単");
        QCOMPARE(host.ctl->findChild<InputFieldCtl::InputFieldU2*>("ocx_Tanka")->curValue(),
                 Common::Currency::FromInteger(12000));
        QCOMPARE(ctl.Rows(), 0);
        // Leaving without a list commits the line.
        d.focus("txtHost");
        QCOMPARE(ctl.Rows(), 1);
        Outside::SetPickList(previous);
    }

    // A full editor refuses a typed key wherever the caret stands: the text
    // the clerk has in it never loses its end. A key typed over a selection
    // gives the selection up first, except in the goods name, whose byte
    // count takes the whole text.
    void fullEditorRefusesAKey_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("parm4150");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("overSelection");
        QTest::newRow("category") << "txt_Goods_KBN" << "1" << "001" << "5" << "5";
        QTest::newRow("goods code, 13 digits") << "txt_Goods_CD" << "1" << "4901234567894" << "5" << "5";
        QTest::newRow("goods code, 12 digits") << "txt_Goods_CD" << "2" << "490123456789" << "5" << "5";
        QTest::newRow("goods name, 24 bytes") << "txt_Goods_NM" << "1" << "ABCDEFGHIJKLMNOPQRSTUVWX" << "Z"
                                              << "ABCDEFGHIJKLMNOPQRSTUVWX";
        QTest::newRow("goods name, 12 double-byte") << "txt_Goods_NM" << "1" << "眼鏡眼鏡眼鏡眼鏡眼鏡眼鏡" << "ｱ"
                                                    << "眼鏡眼鏡眼鏡眼鏡眼鏡眼鏡";
        QTest::newRow("quantity") << "txt_Suuryo" << "1" << "999" << "1" << "1";
        QTest::newRow("class") << "txt_Class" << "1" << "123" << "4" << "4";
        QTest::newRow("maker") << "txt_Maker" << "1" << "M1" << "X" << "X";
    }
    void fullEditorRefusesAKey()
    {
        QFETCH(QString, editor);
        QFETCH(QString, parm4150);
        QFETCH(QString, full);
        QFETCH(QString, key);
        QFETCH(QString, overSelection);
        Shop shop;
        shop.parm(4150, parm4150);
        Host host;
        FormDriver d(&host);
        Load(*host.ctl, 1);
        d.focus(editor);
        d.type(full + key);   // one past the limit, at the end
        QCOMPARE(d.text(editor), full);
        d.key(Qt::Key_Home);
        d.type(key);
        QCOMPARE(d.text(editor), full);
        d.key(Qt::Key_Right);
        d.type(key);
        QCOMPARE(d.text(editor), full);
        QVERIFY(d.hasFocus(editor));
        d.key(Qt::Key_Home);
        d.key(Qt::Key_End, Qt::ShiftModifier);
        d.type(key);
        QCOMPARE(d.text(editor), overSelection);
        QCOMPARE(m_msgs->Count(), 0);
    }

    // Text that comes other than by typed keys stops where typing would:
    // pasted in the middle of an editor one short of its limit, the first
    // character goes in and the tail stays; a drop takes nothing, and an
    // input method commits only to the goods name.
    void pasteKeepsWhatFits_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("parm4150");
        QTest::addColumn<QString>("oneShort");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("result");
        struct Case {
            const char* tag;
            const char* editor;
            const char* parm4150;
            const char* oneShort;
            const char* pasted;
            const char* fitted;   // with the caret after the first character
            bool inputMethod;
        };
        const Case cases[] = {
            {"category", "txt_Goods_KBN", "1", "01", "23", "021", false},
            {"goods code 13", "txt_Goods_CD", "1", "490123456789", "55", "4590123456789", false},
            {"goods code 12", "txt_Goods_CD", "2", "49012345678", "55", "459012345678", false},
            {"goods name", "txt_Goods_NM", "1", "ABCDEFGHIJKLMNOPQRSTUVW", "xy", "AxBCDEFGHIJKLMNOPQRSTUVW", true},
            {"goods name, double-byte", "txt_Goods_NM", "1", "ABCDEFGHIJKLMNOPQRSTUVW", "眼x",
             "ABCDEFGHIJKLMNOPQRSTUVW", true},
            {"quantity", "txt_Suuryo", "1", "99", "12", "919", false},
            {"class", "txt_Class", "1", "12", "34", "132", false},
            {"maker", "txt_Maker", "1", "M", "12", "M1", false},
        };
        for (const Case& c : cases) {
            for (FormDriver::By by : FormDriver::AllWays) {
                const bool takes = by != FormDriver::By::drop && (by != FormDriver::By::commit || c.inputMethod);
                QTest::addRow("%s, %s", c.tag, qPrintable(FormDriver::NameOf(by)))
                    << QString::fromUtf8(c.editor) << QString::fromUtf8(c.parm4150) << QString::fromUtf8(c.oneShort)
                    << QString::fromUtf8(c.pasted) << int(by)
                    << QString::fromUtf8(takes ? c.fitted : c.oneShort);
            }
        }
    }
    void pasteKeepsWhatFits()
    {
        QFETCH(QString, editor);
        QFETCH(QString, parm4150);
        QFETCH(QString, oneShort);
        QFETCH(QString, pasted);
        QFETCH(int, way);
        QFETCH(QString, result);
        Shop shop;
        shop.parm(4150, parm4150);
        Host host;
        FormDriver d(&host);
        Load(*host.ctl, 1);
        d.focus(editor);
        d.type(oneShort);
        d.key(Qt::Key_Home);
        d.key(Qt::Key_Right);
        d.arrive(pasted, FormDriver::By(way));
        QCOMPARE(d.text(editor), result);
        QVERIFY(d.hasFocus(editor));
    }

    // Each editor that selects its text when it gets the focus keeps it
    // selected when the clerk clicks into it from another editor. The codes,
    // the quantity, the class and the maker take no input method: the
    // platform's is told so and nothing composed gets in; the goods name
    // takes the converted text in place of the selection.
    void editorsEnteredByAClick_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("category") << "txt_Goods_KBN" << "001" << "001" << false;
        QTest::newRow("goods code") << "txt_Goods_CD" << "1000000000011" << "1000000000011" << false;
        QTest::newRow("goods name") << "txt_Goods_NM" << "ﾁﾀﾝ" << "ﾁﾀﾝ" << true;
        QTest::newRow("quantity") << "txt_Suuryo" << "12" << "12" << false;
        QTest::newRow("unit price") << "ocx_Tanka" << "30000" << "30,000" << false;
        QTest::newRow("amount") << "ocx_Kingaku" << "60000" << "60,000" << false;
        QTest::newRow("discount") << "ocx_Nebiki" << "2000" << "2,000" << false;
        QTest::newRow("class") << "txt_Class" << "003" << "003" << false;
        QTest::newRow("maker") << "txt_Maker" << "M1" << "M1" << false;
    }
    void editorsEnteredByAClick()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, inputMethod);
        Shop shop;
        Host host;
        FormDriver d(&host);
        Load(*host.ctl, 1);
        QWidget* w = d.child(editor);
        auto* box = qobject_cast<QLineEdit*>(w);
        if (auto* field = qobject_cast<InputFieldCtl::InputFieldU2*>(w)) {
            field->setText(text);
            box = field->box();
        } else {
            box->setText(text);
        }
        d.focus(editor == u"txt_Goods_KBN" ? "txt_Maker" : "txt_Goods_KBN");
        d.click(editor);
        QVERIFY2(d.hasFocus(editor), qPrintable(d.focusName()));
        QCOMPARE(box->selectedText(), shown);
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(QApplication::focusObject(), &query);
        QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
        d.compose(QStringLiteral("ｱｲ"), QStringLiteral("愛"));
        QCOMPARE(box->text(), inputMethod ? QStringLiteral("愛") : shown);
    }

    // A lens line typed into a record: the mouse wheel over the eye list
    // while the clerk is in another editor, before the eye is chosen and
    // after, a notch down and a notch up, changes no eye and moves no
    // focus; the line taken back out holds the eye the clerk chose.
    void wheelOverTheEyeListItIsNotIn_data()
    {
        QTest::addColumn<QString>("at");   // where the clerk is
        QTest::newRow("goods name, the eye not chosen yet") << "txt_Goods_NM";
        QTest::newRow("unit price, both eyes chosen") << "ocx_Tanka";
        QTest::newRow("host field after the control") << "txtHost";
    }
    void wheelOverTheEyeListItIsNotIn()
    {
        QFETCH(QString, at);
        Shop shop;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        const auto sales = Purchases();
        ctl.setSaleObject(sales);
        Load(ctl, 1);
        ctl.setHistoryNo(1);
        QCOMPARE(ctl.PutData(), 0);
        auto* eye = d.child<QComboBox>("cmb_RL");
        const auto turn = [&] {
            if (at == u"txtHost")
                d.focus(at);
            QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
            QVERIFY(eye->isVisible() && eye->isEnabled());
            const int index = eye->currentIndex();
            for (int notches : {-1, 1}) {
                Platform::Testing::TurnWheel(eye, notches);
                QCOMPARE(eye->currentIndex(), index);
                QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
                QCOMPARE(m_msgs->Count(), 0);
            }
            if (at == u"txtHost")
                d.focus(QStringLiteral("ocx_Tanka"));
        };
        QVERIFY(d.hasFocus("txt_Goods_KBN"));
        d.type("2");
        enter(d);
        d.type("2000000000017");
        enter(d);
        QVERIFY(d.hasFocus("txt_Goods_NM"));
        if (at == u"txt_Goods_NM")
            turn();
        enter(d);
        QVERIFY(d.hasFocus("cmb_RL"));
        d.key(Qt::Key_Down);
        QCOMPARE(eye->currentText(), QStringLiteral("両"));
        enter(d);
        QVERIFY(d.hasFocus("ocx_Tanka"));
        if (at != u"txt_Goods_NM")
            turn();
        for (int i = 0; i < 5 && !d.hasFocus("txt_Goods_KBN"); ++i)
            enter(d);
        QCOMPARE(ctl.Rows(), 1);
        QCOMPARE(ctl.GetData(), 0);
        const auto lines = sales->Item(1)->URIAGE();
        QCOMPARE(lines->Count(), 1);
        QCOMPARE(LineOf(*lines->Item(1)).mid(2, 3), QStringList({"2000000000017", "3", "2"}));
        QCOMPARE(m_msgs->Count(), 0);
    }

private:
    static Common::Currency amount(FormDriver& d)
    {
        return d.child<InputFieldCtl::InputFieldU2>("ocx_Kingaku")->curValue();
    }
    static void enter(FormDriver& d)
    {
        d.enter();
        d.settle();
    }

    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;
};

QTEST_MAIN(tst_CustSales)
#include "tst_custsales.moc"
