// The switches of the customer screens from the system parameters: each
// parameter's values, the defaults when a parameter is missing or the
// parameters cannot be read at all, and the head-office picture path.

#include "CustEntryC3.h"
#include "CustEntryH2.h"
#include "Screen.h"

#include "ComError.h"
#include "CustomerLinks.h"
#include "Factory.h"
#include "ScriptedMessageService.h"
#include "Settings.h"
#include "SysCommon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QHash>
#include <QtTest>
#include <QLineEdit>
#include <QApplication>

using CustEntryLib::CustEntryC3;

using ParmValues = QHash<int, QString>;

namespace {

// Company parameters as the component answers them (Null: not there).
class CompanyParm : public Outside::QuartziteC1 {
public:
    static inline QString value;
    int GetKigyoParm(int number) override
    {
        m_naiyo = number == 2030 ? value : QString();
        return m_naiyo.isNull() ? 1 : 0;
    }
};

class Parms : public SysCommon::SysCommonC2 {
public:
    explicit Parms(QHash<int, QString> values, bool broken = false)
        : SysCommon::SysCommonC2(QString()), m_values(std::move(values)), m_broken(broken) {}
    qint16 ErrFlag() override { return m_broken ? -1 : 0; }
    int GetSysParm(qint16 number) override
    {
        m_naiyo.clear();
        if (!m_values.contains(number))
            return 1;
        m_naiyo = m_values.value(number);
        return 0;
    }

private:
    QHash<int, QString> m_values;
    bool m_broken;
};

QString describe(const CustEntryC3& s)
{
    return QStringLiteral("honsiten=%1 torikomi=%2 renkeiOrder=%3 lyra=%4 manage=%5 blink=%6 recept=%7 addin=%8 "
                          "web=%9 genbutsu=%10 syoukai=%11 hochoki=%12 bunrui=%13")
        .arg(s.HonSitenKBN())
        .arg(s.TorikomiOrder())
        .arg(s.RenkeiOrder())
        .arg(s.RenkeiLyra())
        .arg(s.ManageCustNo())
        .arg(s.SyokanBlink())
        .arg(s.UseRecept())
        .arg(s.AddIn())
        .arg(s.WebOrder())
        .arg(s.Genbutsu())
        .arg(s.Syoukai())
        .arg(s.Hochoki())
        .arg(s.HochoBunrui());
}

} // namespace

class tst_CustEntrySettings : public QObject {
    Q_OBJECT

private slots:
    void switches_data();
    void switches();
    void headOfficePicturePath_data();
    void headOfficePicturePath();
    void previousVisitItem_data();
    void previousVisitItem();
    void previousVisitItemFromTheSettings();
    void missingCompanyParameterComponent();
    void failingParameterRead();
    void orderImportSwitchOfTheCorvProgram_data();
    void orderImportSwitchOfTheCorvProgram();
    void inputHelpersCountShiftJisBytes();
};

void tst_CustEntrySettings::switches_data()
{
    QTest::addColumn<ParmValues>("values");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QString>("expected");
    const QString defaults = QStringLiteral("honsiten=1 torikomi=0 renkeiOrder=0 lyra=0 manage=1 "
                                            "blink=1 recept=1 addin=0 web=0 genbutsu=0 "
                                            "syoukai=0 hochoki=0 bunrui=");
    QTest::newRow("none") << QHash<int, QString>{} << false << defaults;
    QTest::newRow("unreadable") << QHash<int, QString>{{1090, "1"}, {2080, "3"}} << true << defaults;
    QTest::newRow("all on")
        << QHash<int, QString>{{1200, "0"}, {1070, "1"}, {1220, "1"}, {2080, "2"}, {2130, "0"}, {1010, "0"},
                               {1090, "1"}, {1060, "1"}, {1280, "1"}, {2240, "1"}, {1150, "1"}, {1121, "HA "}}
        << false
        << QStringLiteral("honsiten=0 torikomi=1 renkeiOrder=1 lyra=1 manage=2 blink=0 recept=0 "
                          "addin=1 web=1 genbutsu=1 syoukai=1 hochoki=1 bunrui=HA ");
    // Values are compared as they stand: " 1" is not "1"; an unknown
    // numbering keeps the system's numbers.
    QTest::newRow("not exactly")
        << QHash<int, QString>{{1090, " 1"}, {2080, "4"}, {1200, "2"}, {2240, "true"}} << false << defaults;
}

void tst_CustEntrySettings::switches()
{
    QFETCH(ParmValues, values);
    QFETCH(bool, broken);
    QFETCH(QString, expected);
    Parms parms(values, broken);
    const CustEntryC3 s(parms, QStringLiteral("SV1"));
    QCOMPARE(describe(s), expected);
    QVERIFY(s.ManageFamily());
    QVERIFY(!s.NewestSave());
}

void tst_CustEntrySettings::headOfficePicturePath_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QString() << QStringLiteral("\\\\SV1\\\\JPG\\");
    QTest::newRow("share") << QStringLiteral("\\\\HQ\\pics\\JPG") << QStringLiteral("\\\\HQ\\pics\\JPG");
    QTest::newRow("folder") << QStringLiteral("pics") << QStringLiteral("\\\\SV1\\pics\\JPG\\");
}

void tst_CustEntrySettings::headOfficePicturePath()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QHash<int, QString> values;
    if (!value.isNull())
        values.insert(2120, value);
    Parms parms(values);
    QCOMPARE(CustEntryC3(parms, QStringLiteral("SV1")).HonbuJpegPath(), expected);
}

void tst_CustEntrySettings::previousVisitItem_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("freeNo");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("box");   // the error box shown; empty: none
    QTest::newRow("missing") << QString() << 0 << false << QString();
    QTest::newRow("16") << QStringLiteral("16") << 16 << true << QString();
    QTest::newRow("1") << QStringLiteral(" 1 ") << 1 << true << QString();
    QTest::newRow("17") << QStringLiteral("17") << 17 << false << QString();
    QTest::newRow("0") << QStringLiteral("0") << 0 << false << QString();
    QTest::newRow("-1") << QStringLiteral("-1") << -1 << false << QString();
    QTest::newRow("text") << QStringLiteral("ab") << 0 << false << QString();
    QTest::newRow("16.0") << QStringLiteral("16.0") << 16 << true << QString();
    QTest::newRow("2.5 rounds to even") << QStringLiteral("2.5") << 2 << true << QString();
    QTest::newRow("0.4") << QStringLiteral("0.4") << 0 << false << QString();
    // A number beyond a Long is an overflow: shown, and the rule stays off.
    const QString overflow = QStringLiteral("6 : オーバーフローしました。");
    QTest::newRow("largest Long") << QStringLiteral("2147483647") << 2147483647 << false << QString();
    QTest::newRow("3000000000") << QStringLiteral("3000000000") << 0 << false << overflow;
    QTest::newRow("1E10") << QStringLiteral("1E10") << 0 << false << overflow;
}

void tst_CustEntrySettings::previousVisitItem()
{
    QFETCH(QString, value);
    QFETCH(int, freeNo);
    QFETCH(bool, save);
    QFETCH(QString, box);
    CompanyParm::value = value;
    Outside::ScopedRegistration<Outside::QuartziteC1> parm(Outside::kQuartziteC1,
                                                           [] { return std::make_shared<CompanyParm>(); });
    Platform::ScriptedMessageService msgs;
    // Read even when the system parameters cannot be.
    for (bool broken : {false, true}) {
        msgs.Clear();
        Parms parms({}, broken);
        const CustEntryC3 s(parms, QStringLiteral("SV1"));
        QCOMPARE(s.NewestFreeNo(), freeNo);
        QCOMPARE(s.NewestSave(), save);
        QCOMPARE(msgs.Count(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(msgs.Last().title, QStringLiteral("CustEntryC3:prs_GetGTPARM"));
            QCOMPARE(msgs.Last().text, box);
            QCOMPARE(msgs.Last().buttons, int(Platform::vbOKOnly));
        }
    }
}

void tst_CustEntrySettings::previousVisitItemFromTheSettings()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("shop.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[KigyoParm]\n2030=12\n");
    f.close();
    qputenv("SHOP_SETTINGS", ini.toLocal8Bit());
    Platform::Settings::Reload();
    Outside::RegisterCustomerLinks();
    Parms parms({});
    const CustEntryC3 s(parms, QStringLiteral("SV1"));
    qunsetenv("SHOP_SETTINGS");
    Platform::Settings::Reload();
    QCOMPARE(s.NewestFreeNo(), 12);
    QVERIFY(s.NewestSave());
}

// A component that cannot be created says so and leaves the rule off.
void tst_CustEntrySettings::missingCompanyParameterComponent()
{
    Platform::ScriptedMessageService msgs;
    Outside::RegisterCustomerLinks();
    Outside::ScopedRegistration<Outside::QuartziteC1> gone(
        Outside::kQuartziteC1, []() -> std::shared_ptr<Outside::QuartziteC1> {
            throw Platform::ComError(429, QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。"));
        });
    Parms parms({});
    const CustEntryC3 s(parms, QStringLiteral("SV1"));
    QVERIFY(!s.NewestSave());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("CustEntryC3:prs_GetGTPARM"));
    QVERIFY(msgs.Last().text.startsWith(QStringLiteral("429 : Quartzite.QuartziteC1\r\n")));
}

// Parameters that fail while they are read: the box names the reading, the
// switches read before keep their values and the rest their defaults.
void tst_CustEntrySettings::failingParameterRead()
{
    class Failing : public Parms {
    public:
        Failing() : Parms({{1090, "1"}, {1150, "1"}}) {}
        int GetSysParm(qint16 number) override
        {
            if (number == 1150)
                throw Platform::ComError(-2147467259, QStringLiteral("データベース サーバーとの接続が切れました。"));
            return Parms::GetSysParm(number);
        }
    } parms;
    Platform::ScriptedMessageService msgs;
    const CustEntryC3 s(parms, QStringLiteral("SV1"));
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("CustEntryC3:GetSYSPARM Method"));
    QCOMPARE(msgs.Last().text, QStringLiteral("-2147467259 : データベース サーバーとの接続が切れました。"));
    QVERIFY(s.AddIn());
    QVERIFY(!s.Hochoki());
}

// The order-import switch lies in the outside CORV program's own INI file
// (CORV7/general/C7Ge.INI on the programs' drive, section General, key
// Cstm_Link): "ON" in any case turns order import on; parameter 1070 "1"
// turns on both order import and the order link. The program's own
// settings file is not the CORV program's.
void tst_CustEntrySettings::orderImportSwitchOfTheCorvProgram_data()
{
    QTest::addColumn<QByteArray>("ini");     // null: no file
    QTest::addColumn<QString>("parm1070");   // null: no parameter
    QTest::addColumn<bool>("ownSettings");   // Cstm_Link=ON in the program's own settings
    QTest::addColumn<bool>("torikomi");
    QTest::addColumn<bool>("renkeiOrder");
    const QByteArray on("[General]\r\nCstm_Link=ON\r\n");
    const QByteArray off("[General]\r\nCstm_Link=OFF\r\n");
    QTest::newRow("no file") << QByteArray() << QString() << false << false << false;
    QTest::newRow("ON") << on << QString() << false << true << false;
    QTest::newRow("on, 1070 0") << QByteArray("[general]\ncstm_link=on\n") << QStringLiteral("0") << false << true
                                << false;
    QTest::newRow("quoted, blanks") << QByteArray("[General]\nCstm_Link = \"On\" \n") << QString() << false << true
                                    << false;
    QTest::newRow("OFF") << off << QString() << false << false << false;
    QTest::newRow("OFF, 1070 1") << off << QStringLiteral("1") << false << true << true;
    QTest::newRow("no file, 1070 1") << QByteArray() << QStringLiteral("1") << false << true << true;
    QTest::newRow("other text") << QByteArray("[General]\nCstm_Link=YES\n") << QString() << false << false << false;
    QTest::newRow("other section") << QByteArray("[Link]\nCstm_Link=ON\n") << QString() << false << false << false;
    QTest::newRow("empty value") << QByteArray("[General]\nCstm_Link=\n") << QString() << false << false << false;
    QTest::newRow("own settings only") << QByteArray() << QString() << true << false << false;
    QTest::newRow("OFF, own settings ON") << off << QString() << true << false << false;
}

void tst_CustEntrySettings::orderImportSwitchOfTheCorvProgram()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, parm1070);
    QFETCH(bool, ownSettings);
    QFETCH(bool, torikomi);
    QFETCH(bool, renkeiOrder);
    QTemporaryDir drive;
    if (!ini.isNull()) {
        QVERIFY(QDir(drive.path()).mkpath(QStringLiteral("CORV7/general")));
        QFile f(drive.filePath(QStringLiteral("CORV7/general/C7Ge.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    const QString own = drive.filePath(QStringLiteral("Pelion.ini"));
    QFile settings(own);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    if (ownSettings)
        settings.write("[General]\nCstm_Link=ON\n");
    settings.close();
    qputenv("SHOP_DRIVE_ROOT", drive.path().toLocal8Bit());
    qputenv("SHOP_SETTINGS", own.toLocal8Bit());
    Platform::Settings::Reload();
    QHash<int, QString> values;
    if (!parm1070.isNull())
        values.insert(1070, parm1070);
    Parms parms(values);
    const CustEntryC3 s(parms, QStringLiteral("SV1"));
    qunsetenv("SHOP_DRIVE_ROOT");
    qunsetenv("SHOP_SETTINGS");
    Platform::Settings::Reload();
    QCOMPARE(s.TorikomiOrder(), torikomi);
    QCOMPARE(s.RenkeiOrder(), renkeiOrder);
}

// The input helpers of the customer screens: lengths and cuts in Shift-JIS
// bytes, the key filters and the collapse of repeated blanks.
void tst_CustEntrySettings::inputHelpersCountShiftJisBytes()
{
    namespace H2 = CustEntryLib::CustEntryH2;
    const QString kanji3 = QStringLiteral("山田花");
    QCOMPARE(H2::puf_AnsiLenB(QStringLiteral("ﾔﾏﾀ")), 3);
    QCOMPARE(H2::puf_AnsiLenB(kanji3), 6);
    QCOMPARE(H2::puf_AnsiLeftB(QStringLiteral("ab山田"), 4), QStringLiteral("ab山"));
    QCOMPARE(H2::puf_AnsiMidB(QStringLiteral("ab山田"), 3), QStringLiteral("山田"));
    QCOMPARE(H2::puf_AnsiMidB(QStringLiteral("ab山田"), 3, 2), QStringLiteral("山"));

    struct Cut {
        QString text;
        qint32 max;
        QString left;
    };
    const QList<Cut> cuts = {
        {kanji3, 5, QStringLiteral("山田")},
        {QStringLiteral("ab山田"), 5, QStringLiteral("ab山")},
        {QStringLiteral(" abcde "), 5, QStringLiteral("abcde")},
        {QStringLiteral("a山田花"), 5, QStringLiteral("a山田")},
        {QStringLiteral("  "), 5, QString()},
    };
    QLineEdit box;
    for (const Cut& c : cuts) {
        box.setText(c.text);
        H2::pus_CutTextByte(&box, c.max);
        QCOMPARE(box.text(), c.left);
    }
    box.setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    H2::pus_SelectAll(&box);
    QCOMPARE(box.selectedText(), box.text());

    // Each filter: the key, and what it gives back (0 refused).
    struct Key {
        const char* filter;
        qint32 key;
        qint32 passed;
    };
    const QString nineBytes = QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ山");
    auto apply = [&](const Key& k) {
        const QByteArray f(k.filter);
        if (f == "byte limit 10") return H2::puf_KeyByteLimit(nineBytes, k.key, 10);
        if (f == "dot allowed") return H2::puf_KeyNumDot(k.key, -1);
        if (f == "dot refused") return H2::puf_KeyNumDot(k.key, 0);
        if (f == "minus") return H2::puf_KeyNumMinus(k.key);
        if (f == "sign") return H2::puf_KeyNumSign(k.key);
        return H2::puf_KeyDate(k.key);
    };
    const qint32 kanjiKey = QChar(u'田').unicode();
    const QList<Key> keys = {
        {"byte limit 10", 'a', 'a'}, {"byte limit 10", kanjiKey, 0}, {"byte limit 10", 8, 8},
        {"byte limit 10", 13, 13},   {"dot allowed", '.', '.'},     {"dot refused", '.', 0},
        {"dot refused", '7', '7'},   {"dot refused", 27, 27},       {"dot refused", '-', 0},
        {"minus", '-', '-'},         {"minus", '+', 0},             {"sign", '+', '+'},
        {"sign", '.', '.'},          {"sign", 'a', 0},              {"date", '/', '/'},
        {"date", '-', 0},            {"date", 13, 13},
    };
    for (const Key& k : keys)
        QVERIFY2(apply(k) == k.passed, qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(k.filter)).arg(k.key)));

    QCOMPARE(H2::puf_CutRepeat(QStringLiteral("ﾔﾏﾀﾞ   ﾀﾛｳ ｲﾁ"), QLatin1Char(' ')), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ ｲﾁ"));
    QCOMPARE(H2::puf_CutRepeat(QStringLiteral("a--b"), QLatin1Char('-')), QStringLiteral("a-b"));

    // Enter as Tab: the focus moves on to the screen's next field.
    Platform::Screen screen(QStringLiteral("frm"), 3000, 2000);
    auto* first = new QLineEdit(&screen);
    auto* second = new QLineEdit(&screen);
    screen.setEntryOrder({first, second});
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.activateWindow();
    first->setFocus();
    QCOMPARE(QApplication::focusWidget(), first);
    H2::pus_SendTab();
    QCOMPARE(QApplication::focusWidget(), second);
}

QTEST_MAIN(tst_CustEntrySettings)
#include "tst_custentrysettings.moc"
