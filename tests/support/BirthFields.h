#pragma once
// The birth fields the customer search screens share: the month and day
// (txt_CSbCode) and the date (txt_CSbDate). BirthFieldRows gives a test its
// rows (what the field held, what is typed then and what it shows), and
// Key09ThenDigits drives one field as the clerk does.

#include "FormDriver.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QTest>

namespace ShopTest {

inline void BirthFieldRows()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("birth month and day") << "txt_CSbCode" << "1201" << "0315" << "03月15日";
    QTest::newRow("birth date") << "txt_CSbDate" << "501201" << "450315" << "45年03月15日";
}

// Key 09 pressed in a birth field empties it and leaves the clerk there at
// its first place: the digits typed next are taken.
inline void Key09ThenDigits(Platform::Testing::FormDriver& d, const QString& field, const QString& before,
                            const QString& typed, const QString& shown)
{
    d.focus(field);
    d.type(before);
    d.fkey(9);
    QVERIFY(d.hasFocus(field));
    QCOMPARE(d.child<QLineEdit>(field)->text(), QString(shown).remove(QRegularExpression(QStringLiteral("[0-9]"))));
    d.type(typed);
    QCOMPARE(d.text(field), shown);
}

} // namespace ShopTest
