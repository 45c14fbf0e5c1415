/*
 * Tests an edit box whose mask fixes the literals and leaves digit positions, shown as underscores
 * while blank. Each test builds a Box, sets a mask and then fills the field by code, by typed keys
 * or by an input-method commit. Text gives the whole shape with literals and blanks, ClipText only
 * what was entered. Keys go through a FormDriver, after the box has the focus and the caret is
 * placed.
 */
#include "MaskEdit.h"

#include "FormDriver.h"
#include "ScriptedMessageService.h"

#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>

using InputFieldCtl::InnerEditOwner;
using InputFieldCtl::MaskEdit;

namespace {
// An owner that lets every key through.
struct PassOwner : InnerEditOwner {
    // The key codes and the committed text come by reference; the empty bodies leave them
    // unchanged, so the mask alone decides what is taken.
    void innerKeyDown(int&, int) override {}
    void innerKeyPress(int&) override {}
    void innerKeyUp(int&, int) override {}
    void innerImeCommit(QString&) override {}
};

// Members are destroyed in reverse order of declaration: msgs first, then form, which deletes box
// as its child, and owner last.
struct Box {
    PassOwner owner;  // outlives the box, which reports its last focus loss
    QWidget form;
    MaskEdit* box;
    Platform::ScriptedMessageService msgs;
    Box()
    {
        auto* lay = new QVBoxLayout(&form);
        box = new MaskEdit(&owner, &form);
        box->setObjectName(QStringLiteral("msk"));
        lay->addWidget(box);
    }
};
} // namespace

class MaskEditTest : public QObject {
    Q_OBJECT
private slots:
    void promptsAndClipText_data();
    void promptsAndClipText();
    void typingOverwritesDigitPositions();
    void refusedInputIsReported();
    void backspaceAndDelete();
    void maskOnAndOffKeepsTheDigits();
    void inputMethodDigits();
};

void MaskEditTest::promptsAndClipText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clip");
    QTest::newRow("empty box") << "##/##/##" << "" << "__/__/__" << "";
    QTest::newRow("digits fill in order") << "##/##/##" << "5501" << "55/01/__" << "5501";
    // Text already in the mask's shape is taken place by place, blanks included. ClipText drops
    // the blanks, so 1234 no longer tells where they stood.
    QTest::newRow("shaped text keeps positions") << "##年##月##日" << "12年_3月_4日" << "12年_3月_4日" << "1234";
    QTest::newRow("formatted date") << "##-##-##" << "55-01-02" << "55-01-02" << "550102";
    QTest::newRow("no mask") << "" << "abc" << "abc" << "abc";
}

void MaskEditTest::promptsAndClipText()
{
    QFETCH(QString, mask);
    QFETCH(QString, set);
    QFETCH(QString, text);
    QFETCH(QString, clip);
    Box b;
    b.box->setMask(mask);
    b.box->setMaskedText(set);
    QCOMPARE(b.box->Text(), text);
    QCOMPARE(b.box->ClipText(), clip);
}

void MaskEditTest::typingOverwritesDigitPositions()
{
    Box b;
    b.box->setMask(QStringLiteral("##/##/##"));
    Platform::Testing::FormDriver d(&b.form);
    b.box->setFocus();
    b.box->setCursorPosition(0);
    d.type(QStringLiteral("55/0102"));   // a literal typed where it stands moves past it
    QCOMPARE(b.box->Text(), QStringLiteral("55/01/02"));
    b.box->setCursorPosition(3);
    // The 1 replaces the 0 at position 3 and the caret moves to 4; the digits behind it are not
    // pushed along.
    d.type(QStringLiteral("1"));
    QCOMPARE(b.box->Text(), QStringLiteral("55/11/02"));
    QCOMPARE(b.box->cursorPosition(), 4);
}

void MaskEditTest::refusedInputIsReported()
{
    Box b;
    b.box->setMask(QStringLiteral("##/##/##"));
    QList<int> positions;
    connect(b.box, &MaskEdit::ValidationError, [&](QString&, int& pos) { positions << pos; });
    Platform::Testing::FormDriver d(&b.form);
    b.box->setFocus();
    b.box->setCursorPosition(0);
    d.type(QStringLiteral("a"));
    // The refused a left the caret at 0, so the 1 lands in the first place and six digits fill the
    // mask.
    d.type(QStringLiteral("123456"));
    d.type(QStringLiteral("7"));          // no position left
    QCOMPARE(b.box->Text(), QStringLiteral("12/34/56"));
    QCOMPARE(positions.size(), 2);
    QCOMPARE(positions.first(), 0);
    QCOMPARE(b.msgs.Beeps(), 2);
}

void MaskEditTest::backspaceAndDelete()
{
    Box b;
    b.box->setMask(QStringLiteral("##/##/##"));
    b.box->setMaskedText(QStringLiteral("550102"));
    Platform::Testing::FormDriver d(&b.form);
    b.box->setFocus();
    b.box->setCursorPosition(3);          // after the slash: Backspace clears the 5 before it
    d.key(Qt::Key_Backspace);
    QCOMPARE(b.box->Text(), QStringLiteral("5_/01/02"));
    b.box->setCursorPosition(2);          // on the slash: Delete clears the next digit
    d.key(Qt::Key_Delete);
    QCOMPARE(b.box->Text(), QStringLiteral("5_/_1/02"));
    // Deleting a selection blanks its digit positions; the text keeps its eight characters.
    b.box->setSelection(6, 2);
    d.key(Qt::Key_Delete);
    QCOMPARE(b.box->Text(), QStringLiteral("5_/_1/__"));
    QCOMPARE(b.box->ClipText(), QStringLiteral("51"));
}

void MaskEditTest::maskOnAndOffKeepsTheDigits()
{
    Box b;
    b.box->setMask(QStringLiteral("##/##/##"));
    b.box->setMaskedText(QStringLiteral("5501"));
    // A new mask lays out the entered digits again, not the old text, so the slashes do not get in
    // the way.
    b.box->setMask(QStringLiteral("##年##月##日"));
    QCOMPARE(b.box->Text(), QStringLiteral("55年01月__日"));
    // Without a mask only the digits remain; blanks and literals are gone.
    b.box->setMask(QString());
    QCOMPARE(b.box->Text(), QStringLiteral("5501"));
}

void MaskEditTest::inputMethodDigits()
{
    Box b;
    b.box->setMask(QStringLiteral("##/##/##"));
    Platform::Testing::FormDriver d(&b.form);
    b.box->setFocus();
    b.box->setCursorPosition(0);
    // A commit passes the mask as typing does: after 55 it steps over the slash, and the last two
    // positions stay blank.
    d.commit(QStringLiteral("5501"));
    QCOMPARE(b.box->Text(), QStringLiteral("55/01/__"));
}

QTEST_MAIN(MaskEditTest)
#include "tst_maskedit.moc"
