// Classing and numbering of slip lines by detail code.
#include "SlipCustB1.h"

#include <QTest>

using namespace SlipCustCtl;

class TstSlipCustClass : public QObject {
    Q_OBJECT
private slots:
    void classOfDetailCode_data();
    void classOfDetailCode();
    void numbersLinesWithinEachClass_data();
    void numbersLinesWithinEachClass();
};

void TstSlipCustClass::classOfDetailCode_data()
{
    QTest::addColumn<QString>("meisai");
    QTest::addColumn<QString>("kind");
    // Single-digit codes count with or without the leading zero ("9" and "09" both give "1"), and
    // surrounding spaces are ignored, so " 71 " gives "3". Codes just outside a class, such as 60,
    // 63, 69, 90 and 92, must give an empty string.
    const QList<QPair<QString, QString>> cases{
        {"01", "1"}, {"9", "1"},  {"09", "1"}, {"52", "1"}, {"51", "1"}, {"61", "2"}, {"62", "3"},
        {"70", "3"}, {"89", "3"}, {"91", "3"}, {"53", ""},  {"90", ""},  {"A1", ""},  {"", ""},
        {"0", ""},   {"10", ""},  {"60", ""},  {"63", ""},  {"69", ""},  {"92", ""},  {" 71 ", "3"}};
    // The brackets keep the empty code and the padded " 71 " readable as row names.
    for (const auto& c : cases)
        QTest::newRow(qPrintable(QStringLiteral("[%1]").arg(c.first))) << c.first << c.second;
}

void TstSlipCustClass::classOfDetailCode()
{
    QFETCH(QString, meisai);
    QFETCH(QString, kind);
    QCOMPARE(SlipCustB1::PufGetSyoriKbn(meisai), kind);
}

void TstSlipCustClass::numbersLinesWithinEachClass_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QList<int>>("numbers");
    // Each class has its own counter starting at 1, so the third line, the second of class "1",
    // gets 2.
    QTest::newRow("3,1,1,2") << QStringList{"3", "1", "1", "2"} << QList<int>{1, 1, 2, 1};
    QTest::newRow("goods,goods,tax,payment") << QStringList{"1", "1", "2", "3"} << QList<int>{1, 2, 1, 1};
    // A line without a class keeps the number it had (99).
    QTest::newRow("unclassed kept") << QStringList{"1", "", "1", "3", "3"} << QList<int>{1, 99, 2, 1, 2};
}

void TstSlipCustClass::numbersLinesWithinEachClass()
{
    QFETCH(QStringList, kinds);
    QFETCH(QList<int>, numbers);
    SlipCustB1 b1;
    b1.puob_TranM = std::make_shared<SaleTranLib::SaleTranC3>();
    for (const QString& k : kinds) {
        SaleTranLib::SaleTranC4 l;
        l.SYORI_KBN = k;
        // No expected counter reaches 99, so a line left unnumbered stands out.
        l.LINE_NO = 99;
        b1.puob_TranM->Add(l);
    }
    b1.PusSetLineNo();
    QList<int> got;
    // Numbers are collected in list order, so QCOMPARE also catches a lost or reordered line.
    for (const auto& l : *b1.puob_TranM)
        got << l->LINE_NO;
    QCOMPARE(got, numbers);
}

QTEST_GUILESS_MAIN(TstSlipCustClass)
#include "tst_SlipCustB1Class.moc"
