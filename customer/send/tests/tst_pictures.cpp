// The picture copy: only the system's own picture names, only between the
// two picture folders, and a share that is not there is a failure.
#include "CustSendC3.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using CustSendLib::CustSendC3;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_CustSendPictures : public QObject {
    Q_OBJECT
private slots:
    void onlyThePictureNamesOfTheSystemAreAccepted_data();
    void onlyThePictureNamesOfTheSystemAreAccepted();
    void copiesIntoTheMonthFolderAndNeverReplacesAPicture();
    void aShareThatIsNotThereIsAFailure();
};

void tst_CustSendPictures::onlyThePictureNamesOfTheSystemAreAccepted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("key and history") << "1234_001" << true;
    QTest::newRow("month folder") << "202401\\1234_001" << true;
    QTest::newRow("month folder, slash") << "202401/1234_001" << true;
    QTest::newRow("with extension") << "1234_001.JPG" << false;
    QTest::newRow("free name") << "C1.jpg" << false;
    QTest::newRow("parent folder") << "..\\..\\etc\\1234_001" << false;
    QTest::newRow("parent in month") << "202401\\..\\1234_001" << false;
    QTest::newRow("absolute") << "/etc/1234_001" << false;
    QTest::newRow("two folders") << "2024\\01\\1234_001" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank around") << " 1234_001" << false;
}

void tst_CustSendPictures::onlyThePictureNamesOfTheSystemAreAccepted()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(CustSendC3::IsPictureName(name), accepted);

    // A refused name copies nothing and says so.
    QTemporaryDir dir;
    ShopTest::TestSettings settings{QString()};
    settings.set(QStringLiteral("ProductRoot"), dir.filePath(QStringLiteral("shop")));
    settings.set(QStringLiteral("JPGShare"), dir.filePath(QStringLiteral("share")));
    QDir().mkpath(dir.filePath(QStringLiteral("shop/Dat/JPG")));
    QDir().mkpath(dir.filePath(QStringLiteral("share")));
    Platform::ScriptedMessageService msgs;
    CustSendC3 c3;
    const long rc = c3.FileSend(name);
    if (accepted) {
        QCOMPARE(rc, 1L);   // no such picture at the shop
        QCOMPARE(msgs.Count(), 0);
    } else {
        QCOMPARE(rc, -1L);
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11035")});
    }
}

void tst_CustSendPictures::copiesIntoTheMonthFolderAndNeverReplacesAPicture()
{
    QTemporaryDir dir;
    ShopTest::TestSettings settings{QString()};
    settings.set(QStringLiteral("ProductRoot"), dir.filePath(QStringLiteral("shop")));
    settings.set(QStringLiteral("JPGShare"), dir.filePath(QStringLiteral("share")));
    QDir().mkpath(dir.filePath(QStringLiteral("share")));
    write(dir.filePath(QStringLiteral("shop/Dat/JPG/202401/77_001.JPG")), "new");
    Platform::ScriptedMessageService msgs;
    CustSendC3 c3;

    QCOMPARE(c3.FileSend(QStringLiteral("202401\\77_001")), 0L);
    QCOMPARE(read(dir.filePath(QStringLiteral("share/202401/77_001.JPG"))), QByteArray("new"));

    write(dir.filePath(QStringLiteral("share/202401/77_002.JPG")), "head office");
    write(dir.filePath(QStringLiteral("shop/Dat/JPG/202401/77_002.JPG")), "shop");
    QCOMPARE(c3.FileSend(QStringLiteral("202401\\77_002")), 0L);
    QCOMPARE(read(dir.filePath(QStringLiteral("share/202401/77_002.JPG"))), QByteArray("head office"));

    QCOMPARE(c3.FileRecv(QStringLiteral("88_001")), 1L);
    write(dir.filePath(QStringLiteral("share/88_001.JPG")), "x");
    QCOMPARE(c3.FileRecv(QStringLiteral("88_001")), 0L);
    QCOMPARE(read(dir.filePath(QStringLiteral("shop/Dat/JPG/88_001.JPG"))), QByteArray("x"));
    QCOMPARE(msgs.Count(), 0);
}

void tst_CustSendPictures::aShareThatIsNotThereIsAFailure()
{
    QTemporaryDir dir;
    ShopTest::TestSettings settings{QString()};
    settings.set(QStringLiteral("ProductRoot"), dir.filePath(QStringLiteral("shop")));
    write(dir.filePath(QStringLiteral("shop/Dat/JPG/77_001.JPG")), "p");
    Platform::ScriptedMessageService msgs;
    {
        CustSendC3 c3;   // no share named
        QCOMPARE(c3.FileSend(QStringLiteral("77_001")), -1L);
        QCOMPARE(c3.FileRecv(QStringLiteral("77_001")), -1L);
    }
    settings.set(QStringLiteral("JPGShare"), dir.filePath(QStringLiteral("not-mounted")));
    {
        CustSendC3 c3;
        QCOMPARE(c3.FileSend(QStringLiteral("77_001")), -1L);
    }
    QCOMPARE(msgs.Codes(), QStringList(3, QStringLiteral("11035")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("not-mounted"))));
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("77_001.JPG"))));
}

QTEST_GUILESS_MAIN(tst_CustSendPictures)
#include "tst_pictures.moc"
