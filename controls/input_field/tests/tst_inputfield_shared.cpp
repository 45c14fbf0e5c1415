// What the five input fields share: a host that holds them as QWidget*
// (a panel, a loop over children) disables, enables and sets the font of
// each one with the field's own rules, and Enter and typing skip a field
// disabled that way. A message box over the window, or another program in
// front, is no leaving of any field.

#include "FieldHost.h"
#include "InputField.h"
#include "InputFieldU1.h"
#include "InputFieldU2.h"
#include "InputFieldU3.h"
#include "InputFieldU4.h"
#include "InputFieldU5.h"
#include "InputFieldP1.h"
#include "MaskEdit.h"

#include "ModalBoxMessages.h"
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
    void propertyPageListTurnsOnlyWithTheFocus_data();
    void propertyPageListTurnsOnlyWithTheFocus();
    void propertyPageReadsByName_data();
    void propertyPageReadsByName();
    void settersMarkTheirSettingChanged_data();
    void settersMarkTheirSettingChanged();
    void wholeTextSelectedWhenEnteredByAClick_data();
    void wholeTextSelectedWhenEnteredByAClick();
    void inputMethodFollowsTheMode_data();
    void inputMethodFollowsTheMode();
    void aDetourLeavesTheFieldAlone_data();
    void aDetourLeavesTheFieldAlone();
    void leftWhileABoxWasUpIsToldOnce_data();
    void leftWhileABoxWasUpIsToldOnce();
    void readOnlyOffRestoresTheKeptValues_data();
    void readOnlyOffRestoresTheKeptValues();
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

void tst_InputFieldShared::propertyPageListTurnsOnlyWithTheFocus_data()
{
    QTest::addColumn<bool>("inList");   // the user is in the key list, else on a check box
    QTest::addColumn<int>("applied");   // the key setting written
    QTest::newRow("on a check box") << false << 2;
    QTest::newRow("in the list") << true << 3;
}

// The mouse wheel over the page's key list, a notch down: with the user on
// a check box the list neither changes nor takes the focus and the page has
// nothing to write; in the list it turns to the next key, which is written.
void tst_InputFieldShared::propertyPageListTurnsOnlyWithTheFocus()
{
    QFETCH(bool, inList);
    QFETCH(int, applied);
    InputFieldU1 field;
    field.setPusbKeyDelFlg(2);
    InputFieldP1 page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.SelectionChanged({&field});
    QWidget* here = inList ? static_cast<QWidget*>(page.cmb_PusbKeyDelFlg) : page.chkReadOnly;
    here->setFocus();
    QCoreApplication::processEvents();
    Platform::Testing::TurnWheel(page.cmb_PusbKeyDelFlg, -1);
    QCOMPARE(QApplication::focusWidget(), here);
    QCOMPARE(page.cmb_PusbKeyDelFlg->currentIndex(), applied);
    QCOMPARE(page.Changed(), inList);
    page.ApplyChanges();
    QCOMPARE(field.PusbKeyDelFlg(), applied);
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

namespace {

// A field on a host form between two plain boxes. The host answers F12 in
// the field with a message box, as it refuses a key, and notes the
// field's focus events. The clerk is in the field, a few keys typed.
class DetourHost {
public:
    explicit DetourHost(const QString& kind)
    {
        auto* lay = new QVBoxLayout(&form);
        before = new QLineEdit(&form);
        before->setObjectName(QStringLiteral("txt_Before"));
        lay->addWidget(before);
        const auto boxOnF12 = [](int& keyCode, int&) {
            if (keyCode == 123)
                Platform::MsgBox(QStringLiteral("入力内容を確認して下さい。"));
        };
        if (kind.startsWith(u"era")) {
            auto* f = new InputFieldU4(&form);
            f->setMask(QStringLiteral("##/##/##"));
            QObject::connect(f, &InputFieldU4::DateKeyDown, &form, boxOnF12);
            QObject::connect(f, &InputFieldU4::GengouKeyDown, &form, boxOnF12);
            const auto note = [this](const char* what) { return [this, what] { heard << QLatin1String(what); }; };
            QObject::connect(f, &InputFieldU4::GengouGotFocus, &form, note("GengouGotFocus"));
            QObject::connect(f, &InputFieldU4::GengouLostFocus, &form, note("GengouLostFocus"));
            QObject::connect(f, &InputFieldU4::DateGotFocus, &form, note("DateGotFocus"));
            QObject::connect(f, &InputFieldU4::DateLostFocus, &form, note("DateLostFocus"));
            QObject::connect(f, &InputFieldU4::DateValidate, &form,
                             [this](bool&) { heard << QStringLiteral("DateValidate"); });
            field = f;
            box = kind == u"era box" ? static_cast<QWidget*>(f->eraBox()) : f->dateBox();
        } else {
            FieldBase* f = kind.startsWith(u"text") ? static_cast<FieldBase*>(new InputFieldU1(&form))
                           : kind == u"number"      ? static_cast<FieldBase*>(new InputFieldU2(&form))
                                                    : static_cast<FieldBase*>(new InputFieldU3(&form));
            QObject::connect(f, &FieldBase::KeyDown, &form, boxOnF12);
            field = f;
            box = f->box();
        }
        field->setObjectName(QStringLiteral("ocx_Field"));
        lay->addWidget(field);
        after = new QLineEdit(&form);
        after->setObjectName(QStringLiteral("txt_After"));
        lay->addWidget(after);
        QObject::connect(qApp, &QApplication::focusChanged, &form, [this](QWidget*, QWidget* now) {
            if (now == before || now == after)
                heard << QStringLiteral("focus:") + now->objectName();
        });

        d.emplace(&form);
        box->setFocus();
        d->settle();
        if (kind == u"text") {
            d->type(QStringLiteral("abcdef"));
            left(3);
        } else if (kind == u"text over its limit") {
            // Typed past the limit: cut when the clerk leaves the field.
            static_cast<InputFieldU1*>(field)->setMaxLength(5);
            d->type(QStringLiteral("abcd漢"));
        } else if (kind == u"number") {
            // Grouped when the clerk comes into the field, not while typing.
            static_cast<InputFieldU2*>(field)->setMaxLength(9);
            static_cast<InputFieldU2*>(field)->setFormatKanmaFlg(-1);
            d->type(QStringLiteral("1234"));
            left(2);
        } else if (kind == u"date") {
            d->type(QStringLiteral("2024/05"));
            left(3);
        } else if (kind == u"era date") {
            d->type(QStringLiteral("5501"));
            left(1);
        } else if (kind == u"era box") {
            d->key(Qt::Key_Down);
        }
        heard.clear();
    }

    // What the clerk sees of the box: its text, with "|" at the caret or
    // the selection in [brackets].
    QString shown() const
    {
        if (auto* combo = qobject_cast<QComboBox*>(box))
            return combo->currentText();
        auto* edit = static_cast<QLineEdit*>(box);
        QString t = edit->text();
        if (edit->hasSelectedText())
            return t.insert(edit->selectionEnd(), QLatin1Char(']')).insert(edit->selectionStart(), QLatin1Char('['));
        return t.insert(edit->cursorPosition(), QLatin1Char('|'));
    }

    // The focus goes away from the field and comes back: "box", a message
    // box of the host over the window; "program", another program in front
    // for a while. whileAway runs while the focus is elsewhere.
    void awayAndBack(const QString& way, const std::function<void()>& whileAway = {})
    {
        if (way == u"box") {
            ModalBoxMessages boxes;
            if (whileAway)
                boxes.WhileOpen(whileAway);
            d->key(Qt::Key_F12);
            d->settle();
            QCOMPARE(boxes.Opened(), 1);
        } else {
            QApplication::setActiveWindow(nullptr);
            d->settle();
            QCOMPARE(QApplication::focusWidget(), nullptr);
            if (whileAway)
                whileAway();
            form.activateWindow();
            QApplication::setActiveWindow(&form);
            d->settle();
        }
    }

    // Kept until the form has gone: the field may still speak as it goes.
    QStringList heard;
    QWidget form;
    QLineEdit* before;
    QWidget* field;
    QWidget* box;
    QLineEdit* after;
    std::optional<Platform::Testing::FormDriver> d;
    Platform::ScriptedMessageService msgs;

private:
    void left(int n)
    {
        for (int i = 0; i < n; ++i)
            d->key(Qt::Key_Left);
    }
};

const QStringList kDetourKinds = {QStringLiteral("text"), QStringLiteral("text over its limit"),
                                  QStringLiteral("number"), QStringLiteral("date"),
                                  QStringLiteral("era date"), QStringLiteral("era date, empty"),
                                  QStringLiteral("era box")};

} // namespace

void tst_InputFieldShared::aDetourLeavesTheFieldAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("shown");
    const QStringList shown = {QStringLiteral("abc|def"), QStringLiteral("abcd漢|"), QStringLiteral("12|34"),
                               QStringLiteral("2024|/05"), QStringLiteral("55/01|/__"), QStringLiteral("|__/__/__"),
                               QStringLiteral("平成")};
    for (const QString& way : {QStringLiteral("box"), QStringLiteral("program")})
        for (int i = 0; i < kDetourKinds.size(); ++i)
            QTest::addRow("%s, %s", qPrintable(kDetourKinds[i]),
                          way == u"box" ? "a box over the window" : "another program in front")
                << kDetourKinds[i] << way << shown[i];
}

// The clerk is typing in a field when a box comes over the window, or
// turns to another program and back: the field is as it was, caret and
// all, and none of its entering or leaving work runs (no whole-text
// selection, no display forms, no cut, no mask taken off and put back, no
// focus events to the host).
void tst_InputFieldShared::aDetourLeavesTheFieldAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    QFETCH(QString, shown);
    DetourHost host(kind);
    QCOMPARE(host.shown(), shown);
    host.awayAndBack(way);
    QVERIFY(host.box->hasFocus());
    QCOMPARE(host.shown(), shown);
    QCOMPARE(host.heard, QStringList());
    // And once more: the field keeps telling the two apart.
    host.awayAndBack(way == u"box" ? QStringLiteral("program") : QStringLiteral("box"));
    QCOMPARE(host.shown(), shown);
    QCOMPARE(host.heard, QStringList());
    // Leaving it for real still does its leaving work.
    host.d->focus(QStringLiteral("txt_After"));
    const QStringList left = kind.startsWith(u"era date") ? QStringList{"DateValidate", "DateLostFocus"}
                             : kind == u"era box"         ? QStringList{"GengouLostFocus"}
                                                          : QStringList{};
    QCOMPARE(host.heard, left + QStringList{"focus:txt_After"});
}

void tst_InputFieldShared::leftWhileABoxWasUpIsToldOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QString>("shown");
    for (const QString& way : {QStringLiteral("box"), QStringLiteral("program")}) {
        const char* wayName = way == u"box" ? "a box over the window" : "another program in front";
        QTest::addRow("text over its limit, %s: cut", wayName)
            << "text over its limit" << way << QStringList{"focus:txt_After"} << "abcd|";
        QTest::addRow("era date, empty, %s: the mask taken off", wayName)
            << "era date, empty" << way << QStringList{"DateValidate", "DateLostFocus", "focus:txt_After"} << "|";
        QTest::addRow("era box, %s", wayName)
            << "era box" << way << QStringList{"GengouLostFocus", "focus:txt_After"} << "平成";
    }
}

// The program puts the focus on another field while a box is up (or while
// another program is in front): the field did leave, and does its leaving
// work when the window has the focus back, once.
void tst_InputFieldShared::leftWhileABoxWasUpIsToldOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    QFETCH(QStringList, heard);
    QFETCH(QString, shown);
    DetourHost host(kind);
    QLineEdit* after = host.after;
    host.awayAndBack(way, [after] { after->setFocus(); });
    QVERIFY(host.d->hasFocus(QStringLiteral("txt_After")));
    QCOMPARE(host.heard, heard);
    QCOMPARE(host.shown(), shown);
    // Nothing more when the focus goes on.
    host.d->focus(QStringLiteral("txt_Before"));
    QCOMPARE(host.heard, heard + QStringList{"focus:txt_Before"});
}

void tst_InputFieldShared::readOnlyOffRestoresTheKeptValues_data()
{
    // After lets a host made on a field that never was read-only, ReadOnly
    // set False: the values kept to restore come back (those a let keeps,
    // else the field's own from its creation), and the field's state as a
    // result, as "colour|look|enabled".
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("state");
    QTest::newRow("text: BackColor not kept, Appearance and Enabled kept") << "text" << "normal|0|0";
    QTest::newRow("number: BackColor kept, a missing border back 3D") << "number" << "host|2|1";
    QTest::newRow("date: BackColor and Appearance not kept") << "date" << "normal|1|1";
    QTest::newRow("era date: box colour kept, date appearance not kept") << "era date" << "host|1|1";
}

void tst_InputFieldShared::readOnlyOffRestoresTheKeptValues()
{
    QFETCH(QString, field);
    QFETCH(QString, state);
    const QColor host(0xFF, 0xFF, 0xC0);
    const auto colour = [&](const QColor& c, const QColor& normal) {
        return c == host ? QStringLiteral("host") : c == normal ? QStringLiteral("normal") : c.name();
    };
    QString shown;
    if (field == u"text") {
        InputFieldU1 f;
        const QColor normal = f.BackColor();
        f.setBackColor(host);
        f.setAppearance(0);
        f.setEnabled(false);
        f.setReadOnly(false);
        shown = colour(f.BackColor(), normal) + u'|' + QString::number(f.Appearance()) + u'|' + QString::number(f.Enabled());
    } else if (field == u"number") {
        InputFieldU2 f;
        const QColor normal = f.BackColor();
        f.setBackColor(host);
        f.setBorderStyle(0);
        f.setReadOnly(false);
        shown = colour(f.BackColor(), normal) + u'|' + QString::number(f.InputAreaBorder()) + u'|' +
                QString::number(f.Enabled());
    } else if (field == u"date") {
        InputFieldU3 f;
        const QColor normal = f.BackColor();
        f.setBackColor(host);
        f.setAppearance(0);
        f.setReadOnly(false);
        shown = colour(f.BackColor(), normal) + u'|' + QString::number(f.Appearance()) + u'|' + QString::number(f.Enabled());
    } else {
        InputFieldU4 f;
        const QColor normal = f.DateGengo_BackColor();
        f.setDateGengo_BackColor(host);
        f.setDate_Appearance(0);
        f.setReadOnly(false);
        shown = colour(f.DateGengo_BackColor(), normal) + u'|' + QString::number(f.Date_Appearance()) + u'|' +
                QString::number(f.Enabled());
    }
    QCOMPARE(shown, state);
}

QTEST_MAIN(tst_InputFieldShared)
#include "tst_inputfield_shared.moc"
