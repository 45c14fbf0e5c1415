// The command button: the button the focus is on is pressed by Enter (main
// key or keypad) and Space, in a dialog and on a screen alike; Enter in a
// field of the window presses no button.

#include "CommandButton.h"
#include "FormDriver.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using Platform::Testing::FormDriver;

class tst_CommandButton : public QObject {
    Q_OBJECT
private slots:
    void keysOnTheButtonWithTheFocus_data();
    void keysOnTheButtonWithTheFocus();
};

namespace {

// A code field and two buttons, ＯＫ and キャンセル, each counting its
// presses; Enter in the field is counted as the field's own.
struct Window {
    std::unique_ptr<QWidget> form;
    int ok = 0, cancel = 0, fieldEnter = 0;

    explicit Window(bool dialog) : form(dialog ? new QDialog : new QWidget)
    {
        form->setObjectName(QStringLiteral("frm_Buttons"));
        auto* column = new QVBoxLayout(form.get());
        auto* code = new QLineEdit(form.get());
        code->setObjectName(QStringLiteral("txt_Code"));
        auto* cmdOk = new Platform::CommandButton(QStringLiteral("ＯＫ"), form.get());
        cmdOk->setObjectName(QStringLiteral("cmd_OK"));
        auto* cmdCan = new Platform::CommandButton(QStringLiteral("キャンセル"), form.get());
        cmdCan->setObjectName(QStringLiteral("cmd_Cancel"));
        for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(cmdOk), static_cast<QWidget*>(cmdCan)})
            column->addWidget(w);
        QObject::connect(code, &QLineEdit::returnPressed, [this] { ++fieldEnter; });
        QObject::connect(cmdOk, &QPushButton::clicked, [this] { ++ok; });
        QObject::connect(cmdCan, &QPushButton::clicked, [this] { ++cancel; });
    }
};

} // namespace

void tst_CommandButton::keysOnTheButtonWithTheFocus_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pressed");  // "ok", "cancel", "field" (Enter taken by the field)
    for (bool dialog : {true, false}) {
        const QByteArray where = dialog ? "dialog: " : "screen: ";
        const auto row = [&](const char* name, const char* focus, Qt::Key key, Qt::KeyboardModifiers mods,
                             const char* pressed) {
            QTest::newRow(where + name) << dialog << QString::fromLatin1(focus) << int(key) << int(mods)
                                        << QString::fromLatin1(pressed);
        };
        row("Enter on OK", "cmd_OK", Qt::Key_Return, Qt::NoModifier, "ok");
        row("keypad Enter on OK", "cmd_OK", Qt::Key_Enter, Qt::KeypadModifier, "ok");
        row("Space on OK", "cmd_OK", Qt::Key_Space, Qt::NoModifier, "ok");
        row("Enter on Cancel", "cmd_Cancel", Qt::Key_Return, Qt::NoModifier, "cancel");
        row("keypad Enter on Cancel", "cmd_Cancel", Qt::Key_Enter, Qt::KeypadModifier, "cancel");
        row("Enter in the field", "txt_Code", Qt::Key_Return, Qt::NoModifier, "field");
        row("keypad Enter in the field", "txt_Code", Qt::Key_Enter, Qt::KeypadModifier, "field");
    }
}

void tst_CommandButton::keysOnTheButtonWithTheFocus()
{
    QFETCH(bool, dialog);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, pressed);
    Window w(dialog);
    FormDriver d(w.form.get());
    // The field has had the focus first, as when the clerk came from it.
    d.focus(QStringLiteral("txt_Code"));
    d.focus(focus);
    d.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.ok, pressed == u"ok" ? 1 : 0);
    QCOMPARE(w.cancel, pressed == u"cancel" ? 1 : 0);
    QCOMPARE(w.fieldEnter, pressed == u"field" ? 1 : 0);
    // Nothing closed the window on its own: only the buttons' handlers do.
    QVERIFY(w.form->isVisible());
    QVERIFY(d.hasFocus(focus));
}

QTEST_MAIN(tst_CommandButton)
#include "tst_commandbutton.moc"
