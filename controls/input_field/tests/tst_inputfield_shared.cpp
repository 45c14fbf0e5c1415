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
#include "MaskEdit.h"

#include "PropertyBag.h"

#include <QCheckBox>
#include <QSignalSpy>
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
    void settersMarkTheirSettingChanged_data();
    void settersMarkTheirSettingChanged();
    void wholeTextSelectedWhenEnteredByAClick_data();
    void wholeTextSelectedWhenEnteredByAClick();
    void inputMethodFollowsTheMode_data();
    void inputMethodFollowsTheMode();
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

namespace {

// The names a field marks changed while act runs on it, after its saved
// design data was read (which marks nothing).
template <class Field, class Act>
QStringList markedBy(Act act)
{
    QWidget form;
    auto* field = new Field(&form);
    QSignalSpy spy(field, &Field::PropertyChanged);
    Platform::PropertyBag saved;
    field->WriteProperties(saved);
    saved.Set(QStringLiteral("MaxLength"), 8);
    field->ReadProperties(saved);
    if (spy.count() != 0)
        return {QStringLiteral("marked while reading the saved data")};
    act(*field);
    QStringList names;
    for (const QList<QVariant>& call : spy)
        names << call.at(0).toString();
    return names;
}

} // namespace

// Every setter of a setting marks it changed under the name it is saved
// by, so that the host form keeps it; a setter the field ignores (read-only
// on, a value refused) marks nothing.
void tst_InputFieldShared::settersMarkTheirSettingChanged_data()
{
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QStringList>("expected");
    const QColor grey(0xE0, 0xE0, 0xE0);
    QFont font(QStringLiteral("IPAGothic"));

    QTest::newRow("text: settings") << markedBy<InputFieldU1>([&](InputFieldU1& f) {
        f.setAlignment(1); f.setBackColor(grey); f.setForeColor(Qt::blue); f.setFont(font);
        f.setFontBold(true); f.setFontSize(14); f.setMaxLength(20); f.setPusbKeyDelFlg(1);
        f.setEnterSendTabKey(1); f.setPasswordChar(QStringLiteral("*")); f.setText(QStringLiteral("ABC"));
        f.setLocked(true); f.setWhatsThisHelpID(3); f.setCausesValidation(false);
    }) << QStringList{"Alignment", "BackColor", "ForeColor", "Font", "FontBold", "FontSize", "MaxLength",
                      "PusbKeyDelFlg", "EnterSendTabKey", "PasswordChar", "Text", "Locked", "WhatsThisHelpID",
                      "CausesValidation"};
    QTest::newRow("text: input restriction") << markedBy<InputFieldU1>([](InputFieldU1& f) {
        f.setIImeEisuu(2); f.setIImeEisuu(7); f.setIMEMode(1); f.setIImeEisuu(0); f.setIMEMode(1);
    }) << QStringList{"iImeEisuu", "iImeEisuu", "IMEMode"};
    QTest::newRow("text: read-only") << markedBy<InputFieldU1>([&](InputFieldU1& f) {
        f.setReadOnly(true); f.setEnabled(true); f.setLocked(false); f.setAppearance(1);
        f.setReadOnlyBackColor(grey); f.setReadOnly(false); f.setEnabled(false); f.setAppearance(0);
    }) << QStringList{"Enabled", "ReadOnly", "ReadOnlyBackColor", "Enabled", "ReadOnly", "Enabled", "Appearance"};
    QTest::newRow("number: forms and flags") << markedBy<InputFieldU2>([](InputFieldU2& f) {
        f.setFormatKanmaFlg(-1); f.setFormatZEROFlg(-1); f.setMainasuInFlg(-1);
        f.setSyousuuInFlg(9); f.setSyousuuInFlg(2); f.setRightToLeft(true);
    }) << QStringList{"FormatZEROFlg", "FormatKanmaFlg", "FormatZEROFlg", "FormatKanmaFlg", "MainasuInFlg",
                      "SyousuuInFlg"};
    QTest::newRow("number: read-only") << markedBy<InputFieldU2>([](InputFieldU2& f) {
        f.setReadOnly(true); f.setLocked(false); f.setAppearance(0); f.setEnabled(true); f.setBorderStyle(0);
        f.setReadOnly(false); f.setAppearance(1);
    }) << QStringList{"Enabled", "ReadOnly", "Locked", "BorderStyle", "Enabled", "ReadOnly", "Appearance"};
    QTest::newRow("date: members") << markedBy<InputFieldU3>([](InputFieldU3& f) {
        f.setInKBN(2); f.setHensyuKBN(1); f.setMinyuryoku(-1); f.setNoUseDisableColor(true);
        f.setIntnen(2026); f.setIntTuki(3); f.setIntHi(4); f.setStrDate(QStringLiteral("2026/03/04"));
        f.setSetDate(QDate(2026, 3, 4));
    }) << QStringList{"InKBN", "HensyuKBN", "Minyuryoku", "IntNen", "IntTuki", "IntHi", "StrDate", "SetDate"};
    QTest::newRow("date: read-only") << markedBy<InputFieldU3>([](InputFieldU3& f) {
        f.setReadOnly(true); f.setEnabled(true); f.setAppearance(0); f.setLocked(false); f.setReadOnly(false);
    }) << QStringList{"Enabled", "ReadOnly", "Locked", "Enabled", "ReadOnly"};
    QTest::newRow("era date: settings") << markedBy<InputFieldU4>([&](InputFieldU4& f) {
        f.setMask(QStringLiteral("##年##月##日")); f.setMask(QStringLiteral("####")); f.setMaskFormatDisp(true);
        f.setDateText(QStringLiteral("昭和55年01月02日")); f.setDateText(QStringLiteral("xyz"));
        f.setDt_Date(QDate(1980, 1, 2)); f.setAge(QStringLiteral("46")); f.setGengou_Text(QStringLiteral("平成"));
        f.setErrMsgDisp(true); f.setErrMsgTitle(QStringLiteral("生年月日")); f.setEnterErrCheck(true);
        f.setEmptyChk(false); f.setFontSize(11); f.setForeColor(Qt::blue); f.setGengo_ListCount(9);
        f.setGengo_ListIndex(99); f.setGengo_ListIndex(1); f.setGengouToDatePitch(-5); f.setGengouToDatePitch(120);
        f.setDate_Height(0); f.setAge_Visible(false); f.setDateGengo_BackColor(grey);
    }) << QStringList{"Mask", "MaskFormatDisp", "DateText", "DateText", "dt_Date", "Age", "Gengou_Text",
                      "ErrMsgDisp", "ErrMsgTitle", "EnterErrCheck", "EmptyChk", "FontSize", "ForeColor",
                      "Gengo_ListIndex", "GengouToDatePitch", "Age_Visible", "DateGengo_BackColor"};
    QTest::newRow("era date: read-only") << markedBy<InputFieldU4>([](InputFieldU4& f) {
        f.setReadOnly(true); f.setEnabled(true); f.setAppearance(0); f.setDate_Appearance(0);
        f.setBorderStyle(1); f.setReadOnly(false); f.setEnabled(false);
    }) << QStringList{"Enabled", "ReadOnly", "BorderStyle", "Enabled", "ReadOnly", "Enabled"};
    QTest::newRow("lens power") << markedBy<InputFieldU5>([&](InputFieldU5& f) {
        f.setMaxValue(20); f.setMinValue(-20); f.setInputPlus(false); f.setInputAdd(false);
        f.setMiddleDosuCheck(true); f.setFormatString(QStringLiteral("+0.00")); f.setNoUseDisableColor(true);
        f.setEnabled(false); f.setAlignment(2); f.setBorderStyle(0); f.setText(QStringLiteral("1.25"));
    }) << QStringList{"MaxValue", "MinValue", "InputPlus", "InputAdd", "MiddleDosuCheck", "FormatString",
                      "Enabled", "Alignment", "BorderStyle", "Text"};
}

void tst_InputFieldShared::settersMarkTheirSettingChanged()
{
    QFETCH(QStringList, marked);
    QFETCH(QStringList, expected);
    QCOMPARE(marked.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

namespace {

// Focus in the box before the field, then a click into the middle of the
// field's box: the text the field shows, selected whole.
template <class Field>
QString selectedAfterAClick(const std::function<void(Field&)>& setUp, QLineEdit* (*boxOf)(Field&))
{
    FieldHost<Field> host;
    setUp(*host.field);
    host.field->setMinimumSize(240, 30);   // room to click in, whatever the layout's hint
    auto d = host.show();
    d.focus(QStringLiteral("txt_Before"));
    QLineEdit* box = boxOf(*host.field);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    d.settle();
    if (!box->hasFocus())
        return QStringLiteral("(no focus)");
    return box->selectedText() == box->text() ? box->selectedText() : QStringLiteral("(part) ") + box->selectedText();
}

} // namespace

void tst_InputFieldShared::wholeTextSelectedWhenEnteredByAClick_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("selected");
    QTest::newRow("text") << 1 << "山田太郎";
    QTest::newRow("number, grouped as it is entered") << 2 << "1,234,567";
    QTest::newRow("date") << 3 << "2024/05/01";
    QTest::newRow("era date, the date box") << 4 << "55/01/02";
}

// A field that selects its whole text when entered keeps it selected when
// the clerk enters it with the mouse: what is typed replaces the value.
void tst_InputFieldShared::wholeTextSelectedWhenEnteredByAClick()
{
    QFETCH(int, kind);
    QFETCH(QString, selected);
    QString got;
    switch (kind) {
    case 1:
        got = selectedAfterAClick<InputFieldU1>([](InputFieldU1& f) { f.setText(QStringLiteral("山田太郎")); },
                                                [](InputFieldU1& f) -> QLineEdit* { return f.box(); });
        break;
    case 2:
        got = selectedAfterAClick<InputFieldU2>([](InputFieldU2& f) {
            f.setMaxLength(9);
            f.setFormatKanmaFlg(-1);
            f.setText(QStringLiteral("1234567"));
        }, [](InputFieldU2& f) -> QLineEdit* { return f.box(); });
        break;
    case 3:
        got = selectedAfterAClick<InputFieldU3>([](InputFieldU3& f) { f.setText(QStringLiteral("2024/05/01")); },
                                                [](InputFieldU3& f) -> QLineEdit* { return f.box(); });
        break;
    case 4:
        got = selectedAfterAClick<InputFieldU4>([](InputFieldU4& f) {
            f.setMask(QStringLiteral("##/##/##"));
            f.setDateText(QStringLiteral("昭和55年01月02日"));
        }, [](InputFieldU4& f) -> QLineEdit* { return f.dateBox(); });
        break;
    }
    QCOMPARE(got, selected);
}

void tst_InputFieldShared::inputMethodFollowsTheMode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("settings");   // in turn, "name value"
    QTest::addColumn<bool>("inputMethod");
    QTest::newRow("text, as placed (hiragana)") << 1 << QStringList{} << true;
    // Off on entry, the clerk free to switch it on: left on.
    QTest::newRow("text, off on entry") << 1 << QStringList{"IMEMode 2"} << true;
    QTest::newRow("text, off and fixed") << 1 << QStringList{"IMEMode 3"} << false;
    QTest::newRow("text, off and on again") << 1 << QStringList{"IMEMode 3", "IMEMode 0"} << true;
    QTest::newRow("text, on and off again") << 1 << QStringList{"IMEMode 3", "IMEMode 4", "IMEMode 3"} << false;
    QTest::newRow("text, digits only") << 1 << QStringList{"iImeEisuu 2"} << false;
    QTest::newRow("text, digits only and free again") << 1 << QStringList{"iImeEisuu 2", "iImeEisuu 0"} << true;
    QTest::newRow("number, as placed") << 2 << QStringList{} << false;
    QTest::newRow("number, on") << 2 << QStringList{"IMEMode 1"} << true;
    QTest::newRow("date, as placed") << 3 << QStringList{} << false;
}

// A field whose input mode is off and fixed tells the platform's input
// method so when it has the focus; switched on again, it tells it that it
// takes one. A commit that arrives all the same meets the field's own
// checks as typed text, whatever the mode (a field of digits takes the
// digits up to the letter).
void tst_InputFieldShared::inputMethodFollowsTheMode()
{
    QFETCH(int, kind);
    QFETCH(QStringList, settings);
    QFETCH(bool, inputMethod);
    QWidget form;
    FieldBase* field = kind == 1   ? static_cast<FieldBase*>(new InputFieldU1(&form))
                       : kind == 2 ? static_cast<FieldBase*>(new InputFieldU2(&form))
                                   : static_cast<FieldBase*>(new InputFieldU3(&form));
    for (const QString& setting : std::as_const(settings)) {
        const QStringList nameValue = setting.split(QLatin1Char(' '));
        if (nameValue[0] == u"iImeEisuu")
            static_cast<InputFieldU1*>(field)->setIImeEisuu(nameValue[1].toInt());
        else
            field->setIMEMode(nameValue[1].toInt());
    }
    Platform::Testing::FormDriver d(&form);
    field->setFocus();
    d.settle();
    QCOMPARE(QApplication::focusObject(), static_cast<QObject*>(field->box()));
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QApplication::focusObject(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
    if (kind != 1)
        return;
    d.commit(QStringLiteral("12a"));
    QCOMPARE(field->Text(), settings.contains(u"iImeEisuu 2") && !settings.contains(u"iImeEisuu 0")
                                ? QStringLiteral("12") : QStringLiteral("12a"));
}

QTEST_MAIN(tst_InputFieldShared)
#include "tst_inputfield_shared.moc"
