// The category check's boxes as the counter shows them: a real modal box
// that takes the focus from the category editor and gives it back. The
// half-typed line stays in the editors, no line reaches the grid, and the
// category stays selected for correction; on each engine.
#include "CustSalesHost.h"

#include "FlexGrid.h"
#include "FocusTakingMessages.h"
#include "InputFieldU2.h"
#include "ModalBoxMessages.h"
#include "PropertyBag.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

using namespace CustSalesTest;
using Platform::Testing::FormDriver;

namespace {

void Load(CustSalesU1& ctl, int saleKind)
{
    Platform::PropertyBag bag;
    bag.Set(QStringLiteral("SaleKind"), saleKind);
    bag.Set(QStringLiteral("Rows"), 0);
    ctl.ReadProperties(bag);
}

// What the editors hold, in their order.
QStringList Editors(const FormDriver& d)
{
    QStringList texts;
    for (const char* name : {"txt_Goods_KBN", "txt_Goods_CD", "txt_Goods_NM", "cmb_RL", "txt_Suuryo", "ocx_Tanka",
                             "ocx_Kingaku", "ocx_Nebiki", "txt_Class", "txt_Maker"})
        texts << d.text(QString::fromLatin1(name));
    return texts;
}

} // namespace

class tst_CustSalesBoxes : public QObject {
    Q_OBJECT

private slots:
    // A line typed from the goods code to the maker, then a category the
    // history cannot take typed over it: its box keeps everything as it
    // stands, while it is open and after it.
    void refusedCategoryKeepsTheLineInTheEditors_data()
    {
        QTest::addColumn<int>("saleKind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unknown category") << 1 << "99" << "21078" << "099";
        QTest::newRow("contact lens in eyeglasses") << 1 << "3" << "20058" << "003";
        QTest::newRow("frame in contact lenses") << 2 << "1" << "20059" << "001";
        QTest::newRow("hearing aid in eyeglasses") << 1 << "4" << "20089" << "004";
    }
    void refusedCategoryKeepsTheLineInTheEditors()
    {
        QFETCH(int, saleKind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        Shop shop(ShopTest::engineOfRun());
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
        shop.parm(1150, "1");
        shop.parm(1121, "004");
        ModalBoxMessages msgs;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        Load(ctl, saleKind);
        auto* grid = d.child<Platform::FlexGrid>("grd_Meisai");
        QSignalSpy sansyoOff(&ctl, &CustSalesU1::SansyoDisable);

        // The goods name, quantity and maker typed; then the category.
        d.focus("txt_Goods_NM");
        d.type("TEST");
        d.focus("txt_Suuryo");
        d.type("1");
        d.focus("txt_Maker");
        d.type("M1");
        d.focus("txt_Goods_KBN");
        d.settle();
        d.type(typed);
        const QStringList typedLine = Editors(d);
        sansyoOff.clear();

        QStringList underTheBox;
        int rowsUnderTheBox = -1;
        bool boxHasTheFocus = false;
        msgs.WhileOpen([&] {
            QWidget* box = QApplication::activeModalWidget();
            boxHasTheFocus = box && box->isAncestorOf(QApplication::focusWidget());
            rowsUnderTheBox = grid->Rows();
            underTheBox = Editors(d);
        });
        d.enter();
        d.settle();

        QCOMPARE(msgs.Codes(), QStringList{message});
        QCOMPARE(msgs.Opened(), 1);
        QVERIFY(boxHasTheFocus);
        QStringList expected = typedLine;
        expected[0] = shown;
        QCOMPARE(rowsUnderTheBox, 0);
        QCOMPARE(underTheBox, expected);
        // After the box: no line, the editors as typed, the category
        // selected in its editor, which never lost the focus.
        QCOMPARE(ctl.Rows(), 0);
        QCOMPARE(Editors(d), expected);
        QVERIFY(d.hasFocus("txt_Goods_KBN"));
        QCOMPARE(d.child<QLineEdit>("txt_Goods_KBN")->selectedText(), shown);
        QCOMPARE(sansyoOff.count(), 0);

        // Corrected (sunglasses, sold in every history), the line goes on as
        // ever: Enter on the maker commits it.
        d.type("5");
        d.enter();
        d.settle();
        QVERIFY(d.hasFocus("txt_Goods_CD"));
        d.focus("txt_Maker");
        d.enter();
        d.settle();
        QCOMPARE(ctl.Rows(), 1);
        QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("005"));
        QCOMPARE(msgs.Count(), 1);
    }

    // A window manager gives the activation back only once its message
    // comes through the event loop: until then no widget has the focus. The
    // line stays all the same, and the category editor has the focus and
    // its text selected once the window is back.
    void boxGivingTheFocusBackLaterKeepsTheLine()
    {
        Shop shop(ShopTest::engineOfRun());
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
        FocusTakingMessages msgs(FocusTakingMessages::Activation::Later);
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        Load(ctl, 1);
        d.focus("txt_Goods_NM");
        d.type("TEST");
        d.focus("txt_Goods_KBN");
        d.type("99");
        d.enter();
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QCOMPARE(ctl.Rows(), 0);
        d.settle();
        QCOMPARE(msgs.Codes(), QStringList{"21078"});
        QCOMPARE(ctl.Rows(), 0);
        QCOMPARE(d.text("txt_Goods_NM"), QStringLiteral("TEST"));
        QVERIFY(d.hasFocus("txt_Goods_KBN"));
        QCOMPARE(d.child<QLineEdit>("txt_Goods_KBN")->selectedText(), QStringLiteral("099"));
    }

    // Leaving the control for the host's next field still commits the
    // half-typed line; the real box in between changed nothing of that.
    void leavingAfterTheBoxStillCommits()
    {
        Shop shop(ShopTest::engineOfRun());
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
        ModalBoxMessages msgs;
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        Load(ctl, 1);
        d.focus("txt_Goods_KBN");
        d.type("99");
        d.enter();
        d.settle();
        QCOMPARE(msgs.Codes(), QStringList{"21078"});
        QCOMPARE(ctl.Rows(), 0);
        d.type("1");
        d.focus("txtHost");
        d.settle();
        QCOMPARE(ctl.Rows(), 1);
        QCOMPARE(d.text("txt_Goods_KBN"), QString());
    }
};

QTEST_MAIN(tst_CustSalesBoxes)
#include "tst_custsales_boxes.moc"
