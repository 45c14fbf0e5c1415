// The texts of a row decoded into one shared block read as QString::fromUtf8
// reads each one, well-formed or not.

#include "Backend.h"

#include <QtTest>

using namespace Ado::Internal;

class TestRowTexts : public QObject {
    Q_OBJECT

private slots:
    void readAsFromUtf8()
    {
        const QList<QByteArray> texts = {
            "plain", "", "値1 O'Neil 2", "ｶﾅ かな 漢字", "\xF0\x9F\x98\x80 four bytes", "\xC3\xA9t\xC3\xA9",
            // Ill-formed: a lone continuation byte, a cut sequence, an
            // overlong form, an encoded surrogate, a sequence cut at the end.
            "a\x80z", "\xE6\x97z", "\xC0\xAF", "\xED\xA0\x80x", "end\xE6\x97",
            // Longer than a block, and enough to fill several.
            QByteArray(300, 'L'), QByteArray(200, 'M'), QByteArray(90, 'N'), "after",
        };
        qsizetype bytes = 0;
        for (const QByteArray& t : texts)
            bytes += t.size();
        RowTexts block;
        block.reserve(bytes, texts.size());
        QList<QString> made;
        for (const QByteArray& t : texts)
            made.append(block.add(t.constData(), t.size()));
        block.reserve(0, 0);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(made.at(i), QString::fromUtf8(texts.at(i)));
            QCOMPARE(made.at(i).utf16()[made.at(i).size()], u'\0');
        }
        // One changed alone, the others as they were.
        made[0] += QStringLiteral(" and more than the block held after it");
        QCOMPARE(made.at(0), QStringLiteral("plain and more than the block held after it"));
        QCOMPARE(made.at(2), QString::fromUtf8(texts.at(2)));
    }
};

QTEST_APPLESS_MAIN(TestRowTexts)
#include "tst_rowtexts.moc"
