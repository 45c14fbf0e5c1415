/*
 * Tests a numeric input field on two levels. Some tests build a bare InputFieldU5, set bounds,
 * format and switches, and compare the code a check returns and the text it leaves. Others put the
 * field in a FieldHost, take a driver from show(), send keys or commits through it and look at
 * focus, messages and events. A check may rewrite the text, so tests that check twice set it again
 * in between.
 */
#include "InputFieldU5.h"

#include "FieldHost.h"
#include "Format.h"
#include "PropertyBag.h"

#include <QClipboard>
#include <QTest>

using namespace InputFieldCtl;

Q_DECLARE_METATYPE(InputFieldCtl::emCheckRet)

class LensPowerFieldTest : public QObject {
    Q_OBJECT
private slots:
    void stepGrid_data();
    void stepGrid();
    // Qt Test finds rows by the test's name plus _data; forwarding here makes both step tests walk
    // the same table.
    void stepGridTyped_data() { stepGrid_data(); }
    void stepGridTyped();
    void checks_data();
    void checks();
    void messages_data();
    void messages();
    void enterFormatsAndMovesOn();
    void enterOnAFailureStays();
    void emptyFieldPassesEnter();
    void outputZero();
    void keyFilter();
    void boundsRaiseTheLength();
    void inputMethodKeepsTheFilterAndLength();
    void savedDesignData();
};

// check is the result of InputCheck, checkAdd that of InputCheck_ADD. Quarter steps pass, and so
// do eighths cut to two decimals: 0.12 and 0.37 are accepted, 0.13 is not.
void LensPowerFieldTest::stepGrid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("check");
    QTest::addColumn<int>("checkAdd");
    const int ok = NONAL, mid = ERR_MIDDLE;
    QTest::newRow("0.12") << "0.12" << ok << ok;
    QTest::newRow("0.37") << "0.37" << ok << ok;
    QTest::newRow("-0.37") << "-0.37" << ok << ok;
    QTest::newRow("2.87") << "2.87" << ok << ok;
    QTest::newRow("20.12") << "20.12" << ok << ok;
    QTest::newRow("1.25") << "1.25" << ok << ok;
    QTest::newRow("0") << "0.00" << ok << ok;
    QTest::newRow("-1.5") << "-1.50" << ok << ok;
    QTest::newRow("0.13") << "0.13" << mid << mid;
    QTest::newRow("0.1") << "0.1" << mid << mid;
    QTest::newRow("1.2") << "1.2" << mid << mid;
    QTest::newRow("3.13") << "3.13" << mid << mid;
    // From here the two checks part: InputCheck refuses these texts and InputCheck_ADD takes them.
    // The four rows above fail both, so the ADD check is looser but still tests the step.
    QTest::newRow("0.53") << "0.53" << mid << ok;
    QTest::newRow("0.57") << "0.57" << mid << ok;
    QTest::newRow("0.76") << "0.76" << mid << ok;
    QTest::newRow("0.88") << "0.88" << mid << ok;
    QTest::newRow("0.95") << "0.95" << mid << ok;
    QTest::newRow("-0.53") << "-0.53" << mid << ok;
}

void LensPowerFieldTest::stepGrid()
{
    QFETCH(QString, text);
    QFETCH(int, check);
    QFETCH(int, checkAdd);
    InputFieldU5 f;
    f.setMinValue(-30);
    f.setMaxValue(30);
    f.setMiddleDosuCheck(true);
    f.setText(text);
    QCOMPARE(int(f.InputCheck()), check);
    f.setText(text);
    QCOMPARE(int(f.InputCheck_ADD()), checkAdd);
    // Without the step test any number in range passes.
    f.setMiddleDosuCheck(false);
    f.setText(text);
    QCOMPARE(int(f.InputCheck()), int(NONAL));
}

void LensPowerFieldTest::stepGridTyped()
{
    QFETCH(QString, text);
    QFETCH(int, check);
    QFETCH(int, checkAdd);
    // Enter runs InputCheck with InputAdd on and InputCheck_ADD with it off.
    for (const bool inputAdd : {true, false}) {
        FieldHost<InputFieldU5> h;
        h.field->setMinValue(-30);
        h.field->setMaxValue(30);
        // The bounds raise the length only to 4, and texts such as 20.12 or -0.37 need five
        // characters.
        h.field->setMaxLength(6);
        h.field->setInputMode(false);
        h.field->setMiddleDosuCheck(true);
        h.field->setErrMsgDsp(true);
        h.field->setEnterSendTabKey(true);
        h.field->setFormatString(QStringLiteral("+0.00;-0.00;0.00"));
        h.field->setInputAdd(inputAdd);
        auto d = h.show();
        d.type(text);
        d.enter();
        d.settle();
        // Picks the column of the check that Enter runs. For 0.53 with InputAdd on that is
        // ERR_MIDDLE, so focus stays and one message comes; with it off it is NONAL, and the text
        // becomes +0.53.
        const bool passes = (inputAdd ? check : checkAdd) == NONAL;
        QCOMPARE(d.hasFocus(QStringLiteral("txt_After")), passes);
        QCOMPARE(h.msgs.Count(), passes ? 0 : 1);
        if (passes) {
            QCOMPARE(h.field->Text(), Common::Format(text, QStringLiteral("+0.00;-0.00;0.00")));
        } else {
            QCOMPARE(h.msgs.Last().text, QStringLiteral("0.25単位で入力して下さい。"));
            // A refused text stays as typed, without the format, and is selected whole: 0.1 does
            // not become +0.10.
            QCOMPARE(h.field->box()->selectedText(), text);
        }
    }
}

void LensPowerFieldTest::checks_data()
{
    QTest::addColumn<bool>("inputMode");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("after");
    // With input mode on, a text without a point counts hundredths, so 125 becomes 1.25. Without a
    // format the result is written back as a plain number: -050 gives -0.5 and +300 gives 3.
    QTest::newRow("hundredths") << true << -20.f << 20.f << "" << "125" << int(NONAL) << "1.25";
    QTest::newRow("hundredths with zero") << true << -20.f << 20.f << "" << "053" << int(NONAL) << "0.53";
    QTest::newRow("hundredths negative") << true << -20.f << 20.f << "" << "-050" << int(NONAL) << "-0.5";
    QTest::newRow("hundredths plus") << true << -20.f << 20.f << "" << "+300" << int(NONAL) << "3";
    QTest::newRow("point kept") << true << -20.f << 20.f << "" << "1.5" << int(NONAL) << "1.5";
    QTest::newRow("whole numbers") << false << 0.f << 999.f << "" << "125" << int(NONAL) << "125";
    // Both bounds belong to the range: -20 and 20 pass, 20.25 does not.
    QTest::newRow("lower bound") << false << -20.f << 20.f << "" << "-20" << int(NONAL) << "-20";
    QTest::newRow("upper bound") << false << -20.f << 20.f << "" << "20" << int(NONAL) << "20";
    QTest::newRow("over") << false << -20.f << 20.f << "" << "20.25" << int(ERR_LIMIT) << "20.25";
    // The division is written back even when the range test fails: 2500 becomes 25, which is above
    // 20, and 25 stays in the field.
    QTest::newRow("hundredths over keeps the division") << true << -20.f << 20.f << "" << "2500" << int(ERR_LIMIT) << "25";
    QTest::newRow("lone minus") << true << -20.f << 20.f << "" << "-" << int(ERR_NUMERIC) << "-";
    QTest::newRow("two points") << true << -20.f << 20.f << "" << "1.2.3" << int(ERR_NUMERIC) << "1.2.3";
    QTest::newRow("empty") << true << -20.f << 20.f << "" << "" << int(NO_DATA) << "";
    // The check itself applies the format, whose sections serve positive, negative and zero
    // values. -0.5 has a point, so it is not divided and becomes -0.50; zero takes the third
    // section with its plus sign.
    QTest::newRow("sphere format") << true << -20.f << 20.f << "+0.00;-0.00;+0.00" << "125" << int(NONAL) << "+1.25";
    QTest::newRow("sphere format negative") << true << -20.f << 20.f << "+0.00;-0.00;+0.00" << "-0.5" << int(NONAL) << "-0.50";
    QTest::newRow("sphere format zero") << true << -20.f << 20.f << "+0.00;-0.00;+0.00" << "0" << int(NONAL) << "+0.00";
    // Too large for a float, which ends near 3.4E+38, yet still a number: the result must be a
    // range error, not ERR_NUMERIC.
    QTest::newRow("beyond single") << false << -20.f << 20.f << "" << "1E+300" << int(ERR_LIMIT) << "1E+300";
}

void LensPowerFieldTest::checks()
{
    QFETCH(bool, inputMode);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(int, ret);
    QFETCH(QString, after);
    // The step test is off by default, which is why 053 can pass as 0.53 here.
    InputFieldU5 f;
    f.setInputMode(inputMode);
    f.setMinValue(min);
    f.setMaxValue(max);
    f.setFormatString(format);
    f.setText(text);
    QCOMPARE(int(f.InputCheck()), ret);
    QCOMPARE(f.Text(), after);
}

// Each text fails a different test of InputCheck. The range message names the default bounds 0 and
// 999, as the test sets none.
void LensPowerFieldTest::messages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("range") << "1000" << "0～999の範囲で入力して下さい。";
    QTest::newRow("number") << "-" << "数値として認識できません。";
    QTest::newRow("step") << "0.13" << "0.25単位で入力して下さい。";
}

void LensPowerFieldTest::messages()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    Platform::ScriptedMessageService msgs;
    InputFieldU5 f;
    // With input mode on, 1000 would be read as 10, lie within the bounds and bring no range
    // message.
    f.setInputMode(false);
    f.setMiddleDosuCheck(true);
    f.setText(text);
    (void)f.InputCheck();
    QCOMPARE(msgs.Count(), 0);         // messages only when asked for
    f.setErrMsgDsp(true);
    f.setText(text);
    (void)f.InputCheck();
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().text, message);
    QCOMPARE(msgs.Last().title, QStringLiteral("InputFieldCtl"));
    QCOMPARE(msgs.Last().buttons, 0);
}

void LensPowerFieldTest::enterFormatsAndMovesOn()
{
    FieldHost<InputFieldU5> h;
    h.field->setMinValue(-20);
    h.field->setMaxValue(20);
    h.field->setMiddleDosuCheck(true);
    h.field->setFormatString(QStringLiteral("+0.00;-0.00;+0.00"));
    h.field->setEnterSendTabKey(true);
    h.field->setMaxLength(6);
    QList<int> downs, presses;
    connect(h.field, &InputFieldU5::KeyDown, [&](int& k, int&) { downs << k; });
    connect(h.field, &InputFieldU5::KeyPress, [&](int& c) {
        presses << c;
        if (c == 13) h.log << QStringLiteral("press ") + h.field->Text();
    });
    auto d = h.show();
    // Input mode is on by default, so -125 is read as -1.25, which lies on the quarter grid.
    d.type(QStringLiteral("-125"));
    d.enter();
    d.settle();
    QCOMPARE(h.field->Text(), QStringLiteral("-1.25"));
    // The order is the point: the text is formatted first, then KeyPress reports Enter with the
    // new text readable, and only then does the next field get the focus.
    QCOMPARE(h.log, (QStringList{QStringLiteral("press -1.25"), QStringLiteral("focus:after")}));
    QCOMPARE(downs.last(), 13);
    QCOMPARE(presses.last(), 13);
}

void LensPowerFieldTest::enterOnAFailureStays()
{
    FieldHost<InputFieldU5> h;
    h.field->setMinValue(-20);
    h.field->setMaxValue(20);
    h.field->setMiddleDosuCheck(true);
    h.field->setErrMsgDsp(true);
    h.field->setEnterSendTabKey(true);
    auto d = h.show();
    // 13 becomes 0.13 by the division and then fails the step test; the divided text stays in the
    // field.
    d.type(QStringLiteral("13"));
    d.enter();
    d.settle();
    QCOMPARE(h.field->Text(), QStringLiteral("0.13"));
    QCOMPARE(h.field->box()->selectedText(), QStringLiteral("0.13"));
    QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));
    QCOMPARE(h.msgs.Count(), 1);
    QCOMPARE(h.msgs.Last().text, QStringLiteral("0.25単位で入力して下さい。"));
}

// InputCheck answers NO_DATA for an empty text, but Enter does not treat that as a failure: focus
// moves on without a message, although messages are on.
void LensPowerFieldTest::emptyFieldPassesEnter()
{
    FieldHost<InputFieldU5> h;
    h.field->setEnterSendTabKey(true);
    h.field->setErrMsgDsp(true);
    auto d = h.show();
    d.enter();
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txt_After")));
    QCOMPARE(h.msgs.Count(), 0);
}

void LensPowerFieldTest::outputZero()
{
    FieldHost<InputFieldU5> h;
    // With this off a zero leaves the field empty instead of 0.00, on Enter and on Refresh alike;
    // 1.5 still gets the format.
    h.field->setOutputZero(false);
    h.field->setFormatString(QStringLiteral("0.00"));
    auto d = h.show();
    d.type(QStringLiteral("0"));
    d.enter();
    QCOMPARE(h.field->Text(), QString());
    h.field->setText(QStringLiteral("0"));
    h.field->Refresh();
    QCOMPARE(h.field->Text(), QString());
    h.field->setText(QStringLiteral("1.5"));
    h.field->Refresh();
    QCOMPARE(h.field->Text(), QStringLiteral("1.50"));
}

void LensPowerFieldTest::keyFilter()
{
    FieldHost<InputFieldU5> h;
    h.field->setInputMinus(false);
    h.field->setMaxLength(10);
    QList<int> presses;
    connect(h.field, &InputFieldU5::KeyPress, [&](int& c) { presses << c; });
    auto d = h.show();
    d.type(QStringLiteral("-a1+.5"));
    // The filter judges single characters, not the number they form, so a plus passes even after
    // the 1.
    QCOMPARE(h.field->Text(), QStringLiteral("1+.5"));
    // A refused key still raises KeyPress, with its code already set to 0: the minus and the a are
    // the two zeros.
    QCOMPARE(presses, (QList<int>{0, 0, '1', '+', '.', '5'}));
    // The filter would take a 9, so the unchanged text shows that Ctrl+V itself is refused.
    QApplication::clipboard()->setText(QStringLiteral("9"));
    d.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.field->Text(), QStringLiteral("1+.5"));
}

// Setting either bound lifts a maximum length below 4 to 4 and leaves a greater one alone: 3 and 0
// become 4, 6 stays 6.
void LensPowerFieldTest::boundsRaiseTheLength()
{
    InputFieldU5 f;
    QCOMPARE(f.MaxLength(), 3);
    f.setMaxValue(20);
    QCOMPARE(f.MaxLength(), 4);
    f.setMaxLength(0);
    f.setMinValue(-20);
    QCOMPARE(f.MaxLength(), 4);
    f.setMaxLength(6);
    f.setMinValue(-20);
    QCOMPARE(f.MaxLength(), 6);
}

void LensPowerFieldTest::inputMethodKeepsTheFilterAndLength()
{
    FieldHost<InputFieldU5> h;
    h.field->setMaxLength(4);
    auto d = h.show();
    d.commit(QStringLiteral("-1.2575"));
    QCOMPARE(h.field->Text(), QStringLiteral("-1.2"));
    h.field->setText(QString());
    // The commit ends at the first refused character: the 3 after the a is not taken, although
    // there is room for it.
    d.commit(QStringLiteral("12a3"));
    QCOMPARE(h.field->Text(), QStringLiteral("12"));
}

void LensPowerFieldTest::savedDesignData()
{
    QWidget form;
    InputFieldU5 f(&form);
    // Both bounds are exact in binary, so the float comparisons below need no tolerance.
    f.setMinValue(-20.5f);
    f.setMaxValue(20.25f);
    f.setMaxLength(6);
    f.setFormatString(QStringLiteral("+0.00;-0.00;+0.00"));
    f.setMiddleDosuCheck(true);
    f.setInputPlus(false);
    f.setEnabled(false);
    Platform::PropertyBag bag;
    f.WriteProperties(bag);
    QCOMPARE(bag.ReadProperty(QStringLiteral("MinValue")).toFloat(), -20.5f);
    // A property still at its default is not written; when it is absent, reading leaves InputMinus
    // on.
    QVERIFY(!bag.Contains(QStringLiteral("InputMinus")));
    InputFieldU5 g(&form);
    g.ReadProperties(bag);
    QCOMPARE(g.MinValue(), -20.5f);
    QCOMPARE(g.MaxValue(), 20.25f);
    QCOMPARE(g.MaxLength(), 6);
    QCOMPARE(g.FormatString(), QStringLiteral("+0.00;-0.00;+0.00"));
    QVERIFY(g.MiddleDosuCheck());
    QVERIFY(!g.InputPlus());
    QVERIFY(g.InputMinus());
    // Saved disabled: the control takes no input, its box keeps its colours.
    QVERIFY(!g.Enabled());
    QVERIFY(g.box()->isEnabled());
    // A loaded maximum length is not raised to 4 as the bounds' lets do.
    Platform::PropertyBag plain;
    plain.Set(QStringLiteral("MaxLength"), 2);
    InputFieldU5 e(&form);
    e.ReadProperties(plain);
    QCOMPARE(e.MaxLength(), 2);
    QCOMPARE(e.MaxValue(), 999.0f);
    QVERIFY(e.OutputZero());
}

QTEST_MAIN(LensPowerFieldTest)
#include "tst_inputfield_u5.moc"
