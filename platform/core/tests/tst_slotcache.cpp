#include "SlotCache.h"

#include <QString>
#include <QTest>

#include <array>

using Platform::SlotCache;

class SlotCacheTest : public QObject {
    Q_OBJECT

private slots:
    // Entries small enough to sit in the slots, and large ones kept apart:
    // a key is found under its own hash only, a few keys stay while the
    // slots grow, and the cache stays within its slots whatever it meets.
    void keepsFindsAndStaysBounded()
    {
        SlotCache<qint64, QString, 256> small;
        SlotCache<QString, std::array<QString, 8>, 256> large;
        QVERIFY(!small.find(1, 1));
        // A cache that keeps little stays small.
        SlotCache<qint64, QString, 8192> few;
        for (qint64 k = 0; k < 3; ++k)
            few.keep(std::hash<qint64>{}(k), k, QString());
        QVERIFY(few.slotCount() <= 64);
        for (qint64 k = 0; k < 40; ++k) {
            small.keep(std::hash<qint64>{}(k), k, QString::number(k));
            large.keep(std::hash<qint64>{}(k), QString::number(k), {QString::number(-k)});
        }
        for (qint64 k = 0; k < 40; ++k) {
            const size_t h = std::hash<qint64>{}(k);
            QVERIFY(small.find(h, k) && *small.find(h, k) == QString::number(k));
            QVERIFY(large.find(h, QString::number(k)) && large.find(h, QString::number(k))->at(0) == QString::number(-k));
            // Another key under the same hash is not this one.
            QVERIFY(!small.find(h, k + 1000));
        }
        // A key kept again takes its new value.
        small.keep(std::hash<qint64>{}(7), 7, QStringLiteral("seven"));
        QCOMPARE(*small.find(std::hash<qint64>{}(7), 7), QStringLiteral("seven"));

        for (qint64 k = 0; k < 100000; ++k)
            small.keep(std::hash<qint64>{}(k), k, QString());
        QCOMPARE(small.slotCount(), size_t(256));
        // The last key kept is always there.
        QVERIFY(small.find(std::hash<qint64>{}(99999), 99999));

        small.clear();
        QVERIFY(!small.find(std::hash<qint64>{}(99999), 99999));
    }
};

QTEST_APPLESS_MAIN(SlotCacheTest)
#include "tst_slotcache.moc"
