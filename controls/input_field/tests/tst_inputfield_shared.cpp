// What the five input fields share: a host that holds them as QWidget*
// (a panel, a loop over children) disables, enables and sets the font of
// each one with the field's own rules, and Enter and typing skip a field
// disabled that way.

#include "FieldHost.h"
#include "InputField.h"
#include "InputFieldU1.h"
#include "InputFieldU2.h"
#include "InputFieldU3.h"
#include "InputFieldU4.h"
#include "InputFieldU5.h"
#include "InputFieldP1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <QtTest>


using namespace InputFieldCtl;

class tst_InputFieldShared : public QObject {
    Q_OBJECT

private slots:
    void disabledThroughQWidget_data();
    void disabledThroughQWidget();
    void propertyPageWritesTheFirstFieldOnly();
    void propertyPageReadsByName_data();
    void propertyPageReadsByName();
};

namespace {


template <class Field>
void runDisabledThroughQWidget()
{
    FieldHost<Field> host;
    auto d = host.show();
    InputField* field = AsInputField(host.field);
    QVERIFY(field);
    QWidget* asWidget = host.field;

    asWidget->setEnabled(false);
    QVERIFY(!field->Enabled());
    QVERIFY(!host.field->isEnabled());
    // The focus cannot go into it: from the box before, Tab goes past it.
    d.focus(QStringLiteral("txt_Before"));
    d.tab();
    QVERIFY(d.hasFocus(QStringLiteral("txt_After")));

    // Back on through QWidget.
    asWidget->setEnabled(true);
    QVERIFY(field->Enabled());
    QVERIFY(host.field->isEnabled());
    host.field->setFocus();
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));

    // Off through QWidget, back on through the field's own member.
    asWidget->setEnabled(false);
    field->setEnabled(true);
    QVERIFY(field->Enabled());
    QVERIFY(host.field->isEnabled());

    // A disabled panel leaves the field's own state alone.
    host.form.setEnabled(false);
    QVERIFY(field->Enabled());
    host.form.setEnabled(true);
    QVERIFY(host.field->isEnabled());

    // The font set through QWidget is the field's font.
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(17);
    asWidget->setFont(f);
    QCOMPARE(field->Font().pointSize(), 17);
}

} // namespace

void tst_InputFieldShared::disabledThroughQWidget_data()
{
    QTest::addColumn<int>("kind");
    for (int k = 1; k <= 5; ++k)
        QTest::newRow(qPrintable(QStringLiteral("InputFieldU%1").arg(k))) << k;
}

void tst_InputFieldShared::disabledThroughQWidget()
{
    QFETCH(int, kind);
    switch (kind) {
    case 1: runDisabledThroughQWidget<InputFieldU1>(); break;
    case 2: runDisabledThroughQWidget<InputFieldU2>(); break;
    case 3: runDisabledThroughQWidget<InputFieldU3>(); break;
    case 4: runDisabledThroughQWidget<InputFieldU4>(); break;
    case 5: runDisabledThroughQWidget<InputFieldU5>(); break;
    }
}

// Two text fields selected: the page shows the first, and what the user
// changes there reaches the first field only.
void tst_InputFieldShared::propertyPageWritesTheFirstFieldOnly()
{
    InputFieldU1 first, second;
    first.setPusbKeyDelFlg(2);
    InputFieldP1 page;
    QCOMPARE(page.windowTitle(), QStringLiteral("InputFieldP1"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.SelectionChanged({&first, &second});
    QCOMPARE(page.cmb_PusbKeyDelFlg->currentText(), QStringLiteral("SHIFTキー"));
    QVERIFY(page.Opt_iImeEisuu0->isChecked());
    QVERIFY(!page.Changed());

    page.chkReadOnly->setFocus();
    QTest::keyClick(page.chkReadOnly, Qt::Key_Space);
    QVERIFY(page.Changed());
    page.chk_EnterSendTabKey->setFocus();
    QTest::keyClick(page.chk_EnterSendTabKey, Qt::Key_Space);
    page.cmb_PusbKeyDelFlg->setFocus();
    QTest::keyClick(page.cmb_PusbKeyDelFlg, Qt::Key_Down);
    page.Opt_iImeEisuu2->setFocus();
    QTest::keyClick(page.Opt_iImeEisuu2, Qt::Key_Space);
    QVERIFY(page.Opt_iImeEisuu2->isChecked());
    page.ApplyChanges();
    QVERIFY(!page.Changed());

    QVERIFY(first.ReadOnly());
    QCOMPARE(first.EnterSendTabKey(), -1);
    QCOMPARE(first.PusbKeyDelFlg(), 3);
    QCOMPARE(first.iImeEisuu(), 2);
    QVERIFY(!second.ReadOnly());
    QCOMPARE(second.EnterSendTabKey(), 0);
    QCOMPARE(second.PusbKeyDelFlg(), 0);
    QCOMPARE(second.iImeEisuu(), 0);
}

void tst_InputFieldShared::propertyPageReadsByName_data()
{
    QTest::addColumn<QVariant>("ime");
    QTest::addColumn<QString>("option");
    QTest::newRow("1") << QVariant(1) << "Opt_iImeEisuu1";
    QTest::newRow("2") << QVariant(2) << "Opt_iImeEisuu2";
    QTest::newRow("5") << QVariant(5) << "Opt_iImeEisuu0";
    QTest::newRow("none") << QVariant() << "Opt_iImeEisuu0";
}

// Whatever the control, its values are taken by property name; a value
// outside the choices selects the first.
void tst_InputFieldShared::propertyPageReadsByName()
{
    QFETCH(QVariant, ime);
    QFETCH(QString, option);
    QObject control;
    control.setProperty("ReadOnly", true);
    control.setProperty("PusbKeyDelFlg", 7);
    if (ime.isValid())
        control.setProperty("iImeEisuu", ime);
    InputFieldP1 page;
    page.Opt_iImeEisuu2->setChecked(true);
    page.cmb_PusbKeyDelFlg->setCurrentIndex(2);
    page.SelectionChanged({&control});
    QVERIFY(page.findChild<QRadioButton*>(option)->isChecked());
    QVERIFY(page.chkReadOnly->isChecked());
    QVERIFY(!page.chk_EnterSendTabKey->isChecked());
    QCOMPARE(page.cmb_PusbKeyDelFlg->currentIndex(), 0);
}

QTEST_MAIN(tst_InputFieldShared)
#include "tst_inputfield_shared.moc"
