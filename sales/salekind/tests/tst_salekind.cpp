// The sales category field on a shop database of each engine: the list
// loaded by Clear, the code set by the form and chosen by the clerk, Enter
// and leaving the list, an empty or unreadable category table.
#include "SaleKindCtl.h"

#include "Ado.h"
#include "ComError.h"
#include "FormDriver.h"
#include "ModalBoxMessages.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "Twips.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using Platform::Testing::FormDriver;

namespace {

const QString kEngine = ShopTest::engineOfRun();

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

    // Each load of the list takes an idle connection of the process when
    // one is there: the loads after the first open no new engine connection.
    void laterLoadsTakeAnIdleConnection()
    {
        categories();
        Host host;
        host.ctl->Clear();
        const Ado::PoolCounts first = Ado::ConnectionPoolCounts();
        for (int i = 0; i < 3; ++i) {
            host.ctl->Clear();
            QCOMPARE(host.ctl->ListCount(), 3);
        }
        const Ado::PoolCounts after = Ado::ConnectionPoolCounts();
        QCOMPARE(after.opened, first.opened);
        QCOMPARE(after.reused, first.reused + 3);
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
        // Enter in the open list picks the entry and moves on at once.
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        auto* box = host.ctl->findChild<QComboBox*>(QStringLiteral("Cmb_Hanbai_Kbn"));
        box->showPopup();
        d.settle();
        QVERIFY(box->view()->isVisible());
        box->view()->setCurrentIndex(box->model()->index(0, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        d.settle();
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(host.ctl->Text(), QStringLiteral("一般"));
        QCOMPARE(host.ctl->Hanbai_kbn(), 1);
        QCOMPARE(host.nextControl, 3);
        // Tab in the open list takes the entry arrowed to and leaves the box
        // without NextControl.
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        box->showPopup();
        d.settle();
        QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Tab);
        d.settle();
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(host.ctl->Text(), QStringLiteral("社員販売"));
        QCOMPARE(host.ctl->Hanbai_kbn(), 2);
        QCOMPARE(host.nextControl, 3);
        QVERIFY(d.hasFocus(QStringLiteral("txtNext")));
    }

    // A key held down gives one KeyUp, when it is let go, in the box and in
    // its open list.
    void heldKeyIsReleasedOnce()
    {
        categories();
        Host host;
        host.ctl->Clear();
        int ups = 0;
        QObject::connect(host.ctl, &SaleKindCtl::SaleKindU1::KeyUp, host.ctl, [&ups](int&, int&) { ++ups; });
        auto* box = host.ctl->findChild<QComboBox*>(QStringLiteral("Cmb_Hanbai_Kbn"));
        const auto hold = [](QWidget* w) {
            for (bool repeat : {true, true, false}) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString(), repeat);
                QApplication::sendEvent(w, &release);
            }
        };
        hold(box);
        QCOMPARE(ups, 1);
        hold(box->view());
        QCOMPARE(ups, 2);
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

    // A box over the form while the list shows nothing (the code the form
    // set is none of its entries) is no leaving the list: the code stays,
    // and so does the focus. Leaving it for the next field clears it.
    void aBoxOverAnEmptyListKeepsTheCode()
    {
        categories();
        Host host;
        host.ctl->Clear();
        host.ctl->setHanbai_kbn(9);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        QCOMPARE(host.ctl->Text(), QString());
        {
            ModalBoxMessages boxes;
            Platform::MsgBox(QStringLiteral("販売区分を入力して下さい。"));
            d.settle();
            QCOMPARE(boxes.Opened(), 1);
        }
        QCOMPARE(host.ctl->Hanbai_kbn(), 9);
        QVERIFY(d.hasFocus(QStringLiteral("Cmb_Hanbai_Kbn")));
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
        // The read failed on the connection left unopened: the box names
        // that error.
        QVERIFY2(m_msgs->Last().text.contains(QStringLiteral("エラー：3704 : ")), qPrintable(m_msgs->Last().text));
    }

    // The rows reach the list as they are read: a code that is no 16-bit
    // number fails the load there, the entries before it and its own name
    // staying listed.
    void aRowThatCannotBeTakenStopsTheLoadAfterTheRowsBeforeIt()
    {
        category(1, QStringLiteral("一般"));
        category(2, QStringLiteral("社員販売"));
        category(40000, QStringLiteral("範囲外"));
        Host host;
        host.ctl->setHanbai_kbn(2);
        host.ctl->Clear();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("11001")});
        QCOMPARE(host.ctl->ListCount(), 3);
        QCOMPARE(host.ctl->List(1), QStringLiteral("社員販売"));
        QCOMPARE(host.ctl->List(2), QStringLiteral("範囲外"));
        QCOMPARE(host.ctl->NewIndex(), 2);
        QCOMPARE(host.ctl->ListIndex(), -1);
        QCOMPARE(host.ctl->Text(), QString());
        QCOMPARE(host.ctl->Hanbai_kbn(), 2);
        QCOMPARE(host.ctl->ShowCode(), qint16(0));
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
        // No icon is the default: no key; an icon is kept.
        QVERIFY(!bag.Contains(QStringLiteral("MouseIcon")));
        QPixmap icon(16, 16);
        icon.fill(Qt::red);
        host.ctl->setMouseIcon(icon);
        host.ctl->WriteProperties(bag);
        QVERIFY(bag.Contains(QStringLiteral("MouseIcon")));
        // The control's own Enabled is written, not its form's.
        host.ctl->setEnabled(true);
        host.form.setEnabled(false);
        Platform::PropertyBag own;
        host.ctl->WriteProperties(own);
        QVERIFY(!own.Contains(QStringLiteral("Enabled")));
        host.form.setEnabled(true);
        host.ctl->setEnabled(false);
        Host other;
        other.ctl->ReadProperties(bag);
        QCOMPARE(other.ctl->Hanbai_kbn(), 3);
        QVERIFY(!other.ctl->isEnabled());
        QCOMPARE(other.ctl->Text(), QString());  // nothing listed before Clear
    }

    // The list answers the platform's input method by its mode: off as
    // designed (3) and under 2, on under any other mode the host sets.
    void listAnswersTheInputMethodByItsMode()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        QVERIFY2(d.hasFocus(QStringLiteral("Cmb_Hanbai_Kbn")), qPrintable(d.focusName()));
        const auto enabled = [] {
            QInputMethodQueryEvent query(Qt::ImEnabled);
            QApplication::sendEvent(QApplication::focusObject(), &query);
            return query.value(Qt::ImEnabled).toBool();
        };
        QVERIFY(!enabled());
        host.ctl->setIMEMode(1);
        QVERIFY(enabled());
        host.ctl->setIMEMode(2);
        QVERIFY(!enabled());
    }

    // Every appearance member: what it shows and the change mark under its
    // name.
    void appearanceMembersShowAndMark()
    {
        Host host;
        SaleKindCtl::SaleKindU1* c = host.ctl;
        QComboBox* box = host.box();
        auto* title = c->findChild<QLabel*>(QStringLiteral("xLabel1"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("販売区分"));
        QCOMPARE(title->geometry(), QRect(Platform::TwipsToPixels(30), Platform::TwipsToPixels(50),
                                          Platform::TwipsToPixels(1110), Platform::TwipsToPixels(360)));
        // The help line a property browser shows for a member.
        const auto description = [c](const char* member) {
            const QMetaObject* mo = c->metaObject();
            const int i = mo->indexOfClassInfo(member);
            return i < 0 || mo->indexOfProperty(member) < 0 ? QString() : QString::fromUtf8(mo->classInfo(i).value());
        };
        QStringList marks;
        connect(c, &SaleKindCtl::SaleKindU1::PropertyChanged, c, [&](const QString& n) { marks << n; });
        const QColor red(0xC0, 0x10, 0x10), blue(0x10, 0x10, 0xC0);
        QPixmap icon(16, 16);
        icon.fill(red);
        struct Case {
            const char* member;
            std::function<void()> set;
            std::function<bool()> shown;
        };
        const QList<Case> cases{
            {"BackColor", [&] { c->setBackColor(red); },
             [&] { return c->BackColor() == red && c->palette().color(QPalette::Window) == red; }},
            {"ForeColor", [&] { c->setForeColor(blue); },
             [&] { return c->ForeColor() == blue && title->palette().color(QPalette::WindowText) == blue; }},
            {"BackStyle", [&] { c->setBackStyle(0); }, [&] { return c->BackStyle() == 0 && !c->autoFillBackground(); }},
            {"BorderStyle", [&] { c->setBorderStyle(0); }, [&] { return c->BorderStyle() == 0; }},
            {"Font", [&] { c->setFont(QFont(QStringLiteral("IPAGothic"), 9)); },
             [&] { return c->Font().family() == QStringLiteral("IPAGothic") && title->font().pointSize() == 9 &&
                          box->font().pointSize() == 9; }},
            {"FontSize", [&] { c->setFontSize(15); },
             [&] { return c->FontSize() == 15 && box->font().pointSize() == 15 && title->font().pointSize() == 15; }},
            {"MousePointer", [&] { c->setMousePointer(11); },
             [&] { return c->MousePointer() == 11 && box->cursor().shape() == Qt::WaitCursor; }},
            {"MouseIcon", [&] { c->setMouseIcon(icon); }, [&] { return !c->MouseIcon().isNull(); }},
            {"IMEMode", [&] { c->setIMEMode(1); },
             [&] { return c->IMEMode() == 1 && box->testAttribute(Qt::WA_InputMethodEnabled); }},
            {"WhatsThisHelpID", [&] { c->setWhatsThisHelpID(77); }, [&] { return c->WhatsThisHelpID() == 77; }},
            {"cmb_Width", [&] { c->setCmb_Width(1500); },
             [&] { return c->cmb_Width() == 1500 && box->width() == Platform::TwipsToPixels(1500); }},
            {"cmb_Height", [&] { c->setCmb_Height(450); },
             [&] { return c->cmb_Height() == 450 && box->height() == Platform::TwipsToPixels(450); }},
            {"Cmb_BackColor", [&] { c->setCmb_BackColor(blue); },
             [&] { return c->Cmb_BackColor() == blue && box->palette().color(QPalette::Button) == blue; }},
            {"Cmb_ForeColor", [&] { c->setCmb_ForeColor(red); },
             [&] { return c->Cmb_ForeColor() == red && box->palette().color(QPalette::ButtonText) == red; }},
            {"List", [&] { c->setList(1, QStringLiteral("社員")); }, [&] { return c->List(1) == QStringLiteral("社員"); }},
            {"Text", [&] { c->setText(QStringLiteral("一般")); }, [&] { return c->ListIndex() == 0; }},
            {"ListIndex", [&] { c->setListIndex(1); }, [&] { return c->Text() == QStringLiteral("社員"); }},
            {"ItemData", [&] { c->setItemData(0, 5); }, [&] { return box->itemData(0).toInt() == 5; }},
            {"Hanbai_kbn", [&] { c->setHanbai_kbn(5); },
             [&] { return c->ListIndex() == 0 &&
                          description("Hanbai_kbn") ==
                              QStringLiteral("販売区分を指定します。　１：外商販売　２：店頭販売　３：社員販売"); }},
            {"Enabled", [&] { c->setEnabled(false); }, [&] { return !c->Enabled() && !box->isEnabled(); }},
        };
        c->AddItem(QStringLiteral("一般"));
        c->AddItem(QStringLiteral("社販"));
        QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled));  // IMEMode 3 as designed
        for (const Case& k : cases) {
            marks.clear();
            k.set();
            QVERIFY2(k.shown(), k.member);
            QCOMPARE(marks, QStringList{QString::fromLatin1(k.member)});
        }
    }

    // AddItem puts an entry where it is told, within the entries or just
    // after them; a place beyond that is an error of the call, and the list
    // stays as it was.
    void addItemAtAPlace()
    {
        Host host;
        auto* c = host.ctl;
        int changes = 0;
        QObject::connect(c, &SaleKindCtl::SaleKindU1::Change, c, [&changes] { ++changes; });
        // The first entry is listed, not chosen.
        c->AddItem(QStringLiteral("一般"));
        QCOMPARE(c->ListIndex(), -1);
        QCOMPARE(c->Text(), QString());
        QCOMPARE(changes, 0);
        c->AddItem(QStringLiteral("社販"), 0);
        QCOMPARE(c->NewIndex(), 0);
        c->AddItem(QStringLiteral("外商"), 2);
        QCOMPARE(c->NewIndex(), 2);
        QCOMPARE(c->ListCount(), 3);
        QCOMPARE(c->List(0) + c->List(1) + c->List(2), QStringLiteral("社販一般外商"));
        for (int bad : {4, -1}) {
            long number = 0;
            try {
                c->AddItem(QStringLiteral("x"), bad);
            } catch (const Platform::ComError& e) {
                number = e.Number();
            }
            QCOMPARE(number, 5L);
            QCOMPARE(c->ListCount(), 3);
            QCOMPARE(c->NewIndex(), 2);
        }
    }

    // What the surface tells its host: a resize, the answer of Requery, the
    // first placement in a designer, the mouse over the surface and not over
    // the list; the clerk's choice and a parent's state mark nothing, the
    // form's Enabled through its interface does.
    void surfaceEventsAndFirstPlacement()
    {
        Host host;
        SaleKindCtl::SaleKindU1* c = host.ctl;
        host.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.form));
        int resized = 0, moved = 0;
        QStringList marks;
        connect(c, &SaleKindCtl::SaleKindU1::Resize, c, [&] { ++resized; });
        connect(c, &SaleKindCtl::SaleKindU1::MouseMove, c, [&](int&, int&, double& x, double&) {
            ++moved;
            QCOMPARE(x, double(Platform::PixelsToTwips(1)));
        });
        connect(c, &SaleKindCtl::SaleKindU1::PropertyChanged, c, [&](const QString& n) { marks << n; });
        c->setMinimumSize(0, 0);
        c->resize(c->width() + 10, c->height());
        QCOMPARE(resized, 1);

        c->AddItem(QStringLiteral("一般"));
        c->AddItem(QStringLiteral("社販"));
        c->setItemData(0, 1);
        c->setItemData(1, 2);
        marks.clear();
        c->setHanbai_kbn(8);
        QCOMPARE(c->Requery(), qint16(1));
        c->setHanbai_kbn(2);
        QCOMPARE(c->Requery(), qint16(0));
        QCOMPARE(c->ListIndex(), 1);

        c->InitProperties();
        QCOMPARE(c->width(), Platform::TwipsToPixels(2050));
        QCOMPARE(c->height(), Platform::TwipsToPixels(450));
        QCOMPARE(host.box()->width(), Platform::TwipsToPixels(2000));
        QCOMPARE(c->ListIndex(), 0);

        QTest::mouseMove(c, QPoint(1, 1));  // left of and above the caption
        QTest::mouseMove(host.box(), QPoint(5, 5));
        QCOMPARE(moved, 1);

        // The clerk's choice, then a parent disabled and enabled again.
        marks.clear();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("Cmb_Hanbai_Kbn"));
        d.key(Qt::Key_Down);
        QCOMPARE(c->ListIndex(), 1);
        host.form.setEnabled(false);
        host.form.setEnabled(true);
        QCOMPARE(marks, QStringList());
        static_cast<QWidget*>(c)->setEnabled(false);
        QCOMPARE(marks, QStringList{QStringLiteral("Enabled")});
    }

    // The connection of a load keeps the provider's command time-out.
    void theLoadConnectionKeepsTheProviderTimeout()
    {
        const Runtime::OwnConnection own = SaleKindCtl::SaleKindU1::Connect();
        QVERIFY(own.connection);
        QCOMPARE(own.connection->CommandTimeout, 30);
    }

    // The appearance written to the host's design data comes back on
    // reading; an empty bag gives the reading defaults.
    void appearanceKeptInDesignData()
    {
        const QColor red(0xC0, 0x10, 0x10), blue(0x10, 0x10, 0xC0);
        Host host;
        SaleKindCtl::SaleKindU1* c = host.ctl;
        c->setBackColor(red);
        c->setForeColor(blue);
        c->setBorderStyle(1);
        c->setFont(QFont(QStringLiteral("IPAGothic"), 14));
        c->setMousePointer(11);
        c->setIMEMode(1);
        c->setWhatsThisHelpID(77);
        c->setCmb_Width(1500);
        c->setCmb_BackColor(blue);
        c->setCmb_ForeColor(red);
        Platform::PropertyBag bag;
        c->WriteProperties(bag);
        for (const char* key : {"ForeColor", "BackColor", "BackStyle", "BorderStyle", "Font", "MousePointer", "IMEMode",
                                "WhatsThisHelpID", "Cmb_Width", "Cmb_ForeColor", "Cmb_BackColor", "Cmb_FontSize"})
            QVERIFY2(bag.Contains(QString::fromLatin1(key)), key);
        Host other;
        SaleKindCtl::SaleKindU1* o = other.ctl;
        o->ReadProperties(bag);
        QCOMPARE(o->BackColor(), red);
        QCOMPARE(o->ForeColor(), blue);
        QCOMPARE(o->BackStyle(), 1);
        QCOMPARE(o->BorderStyle(), 1);
        QCOMPARE(o->Font().family(), QStringLiteral("IPAGothic"));
        QCOMPARE(o->FontSize(), 14.0);
        QCOMPARE(o->MousePointer(), 11);
        QCOMPARE(o->IMEMode(), 1);
        QVERIFY(o->box()->testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(o->WhatsThisHelpID(), 77);
        QCOMPARE(o->cmb_Width(), 1500);
        QCOMPARE(o->Cmb_BackColor(), blue);
        QCOMPARE(o->Cmb_ForeColor(), red);

        Host blank;
        blank.form.setPalette(QPalette(QColor(0x20, 0x80, 0x20)));
        blank.ctl->ReadProperties(Platform::PropertyBag());
        QCOMPARE(blank.ctl->BackColor(), blank.form.palette().color(QPalette::Window));
        QCOMPARE(blank.ctl->BackStyle(), 1);
        QCOMPARE(blank.ctl->BorderStyle(), 0);
        QCOMPARE(blank.ctl->IMEMode(), 3);
        QCOMPARE(blank.ctl->FontSize(), 12.0);
        QCOMPARE(blank.ctl->Cmb_BackColor(), Platform::OleColor(Platform::vbWindowBackground));
        QCOMPARE(blank.ctl->cmb_Width(), Platform::PixelsToTwips(Platform::TwipsToPixels(930)));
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
