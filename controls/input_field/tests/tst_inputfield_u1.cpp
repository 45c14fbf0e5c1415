#include "InputFieldU1.h"

#include "FieldHost.h"
#include "OleColor.h"
#include "PropertyBag.h"

#include <QClipboard>
#include <QTest>

using InputFieldCtl::InputFieldU1;

class TextFieldTest : public QObject {
    Q_OBJECT
private slots:
    void byteLimitWhileTyping_data();
    void byteLimitWhileTyping();
    void fullWidthOverTheLastByteIsCutAtEnter();
    void enterMovesOnInTheOrderTheHostSeesIt();
    void hostCancelsEnter();
    void modifierKeyBlocking_data();
    void modifierKeyBlocking();
    void digitsOnly();
    void pasteChecks_data();
    void pasteChecks();
    void pasteOverTheLimitIsCut();
    void inputMethodCommitKeepsTheLimit();
    void textArrivingOtherwise_data();
    void textArrivingOtherwise();
    void leavingCutsOverlongText();
    void backspaceOverSelectionRemovesOnlyTheSelection_data();
    void backspaceOverSelectionRemovesOnlyTheSelection();
    void readOnlyTwiceThenOffRestores();
    void enabledWhileReadOnlyIsIgnored();
    void changeIsNotRaisedDuringKeyPress();
    void characterAfterKeyUpWithoutKeyDownIsDropped();
    void heldKeyIsReleasedOnce();
    void savedDesignDataHoldsOnlyWhatDiffers();
    void savedReadOnlyLoadsAndSwitchesOff();
};

void TextFieldTest::byteLimitWhileTyping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    QTest::newRow("ten half-width bytes") << "abcdefghij" << "k" << "abcdefghij" << 1;
    QTest::newRow("five full-width") << "あいうえお" << "x" << "あいうえお" << 1;
    QTest::newRow("half-width kana count one") << "ｱｲｳｴｵｶｷｸｹ" << "ｺ" << "ｱｲｳｴｵｶｷｸｹｺ" << 0;
    QTest::newRow("room left") << "abc" << "de" << "abcde" << 0;
}

void TextFieldTest::byteLimitWhileTyping()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    FieldHost<InputFieldU1> h;
    h.field->setMaxLength(10);
    h.field->setText(start);
    int presses = 0;
    connect(h.field, &InputFieldU1::KeyPress, [&](int&) { ++presses; });
    auto d = h.show();
    h.field->box()->end(false);
    d.type(typed);
    QCOMPARE(h.field->Text(), expected);
    QCOMPARE(h.msgs.Beeps(), beeps);
    QCOMPARE(presses, int(typed.size()) - beeps);
}

void TextFieldTest::fullWidthOverTheLastByteIsCutAtEnter()
{
    FieldHost<InputFieldU1> h;
    h.field->setMaxLength(10);
    h.field->setText(QStringLiteral("abcdefghi"));
    auto d = h.show();
    h.field->box()->end(false);
    d.type(QStringLiteral("あ"));
    QCOMPARE(h.field->Text(), QStringLiteral("abcdefghiあ"));   // 11 bytes until Enter
    d.enter();
    QCOMPARE(h.field->Text(), QStringLiteral("abcdefghi"));      // no half character left
    QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));        // EnterSendTabKey off
}

void TextFieldTest::enterMovesOnInTheOrderTheHostSeesIt()
{
    FieldHost<InputFieldU1> h;
    h.field->setMaxLength(4);
    h.field->setEnterSendTabKey(-1);
    QCOMPARE(h.field->EnterSendTabKey(), -1);
    connect(h.field, &InputFieldU1::KeyDown, [&](int& k, int&) {
        h.log << QStringLiteral("down:%1 text:%2").arg(k).arg(h.field->Text());
    });
    connect(h.field, &InputFieldU1::KeyPress, [&](int& c) {
        if (c == 13) h.log << QStringLiteral("press:13 text:%1").arg(h.field->Text());
    });
    auto d = h.show();
    h.field->setText(QStringLiteral("123456"));
    d.enter();
    QCOMPARE(h.log, (QStringList{QStringLiteral("down:13 text:123456"), QStringLiteral("press:13 text:1234"),
                                 QStringLiteral("focus:after")}));
    QCOMPARE(d.focusName(), QStringLiteral("txt_After"));
}

void TextFieldTest::hostCancelsEnter()
{
    FieldHost<InputFieldU1> h;
    h.field->setMaxLength(4);
    h.field->setEnterSendTabKey(1);
    int pressed = 0;
    connect(h.field, &InputFieldU1::KeyDown, [](int& k, int&) { if (k == 13) k = 0; });
    connect(h.field, &InputFieldU1::KeyPress, [&](int& c) { pressed = c; });
    auto d = h.show();
    h.field->setText(QStringLiteral("123456"));
    d.enter();
    d.settle();
    QCOMPARE(h.field->Text(), QStringLiteral("123456"));
    QCOMPARE(pressed, 13);
    QVERIFY(d.hasFocus(QStringLiteral("ocx_Field")));
}

void TextFieldTest::modifierKeyBlocking_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("hostSeesIt");
    const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier), alt = int(Qt::AltModifier);
    QTest::newRow("1 ctrl+v") << 1 << int(Qt::Key_V) << ctrl << false;
    QTest::newRow("1 ctrl+f") << 1 << int(Qt::Key_F) << ctrl << false;
    QTest::newRow("1 ctrl+h") << 1 << int(Qt::Key_H) << ctrl << false;
    QTest::newRow("1 ctrl+c") << 1 << int(Qt::Key_C) << ctrl << true;
    QTest::newRow("1 ctrl+x") << 1 << int(Qt::Key_X) << ctrl << true;
    QTest::newRow("2 shift+a") << 2 << int(Qt::Key_A) << shift << false;
    QTest::newRow("2 shift alone") << 2 << int(Qt::Key_Shift) << shift << false;
    QTest::newRow("3 alt+a") << 3 << int(Qt::Key_A) << alt << false;
    QTest::newRow("0 ctrl+v") << 0 << int(Qt::Key_V) << ctrl << true;
    QTest::newRow("0 shift+a") << 0 << int(Qt::Key_A) << shift << true;
}

void TextFieldTest::modifierKeyBlocking()
{
    QFETCH(int, flag);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, hostSeesIt);
    FieldHost<InputFieldU1> h;
    h.field->setPusbKeyDelFlg(flag);
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    QList<int> seen;
    connect(h.field, &InputFieldU1::KeyDown, [&](int& k, int&) { seen << k; });
    auto d = h.show();
    d.key(Qt::Key(key), Qt::KeyboardModifiers(mods));
    const int vk = key == Qt::Key_Shift ? 16 : key;
    QCOMPARE(seen.contains(vk), hostSeesIt);
    if (!hostSeesIt)
        QCOMPARE(h.field->Text(), QString());
}

void TextFieldTest::digitsOnly()
{
    FieldHost<InputFieldU1> h;
    h.field->setText(QStringLiteral("abc"));
    h.field->setIImeEisuu(2);
    QCOMPARE(h.field->Text(), QString());      // the setting empties the text
    QCOMPARE(h.field->IMEMode(), 3);
    h.field->setIMEMode(1);                    // ignored while restricted
    QCOMPARE(h.field->IMEMode(), 3);
    h.field->setIImeEisuu(3);                  // not a setting: nothing happens
    QCOMPARE(h.field->iImeEisuu(), 2);
    h.field->setMaxLength(4);
    auto d = h.show();
    d.type(QStringLiteral("12a345"));
    QCOMPARE(h.field->Text(), QStringLiteral("1234"));
    QCOMPARE(h.msgs.Beeps(), 2);               // the letter and the fifth digit
    h.field->TextHanten();
    d.type(QStringLiteral("9"));               // replaces the selection
    QCOMPARE(h.field->Text(), QStringLiteral("9"));
    d.key(Qt::Key_Backspace);
    QCOMPARE(h.field->Text(), QString());
}

void TextFieldTest::pasteChecks_data()
{
    QTest::addColumn<int>("eisuu");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty clipboard") << 0 << "" << "";
    QTest::newRow("any text") << 0 << "山田" << "山田";
    QTest::newRow("digits and letter") << 2 << "12a" << "";
    QTest::newRow("digits") << 2 << "123" << "123";
    QTest::newRow("half-width kana in alnum") << 1 << "ｱｲ" << "";
    QTest::newRow("ascii in alnum") << 1 << "ab-1" << "ab-1";
}

void TextFieldTest::pasteChecks()
{
    QFETCH(int, eisuu);
    QFETCH(QString, clip);
    QFETCH(QString, expected);
    FieldHost<InputFieldU1> h;
    h.field->setIImeEisuu(eisuu);
    QApplication::clipboard()->setText(clip);
    auto d = h.show();
    d.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.field->Text(), expected);
    QCOMPARE(h.msgs.Beeps(), 0);
}

void TextFieldTest::pasteOverTheLimitIsCut()
{
    FieldHost<InputFieldU1> h;
    h.field->setIImeEisuu(2);
    h.field->setMaxLength(4);
    QApplication::clipboard()->setText(QStringLiteral("12345678"));
    auto d = h.show();
    d.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.field->Text(), QStringLiteral("1234"));
    // Shift+Insert does not paste around the checks.
    h.field->setText(QString());
    d.key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(h.field->Text(), QString());
}

void TextFieldTest::inputMethodCommitKeepsTheLimit()
{
    FieldHost<InputFieldU1> h;
    h.field->setMaxLength(6);
    h.field->setText(QStringLiteral("ab"));
    auto d = h.show();
    h.field->box()->end(false);
    d.commit(QStringLiteral("山田太郎"));
    QCOMPARE(h.field->Text(), QStringLiteral("ab山田"));
    QCOMPARE(h.msgs.Beeps(), 1);
    d.commit(QStringLiteral("x"));
    QCOMPARE(h.field->Text(), QStringLiteral("ab山田"));
    // A character of two units is taken whole or not at all.
    h.field->setText(QStringLiteral("abc"));
    h.field->box()->end(false);
    d.commit(QStringLiteral("𠮷𠮷"));
    QCOMPARE(h.field->Text(), QStringLiteral("abc𠮷"));
    h.field->setText(QStringLiteral("abcde"));
    h.field->box()->end(false);
    d.commit(QStringLiteral("𠮷"));
    QCOMPARE(h.field->Text(), QStringLiteral("abcde"));
    h.field->setText(QStringLiteral("ab"));
    h.field->box()->end(false);
    d.type(QStringLiteral("𠮷𠮷"));
    QCOMPARE(h.field->Text(), QStringLiteral("ab𠮷𠮷"));
    QVERIFY(!h.field->Text().isEmpty() && !h.field->Text().back().isHighSurrogate());
}

// Text that is not typed meets what a typed key meets: the field's filter,
// its byte limit and the host's KeyPress (here one that refuses "x"). Only
// Ctrl+V pastes, after the paste check; a commit goes in as typed; no
// control character gets in.
void TextFieldTest::textArrivingOtherwise_data()
{
    QTest::addColumn<int>("eisuu");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");  // Ctrl+V, Shift+Insert, edit menu, drop, input method, middle button
    QTest::newRow("line feed") << 0 << 0 << "ab\ncd" << QStringList{"ab", "", "", "", "ab", ""};
    QTest::newRow("escape") << 0 << 0 << "a\x1b" << QStringList{"a", "", "", "", "a", ""};
    QTest::newRow("host refuses") << 0 << 0 << "abxcd" << QStringList{"ab", "", "", "", "ab", ""};
    QTest::newRow("byte limit") << 0 << 6 << "山田太郎" << QStringList{"山田太", "", "", "", "山田太", ""};
    QTest::newRow("digits over the limit") << 2 << 4 << "12345678" << QStringList{"1234", "", "", "", "1234", ""};
    QTest::newRow("digits and a letter") << 2 << 0 << "12a3" << QStringList{"", "", "", "", "12", ""};
    QTest::newRow("alphanumeric, control") << 1 << 0 << "ab\x01c" << QStringList{"", "", "", "", "ab", ""};
}

void TextFieldTest::textArrivingOtherwise()
{
    QFETCH(int, eisuu);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    FieldHost<InputFieldU1> h;
    h.field->setIImeEisuu(eisuu);
    h.field->setMaxLength(maxLength);
    connect(h.field, &InputFieldU1::KeyPress, [](int& k) {
        if (k == 'x')
            k = 0;
    });
    auto d = h.show();
    for (int i = 0; i < 6; ++i) {
        const auto by = i < 5 ? Platform::Testing::FormDriver::AllWays[i] : Platform::Testing::FormDriver::By::middle;
        h.field->setText(QString());
        d.arrive(text, by);
        QVERIFY2(h.field->Text() == shown.at(i),
                 qPrintable(QStringLiteral("%1: \"%2\"")
                                .arg(Platform::Testing::FormDriver::NameOf(by), h.field->Text())));
    }
}

void TextFieldTest::leavingCutsOverlongText()
{
    FieldHost<InputFieldU1> h;
    h.field->setMaxLength(5);
    h.field->setText(QStringLiteral("abcd"));
    auto d = h.show();
    h.field->box()->end(false);
    d.type(QStringLiteral("漢"));              // one byte left: accepted, 6 bytes
    QCOMPARE(h.field->Text(), QStringLiteral("abcd漢"));
    d.tab();
    QCOMPARE(d.focusName(), QStringLiteral("txt_After"));
    QCOMPARE(h.field->Text(), QStringLiteral("abcd"));
}

void TextFieldTest::backspaceOverSelectionRemovesOnlyTheSelection_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "abef";
    QTest::newRow("delete") << int(Qt::Key_Delete) << "abef";
    QTest::newRow("typed character replaces") << int(Qt::Key_X) << "abxef";
    QTest::newRow("home collapses to the start") << int(Qt::Key_Home) << "abef";
}

void TextFieldTest::backspaceOverSelectionRemovesOnlyTheSelection()
{
    QFETCH(int, key);
    QFETCH(QString, expected);
    FieldHost<InputFieldU1> h;
    h.field->setText(QStringLiteral("abcdef"));
    auto d = h.show();
    h.field->setSelStart(2);
    h.field->setSelLength(2);
    QCOMPARE(h.field->SelText(), QStringLiteral("cd"));
    d.key(Qt::Key(key));
    QCOMPARE(h.field->Text(), expected);
}

void TextFieldTest::readOnlyTwiceThenOffRestores()
{
    FieldHost<InputFieldU1> h;
    const QColor normal = h.field->BackColor();
    h.field->setReadOnlyBackColor(QColor(Qt::lightGray));
    h.field->setReadOnly(true);
    QVERIFY(!h.field->Enabled());
    QCOMPARE(h.field->BackColor(), QColor(Qt::lightGray));
    QCOMPARE(h.field->Appearance(), 0);
    h.field->setReadOnly(true);
    h.field->setReadOnly(false);
    QVERIFY(h.field->Enabled());
    QCOMPARE(h.field->BackColor(), normal);
    QCOMPARE(h.field->Appearance(), 1);
    // Typing reaches the field again.
    auto d = h.show();
    d.type(QStringLiteral("ok"));
    QCOMPARE(h.field->Text(), QStringLiteral("ok"));
}

void TextFieldTest::enabledWhileReadOnlyIsIgnored()
{
    FieldHost<InputFieldU1> h;
    h.field->setReadOnly(true);
    h.field->setEnabled(false);
    h.field->setAppearance(0);
    h.field->setReadOnly(false);
    QVERIFY(h.field->Enabled());
    QCOMPARE(h.field->Appearance(), 1);
    // While read-only nothing can be typed, and the text keeps its colour.
    h.field->setReadOnly(true);
    auto d = h.show();
    h.field->setFocus();
    d.type(QStringLiteral("x"));
    QCOMPARE(h.field->Text(), QString());
    QVERIFY(h.field->box()->isEnabled());
}

void TextFieldTest::changeIsNotRaisedDuringKeyPress()
{
    FieldHost<InputFieldU1> h;
    int changes = 0;
    connect(h.field, &InputFieldU1::Change, [&] { ++changes; });
    connect(h.field, &InputFieldU1::KeyPress, [&](int& c) {
        if (c == 'q') {
            h.field->setText(QStringLiteral("host"));
            c = 0;
        }
    });
    auto d = h.show();
    d.type(QStringLiteral("a"));
    QCOMPARE(changes, 1);
    d.type(QStringLiteral("q"));
    QCOMPARE(h.field->Text(), QStringLiteral("host"));
    QCOMPARE(changes, 1);
}

void TextFieldTest::characterAfterKeyUpWithoutKeyDownIsDropped()
{
    FieldHost<InputFieldU1> h;
    auto d = h.show();
    d.type(QStringLiteral("a"));               // leaves the key-blocked flag set
    // A press whose key-down the field blocks cannot type either.
    h.field->setPusbKeyDelFlg(3);
    d.key(Qt::Key_B, Qt::AltModifier);
    QCOMPARE(h.field->Text(), QStringLiteral("a"));
}

// A key held down repeats its press, not its release: one KeyUp.
void TextFieldTest::heldKeyIsReleasedOnce()
{
    FieldHost<InputFieldU1> h;
    auto d = h.show();
    int ups = 0;
    QObject::connect(h.field, &InputFieldCtl::FieldBase::KeyUp, h.field, [&ups](int&, int&) { ++ups; });
    QWidget* inner = QApplication::focusWidget();
    QVERIFY(inner);
    for (bool repeat : {true, true, false}) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(inner, &release);
    }
    QCOMPARE(ups, 1);
}

void TextFieldTest::savedDesignDataHoldsOnlyWhatDiffers()
{
    QWidget form;
    form.setFont(QFont(QStringLiteral("IPAGothic"), 12));
    InputFieldU1 f(&form);
    f.setFont(form.font());
    f.setForeColor(Platform::OleColor(Platform::vbWindowText));
    f.setIMEMode(0);
    f.setText(QString());
    Platform::PropertyBag bag;
    f.WriteProperties(bag);
    QCOMPARE(bag.Names(), QStringList());
    f.setMaxLength(24);
    f.setIImeEisuu(2);
    f.setEnterSendTabKey(-1);
    f.setText(QStringLiteral("0123"));
    f.setSelStart(0);
    f.WriteProperties(bag);
    QCOMPARE(bag.Names(), (QStringList{QStringLiteral("Text"), QStringLiteral("IMEMode"),
                                       QStringLiteral("EnterSendTabKey"), QStringLiteral("iImeEisuu"),
                                       QStringLiteral("MaxLength")}));
    // Loading takes the setting as saved; it does not empty the text again.
    InputFieldU1 g(&form);
    g.ReadProperties(bag);
    QCOMPARE(g.Text(), QStringLiteral("0123"));
    QCOMPARE(g.iImeEisuu(), 2);
    QCOMPARE(g.MaxLength(), 24);
    QCOMPARE(g.EnterSendTabKey(), -1);
    QCOMPARE(g.IMEMode(), 3);
    QCOMPARE(g.FontSize(), 12.0);
    QCOMPARE(g.ForeColor(), Platform::OleColor(Platform::vbWindowText));
}

void TextFieldTest::savedReadOnlyLoadsAndSwitchesOff()
{
    QWidget form;
    InputFieldU1 f(&form);
    const QColor design = f.BackColor();
    f.setReadOnlyBackColor(QColor(Qt::lightGray));
    f.setReadOnly(true);
    Platform::PropertyBag bag;
    f.WriteProperties(bag);
    QCOMPARE(bag.ReadProperty(QStringLiteral("ReadOnly")).toBool(), true);
    QCOMPARE(bag.ReadProperty(QStringLiteral("Enabled")).toBool(), false);
    QVERIFY(!bag.Contains(QStringLiteral("Enabled2")));
    // The read-only look comes back through the saved colour, appearance
    // and Enabled; switching read-only off gives the design look back.
    InputFieldU1 g(&form);
    g.ReadProperties(bag);
    QVERIFY(g.ReadOnly());
    QVERIFY(!g.Enabled());
    QCOMPARE(g.BackColor(), QColor(Qt::lightGray));
    QCOMPARE(g.Appearance(), 0);
    g.setReadOnly(true);                       // already on: nothing new to note
    g.setReadOnly(false);
    QVERIFY(g.Enabled());
    QCOMPARE(g.BackColor(), design);
    QCOMPARE(g.Appearance(), 1);
}

QTEST_MAIN(TextFieldTest)
#include "tst_inputfield_u1.moc"
