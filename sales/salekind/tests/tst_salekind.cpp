// The sales category field on a shop database of each engine: the list
// loaded by Clear, the code set by the form and chosen by the clerk, Enter
// and leaving the list, an empty or unreadable category table.
#include "SaleKindCtl.h"

#include "FormDriver.h"
#include "PropertyBag.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using Platform::Testing::FormDriver;

namespace {

const QString kEngine = QStringLiteral(SLIP_TEST_ENGINE);

struct Host {
    QWidget form;
    SaleKindCtl::SaleKindU1* ctl = nullptr;
    QLineEdit* next = nullptr;
    int nextControl = 0;
    Host()
    {
        form.resize(400, 120);
        auto* col = new QVBoxLayout(&form);
        ctl = new SaleKindCtl::SaleKindU1(&form);
        ctl->setObjectName(QStringLiteral("ocxHanKbn"));
        ctl->setMinimumSize(ctl->size());
        col->addWidget(ctl);
        next = new QLineEdit(&form);
        next->setObjectName(QStringLiteral("txtNext"));
        col->addWidget(next);
        QObject::connect(ctl, &SlipControlsApi::SaleKindU1::NextControl, ctl, [this] { ++nextControl; });
    }
    QComboBox* box() const { return ctl->box(); }
};

} // namespace

class tst_SaleKind : public QObject {
    Q_OBJECT

    std::unique_ptr<ShopTest::TestDb> m_db;
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;

    void category(int code, const QString& name)
    {
        m_db->connection().Execute(QStringLiteral("INSERT INTO RHKBN (HK_KBN_CD, HK_KBN_NAME, HK_GDS_KBN) VALUES (") +
                                   Ado::Sql::Integer(code) + QStringLiteral(", ") +
                                   (name.isNull() ? QStringLiteral("NULL") : Ado::Sql::Text(name)) +
                                   QStringLiteral(", '01')"));
    }
    void categories()
    {
        category(1, QStringLiteral("一般"));
        category(2, QStringLiteral("社員販売"));
        category(3, QStringLiteral("保険"));
    }

private slots:
    void init()
    {
        m_db = ShopTest::TestDb::forEngine(kEngine);
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set");
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString());
        m_msgs = std::make_unique<Platform::ScriptedMessageService>();
    }
    void cleanup()
    {
        m_msgs.reset();
        m_settings.reset();
        m_db.reset();
    }

    void clearLoadsTheListAndTheCodeSelects()
    {
        categories();
        Host host;
        host.ctl->setHanbai_kbn(7);
        host.ctl->Clear();
        QCOMPARE(host.ctl->ListCount(), 3);
        QCOMPARE(host.ctl->Text(), QString());
        QCOMPARE(host.ctl->Hanbai_kbn(), 7);
        QCOMPARE(host.ctl->NewIndex(), 2);
        host.ctl->setHanbai_kbn(2);
        QCOMPARE(host.ctl->Text(), QStringLiteral("社員販売"));
        QCOMPARE(host.ctl->ShowCode(), qint16(0));
        QCOMPARE(host.ctl->ItemData(), 2);
        // A code no entry carries is kept; the list shows what it showed.
        host.ctl->setHanbai_kbn(9);
        QCOMPARE(host.ctl->Hanbai_kbn(), 9);
        QCOMPARE(host.ctl->Text(), QStringLiteral("社員販売"));
        QCOMPARE(host.ctl->ShowCode(), qint16(1));
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    void entriesOfOneNameOrOneCode()
    {
        category(1, QStringLiteral("一般"));
        category(4, QStringLiteral("一般"));
        Host host;
        host.ctl->Clear();
        host.ctl->setHanbai_kbn(4);
        QCOMPARE(host.ctl->ShowCode(), qint16(0));
        QCOMPARE(host.ctl->ListIndex(), 0);  // shown by its name: the first of that name
    }

    void enterTakesTheChosenCode()
    {
        categories();
        Host host;
        host.ctl->Clear();
        host.ctl->setHanbai_kbn(1);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        d.key(Qt::Key_Down);
        QCOMPARE(host.ctl->Text(), QStringLiteral("社員販売"));
        QCOMPARE(host.ctl->Hanbai_kbn(), 2);  // the choice takes the code at once
        d.enter();
        QCOMPARE(host.nextControl, 1);
        QCOMPARE(host.ctl->Hanbai_kbn(), 2);
        d.enter();
        QCOMPARE(host.nextControl, 2);
        // Tab leaves without NextControl, the code set by the choice.
        d.key(Qt::Key_Down);
        d.tab();
        d.settle();
        QCOMPARE(host.nextControl, 2);
        QCOMPARE(host.ctl->Hanbai_kbn(), 3);
        QVERIFY(d.hasFocus(QStringLiteral("txtNext")));
    }

    void leavingAnEmptyListKeepsTheFocus()
    {
        categories();
        Host host;
        host.ctl->Clear();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        d.tab();
        d.settle();
        QCOMPARE(host.ctl->Hanbai_kbn(), -1);
        QVERIFY(d.hasFocus(QStringLiteral("Cmb_Hanbai_Kbn")));
    }

    void anEntryWithoutNameCountsAsEmpty()
    {
        category(1, QStringLiteral("一般"));
        category(5, QString());
        Host host;
        host.ctl->Clear();
        QCOMPARE(host.ctl->List(1), QString());
        host.ctl->setHanbai_kbn(5);
        QCOMPARE(host.ctl->ListIndex(), 1);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        d.tab();
        d.settle();
        QCOMPARE(host.ctl->Hanbai_kbn(), -1);
        QVERIFY(d.hasFocus(QStringLiteral("Cmb_Hanbai_Kbn")));
    }

    void anEmptyTableIsToldAndTheFormCanLetTheSlipGoOn()
    {
        Host host;
        host.ctl->setHanbai_kbn(0);
        host.ctl->Clear();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50035")});
        QCOMPARE(m_msgs->Last().source, QStringLiteral("SaleKind.SaleKindB1.PRFGetList"));
        QCOMPARE(host.ctl->ListCount(), 0);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        d.tab();
        d.settle();
        QVERIFY(d.hasFocus(QStringLiteral("Cmb_Hanbai_Kbn")));  // the field alone cannot be left
        // What the form does on an empty list: the field out of the entry,
        // the slip goes on with code 0.
        host.ctl->setEnabled(false);
        host.ctl->setHanbai_kbn(0);
        d.focus(QStringLiteral("txtNext"));
        d.settle();
        QVERIFY(d.hasFocus(QStringLiteral("txtNext")));
        QCOMPARE(host.ctl->Hanbai_kbn(), 0);
    }

    void listIndexAndListRules()
    {
        categories();
        Host host;
        host.ctl->Clear();
        host.ctl->setListIndex(1);
        QCOMPARE(host.ctl->Text(), QStringLiteral("社員販売"));
        host.ctl->setListIndex(3);
        host.ctl->setListIndex(-2);
        QCOMPARE(host.ctl->ListIndex(), 1);
        host.ctl->setListIndex(-1);
        QCOMPARE(host.ctl->ListIndex(), -1);
        QCOMPARE(host.ctl->ItemData(), -1);
        host.ctl->setList(-1, QStringLiteral("x"));
        QCOMPARE(host.ctl->List(0), QStringLiteral("一般"));
        host.ctl->setList(0, QStringLiteral("通常"));
        QCOMPARE(host.ctl->List(0), QStringLiteral("通常"));
        // A load without Clear appends, each code with its own entry.
        host.ctl->PRFGetList();
        QCOMPARE(host.ctl->ListCount(), 6);
        host.ctl->setListIndex(5);
        QCOMPARE(host.ctl->ItemData(), 3);
    }

    void unreadableTableAndNoDatabase()
    {
        categories();
        Host host;
        m_db->connection().Execute(QStringLiteral("DROP TABLE RHKBN"));
        QCOMPARE(host.ctl->PRFGetList().toInt(), -1);
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("11001")});
        m_msgs->Clear();
        m_settings->set(QStringLiteral("DBPARMC"), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/shop.db"));
        host.ctl->Clear();
        QCOMPARE(m_msgs->Codes(), (QStringList{QStringLiteral("11004"), QStringLiteral("11001")}));
        QCOMPARE(host.ctl->ListCount(), 0);
    }

    void designDataRoundTrip()
    {
        categories();
        Host host;
        host.ctl->Clear();
        host.ctl->setHanbai_kbn(3);
        host.ctl->setEnabled(false);
        Platform::PropertyBag bag;
        host.ctl->WriteProperties(bag);
        QCOMPARE(bag.ReadProperty(QStringLiteral("Hanbai_kbn")).toInt(), 3);
        QCOMPARE(bag.ReadProperty(QStringLiteral("Enabled")).toBool(), false);
        Host other;
        other.ctl->ReadProperties(bag);
        QCOMPARE(other.ctl->Hanbai_kbn(), 3);
        QVERIFY(!other.ctl->isEnabled());
        QCOMPARE(other.ctl->Text(), QString());  // nothing listed before Clear
    }

    void screenshot()
    {
        categories();
        Host host;
        host.ctl->Clear();
        host.ctl->setHanbai_kbn(2);
        FormDriver d(&host.form);
        const QString dir = QStringLiteral("/work/shots/pay");
        if (QDir().mkpath(dir))
            host.form.grab().save(dir + QStringLiteral("/salekind-") + kEngine + QStringLiteral(".png"));
    }
};

QTEST_MAIN(tst_SaleKind)
#include "tst_salekind.moc"
