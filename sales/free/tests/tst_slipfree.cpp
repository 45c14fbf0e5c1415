// The slip's free items on a shop database of each engine: captions and
// default codes from the free-item definitions, the codes typed and
// checked with Enter, the walk over the shown fields to NextControl and
// back with Shift+Tab, the reference key, the check before a save, and the
// byte limit of the texts for every way text reaches them.
#include "SlipFreeCtl.h"

#include "AwayAndBack.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterCtlU5.h"
#include "MasterLib.h"
#include "PropertyBag.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "Twips.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

// The control's enumeration keeps the values its callers pass.
#ifndef Q_MOC_RUN
static_assert(SlipFreeCtl::入力 == 0 && SlipFreeCtl::入力不可 == 1);
// The type is pinned as well as the values: turning the two constants into plain integers, or
// moving them to another enumeration, would stop the build here.
static_assert(std::is_same_v<decltype(SlipFreeCtl::入力不可), SlipFreeCtl::enum_Enabled_SlipFreeU1>);
#endif

using Platform::Testing::FormDriver;
using SlipCodeField::MasterCtlU5;

namespace {

// Set once for the whole process. init() opens the database with it and screenshot() puts it into
// the picture's file name, so that runs on different engines do not overwrite each other's
// pictures.
const QString kEngine = ShopTest::engineOfRun();

// A small host form as the control meets it: function key bar above, control below. Both are
// children of form, which deletes them, so the raw pointers hold as long as the Host does. What
// the constructor of the control reads, such as the company setting, has to be in place before a
// Host is made; the item definitions only before Set_Label or Set_Init_Val.
struct Host {
    QWidget form;
    Platform::FuncKeyBar* bar = nullptr;
    SlipFreeCtl::SlipFreeU1* ctl = nullptr;
    int nextControl = 0;
    Host()
    {
        form.resize(420, 300);
        auto* col = new QVBoxLayout(&form);
        bar = new Platform::FuncKeyBar(&form);
        bar->setObjectName(QStringLiteral("Func"));
        col->addWidget(bar);
        ctl = new SlipFreeCtl::SlipFreeU1(&form);
        ctl->setObjectName(QStringLiteral("ocxFree"));
        // The layout may not squeeze the control below the size it has on leaving its constructor;
        // the widths measured in codeFieldsAsDesigned would otherwise depend on this form.
        ctl->setMinimumSize(ctl->size());
        col->addWidget(ctl);
        bar->setButtonCaption(4, QStringLiteral("04 参照"));
        ctl->setButtonEnabled(bar);
        ctl->setSansyoFncNo(4);
        // The control itself is the connection's context, so the lambda with its captured this is
        // cut off when the control is destroyed.
        QObject::connect(ctl, &SlipControlsApi::SlipFreeU1::NextControl, ctl, [this] { ++nextControl; });
    }
    // The three finders go by object name, with n counted from 1; a name that does not exist gives
    // a null pointer. The texts are numbered 1 and 2, while titles run on from 1 to 6 across codes
    // and texts.
    MasterCtlU5* num(int n) const { return ctl->findChild<MasterCtlU5*>(QStringLiteral("ocx_InNum%1").arg(n)); }
    QLineEdit* str(int n) const { return ctl->findChild<QLineEdit*>(QStringLiteral("txt_InStr%1").arg(n)); }
    QLabel* title(int n) const { return ctl->findChild<QLabel*>(QStringLiteral("lblTitle%1").arg(n)); }
};

} // namespace

// Each test function, and each data row of one, gets a new database, settings and message service
// from init(). A test therefore enters its own item definitions first, then makes a Host, and can
// count messages from zero.
class tst_SlipFree : public QObject {
    Q_OBJECT

    std::unique_ptr<ShopTest::TestDb> m_db;
    // Opened on the connection string of m_db and therefore taken down before it.
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    // Records the messages raised during a test, so that tests can ask for their codes, their
    // number and the last title.
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;

    // Enters the definition of one item. A use of 0 hides the item, 1 shows it; def is the code
    // Set_Init_Val proposes, 0 proposing none. Set_Label reads these rows when called, so a later
    // change shows only after another call.
    void item(int no, const QString& title, int use, int def)
    {
        m_db->connection().Execute(
            QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI, H_DEFAULT_CD) VALUES (") +
            Ado::Sql::Integer(no) + QStringLiteral(", ") + Ado::Sql::Text(title) + QStringLiteral(", ") +
            Ado::Sql::Integer(use) + QStringLiteral(", 3, ") + Ado::Sql::Integer(def) + QStringLiteral(")"));
    }
    // Adds one code with its name to the list of an item; list is the item's number, so code(62,
    // 3, ...) makes 3 valid in the second code field and in no other.
    void code(int list, int no, const QString& name)
    {
        m_db->connection().Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (") +
                                   Ado::Sql::Integer(list) + QStringLiteral(", ") + Ado::Sql::Integer(no) +
                                   QStringLiteral(", ") + Ado::Sql::Text(name) + QStringLiteral(")"));
    }
    // All six items in use; item 62 proposes code 2.
    void allItems()
    {
        item(61, QStringLiteral("来店経路"), 1, 0);
        item(62, QStringLiteral("購入目的"), 1, 2);
        item(63, QStringLiteral("紹介者"), 1, 0);
        item(64, QStringLiteral("キャンペーン"), 1, 0);
        item(65, QStringLiteral("備考１"), 1, 0);
        item(66, QStringLiteral("備考２"), 1, 0);
        // List 61 has two codes so that choosing the second row of the pick list (code 7) can be
        // told from choosing the first. Code 9 is in none of the lists and serves the tests as the
        // unknown code.
        code(61, 1, QStringLiteral("チラシ"));
        code(61, 7, QStringLiteral("紹介"));
        code(62, 2, QStringLiteral("遠近両用"));
        code(62, 3, QStringLiteral("パソコン用"));
        code(63, 12, QStringLiteral("山田"));
        code(64, 5, QStringLiteral("冬の感謝祭"));
    }

private slots:
    // Runs before every test function and every data row. Without a database for the chosen engine
    // the test is skipped, not failed, and the settings and messages are not made.
    void init()
    {
        m_db = ShopTest::TestDb::forEngine(kEngine);
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set");
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString());
        m_msgs = std::make_unique<Platform::ScriptedMessageService>();
    }
    // Undoes init() in reverse order. Resetting an empty pointer does nothing, so this also holds
    // where init() stopped early.
    void cleanup()
    {
        // The pick list functions capture local variables of their test by reference. A failed
        // check returns from the test at once, so they are taken out here, where that is reached
        // in any case.
        Outside::SetPickList(nullptr);
        m_msgs.reset();
        m_settings.reset();
        m_db.reset();
    }

    void codesAsTheFormSetsAndReadsThem()
    {
        Host host;
        QStringList marks;
        // Connected after the Host has made its own settings, so the list holds only the marks of
        // the calls below.
        connect(host.ctl, &SlipFreeCtl::SlipFreeU1::PropertyChanged, host.ctl,
                [&](const QString& n) { marks << n; });
        // Setting 0 on an empty field changes nothing visible but still raises PropertyChanged,
        // which is why FreeNum1 stands twice in the expected list. The same goes for the reference
        // key, set to the 4 it already has.
        host.ctl->setFree_Num(1, 0);
        QCOMPARE(host.num(1)->CodeText(), QString());
        QCOMPARE(host.ctl->Free_Num(1), 0);
        host.ctl->setFree_Num(1, 7);
        QCOMPARE(host.num(1)->CodeText(), QStringLiteral("0007"));
        QCOMPARE(host.ctl->Free_Num(1), 7);
        // The sign comes in front of the four digits and is not counted among them: -3 is shown as
        // -0003 and reads back as -3.
        host.ctl->setFree_Num(2, -3);
        QCOMPARE(host.num(2)->CodeText(), QStringLiteral("-0003"));
        QCOMPARE(host.ctl->Free_Num(2), -3);
        host.ctl->setFree_Str(1, QStringLiteral("メモ"));
        QCOMPARE(host.ctl->Free_Str(1), QStringLiteral("メモ"));
        host.ctl->setFree_Num(4, 1);
        host.ctl->setFree_Str(2, QString());
        host.ctl->setSansyoFncNo(4);
        // Each let marks its member's design-data key as changed.
        QCOMPARE(marks, (QStringList{QStringLiteral("FreeNum1"), QStringLiteral("FreeNum1"), QStringLiteral("FreeNum2"),
                                     QStringLiteral("FreeStr1"), QStringLiteral("FreeNum4"), QStringLiteral("FreeStr2"),
                                     QStringLiteral("SansyoFncNo")}));
    }

    void setLabelShowsTheItemsInUse()
    {
        allItems();
        m_db->connection().Execute(QStringLiteral("UPDATE MITEMDFN SET H_ITEM_USE = 0 WHERE H_ITEM_NO = 63"));
        Host host;
        // Code and text are filled beforehand to show that Set_Label empties them, the code going
        // from 3 to empty.
        host.ctl->setFree_Num(2, 3);
        host.ctl->setFree_Str(1, QStringLiteral("x"));
        host.ctl->Set_Label();
        // One item in use is enough for this to be true; here five are.
        QVERIFY(host.ctl->ContEnabled());
        QCOMPARE(host.title(1)->text(), QStringLiteral("来店経路"));
        // isHidden() and not isVisible(): the form is never shown in this test, so isVisible()
        // would be false for every field, in use or not.
        QVERIFY(host.num(3)->isHidden());
        QVERIFY(host.title(3)->isHidden());
        QVERIFY(!host.num(2)->isHidden());
        // After Set_Label the code and the name beside it differ on purpose: the code is empty
        // while the name of default code 2 is already shown. The code itself comes only with
        // Set_Init_Val.
        QCOMPARE(host.num(2)->CodeText(), QString());
        QCOMPARE(host.num(2)->NameCaption(), QStringLiteral("遠近両用"));  // the default code's name
        QCOMPARE(host.ctl->Free_Num(2), 0);
        QCOMPARE(host.ctl->Free_Str(1), QString());
    }

    // Each code field as designed: the code box 650 twips wide, the name
    // 2215 beside it, 90 apart, in the field's 2955.
    void codeFieldsAsDesigned()
    {
        allItems();
        Host host;
        host.ctl->Set_Init_Val();
        FormDriver d(&host.form);
        // The layout has to be done before positions and widths are read.
        d.settle();
        using Platform::TwipsToPixels;
        for (int n = 1; n <= 4; ++n) {
            const QLineEdit* box = host.num(n)->codeBox();
            const auto* name = host.num(n)->findChild<QLabel*>(QStringLiteral("lblName"));
            // Stops the test before the pointer is used if the label is missing or has another
            // name.
            QVERIFY(name);
            QCOMPARE(host.num(n)->width(), TwipsToPixels(2955));
            QCOMPARE(box->width(), TwipsToPixels(650));
            // QRect::right() is the last pixel inside the box, not the one after it, hence the 1.
            // A box from 0 with width 43 has right() 42; a name starting at 49 then leaves 49 - 42
            // - 1 = 6 pixels.
            QCOMPARE(name->x() - box->geometry().right() - 1, TwipsToPixels(90));
            QCOMPARE(name->width(), TwipsToPixels(2215));
        }
    }

    void setLabelWithNothingInUseOrDefined()
    {
        // Two cases that must be kept apart: item 61 is defined but not in use and gets hidden;
        // item 62 has no definition at all, and its field stays shown with the code it had.
        item(61, QStringLiteral("来店経路"), 0, 0);
        Host host;
        host.ctl->setFree_Num(2, 5);  // item 62 is not defined: kept as it was
        host.ctl->setFree_Str(2, QStringLiteral("x"));
        host.ctl->Set_Label();
        QVERIFY(!host.ctl->ContEnabled());
        QVERIFY(host.num(1)->isHidden());
        QCOMPARE(host.num(2)->CodeText(), QStringLiteral("0005"));
        QVERIFY(!host.num(2)->isHidden());
        QCOMPARE(host.ctl->Free_Str(2), QString());  // free texts are emptied all the same
    }

    void setInitValProposesTheDefaultCodes()
    {
        allItems();
        Host host;
        // The order matters: Set_Label empties the codes of the defined items, so called second it
        // would wipe out the defaults just proposed.
        host.ctl->Set_Label();
        host.ctl->Set_Init_Val();
        QCOMPARE(host.num(2)->CodeText(), QStringLiteral("0002"));
        QCOMPARE(host.num(2)->NameCaption(), QStringLiteral("遠近両用"));
        QCOMPARE(host.num(1)->CodeText(), QString());  // default 0: empty, the field shown
        QVERIFY(!host.num(1)->isHidden());
        QCOMPARE(host.ctl->Free_Num(2), 2);
    }

    void requeryChecksTheCodesBeforeASave()
    {
        allItems();
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        // With all codes empty the check passes: an empty code is no error.
        host.ctl->Requery();
        QCOMPARE(host.ctl->Ret(), 0L);
        // Field 1 holds a valid code, field 2 an unknown one, fields 3 and 4 valid ones again.
        // That shows where Requery stops: field 1 is formatted and named, field 2 gets the focus,
        // and the two behind it are not touched.
        host.num(1)->setCodeText(QStringLiteral("7"));
        host.num(2)->setCodeText(QStringLiteral("9"));
        host.num(3)->setCodeText(QStringLiteral("12"));
        // Setting the code from the program leaves the name alone, unlike typing, so this old name
        // stays until a check reaches the field.
        host.num(4)->setNameCaption(QStringLiteral("前の名前"));
        host.num(4)->setCodeText(QStringLiteral("5"));
        host.ctl->Requery();
        QCOMPARE(host.ctl->Ret(), 1L);
        QCOMPARE(host.num(1)->CodeText(), QStringLiteral("0007"));
        QCOMPARE(host.num(1)->NameCaption(), QStringLiteral("紹介"));
        QVERIFY(host.num(2)->codeBox()->hasFocus());
        // Still 12 and not 0012, although the code exists in list 63: the check did not get this
        // far.
        QCOMPARE(host.num(3)->CodeText(), QStringLiteral("12"));
        QCOMPARE(host.num(4)->NameCaption(), QStringLiteral("前の名前"));
        // Requery refuses without a message, by Ret and the focus alone; the message comes when a
        // code is refused on Enter.
        QVERIFY(m_msgs->Codes().isEmpty());
        host.num(2)->setCodeText(QStringLiteral("-"));  // no number at all: refused too
        host.ctl->Requery();
        QCOMPARE(host.ctl->Ret(), 1L);
        // A lone minus reads as 0, just like an empty field, so the value cannot tell the two
        // apart; Ret does.
        QCOMPARE(host.ctl->Free_Num(2), 0);
        host.num(2)->setCodeText(QStringLiteral("3"));
        host.ctl->Requery();
        // Ret belongs to the last Requery only: the 1 from before is gone once all codes pass, and
        // field 4 now gets its proper name.
        QCOMPARE(host.ctl->Ret(), 0L);
        QCOMPARE(host.num(4)->NameCaption(), QStringLiteral("冬の感謝祭"));
    }

    void enterWalksTheFieldsToNextControl()
    {
        allItems();
        m_db->connection().Execute(QStringLiteral("UPDATE MITEMDFN SET H_ITEM_USE = 0 WHERE H_ITEM_NO = 65"));
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        // Entering a code field switches the reference key on in the bar.
        d.focus(QStringLiteral("ocx_InNum1"));
        QVERIFY(host.bar->ButtonEnabled(4));
        // The letter is dropped as it is typed, and the digit still goes in.
        d.type(QStringLiteral("a7"));
        QCOMPARE(host.num(1)->CodeText(), QStringLiteral("7"));
        d.enter();
        QCOMPARE(host.num(1)->CodeText(), QStringLiteral("0007"));
        QVERIFY(d.hasFocus(QStringLiteral("ocx_InNum2")));
        d.type(QStringLiteral("9"));
        d.enter();
        // The unknown code is reported and the focus stays in the field, with the code selected
        // for the next attempt.
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50008")});
        QCOMPARE(m_msgs->Last().title, QStringLiteral("SlipFree"));
        QVERIFY(d.hasFocus(QStringLiteral("ocx_InNum2")));
        d.type(QStringLiteral("3"));  // the whole code was selected: it is replaced
        QCOMPARE(host.num(2)->CodeText(), QStringLiteral("3"));
        // Tab checks and moves on just as Enter does; 3 is in list 62, so it passes.
        d.tab();
        QVERIFY(d.hasFocus(QStringLiteral("ocx_InNum3")));
        d.enter();  // empty passes
        QVERIFY(d.hasFocus(QStringLiteral("ocx_InNum4")));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txt_InStr2")));  // free text 1 not in use
        // NextControl has not been raised by any step between the fields, only by Enter in the
        // last shown one.
        QCOMPARE(host.nextControl, 0);
        d.enter();
        QCOMPARE(host.nextControl, 1);
    }

    // Shift+Tab goes back along the tab order without the code check and
    // without moving on: hidden items are skipped, a rejected code stays.
    void shiftTabGoesBack_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("to");
        // With item 65 not in use, the field before the second free text is the fourth code field,
        // which shows that hidden fields are skipped backwards too.
        QTest::newRow("free text to the last code") << "txt_InStr2" << "" << "ocx_InNum4";
        QTest::newRow("unknown code left unchecked") << "ocx_InNum2" << "9" << "ocx_InNum1";
    }
    void shiftTabGoesBack()
    {
        QFETCH(QString, from);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        allItems();
        m_db->connection().Execute(QStringLiteral("UPDATE MITEMDFN SET H_ITEM_USE = 0 WHERE H_ITEM_NO = 65"));
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        d.focus(from);
        if (!typed.isEmpty())
            d.type(typed);
        d.backTab();
        d.settle();
        QVERIFY2(d.hasFocus(to), qPrintable(d.focusName()));
        QCOMPARE(m_msgs->Count(), 0);
        QCOMPARE(host.nextControl, 0);
        // Looks at code field 2 by its number, since the only row that types anything starts
        // there. A row typing into another field would need this line to follow it.
        if (!typed.isEmpty())
            QCOMPARE(host.num(2)->CodeText(), typed);
    }

    // The right button on a code field shows the control's own menu (one
    // item that does nothing); a free text shows no menu at all. Never the
    // edit menu with its paste.
    void rightButtonMenu_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("menu");
        for (int n = 1; n <= 4; ++n)
            QTest::newRow(qPrintable(QStringLiteral("code %1").arg(n))) << QStringLiteral("ocx_InNum%1").arg(n) << true;
        QTest::newRow("free text 1") << "txt_InStr1" << false;
        QTest::newRow("free text 2") << "txt_InStr2" << false;
    }
    void rightButtonMenu()
    {
        QFETCH(QString, field);
        QFETCH(bool, menu);
        allItems();
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        d.focus(field);
        auto* pop = host.ctl->findChild<QMenu*>(QStringLiteral("MenuPOP"));
        QVERIFY(pop);
        QCOMPARE(pop->actions().size(), 1);
        QCOMPARE(pop->actions().first()->objectName(), QStringLiteral("MenuPOPSUB"));
        QWidget* w = d.child(field);
        // A free text is itself the line edit, whereas a code field is a control with its line
        // edit inside; mouse events have to go to the edit in both cases.
        auto* edit = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : w->findChild<QLineEdit*>();
        QVERIFY(edit && edit->isVisible());
        QTest::mousePress(edit, Qt::RightButton, {}, QPoint(5, 5));
        // Simulated mouse presses do not bring about a context menu request as the window system
        // would, so it is sent by hand between press and release.
        QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &asked);
        QTest::mouseRelease(edit, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(pop->isVisible(), menu);
        // For the free texts this says more than the line before: no popup of any kind is open, so
        // the line edit's own menu has not appeared either.
        QCOMPARE(QApplication::activePopupWidget(), menu ? static_cast<QWidget*>(pop) : nullptr);
        pop->hide();
        QCOMPARE(m_msgs->Count(), 0);
    }

    void minusOnlyFirst()
    {
        allItems();
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("ocx_InNum1"));
        d.type(QStringLiteral("12"));
        // Puts the cursor behind the 12, where a minus is refused. With everything selected the
        // minus replaces the text, becomes the first character and is accepted.
        d.key(Qt::Key_End);
        d.type(QStringLiteral("-"));
        QCOMPARE(host.num(1)->CodeText(), QStringLiteral("12"));
        host.num(1)->codeBox()->selectAll();
        d.type(QStringLiteral("-"));
        QCOMPARE(host.num(1)->CodeText(), QStringLiteral("-"));
    }

    void typingEmptiesTheName()
    {
        allItems();
        Host host;
        host.ctl->Set_Label();
        // Gives field 2 code 2 and its name, so that there is a name to lose. Once a digit is
        // typed that name no longer fits the code, and it stays empty until the new code has been
        // checked.
        host.ctl->Set_Init_Val();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("ocx_InNum2"));
        d.type(QStringLiteral("3"));
        QCOMPARE(host.num(2)->NameCaption(), QString());
    }

    void referenceKeyTakesACode()
    {
        allItems();
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        QStringList offered;
        // Stands in for the list window and returns the index of the chosen row, counted from 0.
        // The 1 picks the second of the two codes of item 61, code 7; -1 below means closed
        // without a choice.
        Outside::SetPickList([&](const QString&, const QStringList& rows) {
            offered = rows;
            return 1;
        });
        d.focus(QStringLiteral("ocx_InNum1"));
        d.fkey(4);
        QCOMPARE(offered.size(), 2);
        QCOMPARE(host.num(1)->CodeText(), QStringLiteral("0007"));
        QCOMPARE(host.num(1)->NameCaption(), QStringLiteral("紹介"));
        QVERIFY(d.hasFocus(QStringLiteral("ocx_InNum2")));
        // Closed without a choice: the focus stays, the key stays on.
        Outside::SetPickList([](const QString&, const QStringList&) { return -1; });
        d.fkey(4);
        QVERIFY(d.hasFocus(QStringLiteral("ocx_InNum2")));
        QVERIFY(host.bar->ButtonEnabled(4));
        // In a free text the key does nothing.
        d.focus(QStringLiteral("txt_InStr1"));
        // Switched on by hand, so that the key press gets through the bar and it is the control
        // that has to ignore it in a free text.
        host.bar->setButtonEnabled(4, true);
        // Still holds the two rows of the first choice, as the second function did not write to
        // it; without this the check for an empty list would fail.
        offered.clear();
        Outside::SetPickList([&](const QString&, const QStringList& rows) {
            offered = rows;
            return 0;
        });
        d.fkey(4);
        QVERIFY(offered.isEmpty());
        QVERIFY(d.hasFocus(QStringLiteral("txt_InStr1")));
    }

    void freeTextTakesTwentyBytes()
    {
        allItems();
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txt_InStr1"));
        // What counts is the text already there. At 19 bytes one more character goes in, even the
        // two-byte あ; after that the limit is reached and the x is refused.
        d.type(QStringLiteral("1234567890123456789"));
        d.type(QStringLiteral("あ"));
        QCOMPARE(host.ctl->Free_Str(1), QStringLiteral("1234567890123456789あ"));
        d.type(QStringLiteral("x"));
        QCOMPARE(host.ctl->Free_Str(1), QStringLiteral("1234567890123456789あ"));
        // A full text must still let itself be shortened: the limit does not hold back Backspace.
        d.key(Qt::Key_Backspace);
        QCOMPARE(host.ctl->Free_Str(1), QStringLiteral("1234567890123456789"));
    }

    // A box over the slip or another program in front is no leaving of a
    // free text: what the clerk goes on typing follows what he typed.
    void freeTextTypingGoesOnAfterABoxOrAnotherProgram_data()
    {
        QTest::addColumn<bool>("box");
        QTest::newRow("box") << true;
        QTest::newRow("another program") << false;
    }
    void freeTextTypingGoesOnAfterABoxOrAnotherProgram()
    {
        QFETCH(bool, box);
        allItems();
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txt_InStr1"));
        d.type(QStringLiteral("ab"));
        ShopTest::AwayAndBack(d, box ? QStringLiteral("box") : QStringLiteral("another program"));
        QVERIFY(d.hasFocus(QStringLiteral("txt_InStr1")));
        // Had coming back selected the whole text, as entering the field does, the c would have
        // replaced ab and left only c.
        d.type(QStringLiteral("c"));
        QCOMPARE(host.ctl->Free_Str(1), QStringLiteral("abc"));
    }

    // Text that is not typed -- a paste by keys, the edit menu or the middle
    // button, a drop, an input-method commit -- meets the texts' key filter:
    // it goes in as far as typing would (no control character, 20 bytes).
    void textArrivingOtherwise_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");  // Ctrl+V, Shift+Insert, edit menu, drop, input method, middle button
        const QString ten = QStringLiteral("あいうえおかきくけこ");
        // The text is cut at the first control character, not cleaned of it: cd after the line
        // feed is lost. The edit menu and the drop bring in nothing at all, in these rows and the
        // ones below.
        QTest::newRow("line feed") << 1 << "" << "ab\ncd" << QStringList{"ab", "ab", "", "", "ab", "ab"};
        QTest::newRow("tab") << 2 << "" << "ab\tcd" << QStringList{"ab", "ab", "", "", "ab", "ab"};
        QTest::newRow("twenty bytes") << 1 << "" << ten + "さ" << QStringList{ten, ten, "", "", ten, ten};
        // Of the two characters only the first goes in: 19 bytes leave room for one more, and
        // after it the text is full. For the edit menu and the drop the field keeps its 19 digits.
        QTest::newRow("nineteen and one more") << 2 << "1234567890123456789" << "あい"
            << QStringList{"1234567890123456789あ", "1234567890123456789あ", "1234567890123456789",
                           "1234567890123456789", "1234567890123456789あ", "1234567890123456789あ"};
    }
    void textArrivingOtherwise()
    {
        QFETCH(int, field);
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        allItems();
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        const QString name = QStringLiteral("txt_InStr%1").arg(field);
        for (int i = 0; i < 6; ++i) {
            // The index ties each way to its place in shown: the five of AllWays come first, in
            // their order, the middle button last. A changed order there needs the same change in
            // the rows.
            const FormDriver::By by = i < 5 ? FormDriver::AllWays[i] : FormDriver::By::middle;
            host.ctl->setFree_Str(field, before);
            d.focus(name);
            // Entering the field selects its whole text, and arriving text would replace it. The
            // cursor therefore goes to the end, without a selection, after the focus and before
            // the text arrives.
            host.str(field)->end(false);
            d.arrive(text, by);
            QVERIFY2(host.ctl->Free_Str(field) == shown.at(i),
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(FormDriver::NameOf(by), host.ctl->Free_Str(field))));
        }
    }

    // A free text the clerk clicks into after the focus was elsewhere
    // selects its whole text, as when it is entered by the keys; under one
    // company the first text keeps the input method off, and a commit puts
    // nothing there.
    void freeTextsEnteredByAClick_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("first") << 1 << "000001" << true;
        QTest::newRow("second") << 2 << "000001" << true;
        QTest::newRow("first, company 000011") << 1 << "000011" << false;
        QTest::newRow("second, company 000011") << 2 << "000011" << true;
    }
    void freeTextsEnteredByAClick()
    {
        QFETCH(int, field);
        QFETCH(QString, company);
        QFETCH(bool, inputMethod);
        // Before the Host is made, as the control takes the company into account in its
        // constructor.
        m_settings->set(QStringLiteral("KIGYO"), company);
        allItems();
        Host host;
        host.ctl->Set_Label();
        FormDriver d(&host.form);
        host.ctl->setFree_Str(field, QStringLiteral("abc"));
        // The click only counts as entering the text if the focus comes from another field, so a
        // code field gets it first.
        d.focus(QStringLiteral("ocx_InNum1"));
        const QString name = QStringLiteral("txt_InStr%1").arg(field);
        d.click(name);
        QVERIFY2(d.hasFocus(name), qPrintable(d.focusName()));
        QCOMPARE(host.str(field)->selectedText(), QStringLiteral("abc"));
        // Asks the focused widget the way the input method does, whether it takes composed text at
        // all.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(QApplication::focusObject(), &query);
        QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
        // Where the input method is on, the commit replaces the selected abc; where it is off, abc
        // stays as it was.
        d.compose(QStringLiteral("ｱｲ"), QStringLiteral("愛"));
        QCOMPARE(host.ctl->Free_Str(field), inputMethod ? QStringLiteral("愛") : QStringLiteral("abc"));
    }

    void oneCompanyKeepsTwelveCharactersInTheFirstText()
    {
        m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000011"));
        Host host;
        // Neither Set_Label nor an item definition is needed: the length is set when the control
        // is made. It counts characters, and so works beside the byte limit of the key filter.
        QCOMPARE(host.str(1)->maxLength(), 12);
        QCOMPARE(host.str(2)->maxLength(), 20);
    }

    void inputSwitch()
    {
        Host host;
        host.ctl->setInputState(1);
        // The L is needed: InputState() gives a long, and QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(host.ctl->InputState(), 1L);
        // The 5 is kept as text only; the control stays as the 1 before left it, without input.
        host.ctl->setInputState(5);
        QCOMPARE(host.ctl->InputState(), 1L);
        QCOMPARE(host.ctl->EnabledText(), QStringLiteral("5"));
        host.ctl->setInputState(0);
        QCOMPARE(host.ctl->InputState(), 0L);
    }

    void designDataRoundTrip()
    {
        Host host;
        host.ctl->setFree_Num(1, 7);
        host.ctl->setFree_Num(4, 12);
        host.ctl->setFree_Str(2, QStringLiteral("備考"));
        host.ctl->setSansyoFncNo(6);
        host.ctl->setInputState(1);
        Platform::PropertyBag bag;
        host.ctl->WriteProperties(bag);
        // Members left at their defaults are not written: FreeNum2, FreeNum3 and FreeStr1 are
        // missing here, and the reference key is there because 6 differs from its default 4.
        QCOMPARE(bag.Names(), (QStringList{QStringLiteral("Enabled"), QStringLiteral("FreeNum1"),
                                           QStringLiteral("FreeNum4"), QStringLiteral("FreeStr2"),
                                           QStringLiteral("SansyoFncNo")}));
        Host other;
        other.ctl->ReadProperties(bag);
        QCOMPARE(other.ctl->Free_Num(1), 7);
        QCOMPARE(other.ctl->Free_Num(4), 12);
        QCOMPARE(other.ctl->Free_Str(2), QStringLiteral("備考"));
        QCOMPARE(other.ctl->SansyoFncNo(), 6);
        QCOMPARE(other.ctl->EnabledText(), QStringLiteral("1"));
        QCOMPARE(other.ctl->InputState(), 0L);  // the text only: the enabling is the form's
    }

    // Makes a picture for looking at and compares nothing. Requery comes last so that the names
    // stand beside the codes, here that of code 7.
    void screenshot()
    {
        allItems();
        Host host;
        host.ctl->Set_Label();
        host.ctl->Set_Init_Val();
        host.ctl->setFree_Num(1, 7);
        host.ctl->setFree_Str(1, QStringLiteral("ご紹介：山田様"));
        host.ctl->Requery();
        FormDriver d(&host.form);
        const QString dir = QStringLiteral("/work/shots/pay");
        if (QDir().mkpath(dir))
            host.form.grab().save(dir + QStringLiteral("/slipfree-") + kEngine + QStringLiteral(".png"));
    }
};

// Makes the application object the widgets need and runs the private slots of the class in the
// order of their declaration.
QTEST_MAIN(tst_SlipFree)
#include "tst_slipfree.moc"
