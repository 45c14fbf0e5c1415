// The shape every screen takes: controls at their twips under their names,
// function keys as data, the Enter walk over the entry fields, the focus
// events, the guard that turns an error in a handler into the error box
// while the screen goes on, and the activation on each return from another
// window of the program.

#include "FormDriver.h"
#include "ChoiceList.h"
#include "ComError.h"
#include "CommandButton.h"
#include "Screen.h"
#include "TabStrip.h"
#include "SelectOnEntry.h"
#include "WindowFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QLineEdit>
#include "QtMessageService.h"
#include "QtPickList.h"
#include "ScriptedMessageService.h"

#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using Platform::Testing::FormDriver;

namespace {

class SampleF1 : public Platform::Screen {
public:
    SampleF1()
        : Platform::Screen(QStringLiteral("SampleF1"), 9000, 6000)
    {
        setKeys({{1, QStringLiteral("01 更新")}, {3, QStringLiteral("03 行削除")}, {12, QStringLiteral("12 終了")}});
        a = place(new QLineEdit, this, QStringLiteral("txtA"), 300, 1800, 1500, 360);
        b = place(new QLineEdit, this, QStringLiteral("txtB"), 1950, 1800, 1500, 360);
        c = place(new QLineEdit, this, QStringLiteral("txtC"), 3600, 1800, 1500, 360);
        setEntryOrder({a, b, c});
        for (QLineEdit* e : {a, b, c})
            on(e, &QLineEdit::returnPressed, e->objectName() + QStringLiteral("_KeyDown"), [this] {
                if (activeControl() == b && b->text() == QLatin1String("x"))
                    throw Platform::ComError(13, Platform::TypeMismatchText());
                nextControl();
            });
    }

    QLineEdit *a, *b, *c;
    QStringList log;

protected:
    void keyClick(int key) override
    {
        log << QStringLiteral("key%1").arg(key);
        if (key == 3)
            throw std::runtime_error("line gone");
    }
    void gotFocus(QWidget* f) override { log << QStringLiteral("in:") + f->objectName(); }
    void lostFocus(QWidget* f) override { log << QStringLiteral("out:") + f->objectName(); }
};

// txtB selects its whole text whenever it takes the focus.
class SelectingF1 : public SampleF1 {
protected:
    void gotFocus(QWidget* f) override
    {
        SampleF1::gotFocus(f);
        if (f == b) Platform::SelectOnEntry(b);
    }
};

// Counts its returns from other windows.
class ActivatedF1 : public SampleF1 {
public:
    int again = 0;

protected:
    void activatedAgain() override { ++again; }
};

// txtA refuses "bad" when it is left: its box, shown as a window over the
// screen or by no window at all, and the focus put on txtA again (or on
// txtC, for "to c").
class CheckingF1 : public SampleF1 {
public:
    bool realBox = true;
    bool toC = false;
    bool boxClicked = false;  // the box closed by the clerk's click on its button

protected:
    void lostFocus(QWidget* f) override
    {
        SampleF1::lostFocus(f);
        if (f != a || a->text() != QLatin1String("bad"))
            return;
        if (realBox) {
            QDialog box(this);
            auto* ok = new QLineEdit(&box);
            auto* button = new QPushButton(QStringLiteral("OK"), &box);
            button->move(0, 40);
            box.show();
            QApplication::setActiveWindow(&box);
            ok->setFocus();
            QCoreApplication::processEvents();
            if (boxClicked)
                QTest::mouseClick(button, Qt::LeftButton);
            focusOn(toC ? static_cast<QWidget*>(c) : a);
        } else {
            focusOn(toC ? static_cast<QWidget*>(c) : a);
        }
    }
};

// CheckingF1 with the controls a click acts on: a tab strip, a button, a
// choice list and a check box; what each click did is logged.
class ClickingF1 : public CheckingF1 {
public:
    ClickingF1()
    {
        strip = place(new Platform::TabStrip, this, QStringLiteral("tab_Control"), 300, 2400, 4800, 360);
        strip->setFocusPolicy(Qt::StrongFocus);  // as the forms' strips: a click leaves the field
        for (const char* t : {"基本", "自由", "履歴"})
            strip->addTab(QString::fromUtf8(t));
        button = place(new Platform::CommandButton(QStringLiteral("実行")), this, QStringLiteral("cmdRun"), 300, 3000,
                       1500, 420);
        list = place(new Platform::ChoiceList, this, QStringLiteral("cmbKind"), 1950, 3000, 1500, 360);
        list->addItems({QStringLiteral("男"), QStringLiteral("女")});
        box = place(new QCheckBox, this, QStringLiteral("chkMark"), 3600, 3000, 1500, 360);
        connect(strip, &QTabBar::currentChanged, this, [this](int t) { log << QStringLiteral("tab:%1").arg(t); });
        connect(button, &QPushButton::clicked, this, [this] { log << QStringLiteral("pressed"); });
        connect(box, &QCheckBox::toggled, this, [this] { log << QStringLiteral("marked"); });
    }
    Platform::TabStrip* strip;
    Platform::CommandButton* button;
    Platform::ChoiceList* list;
    QCheckBox* box;
};

// Key 3 puts the focus on txtB, as a step of the screen does (a click on a
// title that focuses its box).
class MovingF1 : public CheckingF1 {
protected:
    void keyClick(int key) override
    {
        if (key != 3)
            return CheckingF1::keyClick(key);
        focusOn(b);
        log << QStringLiteral("key3 end");
    }
};

// Key 1 refuses the screen with a box and puts the focus on txtC, as a
// check before a save does; the step's end is logged.
class SavingF1 : public SampleF1 {
protected:
    void keyClick(int key) override
    {
        if (key != 1)
            return SampleF1::keyClick(key);
        QDialog box(this);
        auto* ok = new QLineEdit(&box);
        box.show();
        QApplication::setActiveWindow(&box);
        ok->setFocus();
        QCoreApplication::processEvents();
        focusOn(c);
        log << QStringLiteral("key1 end");
    }
};

// Key 1 shows a box; once it has gone, before the screen is active again,
// the step reads the active control and puts the focus on a control that
// is no entry field (a tab strip).
class StripF1 : public SampleF1 {
public:
    StripF1() { strip = place(new QTabBar, this, QStringLiteral("tab_Control"), 300, 3000, 3000, 360); }
    QTabBar* strip;

protected:
    void keyClick(int key) override
    {
        if (key != 1)
            return SampleF1::keyClick(key);
        {
            QDialog box(this);
            auto* ok = new QLineEdit(&box);
            box.show();
            QApplication::setActiveWindow(&box);
            ok->setFocus();
            QCoreApplication::processEvents();
        }
        QApplication::setActiveWindow(nullptr);
        QWidget* active = activeControl();
        log << QStringLiteral("active:") + (active ? active->objectName() : QStringLiteral("none"));
        strip->addTab(QStringLiteral("1"));
        focusOn(strip);
        log << QStringLiteral("key1 end");
    }
};

} // namespace

class tst_Screen : public QObject {
    Q_OBJECT

private slots:
    void placesControlsFromTwips();
    void windowWithItsFrameFitsTheCounterScreen();
    void keysAreData();
    void designKeysComeBackForTheNextRecord();
    void enterWalksEnabledFieldsAndWraps();
    void errorInHandlerShowsTheBoxAndTheScreenGoesOn();
    void dialogOverTheScreenLeavesTheFieldAlone();
    void anotherProgramInFrontLeavesTheFieldAlone();
    void failedLeaveEntersNoOtherField_data();
    void failedLeaveEntersNoOtherField();
    void stepMovingTheFocusFromARefusingFieldLeavesItOnce_data();
    void stepMovingTheFocusFromARefusingFieldLeavesItOnce();
    void clickAfterARefusedLeaveDoesNothing_data();
    void clickAfterARefusedLeaveDoesNothing();
    void stepMovingTheFocusUnderItsBoxRunsTheRulesInTheStep();
    void afterABoxTheFieldIsActiveAndCanBeLeftForAStrip();
    void restoredFromTheTaskBarKeepsTheField();
    void wholeTextSelectedHoweverTheFieldIsEntered_data();
    void wholeTextSelectedHoweverTheFieldIsEntered();
    void focusMovedByAnApplicationFilterMovesOnce();
    void activatedAgainOnlyAfterAnotherWindow_data();
    void activatedAgainOnlyAfterAnotherWindow();
};

void tst_Screen::placesControlsFromTwips()
{
    SampleF1 f;
    // The design size is the window's with its frame.
    QCOMPARE(f.size().grownBy(Platform::StandardFrame()), QSize(600, 400));
    QCOMPARE(f.b->geometry(), QRect(130, 120, 100, 24));
    QCOMPARE(f.findChild<QWidget*>(QStringLiteral("Func")), f.keyBar());
    // A screen designed by its client area is that size, on its own or
    // inside another widget; its window with the frame is larger.
    const Platform::Screen byClient(QStringLiteral("ClientF1"), Platform::ClientArea{9000, 6000});
    QCOMPARE(byClient.size(), QSize(600, 400));
    QWidget host;
    const Platform::Screen inside(QStringLiteral("ClientF2"), Platform::ClientArea{9000, 6000}, &host);
    QCOMPARE(inside.size(), QSize(600, 400));
}

// A form of 1024 x 768 pixels (15360 x 11520 twips) is that size with its
// frame; any window is moved and, when it must, made smaller so that it and
// the frame the window system gives it stand inside the screen.
void tst_Screen::windowWithItsFrameFitsTheCounterScreen()
{
    Platform::Screen full(QStringLiteral("FullF1"), 15360, 11520);
    QCOMPARE(full.size().grownBy(Platform::StandardFrame()), QSize(1024, 768));
    const QMargins thin(1, 20, 1, 4);
    const QRect counter(0, 0, 1024, 768);
    struct Case { QRect client; QMargins frame; QRect room; QRect fitted; };
    const Case cases[] = {
        {{0, 0, 1024, 768}, thin, counter, {1, 20, 1022, 744}},                        // too large: shrinks
        {{900, 700, 600, 400}, Platform::StandardFrame(), counter, {420, 364, 600, 400}},  // off the edge: moves
        {{0, 0, 800, 600}, Platform::StandardFrame(), {0, 24, 1024, 744}, {4, 54, 800, 600}},  // below a panel
        {{100, 100, 300, 200}, thin, counter, {100, 100, 300, 200}},                   // fits: stays
    };
    for (const Case& c : cases)
        QCOMPARE(Platform::FittedGeometry(c.client, c.frame, c.room), c.fitted);

    QWidget big;
    const QRect room = big.screen()->availableGeometry();
    big.resize(room.size() + QSize(100, 100));
    big.show();
    QVERIFY(QTest::qWaitForWindowExposed(&big));
    Platform::FitWindowToScreen(&big);
    QVERIFY(room.contains(big.geometry().marginsAdded(Platform::FrameOf(&big))));
}

void tst_Screen::keysAreData()
{
    SampleF1 f;
    QCOMPARE(f.keyBar()->ButtonCaption(3), QStringLiteral("03 行削除"));
    QVERIFY(f.keyBar()->ButtonEnabled(12));
    QVERIFY(!f.keyBar()->ButtonEnabled(2));
    QCOMPARE(f.keyBar()->ButtonCaption(2), QString());
    f.enableKeys({12});
    QVERIFY(!f.keyBar()->ButtonEnabled(1));
    QVERIFY(!f.keyBar()->ButtonEnabled(3));
    QVERIFY(f.keyBar()->ButtonEnabled(12));
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    d.fkey(1);   // disabled: nothing
    d.fkey(12);
    QCOMPARE(f.log.filter(QStringLiteral("key")), QStringList{QStringLiteral("key12")});
}

void tst_Screen::designKeysComeBackForTheNextRecord()
{
    SampleF1 f;
    f.setDesignKeys({{1, QStringLiteral("01 更新")}, {3, QStringLiteral("03 削除")}, {12, QStringLiteral("12 中断")}},
                    {1, 12});
    // One record's work changes the bar ...
    f.keyBar()->setButtonCaption(12, QStringLiteral("12 終了"));
    f.enableKey(1, false);
    f.enableKey(3, true);
    f.keyBar()->setButtonCaption(9, QStringLiteral("09 一括消去"));
    f.enableKey(9, true);
    // ... the next one starts from the design.
    f.designKeys();
    QStringList bar;
    for (int k = 1; k <= 12; ++k)
        bar << f.keyBar()->ButtonCaption(k) + (f.keyBar()->ButtonEnabled(k) ? QStringLiteral("+") : QString());
    QCOMPARE(bar, (QStringList{QStringLiteral("01 更新+"), {}, QStringLiteral("03 削除"), {}, {}, {}, {}, {}, {}, {},
                               {}, QStringLiteral("12 中断+")}));
    f.enableKeys({3});
    QVERIFY(f.keyBar()->ButtonEnabled(3));
    QVERIFY(!f.keyBar()->ButtonEnabled(12));
}

void tst_Screen::enterWalksEnabledFieldsAndWraps()
{
    SampleF1 f;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    f.b->setEnabled(false);
    f.log.clear();
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtC")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtA")));
    QCOMPARE(f.log, (QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtC"), QStringLiteral("out:txtC"),
                                 QStringLiteral("in:txtA")}));
    QCOMPARE(f.lastControl(), f.a);
    // With every other field disabled the focus stays.
    f.c->setEnabled(false);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtA")));
}

void tst_Screen::errorInHandlerShowsTheBoxAndTheScreenGoesOn()
{
    Platform::ScriptedMessageService msgs;
    SampleF1 f;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtB"));
    d.type(QStringLiteral("x"));
    d.enter();
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("SampleF1:txtB_KeyDown Event"));
    QVERIFY(msgs.Last().text.contains(QStringLiteral("型が一致しません。")));
    QVERIFY(d.hasFocus(QStringLiteral("txtB")));

    d.fkey(3);
    QCOMPARE(msgs.Count(), 2);
    QCOMPARE(msgs.Last().title, QStringLiteral("SampleF1:Func_KeyClick Event"));
    QVERIFY(msgs.Last().text.contains(QStringLiteral("line gone")));
    // A screen names its own key handler; a procedure guarded as a
    // function says so.
    f.setKeyHandlerName(QStringLiteral("ocx_Toolbar_KeyClick"));
    d.fkey(3);
    QCOMPARE(msgs.Last().title, QStringLiteral("SampleF1:ocx_Toolbar_KeyClick Event"));
    QVERIFY(!f.guard(QStringLiteral("prs_Update"), [] { throw Platform::ComError(5, QStringLiteral("x")); },
                     Platform::Screen::ProcKind::Function));
    QCOMPARE(msgs.Count(), 4);
    QCOMPARE(msgs.Last().title, QStringLiteral("SampleF1:prs_Update Function"));

    // The screen goes on.
    d.key(Qt::Key_Backspace);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtC")));
}

void tst_Screen::dialogOverTheScreenLeavesTheFieldAlone()
{
    SampleF1 f;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    f.log.clear();
    {
        QDialog dialog(&f);
        auto* box = new QLineEdit(&dialog);
        dialog.show();
        box->setFocus();
        QApplication::setActiveWindow(&dialog);
        d.settle();
        QCOMPARE(QApplication::focusWidget(), box);
    }
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txtA")));
    QCOMPARE(f.log, QStringList());
    // Within the screen the handlers run as before.
    d.enter();
    QCOMPARE(f.log, (QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtB")}));
}

// The clerk turns to another program and back: the field keeps the focus
// as far as the screen is concerned, and its checks do not run.
void tst_Screen::anotherProgramInFrontLeavesTheFieldAlone()
{
    SampleF1 f;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    f.log.clear();
    QApplication::setActiveWindow(nullptr);
    d.settle();
    QCOMPARE(QApplication::focusWidget(), nullptr);
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txtA")));
    QCOMPARE(f.log, QStringList());
    d.enter();
    QCOMPARE(f.log, (QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtB")}));
}

// Tab out of a field whose check fails: the field the Tab went to is
// neither entered nor left, with the check's box over the screen or not;
// a check that sends the focus on to a third field enters that one.
void tst_Screen::failedLeaveEntersNoOtherField_data()
{
    QTest::addColumn<bool>("realBox");
    QTest::addColumn<bool>("toC");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("box, back") << true << false << "txtA"
                               << QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtA")};
    QTest::newRow("no box, back") << false << false << "txtA"
                                  << QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtA")};
    QTest::newRow("box, on to c") << true << true << "txtC"
                                  << QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtC")};
    QTest::newRow("no box, on to c") << false << true << "txtC"
                                     << QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtC")};
}

void tst_Screen::failedLeaveEntersNoOtherField()
{
    QFETCH(bool, realBox);
    QFETCH(bool, toC);
    QFETCH(QString, focus);
    QFETCH(QStringList, log);
    CheckingF1 f;
    f.realBox = realBox;
    f.toC = toC;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    d.type(QStringLiteral("bad"));
    f.log.clear();
    d.key(Qt::Key_Tab);
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    d.settle();
    QVERIFY(d.hasFocus(focus));
    QCOMPARE(f.log, log);
}

void tst_Screen::stepMovingTheFocusFromARefusingFieldLeavesItOnce_data()
{
    QTest::addColumn<bool>("realBox");
    QTest::newRow("box") << true;
    QTest::newRow("no box") << false;
}

// A step that gives another field the focus while the field the clerk is
// in refuses to be left: the field is left once (one box), the focus is
// back in it, and the other field was never entered.
void tst_Screen::stepMovingTheFocusFromARefusingFieldLeavesItOnce()
{
    QFETCH(bool, realBox);
    MovingF1 f;
    f.realBox = realBox;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    d.type(QStringLiteral("bad"));
    f.log.clear();
    d.fkey(3);
    QApplication::setActiveWindow(&f);
    d.settle();
    QVERIFY2(d.hasFocus(QStringLiteral("txtA")), qPrintable(d.focusName()));
    QCOMPARE(f.log, (QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtA"), QStringLiteral("key3 end")}));
}

void tst_Screen::clickAfterARefusedLeaveDoesNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");  // none, window, or window closed by a click
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("log");
    const QStringList refused{QStringLiteral("out:txtA"), QStringLiteral("in:txtA")};
    for (const char* box : {"window", "window closed by a click", "none"})
        for (const char* control : {"tab_Control", "cmdRun", "cmbKind", "chkMark", "txtC"})
            QTest::newRow(qPrintable(QStringLiteral("refused, click on %1, box %2")
                                         .arg(QLatin1String(control), QLatin1String(box))))
                << "bad" << box << control << "txtA" << refused;
    // A field that lets the clerk go: the click acts.
    const QStringList left{QStringLiteral("out:txtA")};
    QTest::newRow("left, click on a tab") << "good" << "window" << "tab_Control" << "tab_Control"
                                          << (left + QStringList{QStringLiteral("tab:1")});
    QTest::newRow("left, click on the button") << "good" << "window" << "cmdRun" << "cmdRun"
                                               << (left + QStringList{QStringLiteral("pressed")});
    QTest::newRow("left, click on the box") << "good" << "window" << "chkMark" << "chkMark"
                                            << (left + QStringList{QStringLiteral("marked")});
    QTest::newRow("left, click on a field") << "good" << "window" << "txtC" << "txtC"
                                            << (left + QStringList{QStringLiteral("in:txtC")});
}

// A click on a control while the field the clerk is in refuses to be left
// (its box shown as a window over the screen or by no window at all, the
// focus put back): the focus stays in the field and the click does nothing
// more: no tab turned, no button pressed, no list dropped down, no box
// ticked, no second check of the field. A field that lets the clerk go
// leaves the click its work.
void tst_Screen::clickAfterARefusedLeaveDoesNothing()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, control);
    QFETCH(QString, focus);
    QFETCH(QStringList, log);
    ClickingF1 f;
    f.realBox = box != u"none";
    f.boxClicked = box.contains(u"click");
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    d.type(typed);
    f.log.clear();
    if (control == u"tab_Control")
        QTest::mouseClick(f.strip, Qt::LeftButton, {}, f.strip->tabRect(1).center());
    else if (control == u"chkMark")
        QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(8, f.box->height() / 2));  // on the box itself
    else
        d.click(control);
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    d.settle();
    QVERIFY2(d.hasFocus(focus), qPrintable(d.focusName()));
    QCOMPARE(f.log, log);
    QVERIFY(!f.list->view()->isVisible());
    if (typed == u"bad") {
        QCOMPARE(f.strip->currentIndex(), 0);
        QVERIFY(!f.box->isChecked());
    }
}

// A step that puts the focus on another field while its box is up: the
// field left and the field entered hear it inside the step, and the
// screen coming back there later is no move.
// After a box, with the screen not yet active again, the active control is
// still the field the clerk was in; a step that then gives the focus to a
// control that is no entry field leaves that field in the step, and the
// field is entered again on the clerk's next click.
void tst_Screen::afterABoxTheFieldIsActiveAndCanBeLeftForAStrip()
{
    StripF1 f;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtB"));
    f.log.clear();
    d.fkey(1);
    QApplication::setActiveWindow(&f);
    d.settle();
    QCOMPARE(QApplication::focusWidget(), f.strip);
    QCOMPARE(f.log, (QStringList{QStringLiteral("active:txtB"), QStringLiteral("out:txtB"), QStringLiteral("key1 end")}));
    d.click(QStringLiteral("txtB"));
    QCOMPARE(f.log.last(), QStringLiteral("in:txtB"));
}

void tst_Screen::stepMovingTheFocusUnderItsBoxRunsTheRulesInTheStep()
{
    SavingF1 f;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    f.log.clear();
    d.fkey(1);
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txtC")));
    QCOMPARE(f.log, (QStringList{QStringLiteral("out:txtA"), QStringLiteral("in:txtC"), QStringLiteral("key1 end")}));
}

// Minimised while the clerk turned to another program, then restored: the
// screen comes back in the field he left, and no field's rule runs.
void tst_Screen::restoredFromTheTaskBarKeepsTheField()
{
    SampleF1 f;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtB"));
    f.log.clear();
    f.showMinimized();
    QApplication::setActiveWindow(nullptr);
    d.settle();
    f.showNormal();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    d.settle();
    QVERIFY2(d.hasFocus(QStringLiteral("txtB")), qPrintable(d.focusName()));
    QCOMPARE(f.log, QStringList());
}

void tst_Screen::wholeTextSelectedHoweverTheFieldIsEntered_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("typed");  // the text after "5" is typed
    QTest::newRow("Enter") << "Enter" << "1,234" << "5";
    QTest::newRow("Tab") << "Tab" << "1,234" << "5";
    QTest::newRow("a click") << "click" << "1,234" << "5";
    // The click that gave the focus is over: the next one keeps its caret.
    QTest::newRow("a click in the field that has the focus") << "click twice" << "" << "1,2345";
}

// A field that selects its whole text on entry does so however the clerk
// enters it, so that what is typed replaces the value: a click, whose
// press gives the focus before it puts the caret, too.
void tst_Screen::wholeTextSelectedHoweverTheFieldIsEntered()
{
    QFETCH(QString, way);
    QFETCH(QString, selected);
    QFETCH(QString, typed);
    SelectingF1 f;
    FormDriver d(&f);
    f.b->setText(QStringLiteral("1,234"));
    d.focus(QStringLiteral("txtA"));
    if (way == u"Enter") d.enter();
    else if (way == u"Tab") d.tab();
    else d.click(QStringLiteral("txtB"));
    if (way == u"click twice") d.click(QStringLiteral("txtB"));
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txtB")));
    QCOMPARE(f.b->selectedText(), selected);
    d.type(QStringLiteral("5"));
    QCOMPARE(f.b->text(), typed);
}

// A key handled by a filter on the whole application that moves the focus
// into a field selecting on entry, while the mouse button is down on the
// screen, moves the focus once: the field's wait for the click's release
// does not hand the key to that filter a second time.
void tst_Screen::focusMovedByAnApplicationFilterMovesOnce()
{
    SelectingF1 f;
    FormDriver d(&f);
    d.focus(QStringLiteral("txtA"));
    class NextOnF4 : public QObject {
    public:
        explicit NextOnF4(SampleF1& form) : m_form(form) {}
        int moves = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The key as its field receives it (not as it goes on to the
            // screen), acting on the field that has the focus.
            if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F4 ||
                !qobject_cast<QLineEdit*>(watched))
                return false;
            ++moves;
            QLineEdit* const order[] = {m_form.a, m_form.b, m_form.c};
            for (int i = 0; i < 3; ++i)
                if (order[i]->hasFocus()) {
                    order[(i + 1) % 3]->setFocus(Qt::TabFocusReason);
                    break;
                }
            return false;   // the key goes on to the field, as a screen's keys do
        }

    private:
        SampleF1& m_form;
    } next(f);
    qApp->installEventFilter(&next);
    f.b->setText(QStringLiteral("1,234"));
    QTest::mousePress(&f, Qt::LeftButton, {}, QPoint(2, f.height() - 2));
    QTest::keyClick(f.a, Qt::Key_F4);
    QTest::mouseRelease(&f, Qt::LeftButton, {}, QPoint(2, f.height() - 2));
    d.settle();
    qApp->removeEventFilter(&next);
    QCOMPARE(next.moves, 1);
    QVERIFY2(d.hasFocus(QStringLiteral("txtB")), qPrintable(d.focusName()));
    QCOMPARE(f.b->selectedText(), QStringLiteral("1,234"));
}

// The screen hears of each return from another window of the program (a
// form, a viewer shown modal), not of a return from a box of the message
// service over it (a message, an input box, a pick list), nor from another
// program, nor of its own first activation after it is shown.
void tst_Screen::activatedAgainOnlyAfterAnotherWindow_data()
{
    QTest::addColumn<QString>("away");
    QTest::addColumn<int>("again");
    QTest::newRow("another window") << "window" << 1;
    QTest::newRow("a dialog shown modal") << "modal dialog" << 1;
    QTest::newRow("a message box") << "message" << 0;
    QTest::newRow("an input box") << "input" << 0;
    QTest::newRow("a pick list") << "pick list" << 0;
    QTest::newRow("another program") << "no window" << 0;
    QTest::newRow("hidden and shown again") << "hidden" << 0;
}

void tst_Screen::activatedAgainOnlyAfterAnotherWindow()
{
    QFETCH(QString, away);
    QFETCH(int, again);
    Platform::QtMessageService dialogs;
    Platform::ScopedMessageService boxes(&dialogs);
    ActivatedF1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.again, 0);

    // Each box or dialog is answered as it comes up.
    QPointer<QWidget> answered;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == answered || !box->isVisible())
            return;
        answered = box;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    answer.start();
    QWidget other;
    other.resize(300, 200);
    QDialog dialog;
    if (away == QLatin1String("window")) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (away == QLatin1String("modal dialog")) {
        dialog.exec();
    } else if (away == QLatin1String("message")) {
        Platform::MsgBox(QStringLiteral("確認してください。"), Platform::vbOKOnly, QStringLiteral("テスト"));
    } else if (away == QLatin1String("input")) {
        Platform::InputBox(QStringLiteral("番号"), QStringLiteral("テスト"));
    } else if (away == QLatin1String("pick list")) {
        Platform::QtPickList(QStringLiteral("テスト"), {QStringLiteral("1 一"), QStringLiteral("2 二")});
    } else if (away == QLatin1String("no window")) {
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!QApplication::activeWindow());
    } else if (away == QLatin1String("hidden")) {
        f.hide();
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        f.show();
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (!f.isActiveWindow())
        f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCoreApplication::processEvents();
    answer.stop();
    QCOMPARE(f.again, again);
    // Active it stays, and hears nothing more.
    f.activateWindow();
    QCoreApplication::processEvents();
    QCOMPARE(f.again, again);
}

QTEST_MAIN(tst_Screen)
#include "tst_screen.moc"
