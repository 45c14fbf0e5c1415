#include "InputFieldU4.h"
#include "InputFieldU1.h"

#include "Clock.h"
#include "ComError.h"
#include "FieldHost.h"
#include "MaskEdit.h"
#include "ModalBoxMessages.h"
#include "PropertyBag.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>

using InputFieldCtl::InputFieldU1;
using InputFieldCtl::InputFieldU4;

namespace {
void setToday(const QDate& d) { Common::Clock::Set(QDateTime(d, QTime(12, 0))); }

// Notes the focus events a widget gets, as "<name>:in" and "<name>:out".
class FocusNoter : public QObject {
public:
    FocusNoter(QWidget* w, QString name, QStringList& heard) : QObject(w), m_name(std::move(name)), m_heard(heard)
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_heard << m_name + QStringLiteral(":in");
        else if (event->type() == QEvent::FocusOut)
            m_heard << m_name + QStringLiteral(":out");
        return false;
    }

private:
    QString m_name;
    QStringList& m_heard;
};

// The era date field on a host form with a text field and a button after
// it. The clerk has typed a date and stands in the middle of it. The host
// answers DateValidate as told (cancel, and a box saying why first) and
// notes what it hears of the field, and every focus event of the text field.
struct LeavingHost {
    // Kept until the form has gone: the fields may still speak as they go.
    QStringList heard;
    bool cancel = false;
    bool boxFirst = false;
    QWidget form;
    InputFieldU4* field;
    InputFieldU1* next;
    QPushButton* ok;
    std::optional<Platform::Testing::FormDriver> d;

    LeavingHost()
    {
        field = new InputFieldU4(&form);
        field->setObjectName(QStringLiteral("ocx_Birth"));
        field->setMask(QStringLiteral("##/##/##"));
        next = new InputFieldU1(&form);
        next->setObjectName(QStringLiteral("ocx_Next"));
        next->setText(QStringLiteral("abc"));
        ok = new QPushButton(QStringLiteral("OK"), &form);
        ok->setObjectName(QStringLiteral("cmd_Ok"));
        field->move(10, 10);
        next->setGeometry(10, 90, 160, 26);
        ok->setGeometry(10, 130, 80, 26);
        form.resize(300, 180);
        const auto note = [this](const char* what) { return [this, what] { heard << QLatin1String(what); }; };
        QObject::connect(field, &InputFieldU4::DateValidate, &form, [this](bool& c) {
            heard << QStringLiteral("DateValidate");
            if (boxFirst)
                Platform::MsgBox(QStringLiteral("生年月日を正しく入力して下さい。"));
            c = cancel;
        });
        QObject::connect(field, &InputFieldU4::DateLostFocus, &form, note("DateLostFocus"));
        QObject::connect(field, &InputFieldU4::DateGotFocus, &form, note("DateGotFocus"));
        QObject::connect(field, &InputFieldU4::GengouGotFocus, &form, note("GengouGotFocus"));
        QObject::connect(field, &InputFieldU4::GengouLostFocus, &form, note("GengouLostFocus"));
        QObject::connect(next, &InputFieldU1::MouseDown, &form,
                         [this](int&, int&, double&, double&) { heard << QStringLiteral("next:MouseDown"); });
        QObject::connect(ok, &QPushButton::clicked, &form, note("ok:clicked"));
        new FocusNoter(next->box(), QStringLiteral("next"), heard);
        new FocusNoter(ok, QStringLiteral("ok"), heard);

        d.emplace(&form);
        field->dateBox()->setFocus();
        d->settle();
        d->type(QStringLiteral("550102"));
        d->key(Qt::Key_Left);
        d->key(Qt::Key_Left);
        d->key(Qt::Key_Left);
        heard.clear();
    }

    // The date box's text with the caret as "|" and a selection in [ ].
    QString shown() const
    {
        const QLineEdit* box = field->dateBox();
        QString t = box->text();
        if (box->hasSelectedText())
            return t.insert(box->selectionEnd(), u']').insert(box->selectionStart(), u'[');
        return t.insert(box->cursorPosition(), u'|');
    }

    // The clerk (or the program) leaves the date box the way named.
    void leave(const QString& way)
    {
        if (way == u"Tab") {
            d->tab();
        } else if (way == u"Shift+Tab") {
            d->backTab();
        } else if (way == u"Enter as Tab") {
            d->enter();
        } else if (way == u"click") {
            d->click(QStringLiteral("ocx_Next"));

        } else if (way == u"click on a button") {
            d->click(QStringLiteral("cmd_Ok"));
        } else if (way == u"program") {
            next->setFocus(Qt::OtherFocusReason);
        } else if (way == u"hiding the date box") {
            field->setDate_Visible(false);
        } else if (way == u"hiding the field") {
            field->setVisible(false);
        }
        d->settle();
    }
};

} // namespace

class EraDateFieldTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Common::Clock::Reset(); }
    void checkDate_data();
    void checkDate();
    void ageOnASetClock_data();
    void ageOnASetClock();
    void emptyBox();
    void withoutAMaskTheGeneralDate();
    void birthAfterToday_data();
    void birthAfterToday();
    void masks_data();
    void masks();
    void dateTextAndDate();
    void putAndCalcAge();
    void ageLet_data();
    void ageLet();
    void typedAsAUser();
    void enterCheckFailure();
    void enterCheckBoxIsNoLeaving();
    void enterWithoutCheckSendsTab();
    void eraBoxKeys();
    void eraKeysToTheDateBox_data();
    void eraKeysToTheDateBox();
    void eraListScrolled();
    void eraListKeys_data();
    void eraListKeys();
    void heldKeyGivesOneKeyUp();
    void maskShownOnlyWithFocusOrDigits();
    void emptiedWithTheFocusTakesTheNextDigits_data();
    void emptiedWithTheFocusTakesTheNextDigits();
    void readOnlyTwiceThenOff();
    void layoutInTwips();
    void aFontSetLaysThePartsOutByItsTexts_data();
    void aFontSetLaysThePartsOutByItsTexts();
    void layoutRulesKeepTwips();
    void refusedByAPart_data();
    void refusedByAPart();
    void savedDesignData();
    void surfaceEvents();
    void validateOnLeaving_data();
    void validateOnLeaving();
    void validateWhenLeftWhileAwayFollowsTheSameRule_data();
    void validateWhenLeftWhileAwayFollowsTheSameRule();
    void hidingTheDateBoxLeavesIt_data();
    void hidingTheDateBoxLeavesIt();
    void aRefusedClickEndsWithItsRelease_data();
    void aRefusedClickEndsWithItsRelease();
    void wheelTurnsNoEra_data();
    void wheelTurnsNoEra();
};

void EraDateFieldTest::checkDate_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("downs");          // Down presses in the era box from 昭和
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("eraAfter");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("age");        // on 2024/01/01
    QTest::newRow("showa slashes") << "##/##/##" << 0 << "550102" << true << "昭和" << "55/01/02" << "43";
    QTest::newRow("showa 64 runs into heisei") << "##/##/##" << 0 << "640108" << true << "平成" << "01/01/08" << "34";
    QTest::newRow("showa 64 last day stays") << "##/##/##" << 0 << "640107" << true << "昭和" << "64/01/07" << "34";
    QTest::newRow("heisei 31 may is reiwa") << "##-##-##" << 1 << "310501" << true << "令和" << "01-05-01" << "4";
    QTest::newRow("heisei 1 january 8") << "##/##/##" << 1 << "010108" << true << "平成" << "01/01/08" << "34";
    QTest::newRow("kanji mask") << "##年##月##日" << 1 << "120304" << true << "平成" << "12年03月04日" << "23";
    QTest::newRow("reiwa") << "##/##/##" << 2 << "050401" << true << "令和" << "05/04/01" << "0";
    QTest::newRow("taisho") << "##/##/##" << 3 << "150101" << true << "大正" << "15/01/01" << "98";
    QTest::newRow("meiji") << "##/##/##" << 4 << "450729" << true << "明治" << "45/07/29" << "111";
    // Before the calendar's first era begins: kept in the era it was typed in.
    QTest::newRow("meiji 1 before its first day") << "##年##月##日" << 4 << "010101" << true << "明治" << "01年01月01日" << "156";
    QTest::newRow("meiji 1 the day before it") << "##/##/##" << 4 << "011022" << true << "明治" << "01/10/22" << "155";
    QTest::newRow("month 13") << "##/##/##" << 0 << "551301" << false << "昭和" << "55/13/01" << "999";
    QTest::newRow("30 february") << "##/##/##" << 1 << "020230" << false << "平成" << "02/02/30" << "999";
    QTest::newRow("after today: no age") << "##/##/##" << 2 << "100101" << true << "令和" << "10/01/01" << "";
}

void EraDateFieldTest::checkDate()
{
    QFETCH(QString, mask);
    QFETCH(int, downs);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, eraAfter);
    QFETCH(QString, textAfter);
    QFETCH(QString, age);
    setToday(QDate(2024, 1, 1));
    FieldHost<InputFieldU4> h;
    h.field->setMask(mask);
    h.field->setEnterErrCheck(true);
    h.field->setEnterSendTabKey(-1);
    int errors = 0;
    connect(h.field, &InputFieldU4::EnterCheckErr, [&] { ++errors; });
    auto d = h.show();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Tab2_Geng_1")));
    for (int i = 0; i < downs; ++i)
        d.key(Qt::Key_Down);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
    d.type(typed);
    d.enter();
    d.settle();
    QCOMPARE(h.field->Gengou_Text(), eraAfter);
    QCOMPARE(h.field->dateBox()->Text(), textAfter);
    QCOMPARE(h.field->Age(), age);
    QCOMPARE(errors, ok ? 0 : 1);
    QCOMPARE(d.hasFocus(QStringLiteral("txt_After")), ok);
    // The host calls the check itself too, with the same answer; the age
    // check reads the date the check left in the boxes.
    QCOMPARE(h.field->CheckDate(), ok);
    QCOMPARE(h.field->dateBox()->Text(), textAfter);
    QCOMPARE(h.field->CheckAge(), ok && !age.isEmpty());
    QCOMPARE(h.field->Age(), age);
}

void EraDateFieldTest::ageOnASetClock_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("age");
    QTest::newRow("day before the birthday") << QDate(2024, 1, 1) << "43";
    QTest::newRow("on the birthday") << QDate(2024, 1, 2) << "44";
    QTest::newRow("later that year") << QDate(2024, 12, 31) << "44";
}

void EraDateFieldTest::ageOnASetClock()
{
    QFETCH(QDate, today);
    QFETCH(QString, age);
    setToday(today);
    InputFieldU4 f;
    f.setMask(QStringLiteral("##/##/##"));
    f.setMaskFormatDisp(true);
    f.setClipText(QStringLiteral("550102"));
    QVERIFY(f.CheckDate());
    QCOMPARE(f.Age(), age);
    f.setAge(QString());
    QVERIFY(f.CheckAge());
    QCOMPARE(f.Age(), age);
    QCOMPARE(f.dt_Date(), QDate(1980, 1, 2));
}

void EraDateFieldTest::emptyBox()
{
    InputFieldU4 f;
    f.setMask(QStringLiteral("##/##/##"));
    QVERIFY(f.EmptyChk());
    QVERIFY(!f.CheckDate());
    QVERIFY(!f.CheckAge());
    f.setEmptyChk(false);
    QVERIFY(f.CheckDate());
    QVERIFY(f.CheckAge());
    QCOMPARE(f.Age(), QStringLiteral("999"));
}

void EraDateFieldTest::withoutAMaskTheGeneralDate()
{
    setToday(QDate(2024, 1, 1));
    InputFieldU4 f;
    f.setMask(QString());
    f.setClipText(QStringLiteral("55/1/2"));
    QVERIFY(f.CheckDate());
    QCOMPARE(f.Gengou_Text(), QStringLiteral("昭和"));
    QCOMPARE(f.dateBox()->Text(), QStringLiteral("1980/01/02"));
    QCOMPARE(f.Age(), QStringLiteral("43"));
    f.setAge(QString());
    f.setClipText(QStringLiteral("55/1/2"));
    QVERIFY(f.CheckAge());
    QCOMPARE(f.Age(), QStringLiteral("43"));
}

void EraDateFieldTest::birthAfterToday_data()
{
    QTest::addColumn<QString>("typed");   // under 令和, mask ##/##/##
    QTest::addColumn<int>("age");
    // Today 2024/07/01: the year difference, one less before the birth's
    // month and day.
    QTest::newRow("later this year") << "061201" << -1;
    QTest::newRow("next year, earlier in the year") << "070601" << -1;
    QTest::newRow("next year, the day before a year") << "070630" << -1;
    QTest::newRow("years ahead") << "100101" << -4;
}

// A birth date later than today: the age is negative, so CheckDate passes
// and empties the age, and CheckAge fails and leaves it.
void EraDateFieldTest::birthAfterToday()
{
    QFETCH(QString, typed);
    QFETCH(int, age);
    setToday(QDate(2024, 7, 1));
    InputFieldU4 f;
    f.setMask(QStringLiteral("##/##/##"));
    f.setMaskFormatDisp(true);
    f.setGengou_Text(QStringLiteral("令和"));
    f.setClipText(typed);
    f.setAge(QStringLiteral("5"));
    QVERIFY(!f.CheckAge());
    QCOMPARE(f.Age(), QStringLiteral("5"));
    QVERIFY(f.CheckDate());
    QCOMPARE(f.Age(), QString());
    const QDate birth = f.dt_Date();
    QCOMPARE(f.pufn_Age(birth), age);
    QCOMPARE(f.pufn_PutAndCalcAge(f.DateText()), long(age));
}

void EraDateFieldTest::masks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("slashes") << "##/##/##" << true;
    QTest::newRow("kanji") << "##年##月##日" << true;
    QTest::newRow("hyphens") << "##-##-##" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("four-digit year") << "####/##/##" << false;
    QTest::newRow("era in front") << "昭和##/##/##" << false;
    QTest::newRow("blanks") << "## ## ##" << false;
}

void EraDateFieldTest::masks()
{
    QFETCH(QString, mask);
    QFETCH(bool, accepted);
    InputFieldU4 f;
    f.setMask(QStringLiteral("##-##-##"));
    f.setMaskFormatDisp(true);
    f.setClipText(QStringLiteral("550102"));
    f.setMask(mask);
    QCOMPARE(f.Mask(), accepted ? mask : QStringLiteral("##-##-##"));
    if (accepted && mask.isEmpty())
        QCOMPARE(f.dateBox()->Text(), QString());
}

void EraDateFieldTest::dateTextAndDate()
{
    InputFieldU4 f;
    f.setMask(QStringLiteral("##/##/##"));
    f.setMaskFormatDisp(true);
    f.setDateText(QStringLiteral("1980/01/02"));
    QCOMPARE(f.Gengou_Text(), QStringLiteral("昭和"));
    QCOMPARE(f.DateText(), QStringLiteral("昭和55/01/02"));
    QCOMPARE(f.dt_Date(), QDate(1980, 1, 2));
    f.setDateText(QStringLiteral("平成27年4月1日"));
    QCOMPARE(f.DateText(), QStringLiteral("平成27/04/01"));
    f.setDateText(QStringLiteral("abc"));            // no date: nothing changes
    QCOMPARE(f.DateText(), QStringLiteral("平成27/04/01"));
    f.setDateText(QString());                        // cleared, the mask kept
    QCOMPARE(f.DateText(), QStringLiteral("平成__/__/__"));
    f.setClipText(QStringLiteral("27"));
    QCOMPARE(f.dt_Date(), QDate(1899, 12, 30));      // half filled
    f.setDt_Date(QDate(2019, 5, 1));
    QCOMPARE(f.DateText(), QStringLiteral("令和01/05/01"));
}

void EraDateFieldTest::putAndCalcAge()
{
    setToday(QDate(2024, 6, 15));
    InputFieldU4 f;
    QCOMPARE(f.pufn_PutAndCalcAge(QStringLiteral("abc")), 0L);
    QCOMPARE(f.pufn_PutAndCalcAge(QStringLiteral("2004/06/15")), 20L);
    QCOMPARE(f.pufn_PutAndCalcAge(QStringLiteral("2004/06/16")), 19L);
    QCOMPARE(f.pufn_PutAndCalcAge(QStringLiteral("平成16年6月15日")), 20L);
    QCOMPARE(f.pufn_Age(QDate(2000, 2, 29)), 24);
}

void EraDateFieldTest::ageLet_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank") << " " << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("number") << "12" << "12";
}

void EraDateFieldTest::ageLet()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    InputFieldU4 f;
    f.setAge(value);
    QCOMPARE(f.Age(), shown);
}

void EraDateFieldTest::typedAsAUser()
{
    setToday(QDate(2024, 1, 2));
    FieldHost<InputFieldU4> h;
    h.field->setMask(QStringLiteral("##/##/##"));
    h.field->setEnterErrCheck(true);
    h.field->setEnterSendTabKey(-1);
    QList<int> eraDowns;
    connect(h.field, &InputFieldU4::GengouKeyDown, [&](int& k, int&) { eraDowns << k; });
    connect(h.field, &InputFieldU4::DateKeyDown, [&](int& k, int&) {
        if (k == 13) h.log << QStringLiteral("down ") + h.field->DateText();
    });
    connect(h.field, &InputFieldU4::DateKeyPress, [&](int& c) {
        if (c == 13) h.log << QStringLiteral("press ") + h.field->DateText();
    });
    auto d = h.show();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Tab2_Geng_1")));
    d.key(Qt::Key_Down);                        // 平成
    d.key(Qt::Key_Up);                          // back to 昭和
    d.enter();                                  // on to the date box
    QCOMPARE(eraDowns, (QList<int>{40, 38, 13}));
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
    QCOMPARE(h.field->dateBox()->Text(), QStringLiteral("__/__/__"));
    d.type(QStringLiteral("55x0102"));          // the letter is refused by the mask
    QCOMPARE(h.field->dateBox()->Text(), QStringLiteral("55/01/02"));
    d.enter();
    QCOMPARE(h.log, (QStringList{QStringLiteral("down 昭和55/01/02"), QStringLiteral("press 昭和55/01/02"),
                                 QStringLiteral("focus:after")}));
    QCOMPARE(h.field->Age(), QStringLiteral("44"));
}

void EraDateFieldTest::enterCheckFailure()
{
    FieldHost<InputFieldU4> h;
    h.field->setMask(QStringLiteral("##/##/##"));
    h.field->setEnterErrCheck(true);
    h.field->setErrMsgDisp(true);
    h.field->setErrMsgString(QStringLiteral("生年月日を正しく入力して下さい。"));
    h.field->setErrMsgTitle(QStringLiteral("顧客登録"));
    h.field->setErrMsgIcon(48);
    h.field->setEnterSendTabKey(-1);
    int errors = 0;
    connect(h.field, &InputFieldU4::EnterCheckErr, [&] { ++errors; });
    auto d = h.show();
    h.field->dateBox()->setFocus();
    d.enter();                                  // empty with EmptyChk on
    d.settle();
    QCOMPARE(errors, 1);
    QCOMPARE(h.msgs.Count(), 1);
    QCOMPARE(h.msgs.Last().text, QStringLiteral("生年月日を正しく入力して下さい。"));
    QCOMPARE(h.msgs.Last().title, QStringLiteral("顧客登録"));
    QCOMPARE(h.msgs.Last().buttons, 48);
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
    d.type(QStringLiteral("551301"));
    d.enter();
    d.settle();
    QCOMPARE(errors, 2);
    QCOMPARE(h.field->dateBox()->selectedText(), QStringLiteral("55/13/01"));
}

// The box of a failed Enter check comes over the date box and goes: no
// leaving of the box, so the host hears the key and the failure only, and
// the mask (shown only while the box has the focus) stays on.
void EraDateFieldTest::enterCheckBoxIsNoLeaving()
{
    QStringList heard;
    FieldHost<InputFieldU4> h;
    h.field->setMask(QStringLiteral("##/##/##"));
    h.field->setEnterErrCheck(true);
    h.field->setErrMsgDisp(true);
    h.field->setErrMsgString(QStringLiteral("生年月日を正しく入力して下さい。"));
    h.field->setErrMsgTitle(QStringLiteral("顧客登録"));
    h.field->setEnterSendTabKey(-1);
    connect(h.field, &InputFieldU4::DateKeyDown, [&](int& k, int&) { heard << QStringLiteral("DateKeyDown %1").arg(k); });
    connect(h.field, &InputFieldU4::DateValidate, [&](bool&) { heard << QStringLiteral("DateValidate"); });
    connect(h.field, &InputFieldU4::DateLostFocus, [&] { heard << QStringLiteral("DateLostFocus"); });
    connect(h.field, &InputFieldU4::DateGotFocus, [&] { heard << QStringLiteral("DateGotFocus"); });
    connect(h.field, &InputFieldU4::GengouLostFocus, [&] { heard << QStringLiteral("GengouLostFocus"); });
    connect(h.field, &InputFieldU4::GengouGotFocus, [&] { heard << QStringLiteral("GengouGotFocus"); });
    connect(h.field, &InputFieldU4::EnterCheckErr, [&] { heard << QStringLiteral("EnterCheckErr"); });
    auto d = h.show();
    d.enter();                                  // from the era box to the date box
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
    heard.clear();

    ModalBoxMessages boxes;
    QString underTheBox;
    boxes.WhileOpen([&] { underTheBox = h.field->dateBox()->text(); });
    d.enter();                                  // empty with EmptyChk on
    d.settle();
    QCOMPARE(boxes.Opened(), 1);
    QCOMPARE(boxes.Last().text, QStringLiteral("生年月日を正しく入力して下さい。"));
    QCOMPARE(heard.join(QStringLiteral(", ")), QStringLiteral("DateKeyDown 13, EnterCheckErr"));
    QCOMPARE(underTheBox, QStringLiteral("__/__/__"));
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
    QCOMPARE(h.field->dateBox()->text(), QStringLiteral("__/__/__"));

    // A date that is none: the box again, and the text selected whole to
    // be typed over.
    d.type(QStringLiteral("551301"));
    heard.clear();
    d.enter();
    d.settle();
    QCOMPARE(boxes.Opened(), 2);
    QCOMPARE(heard.join(QStringLiteral(", ")), QStringLiteral("DateKeyDown 13, EnterCheckErr"));
    QCOMPARE(h.field->dateBox()->selectedText(), QStringLiteral("55/13/01"));
    d.type(QStringLiteral("550102"));
    QCOMPARE(h.field->dateBox()->text(), QStringLiteral("55/01/02"));
}

void EraDateFieldTest::enterWithoutCheckSendsTab()
{
    FieldHost<InputFieldU4> h;
    h.field->setMask(QStringLiteral("##/##/##"));
    h.field->setEnterSendTabKey(-1);
    auto d = h.show();
    h.field->dateBox()->setFocus();
    d.type(QStringLiteral("551301"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_After")));
    // A host that zeroes Enter stops the check and the Tab.
    connect(h.field, &InputFieldU4::DateKeyDown, [](int& k, int&) { if (k == 13) k = 0; });
    h.field->dateBox()->setFocus();
    d.enter();
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
}

void EraDateFieldTest::eraBoxKeys()
{
    FieldHost<InputFieldU4> h;
    QList<int> downs, ups, presses;
    connect(h.field, &InputFieldU4::GengouKeyDown, [&](int& k, int&) { downs << k; });
    connect(h.field, &InputFieldU4::GengouKeyUp, [&](int& k, int&) { ups << k; });
    connect(h.field, &InputFieldU4::GengouKeyPress, [&](int& c) { presses << c; });
    auto d = h.show();
    d.type(QStringLiteral("h"));
    QCOMPARE(h.field->Gengou_Text(), QStringLiteral("昭和"));
    QVERIFY(downs.isEmpty() && presses.isEmpty());
    d.key(Qt::Key_PageUp);
    QCOMPARE(downs, QList<int>{33});
    QVERIFY(ups.isEmpty());
    downs.clear();
    d.key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(downs.isEmpty());
    d.key(Qt::Key_F4);
    QCOMPARE(downs, QList<int>{115});
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
}

void EraDateFieldTest::eraKeysToTheDateBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("keyCode");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 13;
    QTest::newRow("F1") << int(Qt::Key_F1) << 112;
    QTest::newRow("F4") << int(Qt::Key_F4) << 115;
    QTest::newRow("F5") << int(Qt::Key_F5) << 116;
}

// The focus is already in the date box when the host hears the key, and a
// host that zeroes the key code does not keep it in the era box.
void EraDateFieldTest::eraKeysToTheDateBox()
{
    QFETCH(int, key);
    QFETCH(int, keyCode);
    QStringList seen;
    FieldHost<InputFieldU4> h;
    connect(h.field, &InputFieldU4::GengouKeyDown, [&](int& k, int&) {
        seen << QStringLiteral("%1 in %2").arg(k).arg(QApplication::focusWidget()->objectName());
        k = 0;
    });
    auto d = h.show();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Tab2_Geng_1")));
    d.key(Qt::Key(key));
    d.settle();
    QCOMPARE(seen, QStringList{QStringLiteral("%1 in msk_Tab2_Data_1").arg(keyCode)});
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
}

// The clerk drops the era list down and moves past what it shows.
void EraDateFieldTest::eraListScrolled()
{
    FieldHost<InputFieldU4> h;
    // A list that shows two of the five eras, so that it has to scroll (the
    // style's own popup would show them all).
    h.field->eraBox()->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    h.field->eraBox()->setMaxVisibleItems(2);
    int scrolls = 0;
    connect(h.field, &InputFieldU4::GengouScroll, [&] { ++scrolls; });
    auto d = h.show();
    d.key(Qt::Key_Down);                          // the closed box scrolls nothing
    d.key(Qt::Key_Up);
    QCOMPARE(scrolls, 0);
    QTest::mouseClick(h.field->eraBox(), Qt::LeftButton);
    QAbstractItemView* list = h.field->eraBox()->view();
    QVERIFY(list->isVisible());
    QCOMPARE(scrolls, 0);
    d.key(Qt::Key_Down);                          // 平成, 令和: the list moves
    d.key(Qt::Key_Down);
    QVERIFY(scrolls > 0);
}

void EraDateFieldTest::eraListKeys_data()
{
    QTest::addColumn<QString>("open");          // how the clerk drops the list down
    QTest::addColumn<QList<int>>("keys");       // then pressed in the open list, with their modifiers
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<QStringList>("heard");
    const QString date = QStringLiteral("msk_Tab2_Data_1");
    const QString era = QStringLiteral("cmb_Tab2_Geng_1");
    QTest::newRow("a click, Down, Enter")
        << "click" << QList<int>{Qt::Key_Down, Qt::Key_Return} << "平成" << date << false
        << QStringList{"down 40", "click", "lost", "down 13 in " + date, "press 13"};
    QTest::newRow("Alt+Down, Down, Enter")
        << "Alt+Down" << QList<int>{Qt::Key_Down, Qt::Key_Return} << "平成" << date << false
        << QStringList{"down 40", "down 40", "click", "lost", "down 13 in " + date, "press 13"};
    QTest::newRow("a click, Down, Down, Up, F4")
        << "click" << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_F4} << "平成" << date << false
        << QStringList{"down 40", "down 40", "down 38", "click", "lost", "down 115 in " + date};
    QTest::newRow("a click, Down, Tab")
        << "click" << QList<int>{Qt::Key_Down, Qt::Key_Tab} << "平成" << date << false
        << QStringList{"down 40", "click", "lost"};
    // Page Down goes on to the host (a page of the form turns) with the
    // list closed.
    QTest::newRow("a click, Down, Page Down")
        << "click" << QList<int>{Qt::Key_Down, Qt::Key_PageDown} << "平成" << era << false
        << QStringList{"down 40", "click", "down 34 in " + era};
    QTest::newRow("Alt+Down, Up at the top, Alt+Up")
        << "Alt+Down" << QList<int>{Qt::Key_Up, int(Qt::Key_Up) | int(Qt::AltModifier)} << "昭和" << era << false
        << QStringList{"down 40", "down 38", "down 38", "click"};
    QTest::newRow("a click, Down, Esc: as it was")
        << "click" << QList<int>{Qt::Key_Down, Qt::Key_Escape} << "昭和" << era << false
        << QStringList{"down 40"};
    QTest::newRow("a click, Down, a letter: nothing")
        << "click" << QList<int>{Qt::Key_Down, Qt::Key_H, Qt::Key_Home} << "昭和" << era << true
        << QStringList{"down 40"};
}

// The open era list is part of the era box: its keys follow the box's
// rules and reach the host as the box's, a key that goes on from the box
// takes the entry arrowed to, and the focus going into the list and back
// is no leaving of the box.
void EraDateFieldTest::eraListKeys()
{
    QFETCH(QString, open);
    QFETCH(QList<int>, keys);
    QFETCH(QString, era);
    QFETCH(QString, focus);
    QFETCH(bool, listOpen);
    QFETCH(QStringList, heard);
    QStringList seen;
    FieldHost<InputFieldU4> h;
    connect(h.field, &InputFieldU4::GengouKeyDown, [&](int& k, int&) {
        QString s = QStringLiteral("down %1").arg(k);
        // Where the focus is as the host hears the keys that go on.
        if (k == 13 || k == 115 || k == 34)
            s += QStringLiteral(" in ") + QApplication::focusWidget()->objectName();
        seen << s;
    });
    connect(h.field, &InputFieldU4::GengouKeyPress, [&](int& c) { seen << QStringLiteral("press %1").arg(c); });
    connect(h.field, &InputFieldU4::GengouClick, [&] { seen << QStringLiteral("click"); });
    connect(h.field, &InputFieldU4::GengouLostFocus, [&] { seen << QStringLiteral("lost"); });
    connect(h.field, &InputFieldU4::GengouGotFocus, [&] { seen << QStringLiteral("got"); });
    auto d = h.show();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Tab2_Geng_1")));
    seen.clear();
    QAbstractItemView* list = h.field->eraBox()->view();
    if (open == u"click")
        QTest::mouseClick(h.field->eraBox(), Qt::LeftButton);
    else
        d.key(Qt::Key_Down, Qt::AltModifier);
    d.settle();
    QVERIFY(list->isVisible());
    QCOMPARE(h.field->Gengou_Text(), QStringLiteral("昭和"));
    for (const int key : std::as_const(keys)) {
        const int mods = key & int(Qt::KeyboardModifierMask);
        d.key(Qt::Key(key & ~mods), Qt::KeyboardModifiers(mods));
        d.settle();
    }
    QCOMPARE(seen.join(QStringLiteral(", ")), heard.join(QStringLiteral(", ")));
    QCOMPARE(h.field->Gengou_Text(), era);
    QCOMPARE(list->isVisible(), listOpen);
    QVERIFY(d.hasFocus(focus));
    if (listOpen)
        h.field->eraBox()->hidePopup();
}

// A key held down repeats its press, not its release: GengouKeyDown for
// every press, GengouKeyUp once, when the key is let go; in the box and
// in its open list alike.
void EraDateFieldTest::heldKeyGivesOneKeyUp()
{
    QList<int> downs, ups;
    FieldHost<InputFieldU4> h;
    connect(h.field, &InputFieldU4::GengouKeyDown, [&](int& k, int&) { downs << k; });
    connect(h.field, &InputFieldU4::GengouKeyUp, [&](int& k, int&) { ups << k; });
    h.show();
    const auto hold = [](QWidget* w, Qt::Key key) {
        QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &first);
        for (int i = 0; i < 2; ++i) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(w, &release);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(w, &press);
        }
        QKeyEvent last(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &last);
    };
    hold(h.field->eraBox(), Qt::Key_Down);
    QCOMPARE(downs, (QList<int>{40, 40, 40}));
    QCOMPARE(ups, QList<int>{40});
    QCOMPARE(h.field->Gengou_Text(), QStringLiteral("大正"));

    QTest::mouseClick(h.field->eraBox(), Qt::LeftButton);
    QAbstractItemView* list = h.field->eraBox()->view();
    QVERIFY(list->isVisible());
    downs.clear();
    ups.clear();
    hold(list, Qt::Key_Up);
    QCOMPARE(downs, (QList<int>{38, 38, 38}));
    QCOMPARE(ups, QList<int>{38});
    QCOMPARE(list->currentIndex().row(), 0);
    QVERIFY(list->isVisible());
    h.field->eraBox()->hidePopup();
}

void EraDateFieldTest::maskShownOnlyWithFocusOrDigits()
{
    FieldHost<InputFieldU4> h;
    h.field->setMask(QStringLiteral("##/##/##"));
    auto d = h.show();
    QCOMPARE(h.field->dateBox()->Text(), QString());
    h.field->dateBox()->setFocus();
    d.settle();
    QCOMPARE(h.field->dateBox()->Text(), QStringLiteral("__/__/__"));
    d.tab();
    QCOMPARE(h.field->dateBox()->Text(), QString());
    h.field->dateBox()->setFocus();
    d.type(QStringLiteral("5501"));
    d.tab();
    QCOMPARE(h.field->dateBox()->Text(), QStringLiteral("55/01/__"));
    h.field->setMaskFormatDisp(true);
    QCOMPARE(h.field->DateText(), QStringLiteral("昭和55/01/__"));
    h.field->setMaskFormatDisp(false);                                // switching off clears the date
    QCOMPARE(h.field->DateText(), QStringLiteral("昭和"));
}

void EraDateFieldTest::emptiedWithTheFocusTakesTheNextDigits_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("literalsShown");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");      // the date text after 630405 is typed
    for (const char* how : {"DateText", "ClipText", "Ctrl+X", "Delete", "Backspace of the last digits",
                            "Delete of the last digit"}) {
        const QString h = QString::fromLatin1(how);
        QTest::newRow(qPrintable(h + QStringLiteral(", kanji, literals shown")))
            << "##年##月##日" << true << h << "昭和63年04月05日";
        QTest::newRow(qPrintable(h + QStringLiteral(", slashes, literals shown")))
            << "##/##/##" << true << h << "昭和63/04/05";
        QTest::newRow(qPrintable(h + QStringLiteral(", slashes, mask while in the box")))
            << "##/##/##" << false << h << "昭和63/04/05";
    }
}

// The host empties the date while the clerk stands in the box, at its end
// (or the clerk cuts it):
// the caret goes to the first place, and the digits typed next are taken
// without Home or a click.
void EraDateFieldTest::emptiedWithTheFocusTakesTheNextDigits()
{
    QFETCH(QString, mask);
    QFETCH(bool, literalsShown);
    QFETCH(QString, how);
    QFETCH(QString, after);
    FieldHost<InputFieldU4> h;
    h.field->setMask(mask);
    h.field->setMaskFormatDisp(literalsShown);
    auto d = h.show();
    h.field->dateBox()->setFocus();
    d.settle();
    d.type(QStringLiteral("550102"));
    QCOMPARE(h.field->dateBox()->cursorPosition(), int(mask.size()));
    if (how == u"DateText") {
        h.field->setDateText(QString());
    } else if (how == u"ClipText") {
        h.field->setClipText(QString());
    } else if (how == u"Ctrl+X") {
        // The clerk cuts the whole date.
        h.field->dateBox()->selectAll();
        QTest::keyClick(h.field->dateBox(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))),
                 QStringLiteral("550102"));
    } else if (how == u"Delete") {
        h.field->dateBox()->selectAll();
        QTest::keyClick(h.field->dateBox(), Qt::Key_Delete);
    } else if (how == u"Delete of the last digit") {
        // All but the last digit cleared, then Delete on that digit.
        const int last = int(mask.size()) - (mask.endsWith(u'日') ? 2 : 1);
        h.field->dateBox()->setSelection(0, last);
        QTest::keyClick(h.field->dateBox(), Qt::Key_Delete);
        QCOMPARE(h.field->ClipText(), QStringLiteral("2"));
        h.field->dateBox()->setCursorPosition(last);
        QTest::keyClick(h.field->dateBox(), Qt::Key_Delete);
    } else {
        // All but the day cleared, then the day taken back from the end
        // digit by digit: the last Backspace empties the box.
        h.field->dateBox()->setSelection(0, int(mask.size()) - (mask.endsWith(u'日') ? 3 : 2));
        QTest::keyClick(h.field->dateBox(), Qt::Key_Delete);
        QCOMPARE(h.field->ClipText(), QStringLiteral("02"));
        QTest::keyClick(h.field->dateBox(), Qt::Key_End);
        QTest::keyClick(h.field->dateBox(), Qt::Key_Backspace);
        QCOMPARE(h.field->ClipText(), QStringLiteral("0"));
        QTest::keyClick(h.field->dateBox(), Qt::Key_Backspace);
    }
    QCOMPARE(h.field->ClipText(), QString());
    QCOMPARE(h.field->dateBox()->cursorPosition(), 0);
    d.type(QStringLiteral("630405"));
    QCOMPARE(h.field->DateText(), after);
    QVERIFY(d.hasFocus(QStringLiteral("msk_Tab2_Data_1")));
}

void EraDateFieldTest::readOnlyTwiceThenOff()
{
    InputFieldU4 f;
    const QColor normal = f.DateGengo_BackColor();
    f.setReadOnlyBackColor(QColor(Qt::lightGray));
    f.setReadOnly(true);
    QVERIFY(!f.Enabled());
    QCOMPARE(f.Date_Appearance(), 0);
    f.setEnabled(true);                  // ignored while read-only
    f.setReadOnly(true);
    f.setReadOnly(false);
    QVERIFY(f.Enabled());
    QCOMPARE(f.DateGengo_BackColor(), normal);
    QCOMPARE(f.Date_Appearance(), 1);
}

void EraDateFieldTest::layoutInTwips()
{
    InputFieldU4 f;
    QCOMPARE(f.Gengo_ListCount(), 5);
    QCOMPARE(f.Gengo_List(5), QString());
    f.setGengo_List(5, QStringLiteral("x"));
    QCOMPARE(f.Gengo_ListCount(), 5);
    f.setGengouToAgePitch(150);
    QCOMPARE(f.Age_Top(), 360 + 150);
    f.setGengouToAgePitch(-1);
    QCOMPARE(f.GengouToAgePitch(), 150);
    f.setAge_Left(705);
    f.setAge_Width(510);
    auto* unit = f.findChild<QLabel*>(QStringLiteral("lbl_Tab2_sai1"));
    QCOMPARE(Platform::PixelsToTwips(unit->x()), 705 + 510 + 60);
    QCOMPARE(Platform::PixelsToTwips(unit->width()), 510);
    f.setGengouToDatePitch(210);
    f.setGengo_Width(1200);
    QCOMPARE(Platform::PixelsToTwips(f.dateBox()->x()), 1200 + 210);
    f.setDate_Visible(false);
    QVERIFY(f.dateBox()->isHidden());
}

void EraDateFieldTest::aFontSetLaysThePartsOutByItsTexts_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("typed");   // empty: the date box holds nothing
    QTest::newRow("9 points, empty") << 9.0 << "";
    QTest::newRow("12 points, a date") << 12.0 << "550102";
    QTest::newRow("16 points, a date") << 16.0 << "550102";
}

// A font set: the era box as wide as " 昭和   " in the new font, the date
// box beside it as wide as its text and two blanks (" ##年##月##日 " when
// empty), both labels as wide as " 999 ".
void EraDateFieldTest::aFontSetLaysThePartsOutByItsTexts()
{
    QFETCH(double, size);
    QFETCH(QString, typed);
    InputFieldU4 f;
    f.setMask(QStringLiteral("##年##月##日"));
    if (!typed.isEmpty()) {
        f.setMaskFormatDisp(true);
        f.setClipText(typed);
        QVERIFY(f.CheckDate());
    }
    QCOMPARE(f.dateBox()->Text().isEmpty(), typed.isEmpty());
    f.setFontSize(size);
    QCOMPARE(f.Gengo_Width(), qRound(f.TextWidth(QStringLiteral(" 昭和   "))));
    const QString sample = typed.isEmpty() ? QStringLiteral(" ##年##月##日 ") : f.dateBox()->Text() + QStringLiteral("  ");
    QCOMPARE(f.Date_Width(), qRound(f.TextWidth(sample)));
    QVERIFY(qAbs(Platform::PixelsToTwips(f.dateBox()->x()) - (f.Gengo_Width() + f.GengouToDatePitch())) <=
            Platform::PixelsToTwips(1));
    QCOMPARE(f.Age_Width(), qRound(f.TextWidth(QStringLiteral(" 999 "))));
}

void EraDateFieldTest::layoutRulesKeepTwips()
{
    InputFieldU4 f;
    QCOMPARE(f.Age_Top(), 560);
    QCOMPARE(f.Age_Left(), 510);
    QCOMPARE(f.Date_Width(), 1560);
    f.setAge_Left(700);
    f.setAge_Width(500);
    auto* unit = f.findChild<QLabel*>(QStringLiteral("lbl_Tab2_sai1"));
    QCOMPARE(unit->width(), Platform::TwipsToPixels(500));
    QCOMPARE(unit->x(), Platform::TwipsToPixels(1260));
    f.setAge_Height(0);                          // below 1: ignored
    QCOMPARE(f.Age_Height(), 315);
    f.setAge_Top(700);
    f.setAge_Height(300);                        // the pitch follows the labels
    QCOMPARE(f.GengouToAgePitch(), 700 - 360);
    f.setDate_Height(0);
    QCOMPARE(f.Date_Height(), 360);
    f.setDate_BorderStyle(0);
    QCOMPARE(f.dateBox()->border(), int(InputFieldCtl::InnerEdit::borderNone));
    f.setDate_BorderStyle(1);
    QCOMPARE(f.dateBox()->border(), int(InputFieldCtl::InnerEdit::border3D));
    QVERIFY(f.TextWidth(QStringLiteral(" 999 ")) > f.TextWidth(QStringLiteral("9")));
}

namespace {
struct PartLet {
    std::function<void(InputFieldU4&, int)> set;
    std::function<int(const InputFieldU4&)> get;
};
PartLet partLet(const QString& member)
{
    using F = InputFieldU4;
    if (member == "Gengo_Width") return {&F::setGengo_Width, &F::Gengo_Width};
    if (member == "Date_Width") return {&F::setDate_Width, &F::Date_Width};
    if (member == "Age_Width") return {&F::setAge_Width, &F::Age_Width};
    if (member == "Gengo_ListIndex") return {&F::setGengo_ListIndex, &F::Gengo_ListIndex};
    return {};
}
} // namespace

void EraDateFieldTest::refusedByAPart_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("lowest");          // the smallest value the part takes
    QTest::newRow("Gengo_Width") << "Gengo_Width" << -1 << 0;
    QTest::newRow("Date_Width") << "Date_Width" << -1 << 0;
    QTest::newRow("Age_Width") << "Age_Width" << -1 << 0;
    QTest::newRow("Gengo_ListIndex") << "Gengo_ListIndex" << -2 << -1;
}

// A value the part itself cannot take is the caller's error; nothing is
// kept or placed.
void EraDateFieldTest::refusedByAPart()
{
    QFETCH(QString, member);
    QFETCH(int, refused);
    QFETCH(int, lowest);
    const PartLet let = partLet(member);
    QVERIFY(let.set);
    QWidget form;
    InputFieldU4 f(&form);
    const int before = let.get(f);
    const int dateLeft = f.dateBox()->x();
    const int unitLeft = f.findChild<QLabel*>(QStringLiteral("lbl_Tab2_sai1"))->x();
    QSignalSpy marked(&f, &InputFieldU4::PropertyChanged);
    try {
        let.set(f, refused);
        QFAIL("the value was taken");
    } catch (const Platform::ComError& e) {
        QCOMPARE(e.Number(), long(Platform::errInvalidPropertyValue));
    }
    QCOMPARE(let.get(f), before);
    QCOMPARE(f.dateBox()->x(), dateLeft);
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("lbl_Tab2_sai1"))->x(), unitLeft);
    QCOMPARE(marked.count(), 0);
    let.set(f, lowest);
    QCOMPARE(let.get(f), lowest);
    QCOMPARE(marked.count(), 1);
}

void EraDateFieldTest::savedDesignData()
{
    QWidget form;
    InputFieldU4 f(&form);
    f.setMask(QStringLiteral("##年##月##日"));
    f.setMaskFormatDisp(true);
    f.setEnterErrCheck(true);
    f.setEmptyChk(false);
    f.setErrMsgDisp(true);
    f.setErrMsgString(QStringLiteral("生年月日を正しく入力して下さい。"));
    f.setGengouToDatePitch(120);
    f.setAge_Left(900);
    f.setDateText(QStringLiteral("1989/01/08"));
    f.setAge(QStringLiteral("35"));
    f.setReadOnly(true);
    Platform::PropertyBag bag;
    f.WriteProperties(bag);
    QCOMPARE(bag.ReadProperty(QStringLiteral("Gengo_Text")).toString(), QStringLiteral("平成"));
    QCOMPARE(bag.ReadProperty(QStringLiteral("List_0")).toString(), QStringLiteral("昭和"));
    QCOMPARE(bag.ReadProperty(QStringLiteral("Gengo_ListCount")).toInt(), 5);
    QCOMPARE(bag.ReadProperty(QStringLiteral("DateText")).toString(), QStringLiteral("01年01月08日"));
    QCOMPARE(bag.ReadProperty(QStringLiteral("prst_FormatString")).toString(), QStringLiteral("ee年mm月dd日"));
    QCOMPARE(bag.ReadProperty(QStringLiteral("prblReadOnly")).toBool(), true);
    QCOMPARE(bag.ReadProperty(QStringLiteral("Enabled")).toBool(), false);
    QVERIFY(!bag.Contains(QStringLiteral("prblEnabeld")));     // True, the default

    // Stored list entries never replace the design list.
    bag.Set(QStringLiteral("List_0"), QStringLiteral("西暦"));
    InputFieldU4 g(&form);
    g.ReadProperties(bag);
    QCOMPARE(g.Gengo_List(0), QStringLiteral("昭和"));
    QCOMPARE(g.Mask(), QStringLiteral("##年##月##日"));
    QVERIFY(g.MaskFormatDisp());
    QCOMPARE(g.DateText(), QStringLiteral("平成01年01月08日"));
    QCOMPARE(g.dt_Date(), QDate(1989, 1, 8));
    QCOMPARE(g.Age(), QStringLiteral("35"));
    QVERIFY(g.EnterErrCheck());
    QVERIFY(!g.EmptyChk());
    QCOMPARE(g.ErrMsgString(), QStringLiteral("生年月日を正しく入力して下さい。"));
    QCOMPARE(g.GengouToDatePitch(), 120);
    // Right after loading the unit label stands 50 right of the age label.
    auto* unit = g.findChild<QLabel*>(QStringLiteral("lbl_Tab2_sai1"));
    QCOMPARE(unit->x(), Platform::TwipsToPixels(900 + 450 + 50));
    // Loaded read-only: the flag, the disabled control, and what going off
    // restores.
    QVERIFY(g.ReadOnly());
    QVERIFY(!g.Enabled());
    g.setReadOnly(false);
    QVERIFY(g.Enabled());
    QCOMPARE(g.Date_Appearance(), 1);
}

void EraDateFieldTest::surfaceEvents()
{
    QWidget form;
    auto* f = new InputFieldU4(&form);
    int paints = 0, shows = 0;
    QList<int> buttons;
    connect(f, &InputFieldU4::Paint, [&] { ++paints; });
    connect(f, &InputFieldU4::Show, [&] { ++shows; });
    connect(f, &InputFieldU4::MouseDown, [&](int& b, int&, double&, double&) { buttons << b; });
    form.resize(400, 200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    f->repaint();
    QVERIFY(paints >= 1);
    QCOMPARE(shows, 1);
    // Below the date box, right of the age: the control's own surface.
    const QPoint free(f->width() - 2, f->height() - 2);
    QVERIFY(f->childAt(free) == nullptr);
    QTest::mouseClick(f, Qt::RightButton, Qt::NoModifier, free);
    QCOMPARE(buttons, QList<int>{2});
    // A click in the date box is the box's, not the surface's.
    QTest::mouseClick(f->dateBox(), Qt::LeftButton);
    QCOMPARE(buttons, QList<int>{2});
}

void EraDateFieldTest::validateOnLeaving_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("boxFirst");
    QTest::addColumn<bool>("nextValidates");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QString>("focus");
    const QString date = QStringLiteral("msk_Tab2_Data_1");
    const QString next = QStringLiteral("ocx_Next");
    for (const char* way : {"Tab", "Enter as Tab", "click", "program"}) {
        const QStringList entered = qstrcmp(way, "click") == 0 ? QStringList{"next:in", "next:MouseDown"}
                                                               : QStringList{"next:in"};
        QTest::addRow("%s, the host cancels", way) << way << true << false << true << QStringList{"DateValidate"} << date;
        QTest::addRow("%s, the host lets it go", way)
            << way << false << false << true << QStringList{"DateValidate", "DateLostFocus"} + entered << next;
        QTest::addRow("%s, the next field does not validate", way)
            << way << true << false << false << QStringList{"DateLostFocus"} + entered << next;
    }
    // A box saying why comes over the window from the host's handler: it is
    // no leaving, and the move is kept or goes on all the same.
    QTest::addRow("Tab, the host cancels after a box") << "Tab" << true << true << true << QStringList{"DateValidate"} << date;
    QTest::addRow("click, the host cancels after a box")
        << "click" << true << true << true << QStringList{"DateValidate"} << date;
    QTest::addRow("Tab, the host lets it go after a box")
        << "Tab" << false << true << true << QStringList{"DateValidate", "DateLostFocus", "next:in"} << next;
    // A refused click on a button does not press it.
    QTest::addRow("click on a button, the host cancels")
        << "click on a button" << true << false << true << QStringList{"DateValidate"} << date;
    QTest::addRow("click on a button, the host lets it go") << "click on a button" << false << false << true
        << QStringList{"DateValidate", "DateLostFocus", "ok:in", "ok:clicked"} << QStringLiteral("cmd_Ok");
    // Back to the era box of the same field, which always validates.
    QTest::addRow("Shift+Tab, the host cancels") << "Shift+Tab" << true << false << true << QStringList{"DateValidate"} << date;
    QTest::addRow("Shift+Tab, the host lets it go") << "Shift+Tab" << false << false << true
        << QStringList{"DateValidate", "DateLostFocus", "GengouGotFocus"} << QStringLiteral("cmb_Tab2_Geng_1");
    QTest::addRow("Shift+Tab, the field's own CausesValidation off, the host cancels")
        << "Shift+Tab" << true << false << false << QStringList{"DateValidate"} << date;
    // A hidden date box cannot keep the focus: it is left as for a control
    // that does not validate, whatever the host would answer.
    for (const char* way : {"hiding the date box", "hiding the field"}) {
        for (const bool validates : {true, false})
            QTest::addRow("%s, the next field %s, the host would cancel", way, validates ? "validates" : "does not validate")
                << way << true << false << validates << QStringList{"DateLostFocus", "next:in"} << next;
    }
}

// The date box is left for a control whose CausesValidation is on: the host
// hears DateValidate before that control has the focus. A host that cancels
// keeps the focus in the date box as if the clerk never moved it: nothing
// else is heard (no leaving or entering of the date box, nothing at all in
// the control gone to, no click on it), the caret stands where it stood,
// and the clerk types on. Towards a control with CausesValidation off the
// focus moves without DateValidate.
void EraDateFieldTest::validateOnLeaving()
{
    QFETCH(QString, way);
    QFETCH(bool, cancel);
    QFETCH(bool, boxFirst);
    QFETCH(bool, nextValidates);
    QFETCH(QStringList, heard);
    QFETCH(QString, focus);
    LeavingHost h;
    h.cancel = cancel;
    h.boxFirst = boxFirst;
    h.field->setEnterSendTabKey(-1);
    if (!nextValidates) {
        h.next->setCausesValidation(false);
        h.field->setCausesValidation(false);
    }
    QCOMPARE(h.shown(), QStringLiteral("55/01|/02"));
    std::optional<ModalBoxMessages> boxes;
    if (boxFirst)
        boxes.emplace();
    h.leave(way);
    if (boxFirst)
        QCOMPARE(boxes->Opened(), 1);
    QCOMPARE(h.heard, heard);
    QVERIFY2(h.d->hasFocus(focus), qPrintable(h.d->focusName()));
    QCOMPARE(h.next->Text(), QStringLiteral("abc"));
    if (focus != u"msk_Tab2_Data_1")
        return;
    QCOMPARE(h.shown(), QStringLiteral("55/01|/02"));
    // The clerk types on where the caret stood, and leaves once the host
    // lets go: the date box's leaving, then the next field's entering.
    h.d->type(QStringLiteral("1"));
    QCOMPARE(h.field->dateBox()->text(), QStringLiteral("55/01/12"));
    h.cancel = false;
    h.boxFirst = false;
    h.heard.clear();
    h.d->tab();
    h.d->settle();
    QVERIFY(h.d->hasFocus(QStringLiteral("ocx_Next")));
    QCOMPARE(h.heard, nextValidates ? (QStringList{"DateValidate", "DateLostFocus", "next:in"})
                                    : (QStringList{"DateLostFocus", "next:in"}));
}

void EraDateFieldTest::validateWhenLeftWhileAwayFollowsTheSameRule_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("boxFirst");
    QTest::addColumn<bool>("nextValidates");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QString>("focus");
    const QString date = QStringLiteral("msk_Tab2_Data_1");
    const QString next = QStringLiteral("ocx_Next");
    // The date box is hidden as well meanwhile: it hears no return of the
    // window, and its leaving is told before the next field's entry.
    for (const char* way : {"box, the date box hidden", "another program, the date box hidden"})
        QTest::addRow("%s", way) << way << true << false << true << QStringList{"DateLostFocus", "next:in"} << next;
    for (const char* way : {"box", "another program"}) {
        QTest::addRow("%s, the host cancels", way) << way << true << false << true << QStringList{"DateValidate"} << date;
        QTest::addRow("%s, the host lets it go", way)
            << way << false << false << true << QStringList{"DateValidate", "DateLostFocus", "next:in"} << next;
        QTest::addRow("%s, the next field does not validate", way)
            << way << true << false << false << QStringList{"DateLostFocus", "next:in"} << next;
        // The host's handler says why in a box of its own: the window comes
        // back once more, and the move is kept or goes on then.
        QTest::addRow("%s, the host cancels after a box", way)
            << way << true << true << true << QStringList{"DateValidate"} << date;
        QTest::addRow("%s, the host lets it go after a box", way)
            << way << false << true << true << QStringList{"DateValidate", "DateLostFocus", "next:in"} << next;
    }
}

// The program puts the focus on the next field while a box is over the
// window, or while another program is in front: when the window has the
// focus back, the date box's leaving is validated as a move of the clerk's
// would be, before the next field hears of its focus. Once that is over,
// the date box is done with that move: the clerk goes on to the button, and
// a later box over the window is no move of anyone's.
void EraDateFieldTest::validateWhenLeftWhileAwayFollowsTheSameRule()
{
    QFETCH(QString, way);
    QFETCH(bool, cancel);
    QFETCH(bool, boxFirst);
    QFETCH(bool, nextValidates);
    QFETCH(QStringList, heard);
    QFETCH(QString, focus);
    LeavingHost h;
    h.cancel = cancel;
    h.boxFirst = boxFirst;
    h.next->setCausesValidation(nextValidates);
    ModalBoxMessages boxes;
    bool moved = false;
    const bool hide = way.endsWith(u"the date box hidden");
    const auto meanwhile = [&h, &moved, hide] {
        if (std::exchange(moved, true))
            return;
        if (hide)
            h.field->setDate_Visible(false);
        h.next->setFocus(Qt::OtherFocusReason);
    };
    if (way.startsWith(u"box")) {
        boxes.WhileOpen(meanwhile);
        Platform::MsgBox(QStringLiteral("確認"));
        h.d->settle();
    } else {
        QApplication::setActiveWindow(nullptr);
        h.d->settle();
        meanwhile();
        h.form.activateWindow();
        QApplication::setActiveWindow(&h.form);
        h.d->settle();
    }
    QCOMPARE(boxes.Opened(), (way.startsWith(u"box") ? 1 : 0) + (boxFirst ? 1 : 0));
    QCOMPARE(h.heard, heard);
    QVERIFY2(h.d->hasFocus(focus), qPrintable(h.d->focusName()));
    if (cancel && nextValidates)
        QCOMPARE(h.shown(), QStringLiteral("55/01|/02"));

    // Shown again, the box leaves the focus where it is.
    if (hide) {
        h.heard.clear();
        h.field->setDate_Visible(true);
        h.d->settle();
        QCOMPARE(h.heard, QStringList());
        QVERIFY2(h.d->hasFocus(focus), qPrintable(h.d->focusName()));
    }
    const QString later = focus == u"ocx_Next" ? QStringLiteral("cmd_Ok") : focus;
    if (focus == u"ocx_Next") {
        h.d->tab();
        h.d->settle();
    }
    h.boxFirst = false;
    h.heard.clear();
    boxes.WhileOpen({});
    Platform::MsgBox(QStringLiteral("確認"));
    h.d->settle();
    QVERIFY2(h.d->hasFocus(later), qPrintable(h.d->focusName()));
    QCOMPARE(h.heard, later == u"cmd_Ok" ? (QStringList{"ok:out", "ok:in"}) : QStringList());
}

void EraDateFieldTest::hidingTheDateBoxLeavesIt_data()
{
    QTest::addColumn<bool>("nextValidates");
    QTest::newRow("the next field validates") << true;
    QTest::newRow("the next field does not validate") << false;
}

// The host hides the empty date box while the clerk is in it: the box is
// left as ever (its mask taken off, then DateLostFocus) before the next
// field is entered, and showing the box again leaves the clerk where they
// are.
void EraDateFieldTest::hidingTheDateBoxLeavesIt()
{
    QFETCH(bool, nextValidates);
    LeavingHost h;
    h.cancel = true;
    h.next->setCausesValidation(nextValidates);
    h.d->tab();
    h.field->setDateText(QString());
    h.field->dateBox()->setFocus();
    h.d->settle();
    QCOMPARE(h.field->dateBox()->text(), QStringLiteral("__/__/__"));
    h.heard.clear();

    h.field->setDate_Visible(false);
    h.d->settle();
    QCOMPARE(h.heard, (QStringList{"DateLostFocus", "next:in"}));
    QVERIFY2(h.d->hasFocus(QStringLiteral("ocx_Next")), qPrintable(h.d->focusName()));
    QCOMPARE(h.field->dateBox()->text(), QString());

    h.heard.clear();
    h.field->setDate_Visible(true);
    h.d->settle();
    QCOMPARE(h.heard, QStringList());
    QVERIFY2(h.d->hasFocus(QStringLiteral("ocx_Next")), qPrintable(h.d->focusName()));
    QCOMPARE(h.field->dateBox()->text(), QString());
}

void EraDateFieldTest::aRefusedClickEndsWithItsRelease_data()
{
    QTest::addColumn<bool>("letGoUnderTheBox");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QString>("shown");
    for (const bool under : {false, true}) {
        const char* when = under ? "let go while the box is up" : "let go after the box";
        QTest::addRow("%s, then a click on the button", when)
            << under << "click on a button" << QStringList{"DateValidate", "DateLostFocus", "ok:in", "ok:clicked"}
            << QStringLiteral("55/01/02");
        QTest::addRow("%s, then a click at the start of the date box", when)
            << under << "click in the date box" << QStringList{} << QStringLiteral("|55/01/02");
    }
}

// The clerk clicks the next field to leave the date box; the host says why
// in a box and cancels. That click is over when the clerk lets the button
// go, whether before or after the box is closed: it reaches nothing, and
// the clerk's next click does what a click does.
void EraDateFieldTest::aRefusedClickEndsWithItsRelease()
{
    QFETCH(bool, letGoUnderTheBox);
    QFETCH(QString, then);
    QFETCH(QStringList, heard);
    QFETCH(QString, shown);
    LeavingHost h;
    h.cancel = true;
    h.boxFirst = true;
    QWidget* clicked = h.next->box();
    ModalBoxMessages boxes;
    if (letGoUnderTheBox)
        boxes.WhileOpen([clicked] { QTest::mouseRelease(clicked, Qt::LeftButton); });
    QTest::mousePress(clicked, Qt::LeftButton);
    h.d->settle();
    QCOMPARE(boxes.Opened(), 1);
    if (!letGoUnderTheBox) {
        QTest::mouseRelease(clicked, Qt::LeftButton);
        h.d->settle();
    }
    QCOMPARE(h.heard, QStringList{"DateValidate"});
    QVERIFY2(h.d->hasFocus(QStringLiteral("msk_Tab2_Data_1")), qPrintable(h.d->focusName()));
    QCOMPARE(h.shown(), QStringLiteral("55/01|/02"));

    h.cancel = false;
    h.boxFirst = false;
    h.heard.clear();
    if (then == u"click on a button") {
        h.d->click(QStringLiteral("cmd_Ok"));
    } else {
        QLineEdit* date = h.field->dateBox();
        QTest::mouseClick(date, Qt::LeftButton, Qt::NoModifier, QPoint(1, date->height() / 2));
    }
    h.d->settle();
    QCOMPARE(h.heard, heard);
    if (then == u"click in the date box")
        QCOMPARE(h.shown(), shown);
    else
        QCOMPARE(h.field->dateBox()->text(), shown);
}

void EraDateFieldTest::wheelTurnsNoEra_data()
{
    QTest::addColumn<QString>("at");   // where the user is: the date box, the era box or the next field
    QTest::newRow("in the date box") << "date";
    QTest::newRow("in the era box") << "era";
    QTest::newRow("in the next field") << "next";
}

// The mouse wheel over the era box, a notch down and a notch up, turns no
// era wherever the user is (the era changes by the arrow keys or a click),
// and neither takes the focus nor tells a move: the field keeps its date.
void EraDateFieldTest::wheelTurnsNoEra()
{
    QFETCH(QString, at);
    LeavingHost h;
    QWidget* here = at == u"date" ? static_cast<QWidget*>(h.field->dateBox())
                    : at == u"era" ? static_cast<QWidget*>(h.field->eraBox())
                                   : static_cast<QWidget*>(h.next->box());
    here->setFocus(Qt::OtherFocusReason);
    h.d->settle();
    QCOMPARE(QApplication::focusWidget(), here);
    const QString era = h.field->Gengou_Text();
    const QString date = h.field->DateText();
    h.heard.clear();
    for (int notches : {-1, 1}) {
        Platform::Testing::TurnWheel(h.field->eraBox(), notches);
        QCOMPARE(h.field->Gengou_Text(), era);
        QCOMPARE(QApplication::focusWidget(), here);
    }
    QCOMPARE(h.heard, QStringList());
    QCOMPARE(h.field->DateText(), date);
}

QTEST_MAIN(EraDateFieldTest)
#include "tst_inputfield_u4.moc"
