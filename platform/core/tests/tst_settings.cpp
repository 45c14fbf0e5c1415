// The settings store: one INI file named by $SHOP_SETTINGS, sections with a
// backslash in their name, keys found whatever their case, values as typed.

#include "Settings.h"

#include <QTemporaryDir>
#include <QtTest>

using Platform::Settings;

// Checks the settings store through real INI files. Tests write a file with write(), which points
// SHOP_SETTINGS at it and drops what was loaded, then read through the static Settings calls. The
// store and the environment variable belong to the whole process, so a test has to set both up
// again before it reads, or it would see the file of the test before it.
class TstSettings : public QObject {
    Q_OBJECT

private:
    // One folder for all tests, removed with its files when the test object goes.
    QTemporaryDir m_dir;
    // Reload only marks the store as unread; the new file is read at the next Get or FilePath.
    QString write(const QByteArray& text) {
        // Counts over all tests, giving s1.ini, s2.ini and so on, so no call overwrites an earlier
        // file.
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("s%1.ini").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        // Closing flushes the buffered text, which must be on disk before the store opens the file
        // by its path.
        f.close();
        qputenv("SHOP_SETTINGS", path.toLocal8Bit());
        Settings::Reload();
        return path;
    }

private slots:
    void keysAndSectionsWhateverTheirCase();
    // Qt Test calls the slot ending in _data first, then runs its namesake once for each row.
    void valuesStayAsTyped_data();
    void valuesStayAsTyped();
    void missingFileOrKeyGivesDefault();
    void reloadReadsAnotherFile();
    void sharesLieUnderTheShareRoot_data();
    void sharesLieUnderTheShareRoot();
};

void TstSettings::keysAndSectionsWhateverTheirCase() {
    // The section comes twice in different case, and both parts must merge under one lower-case
    // name. The DBPARMC value holds further equals signs, as only the first one on a line splits
    // it.
    const QString path = write(
        "; shop terminal\r\n"
        "[Mizar\\Common]\r\n"
        "AREA=1\r\n"
        "DBPARMC=Provider=SQLite;Data Source=/var/shop/shop.db\r\n"
        "termcd = 012 \r\n"
        "[Mizar\\COMMON]\r\n"
        "KIGYO=000008\r\n"
        "[Mizar\\Customize]\r\n"
        "List1_H=1.5\r\n"
        "[Other]\r\n"
        "area=9\r\n");
    QCOMPARE(Settings::FilePath(), path);
    QCOMPARE(Settings::Common("area"), QStringLiteral("1"));
    QCOMPARE(Settings::Common("Area"), QStringLiteral("1"));
    QCOMPARE(Settings::Common("dbparmc"), QStringLiteral("Provider=SQLite;Data Source=/var/shop/shop.db"));
    QCOMPARE(Settings::Common("TERMCD"), QStringLiteral("012"));
    QCOMPARE(Settings::Common("kigyo"), QStringLiteral("000008"));
    QCOMPARE(Settings::Get("mizar\\common", "KIGYO"), QStringLiteral("000008"));
    // A slash in the section name is turned into a backslash before the lookup.
    QCOMPARE(Settings::Get("Mizar/Common", "KIGYO"), QStringLiteral("000008"));
    QCOMPARE(Settings::Customize("list1_h"), QStringLiteral("1.5"));
    QCOMPARE(Settings::Get("Other", "AREA"), QStringLiteral("9"));
    // The key exists in two other sections, yet the default comes back: sections do not fall back
    // on each other.
    QCOMPARE(Settings::Customize("area", "x"), QStringLiteral("x"));
}

void TstSettings::valuesStayAsTyped_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("comma") << QByteArray("a,b") << "a,b";
    QTest::newRow("backslash path") << QByteArray("C:\\Mizar\\App") << "C:\\Mizar\\App";
    // The file holds "x \"y\" \\z " with its outer quotes; these go, each escape gives one
    // character, and the blank before the closing quote stays.
    QTest::newRow("quoted with escapes") << QByteArray("\"x \\\"y\\\" \\\\z \"") << "x \"y\" \\z ";
    QTest::newRow("japanese") << QByteArray("新宿本店") << QStringLiteral("新宿本店");
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("equals inside") << QByteArray("host=a port=5432") << "host=a port=5432";
}

void TstSettings::valuesStayAsTyped() {
    QFETCH(QByteArray, written);
    QFETCH(QString, read);
    write("[Mizar\\Common]\nDBPARMS=" + written + "\n");
    // The default differs from every row, so the empty row shows that a key set to nothing counts
    // as set.
    QCOMPARE(Settings::Common("DBPARMS", "default"), read);
}

void TstSettings::missingFileOrKeyGivesDefault() {
    // This file is never created; opening it fails and the store stays empty without an error.
    qputenv("SHOP_SETTINGS", m_dir.filePath("none.ini").toLocal8Bit());
    Settings::Reload();
    QCOMPARE(Settings::Common("area"), QString());
    QCOMPARE(Settings::Common("DupAPI", "0"), QStringLiteral("0"));
}

void TstSettings::reloadReadsAnotherFile() {
    write("[Mizar\\Common]\narea=1\n");
    QCOMPARE(Settings::Common("area"), QStringLiteral("1"));
    write("[Mizar\\Common]\narea=2\n");
    QCOMPARE(Settings::Common("area"), QStringLiteral("2"));
}

void TstSettings::sharesLieUnderTheShareRoot_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("folder");   // empty: no folder
    const QString mnt = QStringLiteral("/mnt/unc");
    QTest::newRow("share and path") << mnt << "\\\\HQ\\PICT\\JPG" << "/mnt/unc/HQ/PICT/JPG";
    QTest::newRow("one separator at the end") << mnt << "\\\\HQ\\PICT\\JPG\\" << "/mnt/unc/HQ/PICT/JPG";
    QTest::newRow("slashes") << "/mnt/unc/" << "//HQ/PICT" << "/mnt/unc/HQ/PICT";
    // The cleaned root already ends in a slash, so no second one is added.
    QTest::newRow("root of the machine") << "/" << "\\\\HQ\\PICT" << "/HQ/PICT";
    QTest::newRow("no root set") << QString() << "\\\\HQ\\PICT" << QString();
    // After the two leading separators a third follows, which makes the server part empty.
    QTest::newRow("no server") << mnt << "\\\\\\PICT\\JPG" << QString();
    QTest::newRow("server alone") << mnt << "\\\\HQ" << QString();
    QTest::newRow("one leading separator") << mnt << "\\HQ\\PICT" << QString();
    QTest::newRow("a folder, not a share") << mnt << "PICT\\JPG" << QString();
    QTest::newRow("parent") << mnt << "\\\\HQ\\..\\..\\etc" << QString();
    QTest::newRow("dot") << mnt << "\\\\.\\PICT" << QString();
    QTest::newRow("empty part") << mnt << "\\\\HQ\\\\PICT" << QString();
    QTest::newRow("drive") << mnt << "\\\\HQ\\C:\\JPG" << QString();
    QTest::newRow("newline") << mnt << "\\\\HQ\\PICT\n" << QString();
}

void TstSettings::sharesLieUnderTheShareRoot() {
    QFETCH(QString, root);
    QFETCH(QString, remote);
    QFETCH(QString, folder);
    // The plus signs bind tighter than the conditional, so root and newline join only the second
    // text; a null root leaves ShareRoot out altogether.
    write(root.isNull() ? QByteArray("[Mizar\\Common]\n")
                        : QByteArray("[Mizar\\Common]\nShareRoot=") + root.toUtf8() + "\n");
    QCOMPARE(Settings::ShareFolder(remote), folder);
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
