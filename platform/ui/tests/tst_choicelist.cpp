// The choice list and the mouse wheel: the wheel turns only the list the
// clerk is in; over a list without the focus it changes nothing, gives no
// focus and goes on to what lies under the list. Over a tab strip it turns
// no page.
#include "ChoiceList.h"
#include "FormDriver.h"
#include "TabStrip.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTabBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

using Platform::Testing::FormDriver;

class tst_ChoiceList : public QObject {
    Q_OBJECT
private slots:
    void wheelTurnsOnlyTheListWithTheFocus_data();
    void wheelTurnsOnlyTheListWithTheFocus();
    void wheelTurnsNoPage_data();
    void wheelTurnsNoPage();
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

QTEST_MAIN(tst_ChoiceList)
#include "tst_choicelist.moc"
