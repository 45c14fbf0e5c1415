// The hearing-aid history window with a record, an audiogram and purchase
// lines on a 1024 x 768 screen, for a look, in the mode given.
#include "CustStoreC1.h"
#include "HearingLogC1.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QApplication>
#include <QTimer>

// Builds one customer in memory with a hearing-aid record, its audiogram and a sale, opens the
// history window on it and runs the event loop until a timer quits. The test settings come before
// the customer, because a customer object cannot be made unless its parameters can be read.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Platform::ScriptedMessageService msgs;
    auto* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000009"), QStringLiteral("1"));
    CustStoreLib::CustStoreC1 c;
    c.setUNIQUE_KEY(QStringLiteral("9001"));
    c.setSTORE_CD(QStringLiteral("001"));
    const auto r = c.HOCHO()->Add(QStringLiteral("001"), QStringLiteral("9001"), 1, QStringLiteral("2026/11/20"),
                                  QStringLiteral("0010000000123"), 2, 1, QStringLiteral("1234"), QStringLiteral("12"),
                                  {}, QStringLiteral("2345"), QStringLiteral("001"), QStringLiteral("R-10025"),
                                  QStringLiteral("L-10026"), QStringLiteral("K-0001"), QStringLiteral("2029/11/19"),
                                  QStringLiteral("電池は毎月交換"), QStringLiteral("静かな部屋で測定"),
                                  QStringLiteral("次回は三か月後に調整"));
    // Each list has 11 entries, one per frequency column from 125 to 8K. The values are multiples
    // of 5, "*" or empty, which AudioCheck accepts.
    const QStringList kidoR = {"10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "60"};
    const QStringList kodoR = {"5", "10", "15", "20", "25", "30", "35", "40", "45", "*", ""};
    const QStringList kidoL = {"15", "20", "25", "30", "35", "40", "45", "50", "55", "60", "65"};
    const QStringList kodoL = {"10", "15", "20", "25", "30", "35", "40", "45", "50", "*", ""};
    // Both air rows go in before both bone rows, right ear first in each pair.
    r->AUDIOGRAM()->Add(QStringLiteral("1"), kidoR, kidoL, kodoR, kodoL);
    c.setHochoCurrentPage(1);
    // Kind 4 is hearing aids, and the 1 after it is the history number that ties this sale to the
    // record above.
    auto sale = c.URIAGE_HOCHO()->Add(QStringLiteral("001"), QStringLiteral("9001"), 4, 1, QStringLiteral("2026/11/20"));
    // The amount is given, not computed here: 2 x 120000 = 240000.
    sale->URIAGE()->Add("005", "補聴器 耳かけ型", "4000000000015", "2", "120000", "240000", "", "", 0);
    sale->URIAGE()->Add("006", "空気電池 PR41", "4000000000022", "6", "300", "1800", "", "", 0);

    HearingLogLib::HearingLogC1 entry;
    // The entry works on this same object through a pointer, so the customer is declared first and
    // outlives it.
    entry.setObj_CUST(&c);
    entry.setKanaNM(QStringLiteral("ﾎﾁｮｳ ﾀﾛｳ"));
    entry.setKanjiNM(QStringLiteral("補聴 太郎"));
    // Arguments: how long it stays (ms), the mode (1 revisit unless given).
    entry.ShowHocho(argc > 2 ? qint16(QString::fromLatin1(argv[2]).toInt()) : qint16(1));
    // Called directly to end the input lock at once.
    entry.window()->Timer1_Timer();
    // An argument that is not a number converts to 0, which quits as soon as the event loop runs.
    QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000, &app, &QApplication::quit);
    return app.exec();
}
