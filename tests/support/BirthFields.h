#pragma once
// The birth fields the customer search screens share: the month and day
// (txt_CSbCode) and the date (txt_CSbDate). BirthFieldRows gives a test its
// rows (what the field held, how the clerk empties it, what is typed then
// and what it shows), and EmptiedThenDigits drives one field as the clerk
// does. EmptyByKeys empties any date box of digit places by the clerk's
// keys, for the date boxes of other screens.

#include "FormDriver.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

namespace ShopTest {

// The ways a clerk empties a date box with the focus in it.
inline QStringList EmptyingWays()
{
    return {QStringLiteral("key 09"), QStringLiteral("Backspace"), QStringLiteral("Delete"),
            QStringLiteral("Ctrl+X"), QStringLiteral("menu cut")};
}

// Empties box, which holds all its digits and has the focus, as the clerk
// does by how (one of EmptyingWays but key 09, which is the screen's own):
// the places before the last two digits are cleared first (a selection and
// Delete), then the last two by Backspace from the end, by Delete one at a
// time, or by cutting them (Ctrl+X, the edit menu's cut entry, for a box
// that shows the menu). Until the last digit goes, the caret stays where Qt
// puts it.
inline void EmptyByKeys(Platform::Testing::FormDriver& d, QLineEdit* box, const QString& how)
{
    const QRegularExpression digit(QStringLiteral("[0-9]"));
    const int last = int(box->displayText().size()) - 3;   // the last two places, then the unit
    box->setSelection(0, last);
    d.key(Qt::Key_Delete);
    QCOMPARE(box->text().count(digit), 2);
    if (how == u"Backspace") {
        d.key(Qt::Key_End);
        d.key(Qt::Key_Backspace);
        QCOMPARE(box->text().count(digit), 1);
        QCOMPARE(box->cursorPosition(), last + 1);
        d.key(Qt::Key_Backspace);
    } else if (how == u"Delete") {
        // The caret put before each digit in turn, as by a click there (the
        // arrow keys of a masked box step over its blank places).
        box->setCursorPosition(last);
        d.key(Qt::Key_Delete);
        QCOMPARE(box->text().count(digit), 1);
        QCOMPARE(box->cursorPosition(), last);
        box->setCursorPosition(last + 1);
        d.key(Qt::Key_Delete);
    } else {
        box->setSelection(last, 2);
        if (how == u"Ctrl+X") {
            d.key(Qt::Key_X, Qt::ControlModifier);
        } else {
            const QPoint at(box->width() / 2, box->height() / 2);
            QContextMenuEvent open(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
            QApplication::sendEvent(box, &open);
            d.settle();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            const QString cutKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Cut).toString(QKeySequence::NativeText);
            QAction* cut = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().endsWith(cutKey))
                    cut = a;
            menu->close();
            QVERIFY(cut && cut->isEnabled());
            cut->trigger();
            d.settle();
        }
    }
    QCOMPARE(box->text().count(digit), 0);
}

inline void BirthFieldRows()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    for (const QString& how : EmptyingWays()) {
        QTest::addRow("birth month and day, %s", qPrintable(how))
            << "txt_CSbCode" << "1201" << how << "0315" << "03月15日";
        QTest::addRow("birth date, %s", qPrintable(how))
            << "txt_CSbDate" << "501201" << how << "450315" << "45年03月15日";
    }
}

// A birth field emptied with the clerk in it (key 09, or keys that take
// every digit away) leaves the clerk there at its first place: the digits
// typed next are taken whole.
inline void EmptiedThenDigits(Platform::Testing::FormDriver& d, const QString& field, const QString& before,
                              const QString& how, const QString& typed, const QString& shown)
{
    d.focus(field);
    d.type(before);
    auto* box = d.child<QLineEdit>(field);
    if (how == u"key 09")
        d.fkey(9);
    else
        EmptyByKeys(d, box, how);
    if (QTest::currentTestFailed()) return;
    QVERIFY(d.hasFocus(field));
    QCOMPARE(box->text(), QString(shown).remove(QRegularExpression(QStringLiteral("[0-9]"))));
    d.type(typed);
    QCOMPARE(d.text(field), shown);
}

} // namespace ShopTest
