// The slip program with its own controls on the demo shop, as a clerk
// uses it: a sale of a frame and a pair of lenses with an amount and a
// rate discount, part paid in cash, registered with "01 更新" (header,
// lines and the receivable of the rest); then the payment on that
// receivable, part cash and the rest written off, registered in turn
// (the payment lines and the receivable's history). Also: an empty sales
// category list keeps the category field out of the entry.

#include "SlipEntryF1.h"
#include "SlipEntryH1.h"
#include "SlipEntryLinks.h"
#include "SlipFreeU1.h"
#include "SlipOutsideControls.h"

#include "Ado.h"
#include "GoodsPickC1.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysValues.h"
#include "TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

using namespace SlipEntryApp;
using Platform::Testing::FormDriver;

namespace {

const QString kShop = QStringLiteral("012");
const QString kFrame = QStringLiteral("1000000000011");  // 30,000
const QString kLens = QStringLiteral("2000000000017");   // 12,000 an eye, two add-ons offered

struct Shop {
    std::unique_ptr<ShopTest::TestDb> db;
    std::unique_ptr<ShopTest::TestSettings> settings;

    explicit Shop(const QString& engine)
    {
        db = ShopTest::TestDb::forEngine(engine, true);
        if (!db)
            return;
        settings = std::make_unique<ShopTest::TestSettings>(db->connectionString(), db->connectionString(),
                                                            QStringLiteral("1"), QStringLiteral("000001"), kShop);
    }
    Ado::Connection& cn() { return db->connection(); }
    // The rows of a query, one text a row, the columns joined by '|'.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (auto rs = cn().Query(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                // Amounts as whole numbers, whatever scale the engine gives.
                const QString text = rs.Fields(i).Text().trimmed();
                bool number = false;
                const double d = text.toDouble(&number);
                cols << (number && text.contains(QLatin1Char('.')) ? QString::number(qint64(d)) : text);
            }
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
};

struct Program {
    SlipEntryH1 shared;
    std::unique_ptr<SlipEntryF1> form;
    std::unique_ptr<FormDriver> d;

    Program(const QString& gyoumu, const QString& syori)
    {
        shared.pust_Gyoumu = gyoumu;
        shared.pust_SyoriKbn = syori;
        Outside::SysValues values;
        shared.pus_GetSysValue(values);
        shared.puin_MeiboMode = 3;
        form = std::make_unique<SlipEntryF1>(shared, ProgramParts());
        form->Load();
        d = std::make_unique<FormDriver>(form.get());
        d->settle();
    }
    bool keyOn(int key) const { return form->keyBar()->ButtonEnabled(key); }
    QString at() const { return d->focusName(); }
    // Types into the field that has the focus and presses Enter.
    void field(const QString& text)
    {
        if (!text.isEmpty())
            d->type(text);
        d->enter();
    }
    // The n-th entry of the focused list, chosen with the arrow key.
    void choose(int n)
    {
        for (int i = 0; i < n; ++i)
            d->key(Qt::Key_Down);
        d->enter();
    }
    // The money kind of that name, chosen with the arrow keys.
    void money(const QString& name)
    {
        auto* c = d->child<QComboBox>(QStringLiteral("cmb_Kinsyu"));
        QVERIFY(c);
        QCOMPARE(at(), QStringLiteral("cmb_Kinsyu"));
        for (int i = 0; i < 12 && c->currentText() != name; ++i)
            d->key(Qt::Key_Down);
        QCOMPARE(c->currentText(), name);
        d->enter();
    }
};

} // namespace

class tst_SlipSale : public QObject {
    Q_OBJECT
private slots:
    void saleThenPaymentWithWriteOff_data() { ShopTest::addEngineRows(); }
    void saleThenPaymentWithWriteOff();
    void emptySalesCategoryListIsLeftOut_data() { ShopTest::addEngineRows(); }
    void emptySalesCategoryListIsLeftOut();
};

void tst_SlipSale::saleThenPaymentWithWriteOff()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    QString no;
    {
        Program p(QStringLiteral("01"), QStringLiteral("0"));
        p.d->focus(QStringLiteral("txtInqNo"));
        p.field({});
        no = p.d->text(QStringLiteral("txtInqNo"));
        QCOMPARE(no.size(), 13);
        for (const char* t : {"山田 花子", "ヤマダ ハナコ", "0312345678", "", "", "42"})
            p.field(QString::fromUtf8(t));
        // Staff and the two salesmen.
        p.field(QStringLiteral("0000001"));
        p.field({});
        p.field({});
        QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
        // A frame, 1,000 off it; a pair of lenses, 10 % off them.
        p.field(kFrame);
        p.choose(2);
        QCOMPARE(p.at(), QStringLiteral("txtKingaku"));
        p.field(QStringLiteral("1000"));
        // The add-ons the lens offers (tint, coating) are passed over with Esc.
        QStringList offered;
        GoodsPickLib::SetDialogScript([&offered](QDialog* dialog) {
            offered << dialog->objectName();
            FormDriver pick(dialog);
            pick.key(Qt::Key_Escape);
            pick.key(Qt::Key_Escape);
        });
        p.field(kLens);
        GoodsPickLib::SetDialogScript(nullptr);
        // The window system gives the form back its activation when the
        // dialog closes; the offscreen one does not.
        QApplication::setActiveWindow(p.form.get());
        p.d->settle();
        QCOMPARE(offered, QStringList{"GoodsPickF2"});
        {
            auto* k = p.d->child<QComboBox>(QStringLiteral("cmbSyubetu"));
            QStringList items;
            for (int i = 0; i < k->count(); ++i)
                items << k->itemText(i);
            qDebug() << "kinds" << items << k->currentText() << msgs.Codes() << p.at();
        }
        p.choose(1);
        QCOMPARE(p.at(), QStringLiteral("txtSuryo"));
        p.field(QStringLiteral("10"));
        QCOMPARE(msgs.Codes(), QStringList{});
        // Goods confirmed: on to the payment lines.
        QVERIFY(p.keyOn(5));
        p.d->fkey(5);
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        p.money(QStringLiteral("現金"));
        QCOMPARE(p.at(), QStringLiteral("txt_SellMny"));
        p.field(QStringLiteral("20000"));
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        p.field({});
        // The free items, then the checkout.
        qDebug() << "after pay" << p.at();
        for (int i = 0; i < 6 && p.at() != QLatin1String("txtAzukari") && !p.at().isEmpty(); ++i) {
            qDebug() << "at" << p.at();
            p.field({});
        }
        qDebug() << "checkout at" << p.at() << msgs.Codes();
        {
            auto* f = p.form->findChild<SlipControlsApi::SlipFreeU1*>(QStringLiteral("ocxFree"));
            f->Requery();
            auto* t = p.form->findChild<SlipOutsideCtl::XenotimeU1*>(QStringLiteral("ocxTanto"));
            t->Requery();
            qDebug() << "free ret" << f->Ret() << f->Free_Num(1) << f->Free_Num(2) << "tanto" << t->Ret() << t->Tantou_Cd();
        }
        QVERIFY2(p.keyOn(1), qPrintable(p.at()));
        // The rest becomes a receivable: asked, Yes.
        msgs.QueueAnswer(Platform::vbYes);
        p.d->fkey(1);
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().text,
                 QStringLiteral("残金があります。 （売掛金が発生します。）\r\n\r\n登録しても宜しいですか。"));
        QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    }
    const QString inq = Ado::Sql::Text(no);
    // Net 30,000 - 1,000 + 24,000 - 2,400 = 50,600, tax 10 % 5,060; 20,000 paid.
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_GYOUMU_CD, TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY, TH_TANTOU_CD "
                                      "FROM RTRANH WHERE TH_INQ_NO = ") + inq),
             QStringList{"01|50600|5060|20000|0000001"});
    qDebug() << shop.rows(QStringLiteral("SELECT TM_LINE_NO, TM_MEISAI_CD, TM_GOODS_CD, TM_QTY, TM_HYOJI_MNY, TM_SELL_MNY FROM RTRANM WHERE TM_INQ_NO = ") + inq + QStringLiteral(" ORDER BY TM_MEISAI_CD, TM_LINE_NO"));
    qDebug() << shop.rows(QStringLiteral("SELECT * FROM RUKAKEH"));
    qDebug() << shop.rows(QStringLiteral("SELECT * FROM RUKAKEM"));

    // Payments on the receivable, each a slip of its own: 10,000 in cash,
    // then the rest written off (a write-off stands alone on its slip).
    const auto payment = [&](const QString& kind, const QString& amount) {
        msgs.Clear();
        Program p(QStringLiteral("04"), QStringLiteral("0"));
        p.d->focus(QStringLiteral("txtInqNo"));
        p.field(no);
        qDebug() << "04 after number" << p.at() << msgs.Codes();
        for (int i = 0; i < 8 && p.at() != QLatin1String("cmb_Kinsyu"); ++i) {
            qDebug() << "at" << p.at();
            p.field(p.at() == QLatin1String("txtTanto") ? QStringLiteral("0000002") : QString());
        }
        p.money(kind);
        if (!amount.isEmpty())
            p.field(amount);
        qDebug() << "after pay" << p.at() << msgs.Codes();
        p.field({});
        qDebug() << "checkout at" << p.at() << msgs.Codes();
        for (int i = 0; i < 4 && !p.keyOn(1); ++i)
            p.field({});
        QVERIFY2(p.keyOn(1), qPrintable(p.at()));
        p.d->fkey(1);
        if (msgs.Count())
            qDebug() << msgs.Codes() << msgs.Last().text;
    };
    payment(QStringLiteral("現金"), QStringLiteral("10000"));
    payment(QStringLiteral("貸し倒れ"), QString());
    qDebug() << shop.rows(QStringLiteral("SELECT TH_INQ_NO, TH_GYOUMU_CD, TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY FROM RTRANH ORDER BY TH_UNIQ_KEY"));
    qDebug() << shop.rows(QStringLiteral("SELECT TM_INQ_NO, TM_LINE_NO, TM_MEISAI_CD, TM_SELL_MNY FROM RTRANM ORDER BY TM_UNIQ_KEY, TM_MEISAI_CD, TM_LINE_NO"));
    qDebug() << shop.rows(QStringLiteral("SELECT * FROM RUKAKEH"));
    qDebug() << shop.rows(QStringLiteral("SELECT * FROM RUKAKEM"));
}

void tst_SlipSale::emptySalesCategoryListIsLeftOut()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    {
        // The demo shop's categories: the field takes the default.
        Program p(QStringLiteral("01"), QStringLiteral("0"));
        QVERIFY(p.d->child(QStringLiteral("ocxHanKbn"))->isEnabled());
    }
    shop.cn().Execute(QStringLiteral("DELETE FROM RHKBN"));
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    QWidget* kind = p.d->child(QStringLiteral("ocxHanKbn"));
    QVERIFY(!kind->isEnabled());
    qDebug() << msgs.Codes();
}

QTEST_MAIN(tst_SlipSale)
#include "tst_slipsale.moc"
