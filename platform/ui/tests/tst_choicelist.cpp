// The choice list and the mouse wheel: the wheel turns only the list the
// clerk is in; over a list without the focus it changes nothing, gives no
// focus and goes on to what lies under the list. Over a tab strip it turns
// no page. An editable list takes text only by the keys its screen lets
// through: no paste, drop or middle button puts text in, and an input
// method's commit arrives as typed keys.
#include "ChoiceList.h"
#include "FormDriver.h"
#include "Selection.h"
#include "TabStrip.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTabBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

using Platform::Testing::FormDriver;
using Platform::Testing::TurnWheel;

class tst_ChoiceList : public QObject {
    Q_OBJECT
private slots:
    void wheelTurnsOnlyTheListWithTheFocus_data();
    void wheelTurnsOnlyTheListWithTheFocus();
    void wheelTurnsNoPage_data();
    void wheelTurnsNoPage();
    void aFineWheelMovesOneEntryANotch_data();
    void aFineWheelMovesOneEntryANotch();
    void qtsOwnDialogKeepsTheWheelToTheFocus_data();
    void qtsOwnDialogKeepsTheWheelToTheFocus();
    void editableListTakesTextOnlyByTheKeys_data();
    void editableListTakesTextOnlyByTheKeys();
    void editMenuOffersCopyAndSelectAllOnly();
    void compositionLeavesTheTextAsItWas();
};

namespace {

// A panel that counts the wheel events that reach it.
class Panel : public QWidget {
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
};

// A text field, and a list of three entries on a panel.
struct Window {
    QWidget form;
    Panel* panel;
    QComboBox* list;

    Window(bool plain, bool editable)
    {
        form.setObjectName(QStringLiteral("frm_Lists"));
        auto* column = new QVBoxLayout(&form);
        auto* text = new QLineEdit(&form);
        text->setObjectName(QStringLiteral("txtName"));
        column->addWidget(text);
        panel = new Panel;
        panel->setObjectName(QStringLiteral("picKbn"));
        column->addWidget(panel);
        list = plain ? new QComboBox(panel) : new Platform::ChoiceList(panel);
        list->setObjectName(QStringLiteral("cmbKbn"));
        list->setEditable(editable);
        list->addItems({QStringLiteral("一般"), QStringLiteral("社員販売"), QStringLiteral("家族")});
        list->setCurrentIndex(1);
        list->resize(200, 30);
        panel->setMinimumSize(220, 40);
    }
};

// A screen's key filter on a list: every typed character dropped (a list
// chosen from only), or digits let through (a list that takes a typed code).
class KeyRule : public QObject {
public:
    KeyRule(QComboBox* list, bool digits) : QObject(list), m_digits(digits) { list->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (t.isEmpty())
            return false;
        const QChar c = t.at(0);
        if (m_digits && (c.unicode() == 8 || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
        return true;
    }

private:
    bool m_digits;
};

} // namespace

void tst_ChoiceList::wheelTurnsOnlyTheListWithTheFocus_data()
{
    QTest::addColumn<bool>("plain");      // a plain QComboBox: shows the wheel of the test is a real one
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("focus");   // where the clerk is
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("index");       // the list's entry afterwards
    QTest::addColumn<QString>("after");   // where the focus is afterwards
    QTest::addColumn<bool>("passedOn");   // the panel under the list received the wheel
    struct Row {
        const char* name;
        bool plain, editable;
        const char* focus;
        int notches, index;
        const char* after;
        bool passedOn;
    };
    const Row rows[] = {
        {"in the text field, down over the list", false, false, "txtName", -1, 1, "txtName", true},
        {"in the text field, up over the list", false, false, "txtName", 1, 1, "txtName", true},
        {"in the text field, over an editable list", false, true, "txtName", -1, 1, "txtName", true},
        {"in the list, down", false, false, "cmbKbn", -1, 2, "cmbKbn", false},
        {"in the list, up", false, false, "cmbKbn", 1, 0, "cmbKbn", false},
        {"in the editable list, down", false, true, "cmbKbn", -1, 2, "cmbKbn", false},
        {"plain list: taken by the wheel", true, false, "txtName", -1, 2, "cmbKbn", false},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.plain << r.editable << QString::fromLatin1(r.focus) << r.notches << r.index
                              << QString::fromLatin1(r.after) << r.passedOn;
}

void tst_ChoiceList::wheelTurnsOnlyTheListWithTheFocus()
{
    QFETCH(bool, plain);
    QFETCH(bool, editable);
    QFETCH(QString, focus);
    QFETCH(int, notches);
    QFETCH(int, index);
    QFETCH(QString, after);
    QFETCH(bool, passedOn);
    Window w(plain, editable);
    FormDriver d(&w.form);
    d.focus(focus);
    QVERIFY2(d.hasFocus(focus), qPrintable(d.focusName()));
    QSignalSpy activated(w.list, &QComboBox::activated);
    d.wheel(QStringLiteral("cmbKbn"), notches);
    QCOMPARE(w.list->currentIndex(), index);
    QCOMPARE(activated.count(), index == 1 ? 0 : 1);
    QVERIFY2(d.hasFocus(after), qPrintable(d.focusName()));
    QCOMPARE(w.panel->wheels, passedOn ? 1 : 0);
    QVERIFY(!w.list->view()->isVisible());
}

void tst_ChoiceList::wheelTurnsNoPage_data()
{
    QTest::addColumn<bool>("plain");     // a plain QTabBar: shows the wheel of the test is a real one
    QTest::addColumn<QString>("focus");  // where the clerk is
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("page");       // the strip's page afterwards
    QTest::newRow("in the text field, down over the strip") << false << "txtName" << -1 << 1;
    QTest::newRow("in the strip, down") << false << "tab_Control" << -1 << 1;
    QTest::newRow("in the strip, up") << false << "tab_Control" << 1 << 1;
    QTest::newRow("plain strip: turned by the wheel") << true << "tab_Control" << -1 << 2;
}

void tst_ChoiceList::wheelTurnsNoPage()
{
    QFETCH(bool, plain);
    QFETCH(QString, focus);
    QFETCH(int, notches);
    QFETCH(int, page);
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* text = new QLineEdit(&form);
    text->setObjectName(QStringLiteral("txtName"));
    column->addWidget(text);
    auto* panel = new Panel;
    column->addWidget(panel);
    QTabBar* strip = plain ? new QTabBar(panel) : new Platform::TabStrip(panel);
    strip->setObjectName(QStringLiteral("tab_Control"));
    strip->setFocusPolicy(Qt::StrongFocus);
    for (const char* t : {"基本", "自由項目１", "自由項目２", "眼鏡"})
        strip->addTab(QString::fromUtf8(t));
    strip->setCurrentIndex(1);
    strip->resize(400, 30);
    panel->setMinimumSize(420, 40);
    FormDriver d(&form);
    d.focus(focus);
    QSignalSpy changed(strip, &QTabBar::currentChanged);
    d.wheel(QStringLiteral("tab_Control"), notches);
    QCOMPARE(strip->currentIndex(), page);
    QCOMPARE(changed.count(), page == 1 ? 0 : 1);
    QVERIFY2(d.hasFocus(focus), qPrintable(d.focusName()));
    QCOMPARE(panel->wheels, plain ? 0 : 1);
}

void tst_ChoiceList::aFineWheelMovesOneEntryANotch_data()
{
    QTest::addColumn<int>("steps");     // events a notch comes in
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("index");
    QTest::newRow("a notch in one event") << 1 << -1 << 2;
    QTest::newRow("a notch in eight events") << 8 << -1 << 2;
    QTest::newRow("a notch up in eight events") << 8 << 1 << 0;
    QTest::newRow("two notches in three events each") << 3 << -2 << 3;
}

// One notch moves one entry whether the wheel reports it at once or in
// small steps (a high-resolution wheel, a touchpad); half a notch moves
// nothing yet, and leaving the list forgets it.
void tst_ChoiceList::aFineWheelMovesOneEntryANotch()
{
    QFETCH(int, steps);
    QFETCH(int, notches);
    QFETCH(int, index);
    Window w(false, false);
    w.list->addItem(QStringLiteral("その他"));
    FormDriver d(&w.form);
    d.focus(QStringLiteral("cmbKbn"));
    QSignalSpy activated(w.list, &QComboBox::activated);
    TurnWheel(w.list, notches, steps);
    QCOMPARE(w.list->currentIndex(), index);
    QCOMPARE(activated.count(), std::abs(notches));

    // Half a notch, the list left and entered again, half a notch: no move.
    const int before = w.list->currentIndex();
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 4; ++i) {
            QWheelEvent step(QPointF(5, 5), w.list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 15), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.list, &step);
        }
        QCOMPARE(w.list->currentIndex(), before);
        d.focus(QStringLiteral("txtName"));
        d.focus(QStringLiteral("cmbKbn"));
    }
    QCOMPARE(w.list->currentIndex(), before);

    // Three quarters of a notch up, then a notch down in small steps: the
    // turn the other way starts afresh and moves one entry down.
    QWheelEvent up(QPointF(5, 5), w.list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 90), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.list, &up);
    QCOMPARE(w.list->currentIndex(), before);
    TurnWheel(w.list, -1, 8);
    QCOMPARE(w.list->currentIndex(), std::min(before + 1, w.list->count() - 1));
}

void tst_ChoiceList::qtsOwnDialogKeepsTheWheelToTheFocus_data()
{
    QTest::addColumn<QString>("focus");   // where the clerk is
    QTest::addColumn<QString>("over");    // what the wheel turns over
    QTest::addColumn<QString>("after");   // the printer, copies and page afterwards
    QTest::addColumn<int>("steps");       // events a notch comes in
    QTest::newRow("in the name, over the printer list") << "txtName" << "printers" << "2|1|0" << 1;
    QTest::newRow("in the name, over the copies") << "txtName" << "copies" << "2|1|0" << 1;
    QTest::newRow("in the name, over the tabs") << "txtName" << "pages" << "2|1|0" << 1;
    QTest::newRow("in the printer list") << "printers" << "printers" << "3|1|0" << 1;
    QTest::newRow("in the printer list, a notch in eight events") << "printers" << "printers" << "3|1|0" << 8;
    QTest::newRow("in the copies") << "copies" << "copies" << "2|0|0" << 1;
    QTest::newRow("in the tabs") << "pages" << "pages" << "2|1|0" << 1;
}

// A dialog that Qt builds (the print dialog: its printer list, its copies
// and its option pages) follows the same rule once KeepWheelToFocus has
// gone over it.
void tst_ChoiceList::qtsOwnDialogKeepsTheWheelToTheFocus()
{
    QFETCH(QString, focus);
    QFETCH(QString, over);
    QFETCH(QString, after);
    QFETCH(int, steps);
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* text = new QLineEdit;
    text->setObjectName(QStringLiteral("txtName"));
    column->addWidget(text);
    auto* printers = new QComboBox;
    printers->setObjectName(QStringLiteral("printers"));
    printers->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("counter"), QStringLiteral("office")});
    printers->setCurrentIndex(2);
    column->addWidget(printers);
    auto* copies = new QSpinBox;
    copies->setObjectName(QStringLiteral("copies"));
    copies->setRange(1, 99);
    column->addWidget(copies);
    auto* pages = new QTabWidget;
    pages->tabBar()->setObjectName(QStringLiteral("pages"));
    pages->addTab(new QWidget, QStringLiteral("一般"));
    pages->addTab(new QWidget, QStringLiteral("詳細"));
    column->addWidget(pages);
    Platform::KeepWheelToFocus(&form);
    FormDriver d(&form);
    d.focus(focus);
    QVERIFY2(d.hasFocus(focus), qPrintable(d.focusName()));
    TurnWheel(d.child(over), over == QLatin1String("copies") ? 1 : -1, steps);
    QCOMPARE(QStringLiteral("%1|%2|%3").arg(printers->currentIndex()).arg(copies->value() == 2 ? 0 : 1).arg(pages->currentIndex()),
             after);
    QVERIFY2(d.hasFocus(focus), qPrintable(d.focusName()));
}

void tst_ChoiceList::editableListTakesTextOnlyByTheKeys_data()
{
    QTest::addColumn<bool>("digits");        // the screen lets typed digits through
    QTest::addColumn<QString>("start");      // the list's text before
    QTest::addColumn<QString>("text");       // what arrives
    // Ctrl+V, Shift+Insert, edit menu, drop, input method, middle button,
    // a drop while the clerk is in another field, a middle click from there.
    QTest::addColumn<QStringList>("shown");
    const QString f = QStringLiteral("女性");
    QTest::newRow("chosen only: an entry it does not offer") << false << f << "不明" << QStringList{f, f, f, f, f, f, f, f};
    QTest::newRow("chosen only: both entries") << false << f << "男性女性" << QStringList{f, f, f, f, f, f, f, f};
    QTest::newRow("chosen only: an entry") << false << QStringLiteral("男性") << "女性"
                                           << QStringList{"男性", "男性", "男性", "男性", "男性", "男性", "男性", "男性"};
    QTest::newRow("typed code: letters among digits") << true << "" << "12ab" << QStringList{"", "", "", "", "12", "", "", ""};
    QTest::newRow("typed code: a line break") << true << "" << "1\n2" << QStringList{"", "", "", "", "12", "", "", ""};
    QTest::newRow("typed code: full-width digits") << true << "" << "１２" << QStringList{"", "", "", "", "", "", "", ""};
    QTest::newRow("typed code: an entry's name") << true << "" << "女性" << QStringList{"", "", "", "", "", "", "", ""};
}

// Whatever way text comes to an editable list, the list shows what its
// keys allow: a list chosen from only keeps its entry, a list that takes a
// typed code takes the committed digits as typed and nothing pasted or
// dropped.
void tst_ChoiceList::editableListTakesTextOnlyByTheKeys()
{
    QFETCH(bool, digits);
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    using By = FormDriver::By;
    const By ways[] = {By::ctrlV, By::shiftInsert, By::menu, By::drop, By::commit, By::middle};
    for (int i = 0; i < shown.size(); ++i) {
        Window w(false, true);
        w.list->clear();
        w.list->addItems({QStringLiteral("男性"), QStringLiteral("女性")});
        w.list->setCurrentIndex(w.list->findText(start));
        w.list->setEditText(start);
        new KeyRule(w.list, digits);
        FormDriver d(&w.form);
        QString way;
        if (i < 6) {
            way = FormDriver::NameOf(ways[i]);
            d.focus(QStringLiteral("cmbKbn"));
            d.arrive(text, ways[i]);
        } else if (i == 6) {
            way = QStringLiteral("drop from another field");
            d.focus(QStringLiteral("txtName"));
            d.dropOn(QStringLiteral("cmbKbn"), text);
            QVERIFY(d.hasFocus(QStringLiteral("txtName")));
        } else {
            // The middle button brings the clerk into the list, as any
            // click does, and pastes nothing.
            way = QStringLiteral("middle button from another field");
            d.focus(QStringLiteral("txtName"));
            d.child<QLineEdit>(QStringLiteral("txtName"))->setText(text);
            d.child<QLineEdit>(QStringLiteral("txtName"))->selectAll();
            Platform::StandInSelection(text);
            QTest::mouseClick(w.list->lineEdit(), Qt::MiddleButton);
            Platform::StandInSelection(std::nullopt);
            d.settle();
            QVERIFY(d.hasFocus(QStringLiteral("cmbKbn")));
        }
        QVERIFY2(w.list->currentText() == shown.at(i), qPrintable(way + QStringLiteral(": \"") + w.list->currentText() + '"'));
        QVERIFY2(!QApplication::activePopupWidget(), qPrintable(way));
    }
}

// The edit menu of an editable list (the right button, the menu key) offers
// copy and select all; undo, redo, cut, paste and delete are shown greyed.
// A list whose text has a menu of its own shows that one.
void tst_ChoiceList::editMenuOffersCopyAndSelectAllOnly()
{
    Window w(false, true);
    FormDriver d(&w.form);
    d.focus(QStringLiteral("cmbKbn"));
    // Part of the text selected: copy and select all have something to do.
    w.list->lineEdit()->setSelection(0, 2);
    const QString before = w.list->currentText();
    for (QWidget* target : {static_cast<QWidget*>(w.list), static_cast<QWidget*>(w.list->lineEdit())}) {
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList enabled;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->isEnabled())
                enabled << a->text().section(QLatin1Char('\t'), 0, 0);
            else
                a->trigger();   // a greyed entry does nothing even if reached
        }
        menu->close();
        QCOMPARE(enabled, (QStringList{QLineEdit::tr("&Copy"), QLineEdit::tr("Select All")}));
        QCOMPARE(w.list->currentText(), before);
    }
    // The text given an empty menu of its own: the menu key shows it.
    auto* own = new QMenu(w.list);
    own->addAction(QString());
    w.list->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(w.list->lineEdit(), &QWidget::customContextMenuRequested, own,
                     [own, &w](const QPoint& at) { own->popup(w.list->lineEdit()->mapToGlobal(at)); });
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), w.list->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.list, &key);
    QCOMPARE(QApplication::activePopupWidget(), own);
    own->close();
}

// An input method's pre-edit is shown while the clerk converts; the
// conversion committed, cancelled or left by a move elsewhere, the list's
// text is as it was, its selection too, and only typed keys change it.
void tst_ChoiceList::compositionLeavesTheTextAsItWas()
{
    Window w(false, true);
    w.list->setCurrentIndex(1);
    new KeyRule(w.list, false);
    FormDriver d(&w.form);
    d.focus(QStringLiteral("cmbKbn"));
    w.list->lineEdit()->selectAll();
    d.compose(QStringLiteral("ふめい"), QStringLiteral("不明"));
    QCOMPARE(w.list->currentText(), QStringLiteral("社員販売"));
    QCOMPARE(w.list->lineEdit()->selectedText(), QStringLiteral("社員販売"));
    // Cancelled: the pre-edit emptied without a commit.
    QInputMethodEvent typing(QStringLiteral("ふ"), {});
    QApplication::sendEvent(w.list, &typing);
    QVERIFY(w.list->lineEdit()->text().isEmpty());   // the pre-edit stands in for the selection
    QInputMethodEvent cancel;
    QApplication::sendEvent(w.list, &cancel);
    QCOMPARE(w.list->currentText(), QStringLiteral("社員販売"));
    // Left unfinished for another field.
    QApplication::sendEvent(w.list, &typing);
    d.focus(QStringLiteral("txtName"));
    QCOMPARE(w.list->currentText(), QStringLiteral("社員販売"));
    QCOMPARE(w.list->currentIndex(), 1);
}

QTEST_MAIN(tst_ChoiceList)
#include "tst_choicelist.moc"
