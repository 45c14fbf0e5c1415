#include "FormDriver.h"
#include "FuncKeyBar.h"

#include "Clock.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <vector>
#include <QPushButton>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

using Platform::FuncKeyBar;
using Platform::Testing::FormDriver;

class FuncKeyBarTest : public QObject {
    Q_OBJECT
private slots:
    void captionsReadBackExactly();
    void functionKeysAnywhereInTheWindowClickTheirKey();
    void keyWhoseActionWaitsActsOnce();
    void keyThatOpensAWindowWithKeysActsOnce();
    void disabledKeyRaisesNothing();
    void keyGoesOnToTheFocusedControl();
    void otherWindowsDoNotReachTheBar();
    void showsTheBusinessDate();
    void allTwelveKeysShowOnANarrowScreen();
    void titleReadsOnce_data();
    void titleReadsOnce();
};

void FuncKeyBarTest::captionsReadBackExactly()
{
    FuncKeyBar bar;
    bar.setButtonCaption(1, QStringLiteral("01 更新"));
    bar.setButtonName(12, QStringLiteral("12 中断"));
    QCOMPARE(bar.ButtonCaption(1), QStringLiteral("01 更新"));
    QCOMPARE(bar.ButtonName(12), QStringLiteral("12 中断"));
    QCOMPARE(bar.ButtonCaption(2), QString());
    QCOMPARE(bar.ButtonCaption(13), QString());
    bar.setButtonCaption(0, QStringLiteral("x"));   // ignored
    // On a counter screen the caption stands on its key as written; a key
    // too narrow for it shows the number above the name.
    auto* b = bar.findChild<QPushButton*>(QStringLiteral("cmd_Func01"));
    QVERIFY(b);
    bar.resize(1024, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(b->text(), QStringLiteral("01 更新"));
    bar.setButtonCaption(2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    QCOMPARE(bar.findChild<QPushButton*>(QStringLiteral("cmd_Func02"))->text(), QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    bar.setMinimumWidth(0);
    for (QPushButton* k : bar.findChildren<QPushButton*>())
        k->setMinimumWidth(0);
    bar.resize(360, bar.height());
    QTest::qWait(10);
    QCOMPARE(b->text(), QStringLiteral("01\n更新"));
    QCOMPARE(bar.ButtonCaption(1), QStringLiteral("01 更新"));
    // An "&" is part of the caption, not a mnemonic: the key shows it and
    // no Alt shortcut answers it.
    bar.setButtonCaption(9, QStringLiteral("09 発行ﾒ&ｺ"));
    auto* b9 = bar.findChild<QPushButton*>(QStringLiteral("cmd_Func09"));
    QVERIFY(b9->text() == QStringLiteral("09 発行ﾒ&&ｺ") || b9->text() == QStringLiteral("09\n発行ﾒ&&ｺ"));
    QCOMPARE(b9->shortcut(), QKeySequence());
    QCOMPARE(bar.ButtonCaption(9), QStringLiteral("09 発行ﾒ&ｺ"));
}

void FuncKeyBarTest::functionKeysAnywhereInTheWindowClickTheirKey()
{
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("txt_A"));
    auto* bar = new FuncKeyBar(&form);
    lay->addWidget(edit);
    lay->addWidget(bar);
    QSignalSpy spy(bar, &FuncKeyBar::KeyClick);
    FormDriver d(&form);
    d.focus(QStringLiteral("txt_A"));
    d.fkey(1);
    d.fkey(12);
    // A key that travels up to the parents is counted once.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 12);
    // A click does the same.
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("cmd_Func05")), Qt::LeftButton);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0).toInt(), 5);
}

void FuncKeyBarTest::keyWhoseActionWaitsActsOnce()
{
    // The action runs an event loop, as a modal dialog does; the press then
    // travels on from the field to its parents.
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("txt_A"));
    auto* bar = new FuncKeyBar(&form);
    lay->addWidget(edit);
    lay->addWidget(bar);
    int actions = 0;
    connect(bar, &FuncKeyBar::KeyClick, &form, [&actions] {
        ++actions;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    });
    FormDriver d(&form);
    d.focus(QStringLiteral("txt_A"));
    d.fkey(5);
    QCOMPARE(actions, 1);
    d.settle();
    d.fkey(5);
    QCOMPARE(actions, 2);
}

void FuncKeyBarTest::keyThatOpensAWindowWithKeysActsOnce()
{
    // The action opens a window beside the form with a key bar of its own
    // (a list the key shows) and hides the form.
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("txt_A"));
    auto* bar = new FuncKeyBar(&form);
    lay->addWidget(edit);
    lay->addWidget(bar);
    std::vector<std::unique_ptr<QWidget>> opened;
    connect(bar, &FuncKeyBar::KeyClick, &form, [&] {
        auto w = std::make_unique<QWidget>();
        auto* otherBar = new FuncKeyBar(w.get());
        Q_UNUSED(otherBar);
        w->show();
        form.hide();
        opened.push_back(std::move(w));
    });
    FormDriver d(&form);
    d.focus(QStringLiteral("txt_A"));
    d.fkey(7);
    QCOMPARE(opened.size(), size_t(1));
    // The new window's keys work once the press is over.
    QSignalSpy spy(opened.front()->findChild<FuncKeyBar*>(), &FuncKeyBar::KeyClick);
    d.settle();
    QTest::keyClick(opened.front().get(), Qt::Key_F12);
    QCOMPARE(spy.size(), 1);
}

void FuncKeyBarTest::disabledKeyRaisesNothing()
{
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    auto* bar = new FuncKeyBar(&form);
    lay->addWidget(edit);
    lay->addWidget(bar);
    bar->setButtonEnabled(3, false);
    QVERIFY(!bar->ButtonEnabled(3));
    QSignalSpy spy(bar, &FuncKeyBar::KeyClick);
    FormDriver d(&form);
    edit->setFocus();
    d.fkey(3);
    QVERIFY(!bar->pressKey(3));
    QCOMPARE(spy.count(), 0);
    bar->setButtonEnabled(3, true);
    d.fkey(3);
    QCOMPARE(spy.count(), 1);
}

namespace {
class KeyCounter : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int f2 = 0;
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2)
            ++f2;
        QLineEdit::keyPressEvent(e);
    }
};
} // namespace

void FuncKeyBarTest::keyGoesOnToTheFocusedControl()
{
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* edit = new KeyCounter(&form);
    auto* bar = new FuncKeyBar(&form);
    lay->addWidget(edit);
    lay->addWidget(bar);
    QList<QString> order;
    connect(bar, &FuncKeyBar::KeyClick, [&](int) { order << QStringLiteral("bar"); });
    FormDriver d(&form);
    edit->setFocus();
    d.fkey(2);
    QCOMPARE(order.size(), 1);
    QCOMPARE(edit->f2, 1);
}

void FuncKeyBarTest::otherWindowsDoNotReachTheBar()
{
    QWidget form;
    auto* bar = new FuncKeyBar(&form);
    QWidget other;
    auto* edit = new QLineEdit(&other);
    QSignalSpy spy(bar, &FuncKeyBar::KeyClick);
    QTest::keyClick(edit, Qt::Key_F1);
    QCOMPARE(spy.count(), 0);
}

void FuncKeyBarTest::showsTheBusinessDate()
{
    Common::ClockOverride clock(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    FuncKeyBar bar;
    QCOMPARE(bar.WorkDate(), QDate(2024, 3, 9));
    QCOMPARE(FormDriver::textOf(bar.findChild<QWidget*>(QStringLiteral("lbl_WorkDate"))),
             QStringLiteral("2024/03/09"));
    bar.setWorkDate(QDate(2024, 4, 1));
    QCOMPARE(bar.WorkDate(), QDate(2024, 4, 1));
    QCOMPARE(FormDriver::textOf(bar.findChild<QWidget*>(QStringLiteral("lbl_WorkDate"))),
             QStringLiteral("2024/04/01"));
}

// The roster is 780 pixels wide: its bar shows all twelve keys inside the
// screen, each caption whole on its key (on two lines where it must).
void FuncKeyBarTest::allTwelveKeysShowOnANarrowScreen()
{
    QWidget screen;
    screen.setFixedSize(780, 700);
    auto* bar = new FuncKeyBar(&screen);
    bar->setGeometry(0, 0, screen.width(), bar->sizeHint().height());
    const QStringList captions = {"01 実行", "", "03 他店検索", "04 店舗選択", "05 取込参照", "", "", "",
                                  "09 条件消", "", "", "12 終了"};
    for (int k = 1; k <= 12; ++k)
        bar->setButtonCaption(k, captions[k - 1]);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    for (int k = 1; k <= 12; ++k) {
        auto* b = bar->findChild<QPushButton*>(QStringLiteral("cmd_Func%1").arg(k, 2, 10, QLatin1Char('0')));
        QVERIFY(b);
        const QRect r(b->mapTo(&screen, QPoint(0, 0)), b->size());
        QVERIFY2(screen.rect().contains(r) && r.width() > 20, qPrintable(captions[k - 1]));
        for (const QString& line : b->text().split(u'\n'))
            QVERIFY2(b->fontMetrics().horizontalAdvance(line) <= b->width(), qPrintable(captions[k - 1]));
    }
}

void FuncKeyBarTest::titleReadsOnce_data()
{
    QTest::addColumn<QString>("gyoumu");
    QTest::addColumn<QString>("syori");
    QTest::addColumn<bool>("businessShown");
    QTest::newRow("history forms") << "顧客登録" << "顧客登録（新規）" << false;
    QTest::newRow("other title") << "顧客管理" << "該当者一覧" << true;
    QTest::newRow("hearing aids") << "顧客/補聴器販売履歴" << "補聴器履歴登録（再来）" << true;
    QTest::newRow("no processing title") << "顧客登録" << "" << true;
    QTest::newRow("no business title") << "" << "顧客登録（参照）" << true;
}

// A processing title that repeats the business title at its start is
// shown alone, so that the bar reads "顧客登録（新規）" once; the business
// title keeps its text for the screens that read it.
void FuncKeyBarTest::titleReadsOnce()
{
    QFETCH(QString, gyoumu);
    QFETCH(QString, syori);
    QFETCH(bool, businessShown);
    QWidget screen;
    auto* bar = new FuncKeyBar(&screen);
    bar->setSyori(QStringLiteral("先"));
    bar->setGyoumu(gyoumu);
    bar->setSyori(syori);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto* title = bar->findChild<QLabel*>(QStringLiteral("lbl_Gyoumu"));
    QVERIFY(title);
    QCOMPARE(title->isVisible(), businessShown);
    QCOMPARE(bar->gyoumu(), gyoumu);
    QCOMPARE(bar->syori(), syori);
    // Set the other way round, the same.
    bar->setGyoumu(QString());
    bar->setGyoumu(gyoumu);
    QCOMPARE(title->isVisible(), businessShown);
}

QTEST_MAIN(FuncKeyBarTest)
#include "tst_funckeybar.moc"
