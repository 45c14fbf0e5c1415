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

#include <QtTest>


using namespace InputFieldCtl;

class tst_InputFieldShared : public QObject {
    Q_OBJECT

private slots:
    void disabledThroughQWidget_data();
    void disabledThroughQWidget();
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

QTEST_MAIN(tst_InputFieldShared)
#include "tst_inputfield_shared.moc"
