/*
 * Runs the number field InputFieldU2 through Qt Test, from single keystrokes to saved design data.
 * Tests of plain properties build a bare widget; tests of keys and focus use a FieldHost, whose
 * show() returns a driver that types, presses keys and moves the focus while the host counts
 * beeps. Typed or pasted text first meets the input filter, Enter or gaining the focus then brings
 * it into its final form, and the value getters read numbers back out of that text. Because focus
 * can rewrite the text, the typing and paste tests set their start text after show().
 */
#include "InputFieldU2.h"

#include "Conversions.h"
#include "FieldHost.h"
#include "Twips.h"
#include "PropertyBag.h"

#include <QClipboard>
#include <QTest>

using InputFieldCtl::InputFieldU2;

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// is no test itself: it fills the table for the slot of the same name, which then runs once for
// each row.
class NumberFieldTest : public QObject {
    Q_OBJECT
private slots:
    void innerBoxRunsPastTheRightEdge();
    void typing_data();
    void typing();
    void enterForms_data();
    void enterForms();
    void focusGroupsAndSelects();
    void formSwitches();
    void values_data();
    void values();
    void valuesBeyondTheirTypeAreNotZero();
    void currencyOverflowAtEnterKeepsTheText_data();
    void currencyOverflowAtEnterKeepsTheText();
    void pasteChecks_data();
    void pasteChecks();
    void backspaceBeepsWithoutKeyPress();
    void enterOrderWithTab();
    void readOnlyLeavesTheBorder();
    void readOnlyTwiceThenOffRestores();
    void loadedWithoutKeys();
    void savedDesignDataRoundTrip();
};

void NumberFieldTest::typing_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    // The minus is judged by the caret position, not by what stands before it: at caret 1 it goes
    // in behind the digit as "5-", at caret 2 it is refused with a beep.
    QTest::newRow("minus after the first digit") << 0 << 0 << true << "5" << 1 << "-" << "5-" << 0;
    QTest::newRow("minus at caret 2") << 0 << 0 << true << "12" << 2 << "-" << "12" << 1;
    QTest::newRow("second minus") << 0 << 0 << true << "-1" << 2 << "-" << "-1" << 1;
    QTest::newRow("minus not allowed") << 0 << 0 << false << "" << 0 << "-" << "" << 1;
    QTest::newRow("no decimals, point") << 0 << 0 << false << "1" << 1 << "." << "1" << 1;
    QTest::newRow("second point") << 0 << 2 << false << "1.5" << 3 << "." << "1.5" << 1;
    QTest::newRow("letters refused") << 0 << 0 << false << "" << 0 << "1a2" << "12" << 1;
    // Three beeps for three refused keys: the 6 is over the limit, the point needs decimals, and
    // the minus comes at caret 5.
    QTest::newRow("digit limit") << 5 << 0 << true << "12345" << 5 << "6.-" << "12345" << 3;
    // MaxLength 5 with 2 places leaves 5 - 2 = 3 integer digits, so the fourth is refused. The
    // point is not counted, as the next row ends at "123.45", six characters.
    QTest::newRow("integer part limited") << 5 << 2 << false << "123" << 3 << "4" << "123" << 1;
    QTest::newRow("decimals after the point") << 5 << 2 << false << "123.4" << 5 << "5" << "123.45" << 0;
}

void NumberFieldTest::typing()
{
    QFETCH(int, maxLength);
    QFETCH(int, places);
    QFETCH(bool, minus);
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    FieldHost<InputFieldU2> h;
    h.field->setMaxLength(maxLength);
    h.field->setSyousuuInFlg(places);
    // The flags are numbers, with -1 for on and 0 for off, so the bool column has to be
    // translated.
    h.field->setMainasuInFlg(minus ? -1 : 0);
    auto d = h.show();
    h.field->setText(start);     // after the focus forms
    h.field->setSelStart(caret);
    d.type(typed);
    QCOMPARE(h.field->Text(), expected);
    QCOMPARE(h.msgs.Beeps(), beeps);
}

void NumberFieldTest::enterForms_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("kanma");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("value");
    QTest::newRow("zero fill 5") << 5 << 0 << false << true << "123" << "00123" << 123.0;
    // Without decimals the minus comes on top of the limit: five digits and the sign make six
    // characters. With decimals, both point and minus count: in the one-place row below, "-012.5"
    // fills exactly MaxLength 6.
    QTest::newRow("zero fill negative") << 5 << 0 << false << true << "-12" << "-00012" << -12.0;
    QTest::newRow("zero fill with decimals") << 8 << 2 << false << true << "12.5" << "00012.50" << 12.5;
    QTest::newRow("zero fill one place") << 6 << 1 << false << true << "-12.5" << "-012.5" << -12.5;
    // With MaxLength 0 there is no width to fill up to, so the zero fill leaves the text alone.
    QTest::newRow("zero fill without a limit") << 0 << 0 << false << true << "123" << "123" << 123.0;
    QTest::newRow("grouping") << 0 << 0 << true << false << "1234567" << "1,234,567" << 1234567.0;
    // The commas and the minus may take the result past MaxLength: "-1,234,567" has ten characters
    // under a limit of 9.
    QTest::newRow("grouping negative") << 9 << 0 << true << false << "-1234567" << "-1,234,567" << -1234567.0;
    QTest::newRow("grouping with decimals") << 0 << 2 << true << false << "1234.5" << "1,234.50" << 1234.5;
    QTest::newRow("grouping below a thousand") << 0 << 0 << true << false << "999" << "999" << 999.0;
    QTest::newRow("decimals rounded") << 0 << 2 << false << false << "1.2345" << "1.23" << 1.23;
    // The nearest double to 2.675 lies slightly below it and would round to 2.67, so the rounding
    // has to work on the decimal digits.
    QTest::newRow("decimals half up") << 0 << 2 << false << false << "2.675" << "2.68" << 2.68;
    QTest::newRow("decimals padded") << 0 << 3 << false << false << "7" << "7.000" << 7.0;
    QTest::newRow("empty stays empty") << 0 << 2 << false << false << "" << "" << 0.0;
    // A minus without digits is cleared instead of being padded to a zero amount, and the value
    // then reads as 0.
    QTest::newRow("lone minus emptied") << 0 << 2 << false << false << "-" << "" << 0.0;
    QTest::newRow("lone minus grouping") << 0 << 0 << true << false << "-" << "" << 0.0;
}

void NumberFieldTest::enterForms()
{
    QFETCH(int, maxLength);
    QFETCH(int, places);
    QFETCH(bool, kanma);
    QFETCH(bool, zero);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(double, value);
    FieldHost<InputFieldU2> h;
    h.field->setMaxLength(maxLength);
    h.field->setSyousuuInFlg(places);
    h.field->setMainasuInFlg(-1);
    h.field->setFormatKanmaFlg(kanma ? -1 : 0);
    h.field->setFormatZEROFlg(zero ? -1 : 0);
    h.field->setText(QString());
    int changes = 0;
    // Connected after the text is emptied and compared before Enter, the counter sees one Change
    // for each typed character and nothing from the formatting.
    connect(h.field, &InputFieldU2::Change, [&] { ++changes; });
    auto d = h.show();
    d.type(typed);
    QCOMPARE(h.field->Text(), typed);
    QCOMPARE(changes, int(typed.size()));
    d.enter();
    QCOMPARE(h.field->Text(), expected);
    // The value is read from the formatted text, so leading zeros and commas must not disturb it:
    // "1,234,567" gives 1234567.
    QCOMPARE(h.field->dblValue(), value);
    QCOMPARE(h.msgs.Beeps(), 0);
}

void NumberFieldTest::focusGroupsAndSelects()
{
    FieldHost<InputFieldU2> h;
    h.field->setFormatKanmaFlg(-1);
    h.field->setText(QStringLiteral("1234567"));
    auto d = h.show();
    // The focus is moved away and brought back by keyboard, so the field gains it the way a user
    // would give it.
    d.focus(QStringLiteral("txt_After"));
    d.backTab();
    QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));
    QCOMPARE(h.field->Text(), QStringLiteral("1,234,567"));
    // Nine characters are seven digits and two commas: the selection covers the text as it stands
    // after grouping.
    QCOMPARE(h.field->SelLength(), 9);
}

void NumberFieldTest::formSwitches()
{
    FieldHost<InputFieldU2> h;
    h.field->setFormatKanmaFlg(-1);
    h.field->setText(QStringLiteral("1,234"));
    h.field->setFormatZEROFlg(-1);          // on: grouping goes off
    QCOMPARE(h.field->FormatKanmaFlg(), 0);
    h.field->setFormatKanmaFlg(-1);
    QCOMPARE(h.field->FormatZEROFlg(), 0);
    // Losing the grouping flag to the zero-fill switch left the comma in the text; switching the
    // flag off directly, as in the next step, strips it.
    QCOMPARE(h.field->Text(), QStringLiteral("1,234"));   // on changes nothing yet
    h.field->setFormatKanmaFlg(0);
    QCOMPARE(h.field->Text(), QStringLiteral("1234"));
    h.field->setMaxLength(3);
    // The places must stay below a MaxLength that is set, and 3 is not below 3. With MaxLength 0
    // any such comparison falls away: the typing rows use 2 places without a limit.
    h.field->setSyousuuInFlg(3);             // not below MaxLength: ignored
    QCOMPARE(h.field->SyousuuInFlg(), 0);
    h.field->setFormatKanmaFlg(-1);
    // Formats on request, without focus or Enter. MaxLength 3 does not shorten the four digits
    // already there.
    h.field->pus_StringFormat();
    QCOMPARE(h.field->Text(), QStringLiteral("1,234"));
}

void NumberFieldTest::values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("intValue");
    QTest::addColumn<int>("lngValue");
    QTest::addColumn<double>("dblValue");
    QTest::addColumn<QString>("curValue");
    QTest::newRow("empty") << "" << 0 << 0 << 0.0 << "0";
    QTest::newRow("grouped") << "12,345" << 12345 << 12345 << 12345.0 << "12345";
    // The halves in this table land on even numbers, 12.5 on 12 and -1234.5 on -1234, where
    // cutting off and rounding to even give the same result.
    QTest::newRow("fraction") << "12.5" << 12 << 12 << 12.5 << "12.5";
    QTest::newRow("negative grouped") << "-1,234.5" << -1234 << -1234 << -1234.5 << "-1234.5";
    QTest::newRow("half") << "-0.5" << 0 << 0 << -0.5 << "-0.5";
    QTest::newRow("lone minus") << "-" << 0 << 0 << 0.0 << "0";
}

void NumberFieldTest::values()
{
    QFETCH(QString, text);
    QFETCH(int, intValue);
    QFETCH(int, lngValue);
    QFETCH(double, dblValue);
    QFETCH(QString, curValue);
    InputFieldU2 f;
    f.setText(text);
    QCOMPARE(int(f.IntValue()), intValue);
    QCOMPARE(int(f.lngValue()), lngValue);
    QCOMPARE(f.dblValue(), dblValue);
    QCOMPARE(f.curValue().ToString(), curValue);
}

void NumberFieldTest::valuesBeyondTheirTypeAreNotZero()
{
    InputFieldU2 f;
    f.setText(QStringLiteral("40000"));
    // 40000 is past the 16-bit maximum of 32767 but fits lngValue, so the same text reads well
    // through one getter and fails through the other.
    QCOMPARE(f.lngValue(), 40000);
    try {
        (void)f.IntValue();
        // QFAIL returns from the test function and does not throw, so the catch below sees only
        // what IntValue raises.
        QFAIL("40000 read as an Integer");
    } catch (const Common::ValueError& e) {
        QCOMPARE(e.Number(), long(Common::errOverflow));
    }
    f.setText(QStringLiteral("99999999999999999999"));
    QVERIFY_THROWS_EXCEPTION(Common::ValueError, f.curValue());
}

void NumberFieldTest::currencyOverflowAtEnterKeepsTheText_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("kanma");
    QTest::addColumn<bool>("zero");
    QTest::newRow("decimals") << 2 << false << false;
    QTest::newRow("grouping") << 0 << true << false;
    QTest::newRow("zero fill") << 0 << false << true;
    // No formatting is switched on in this row, so it shows that Enter checks the amount even when
    // there is nothing to rewrite.
    QTest::newRow("plain") << 0 << false << false;
}

void NumberFieldTest::currencyOverflowAtEnterKeepsTheText()
{
    QFETCH(int, places);
    QFETCH(bool, kanma);
    QFETCH(bool, zero);
    FieldHost<InputFieldU2> h;
    // Room for 20 characters, so the 16 digits get past the typing filter in each row and the
    // refusal can only come from Enter.
    h.field->setMaxLength(20);
    h.field->setSyousuuInFlg(places);
    h.field->setFormatKanmaFlg(kanma ? -1 : 0);
    h.field->setFormatZEROFlg(zero ? -1 : 0);
    // With this on, an accepted Enter moves to txt_After; the focus staying on ocx_Field is
    // therefore proof of the refusal.
    h.field->setEnterSendTabKey(-1);
    auto d = h.show();
    d.type(QStringLiteral("9999999999999999"));
    d.enter();
    QCOMPARE(h.field->Text(), QStringLiteral("9999999999999999"));
    QCOMPARE(h.msgs.Beeps(), 1);
    QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));
    QVERIFY_THROWS_EXCEPTION(Common::ValueError, h.field->curValue());
    // Mended to a number Currency can hold, it goes through.
    d.key(Qt::Key_Backspace);
    // Backspace took the last digit and Home with Delete takes the first, from 16 nines to 14.
    // This needs the refused Enter to leave nothing selected, or Backspace would have cleared the
    // whole text.
    d.key(Qt::Key_Home);
    d.key(Qt::Key_Delete);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_After")));
    // The amount is compared, not the text, because each row formats the accepted number
    // differently.
    QCOMPARE(h.field->curValue().ToString(), QStringLiteral("99999999999999"));
}

void NumberFieldTest::pasteChecks_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("expected");
    // A clip that does not fit is refused as a whole; it is not cut down to the one character
    // allowed.
    QTest::newRow("too long") << 1 << 0 << "" << 0 << "12" << "";
    QTest::newRow("fits") << 3 << 0 << "" << 0 << "12" << "12";
    QTest::newRow("minus not at start") << 0 << 0 << "1" << 1 << "-5" << "1";
    QTest::newRow("second point") << 0 << 2 << "1.2" << 3 << "1.5" << "1.2";
    QTest::newRow("blanks count against the limit") << 2 << 0 << "" << 0 << " 7 " << "";
    QTest::newRow("blanks within the limit") << 3 << 0 << "" << 0 << " 7 " << " 7 ";
    QTest::newRow("full-width digit") << 0 << 0 << "" << 0 << "１" << "";
}

void NumberFieldTest::pasteChecks()
{
    QFETCH(int, maxLength);
    QFETCH(int, places);
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, clip);
    QFETCH(QString, expected);
    FieldHost<InputFieldU2> h;
    h.field->setMaxLength(maxLength);
    h.field->setSyousuuInFlg(places);
    // The minus is allowed here, so the row that pastes "-5" behind a digit fails for its position
    // alone.
    h.field->setMainasuInFlg(-1);
    QApplication::clipboard()->setText(clip);
    auto d = h.show();
    h.field->setText(start);
    h.field->setSelStart(caret);
    d.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.field->Text(), expected);
}

void NumberFieldTest::backspaceBeepsWithoutKeyPress()
{
    FieldHost<InputFieldU2> h;
    h.field->setText(QStringLiteral("123"));
    QList<int> presses;
    connect(h.field, &InputFieldU2::KeyPress, [&](int& c) { presses << c; });
    auto d = h.show();
    h.field->setSelStart(3);
    d.key(Qt::Key_Backspace);
    QCOMPARE(h.field->Text(), QStringLiteral("12"));
    QCOMPARE(h.msgs.Beeps(), 1);
    QVERIFY(presses.isEmpty());
    d.key(Qt::Key_H, Qt::ControlModifier);   // Ctrl+H passes without a beep
    QCOMPARE(h.field->Text(), QStringLiteral("1"));
    QCOMPARE(h.msgs.Beeps(), 1);
    // Code 8 is the control character that Ctrl+H produces; the Backspace key before it removed a
    // character without adding an entry.
    QCOMPARE(presses, QList<int>{8});
}

void NumberFieldTest::enterOrderWithTab()
{
    FieldHost<InputFieldU2> h;
    h.field->setFormatKanmaFlg(-1);
    h.field->setEnterSendTabKey(-1);
    // KeyDown still sees the digits as typed, while KeyPress for the same Enter sees them grouped:
    // the formatting runs between the two events, and the focus moves last.
    connect(h.field, &InputFieldU2::KeyDown, [&](int& k, int&) {
        if (k == 13) h.log << QStringLiteral("down ") + h.field->Text();
    });
    connect(h.field, &InputFieldU2::KeyPress, [&](int& c) {
        if (c == 13) h.log << QStringLiteral("press ") + h.field->Text();
    });
    auto d = h.show();
    d.type(QStringLiteral("98765"));
    d.enter();
    QCOMPARE(h.log, (QStringList{QStringLiteral("down 98765"), QStringLiteral("press 98,765"),
                                 QStringLiteral("focus:after")}));
}

// Resized, the number field's inner box stands at its top left corner, as
// high as the field and 20 twips wider.
void NumberFieldTest::innerBoxRunsPastTheRightEdge()
{
    // Qt holds back resize events for a hidden widget, so the field must be visible for its layout
    // to follow each resize at once.
    InputFieldU2 f;
    f.show();
    for (const QSize size : {QSize(200, 30), QSize(95, 24)}) {
        f.resize(size);
        QCOMPARE(f.box()->geometry(),
                 QRect(0, 0, size.width() + Platform::TwipsToPixels(20), size.height()));
    }
}

void NumberFieldTest::readOnlyLeavesTheBorder()
{
    InputFieldU2 f;
    f.setAppearance(0);
    f.setReadOnly(true);
    QVERIFY(!f.Enabled());
    QCOMPARE(f.Appearance(), 0);
    f.setReadOnly(false);
    QVERIFY(f.Enabled());
    QCOMPARE(f.Appearance(), 0);
}

void NumberFieldTest::readOnlyTwiceThenOffRestores()
{
    FieldHost<InputFieldU2> h;
    // Kept for the comparison after read-only ends. Switching read-only on twice must not take the
    // grey for the normal colour, or grey would come back here.
    const QColor normal = h.field->BackColor();
    h.field->setReadOnlyBackColor(QColor(Qt::lightGray));
    h.field->setBorderStyle(0);
    h.field->setReadOnly(true);
    h.field->setReadOnly(true);
    QVERIFY(!h.field->Enabled());
    QCOMPARE(h.field->BackColor(), QColor(Qt::lightGray));
    QCOMPARE(h.field->InputAreaBorder(), 0);       // the border stays while read-only
    h.field->setLocked(false);                      // locked whatever the value
    QVERIFY(h.field->Locked());
    h.field->setReadOnly(false);
    QVERIFY(h.field->Enabled());
    QCOMPARE(h.field->BackColor(), normal);
    QCOMPARE(h.field->InputAreaBorder(), 2);       // a missing border comes back 3D
    auto d = h.show();
    h.field->setLocked(false);
    d.type(QStringLiteral("12"));
    QCOMPARE(h.field->Text(), QStringLiteral("12"));
}

void NumberFieldTest::loadedWithoutKeys()
{
    QWidget form;
    // Declared after its parent, the field is destroyed first and detaches itself, so the form
    // does not delete it a second time.
    InputFieldU2 f(&form);
    f.ReadProperties(Platform::PropertyBag());
    QCOMPARE(f.Text(), QStringLiteral("9999"));
    QCOMPARE(f.Alignment(), 1);
    QCOMPARE(f.IMEMode(), 3);
    QCOMPARE(f.InputAreaBorder(), 2);
    QCOMPARE(f.FontSize(), 12.0);
    QVERIFY(f.Enabled());
    QCOMPARE(f.MaxLength(), 0);
}

void NumberFieldTest::savedDesignDataRoundTrip()
{
    QWidget form;
    InputFieldU2 f(&form);
    f.setMaxLength(9);
    f.setMainasuInFlg(-1);
    f.setFormatKanmaFlg(-1);
    // Set after MaxLength, since the places are checked against the limit in force: 2 is below 9.
    f.setSyousuuInFlg(2);
    f.setAlignment(0);
    f.setAppearance(0);                       // flat
    f.setText(QStringLiteral("1,200"));
    Platform::PropertyBag bag;
    f.WriteProperties(bag);
    QCOMPARE(bag.ReadProperty(QStringLiteral("Appearance")).toInt(), 0);
    QCOMPARE(bag.ReadProperty(QStringLiteral("BorderStyle")).toInt(), 0);
    InputFieldU2 g(&form);
    // Loading does not format: two places are set, yet the text returns as "1,200" and not
    // "1,200.00".
    g.ReadProperties(bag);
    QCOMPARE(g.Text(), QStringLiteral("1,200"));
    QCOMPARE(g.MaxLength(), 9);
    QCOMPARE(g.MainasuInFlg(), -1);
    QCOMPARE(g.FormatKanmaFlg(), -1);
    QCOMPARE(g.SyousuuInFlg(), 2);
    QCOMPARE(g.Alignment(), 0);
    // A flat border is saved as no border, and comes back as none.
    QCOMPARE(g.InputAreaBorder(), 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(NumberFieldTest)
#include "tst_inputfield_u2.moc"
