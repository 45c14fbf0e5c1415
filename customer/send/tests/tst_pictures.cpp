// The picture copy: head office's share named by parameter 2120 on the
// head-office server and found where this machine mounts the shares; every
// name that stays in the picture folders copied, any other (and any link out
// of them) reported and skipped so that the customer goes on; a share that
// is not there is a failure.
#include "CustSendC3.h"
#include "ScriptedMessageService.h"
#include "SysCommon.h"
#include "TestDb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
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

// System parameters as the shop database answers them (Null: not there).
class Parms : public SysCommon::SysCommonC2 {
public:
    explicit Parms(const QString& share) : SysCommon::SysCommonC2(QString()), m_share(share) {}
    int GetSysParm(qint16 number) override
    {
        m_naiyo = number == 2120 ? m_share : QString();
        return m_naiyo.isNull() ? 1 : 0;
    }

private:
    QString m_share;
};

// A shop terminal: its picture folder, head office on the server HQ, the
// shares of every server mounted under "unc", and HQ's share PICT\JPG there.
struct Terminal {
    QTemporaryDir dir;
    ShopTest::TestSettings settings{QString()};
    Platform::ScriptedMessageService msgs;

    Terminal()
    {
        settings.set(QStringLiteral("PictureRoot"), path(QStringLiteral("shop")));
        settings.set(QStringLiteral("ShareRoot"), path(QStringLiteral("unc")));
        settings.set(QStringLiteral("DBPARMS"), QStringLiteral("Provider=PostgreSQL;host=HQ dbname=honbu user=clerk"));
        QDir().mkpath(share());
    }
    QString path(const QString& sub) const { return dir.filePath(sub); }
    QString shop(const QString& rel = {}) const { return path(QStringLiteral("shop/Dat/JPG/") + rel); }
    QString share(const QString& rel = {}) const { return path(QStringLiteral("unc/HQ/PICT/JPG/") + rel); }
    std::unique_ptr<CustSendC3> exchange(const QString& parm2120 = QStringLiteral("PICT\\JPG\\"))
    {
        Parms parms(parm2120);
        return std::make_unique<CustSendC3>(parms);
    }
};

} // namespace

class tst_CustSendPictures : public QObject {
    Q_OBJECT
private slots:
    void theShareIsNamedByTheParameterOnTheHeadOfficeServer_data();
    void theShareIsNamedByTheParameterOnTheHeadOfficeServer();
    void onlyANameThatLeavesThePictureFolderIsRefused_data();
    void onlyANameThatLeavesThePictureFolderIsRefused();
    void copiesIntoTheFolderOfTheNameAndNeverReplacesAPicture();
    void onlyTheFirstFolderOfTheNameIsMade_data();
    void somethingElseInThePlaceOfAPictureOrItsFolder_data();
    void somethingElseInThePlaceOfAPictureOrItsFolder();
    void onlyTheFirstFolderOfTheNameIsMade();
    void aLinkOutOfThePictureFolderIsNeverFollowed();
    void aShareThatIsNotThereIsAFailure();
};

void tst_CustSendPictures::theShareIsNamedByTheParameterOnTheHeadOfficeServer_data()
{
    QTest::addColumn<QString>("dbparms");
    QTest::addColumn<QString>("parm2120");   // Null: not there
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("mounted");    // below the mount root; empty: no folder
    const QString hq = QStringLiteral("Provider=PostgreSQL;host=HQ dbname=honbu");
    QTest::newRow("no leading, one trailing separator")
        << hq << "share\\JPG\\" << "\\\\HQ\\share\\JPG" << "HQ/share/JPG";
    QTest::newRow("leading separator") << hq << "\\share" << "\\\\HQ\\share" << "HQ/share";
    QTest::newRow("ADO spelling of the server")
        << "Provider=PostgreSQL;Data Source=HONBU;Initial Catalog=honbu" << "PICT" << "\\\\HONBU\\PICT" << "HONBU/PICT";
    QTest::newRow("no parameter") << hq << QString() << "" << "";
    QTest::newRow("a share that would leave the mount root") << hq << "..\\..\\etc" << "\\\\HQ\\..\\..\\etc" << "";
}

void tst_CustSendPictures::theShareIsNamedByTheParameterOnTheHeadOfficeServer()
{
    QFETCH(QString, dbparms);
    QFETCH(QString, parm2120);
    QFETCH(QString, remote);
    QFETCH(QString, mounted);
    Terminal t;
    t.settings.set(QStringLiteral("DBPARMS"), dbparms);
    if (!mounted.isEmpty())
        QDir().mkpath(t.path(QStringLiteral("unc/") + mounted));
    QDir().mkpath(t.path(QStringLiteral("etc")));
    const auto c3 = t.exchange(parm2120);
    QCOMPARE(c3->RemoteName(), remote);
    QCOMPARE(c3->HonbuFolder(), mounted.isEmpty() ? QString() : t.path(QStringLiteral("unc/") + mounted + QLatin1Char('/')));
    QCOMPARE(c3->ShopFolder(), t.shop());
    QCOMPARE(t.msgs.Count(), 0);

    // The same share without a mount root, or not mounted: no folder, no
    // message.
    if (!mounted.isEmpty()) {
        t.settings.remove(QStringLiteral("ShareRoot"));
        QCOMPARE(t.exchange(parm2120)->HonbuFolder(), QString());
        t.settings.set(QStringLiteral("ShareRoot"), t.path(QStringLiteral("unc")));
        QDir(t.path(QStringLiteral("unc"))).removeRecursively();
        QCOMPARE(t.exchange(parm2120)->HonbuFolder(), QString());
        QCOMPARE(t.msgs.Count(), 0);
    }
}

void tst_CustSendPictures::onlyANameThatLeavesThePictureFolderIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("key and history") << "1234_001" << true;
    QTest::newRow("month folder") << "202401\\1234_001" << true;
    QTest::newRow("month folder, slash") << "202401/1234_001" << true;
    QTest::newRow("store folder") << "001\\1234_001" << true;
    QTest::newRow("two folders") << "2024\\01\\1234_001" << true;
    QTest::newRow("with extension") << "1234_001.JPG" << true;
    QTest::newRow("free name") << "C1.jpg" << true;
    QTest::newRow("blank around") << " 1234_001" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("parent folder") << "..\\..\\etc\\1234_001" << false;
    QTest::newRow("parent in month") << "202401\\..\\..\\1234_001" << false;
    QTest::newRow("parent alone") << ".." << false;
    QTest::newRow("absolute") << "/etc/1234_001" << false;
    QTest::newRow("root of the drive") << "\\1234_001" << false;
    QTest::newRow("drive") << "C:\\1234_001" << false;
    QTest::newRow("trailing newline") << "1234_001\n" << false;
    QTest::newRow("line break in the folder") << "2024\n01\\1234_001" << false;
    QTest::newRow("tab") << "1234\t001" << false;
    QTest::newRow("nul") << QStringLiteral("1234_001") + QChar(0) << false;
}

void tst_CustSendPictures::onlyANameThatLeavesThePictureFolderIsRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(CustSendC3::IsPictureName(name), accepted);

    // An accepted name is copied; a refused one is reported and answered
    // as missing, so that the customer goes on without its picture.
    Terminal t;
    const QString rel = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".JPG");
    if (accepted)
        write(t.shop(rel), "p");
    write(t.shop(QStringLiteral("1234_001.JPG")), "p");
    // Head office keeps the folders below the first one of a name; only
    // that first one is made by the copy.
    if (accepted && rel.count(QLatin1Char('/')) > 1)
        QDir().mkpath(QFileInfo(t.share(rel)).absolutePath());
    const auto c3 = t.exchange();
    const long rc = c3->FileSend(name);
    if (accepted) {
        QCOMPARE(rc, 0L);
        QCOMPARE(t.msgs.Count(), 0);
        QCOMPARE(read(t.share(rel)), QByteArray("p"));
        return;
    }
    QCOMPARE(rc, 1L);
    QCOMPARE(t.msgs.Codes(), QStringList{QStringLiteral("11035")});
    QCOMPARE(t.msgs.Last().source, QStringLiteral("CustSendC3.FileSend"));
    // The copy's message, as any failed copy shows it, with nothing added.
    QCOMPARE(t.msgs.Last().kind, QStringLiteral("msgbox"));
    QVERIFY2(!t.msgs.Last().text.contains(QLatin1Char('\n')), qPrintable(t.msgs.Last().text));
    QCOMPARE(QDir(t.share()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The other direction refuses it the same way.
    write(t.share(QStringLiteral("1234_001.JPG")), "h");
    t.msgs.Clear();
    QCOMPARE(c3->FileRecv(name), 1L);
    QCOMPARE(t.msgs.Codes(), QStringList{QStringLiteral("11035")});
    QCOMPARE(t.msgs.Last().source, QStringLiteral("CustSendC3.FileRecv"));
    QCOMPARE(read(t.shop(QStringLiteral("1234_001.JPG"))), QByteArray("p"));
}

void tst_CustSendPictures::copiesIntoTheFolderOfTheNameAndNeverReplacesAPicture()
{
    Terminal t;
    write(t.shop(QStringLiteral("001/77_001.JPG")), "new");
    write(t.shop(QStringLiteral("202401/77_001.JPG")), "month");
    const auto c3 = t.exchange();

    // The store folder is missing at head office: made, then the copy.
    QCOMPARE(c3->FileSend(QStringLiteral("001\\77_001")), 0L);
    QCOMPARE(read(t.share(QStringLiteral("001/77_001.JPG"))), QByteArray("new"));
    QCOMPARE(c3->FileSend(QStringLiteral("202401\\77_001")), 0L);
    QCOMPARE(read(t.share(QStringLiteral("202401/77_001.JPG"))), QByteArray("month"));

    // A picture already at head office is kept, even when the shop's is newer.
    write(t.share(QStringLiteral("202401/77_002.JPG")), "head office");
    write(t.shop(QStringLiteral("202401/77_002.JPG")), "shop");
    QCOMPARE(c3->FileSend(QStringLiteral("202401\\77_002")), 0L);
    QCOMPARE(read(t.share(QStringLiteral("202401/77_002.JPG"))), QByteArray("head office"));

    // Missing at the shop: 1, no message; an empty name is a missing ".JPG".
    QCOMPARE(c3->FileSend(QStringLiteral("001\\77_009")), 1L);
    QCOMPARE(c3->FileSend(QString()), 1L);

    // Back from head office into a store folder the shop has not yet.
    QDir(t.path(QStringLiteral("shop"))).removeRecursively();
    QCOMPARE(c3->FileRecv(QStringLiteral("88_001")), 1L);
    QDir().mkpath(t.shop());
    write(t.share(QStringLiteral("002/88_001.JPG")), "x");
    QCOMPARE(c3->FileRecv(QStringLiteral("002\\88_001")), 0L);
    QCOMPARE(read(t.shop(QStringLiteral("002/88_001.JPG"))), QByteArray("x"));
    QCOMPARE(t.msgs.Count(), 0);
    QCOMPARE(QDir(t.share(QStringLiteral("001"))).entryList(QDir::Files), QStringList{QStringLiteral("77_001.JPG")});
}

void tst_CustSendPictures::onlyTheFirstFolderOfTheNameIsMade_data()
{
    QTest::addColumn<bool>("receive");      // head office -> shop; else shop -> head office
    QTest::addColumn<bool>("folderThere");  // the receiving picture folder
    QTest::addColumn<bool>("parentThere");  // the folder that holds it
    QTest::addColumn<QString>("name");
    QTest::addColumn<long>("result");
    QTest::addColumn<QStringList>("after");  // below the receiving picture folder
    const QStringList none;
    QTest::newRow("send, store folder missing")
        << false << true << true << "001\\77_001" << 0L << QStringList{"001", "001/77_001.JPG"};
    QTest::newRow("receive, store folder missing")
        << true << true << true << "001\\77_001" << 0L << QStringList{"001", "001/77_001.JPG"};
    QTest::newRow("receive, no picture folder at the shop") << true << false << true << "001\\77_001" << -1L << none;
    QTest::newRow("receive, no picture folder, no store folder") << true << false << false << "77_001" << -1L << none;
    QTest::newRow("receive, no picture folder, a name without a folder")
        << true << false << true << "77_001" << 0L << QStringList{"77_001.JPG"};
    QTest::newRow("send, the folder below the store folder missing")
        << false << true << true << "2024\\01\\77_001" << -1L << QStringList{"2024"};
}

// The copy makes the first folder of a name in the receiving picture
// folder (the picture folder itself for a name without a folder), never a
// folder below the first.
void tst_CustSendPictures::onlyTheFirstFolderOfTheNameIsMade()
{
    QFETCH(bool, receive);
    QFETCH(bool, folderThere);
    QFETCH(bool, parentThere);
    QFETCH(QString, name);
    QFETCH(long, result);
    QFETCH(QStringList, after);
    Terminal t;
    const QString rel = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".JPG");
    write(receive ? t.share(rel) : t.shop(rel), "p");
    const QString to = receive ? t.shop() : t.share();
    if (folderThere)
        QDir().mkpath(to);
    else if (parentThere)
        QDir().mkpath(QFileInfo(QDir::cleanPath(to)).absolutePath());
    QVERIFY(QFileInfo::exists(to) == folderThere);
    const auto c3 = t.exchange();
    QCOMPARE(receive ? c3->FileRecv(name) : c3->FileSend(name), result);
    QStringList made;
    for (QDirIterator it(to, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
        made << QDir(to).relativeFilePath(it.next());
    made.sort();
    QCOMPARE(made, after);
    QCOMPARE(QFileInfo::exists(to), folderThere || result == 0);
    if (result == 0) {
        QCOMPARE(read(to + rel), QByteArray("p"));
        QCOMPARE(t.msgs.Count(), 0);
    } else {
        QCOMPARE(t.msgs.Codes(), QStringList{QStringLiteral("11035")});
        QCOMPARE(t.msgs.Last().source,
                 receive ? QStringLiteral("CustSendC3.FileRecv") : QStringLiteral("CustSendC3.FileSend"));
    }
}

void tst_CustSendPictures::somethingElseInThePlaceOfAPictureOrItsFolder_data()
{
    QTest::addColumn<QString>("kind");   // what stands in the way: file, folder, dead link
    QTest::addColumn<bool>("atShop");    // at the shop (the sending side), else at head office
    QTest::addColumn<QString>("thing");  // its name in the picture folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<long>("result");
    QTest::newRow("a file where head office's store folder goes") << "file" << false << "001" << "001\\77_001" << -1L;
    QTest::newRow("a folder of the picture's name at the shop") << "folder" << true << "77_001.JPG" << "77_001" << 1L;
    QTest::newRow("a folder where the picture goes") << "folder" << false << "77_001.JPG" << "77_001" << -1L;
    QTest::newRow("a link to nowhere where the picture goes") << "dead link" << false << "77_001.JPG" << "77_001" << -1L;
    QTest::newRow("a link to nowhere where the store folder goes") << "dead link" << false << "001" << "001\\77_001" << -1L;
}

// A copy that meets something other than a picture or a folder where one
// belongs fails (11035, -1) and leaves it as it was; a folder of a
// picture's name is no picture to send (1, nothing shown).
void tst_CustSendPictures::somethingElseInThePlaceOfAPictureOrItsFolder()
{
    QFETCH(QString, kind);
    QFETCH(bool, atShop);
    QFETCH(QString, thing);
    QFETCH(QString, name);
    QFETCH(long, result);
    Terminal t;
    QDir().mkpath(t.shop());
    const QString rel = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".JPG");
    const QString where = atShop ? t.shop(thing) : t.share(thing);
    if (kind == u"file")
        write(where, "not a folder");
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(where));
    else
        QVERIFY(QFile::link(t.path(QStringLiteral("nowhere/77_001.JPG")), where));
    if (!atShop)
        write(t.shop(rel), "p");
    const auto c3 = t.exchange();
    QCOMPARE(c3->FileSend(name), result);
    if (result == 1) {
        QCOMPARE(t.msgs.Count(), 0);
    } else {
        QCOMPARE(t.msgs.Codes(), QStringList{QStringLiteral("11035")});
        QCOMPARE(t.msgs.Last().source, QStringLiteral("CustSendC3.FileSend"));
    }
    QVERIFY(!QFileInfo::exists(t.path(QStringLiteral("nowhere"))));
    if (kind == u"file")
        QCOMPARE(read(where), QByteArray("not a folder"));
    else if (kind == u"folder")
        QVERIFY(QFileInfo(where).isDir());
}

void tst_CustSendPictures::aLinkOutOfThePictureFolderIsNeverFollowed()
{
    Terminal t;
    write(t.path(QStringLiteral("secret/key.pem")), "secret");
    // A picture file that is a link to a file outside the shop's folder.
    QDir().mkpath(t.shop());
    QVERIFY(QFile::link(t.path(QStringLiteral("secret/key.pem")), t.shop(QStringLiteral("77_001.JPG"))));
    // A month folder that is a link to a folder outside.
    write(t.path(QStringLiteral("secret/77_002.JPG")), "secret");
    QVERIFY(QFile::link(t.path(QStringLiteral("secret")), t.shop(QStringLiteral("202401"))));
    // A picture that links to another picture of the folder is that picture.
    write(t.shop(QStringLiteral("77_003.JPG")), "p");
    QVERIFY(QFile::link(t.shop(QStringLiteral("77_003.JPG")), t.shop(QStringLiteral("77_004.JPG"))));
    // At head office, a store folder that is a link to a folder outside.
    QDir().mkpath(t.path(QStringLiteral("elsewhere")));
    QVERIFY(QFile::link(t.path(QStringLiteral("elsewhere")), t.share(QStringLiteral("001"))));
    write(t.shop(QStringLiteral("001/77_005.JPG")), "p");
    const auto c3 = t.exchange();

    QCOMPARE(c3->FileSend(QStringLiteral("77_001")), 1L);
    QCOMPARE(c3->FileSend(QStringLiteral("202401\\77_002")), 1L);
    QCOMPARE(c3->FileSend(QStringLiteral("001\\77_005")), 1L);
    QCOMPARE(t.msgs.Codes(), QStringList(3, QStringLiteral("11035")));
    QVERIFY(!QFileInfo::exists(t.share(QStringLiteral("77_001.JPG"))));
    QVERIFY(!QFileInfo::exists(t.share(QStringLiteral("202401"))));
    QCOMPARE(QDir(t.path(QStringLiteral("elsewhere"))).entryList(QDir::Files), QStringList());

    t.msgs.Clear();
    QCOMPARE(c3->FileSend(QStringLiteral("77_004")), 0L);
    QCOMPARE(read(t.share(QStringLiteral("77_004.JPG"))), QByteArray("p"));
    QVERIFY(!QFileInfo(t.share(QStringLiteral("77_004.JPG"))).isSymLink());

    // Received into a shop folder that is a link out: nothing written there.
    write(t.share(QStringLiteral("202401/88_001.JPG")), "x");
    QCOMPARE(c3->FileRecv(QStringLiteral("202401\\88_001")), 1L);
    QVERIFY(!QFileInfo::exists(t.path(QStringLiteral("secret/88_001.JPG"))));
    QCOMPARE(t.msgs.Codes(), QStringList{QStringLiteral("11035")});
}

void tst_CustSendPictures::aShareThatIsNotThereIsAFailure()
{
    Terminal t;
    write(t.shop(QStringLiteral("77_001.JPG")), "p");
    {
        const auto c3 = t.exchange(QString());   // no parameter 2120
        QCOMPARE(c3->FileSend(QStringLiteral("77_001")), -1L);
        QCOMPARE(c3->FileRecv(QStringLiteral("77_001")), -1L);
    }
    {
        const auto c3 = t.exchange(QStringLiteral("NOTMOUNTED"));
        QCOMPARE(c3->FileSend(QStringLiteral("77_001")), -1L);
    }
    {
        // Mounted when the exchange started, gone since.
        const auto c3 = t.exchange();
        QDir(t.path(QStringLiteral("unc"))).removeRecursively();
        QCOMPARE(c3->FileSend(QStringLiteral("77_001")), -1L);
    }
    QCOMPARE(t.msgs.Codes(), QStringList(4, QStringLiteral("11035")));
    QVERIFY(!QFileInfo::exists(t.path(QStringLiteral("unc"))));
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("77_001.JPG"))));

    // A head-office connection string that names no server: reported when
    // the exchange starts, and no share.
    t.msgs.Clear();
    QDir().mkpath(t.share());
    t.settings.set(QStringLiteral("DBPARMS"), QString());
    QCOMPARE(t.exchange()->HonbuFolder(), QString());
    QCOMPARE(t.msgs.Codes(), QStringList{QStringLiteral("11035")});
    QCOMPARE(t.msgs.Last().source, QStringLiteral("CustSendC3.Class_Initialize"));
}

QTEST_GUILESS_MAIN(tst_CustSendPictures)
#include "tst_pictures.moc"
