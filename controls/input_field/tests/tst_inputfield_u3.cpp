/*
 * Checks the date field InputFieldU3, centred on DateCHK, which reads a text by the layout group
 * in InKBN, rewrites it as HensyuKBN asks and stores the date that StrDate, SetDate, intnen,
 * IntTuki and IntHi give back. A refused text changes neither the field nor the stored date. Some
 * tests call DateCHK directly on a bare widget; others type into a FieldHost and reach the check
 * with Enter, since leaving the field checks nothing. The clock is fixed around each test because
 * month-and-day input takes its year from there. The last tests cover the 16-bit range of the
 * setters and the saved design data.
 */
#include "InputFieldU3.h"

#include "Clock.h"
#include "Conversions.h"
#include "FieldHost.h"
#include "PropertyBag.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using InputFieldCtl::InputFieldU3;

class DateFieldTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. Without a fixed leap year, the rows that enter
    // "0229" as month and day would pass or fail with the year of the run.
    void init() { Common::Clock::Set(QDateTime(QDate(2024, 6, 15), QTime(9, 0))); }
    // Qt Test calls this after a failed test as well, so the fixed time does not leak into the
    // next one.
    void cleanup() { Common::Clock::Reset(); }
    void dateCheck_data();
    void dateCheck();
    void refusedTextStoresNothing();
    void before1753StoresNothing();
    void emptyText();
    void typingFilter_data();
    void typingFilter();
    void longestLayoutFitsExactly_data();
    void longestLayoutFitsExactly();
    void typedAndEntered_data();
    void typedAndEntered();
    void enterChecksAndMovesOn();
    void enterWithBadDateSelectsAndStays();
    void keyOverMonthRemovesOnlyTheMonth_data();
    void keyOverMonthRemovesOnlyTheMonth();
    void keyUpAlwaysZero();
    void textHantenDoesNothingWhenHiddenOrDisabled();
    void getMatsubi_data();
    void getMatsubi();
    void newFieldLooks();
    void leavingChecksNothing();
    void pasteMustLeaveADate();
    void readOnlyAndEnabled();
    void sixteenBitLets_data();
    void sixteenBitLets();
    void savedDesignData();
};

void DateFieldTest::dateCheck_data()
{
    QTest::addColumn<int>("inKbn");
    QTest::addColumn<int>("hensyu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("strDate");
    // Year, month and day.
    QTest::newRow("yyyymmdd") << 1 << 1 << "20031201" << true << "2003/12/01" << "2003/12/01";
    // Two-digit years split at 90: 90 to 99 belong to the 1900s, 00 to 89 to the 2000s. The rows
    // take both sides of the split, 90 as 1990 and 89 as 2089.
    QTest::newRow("yymmdd 99 is 1999") << 1 << 1 << "991231" << true << "1999/12/31" << "1999/12/31";
    QTest::newRow("yymmdd 90 is 1990") << 1 << 1 << "900101" << true << "1990/01/01" << "1990/01/01";
    QTest::newRow("yymmdd 89 is 2089") << 1 << 1 << "890101" << true << "2089/01/01" << "2089/01/01";
    QTest::newRow("yymmdd 00 is 2000") << 1 << 1 << "000229" << true << "2000/02/29" << "2000/02/29";
    // Without slashes only whole layouts count, six or eight digits; seven or five are refused,
    // not guessed at.
    QTest::newRow("seven digits") << 1 << 1 << "2003121" << false << "" << "";
    QTest::newRow("five digits") << 1 << 1 << "03121" << false << "" << "";
    QTest::newRow("yyyy/mm/dd") << 1 << 1 << "2003/12/01" << true << "2003/12/01" << "2003/12/01";
    QTest::newRow("yyyy/m/dd") << 1 << 1 << "2003/1/15" << true << "2003/01/15" << "2003/01/15";
    QTest::newRow("yyyy/mm/d") << 1 << 1 << "2003/12/5" << true << "2003/12/05" << "2003/12/05";
    QTest::newRow("yyyy/m/d") << 1 << 1 << "2003/1/5" << true << "2003/01/05" << "2003/01/05";
    QTest::newRow("yy/mm/dd") << 1 << 1 << "03/12/01" << true << "2003/12/01" << "2003/12/01";
    QTest::newRow("yy/m/dd") << 1 << 1 << "95/1/15" << true << "1995/01/15" << "1995/01/15";
    QTest::newRow("yy/m/d") << 1 << 1 << "95/1/5" << true << "1995/01/05" << "1995/01/05";
    // The slash layouts form a fixed set. "03/12/5" is refused although "2003/12/5" and "95/1/5"
    // both pass.
    QTest::newRow("yy/mm/d has no row") << 1 << 1 << "03/12/5" << false << "" << "";
    QTest::newRow("one slash") << 1 << 1 << "2003/1201" << false << "" << "";
    QTest::newRow("three slashes") << 1 << 1 << "2003/12/0/1" << false << "" << "";
    QTest::newRow("month 13") << 1 << 1 << "20031301" << false << "" << "";
    QTest::newRow("day 0") << 1 << 1 << "20031200" << false << "" << "";
    QTest::newRow("31 of a 30-day month") << 1 << 1 << "20030431" << false << "" << "";
    QTest::newRow("29 february common year") << 1 << 1 << "20030229" << false << "" << "";
    QTest::newRow("29 february leap year") << 1 << 1 << "20040229" << true << "2004/02/29" << "2004/02/29";
    // HensyuKBN 2 drops the slashes from the shown text only; StrDate keeps them.
    QTest::newRow("without slashes") << 1 << 2 << "2003/1/5" << true << "20030105" << "2003/01/05";
    QTest::newRow("letters") << 1 << 1 << "2003a201" << false << "" << "";
    QTest::newRow("full-width digits") << 1 << 1 << "２００３" << false << "" << "";
    // Year and month: the first of the month is kept.
    QTest::newRow("yyyymm") << 2 << 1 << "200312" << true << "2003/12" << "2003/12/01";
    QTest::newRow("yymm") << 2 << 1 << "9912" << true << "1999/12" << "1999/12/01";
    QTest::newRow("yyyy/m") << 2 << 1 << "2003/4" << true << "2003/04" << "2003/04/01";
    QTest::newRow("yy/mm") << 2 << 2 << "03/12" << true << "200312" << "2003/12/01";
    // Month 00 is refused here too, although this group has no day to check.
    QTest::newRow("ym bad month") << 2 << 1 << "200300" << false << "" << "";
    // Month and day in the year of the clock (2024, a leap year).
    QTest::newRow("mmdd") << 3 << 1 << "0229" << true << "02/29" << "2024/02/29";
    QTest::newRow("mm/d") << 3 << 1 << "12/5" << true << "12/05" << "2024/12/05";
    QTest::newRow("m/dd") << 3 << 1 << "1/31" << true << "01/31" << "2024/01/31";
    QTest::newRow("m/d") << 3 << 2 << "1/5" << true << "0105" << "2024/01/05";
    // In the fixed leap year 29 February is the last valid day, so the 30th fails.
    QTest::newRow("md bad day") << 3 << 1 << "0230" << false << "" << "";
}

void DateFieldTest::dateCheck()
{
    QFETCH(int, inKbn);
    QFETCH(int, hensyu);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, shown);
    QFETCH(QString, strDate);
    InputFieldU3 f;
    f.setInKBN(inKbn);
    f.setHensyuKBN(hensyu);
    f.setText(text);
    // The text goes in as an argument, but on success it is the field's own Text that gets
    // rewritten.
    QCOMPARE(f.DateCHK(f.Text()), ok);
    if (ok) {
        QCOMPARE(f.Text(), shown);
        QCOMPARE(f.StrDate(), strDate);
        QCOMPARE(f.SetDate(), QDate::fromString(strDate, QStringLiteral("yyyy/MM/dd")));
        // The parts are cut from a text such as "2003/12/01": four characters from the left, two
        // from position 5, two from the right.
        QCOMPARE(f.intnen(), strDate.left(4).toInt());
        QCOMPARE(f.IntTuki(), strDate.mid(5, 2).toInt());
        QCOMPARE(f.IntHi(), strDate.right(2).toInt());
    } else {
        QCOMPARE(f.Text(), text);
    }
}

void DateFieldTest::refusedTextStoresNothing()
{
    InputFieldU3 f;
    f.setText(QStringLiteral("20030105"));
    // A good date is stored first, so the refusal below has something it could wrongly overwrite.
    QVERIFY(f.DateCHK(f.Text()));
    f.setText(QStringLiteral("20031345"));
    QVERIFY(!f.DateCHK(f.Text()));
    QCOMPARE(f.Text(), QStringLiteral("20031345"));
    QCOMPARE(f.StrDate(), QStringLiteral("2003/01/05"));
    QCOMPARE(f.intnen(), 2003);
}

void DateFieldTest::before1753StoresNothing()
{
    InputFieldU3 f;
    f.setText(QStringLiteral("2003/01/05"));
    QVERIFY(f.DateCHK(f.Text()));
    // A real calendar day, but one day before the earliest date accepted. The last check of this
    // test shows that 1753/01/01 itself is allowed.
    f.setText(QStringLiteral("1752/12/31"));
    QVERIFY(!f.DateCHK(f.Text()));
    QCOMPARE(f.Text(), QStringLiteral("1752/12/31"));
    QCOMPARE(f.intnen(), 2003);
    QCOMPARE(f.SetDate(), QDate(2003, 1, 5));
    f.setText(QStringLiteral("1753/01/01"));
    QVERIFY(f.DateCHK(f.Text()));
}

void DateFieldTest::emptyText()
{
    InputFieldU3 f;
    f.setText(QString());
    // Minyuryoku decides about empty input: -1 lets it pass the check, 0 makes the check refuse
    // it.
    QCOMPARE(f.Minyuryoku(), -1);
    QVERIFY(f.DateCHK(QString()));
    f.setMinyuryoku(0);
    QVERIFY(!f.DateCHK(QString()));
}

void DateFieldTest::typingFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits and slashes") << "2003/12/01" << "2003/12/01";
    // The "a" and the "-" fall out and the rest closes up: "20a03-1" becomes "20031".
    QTest::newRow("letters dropped") << "20a03-1" << "20031";
    QTest::newRow("slash after slash") << "2003//12" << "2003/12";
    // The eleventh character is dropped because "2003/12/01" already fills the limit of 10.
    QTest::newRow("over the limit") << "2003/12/011" << "2003/12/01";
}

void DateFieldTest::typingFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    FieldHost<InputFieldU3> h;
    // A new field starts with the ten-character pattern text, so it is emptied to make room for
    // typing.
    h.field->setText(QString());
    QList<int> presses;
    connect(h.field, &InputFieldU3::KeyPress, [&](int& c) { presses << c; });
    auto d = h.show();
    d.type(typed);
    QCOMPARE(h.field->Text(), expected);
    QCOMPARE(h.msgs.Beeps(), 0);   // the date field drops silently
}

void DateFieldTest::longestLayoutFitsExactly_data()
{
    QTest::addColumn<int>("inKbn");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Each typed text is the longest layout of its group and one digit more; the closing 9 must be
    // lost.
    QTest::newRow("ymd") << 1 << "2003/12/019" << "2003/12/01";
    QTest::newRow("ym") << 2 << "2003/129" << "2003/12";
    QTest::newRow("md") << 3 << "12/019" << "12/01";
}

void DateFieldTest::longestLayoutFitsExactly()
{
    QFETCH(int, inKbn);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    FieldHost<InputFieldU3> h;
    h.field->setInKBN(inKbn);
    h.field->setMaxLength(20);          // the focus sets the layout's limit
    h.field->setText(QString());
    auto d = h.show();
    // 10, 7 and 5 are the lengths of "2003/12/01", "2003/12" and "12/01". They have replaced the
    // 20 set above, so a limit given by the host does not outlast the focus.
    QCOMPARE(h.field->MaxLength(), inKbn == 1 ? 10 : inKbn == 2 ? 7 : 5);
    d.type(typed);
    QCOMPARE(h.field->Text(), expected);
}

void DateFieldTest::typedAndEntered_data()
{
    QTest::addColumn<int>("inKbn");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");     // empty: refused, the text stays selected
    QTest::addColumn<QString>("strDate");
    QTest::newRow("yymmdd 99") << 1 << "991231" << "1999/12/31" << "1999/12/31";
    QTest::newRow("yymmdd 90") << 1 << "900101" << "1990/01/01" << "1990/01/01";
    QTest::newRow("yymmdd 89") << 1 << "890101" << "2089/01/01" << "2089/01/01";
    QTest::newRow("yymmdd 00 leap") << 1 << "000229" << "2000/02/29" << "2000/02/29";
    QTest::newRow("yy/m/d") << 1 << "95/1/5" << "1995/01/05" << "1995/01/05";
    // The layout refused in the direct check is refused through Enter as well; the filter lets it
    // be typed, since it looks at characters and not at whole dates.
    QTest::newRow("yy/mm/d refused") << 1 << "03/12/5" << "" << "";
    QTest::newRow("yyyy/m/d") << 1 << "2003/1/5" << "2003/01/05" << "2003/01/05";
    QTest::newRow("before 1753") << 1 << "1752/12/31" << "" << "";
    QTest::newRow("ym yymm") << 2 << "9912" << "1999/12" << "1999/12/01";
    QTest::newRow("ym yy/m") << 2 << "05/4" << "2005/04" << "2005/04/01";
    QTest::newRow("md in the clock's year") << 3 << "0229" << "02/29" << "2024/02/29";
    QTest::newRow("md m/d") << 3 << "1/5" << "01/05" << "2024/01/05";
}

void DateFieldTest::typedAndEntered()
{
    QFETCH(int, inKbn);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, strDate);
    FieldHost<InputFieldU3> h;
    h.field->setInKBN(inKbn);
    // Makes an accepted Enter move on to txt_After, so the place of the focus tells the two
    // outcomes apart.
    h.field->setEnterSendTabKey(-1);
    h.field->setText(QString());
    QList<int> presses;
    connect(h.field, &InputFieldU3::KeyPress, [&](int& c) { presses << c; });
    auto d = h.show();
    d.type(typed);
    d.enter();
    d.settle();
    // One KeyPress for each typed character and one for Enter, which comes last as 13. Refused
    // dates raise the same events as accepted ones.
    QCOMPARE(presses.size(), int(typed.size()) + 1);
    QCOMPARE(presses.last(), 13);
    if (shown.isEmpty()) {
        QCOMPARE(h.field->Text(), typed);
        // The whole refused text is selected, so the next key typed replaces it.
        QCOMPARE(h.field->SelText(), typed);
        QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));
        QCOMPARE(h.field->StrDate(), QString());
    } else {
        QCOMPARE(h.field->Text(), shown);
        QCOMPARE(h.field->StrDate(), strDate);
        QVERIFY(d.hasFocus(QStringLiteral("txt_After")));
    }
    // A refusal is silent: no message and no beep, only the selection and the unmoved focus show
    // it.
    QCOMPARE(h.msgs.Count(), 0);
    QCOMPARE(h.msgs.Beeps(), 0);
}

void DateFieldTest::enterChecksAndMovesOn()
{
    FieldHost<InputFieldU3> h;
    h.field->setEnterSendTabKey(-1);
    h.field->setText(QString());
    // Logs the text as KeyPress finds it. The raw "030105" in the log shows that the date check
    // runs after this event, unlike the number field, which has already formatted by then.
    connect(h.field, &InputFieldU3::KeyPress, [&](int& c) {
        if (c == 13) h.log << QStringLiteral("press ") + h.field->Text();
    });
    auto d = h.show();
    d.type(QStringLiteral("030105"));
    d.enter();
    d.settle();
    QCOMPARE(h.field->Text(), QStringLiteral("2003/01/05"));
    QCOMPARE(h.log, (QStringList{QStringLiteral("press 030105"), QStringLiteral("focus:after")}));
}

void DateFieldTest::enterWithBadDateSelectsAndStays()
{
    FieldHost<InputFieldU3> h;
    h.field->setEnterSendTabKey(-1);
    h.field->setText(QString());
    auto d = h.show();
    // Eight digits fit a layout, but month 13 does not exist, so the refusal comes from the date
    // itself.
    d.type(QStringLiteral("20031345"));
    d.enter();
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));
    QCOMPARE(h.field->SelLength(), 8);
    // A host that zeroes Enter in KeyPress prevents the check.
    connect(h.field, &InputFieldU3::KeyPress, [](int& c) { if (c == 13) c = 0; });
    // The check would turn this text into "2003/01/05". Finding the bare digits after Enter
    // therefore proves that it did not run.
    h.field->setText(QStringLiteral("20030105"));
    d.enter();
    QCOMPARE(h.field->Text(), QStringLiteral("20030105"));
}

void DateFieldTest::keyOverMonthRemovesOnlyTheMonth_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    // The removal leaves two slashes side by side. The rule against a slash after a slash applies
    // to typed slashes, not to what a deletion leaves behind.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "2003//01";
    QTest::newRow("delete") << int(Qt::Key_Delete) << "2003//01";
    QTest::newRow("digit replaces") << int(Qt::Key_4) << "2003/4/01";
}

void DateFieldTest::keyOverMonthRemovesOnlyTheMonth()
{
    QFETCH(int, key);
    QFETCH(QString, expected);
    FieldHost<InputFieldU3> h;
    h.field->setText(QStringLiteral("2003/12/01"));
    int changes = 0;
    connect(h.field, &InputFieldU3::Change, [&] { ++changes; });
    auto d = h.show();
    // "2003/" takes positions 0 to 4, so start 5 and length 2 cover exactly the month "12".
    h.field->setSelStart(5);
    h.field->setSelLength(2);
    d.key(Qt::Key(key));
    QCOMPARE(h.field->Text(), expected);
    QCOMPARE(h.field->SelStart(), key == Qt::Key_4 ? 6 : 5);
    // A digit over the selection raises Change twice, once for the removal and once for the
    // insertion; Backspace and Delete only remove.
    QCOMPARE(changes, key == Qt::Key_4 ? 2 : 1);
}

void DateFieldTest::keyUpAlwaysZero()
{
    FieldHost<InputFieldU3> h;
    QList<int> ups;
    connect(h.field, &InputFieldU3::KeyUp, [&](int& k, int&) { ups << k; });
    auto d = h.show();
    d.type(QStringLiteral("1"));
    // Releasing the 1 reports key 0 in place of its key code, so a host cannot tell from KeyUp
    // which key it was.
    QCOMPARE(ups, QList<int>{0});
}

void DateFieldTest::textHantenDoesNothingWhenHiddenOrDisabled()
{
    FieldHost<InputFieldU3> h;
    h.field->setText(QStringLiteral("2003/12/01"));
    auto d = h.show();
    // The focus is parked on another control first; otherwise a call that wrongly took it could
    // not be noticed.
    d.focus(QStringLiteral("txt_After"));
    h.field->hide();
    h.field->TextHanten();
    QVERIFY(d.hasFocus(QStringLiteral("txt_After")));
    h.field->show();
    h.field->setEnabled(false);
    h.field->TextHanten();
    QVERIFY(d.hasFocus(QStringLiteral("txt_After")));
    h.field->setEnabled(true);
    h.field->TextHanten();
    QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));
    // When the field is visible and enabled, TextHanten takes the focus and selects all ten
    // characters.
    QCOMPARE(h.field->SelLength(), 10);
}

void DateFieldTest::getMatsubi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");
    QTest::newRow("leap february") << "2004/02/10" << 29;
    QTest::newRow("common february") << "2003/02/10" << 28;
    QTest::newRow("december") << "2003/12/10" << 31;
    QTest::newRow("april") << "2003/04/10" << 30;
}

void DateFieldTest::getMatsubi()
{
    QFETCH(QString, text);
    QFETCH(int, days);
    InputFieldU3 f;
    f.setText(text);
    // The check comes first so that the year and month of the text are stored before GetMatsubi,
    // which takes no argument, is asked for the last day.
    QVERIFY(f.DateCHK(f.Text()));
    QCOMPARE(f.GetMatsubi(), days);
}

void DateFieldTest::newFieldLooks()
{
    InputFieldU3 f;
    QCOMPARE(f.Text(), QStringLiteral("9999/99/99"));
    QCOMPARE(f.Minyuryoku(), -1);
    QCOMPARE(f.InKBN(), 1);
    QCOMPARE(f.HensyuKBN(), 1);
    QCOMPARE(f.MaxLength(), 10);
    QCOMPARE(f.IMEMode(), 3);
    // 1899-12-30 is day zero of the OLE Automation date type and stands here for a date not yet
    // set.
    QCOMPARE(f.SetDate(), QDate(1899, 12, 30));
    // Datehensyu before any check writes the empty parts.
    f.Datehensyu();
    // Three empty parts joined by the two slashes of the default layout. The pattern text is
    // overwritten, so Datehensyu gives a useful result only after a successful check.
    QCOMPARE(f.Text(), QStringLiteral("//"));
}

void DateFieldTest::leavingChecksNothing()
{
    FieldHost<InputFieldU3> h;
    h.field->setText(QString());
    auto d = h.show();
    d.type(QStringLiteral("2003/13/45"));
    d.tab();
    QCOMPARE(h.field->Text(), QStringLiteral("2003/13/45"));
    // Still 0 after Tab: the text was neither checked nor stored, and the impossible month and day
    // stay as typed.
    QCOMPARE(h.field->intnen(), 0);
}

void DateFieldTest::pasteMustLeaveADate()
{
    FieldHost<InputFieldU3> h;
    h.field->setText(QString());
    auto d = h.show();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    d.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.field->Text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("2003/04/05"));
    // Goes into a field that is still empty because the first clip was refused whole, so the
    // result is just this date.
    d.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.field->Text(), QStringLiteral("2003/04/05"));
}

void DateFieldTest::readOnlyAndEnabled()
{
    InputFieldU3 f;
    f.setReadOnly(true);
    f.setEnabled(false);
    f.setReadOnly(true);
    f.setReadOnly(false);
    // Ending read-only enables the field again, even though setEnabled(false) was called in
    // between.
    QVERIFY(f.Enabled());
    f.setNoUseDisableColor(true);
    f.setEnabled(false);
    QVERIFY(!f.Enabled());
    // Only the outer field counts as disabled. Were the inner box disabled too, Qt would draw it
    // with the disabled palette.
    QVERIFY(f.box()->isEnabled());   // keeps its colours
}

namespace {
// Pairs one setter with its getter so a single test body can serve all the properties. The setter
// takes a long to carry values outside the 16-bit range.
struct Let16 {
    std::function<void(InputFieldU3&, long)> set;
    std::function<int(const InputFieldU3&)> get;
};
Let16 let16(const QString& member)
{
    using F = InputFieldU3;
    if (member == "MaxLength") return {[](F& f, long v) { f.setMaxLength(v); }, &F::MaxLength};
    if (member == "Minyuryoku") return {[](F& f, long v) { f.setMinyuryoku(v); }, &F::Minyuryoku};
    if (member == "InKBN") return {[](F& f, long v) { f.setInKBN(v); }, &F::InKBN};
    if (member == "HensyuKBN") return {[](F& f, long v) { f.setHensyuKBN(v); }, &F::HensyuKBN};
    if (member == "PusbKeyDelFlg") return {[](F& f, long v) { f.setPusbKeyDelFlg(v); }, &F::PusbKeyDelFlg};
    // This setter and those below are given an int, so the value is cast; the numbers used in the
    // test fit an int and arrive unchanged at the range check.
    if (member == "IMEMode") return {[](F& f, long v) { f.setIMEMode(int(v)); }, &F::IMEMode};
    if (member == "BorderStyle") return {[](F& f, long v) { f.setBorderStyle(int(v)); }, &F::BorderStyle};
    if (member == "Alignment") return {[](F& f, long v) { f.setAlignment(int(v)); }, &F::Alignment};
    if (member == "Appearance") return {[](F& f, long v) { f.setAppearance(int(v)); }, &F::Appearance};
    if (member == "MousePointer") return {[](F& f, long v) { f.setMousePointer(int(v)); }, &F::MousePointer};
    // An unknown name yields empty functions. The test verifies the setter before using it, since
    // calling an empty std::function throws.
    return {};
}
} // namespace

void DateFieldTest::sixteenBitLets_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("raises");
    for (const char* m : {"MaxLength", "Minyuryoku", "InKBN", "HensyuKBN", "PusbKeyDelFlg", "IMEMode",
                          "BorderStyle", "Alignment", "Appearance", "MousePointer"})
        QTest::newRow(m) << QString::fromLatin1(m) << false << true;
    // The Appearance let does nothing at all while read-only.
    QTest::newRow("Appearance while read-only") << "Appearance" << true << false;
}

// The date field keeps these settings as 16-bit values: beyond that range
// the let fails with the overflow error and keeps the old value.
void DateFieldTest::sixteenBitLets()
{
    QFETCH(QString, member);
    QFETCH(bool, readOnly);
    QFETCH(bool, raises);
    const Let16 let = let16(member);
    QVERIFY(let.set);
    InputFieldU3 f;
    // Comes before the spy is created, so a change reported by read-only itself is not counted.
    f.setReadOnly(readOnly);
    const int before = let.get(f);
    QSignalSpy marked(&f, &InputFieldU3::PropertyChanged);
    // One above the range, one below it, and one far outside. In a plain 16-bit cut 100000 would
    // turn into -31072 instead of failing.
    for (const long value : {32768L, -32769L, 100000L}) {
        bool raised = false;
        try {
            let.set(f, value);
        } catch (const Common::ValueError& e) {
            QCOMPARE(e.Number(), long(Common::errOverflow));
            raised = true;
        }
        QCOMPARE(raised, raises);
        QCOMPARE(let.get(f), before);
    }
    // Neither a refused value nor an ignored one may report a change, or the form would count as
    // modified.
    QCOMPARE(marked.count(), 0);
    // Stops here for the read-only row: the setter would ignore the valid values too, and the two
    // expected signals would not come.
    if (!raises)
        return;
    // The ends of the range are taken.
    let.set(f, 32767);
    // Only the width of the type is checked, not the meaning: InKBN takes -32768 although the date
    // checks use just 1 to 3.
    let.set(f, -32768);
    QCOMPARE(marked.count(), 2);
    // The signal carries the property name as its first argument, spelled exactly as in the table.
    QCOMPARE(marked.at(0).at(0).toString(), member);
}

void DateFieldTest::savedDesignData()
{
    QWidget form;
    InputFieldU3 f(&form);
    f.setHensyuKBN(2);
    f.setInKBN(2);
    // Year and month with a one-digit month. With HensyuKBN 2 the check rewrites it as "200301",
    // and that is the text saved and loaded again below.
    f.setText(QStringLiteral("2003/1"));
    QVERIFY(f.DateCHK(f.Text()));          // leaves IntNen 2003 and the rest
    QCOMPARE(f.intnen(), 2003);
    Platform::PropertyBag bag;
    f.WriteProperties(bag);
    QCOMPARE(bag.ReadProperty(QStringLiteral("IntNen")).toInt(), 2003);
    QCOMPARE(bag.ReadProperty(QStringLiteral("Minyuryoku")).toInt(), -1);   // new field: -1, saved
    InputFieldU3 g(&form);
    g.ReadProperties(bag);
    QCOMPARE(g.HensyuKBN(), 2);
    QCOMPARE(g.InKBN(), 2);
    QCOMPARE(g.Text(), QStringLiteral("200301"));
    QCOMPARE(g.Minyuryoku(), -1);
    // The date values are saved but never read back.
    QCOMPARE(g.intnen(), 0);
    QCOMPARE(g.StrDate(), QString());
    QCOMPARE(g.SetDate(), QDate(1899, 12, 30));
    // A form whose data lacks the keys: Minyuryoku 0, the pattern text.
    InputFieldU3 e(&form);
    e.ReadProperties(Platform::PropertyBag());
    QCOMPARE(e.Minyuryoku(), 0);
    QCOMPARE(e.Text(), QStringLiteral("9999/99/99"));
    QCOMPARE(e.MaxLength(), 10);
    e.setText(QString());
    // With Minyuryoku loaded as 0 the empty text is refused, whereas a newly made field, which
    // starts at -1, accepts it.
    QVERIFY(!e.DateCHK(e.Text()));
}

// Defines main() for these tests, so they have to be built as a program separate from the number
// field tests, which define their own.
QTEST_MAIN(DateFieldTest)
#include "tst_inputfield_u3.moc"
