/*
 * Checks the exact wording of error sources, titles and messages, and which characters the trim
 * functions remove. Each expected text is spelled out in full, so a changed separator or blank
 * fails here.
 */
#include "ErrorText.h"
#include "Trim.h"

#include <QTest>

using namespace Common;

class TextsTest : public QObject {
    Q_OBJECT
private slots:
    void errorTexts();
    void trimOnlyBlanks();
};

void TextsTest::errorTexts()
{
    QCOMPARE(ErrorSource("CondView", "prs_CreateSQLparamFG"), QStringLiteral("CondView.prs_CreateSQLparamFG"));
    QCOMPARE(ErrorTitle("CustEntryF1", "prs_Update", ProcKind::Function), QStringLiteral("CustEntryF1:prs_Update Function"));
    QCOMPARE(ErrorTitle("CustEntryF1", "Form_Load", ProcKind::Event), QStringLiteral("CustEntryF1:Form_Load Event"));
    QCOMPARE(ErrorTitle("CustStoreC1", "UNIQUE_KEY", ProcKind::Property), QStringLiteral("CustStoreC1:UNIQUE_KEY Property"));
    QCOMPARE(ErrorMessage(13, "型が一致しません。"), QStringLiteral("13 : 型が一致しません。"));
    // The third argument replaces the whole default separator " : ", its blanks included.
    QCOMPARE(ErrorMessage(6, "オーバーフローしました。", ":"), QStringLiteral("6:オーバーフローしました。"));
}

void TextsTest::trimOnlyBlanks()
{
    QCOMPARE(Trim(QStringLiteral("  山田 ")), QStringLiteral("山田"));
    // Only the ordinary blank is trimmed; the full-width blank U+3000 and the tab stay.
    QCOMPARE(Trim(QStringLiteral("\u3000山田\t")), QStringLiteral("\u3000山田\t"));
    QCOMPARE(LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    QCOMPARE(RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    QCOMPARE(Trim(QStringLiteral("   ")), QString());
}

QTEST_APPLESS_MAIN(TextsTest)
#include "tst_texts.moc"
