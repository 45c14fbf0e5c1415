// The gate of a plain text box: every way text arrives (Ctrl+V,
// Shift+Insert, the edit menu, the middle button, a drop, an input-method
// commit) meets the field's key filter, and a paste follows the field's
// paste rule.

#include "FormDriver.h"
#include "Sjis.h"
#include "TextGate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace InputFieldCtl;
using Platform::Testing::FormDriver;
using By = FormDriver::By;

namespace {

// A screen with two fields and the key filters a screen gives them: digits
// at most four; a text of at most six Shift-JIS bytes.
class Host : public QWidget {
public:
    explicit Host(PasteRule digitsRule)
    {
        auto* l = new QVBoxLayout(this);
        digits = new QLineEdit(this);
        digits->setObjectName(QStringLiteral("txtDigits"));
        bytes = new QLineEdit(this);
        bytes->setObjectName(QStringLiteral("txtBytes"));
        l->addWidget(digits);
        l->addWidget(bytes);
        zip = new QLineEdit(this);
        zip->setObjectName(QStringLiteral("txtZip"));
        zip->setInputMask(QStringLiteral("999-9999;_"));
        l->addWidget(zip);
        digits->installEventFilter(this);
        bytes->installEventFilter(this);
        TextGate::Put(digits, digitsRule);
        TextGate::Put(bytes, PasteRule::asTyped);
        TextGate::Put(zip, PasteRule::each);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (t.isEmpty() || t.at(0).unicode() < 32)
            return false;
        auto* e = static_cast<QLineEdit*>(watched);
        if (e == digits) {
            const bool digit = t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
            return !digit || e->text().size() - e->selectedText().size() >= 4;
        }
        return Common::LenB(e->text()) + Common::LenB(t) - Common::LenB(e->selectedText()) > 6;
    }

    QLineEdit* digits;
    QLineEdit* bytes;
    QLineEdit* zip;  // masked: each character as typed
};

// A multi-line box whose key filter takes at most ten Shift-JIS bytes, a
// line break (Enter) counting one.
class MemoHost : public QWidget {
public:
    MemoHost()
    {
        auto* l = new QVBoxLayout(this);
        memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("txtMemo"));
        l->addWidget(memo);
        memo->installEventFilter(this);
        TextGate::Put(memo, PasteRule::asTyped);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (t.isEmpty() || (t.at(0).unicode() < 32 && t != QLatin1String("\r")))
            return false;
        return Common::LenB(memo->toPlainText()) - Common::LenB(memo->textCursor().selectedText()) +
                   (t == QLatin1String("\r") ? 1 : Common::LenB(t)) >
               10;
    }

    QPlainTextEdit* memo;
};

} // namespace

class tst_TextGate : public QObject {
    Q_OBJECT

private slots:
    void channels_data();
    void channels();
    void refusedPasteKeepsTextAndSelection();
    void readingOfCommit();
    void multiLineBox();
};

void tst_TextGate::channels_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");  // ctrlV, shiftInsert, menu, drop, commit[, middle]

    const int whole = int(PasteRule::whole), nothing = int(PasteRule::nothing);
    const QString d = QStringLiteral("txtDigits"), b = QStringLiteral("txtBytes");
    // Digits: a paste is taken whole or not at all; a commit as typed.
    QTest::newRow("digits fit") << whole << d << "" << "12" << QStringList{"12", "12", "12", "", "12"};
    QTest::newRow("digits and a letter") << whole << d << "" << "12a" << QStringList{"", "", "", "", "12"};
    QTest::newRow("a sign") << whole << d << "" << "-5" << QStringList{"", "", "", "", "5"};
    QTest::newRow("exponent") << whole << d << "" << "1e3" << QStringList{"", "", "", "", "13"};
    QTest::newRow("too long") << whole << d << "" << "123456" << QStringList{"", "", "", "", "1234"};
    QTest::newRow("fills up") << whole << d << "12" << "34" << QStringList{"1234", "1234", "1234", "12", "1234"};
    QTest::newRow("one too many") << whole << d << "12" << "345"
                                  << QStringList{"12", "12", "12", "12", "1234"};
    QTest::newRow("full-width digits") << whole << d << "" << "１２３" << QStringList{"", "", "", "", ""};
    QTest::newRow("line break") << whole << d << "" << "12\n" << QStringList{"", "", "", "", "12"};
    // A field that takes no paste: its keys still rule a commit.
    QTest::newRow("no paste") << nothing << d << "" << "12a" << QStringList{"", "", "", "", "12"};
    QTest::newRow("no paste, digits") << nothing << d << "1" << "23" << QStringList{"1", "1", "1", "1", "123"};
    // A byte-limited text: cut where typing stops.
    QTest::newRow("bytes cut") << whole << b << "" << "abcdefgh"
                               << QStringList{"abcdef", "abcdef", "abcdef", "", "abcdef"};
    QTest::newRow("two-byte cut") << whole << b << "" << "あいうえ"
                                  << QStringList{"あいう", "あいう", "あいう", "", "あいう"};
    QTest::newRow("stops at the first refused") << whole << b << "abcd" << "あbc"
                                                << QStringList{"abcdあ", "abcdあ", "abcdあ", "abcd", "abcdあ"};
    QTest::newRow("stops, later fits") << whole << b << "abcde" << "あb"
                                       << QStringList{"abcde", "abcde", "abcde", "abcde", "abcde"};
    QTest::newRow("first line") << whole << b << "" << "ab\ncd" << QStringList{"ab", "ab", "ab", "", "ab"};
    // A masked field: each character typed in turn, the mask placing the
    // digits and leaving out what it does not take, as typing does. The
    // middle button's click at the right end puts the caret past the
    // mask's blanks, where typing takes nothing.
    const QString z = QStringLiteral("txtZip");
    QTest::newRow("masked digits") << whole << z << "" << "1000001"
                                   << QStringList{"100-0001", "100-0001", "100-0001", "-", "100-0001", "-"};
    QTest::newRow("masked, hyphen and mark") << whole << z << "" << "〒100-0001"
                                             << QStringList{"100-0001", "100-0001", "100-0001", "-", "100-0001", "-"};
    QTest::newRow("masked, full") << whole << z << "5300001" << "1000001"
                                  << QStringList{"530-0001", "530-0001", "530-0001", "530-0001", "530-0001"};
}

void tst_TextGate::channels()
{
    QFETCH(int, rule);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // The middle button pastes as Ctrl+V does.
    for (int c = 0; c < 6; ++c) {
        const By by = c < 5 ? FormDriver::AllWays[c] : By::middle;
        Host host{PasteRule(rule)};
        FormDriver d(&host);
        d.focus(field);
        auto* e = d.child<QLineEdit>(field);
        e->setText(before);
        e->end(false);
        if (before.isEmpty())
            e->home(false);  // an empty mask's end is past its blanks
        d.arrive(text, by);
        QVERIFY2(e->text() == expected.at(c < 5 ? c : expected.size() > 5 ? 5 : 0),
                 qPrintable(QStringLiteral("%1: got \"%2\"").arg(FormDriver::NameOf(by), e->text())));
    }
}

void tst_TextGate::refusedPasteKeepsTextAndSelection()
{
    Host host{PasteRule::whole};
    FormDriver d(&host);
    d.focus(QStringLiteral("txtDigits"));
    host.digits->setText(QStringLiteral("9876"));
    host.digits->setSelection(1, 2);
    d.arrive(QStringLiteral("1a"), By::shiftInsert);
    QCOMPARE(host.digits->text(), QStringLiteral("9876"));
    QCOMPARE(host.digits->selectedText(), QStringLiteral("87"));
    // Accepted: the paste replaces the selection, as the first typed digit would.
    d.arrive(QStringLiteral("12"), By::shiftInsert);
    QCOMPARE(host.digits->text(), QStringLiteral("9126"));
}

void tst_TextGate::readingOfCommit()
{
    Host host{PasteRule::whole};
    FormDriver d(&host);
    d.focus(QStringLiteral("txtBytes"));
    QSignalSpy spy(TextGate::Of(host.bytes), &TextGate::committed);
    // Converted: the reading is the kana before conversion.
    d.compose(QStringLiteral("やまだ"), QStringLiteral("山田"));
    QCOMPARE(host.bytes->text(), QStringLiteral("山田"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("やまだ"));
    // Committed as kana: the commit is its own reading; a blank too.
    d.commit(QStringLiteral("　"));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("　"));
    // Nothing taken (the field is full): no reading.
    d.compose(QStringLiteral("たろう"), QStringLiteral("太郎"));
    QCOMPARE(host.bytes->text(), QStringLiteral("山田　"));
    QCOMPARE(spy.size(), 2);
    // The long vowel mark is kana: it belongs to the reading, typed in the
    // pre-edit or committed as it is.
    host.bytes->clear();
    d.compose(QStringLiteral("らーめん"), QStringLiteral("拉麺"));
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.at(2).at(1).toString(), QStringLiteral("らーめん"));
    host.bytes->clear();
    d.commit(QStringLiteral("ルーシー"));
    QCOMPARE(spy.size(), 4);
    QCOMPARE(spy.at(3).at(1).toString(), QStringLiteral("ルーシー"));
    // Letters typed through the input method have no reading.
    host.bytes->clear();
    d.commit(QStringLiteral("ab"));
    QCOMPARE(spy.size(), 5);
    QCOMPARE(spy.at(4).at(1).toString(), QString());
}

// In a multi-line box a line break arrives as the Enter key (CR LF as one)
// and a tab as the Tab key, which writes it, or moves on in a box where
// Tab changes the focus: there it stops the text, as any other control
// character does and as the byte limit does.
void tst_TextGate::multiLineBox()
{
    struct Case { QString text; QString taken; bool tabMovesOn = false; };  // a drop takes nothing
    const QList<Case> cases = {
        {QStringLiteral("ab\ncd"), QStringLiteral("ab\ncd")},
        {QStringLiteral("ab\r\ncd"), QStringLiteral("ab\ncd")},
        {QStringLiteral("ab\rcd"), QStringLiteral("ab\ncd")},
        {QStringLiteral("ab\tcd"), QStringLiteral("ab\tcd")},
        {QStringLiteral("ab\tcd"), QStringLiteral("ab"), true},
        {QStringLiteral("ab\x1b" "cd"), QStringLiteral("ab")},
        {QStringLiteral("あいうえおか"), QStringLiteral("あいうえお")},
        {QStringLiteral("あいうえ\nお"), QStringLiteral("あいうえ\n")},
        {QStringLiteral("あいうえ\tお"), QStringLiteral("あいうえ\t")},
    };
    for (const Case& c : cases)
        for (const By by : FormDriver::AllWays) {
            MemoHost host;
            host.memo->setTabChangesFocus(c.tabMovesOn);
            FormDriver d(&host);
            d.focus(QStringLiteral("txtMemo"));
            d.arrive(c.text, by);
            const QString expected = by == By::drop ? QString() : c.taken;
            QVERIFY2(host.memo->toPlainText() == expected,
                     qPrintable(QStringLiteral("%1: got \"%2\"").arg(FormDriver::NameOf(by), host.memo->toPlainText())));
        }
    // A paste over a selection replaces it, as the first typed key would.
    MemoHost host;
    FormDriver d(&host);
    d.focus(QStringLiteral("txtMemo"));
    host.memo->setPlainText(QStringLiteral("abcdefghij"));
    QTextCursor cursor = host.memo->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    host.memo->setTextCursor(cursor);
    d.arrive(QStringLiteral("あいうえ"), By::ctrlV);
    QCOMPARE(host.memo->toPlainText(), QStringLiteral("abあいうij"));
}

QTEST_MAIN(tst_TextGate)
#include "tst_textgate.moc"
