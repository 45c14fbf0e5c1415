// The staff-code control as a clerk types in it: a code typed short is
// looked up and shown in seven digits with the name, on the host's own
// connection; with Enter-as-Tab on, an empty or unknown code stays with its
// message and a known one moves on; a host that sets the key to 0 keeps it.

#include "MasterCtlU4.h"

#include "Ado.h"
#include "FormDriver.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using Platform::Testing::FormDriver;

class tst_MasterCtlU4 : public QObject {
    Q_OBJECT
private slots:
    void enterAsTab_data() { ShopTest::addEngineRows(); }
    void enterAsTab();
    void keyKeptByTheHost();
};

void tst_MasterCtlU4::enterAsTab()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    // Inside the host's open transaction: the control reads on the host's
    // connection and sees the member added there.
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000003', '山田 太郎')"));
    Platform::ScriptedMessageService msgs;
    QWidget host;
    auto* lay = new QVBoxLayout(&host);
    auto* staff = new Outside::MasterCtlU4;
    staff->setObjectName(QStringLiteral("txtTanto"));
    staff->setConnection(&cn);
    staff->emptychk = true;
    staff->entersendtabkey = 1;
    staff->errmsgdsp = true;
    auto* next = new QLineEdit;
    next->setObjectName(QStringLiteral("txtNext"));
    lay->addWidget(staff);
    lay->addWidget(next);
    FormDriver d(&host);
    d.focus(QStringLiteral("CD_Text"));
    d.enter();
    QCOMPARE(msgs.Codes(), QStringList{"11019"});
    QVERIFY(d.hasFocus(QStringLiteral("CD_Text")));
    d.type(QStringLiteral("9"));
    d.enter();
    QCOMPARE(msgs.Codes(), (QStringList{"11019", "11021"}));
    QVERIFY(d.hasFocus(QStringLiteral("CD_Text")));
    QCOMPARE(d.text(QStringLiteral("CD_Text")), QStringLiteral("0000009"));
    QCOMPARE(staff->box()->selectedText(), QStringLiteral("0000009"));
    d.type(QStringLiteral("3"));
    d.enter();
    QCOMPARE(msgs.Count(), 2);
    QVERIFY(d.hasFocus(QStringLiteral("txtNext")));
    QCOMPARE(staff->CD_Text(), QStringLiteral("0000003"));
    QCOMPARE(staff->NM_Text(), QStringLiteral("山田 太郎"));
    // The host writing the code: the same code (as typed short or in full)
    // keeps the name shown, another code clears it.
    struct Write { const char* code; const char* name; };
    for (const Write w : {Write{"0000003", "山田 太郎"}, Write{"3", "山田 太郎"}, Write{"0000004", ""}}) {
        staff->setNM_Text(QStringLiteral("山田 太郎"));
        staff->setCD_Text(QLatin1String(w.code));
        QVERIFY2(staff->NM_Text() == QString::fromUtf8(w.name), w.code);
        staff->setCD_Text(QStringLiteral("0000003"));
    }
    cn.RollbackTrans();
}

void tst_MasterCtlU4::keyKeptByTheHost()
{
    Outside::MasterCtlU4 staff;
    QObject::connect(&staff, &Outside::MasterCtlU4::KeyPress, &staff, [](int& keyAscii) {
        if (keyAscii == '5')
            keyAscii = 0;
    });
    QObject::connect(&staff, &Outside::MasterCtlU4::KeyDown, &staff, [](int& keyCode, int) {
        if (keyCode == '7')
            keyCode = 0;
    });
    FormDriver d(&staff);
    d.focus(QStringLiteral("CD_Text"));
    d.type(QStringLiteral("1572"));
    QCOMPARE(d.text(QStringLiteral("CD_Text")), QStringLiteral("12"));
    QVERIFY(staff.CD_Text().isNull() == false);
    staff.setCD_Text(QString());
    QVERIFY(staff.CD_Text().isNull());
}

QTEST_MAIN(tst_MasterCtlU4)
#include "tst_masterctlu4.moc"
