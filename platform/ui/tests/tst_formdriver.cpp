/*
 * Builds a small form and works it through FormDriver by object name, checking both what the
 * driver does to the widgets and what it reads back. Typed text goes to whichever field has the
 * focus, so a test focuses a field first and then types. Enter in the first field runs the form's
 * own handler, which fills the label and moves the focus on, and function keys come back through
 * the bar's signal as recorded strings. Each test builds its own form, so no state passes between
 * them.
 */
#include "FormDriver.h"
#include "FuncKeyBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using Platform::Testing::FormDriver;

namespace {

// A form of two boxes, a label, a list and the function-key bar; Enter in
// the first box copies its text to the label and moves on.
struct SmallForm {
    // Owns the widgets below through Qt's parent-child tree; the raw pointers are valid only as
    // long as this member lives.
    QWidget form;
    QLineEdit* name;
    QLineEdit* kana;
    QLabel* shown;
    QComboBox* kind;
    Platform::FuncKeyBar* bar;
    QStringList keys;

    SmallForm()
    {
        form.setObjectName(QStringLiteral("frm_Small"));
        auto* lay = new QVBoxLayout(&form);
        name = new QLineEdit(&form);
        name->setObjectName(QStringLiteral("txt_Name"));
        kana = new QLineEdit(&form);
        kana->setObjectName(QStringLiteral("txt_Kana"));
        shown = new QLabel(&form);
        shown->setObjectName(QStringLiteral("lbl_Shown"));
        kind = new QComboBox(&form);
        kind->setObjectName(QStringLiteral("cmb_Kind"));
        kind->addItems({QStringLiteral("眼鏡"), QStringLiteral("コンタクト")});
        bar = new Platform::FuncKeyBar(&form);
        bar->setButtonCaption(1, QStringLiteral("01 更新"));
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(kana), static_cast<QWidget*>(shown),
                           static_cast<QWidget*>(kind), static_cast<QWidget*>(bar)})
            lay->addWidget(w);
        QObject::connect(name, &QLineEdit::returnPressed, &form, [this] {
            shown->setText(name->text());
            kana->setFocus();
        });
        // Records the focus at the moment of the click, so a bar that took the focus would show up
        // as a different name. Some widget must have the focus here, since the pointer is used
        // unchecked.
        QObject::connect(bar, &Platform::FuncKeyBar::KeyClick, &form,
                         [this](int k) { keys << QStringLiteral("F%1 in %2").arg(k).arg(QApplication::focusWidget()->objectName()); });
    }
};

} // namespace

class FormDriverTest : public QObject {
    Q_OBJECT
private slots:
    void typesIntoTheFocusedControl();
    void functionKeysReachTheBar();
    void readsTextsByName();
    void unknownNameThrows();
};

void FormDriverTest::typesIntoTheFocusedControl()
{
    SmallForm f;
    FormDriver d(&f.form);
    d.focus(QStringLiteral("txt_Name"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_Name")));
    d.type(QStringLiteral("Yamada 山田"));
    d.enter();
    QCOMPARE(f.shown->text(), QStringLiteral("Yamada 山田"));
    QCOMPARE(d.focusName(), QStringLiteral("txt_Kana"));
    // No focus call is needed: Enter above already moved the focus to txt_Kana.
    d.commit(QStringLiteral("ヤマダ"));
    QCOMPARE(f.kana->text(), QStringLiteral("ヤマダ"));
    d.backTab();
    QCOMPARE(d.focusName(), QStringLiteral("txt_Name"));
    d.tab();
    QCOMPARE(d.focusName(), QStringLiteral("txt_Kana"));
}

void FormDriverTest::functionKeysReachTheBar()
{
    SmallForm f;
    FormDriver d(&f.form);
    d.focus(QStringLiteral("txt_Kana"));
    d.fkey(1);
    QCOMPARE(f.keys, QStringList{QStringLiteral("F1 in txt_Kana")});
}

void FormDriverTest::readsTextsByName()
{
    SmallForm f;
    FormDriver d(&f.form);
    // As wide as the counter screen: the keys show their captions on one line.
    f.form.resize(1024, f.form.height());
    f.name->setText(QStringLiteral("佐藤"));
    f.shown->setText(QStringLiteral("表示"));
    f.kind->setCurrentIndex(1);
    QCOMPARE(d.text(QStringLiteral("txt_Name")), QStringLiteral("佐藤"));
    QCOMPARE(d.text(QStringLiteral("lbl_Shown")), QStringLiteral("表示"));
    QCOMPARE(d.text(QStringLiteral("cmb_Kind")), QStringLiteral("コンタクト"));
    // The form never sets this name; the button comes with the bar, and its caption is the one
    // given for key 1.
    QCOMPARE(d.text(QStringLiteral("cmd_Func01")), QStringLiteral("01 更新"));
    QCOMPARE(d.child<QComboBox>(QStringLiteral("cmb_Kind")), f.kind);
    // The form itself counts as a match, which a plain findChild on it would not give.
    QCOMPARE(d.child(QStringLiteral("frm_Small")), &f.form);
    // Lookups tolerate an unknown name, giving null or an empty string, whereas focus() throws.
    QCOMPARE(d.child(QStringLiteral("nothing")), nullptr);
    QCOMPARE(d.text(QStringLiteral("nothing")), QString());
}

void FormDriverTest::unknownNameThrows()
{
    SmallForm f;
    FormDriver d(&f.form);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, d.focus(QStringLiteral("txt_Missing")));
}

QTEST_MAIN(FormDriverTest)
#include "tst_formdriver.moc"
