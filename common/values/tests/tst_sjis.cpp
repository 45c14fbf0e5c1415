/*
 * Checks the functions that measure, cut, search, pad and convert text by its Shift-JIS bytes, and
 * the width, kana and case conversions of StrConv. Qt Test pairs a slot with the slot of the same
 * name ending in _data: the data slot declares columns and rows, and the test slot then runs once
 * per row and fetches its values by column name. The other tests work on fixed strings, and no
 * state passes from one test to another.
 */
#include "Kana.h"
#include "Sjis.h"

#include <QTest>

#include <thread>

using namespace Common;

class SjisTest : public QObject {
    Q_OBJECT
private slots:
    void length_data();
    void length();
    void cuts_data();
    void cuts();
    void midAndSearch();
    void bytesRoundTrip();
    void measuringIsCheapAndThreadSafe();
    void widthConversions_data();
    void widthConversions();
    void kanaConversions_data();
    void kanaConversions();
};

void SjisTest::length_data()
{
    // QFETCH in length() looks the columns up by these names and types, so a rename or a changed
    // type has to be made in both places.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ascii") << "abc 123" << 7;
    // A voiced or semi-voiced mark is a character of its own in half-width kana, so ﾄﾞ counts two
    // bytes and the eight characters make eight.
    QTest::newRow("half-width katakana") << "ﾊｰﾄﾞｺﾋﾟｰ" << 8;
    QTest::newRow("kanji") << "山田太郎" << 8;
    QTest::newRow("full-width blank") << "山田　太郎" << 10;
    QTest::newRow("mixed") << "02 ﾊｰﾄﾞｺﾋﾟｰ" << 11;
    QTest::newRow("full-width digits") << "１２３" << 6;
    QTest::newRow("yen sign full width") << "￥" << 2;
    QTest::newRow("numbered circle from the vendor set") << "①" << 2;
    // The count of two holds even though ToSjis writes such a character as a single "?", so LenB
    // matches the converted size only for text that Shift-JIS can hold.
    QTest::newRow("no shift-jis form counts two") << "é" << 2;
    // This character is a surrogate pair, two QChars in the string; the pair counts two bytes
    // together, not two for each half.
    QTest::newRow("outside the bmp counts two") << QString::fromUtf8("\xF0\xA0\xAE\xB7") << 2;
}

void SjisTest::length()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(LenB(text), bytes);
}

void SjisTest::cuts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");

    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    const QString twelveKanji = QStringLiteral("一二三四五六七八九十百千");
    QTest::newRow("30 single-byte cut at 24") << thirty << 24 << thirty.left(24) << thirty.right(24);
    QTest::newRow("12 double-byte fit 24") << twelveKanji << 24 << twelveKanji << twelveKanji;
    // Five bytes hold two kanji and half of a third. LeftB counts from the start and keeps 山田,
    // RightB counts from the end and keeps 太郎; both return four bytes.
    QTest::newRow("cut inside a kanji drops it") << "山田太郎" << 5 << "山田" << "太郎";
    QTest::newRow("cut after a kanji") << "山田太郎" << 4 << "山田" << "太郎";
    QTest::newRow("mixed cut inside") << "aあb" << 2 << "a" << "b";
    QTest::newRow("mixed cut after") << "aあb" << 3 << "aあ" << "あb";
    // The cut goes by bytes and not by what is read as one sound, so LeftB parts ﾀ from its voiced
    // mark.
    QTest::newRow("half-width kana are single") << "ﾔﾏﾀﾞ" << 3 << "ﾔﾏﾀ" << "ﾏﾀﾞ";
    QTest::newRow("zero") << "abc" << 0 << "" << "";
    QTest::newRow("negative") << "abc" << -1 << "" << "";
    QTest::newRow("one byte of a kanji") << "山" << 1 << "" << "";
    // LeftB has one byte left after "a", too few for the pair, and drops it whole; RightB fits it
    // exactly in two.
    QTest::newRow("surrogate pair not split") << QString::fromUtf8("a\xF0\xA0\xAE\xB7") << 2 << "a" << QString::fromUtf8("\xF0\xA0\xAE\xB7");
}

void SjisTest::cuts()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QCOMPARE(LeftB(text, bytes), left);
    QCOMPARE(RightB(text, bytes), right);
    // A cut may come out shorter than asked but not longer. A negative count gives empty text of
    // length 0, hence the lower bound of 0.
    QVERIFY(LenB(LeftB(text, bytes)) <= qMax(bytes, 0));
}

void SjisTest::midAndSearch()
{
    // "ab山田cd": a=1 b=2 山=3-4 田=5-6 c=7 d=8
    const QString text = QStringLiteral("ab山田cd");
    QCOMPARE(MidB(text, 3, 4), QStringLiteral("山田"));
    QCOMPARE(MidB(text, 4, 4), QStringLiteral("田c"));   // starts inside 山: it is left out
    QCOMPARE(MidB(text, 3, 3), QStringLiteral("山"));    // ends inside 田
    // Without a length the rest of the text is taken.
    QCOMPARE(MidB(text, 5), QStringLiteral("田cd"));
    // The text is eight bytes long, so a start at 9 lies past its end and gives empty text.
    QCOMPARE(MidB(text, 9), QString());
    // A start of 0 acts as 1 and uses up none of the length: both bytes asked for are returned.
    QCOMPARE(MidB(text, 0, 2), QStringLiteral("ab"));
    // The result is a 1-based byte position: 田 is the fourth character but starts at byte 5.
    QCOMPARE(InStrB(text, QStringLiteral("田")), 5);
    QCOMPARE(InStrB(text, QStringLiteral("c")), 7);
    // The search starts at byte 8, behind the "c" at 7, and 0 means not found.
    QCOMPARE(InStrB(text, QStringLiteral("c"), 8), 0);
    QCOMPARE(InStrB(text, QStringLiteral("x")), 0);
    QCOMPARE(PadRightB(QStringLiteral("山田"), 6), QStringLiteral("山田  "));
    // 太 would need bytes 5 and 6, so it is dropped and a blank fills byte 5, which keeps the width
    // exact.
    QCOMPARE(PadRightB(QStringLiteral("山田太"), 5), QStringLiteral("山田 "));
}

void SjisTest::bytesRoundTrip()
{
    const QString text = QStringLiteral("ｱｲｳ 山田\\①");
    const QByteArray bytes = ToSjis(text);
    QCOMPARE(bytes.size(), LenB(text));
    QCOMPARE(bytes.left(3), QByteArray("\xB1\xB2\xB3"));
    // QByteArray counts from 0: three kana and a blank take offsets 0 to 3, so 山 starts at 4.
    QCOMPARE(bytes.mid(4, 2), QByteArray("\x8E\x52"));       // 山
    QCOMPARE(FromSjis(bytes), text);
    QVERIFY(IsSjisText(text));
    QVERIFY(!IsSjisText(QStringLiteral("é")));
    QCOMPARE(ToSjis(QStringLiteral("aéb")), QByteArray("a?b"));
    // A lead byte with nothing after it is not a character.
    QCOMPARE(FromSjis(QByteArray("a\x8E")), QStringLiteral("a\uFFFD"));
}

void SjisTest::measuringIsCheapAndThreadSafe()
{
    const QString name = QStringLiteral("山田 太郎 ﾔﾏﾀﾞ ﾀﾛｳ 1234");
    // The kanji take 8 bytes, the half-width kana 7, the digits 4 and the blanks 4.
    QCOMPARE(LenB(name), 23);

    // Conversions on several threads at once keep their own converters.
    std::vector<std::thread> threads;
    // The workers only count mismatches, atomically because they share the counter; the comparison
    // that can fail the test stays on the main thread.
    std::atomic<int> failures = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                if (FromSjis(ToSjis(name)) != name)
                    ++failures;
        });
    // All threads must be joined before the count is read, and destroying a joinable std::thread
    // would end the program.
    for (auto& thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

void SjisTest::widthConversions_data()
{
    QTest::addColumn<QString>("narrow");
    QTest::addColumn<QString>("wide");

    QTest::newRow("ascii") << "Ab1-" << "Ａｂ１－";
    QTest::newRow("blank") << "a b" << "ａ　ｂ";
    QTest::newRow("yen") << "\\100" << "￥１００";
    QTest::newRow("plain kana") << "ｱｲｳｴｵ" << "アイウエオ";
    // Widening merges a kana and its mark into one character, and narrowing splits them again:
    // eight characters become four and return to eight.
    QTest::newRow("voiced kana") << "ｶﾞｷﾞﾀﾞﾊﾞ" << "ガギダバ";
    QTest::newRow("semi-voiced kana") << "ﾊﾟﾋﾟﾎﾟ" << "パピポ";
    QTest::newRow("vu") << "ｳﾞ" << "ヴ";
    QTest::newRow("small kana and long mark") << "ｯｬｰ" << "ッャー";
    QTest::newRow("punctuation") << "｡｢｣､･" << "。「」、・";
    QTest::newRow("caption") << "02 ﾊｰﾄﾞｺﾋﾟｰ" << "０２　ハードコピー";
    QTest::newRow("kanji stays") << "山田" << "山田";
}

// Every row is checked in both directions, so only pairs that convert back without loss belong in
// the table; one-way cases go into kanaConversions_data().
void SjisTest::widthConversions()
{
    QFETCH(QString, narrow);
    QFETCH(QString, wide);
    QCOMPARE(ToWide(narrow), wide);
    QCOMPARE(ToNarrow(wide), narrow);
    QCOMPARE(StrConv(narrow, vbWide), wide);
    QCOMPARE(StrConv(wide, vbNarrow), narrow);
}

void SjisTest::kanaConversions_data()
{
    QTest::addColumn<QString>("text");
    // The flags are combined as int, and the rows cast even a single flag so that its type matches
    // this column.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected");

    QTest::newRow("to katakana") << "やまだ たろう" << int(vbKatakana) << "ヤマダ タロウ";
    QTest::newRow("to hiragana") << "ヤマダ ヴ" << int(vbHiragana) << "やまだ ゔ";
    QTest::newRow("katakana without hiragana stays") << "ヷ" << int(vbHiragana) << "ヷ";
    // Hiragana has no half-width form, so the text passes through katakana: ガッコウ, then ｶﾞｯｺｳ, four
    // characters becoming five. With vbNarrow alone, hiragana stays as it is.
    QTest::newRow("hiragana to half-width katakana") << "がっこう" << int(vbKatakana | vbNarrow) << "ｶﾞｯｺｳ";
    QTest::newRow("half-width to full-width katakana") << "ﾔﾏﾀﾞ" << int(vbWide | vbKatakana) << "ヤマダ";
    QTest::newRow("hiragana to full-width katakana") << "やまだ" << int(vbWide | vbKatakana) << "ヤマダ";
    QTest::newRow("half-width to hiragana") << "ﾔﾏﾀﾞ" << int(vbWide | vbHiragana) << "やまだ";
    QTest::newRow("narrow leaves hiragana") << "やまだ" << int(vbNarrow) << "やまだ";
    QTest::newRow("narrow leaves small ke") << "ヶ" << int(vbNarrow) << "ヶ";
    QTest::newRow("upper case") << "abc" << int(vbUpperCase) << "ABC";
    QTest::newRow("proper case") << "yamada taro" << int(vbProperCase) << "Yamada Taro";
}

void SjisTest::kanaConversions()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QString, expected);
    QCOMPARE(StrConv(text, flags), expected);
}

// The generated main creates no application object, so a test added here cannot rely on one.
QTEST_APPLESS_MAIN(SjisTest)
#include "tst_sjis.moc"
