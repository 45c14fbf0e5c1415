// The printed forms of the visit slips and the tolerant conversions behind
// them, case by case as the slips print them.

#include "VisitSlipH1.h"
#include "VisitSlipR3.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace VisitSlipLib;

class tst_VisitSlipForms : public QObject {
    Q_OBJECT

private slots:
    void conversions_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<qint64>("asLong");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<QString>("asText");
        QTest::newRow("null") << QVariant() << 0 << qint64(0) << 0.0 << QString();
        QTest::newRow("text 12") << QVariant(QStringLiteral("12")) << 12 << qint64(12) << 12.0 << QStringLiteral("12");
        QTest::newRow("text 12 in blanks") << QVariant(QStringLiteral(" 12 ")) << 12 << qint64(12) << 12.0 << QStringLiteral(" 12 ");
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 0 << qint64(0) << 0.0 << QStringLiteral("abc");
        QTest::newRow("40000") << QVariant(QStringLiteral("40000")) << 0 << qint64(40000) << 40000.0 << QStringLiteral("40000");
        QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("3000000000")) << 0 << qint64(0) << 3e9 << QStringLiteral("3000000000");
        QTest::newRow("2.5 to even") << QVariant(2.5) << 2 << qint64(2) << 2.5 << QStringLiteral("2.5");
        QTest::newRow("3.5 to even") << QVariant(3.5) << 4 << qint64(4) << 3.5 << QStringLiteral("3.5");
        QTest::newRow("-2.5 to even") << QVariant(-2.5) << -2 << qint64(-2) << -2.5 << QStringLiteral("-2.5");
        QTest::newRow("true") << QVariant(true) << -1 << qint64(-1) << -1.0 << QStringLiteral("True");
        QTest::newRow("1.25 in blanks") << QVariant(QStringLiteral(" 1.25 ")) << 1 << qint64(1) << 1.25 << QStringLiteral(" 1.25 ");
        QTest::newRow("two points") << QVariant(QStringLiteral("1.2.3")) << 0 << qint64(0) << 0.0 << QStringLiteral("1.2.3");
        QTest::newRow("number 12") << QVariant(12) << 12 << qint64(12) << 12.0 << QStringLiteral("12");
    }
    void conversions()
    {
        QFETCH(QVariant, value);
        QFETCH(int, asInt);
        QFETCH(qint64, asLong);
        QFETCH(double, asDouble);
        QFETCH(QString, asText);
        QCOMPARE(int(puf_Int(value)), asInt);
        QCOMPARE(qint64(puf_Lng(value)), asLong);
        QCOMPARE(puf_Dbl(value), asDouble);
        QCOMPARE(puf_Str(value), asText);
    }

    void textWithoutZero_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("number 0") << QVariant(0) << QString();
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << QString();
        QTest::newRow("text 0 in blanks") << QVariant(QStringLiteral(" 0 ")) << QString();
        QTest::newRow("00") << QVariant(QStringLiteral("00")) << QStringLiteral("00");
        QTest::newRow("0.0") << QVariant(QStringLiteral("0.0")) << QStringLiteral("0.0");
        QTest::newRow("null") << QVariant() << QString();
    }
    void textWithoutZero()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(puf_StrNoZero(value), text);
    }

    void byteLength()
    {
        QCOMPARE(puf_AnsiLenB(QString()), 0L);
        QCOMPARE(puf_AnsiLenB(QStringLiteral("ｱ")), 1L);
        QCOMPARE(puf_AnsiLenB(QStringLiteral("あ")), 2L);
        QCOMPARE(puf_AnsiLenB(QStringLiteral("abあ")), 4L);
    }

    void placementFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Nprinter.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[START_POS]\nTOP=250\nLEFT=\nDevice=\"Slip Printer\"\nLONG=" + QByteArray(200, 'x') + "\n");
        f.close();
        const QString s = QStringLiteral("START_POS");
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("TOP"), QStringLiteral("0")), QStringLiteral("250"));
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("top"), QStringLiteral("0")), QStringLiteral("250"));
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("LEFT"), QStringLiteral("0")), QStringLiteral("0"));
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("Device"), {}), QStringLiteral("Slip Printer"));
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("LONG"), {}).size(), 127);
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("NONE"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(puf_GetIniString(dir.filePath(QStringLiteral("missing.ini")), s, QStringLiteral("TOP"), QStringLiteral("0")),
                 QStringLiteral("0"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("era");
        QTest::addColumn<QString>("western");
        QTest::newRow("1980/05/12") << QStringLiteral("1980/05/12") << QStringLiteral("昭和 55年 05月 12日") << QStringLiteral("1980年05月12日");
        QTest::newRow("first day of Heisei") << QStringLiteral("1989/01/08") << QStringLiteral("平成 01年 01月 08日") << QStringLiteral("1989年01月08日");
        QTest::newRow("last day of Showa") << QStringLiteral("1989/01/07") << QStringLiteral("昭和 64年 01月 07日") << QStringLiteral("1989年01月07日");
        QTest::newRow("era text handed in") << QStringLiteral("昭和55年05月12日") << QStringLiteral("昭和 55年 05月 12日") << QStringLiteral("1980年05月12日");
        QTest::newRow("12 March 1975") << QStringLiteral("1975/03/12") << QStringLiteral("昭和 50年 03月 12日") << QStringLiteral("1975年03月12日");
        QTest::newRow("2003/05/12") << QStringLiteral("2003/05/12") << QStringLiteral("平成 15年 05月 12日") << QStringLiteral("2003年05月12日");
        QTest::newRow("20 August 2004") << QStringLiteral("2004/08/20") << QStringLiteral("平成 16年 08月 20日") << QStringLiteral("2004年08月20日");
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, era);
        QFETCH(QString, western);
        QCOMPARE(EraDate(text), era);
        QCOMPARE(WesternDate(text), western);
    }

    void blankDateHasRoomToWrite()
    {
        QCOMPARE(BlankDate(), QStringLiteral("      年    月    日"));
        QCOMPARE(BlankDate().size(), 17);
    }

    // Acuity, naked-eye acuity and tint of the glasses slip: only the text
    // "0" prints empty.
    void zeroTextEmpty_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("printed");
        const QString two = QStringLiteral("0.00");
        QTest::newRow("acuity 0") << QStringLiteral("0") << two << QString();
        QTest::newRow("acuity 1.2") << QStringLiteral("1.2") << two << QStringLiteral("1.20");
        QTest::newRow("acuity 0.05") << QStringLiteral("0.05") << two << QStringLiteral("0.05");
        QTest::newRow("acuity 0.0") << QStringLiteral("0.0") << two << QStringLiteral("0.00");
        QTest::newRow("acuity 1") << QStringLiteral("1") << two << QStringLiteral("1.00");
        QTest::newRow("acuity 0.7") << QStringLiteral("0.7") << two << QStringLiteral("0.70");
        QTest::newRow("acuity empty") << QString() << two << QString();
        QTest::newRow("tint 0") << QStringLiteral("0") << QStringLiteral("0") << QString();
        QTest::newRow("tint 15") << QStringLiteral("15") << QStringLiteral("0") << QStringLiteral("15");
        QTest::newRow("tint 2.6") << QStringLiteral("2.6") << QStringLiteral("0") << QStringLiteral("3");
        QTest::newRow("axis 180") << QStringLiteral("180") << QStringLiteral("###") << QStringLiteral("180");
        QTest::newRow("axis 5") << QStringLiteral("5") << QStringLiteral("###") << QStringLiteral("5");
        QTest::newRow("axis 0") << QStringLiteral("0") << QStringLiteral("###") << QString();
        QTest::newRow("axis text 0.00") << QStringLiteral("0.00") << QStringLiteral("###") << QString();
        QTest::newRow("addition 2") << QStringLiteral("2") << two << QStringLiteral("2.00");
        QTest::newRow("addition -1.25") << QStringLiteral("-1.25") << two << QStringLiteral("-1.25");
        QTest::newRow("addition text 0.00") << QStringLiteral("0.00") << two << QStringLiteral("0.00");
        QTest::newRow("addition 0") << QStringLiteral("0") << two << QString();
        QTest::newRow("prism 0.5") << QStringLiteral("0.5") << QStringLiteral("#0.00") << QStringLiteral("0.50");
        QTest::newRow("decentration 3") << QStringLiteral("3") << QStringLiteral("#0.00") << QStringLiteral("3.00");
        QTest::newRow("decentration 2.5") << QStringLiteral("2.5") << QStringLiteral("#0.00") << QStringLiteral("2.50");
        QTest::newRow("PD 32.5") << QStringLiteral("32.5") << QStringLiteral("#0.0") << QStringLiteral("32.5");
        QTest::newRow("PD 64") << QStringLiteral("64") << QStringLiteral("#0.0") << QStringLiteral("64.0");
        QTest::newRow("eye point 20") << QStringLiteral("20") << QStringLiteral("0.0") << QStringLiteral("20.0");
        QTest::newRow("eye point 18") << QStringLiteral("18") << QStringLiteral("0.0") << QStringLiteral("18.0");
        QTest::newRow("eye point -2") << QStringLiteral("-2") << QStringLiteral("0.0") << QStringLiteral("-2.0");
        QTest::newRow("eye point 0") << QStringLiteral("0") << QStringLiteral("0.0") << QString();
    }
    void zeroTextEmpty()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, printed);
        QCOMPARE(ZeroTextEmpty(text, pattern), printed);
        // Printed forms stay as they are when formatted again.
        QCOMPARE(ZeroTextEmpty(printed, pattern), printed);
    }

    void sphere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("+ 0.00");
        QTest::newRow("1.5") << QStringLiteral("1.5") << QStringLiteral("+1.50");
        QTest::newRow("0.25") << QStringLiteral("0.25") << QStringLiteral("+0.25");
        QTest::newRow("-0.25") << QStringLiteral("-0.25") << QStringLiteral("-0.25");
        QTest::newRow("-10") << QStringLiteral("-10") << QStringLiteral("-10.00");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("0.00") << QStringLiteral("0.00") << QStringLiteral("+0.00");
    }
    void sphere()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(SphereText(text), printed);
    }

    void cylinder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("0") << QStringLiteral("0") << QString();
        QTest::newRow("0.75") << QStringLiteral("0.75") << QStringLiteral("+0.75");
        QTest::newRow("-0.5") << QStringLiteral("-0.5") << QStringLiteral("-0.50");
        QTest::newRow("empty") << QString() << QString();
    }
    void cylinder()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(SignedFormat(text, QStringLiteral("0.00")), printed);
    }

    void prismDirection()
    {
        QCOMPARE(PWayName(6), QStringLiteral("IN"));
        QCOMPARE(PWayName(7), QStringLiteral("OT"));
        QCOMPARE(PWayName(8), QStringLiteral("UP"));
        QCOMPARE(PWayName(9), QStringLiteral("DN"));
        for (int code : {0, 5, 10, -1}) QCOMPARE(PWayName(code), QString());
    }

    // The contact-lens slip's columns.
    void contactLensCells_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("power 0") << "signed" << QStringLiteral("0") << QStringLiteral("+ 0.00");
        QTest::newRow("power missing") << "signed" << QString() << QString();
        QTest::newRow("power 1.5") << "signed" << QStringLiteral("1.5") << QStringLiteral("+1.50");
        QTest::newRow("power -2.25") << "signed" << QStringLiteral("-2.25") << QStringLiteral("-2.25");
        QTest::newRow("cylinder 0.5") << "0.00" << QStringLiteral("0.5") << QStringLiteral("0.50");
        QTest::newRow("cylinder -0.75") << "0.00" << QStringLiteral("-0.75") << QStringLiteral("-0.75");
        QTest::newRow("axis 180") << "###" << QStringLiteral("180") << QStringLiteral("180");
        QTest::newRow("axis 0") << "###" << QStringLiteral("0") << QString();
        QTest::newRow("acuity 1.2") << "0.00" << QStringLiteral("1.2") << QStringLiteral("1.20");
        QTest::newRow("acuity 0") << "0.00" << QStringLiteral("0") << QString();
        QTest::newRow("acuity 0.00") << "0.00" << QStringLiteral("0.00") << QString();
        QTest::newRow("base curve 8.6") << "0.00" << QStringLiteral("8.6") << QStringLiteral("8.60");
        QTest::newRow("keratometry 0") << "textzero" << QStringLiteral("0") << QString();
        QTest::newRow("keratometry 0.0") << "textzero" << QStringLiteral("0.0") << QStringLiteral("0.00");
        QTest::newRow("keratometry 7.8") << "textzero" << QStringLiteral("7.8") << QStringLiteral("7.80");
    }
    void contactLensCells()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QString got;
        if (rule == QLatin1String("signed")) got = FormatSigned(text, QStringLiteral("#0.00"));
        else if (rule == QLatin1String("textzero")) got = ZeroTextEmpty(text, QStringLiteral("0.00"));
        else got = FormatNoZero(text, rule);
        QCOMPARE(got, printed);
    }

    void captionCutter()
    {
        QCOMPARE(VisitSlipR3::Cut(QStringLiteral("  眼鏡の使用目的  "), 2), QStringLiteral("眼鏡"));
        QCOMPARE(VisitSlipR3::Cut(QStringLiteral(" ab "), -1), QStringLiteral("ab"));
        QCOMPARE(VisitSlipR3::Cut(QString(), 5), QString());
        QCOMPARE(VisitSlipR3::Cut(QStringLiteral("ｱｲｳｴｵｶｷｸｹ"), 8), QStringLiteral("ｱｲｳｴｵｶｷｸ"));
    }
};

QTEST_GUILESS_MAIN(tst_VisitSlipForms)
#include "tst_visitslip_forms.moc"
