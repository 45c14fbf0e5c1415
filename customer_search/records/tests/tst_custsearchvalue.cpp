// The one LIKE value of the customer searches: typed text is matched
// literally, its quotes doubled, and only the condition's own wildcards are
// added.

#include "CustSearchValue.h"

#include <QTest>

using CustSearchRecords::LikeMatch;

// Qt Test runs likeValue once for each row of likeValue_data, pairing the two by the _data suffix,
// so renaming one means renaming the other.
class tst_CustSearchValue : public QObject {
    Q_OBJECT
private slots:
    void likeValue_data();
    void likeValue();
};

void tst_CustSearchValue::likeValue_data()
{
    // Values are streamed into a row in the order of these columns, and QFETCH finds them by these
    // names.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("contains");
    QTest::newRow("plain") << QStringLiteral("ﾀﾅｶ") << QStringLiteral("'ﾀﾅｶ%'") << QStringLiteral("'%ﾀﾅｶ%'");
    QTest::newRow("quote") << QStringLiteral("O'Neil") << QStringLiteral("'O''Neil%'") << QStringLiteral("'%O''Neil%'");
    QTest::newRow("percent") << QStringLiteral("50%") << QStringLiteral("'50[%]%'") << QStringLiteral("'%50[%]%'");
    QTest::newRow("underscore") << QStringLiteral("A_B") << QStringLiteral("'A[_]B%'") << QStringLiteral("'%A[_]B%'");
    // Only the opening bracket needs a class; the closing one has no special meaning outside a
    // class and stays as typed.
    QTest::newRow("bracket") << QStringLiteral("[12]") << QStringLiteral("'[[]12]%'") << QStringLiteral("'%[[]12]%'");
    // The three leading quotes of the prefix form are the opening quote of the literal and the
    // doubled typed one.
    QTest::newRow("all at once") << QStringLiteral("'%_[")
                                 << QStringLiteral("'''[%][_][[]%'") << QStringLiteral("'%''[%][_][[]%'");
    // Full-width look-alikes are ordinary characters.
    QTest::newRow("full-width") << QStringLiteral("田中％＿［’")
                                << QStringLiteral("'田中％＿［’%'") << QStringLiteral("'%田中％＿［’%'");
    // With no text only the wildcards remain, and the pattern matches any value that is not NULL.
    QTest::newRow("empty") << QString() << QStringLiteral("'%'") << QStringLiteral("'%%'");
}

void tst_CustSearchValue::likeValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, prefix);
    QFETCH(QString, contains);
    QCOMPARE(CustSearchRecords::LikeValue(typed, LikeMatch::Prefix), prefix);
    QCOMPARE(CustSearchRecords::LikeValue(typed, LikeMatch::Contains), contains);
}

QTEST_APPLESS_MAIN(tst_CustSearchValue)
#include "tst_custsearchvalue.moc"
