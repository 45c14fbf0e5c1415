// The printed forms of the visit slips and the tolerant conversions behind
// them, case by case as the slips print them.

#include "VisitSlipH1.h"
#include "VisitSlipR1.h"
#include "VisitSlipR2.h"
#include "VisitSlipR3.h"

#include "Report.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace VisitSlipLib;
namespace R = Platform::Reports;

namespace {

// A report's controls counted by kind as the layouts count them: a mask is
// the engine's opaque rectangle.
QString countLine(const R::Report& r)
{
    // Each control adds to total, but a kind not named in the switch adds nowhere else. The kind
    // counts therefore add up to the total only while a layout uses no other kind. For VisitSlipR1
    // they do: 282 + 2 + 110 + 3 + 1 + 1 = 399.
    int total = 0, fields = 0, labels = 0, lines = 0, boxes = 0, barcodes = 0, subreports = 0, visible = 0;
    for (const R::Section* s : r.Sections())
        for (const auto& c : s->Controls()) {
            ++total;
            // This is the control's own flag; whether its section is shown plays no part in the
            // count.
            if (c->Visible) ++visible;
            switch (c->Kind()) {
            case R::ControlKind::Field: ++fields; break;
            case R::ControlKind::Label: ++labels; break;
            case R::ControlKind::Line: ++lines; break;
            case R::ControlKind::Shape:
            case R::ControlKind::Mask: ++boxes; break;
            case R::ControlKind::Barcode: ++barcodes; break;
            case R::ControlKind::SubReport: ++subreports; break;
            default: break;
            }
        }
    // The finished sentence is compared as one string with the rows of layoutCounts_data, so its
    // wording, punctuation and the order of the counts must change in both places together.
    return QStringLiteral("%1: %2 fields, %3 labels, %4 lines, %5 rectangles, %6 barcode, %7 subreport; %8 visible")
        .arg(total).arg(fields).arg(labels).arg(lines).arg(boxes).arg(barcodes).arg(subreports).arg(visible);
}

// "kind left,top,width,height shown|hidden", a line as its two ends.
QString placeOf(const R::Control& c)
{
    return QStringLiteral("%1 %2,%3,%4,%5 %6")
        .arg(R::KindName(c.Kind()))
        .arg(c.Left).arg(c.Top)
        .arg(c.Kind() == R::ControlKind::Line ? c.Left + c.Width : c.Width)
        .arg(c.Kind() == R::ControlKind::Line ? c.Top + c.Height : c.Height)
        .arg(c.Visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
}

// Builds a fresh layout at each call and hands it to the caller, so no test sees changes made by
// another. A name other than the three compared here yields VisitSlipR1; a further layout needs
// its own line before any data row can name it.
std::unique_ptr<R::Report> slipLayout(const QString& name)
{
    if (name == QLatin1String("VisitSlipR4")) return std::make_unique<VisitSlipR4>();
    if (name == QLatin1String("VisitSlipR2")) return std::make_unique<VisitSlipR2>();
    if (name == QLatin1String("VisitSlipR5")) return std::make_unique<VisitSlipR5>();
    return std::make_unique<VisitSlipR1>();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name ending in
// _data, once per row; a slot without such a partner runs once. QFETCH finds a column by its name
// and type, so a column renamed or retyped in the data slot must be changed in the test as well.
class tst_VisitSlipForms : public QObject {
    Q_OBJECT

private slots:
    void layoutCounts_data();
    void layoutCounts();
    void namedControls_data();
    void namedControls();
    void companySlipCarriesTheStandardPage();
    void createdSlipHoldsTheBarcodeZero_data();
    void createdSlipHoldsTheBarcodeZero();
    // Each row sends one value through four conversions, so the columns show where they part. The
    // streamed values must have exactly the column's type, which is why the 64-bit expectations
    // are wrapped in qint64 and the doubles are written with a point or exponent.
    void conversions_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<qint64>("asLong");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<QString>("asText");
        // A null value counts as zero in the numeric conversions and as an empty text. QString
        // compares null and empty as equal, so the text column does not tell these two apart.
        QTest::newRow("null") << QVariant() << 0 << qint64(0) << 0.0 << QString();
        QTest::newRow("text 12") << QVariant(QStringLiteral("12")) << 12 << qint64(12) << 12.0 << QStringLiteral("12");
        QTest::newRow("text 12 in blanks") << QVariant(QStringLiteral(" 12 ")) << 12 << qint64(12) << 12.0 << QStringLiteral(" 12 ");
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 0 << qint64(0) << 0.0 << QStringLiteral("abc");
        // 40000 lies above 32767, the largest signed 16-bit number. The shorter conversion then
        // gives 0, neither a wrapped nor a clamped value, while the longer one still holds the
        // number.
        QTest::newRow("40000") << QVariant(QStringLiteral("40000")) << 0 << qint64(40000) << 40000.0 << QStringLiteral("40000");
        // 3000000000 passes 2147483647 too, so both integer conversions fall back to 0 and only
        // the double keeps the value.
        QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("3000000000")) << 0 << qint64(0) << 3e9 << QStringLiteral("3000000000");
        // Halves go to the even neighbour. The rows work together: rounding halves up would turn
        // 2.5 into 3, and cutting off the fraction would turn 3.5 into 3, so neither rule could
        // pass both this row and the next.
        QTest::newRow("2.5 to even") << QVariant(2.5) << 2 << qint64(2) << 2.5 << QStringLiteral("2.5");
        QTest::newRow("3.5 to even") << QVariant(3.5) << 4 << qint64(4) << 3.5 << QStringLiteral("3.5");
        QTest::newRow("-2.5 to even") << QVariant(-2.5) << -2 << qint64(-2) << -2.5 << QStringLiteral("-2.5");
        // True counts as -1 and prints as "True", the Visual Basic convention. QVariant's own
        // conversions would give 1 and "true", so they cannot stand in here.
        QTest::newRow("true") << QVariant(true) << -1 << qint64(-1) << -1.0 << QStringLiteral("True");
        // The numeric conversions ignore blanks around the number, but the text conversion returns
        // them untouched. The integers round 1.25 to 1.
        QTest::newRow("1.25 in blanks") << QVariant(QStringLiteral(" 1.25 ")) << 1 << qint64(1) << 1.25 << QStringLiteral(" 1.25 ");
        // The text must be a number as a whole: the leading "1.2" is not picked out, and the
        // result is 0.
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
        // The casts bring the results to the column types, so that QCOMPARE sees the same type on
        // both sides whatever integer types the conversions return.
        QCOMPARE(int(puf_Int(value)), asInt);
        QCOMPARE(qint64(puf_Lng(value)), asLong);
        // For doubles QCOMPARE allows a small relative difference, not strict equality of the
        // bits.
        QCOMPARE(puf_Dbl(value), asDouble);
        QCOMPARE(puf_Str(value), asText);
    }

    // The test for zero works on the trimmed text and not on the value: " 0 " becomes empty, but
    // "00" and "0.0" are printed as they came although they also equal zero.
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

    // The length is in bytes of a Japanese double-byte encoding, not in characters: a half-width
    // kana takes 1 and a full-width one 2, so "abあ" gives 1 + 1 + 2 = 4. UTF-8 would need 3 bytes
    // for either kana. The L suffix matches the long result.
    void byteLength()
    {
        QCOMPARE(puf_AnsiLenB(QString()), 0L);
        QCOMPARE(puf_AnsiLenB(QStringLiteral("ｱ")), 1L);
        QCOMPARE(puf_AnsiLenB(QStringLiteral("あ")), 2L);
        QCOMPARE(puf_AnsiLenB(QStringLiteral("abあ")), 4L);
    }

    // Writes a small settings file into a temporary directory, which is deleted with dir at the
    // end of the test, and reads it back key by key.
    void placementFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Nprinter.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each key stands for one case: a plain value, a key with nothing after the equals sign, a
        // value in quotes, and a value of 200 characters.
        f.write("[START_POS]\nTOP=250\nLEFT=\nDevice=\"Slip Printer\"\nLONG=" + QByteArray(200, 'x') + "\n");
        // Closing flushes the buffered bytes to disk; without it the lookups below, which open the
        // file by its path, could find it empty.
        f.close();
        const QString s = QStringLiteral("START_POS");
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("TOP"), QStringLiteral("0")), QStringLiteral("250"));
        // Keys are matched without regard to case.
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("top"), QStringLiteral("0")), QStringLiteral("250"));
        // A key that is present but has no value yields the default, just as an absent key does.
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("LEFT"), QStringLiteral("0")), QStringLiteral("0"));
        // The enclosing quotes are taken off, while the blank inside the value stays.
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("Device"), {}), QStringLiteral("Slip Printer"));
        // Long values are cut: of the 200 characters written, 127 come back.
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("LONG"), {}).size(), 127);
        QCOMPARE(puf_GetIniString(path, s, QStringLiteral("NONE"), QStringLiteral("d")), QStringLiteral("d"));
        // A file that does not exist is no error for the caller, who simply receives the default.
        QCOMPARE(puf_GetIniString(dir.filePath(QStringLiteral("missing.ini")), s, QStringLiteral("TOP"), QStringLiteral("0")),
                 QStringLiteral("0"));
    }

    // Each text is printed in both calendars. The era year counts from the year before the era
    // began: 1980 - 1925 gives Showa 55, and 2003 - 1988 gives Heisei 15. Year, month and day are
    // padded to two digits, with blanks in the era form but none in the western one.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("era");
        QTest::addColumn<QString>("western");
        QTest::newRow("1980/05/12") << QStringLiteral("1980/05/12") << QStringLiteral("昭和 55年 05月 12日") << QStringLiteral("1980年05月12日");
        // 1989 belongs to two eras, so the era must be chosen by the full date and not by the
        // year. 8 January is Heisei 01, while the day before, in the next row, is still Showa 64.
        QTest::newRow("first day of Heisei") << QStringLiteral("1989/01/08") << QStringLiteral("平成 01年 01月 08日") << QStringLiteral("1989年01月08日");
        QTest::newRow("last day of Showa") << QStringLiteral("1989/01/07") << QStringLiteral("昭和 64年 01月 07日") << QStringLiteral("1989年01月07日");
        // The input may already be an era date: Showa 55 is read back as 1980, and the era form
        // gains its blanks.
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

    // The blanks are the space for writing by hand: 6 before the year sign and 4 before each of
    // the month and day signs, so 6 + 1 + 4 + 1 + 4 + 1 = 17 characters. The size check makes a
    // lost blank easier to spot than in the literal.
    void blankDateHasRoomToWrite()
    {
        QCOMPARE(BlankDate(), QStringLiteral("      年    月    日"));
        QCOMPARE(BlankDate().size(), 17);
    }

    // Acuity, naked-eye acuity and tint of the glasses slip: only the text
    // "0" prints empty.
    void zeroTextEmpty_data()
    {
        // The pattern travels with each row because the cells of the slip differ in decimals,
        // while all of them go through the same function.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("printed");
        const QString two = QStringLiteral("0.00");
        QTest::newRow("acuity 0") << QStringLiteral("0") << two << QString();
        QTest::newRow("acuity 1.2") << QStringLiteral("1.2") << two << QStringLiteral("1.20");
        QTest::newRow("acuity 0.05") << QStringLiteral("0.05") << two << QStringLiteral("0.05");
        // "0.0" is not the text "0", so it is formatted like any other number and prints its
        // zeros.
        QTest::newRow("acuity 0.0") << QStringLiteral("0.0") << two << QStringLiteral("0.00");
        QTest::newRow("acuity 1") << QStringLiteral("1") << two << QStringLiteral("1.00");
        QTest::newRow("acuity 0.7") << QStringLiteral("0.7") << two << QStringLiteral("0.70");
        // An empty text stays empty and is not taken for zero, which would print "0.00".
        QTest::newRow("acuity empty") << QString() << two << QString();
        QTest::newRow("tint 0") << QStringLiteral("0") << QStringLiteral("0") << QString();
        QTest::newRow("tint 15") << QStringLiteral("15") << QStringLiteral("0") << QStringLiteral("15");
        // A pattern without decimals rounds to the nearest whole number and does not cut: 2.6
        // prints as 3.
        QTest::newRow("tint 2.6") << QStringLiteral("2.6") << QStringLiteral("0") << QStringLiteral("3");
        QTest::newRow("axis 180") << QStringLiteral("180") << QStringLiteral("###") << QStringLiteral("180");
        QTest::newRow("axis 5") << QStringLiteral("5") << QStringLiteral("###") << QStringLiteral("5");
        QTest::newRow("axis 0") << QStringLiteral("0") << QStringLiteral("###") << QString();
        // This text passes the check for "0" and reaches the pattern, but "###" writes no digit
        // for a zero value, so the cell is empty all the same. With "0.00" the same text prints
        // "0.00", as the addition row below shows.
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
        // The first pass may change the value itself, as with 2.6 printed as 3; the second pass
        // starts from that result and must leave it alone.
        QCOMPARE(ZeroTextEmpty(text, pattern), printed);
        // Printed forms stay as they are when formatted again.
        QCOMPARE(ZeroTextEmpty(printed, pattern), printed);
    }

    // A sphere of zero is printed, not left out. The text "0" gives a plus, a blank and "0.00",
    // while the text "0.00" gives "+0.00" without the blank, so the special form hangs on the text
    // and not on the value. An empty text remains empty.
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

    // Unlike the sphere, a cylinder of "0" prints nothing. Other values carry their sign, the plus
    // included.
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

    // Four codes have a name. 5 and 10 check the neighbours on both sides of the range 6 to 9, and
    // 0 and -1 stand for codes far from it; these give an empty text.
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
        // The rule column chooses the function in contactLensCells: "signed" and "textzero" are
        // keywords, and anything else is handed on as the number pattern itself.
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
        // This formatter blanks by value, so "0.00" prints empty just as "0" does. The keratometry
        // rows below go by the text instead, where "0.0" still prints as "0.00".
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
        // Signed cells use the pattern "#0.00" regardless of the row, since their rule column
        // holds a keyword and no pattern.
        if (rule == QLatin1String("signed")) got = VisitSlipR2::prf_FormatSigned(text, QStringLiteral("#0.00"));
        else if (rule == QLatin1String("textzero")) got = ZeroTextEmpty(text, QStringLiteral("0.00"));
        else got = VisitSlipR2::prf_FormatNoZero(text, rule);
        QCOMPARE(got, printed);
    }

    void captionCutter()
    {
        // Trimming comes before cutting. Cut first, the two leading blanks would use up the length
        // of 2 and nothing of the caption would be left.
        QCOMPARE(VisitSlipR3::Cut(QStringLiteral("  眼鏡の使用目的  "), 2), QStringLiteral("眼鏡"));
        // A length of -1 means no cut: the text is trimmed and returned whole.
        QCOMPARE(VisitSlipR3::Cut(QStringLiteral(" ab "), -1), QStringLiteral("ab"));
        QCOMPARE(VisitSlipR3::Cut(QString(), 5), QString());
        // The length counts characters: of nine half-width kana the first eight remain.
        QCOMPARE(VisitSlipR3::Cut(QStringLiteral("ｱｲｳｴｵｶｷｸｹ"), 8), QStringLiteral("ｱｲｳｴｵｶｷｸ"));
    }
};

// The expected lines hold for the layouts as built, before any data or parameter. The one hidden
// control of VisitSlipR1 is Fld_VISIT_DT, listed as hidden in namedControls_data; VisitSlipR4
// hides 355 - 85 = 270. Adding, removing or hiding a control on either slip means changing its
// line here.
void tst_VisitSlipForms::layoutCounts_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("counted");
    QTest::newRow("VisitSlipR1")
        << "VisitSlipR1" << "399: 282 fields, 2 labels, 110 lines, 3 rectangles, 1 barcode, 1 subreport; 398 visible";
    QTest::newRow("VisitSlipR4")
        << "VisitSlipR4" << "355: 281 fields, 5 labels, 62 lines, 5 rectangles, 1 barcode, 1 subreport; 85 visible";
}

// Every control of the two glasses slips, counted by kind and visibility.
void tst_VisitSlipForms::layoutCounts()
{
    QFETCH(QString, report);
    QFETCH(QString, counted);
    QCOMPARE(countLine(*slipLayout(report)), counted);
}

// The place is written in the format of placeOf, so for lines the last two numbers are the end
// point and not a size.
void tst_VisitSlipForms::namedControls_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place");
    struct Row { const char* report; const char* name; const char* place; };
    const Row rows[] = {
        // The blank write-in fields of the current examination.
        {"VisitSlipR1", "Field273", "field 7785,2385,2025,180 shown"},
        {"VisitSlipR1", "Field274", "field 7785,2655,2025,180 shown"},
        {"VisitSlipR1", "Field280", "field 11220,2760,1890,180 shown"},
        {"VisitSlipR1", "Field281", "field 11235,3000,1875,180 shown"},
        {"VisitSlipR1", "Field283", "field 13215,2295,2295,180 shown"},
        {"VisitSlipR1", "Field284", "field 13215,2535,2295,180 shown"},
        {"VisitSlipR1", "Field285", "field 13785,2760,600,180 shown"},
        {"VisitSlipR1", "Field290", "field 15360,2775,480,180 shown"},
        {"VisitSlipR1", "Fld_VISIT_DT", "field 13485,915,165,240 hidden"},
        {"VisitSlipR1", "SubVisitSlipR3", "subreport 0,6255,16005,4020 shown"},
        // The company's slip: its title empty and white at the section's foot.
        {"VisitSlipR4", "FildTitle", "field 4125,5775,4680,420 shown"},
        {"VisitSlipR4", "bmpMask", "mask 0,1755,9480,1200 shown"},
        {"VisitSlipR4", "Line400", "line 5340,0,5340,930 shown"},
        // The standard page's controls it carries hidden, at their places.
        {"VisitSlipR4", "Field438", "field 10725,90,1290,270 hidden"},
        {"VisitSlipR4", "Field29", "field 12045,600,1410,285 hidden"},
        {"VisitSlipR4", "Field31", "field 12045,1175,1410,285 hidden"},
        {"VisitSlipR4", "Field32", "field 12045,1455,1410,285 hidden"},
        {"VisitSlipR4", "Field41", "field 14190,1215,285,240 hidden"},
        {"VisitSlipR4", "Field43", "field 14895,1215,285,240 hidden"},
        {"VisitSlipR4", "Field45", "field 15465,1215,285,240 hidden"},
        {"VisitSlipR4", "Field439", "field 15465,1470,285,270 hidden"},
        {"VisitSlipR4", "Field441", "field 12045,1740,1410,285 hidden"},
        {"VisitSlipR4", "Fld_CUSTOM_NO", "field 13695,1740,2055,270 hidden"},
        {"VisitSlipR4", "Fld_VISIT_DT", "field 13485,915,165,240 hidden"},
        {"VisitSlipR4", "Lin_X_013", "line 13530,885,15930,885 hidden"},
        {"VisitSlipR4", "Lin_X_014", "line 13530,1140,15930,1140 hidden"},
        {"VisitSlipR4", "Lin_X_015", "line 13530,1425,15930,1425 hidden"},
        {"VisitSlipR4", "Lin_X_016", "line 13530,1710,15930,1710 hidden"},
        {"VisitSlipR4", "Shape12", "shape 30,2025,6750,4140 hidden"},
        {"VisitSlipR4", "Fld_NKIND1", "field 6870,3690,885,180 hidden"},
        {"VisitSlipR4", "Fld_SIGHT_43", "field 1605,5655,420,180 hidden"},
        {"VisitSlipR4", "SubVisitSlipR3", "subreport 0,6255,16005,4020 hidden"},
        // Its amount strip, hidden below the page.
        {"VisitSlipR4", "Field2", "field 75,6075,1035,240 hidden"},
        {"VisitSlipR4", "Field442", "field 1200,6075,600,240 hidden"},
        {"VisitSlipR4", "Field443", "field 3420,6075,420,240 hidden"},
        {"VisitSlipR4", "Field444", "field 5460,6075,420,240 hidden"},
        {"VisitSlipR4", "Fld_CUBS_GL_AMT_SUM", "field 1800,6075,1500,240 hidden"},
        {"VisitSlipR4", "Line382", "line 75,6345,7380,6345 hidden"},
        {"VisitSlipR4", "Line385", "line 1155,6030,1155,6345 hidden"},
        {"VisitSlipR4", "Line386", "line 3375,6030,3375,6345 hidden"},
        {"VisitSlipR4", "Line387", "line 5415,6030,5415,6345 hidden"},
        {"VisitSlipR4", "Line388", "line 7380,6030,7380,6345 hidden"},
    };
    // The report name is part of the row name because some controls, such as Fld_VISIT_DT and
    // SubVisitSlipR3, are listed for both slips, and a failure must tell which one it means.
    for (const Row& r : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(r.report), QLatin1String(r.name))))
            << QString::fromLatin1(r.report) << QString::fromLatin1(r.name) << QString::fromLatin1(r.place);
}

// Checks the place of one control, then the content of two special groups. The prefix "Field2"
// picks the write-in fields Field273 to Field290 of VisitSlipR1; the report has to be compared
// too, because VisitSlipR4 has rows for Field2 and Field29 that are no write-in fields.
void tst_VisitSlipForms::namedControls()
{
    QFETCH(QString, report);
    QFETCH(QString, name);
    QFETCH(QString, place);
    // The report is kept in a local for the whole test, because c is a plain pointer to a control
    // inside it.
    const std::unique_ptr<R::Report> r = slipLayout(report);
    const R::Control* c = r->Find(name);
    // A missing control ends the test here with its name as the message, before the pointer is
    // used.
    QVERIFY2(c, qPrintable(name));
    QCOMPARE(placeOf(*c), place);
    // The write-in fields print blanks only; the company's title prints nothing.
    if (name.startsWith(QLatin1String("Field2")) && report == QLatin1String("VisitSlipR1"))
        QVERIFY(!c->Text.isEmpty() && c->Text.trimmed().isEmpty());
    if (name == QLatin1String("FildTitle")) {
        QCOMPARE(c->Text, QString());
        QCOMPARE(c->ForeColor, QColor(Qt::white));
        QVERIFY(c->Font.Bold);
        QCOMPARE(c->Font.Size, 15.75);
        QCOMPARE(c->Alignment, int(R::AlignCenter));
    }
}

// The company's slip holds every control of the standard page under the
// same name and kind, but those it has not got; the mask comes after every
// control of the previous examination, and only the phone boxes' rule after
// the mask.
void tst_VisitSlipForms::companySlipCarriesTheStandardPage()
{
    // The list is checked in both directions: a standard control outside it must be on the
    // company's slip, and one named in it must not be. Moving a control onto or off the company's
    // slip therefore means editing this set.
    QSet<QString> notCarried;
    for (const char* n : {"Field16", "Field22", "Field25", "Fld_CONNECT_CMT", "Field440", "Fld_EMAIL", "GENGO2",
                          "Lin_X_004", "Lin_X_005", "Lin_X_006", "Lin_X_007", "Lin_X_008", "Lin_X_009", "Lin_Y_006",
                          "Line377", "Line378", "Line379", "Field194", "Field200", "Line285", "Line286", "Shape13"})
        notCarried << QString::fromLatin1(n);
    for (int i : {291, 292, 293, 294, 295, 296, 297, 298}) notCarried << QStringLiteral("Line%1").arg(i);
    // Takes 317 to 373 but leaves out 330 and 351 to 361, which the company's slip does carry.
    // That makes 33 names up to 350 and 12 from 362, 45 in all.
    for (int i = 317; i <= 373; ++i)
        if (i != 330 && (i <= 350 || i >= 362)) notCarried << QStringLiteral("Line%1").arg(i);
    VisitSlipR1 standard;
    VisitSlipR4 company;
    // Collects every difference before comparing, so that the loop does not stop at the first one.
    // Unexpected controls are marked "extra", and absent ones or those of another kind go in by
    // their bare name.
    QStringList missing;
    for (const auto& c : standard.Detail().Controls()) {
        const R::Control* v = company.Find(c->Name());
        if (notCarried.contains(c->Name())) {
            if (v) missing << QStringLiteral("extra ") + c->Name();
        } else if (!v || v->Kind() != c->Kind()) {
            missing << c->Name();
        }
    }
    QCOMPARE(missing, QStringList());
    const auto& order = company.Detail().Controls();
    // Gives the index of a control in the section's list, or -1 for an unknown name, which cannot
    // equal an index near the end of this long list.
    const auto at = [&](const QString& n) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->Name() == n) return int(i);
        return -1;
    };
    // These two checks fix the end of the list: the rule last, the mask directly before it. A
    // control appended to the company's detail section after them breaks both, so new ones must be
    // added ahead of the mask.
    QCOMPARE(at(QStringLiteral("Line400")), int(order.size()) - 1);
    QCOMPARE(at(QStringLiteral("bmpMask")), int(order.size()) - 2);
}

// Covers all four layouts that slipLayout can build, and so the contact-lens slip as well as the
// glasses slips.
void tst_VisitSlipForms::createdSlipHoldsTheBarcodeZero_data()
{
    QTest::addColumn<QString>("report");
    for (const char* r : {"VisitSlipR1", "VisitSlipR4", "VisitSlipR2", "VisitSlipR5"}) QTest::newRow(r) << QString::fromLatin1(r);
}

// A slip just created, before any parameter is set, holds the number 0 as
// its shown barcode and an empty text in its data cells.
void tst_VisitSlipForms::createdSlipHoldsTheBarcodeZero()
{
    QFETCH(QString, report);
    const std::unique_ptr<R::Report> r = slipLayout(report);
    const R::Control* bar = r->Find(QStringLiteral("Fld_INQ_NO"));
    // Stops the test if the layout has no such control, since the next lines use the pointer.
    QVERIFY(bar);
    QVERIFY(bar->Kind() == R::ControlKind::Barcode);
    QCOMPARE(bar->Text, QStringLiteral("0"));
    QVERIFY(bar->Visible);
    // These cells must be empty from construction on, with no placeholder left from the design
    // that could be printed when no data arrives.
    for (const char* cell : {"Fld_KANA_MEI", "Fld_STORE_NM_CD", "Fld_EXAM_DT"})
        QCOMPARE(r->Find(QString::fromLatin1(cell))->Text, QString());
}

// Supplies a main function with a QCoreApplication only, so the layouts must be constructible
// without a GUI application. The moc output has to be included after it because the Q_OBJECT class
// is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_VisitSlipForms)
#include "tst_visitslip_forms.moc"
