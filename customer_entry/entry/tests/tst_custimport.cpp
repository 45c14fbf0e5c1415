// Saved sales slips taken into a customer's histories, on both engines:
// the entry and sale record each kind of slip makes, the order and the
// right/left codes of the goods lines, the refusals and failures that leave
// the customer as it was, a slip taken again over its own examination, and
// the customer saved and read back from the tables.

#include "CustEntryC1.h"
#include "CustEntryC3.h"
#include "CustEntryC4.h"
#include "CustEntryF1.h"
#include "CustEntryH1.h"
#include "CustEntryH3.h"
#include "HistoryFormBase.h"

#include "Ado.h"
#include "Clock.h"
#include "CustStoreC1.h"
#include "CustomerLinks.h"
#include "CustLookupF1.h"
#include "CustomerSave.h"
#include "Factory.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterLib.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "Sjis.h"
#include "SubLinkC1.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Unmakeable.h"
#include "PickFirstOfTheName.h"
#include "TabTitles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace CustEntryLib;
using namespace CustStoreLib;
using Platform::Testing::FormDriver;

namespace {

const qint64 kKey = 1200000042;

struct Line {
    const char* meisai;
    const char* goods;
    const char* name;
    qint64 qty;
    qint64 sell;
    qint64 sdsc = 0;
    const char* bunrui = "012";
    const char* sensyoku = "";
};

// A saved slip as the slip save leaves it: header, customer row, lines.
void Slip(Ado::Connection& cn, qint64 key, const QString& inq, const char* goodsKbn, const QList<Line>& lines)
{
    using Ado::Sql::Text;
    cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, TH_SLIP_DATE, "
                              "TH_GYOUMU_CD, TH_HANBAI_KBN, TH_TANTOU_CD, TH_GOODS_KBN, TH_FREE1_STR) VALUES ('012', '00', ") +
               Ado::Sql::Integer(key) + ", " + Text(inq) + ", '2026/12/01', '01', '1', '0000007', " + Text(goodsKbn) +
               ", '000000001234')");
    cn.Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANJI_NAME) VALUES (") +
               Text(inq) + ", '012', '00', '山田')");
    int no = 0;
    for (const Line& l : lines)
        cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_GYOUMU_CD, "
                                  "TM_INQ_NO, TM_TORI_CD1, TM_MEISAI_CD, TM_GOODS_CD, TM_GOODS_NAME, TM_QTY, TM_SELL_MNY, "
                                  "TM_SDSC1_MNY, TM_IDSC_MNY, TM_BUNRUI_CD, TM_SENSYOKU_KBN) VALUES ('012', '00', ") +
                   Ado::Sql::Integer(key) + ", " + Ado::Sql::Integer(++no) + ", '01', " + Text(inq) + ", '01', " +
                   Text(l.meisai) + ", " + Text(QString::fromUtf8(l.goods)) + ", " + Text(QString::fromUtf8(l.name)) +
                   ", " + Ado::Sql::Integer(l.qty) + ", " + Ado::Sql::Integer(l.sell) + ", " + Ado::Sql::Integer(l.sdsc) +
                   ", 0, " + Text(l.bunrui) + ", " + Text(l.sensyoku) + ")");
}

const QString kGlasses = QStringLiteral("0120000000001");
const QString kContact = QStringLiteral("0120000000002");
const QString kOther = QStringLiteral("0120000000003");
const QString kHearing = QStringLiteral("0120000000004");
const QString kBadKind = QStringLiteral("0120000000005");
const QString kEmpty = QStringLiteral("0120000000006");

void Fixture(Ado::Connection& cn)
{
    CustEntryTest::addTabTitles(cn);
    cn.Execute("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE, TAX_FREE_FLG, Bc_kbn) VALUES ('012', 'レンズ', '0', '0', '01')");
    cn.Execute("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, MATERIAL_CD, FOCUS_CD, STATUS_CD) "
               "VALUES ('LENS', '012', 'レンズ', 1000, 3, 4, '0')");
    for (const char* row : {"('CASE', '920')", "('G1', '920')", "('G2', '920')", "('HA', '777')"})
        cn.Execute(QStringLiteral("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD) VALUES ") + QLatin1String(row));
    for (const char* row : {"('1', '1')", "('2', '2')", "('3', '3')", "('9', 'X')"})
        cn.Execute(QStringLiteral("INSERT INTO GGDSKBN (GDS_KBN, CUST_KBN) VALUES ") + QLatin1String(row));
    cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1121, '777')");
    cn.Execute("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('012', '本店')");
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                              "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
               Ado::Sql::Integer(kKey) + QStringLiteral(", 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, 0)"));
    // Glasses: a both-eyes lens with two processing lines, the frame, a
    // case, and a left lens with its own processing line.
    Slip(cn, 1, kGlasses, "1",
         {{"01", "LENS", "遠近", 1, 20000, 1000, "012", "2"},
          {"04", "P1", "X面取り加工", 1, 500},
          {"04", "P2", "ハードコート加工", 1, 300},
          {"09", "CASE", "ケース", 2, 1000, 0, "920"},
          {"05", "FRM", "枠", 1, 15000, 0, "034"},
          {"03", "LENS", "左", 1, 8000},
          {"04", "P3", "左加工", 1, 100}});
    Slip(cn, 2, kContact, "2", {{"02", "CL", "ハード", 2, 9000, 0, "050"}});
    Slip(cn, 3, kOther, "3", {{"09", "G1", "眼鏡拭き", 3, 1500, 0, "920"}, {"09", "G2", "液", 1, 800, 100, "920"}});
    Slip(cn, 4, kHearing, "3", {{"09", "HA", "補聴器", 1, 150000, 0, "777"}});
    Slip(cn, 5, kBadKind, "9", {{"09", "G1", "眼鏡拭き", 1, 500, 0, "920"}});
    Slip(cn, 6, kEmpty, "1", {});
}

QStringList TableRows(Ado::Connection& cn, const QString& sql)
{
    QStringList out;
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << (rs.Fields(i).IsNull() ? QStringLiteral("-") : rs.Fields(i).Text());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList SaleLines(const std::shared_ptr<CustStoreC11>& sale)
{
    QStringList out;
    for (const auto& l : *sale->URIAGE())
        out << QStringList{l->GOODS_KBN(), l->GOODS_CD(), l->GOODS_NM(), l->QTY(), l->TANKA(), l->AMT(), l->NEBIKI(),
                           QString::number(l->RL_KBN())}
                   .join(QLatin1Char('/'));
    return out;
}

// What an import may change, written out so that two states compare.
QString Describe(CustStoreC1& c)
{
    QStringList out{QStringLiteral("slip=") + c.DENPYO_NO(),
                    QStringLiteral("pages=%1,%2,%3,%4")
                        .arg(c.GlassCurrentPage())
                        .arg(c.ContactCurrentPage())
                        .arg(c.UriageCurrentPage())
                        .arg(c.HochoCurrentPage())};
    for (const auto& e : *c.GLASS())
        out << QStringLiteral("G%1 %2 %3 %4").arg(e->HISTORY_NO()).arg(e->DENPYO_NO(), e->EXAM_DT(), e->CYL_CONTROL(1));
    for (const auto& e : *c.CONTACT())
        out << QStringLiteral("C%1 %2").arg(e->HISTORY_NO(), e->DENPYO_NO());
    for (const auto& e : *c.HOCHO())
        out << QStringLiteral("H%1 %2").arg(e->HISTORY_NO(), e->DENPYO_NO());
    for (int kind = 1; kind <= 4; ++kind) {
        auto sales = kind == 1 ? c.URIAGE_GLASS() : kind == 2 ? c.URIAGE_CONTACT() : kind == 3 ? c.URIAGE_OTHER() : c.URIAGE_HOCHO();
        for (const auto& s : *sales)
            out << QStringLiteral("S%1.%2 %3 ").arg(kind).arg(s->HISTORY_NO()).arg(s->DENPYO_NO()) +
                       SaleLines(s).join(QLatin1Char(';'));
    }
    return out.join(QLatin1Char('\n'));
}

// The screens' module for the fixture customer, loaded from the tables.
struct Module {
    CustEntryH1 m;
    std::optional<CustEntryC3> parms;
    SysCommon::SysCommonC1 message;

    explicit Module(Ado::Connection& cn)
    {
        m.puob_CustStore = std::make_shared<CustStoreC1>();
        QCOMPARE(m.puob_CustStore->GetCustomer(QString::number(kKey)), 1);
        m.pust_StoreCD = QStringLiteral("012");
        m.pukey_UniqueKey = Common::CustomerKey(kKey);
        parms.emplace();
        m.puob_SysParm = &*parms;
        m.puob_Message = &message;
        m.puob_HochoCheck = std::make_shared<CustEntryC4>(&cn, parms->HochoBunrui());
    }
    CustStoreC1& c() { return *m.puob_CustStore; }
};

// Doubles of the outside components: they answer as told and log calls.
struct Outside_ {
    QStringList calls;
    qint32 readAnswer = 0;
    qint32 faceAnswer = 1;
    qint32 orderAnswer = 0;
    qint32 orderSaveAnswer = 0;
    qint32 link1Answer = 0;
    QString staff = QStringLiteral("鈴木");
    Ado::Connection* expected = nullptr;
};

class ReaderDouble : public Outside::CustInfoReader {
public:
    explicit ReaderDouble(Outside_& o) : m_o(o) {}
    qint32 Status() override { return 0; }
    qint32 Read(QString& slip) override
    {
        m_o.calls << QStringLiteral("read ") + slip;
        KanaName = QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ");
        KanjiName = QString();
        Sex = 0;
        BirthDay = QStringLiteral("1980/04/01");
        HomeTel = QStringLiteral("03-1234-5678");
        ContactKind = 2;
        ContactRemarks = QStringLiteral("夜");
        Staff = m_o.staff;
        return m_o.readAnswer;
    }
private:
    Outside_& m_o;
};

class ReceptDouble : public Outside::ReceptCustUpdate {
public:
    explicit ReceptDouble(Outside_& o) : m_o(o) {}
    qint32 Status() override { return 0; }
    qint32 Update() override
    {
        m_o.calls << QStringLiteral("link1 %1 %2 %3 %4 remarks=%5 tx=%6")
                         .arg(SlipNo, QString::number(UniqueKey, 'f', 0), KanaName, Age)
                         .arg(RemarksGiven)
                         .arg(Connection && Connection == m_o.expected && Connection->InTransaction());
        return m_o.link1Answer;
    }
private:
    Outside_& m_o;
};

class VisitDouble : public Outside::LastVisitInfo {
public:
    explicit VisitDouble(Outside_& o) : m_o(o) {}
    qint32 Status() override { return 0; }
    qint32 PostVisit(const QString& store, const QString&, const QString&, const QString& tel4, const QString& slip,
                     const QString& kind, const QString& visit, const QString& staff) override
    {
        m_o.calls << QStringList{QStringLiteral("visit"), store, tel4, slip, kind, visit, staff}.join(u'|');
        return 0;
    }
private:
    Outside_& m_o;
};

class CustLinkDouble : public Outside::CustLinkUpdate {
public:
    explicit CustLinkDouble(Outside_& o) : m_o(o) {}
    qint32 Update(const QString& store, const QString& sub, const QString& slip) override
    {
        m_o.calls << QStringList{QStringLiteral("link2"), store, sub, slip, KanaName, Sex, UniqueKey}.join(u' ');
        return 0;
    }
private:
    Outside_& m_o;
};

class OrderDouble : public Outside::SodaliteC1 {
public:
    explicit OrderDouble(Outside_& o) : m_o(o)
    {
        m_eye[0].SPH = QStringLiteral("-2.25");
        m_eye[0].Way = QStringLiteral("7");
        m_eye[0].Color = QStringLiteral("BR");
        m_eye[1].SPH = QStringLiteral("-2.5");
        m_eye[1].Way = QString();
    }
    qint32 puf_GetOrder(qint64 slip) override
    {
        m_o.calls << QStringLiteral("order %1").arg(slip);
        return m_o.orderAnswer;
    }
    qint32 puf_GetOrder2() override
    {
        m_taken = m_o.orderAnswer == 0;
        return m_o.orderAnswer;
    }
    bool HasOrderData() const override { return m_taken; }
    qint32 puf_SaveOrderData() override
    {
        m_o.calls << QStringLiteral("save order %1 %2 %3")
                         .arg(UniqueKey, StoreCD, DBconnection && DBconnection->InTransaction() ? "in" : "out");
        return m_o.orderSaveAnswer;
    }
    qint32 puf_DelFile(const QString& slipNo, const QString& fileName) override
    {
        m_o.calls << QStringLiteral("delete order file [%1] [%2]").arg(slipNo, fileName);
        return 0;
    }
private:
    Outside_& m_o;
    bool m_taken = false;
};

class FaceDouble : public Outside::CLYRA_IF {
public:
    explicit FaceDouble(Outside_& o) : m_o(o) {}
    qint32 FaceFileOut(const QString& slip, qint32 kind, QString& path) override
    {
        m_o.calls << QStringLiteral("face %1 %2 %3").arg(slip).arg(kind).arg(QFileInfo(path).fileName());
        if (m_o.faceAnswer == 1) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write("JPG");
        }
        return m_o.faceAnswer;
    }
    qint32 FaceShow(qint32, double key) override
    {
        m_o.calls << QStringLiteral("show %1").arg(key);
        return 1;
    }
    QString JournalCustID() override { return QStringLiteral("555"); }
    qint32 CustInfoUpdate(double key) override
    {
        m_o.calls << QStringList{QStringLiteral("update %1").arg(key), FirstName, LastName, KanjiSei, KanjiNa}.join(u' ');
        return 1;
    }
    qint32 ChangeCustID(double from, double to) override
    {
        m_o.calls << QStringLiteral("change %1 %2").arg(from).arg(to, 0, 'f', 0);
        return 1;
    }
private:
    Outside_& m_o;
};

// The re-order: what it was handed, and its answer.
struct ReOrderDouble : Outside::GarnetC2 {
    QStringList* calls = nullptr;
    qint32 answer = 0;
    qint32 DBUpdate() override
    {
        *calls << QStringLiteral("reorder %1 %2 %3").arg(StoreNo).arg(UniqueKey, 0, 'f', 0).arg(HistoryNo);
        return answer;
    }
};

// The goods pictures: the clerk's choice is set into the examination shown.
struct PictureChoiceDouble : Outside::JasperC1 {
    QString folder, choice;
    qint32 puf_GetJpgFile() override { return 0; }
    QString JpgPath() override { return folder; }
    void AddHistory(qint32) override {}
    void DeleteHistory(qint32) override {}
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override {}
    qint32 Show_List() override
    {
        if (choice.isEmpty())
            return 1;
        CustBase->GLASS()->Item(CustBase->GlassCurrentPage())->setYOBI3(choice);
        return 0;
    }
};

// The goods pictures: what the eyeglass history told them, one line a call.
struct PictureLog : Outside::JasperC1 {
    QStringList calls;
    qint32 puf_GetJpgFile() override
    {
        calls << QStringLiteral("slip ") + SlipNo;
        return 0;
    }
    QString JpgPath() override { return {}; }
    void AddHistory(qint32 h) override { calls << QStringLiteral("add %1").arg(h); }
    void DeleteHistory(qint32 h) override { calls << QStringLiteral("delete %1").arg(h); }
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override { calls << QStringLiteral("clear"); }
    qint32 Show_List() override { return 1; }
};

struct Doubles {
    Outside_ o;
    Outside::ScopedRegistration<Outside::CustInfoReader> r{Outside::kCustInfoReader, [this] { return std::make_shared<ReaderDouble>(o); }};
    Outside::ScopedRegistration<Outside::ReceptCustUpdate> u{Outside::kReceptCustUpdate, [this] { return std::make_shared<ReceptDouble>(o); }};
    Outside::ScopedRegistration<Outside::LastVisitInfo> v{Outside::kLastVisitInfo, [this] { return std::make_shared<VisitDouble>(o); }};
    Outside::ScopedRegistration<Outside::CustLinkUpdate> l{Outside::kCustLinkUpdate, [this] { return std::make_shared<CustLinkDouble>(o); }};
    Outside::ScopedRegistration<Outside::SodaliteC1> s{Outside::kSodaliteC1, [this] { return std::make_shared<OrderDouble>(o); }};
    Outside::ScopedRegistration<Outside::CLYRA_IF> f{Outside::kCLYRA_IF, [this] { return std::make_shared<FaceDouble>(o); }};
};

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// From the customer form's base page through the tabs to the eyeglass
// history, its start timer run: the history's window, or null.
QWidget* openGlassesHistory(FormDriver& f)
{
    f.key(Qt::Key_PageDown);
    for (int tab = 0; tab < 4 && !topLevel(QStringLiteral("CustEntryF6")); ++tab) {
        f.key(Qt::Key_Right);
        f.settle();
    }
    QWidget* f6 = topLevel(QStringLiteral("CustEntryF6"));
    if (f6) {
        QMetaObject::invokeMethod(f6->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
        FormDriver(f6).settle();
    }
    return f6;
}

} // namespace

class tst_CustImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(10, 0))); }

    void cutByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("cut");
        QTest::newRow("fits") << QStringLiteral("面取り") << 24 << QStringLiteral("面取り");
        QTest::newRow("full-width boundary") << QStringLiteral("面取り加工") << 4 << QStringLiteral("面取");
        QTest::newRow("half of a full-width char") << QStringLiteral("X面取り") << 4 << QStringLiteral("X面");
        QTest::newRow("half-width kana one byte") << QStringLiteral("ｱｲｳｴ") << 3 << QStringLiteral("ｱｲｳ");
        QTest::newRow("empty") << QString() << 24 << QString();
    }
    void cutByte()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, cut);
        QCOMPARE(CustEntryH3::prf_CutByte(text, limit), cut);
    }

    void pictureNameShape_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own shape") << QStringLiteral("202612\\1200000042_003") << true;
        QTest::newRow("four-digit history") << QStringLiteral("202612\\1200000042_1234") << true;
        QTest::newRow("climbs out") << QStringLiteral("202612\\..\\..\\etc\\passwd_001") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/202612\\1_001") << false;
        QTest::newRow("forward slash") << QStringLiteral("202612/1200000042_003") << false;
        QTest::newRow("no month") << QStringLiteral("1200000042_003") << false;
        QTest::newRow("month 13") << QStringLiteral("202613\\1200000042_003") << false;
        QTest::newRow("short history") << QStringLiteral("202612\\1200000042_03") << false;
        QTest::newRow("extension") << QStringLiteral("202612\\1200000042_003.JPG") << false;
        QTest::newRow("slip number only") << QStringLiteral("0120000000001") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void pictureNameShape()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(CustEntryH3::IsPictureName(name), accepted);
        const QString file = CustEntryH3::PictureFile(QStringLiteral("/pictures/Dat/JPG"), name);
        QCOMPARE(file.isEmpty(), !accepted);
        if (accepted)
            QVERIFY(file.startsWith(QLatin1String("/pictures/Dat/JPG/2026")) && file.endsWith(QLatin1String(".JPG")));
        // A slip number names a goods picture, and nothing else does.
        QCOMPARE(CustEntryH3::PictureFile(QStringLiteral("/g/"), name, true).isEmpty(),
                 !accepted && name != QLatin1String("0120000000001"));
    }

    // An eyeglass slip becomes a new examination with two empty lines and
    // the lens data, its sale record holds the goods lines in the order
    // frame, lens, left lens, processing, others; saved and read back.
    void glassesSlipImportedAndSaved_data() { ShopTest::addEngineRows(); }
    void glassesSlipImportedAndSaved()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        Platform::ScriptedMessageService msgs;
        Module mod(cn);
        QCOMPARE(CustEntryH3::puf_GetRetailData(mod.m, kGlasses, 1, 0), 0);
        QCOMPARE(msgs.Count(), 0);
        CustStoreC1& c = mod.c();
        QCOMPARE(c.GLASS()->Count(), 1);
        QCOMPARE(c.GlassCurrentPage(), 1);
        QCOMPARE(c.DENPYO_NO(), kGlasses);
        QCOMPARE(mod.m.pust_Free1Str, QStringLiteral("000000001234"));
        QCOMPARE(mod.m.puob_SubLink->Tanto_cd_1(), QStringLiteral("0000007"));
        auto e = c.GLASS()->Item(1);
        QCOMPARE(e->HISTORY_NO(), 1);
        QCOMPARE(e->EXAM_DT(), QStringLiteral("2026/12/01"));
        QCOMPARE(e->CYL_CONTROL(1), QStringLiteral("0000007"));
        QCOMPARE(e->TORI_TENPO_CD(), QStringLiteral("012"));
        QCOMPARE(e->YOBI1(), 12);
        QCOMPARE(e->KENGAN_DOSU()->Count(), 2);
        QCOMPARE(e->KENGAN_DOSU()->Item(1)->KIND(), QStringLiteral("1"));
        QCOMPARE(e->KENGAN_DOSU()->Item(2)->KIND(), QStringLiteral("2"));
        QVERIFY(e->KENGAN_DOSU()->Item(1)->EnabledGetOrder());
        // 11 + 16 bytes of processing names: cut before the full-width
        // character that would pass 24 bytes.
        QCOMPARE(e->SPECIAL_ORDER(1), QStringLiteral("X面取り加工ハードコート"));
        QCOMPARE(e->SPECIAL_ORDER(2), QStringLiteral("左加工"));
        QCOMPARE(e->COLOR_BUNRUI(1), QStringLiteral("2"));
        QCOMPARE(e->MATERIAL_CD(1), QStringLiteral("3"));
        QCOMPARE(c.URIAGE_GLASS()->Count(), 1);
        auto sale = c.URIAGE_GLASS()->Item(1);
        QCOMPARE(sale->HISTORY_NO(), 1);
        QCOMPARE(sale->CHARGE_CD(), QStringLiteral("0000007"));
        QCOMPARE(SaleLines(sale), (QStringList{"034/FRM/枠/1/15,000/15,000/0/0",
                                                "012/LENS/遠近/1/21,000/21,000/1,000/3",
                                                "012/LENS/左/1/8,000/8,000/0/2",
                                                "/P1/X面取り加工/1/500/500/0/3",
                                                "/P2/ハードコート加工/1/300/300/0/3",
                                                "/P3/左加工/1/100/100/0/2",
                                                "920/CASE/ケース/2/500/1,000/0/0"}));

        QCOMPARE(ShopTest::SaveCustomer(cn, c, kbn_Sairai, QStringLiteral("012")), 0);
        const QString key = Ado::Sql::Integer(kKey);
        QCOMPARE(TableRows(cn, "SELECT GLS_HISTORY_NO, GLS_INQ_NO, GLS_ATUKAI_NO, GLS_MATERIAL_CD1, GLS_SPEC_1 FROM CGLASBS "
                          "WHERE GLS_UNIQUE_KEY = " + key),
                 QStringList{"1|0120000000001|012|3|X面取り加工ハードコート"});
        QCOMPARE(TableRows(cn, "SELECT COUNT(*) FROM CGLASDTL WHERE GLS_UNIQUE_KEY = " + key), QStringList{"2"});
        QCOMPARE(TableRows(cn, "SELECT CSALE_KIND, CSALE_HISTORY_NO, CSALE_GOODS_NM, CSALE_RL_KBN FROM CSALE "
                          "WHERE CSALE_UNIQUE_KEY = " + key + " ORDER BY CSALE_LINE_NO"),
                 (QStringList{"1|1|枠|-", "1|1|遠近|3", "1|1|左|2", "1|1|X面取り加工|3", "1|1|ハードコート加工|3", "1|1|左加工|2",
                              "1|1|ケース|-"}));
    }

    // Contact lenses, other goods and hearing aids land in their own
    // histories; a hearing-aid slip without lenses or frame is taken as
    // other goods while the hearing-aid history is off.
    void kindsLandInTheirHistories_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<bool>("hochoki");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("saved");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":contact")) << e << kContact << false
                << "slip=0120000000002\npages=0,1,0,0\nC1 0120000000002\nS2.1 0120000000002 050/CL/ハード/2/4,500/9,000/0/1" << QStringList{"2|ハード"};
            QTest::newRow(qPrintable(e + ":other")) << e << kOther << false
                << "slip=0120000000003\npages=0,0,1,0\nS3.1 0120000000003 920/G1/眼鏡拭き/3/500/1,500/0/0;920/G2/液/1/900/900/100/0" << QStringList{"3|眼鏡拭き", "3|液"};
            QTest::newRow(qPrintable(e + ":hearing off")) << e << kHearing << false
                << "slip=0120000000004\npages=0,0,1,0\nS3.1 0120000000004 777/HA/補聴器/1/150,000/150,000/0/0"
                << QStringList{"3|補聴器"};
            QTest::newRow(qPrintable(e + ":hearing on")) << e << kHearing << true
                << "slip=0120000000004\npages=0,0,0,1\nH1 0120000000004\nS4.1 0120000000004 777/HA/補聴器/1/150,000/150,000/0/0"
                << QStringList{"4|補聴器"};
        }
    }
    void kindsLandInTheirHistories()
    {
        QFETCH(QString, slip);
        QFETCH(bool, hochoki);
        QFETCH(QString, expected);
        QFETCH(QStringList, saved);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        if (hochoki)
            cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1150, '1')");
        Platform::ScriptedMessageService msgs;
        Module mod(cn);
        QCOMPARE(CustEntryH3::puf_GetRetailData(mod.m, slip, 0, 0), 0);
        QCOMPARE(Describe(mod.c()), expected);
        QCOMPARE(mod.m.pust_Free1Str, QStringLiteral("000000001234"));
        if (hochoki)
            QCOMPARE(mod.c().HOCHO()->Item(1)->AUDIOGRAM()->Count(), 1);
        else if (slip == kContact)
            QCOMPARE(mod.c().CONTACT()->Item(1)->YOBI2(), QStringLiteral("0000007"));
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(ShopTest::SaveCustomer(cn, mod.c(), kbn_Sairai, QStringLiteral("012")), 0);
        QCOMPARE(TableRows(cn, "SELECT CSALE_KIND, CSALE_GOODS_NM FROM CSALE WHERE CSALE_UNIQUE_KEY = " +
                              Ado::Sql::Integer(kKey) + " ORDER BY CSALE_LINE_NO"),
                 saved);
    }

    // Every answer but 0 leaves the customer object as it was: no slip,
    // a slip without goods, another kind than asked, a slip taken already
    // and declined, a goods division that is no number, and a purchase
    // record under the number the new examination would take, and a slip
    // taken again over an examination whose purchase record is missing (the
    // failure is shown and nothing of the examination stays behind).
    void refusalsLeaveTheCustomerAsItWas_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("free1");  // the free text 1 kept: that of every slip read
        QTest::addColumn<int>("entryNo");     // history number of the examination carrying the held slip
        QTest::addColumn<int>("answer");      // the clerk's answer to "taken again?"
        const QString read = QStringLiteral("000000001234");
        const QString before = QStringLiteral("000000000777");
        for (const QString& e : ShopTest::engines()) {
            const int no = Platform::vbNo;
            QTest::newRow(qPrintable(e + ":no slip")) << e << "0129999999999" << 1 << kGlasses << 1 << "" << before << 1 << no;
            QTest::newRow(qPrintable(e + ":no goods")) << e << kEmpty << 1 << kGlasses << 1 << "" << read << 1 << no;
            QTest::newRow(qPrintable(e + ":other kind")) << e << kContact << 1 << kGlasses << -2 << "20048" << read << 1 << no;
            QTest::newRow(qPrintable(e + ":declined")) << e << kGlasses << 1 << kGlasses << -3 << "22006" << read << 1 << no;
            QTest::newRow(qPrintable(e + ":kind no number")) << e << kBadKind << 0 << kGlasses << -1
                                                             << "13,型が一致しません。" << read << 1 << no;
            QTest::newRow(qPrintable(e + ":sale clash"))
                << e << kGlasses << 1 << "0120000000099" << -1 << "457,このキーは既にこのコレクションの要素に割り当てられています。" << read << 1 << no;
            // Taken again over examination 3, while the purchases hold 1 and 2.
            QTest::newRow(qPrintable(e + ":sale record to replace missing"))
                << e << kGlasses << 1 << kGlasses << -1 << "5,プロシージャの呼び出し、または引数が不正です。" << read << 3
                << int(Platform::vbYes);
        }
    }
    void refusalsLeaveTheCustomerAsItWas()
    {
        QFETCH(QString, slip);
        QFETCH(int, kind);
        QFETCH(QString, held);
        QFETCH(int, result);
        QFETCH(QString, shown);
        QFETCH(QString, free1);
        QFETCH(int, entryNo);
        QFETCH(int, answer);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        Platform::ScriptedMessageService msgs;
        Module mod(cn);
        mod.m.pust_Free1Str = QStringLiteral("000000000777");
        CustStoreC1& c = mod.c();
        // An examination carrying a slip, and a purchase record under the
        // number the next examination would take.
        const QString key = QString::number(kKey);
        c.GLASS()->Add(QStringLiteral("012"), key, entryNo, QStringLiteral("2026/11/01"), held);
        c.URIAGE_GLASS()->Add(QStringLiteral("012"), key, 1, 1, {}, held);
        c.URIAGE_GLASS()->Add(QStringLiteral("012"), key, 1, 2);
        c.setGlassCurrentPage(1);
        c.setDENPYO_NO(held);
        const QString before = Describe(c);
        msgs.QueueAnswer(answer);
        QCOMPARE(CustEntryH3::puf_GetRetailData(mod.m, slip, kind, 0), result);
        QCOMPARE(Describe(c), before);
        QCOMPARE(mod.m.pust_Free1Str, free1);
        if (shown.isEmpty()) {
            QCOMPARE(msgs.Count(), 0);
        } else {
            QCOMPARE(msgs.Count(), answer == Platform::vbYes ? 2 : 1);
            const auto& box = msgs.Last();
            QVERIFY2((box.code.isEmpty() ? box.text : box.code).startsWith(shown), qPrintable(box.text));
            if (result == -1)
                QCOMPARE(box.title, QStringLiteral("CustEntryH3.puf_GetRetailData"));
        }
    }

    // The lens order of a slip number: on a sales slip only the first line
    // and tint of the current examination change; a number in no history
    // makes an examination dated today; a number of the contact-lens
    // history, or no order at all, changes nothing.
    void orderImport_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        const QString held = QStringLiteral("slip=0120000000077\npages=1,1,0,0\nG1 0120000000077 2026/11/01 \nC1 0120000000088");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":sales slip")) << e << kGlasses << 0
                << "slip=0120000000001\npages=1,1,0,0\nG1 0120000000077 2026/11/01 \nC1 0120000000088";
            QTest::newRow(qPrintable(e + ":nowhere")) << e << "0120000000099" << 0
                << "slip=0120000000099\npages=2,1,0,0\nG1 0120000000077 2026/11/01 \nG2 0120000000099 2026/12/13 \n"
                   "C1 0120000000088\nS1.2 0120000000099 ";
            QTest::newRow(qPrintable(e + ":contact lens")) << e << "0120000000088" << 0 << held;
            QTest::newRow(qPrintable(e + ":no order")) << e << "0120000000099" << 1 << held;
        }
    }
    void orderImport()
    {
        QFETCH(QString, slip);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        Platform::ScriptedMessageService msgs;
        Doubles d;
        d.o.orderAnswer = answer;
        Module mod(cn);
        CustStoreC1& c = mod.c();
        const QString key = QString::number(kKey);
        auto exam = c.GLASS()->Add(QStringLiteral("012"), key, 1, QStringLiteral("2026/11/01"), QStringLiteral("0120000000077"));
        exam->KENGAN_DOSU()->Add(QStringLiteral("1"), {}, {}, {}, QStringLiteral("-1.00"), {}, QStringLiteral("-0.50"));
        c.CONTACT()->Add(QStringLiteral("012"), key, 1, {}, QStringLiteral("0120000000088"));
        c.setGlassCurrentPage(1);
        c.setContactCurrentPage(1);
        c.setDENPYO_NO(QStringLiteral("0120000000077"));
        QCOMPARE(CustEntryH3::puf_GetOrderData(mod.m, slip, 0), 0);
        QCOMPARE(Describe(c), expected);
        QCOMPARE(msgs.Count(), 0);
        const auto line = c.GLASS()->Item(c.GlassCurrentPage())->KENGAN_DOSU()->Item(1);
        if (expected.startsWith(QLatin1String("slip=0120000000001"))) {
            // Written over the line: the cylinder the order does not give is emptied only
            // where the order says so; the direction of an eye without one stays.
            QCOMPARE(line->SPH(1), QStringLiteral("-2.25"));
            QCOMPARE(line->SPH(2), QStringLiteral("-2.50"));
            QCOMPARE(line->WAY(1), 7);
            QCOMPARE(c.GLASS()->Item(1)->LENS_COLOR(1), QStringLiteral("BR"));
        } else if (slip == QLatin1String("0120000000099") && answer == 0) {
            QCOMPARE(c.GLASS()->Item(2)->KENGAN_DOSU()->Count(), 2);
            QCOMPARE(line->SPH(1), QStringLiteral("-2.25"));
            QCOMPARE(mod.m.puob_Order->HistoryNo, 2);
        } else {
            QCOMPARE(line->SPH(1), QStringLiteral("-1.00"));
        }
    }

    // The face picture of a visit without a sales slip: a new examination
    // whose picture name is the month, the key and the history number; a
    // number that is a slip, or one an examination carries, changes nothing.
    void facePictureRecord_data() { ShopTest::addEngineRows(); }
    void facePictureRecord()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        Platform::ScriptedMessageService msgs;
        Module mod(cn);
        CustStoreC1& c = mod.c();
        for (int h = 1; h <= 11; ++h)
            c.GLASS()->Add(QStringLiteral("012"), QString::number(kKey), h);
        QCOMPARE(CustEntryH3::puf_GetLyraData(mod.m, kGlasses), 0);
        QCOMPARE(c.GLASS()->Count(), 11);
        QCOMPARE(CustEntryH3::puf_GetLyraData(mod.m, QStringLiteral("0120000000099")), 0);
        QCOMPARE(c.GLASS()->Count(), 12);
        QCOMPARE(c.GlassCurrentPage(), 12);
        const auto e = c.GLASS()->Item(12);
        QCOMPARE(e->YOBI3(), QStringLiteral("202612\\1200000042_012"));
        QVERIFY(CustEntryH3::IsPictureName(e->YOBI3()));
        QCOMPARE(e->EXAM_DT(), QStringLiteral("2026/12/13"));
        QCOMPARE(e->KENGAN_DOSU()->Count(), 0);
        QCOMPARE(CustEntryH3::puf_GetLyraData(mod.m, QStringLiteral("0120000000099")), 0);
        QCOMPARE(c.GLASS()->Count(), 12);
        QCOMPARE(msgs.Count(), 0);
    }

    // Opened with a slip number, the customer form takes the reception's
    // values and the slip before it shows the customer; the save hands the
    // customer to the three link records inside its transaction. A staff
    // name of 58 bytes or more leaves the visit record unpadded instead of
    // failing the save. A reception that is not taken over is reported and
    // the form opens without the link.
    void linkRunAndLinkRecords_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QStringList>("codes");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":short staff")) << e << 0 << QStringLiteral("鈴木") << QStringList();
            QTest::newRow(qPrintable(e + ":long staff")) << e << 0 << QString(30, QChar(0x9234)) << QStringList();
            QTest::newRow(qPrintable(e + ":reception failed")) << e << -1 << QString() << QStringList{"21038"};
            QTest::newRow(qPrintable(e + ":no reception")) << e << 1 << QString() << QStringList{"21062"};
        }
    }
    void linkRunAndLinkRecords()
    {
        QFETCH(int, read);
        QFETCH(QString, staff);
        QFETCH(QStringList, codes);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1210, '1')");
        Platform::ScriptedMessageService msgs;
        Doubles d;
        d.o.readAnswer = read;
        d.o.staff = staff;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        d.o.expected = nullptr;
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        CustEntryF1* form = entry.Form();
        d.o.expected = form->ObjConnect();
        FormDriver f(form);
        QCOMPARE(msgs.Codes(), codes);
        const auto held = entry.Module().puob_CustStore;
        CustStoreC1& c = *held;
        QCOMPARE(c.GLASS()->Count(), read == 0 ? 1 : 0);
        QCOMPARE(entry.Form()->SlipLinked(), read == 0);
        // The reception's kana, its empty kanji and its sex 0 left alone.
        QCOMPARE(f.text(QStringLiteral("txt_KanaNM")), read == 0 ? QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ") : QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        QCOMPARE(f.text(QStringLiteral("txt_KanjiNM")), QStringLiteral("山田　花子"));
        QCOMPARE(c.SEX(), 2);
        d.o.calls.clear();
        f.fkey(1);
        f.settle();
        QCOMPARE(ends.size(), 1);
        if (read != 0) {
            QCOMPARE(d.o.calls, QStringList());
            return;
        }
        const QString label = QStringLiteral("担当者:") + staff;
        const int pad = 58 - Common::LenB(label);
        const QString staffText = label + QString(pad > 0 ? pad : 0, QLatin1Char(' ')) + QStringLiteral("（後入力）");
        QCOMPARE(d.o.calls,
                 (QStringList{"link1 0120000000001 1200000042 ﾔﾏﾀﾞ ﾀﾛｳ " + QString::number(c.Age()) + " remarks=1 tx=1",
                              "visit|012|5678|0120000000001|02|自宅:03-1234-5678  |" + staffText,
                              "link2 012 00 0120000000001 ﾔﾏﾀﾞ ﾀﾛｳ 2 1200000042"}));
        QCOMPARE(TableRows(cn, "SELECT GLS_INQ_NO FROM CGLASBS WHERE GLS_UNIQUE_KEY = " + Ado::Sql::Integer(kKey)),
                 QStringList{kGlasses});
        QCOMPARE(TableRows(cn, "SELECT CUBS_KANA_MEI FROM CBASE WHERE CUBS_UNIQUE_KEY = " + Ado::Sql::Integer(kKey)),
                 QStringList{"ﾔﾏﾀﾞ ﾀﾛｳ"});
    }

    // The slip the screens open with brings its pictures through the
    // components made by their names through the screens' creation: the
    // face picture through the face-picture link (1220), the goods pictures
    // through the goods-picture component (1280). One that cannot be made
    // (its creator fails, or makes nothing) ends the routine that needed it
    // in its box (the number, then the name and the cause on two lines);
    // the form opens all the same.
    void slipLinkComponentsThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("switchOn");
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
        QTest::addColumn<QString>("title");   // the box of the routine that needed it
        const QString cannot = QStringLiteral("オブジェクトを作成できません。");
        const QString face = QStringLiteral("CustEntryF1:prf_GetPictureFile Function");
        const QString link = QStringLiteral("CustEntryF1:prf_ExecRenkei Function");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":face picture")) << e << 1220 << Outside::kCLYRA_IF << cannot << face;
            QTest::newRow(qPrintable(e + ":face picture made nothing"))
                << e << 1220 << Outside::kCLYRA_IF << QString() << face;
            QTest::newRow(qPrintable(e + ":goods pictures")) << e << 1280 << Outside::kJasperC1 << cannot << link;
            QTest::newRow(qPrintable(e + ":goods pictures made nothing"))
                << e << 1280 << Outside::kJasperC1 << QString() << link;
            // The face picture fetched is announced to the goods pictures.
            QTest::newRow(qPrintable(e + ":goods pictures told of the face picture"))
                << e << 1220 << Outside::kJasperC1 << cannot << link;
        }
    }
    void slipLinkComponentsThatCannotBeMade()
    {
        QFETCH(int, switchOn);
        QFETCH(QString, progId);
        QFETCH(QString, cause);
        QFETCH(QString, title);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (" + Ado::Sql::Integer(switchOn) + ", '1')");
        Platform::ScriptedMessageService msgs;
        Doubles d;
        Outside::RegisterCustomerLinks();
        const std::shared_ptr<void> unmade = progId == Outside::kCLYRA_IF
                                                 ? ShopTest::Unmakeable<Outside::CLYRA_IF>(progId, cause)
                                                 : ShopTest::Unmakeable<Outside::JasperC1>(progId, cause);
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().title, title);
        QCOMPARE(msgs.Last().text, QStringLiteral("429 : ") + ShopTest::UnmadeDescription(progId, cause));
        QVERIFY(entry.Form()->isVisible());
        QVERIFY(ends.isEmpty());
        entry.Form()->close();
    }

    // The program's own reception reader and link: the visitor the
    // reception recorded for the slip number comes into the form, and the
    // save links the reception to the registered customer.
    void receptionRecordLinked_data() { ShopTest::addEngineRows(); }
    void receptionRecordLinked()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        // The birthday's month and day are stored month first.
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_BIRTH_DT = '1980/09/30' WHERE CUBS_UNIQUE_KEY = ") +
                   Ado::Sql::Integer(kKey));
        cn.Execute(QStringLiteral("INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_RSV_FLG, RC_PROC_KBN, RC_KNAME, RC_NAME, "
                                  "RC_SEX, RC_TEL, RC_TEL_4, RC_RECEPT_CLARK, RC_TRANSE_FLG) VALUES (") +
                   Ado::Sql::Text(kGlasses) +
                   QStringLiteral(", '012', 2, 1, 'ﾔﾏﾀﾞ ﾀﾛｳ', '', 0, '03-1234-5678', '5678', '0000003', 0)"));
        Platform::ScriptedMessageService msgs;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        FormDriver f(entry.Form());
        QCOMPARE(msgs.Codes(), QStringList());
        QVERIFY(entry.Form()->SlipLinked());
        QCOMPARE(f.text(QStringLiteral("txt_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
        QCOMPARE(f.text(QStringLiteral("txt_KanjiNM")), QStringLiteral("山田　花子"));
        f.fkey(1);
        f.settle();
        QCOMPARE(ends.size(), 1);
        QCOMPARE(TableRows(cn, "SELECT RC_CM_UNIQUE, RC_PROC_KBN, RC_KNAME, RC_NAME, RC_SEX, RC_TEL FROM URECEPT"),
                 QStringList{QString::number(kKey) + "|2|ﾔﾏﾀﾞ ﾀﾛｳ|山田　花子|2|03-1234-5678"});
        QCOMPARE(TableRows(cn, "SELECT RC_BIRTHDAY, RC_BIRTH_MD FROM URECEPT"), QStringList{"1980/09/30|930"});
    }

    // A new registration from a slip whose reception names a customer
    // already registered: the clerk picks him from the same-name list, and
    // the slip goes to his histories and his reception link as it would
    // have gone to the new customer.
    void pickedCustomerTakesTheSlip_data() { ShopTest::addEngineRows(); }
    void pickedCustomerTakesTheSlip()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute(QStringLiteral("INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_RSV_FLG, RC_PROC_KBN, RC_KNAME, RC_NAME, "
                                  "RC_SEX, RC_TEL, RC_TEL_4, RC_RECEPT_CLARK, RC_TRANSE_FLG) VALUES (") +
                   Ado::Sql::Text(kGlasses) +
                   QStringLiteral(", '012', 2, 1, 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, '03-1234-5678', '5678', '0000003', 0)"));
        Platform::ScriptedMessageService msgs;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QStringLiteral("0"), kbn_Sinki, emMeiboYobi, kGlasses);
        FormDriver f(entry.Form());
        QVERIFY(entry.Form()->SlipLinked());
        QCOMPARE(f.text(QStringLiteral("txt_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        QTimer poll;
        CustEntryTest::pickFirstOfTheName(poll);
        f.focus(QStringLiteral("txt_KanaNM"));
        f.enter();
        f.settle();
        QCOMPARE(entry.Form()->keyBar()->gyoumu(), QStringLiteral("顧客登録（再来）"));
        QCOMPARE(entry.UNIQUE_KEY(), double(kKey));
        QVERIFY(entry.Form()->SlipLinked());
        QCOMPARE(entry.Module().puob_CustStore->DENPYO_NO(), kGlasses);
        f.fkey(1);
        f.settle();
        QCOMPARE(msgs.Codes(), QStringList());
        QCOMPARE(ends.size(), 1);
        QCOMPARE(TableRows(cn, "SELECT GLS_UNIQUE_KEY, GLS_INQ_NO FROM CGLASBS"),
                 QStringList{QString::number(kKey) + "|" + kGlasses});
        QCOMPARE(TableRows(cn, "SELECT RC_CM_UNIQUE, RC_PROC_KBN FROM URECEPT"), QStringList{QString::number(kKey) + "|2"});
        QCOMPARE(TableRows(cn, "SELECT COUNT(*) FROM CBASE"), QStringList{"1"});
    }

    // Customers numbered from birthday and sex: a new customer whose
    // reception gives both starts with his number.
    void numberFromTheReceptionBirthday_data() { ShopTest::addEngineRows(); }
    void numberFromTheReceptionBirthday()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (2080, '3')");
        cn.Execute(QStringLiteral("INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_RSV_FLG, RC_PROC_KBN, RC_KNAME, RC_NAME, "
                                  "RC_SEX, RC_BIRTHDAY, RC_TEL, RC_TEL_4, RC_RECEPT_CLARK, RC_TRANSE_FLG) VALUES (") +
                   Ado::Sql::Text(kGlasses) +
                   QStringLiteral(", '012', 2, 1, 'ｽｽﾞｷ ｲﾁﾛｳ', '鈴木　一郎', 1, '1980/05/06', '03-1234-5678', '5678', "
                                  "'0000003', 0)"));
        Platform::ScriptedMessageService msgs;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        entry.ShowForm(QStringLiteral("012"), QStringLiteral("0"), kbn_Sinki, emMeiboYobi, kGlasses);
        FormDriver f(entry.Form());
        QCOMPARE(msgs.Codes(), QStringList());
        QVERIFY2(f.text(QStringLiteral("txt_CustomNO")).startsWith(QLatin1String("198005061")),
                 qPrintable(f.text(QStringLiteral("txt_CustomNO"))));
        msgs.SetDefaultAnswer(Platform::vbYes);
        f.fkey(12);
    }

    // A failing link record rolls the whole save back: the form stays open
    // with the customer unsaved.
    void failingLinkRecordRollsBack_data() { ShopTest::addEngineRows(); }
    void failingLinkRecordRollsBack()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        Platform::ScriptedMessageService msgs;
        Doubles d;
        d.o.link1Answer = -1;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        FormDriver f(entry.Form());
        f.fkey(1);
        f.settle();
        QCOMPARE(ends.size(), 0);
        QCOMPARE(msgs.Codes(), QStringList{"21008"});
        QVERIFY(entry.Form()->isVisible());
        QCOMPARE(TableRows(cn, "SELECT COUNT(*) FROM CGLASBS"), QStringList{"0"});
        QCOMPARE(TableRows(cn, "SELECT CUBS_KANA_MEI FROM CBASE"), QStringList{"ﾔﾏﾀﾞ ﾊﾅｺ"});
        entry.Form()->close();
    }

    // Each slip import keeps the slip's free text 1 for the screens; the
    // customer form offers the customer number of the slip it was opened
    // with once, as it first shows, and never one of a slip taken later on
    // a history form: coming back from the other-goods history, which took
    // a slip of another customer number, asks nothing, and the save keeps
    // the number the clerk chose.
    void laterSlipsOfferNoCustomerNumber_data() { ShopTest::addEngineRows(); }
    void laterSlipsOfferNoCustomerNumber()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000011", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("UPDATE CBASE SET CUBS_CUSTOMER_NO = '000000000101' WHERE CUBS_UNIQUE_KEY = " + Ado::Sql::Integer(kKey));
        cn.Execute("UPDATE RTRANH SET TH_FREE1_STR = '000000005678' WHERE TH_INQ_NO = " + Ado::Sql::Text(kOther));
        Platform::ScriptedMessageService msgs;
        Doubles d;
        auto questions = [&] {
            QStringList shown;
            for (const auto& r : msgs.Shown())
                if (r.code.isEmpty())
                    shown << r.text;
            return shown;
        };
        msgs.QueueAnswer(Platform::vbNo);
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        FormDriver f(entry.Form());
        f.settle();
        QCOMPARE(questions(), QStringList{QStringLiteral("元の顧客番号(000000000101)に\n"
                                                         "販売より取得した顧客番号(000000001234)を上書きしますか？")});
        QCOMPARE(entry.Module().pust_Free1Str, QStringLiteral("000000001234"));
        const QString number = f.text(QStringLiteral("txt_CustomNO"));

        auto* tabs = entry.Form()->findChild<QTabBar*>(QStringLiteral("tab_Control"));
        QVERIFY(tabs);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
        f.settle();
        QWidget* f8 = topLevel(QStringLiteral("CustEntryF8"));
        QVERIFY(f8);
        QMetaObject::invokeMethod(f8->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
        FormDriver g(f8);
        g.settle();
        g.focus(QStringLiteral("txt_DenpyoNO"));
        g.type(kOther);
        g.enter();
        g.settle();
        QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), kOther);
        QCOMPARE(entry.Module().pust_Free1Str, QStringLiteral("000000005678"));
        auto* back = f8->findChild<QTabBar*>(QStringLiteral("tab_Control"));
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->tabRect(0).center());
        f.settle();
        QVERIFY(entry.Form()->isVisible());
        QCOMPARE(questions().size(), 1);
        QCOMPARE(f.text(QStringLiteral("txt_CustomNO")), number);
        f.fkey(1);
        f.settle();
        QCOMPARE(ends.size(), 1);
        QCOMPARE(TableRows(cn, "SELECT CUBS_CUSTOMER_NO FROM CBASE WHERE CUBS_UNIQUE_KEY = " + Ado::Sql::Integer(kKey)),
                 QStringList{"000000000101"});
        QCOMPARE(TableRows(cn, "SELECT CSALE_GOODS_NM FROM CSALE WHERE CSALE_KIND = 3 AND CSALE_UNIQUE_KEY = " +
                                   Ado::Sql::Integer(kKey) + " ORDER BY CSALE_LINE_NO"),
                 (QStringList{"眼鏡拭き", "液"}));
    }

    // The visit record and the slip's customer link of the save are made
    // by their names through the screens' creation: one that cannot be
    // made (its creator fails, or makes nothing) shows the creation's box
    // titled "CreateObject Function"; the record's use of what was not made
    // then fails in its own way (the visit record's database error box with
    // the runtime's 91, the customer link silently), and the save stops
    // with its code, keeping the form and writing nothing.
    void saveLinksThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
        QTest::addColumn<QStringList>("boxes");
        const QString cannot = QStringLiteral("オブジェクトを作成できません。");
        for (const QString& e : ShopTest::engines()) {
            const QStringList visit{"CreateObject Function", "dberror", "dberror 21010"};
            const QStringList link{"CreateObject Function", "dberror 21009"};
            QTest::newRow(qPrintable(e + ":visit record")) << e << Outside::kLastVisitInfo << cannot << visit;
            QTest::newRow(qPrintable(e + ":visit record made nothing")) << e << Outside::kLastVisitInfo << QString() << visit;
            QTest::newRow(qPrintable(e + ":customer link")) << e << Outside::kCustLinkUpdate << cannot << link;
            QTest::newRow(qPrintable(e + ":customer link made nothing"))
                << e << Outside::kCustLinkUpdate << QString() << link;
        }
    }
    void saveLinksThatCannotBeMade()
    {
        QFETCH(QString, progId);
        QFETCH(QString, cause);
        QFETCH(QStringList, boxes);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1210, '1')");
        Platform::ScriptedMessageService msgs;
        Doubles d;
        Outside::RegisterCustomerLinks();
        const std::shared_ptr<void> unmade = progId == Outside::kLastVisitInfo
                                                 ? ShopTest::Unmakeable<Outside::LastVisitInfo>(progId, cause)
                                                 : ShopTest::Unmakeable<Outside::CustLinkUpdate>(progId, cause);
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        FormDriver f(entry.Form());
        f.settle();
        QCOMPARE(msgs.Count(), 0);
        f.fkey(1);
        f.settle();
        const QList<Platform::MessageRequest> shown = msgs.Shown();
        QStringList seen;
        for (const auto& r : shown)
            seen << (r.kind == QLatin1String("dberror") ? (r.code.isEmpty() ? r.kind : r.kind + QLatin1Char(' ') + r.code) : r.title);
        QCOMPARE(seen, boxes);
        QCOMPARE(shown.first().text, QStringLiteral("429 : ") + ShopTest::UnmadeDescription(progId, cause));
        if (progId == Outside::kLastVisitInfo)
            QVERIFY2(shown.at(1).text.contains(QLatin1String("91")), qPrintable(shown.at(1).text));
        QCOMPARE(ends.size(), 0);
        QVERIFY(entry.Form()->isVisible());
        QCOMPARE(TableRows(cn, "SELECT COUNT(*) FROM CGLASBS"), QStringList{"0"});
        entry.Form()->close();
    }

    // The slip number of the eyeglass history: 12 digits only move on; a
    // 13-digit slip is imported after the page shown was taken back; a
    // slip of another kind empties the field; with the face-picture link,
    // a number that brings no picture leaves no examination behind, one
    // that does brings a new page and its work picture, which the save
    // moves into the picture folder.
    void slipNumberOnTheEyeglassHistory_data() { ShopTest::addEngineRows(); }
    void slipNumberOnTheEyeglassHistory()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1220, '1')");
        cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT) VALUES ('012', ") +
                   Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '2026/12/01')"));
        Platform::ScriptedMessageService msgs;
        Doubles d;
        d.o.faceAnswer = 0;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
        FormDriver f(entry.Form());
        QWidget* f6 = openGlassesHistory(f);
        QVERIFY(f6);
        FormDriver g(f6);
        g.settle();
        const auto held = entry.Module().puob_CustStore;
        CustStoreC1& c = *held;
        g.focus(QStringLiteral("txt_Remarks"));
        g.type(QStringLiteral("前回の備考"));
        g.focus(QStringLiteral("txt_DenpyoNO"));
        g.type(QStringLiteral("012000000000"));
        g.enter();
        g.settle();
        QVERIFY(!g.hasFocus(QStringLiteral("txt_DenpyoNO")));
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
        QCOMPARE(d.o.calls, QStringList());

        g.focus(QStringLiteral("txt_DenpyoNO"));
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(kGlasses);
        g.enter();
        g.settle();
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
        QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), kGlasses);
        QCOMPARE(c.GLASS()->Item(1)->REMARKS(), QStringLiteral("前回の備考"));
        QCOMPARE(c.GLASS()->Item(1)->DENPYO_NO(), QString());
        // The face picture of the imported slip was asked for and none came.
        QCOMPARE(d.o.calls, QStringList{"face 0120000000001 30 1200000042_002.JPG"});
        QCOMPARE(msgs.Count(), 0);

        g.focus(QStringLiteral("txt_DenpyoNO"));
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(kContact);
        g.enter();
        g.settle();
        QCOMPARE(msgs.Codes(), QStringList{"20048"});
        QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QString());
        QCOMPARE(c.GLASS()->Count(), 2);

        // No picture for a number without a slip: no examination stays.
        d.o.calls.clear();
        g.focus(QStringLiteral("txt_DenpyoNO"));
        g.type(QStringLiteral("0120000000099"));
        g.enter();
        g.settle();
        QCOMPARE(d.o.calls, QStringList{"face 0120000000099 30 1200000042_003.JPG"});
        QCOMPARE(c.GLASS()->Count(), 2);
        QCOMPARE(c.GlassCurrentPage(), 2);
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));

        // A picture: the new examination is shown, its picture in the work folder.
        d.o.faceAnswer = 1;
        g.focus(QStringLiteral("txt_DenpyoNO"));
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(QStringLiteral("0120000000099"));
        g.enter();
        g.settle();
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("3/3"));
        QCOMPARE(c.GLASS()->Item(3)->YOBI3(), QStringLiteral("202612\\1200000042_003"));
        QVERIFY(QFile::exists(root.filePath(QStringLiteral("WorkJPG/202612/1200000042_003.JPG"))));

        g.fkey(1);
        g.settle();
        QCOMPARE(ends.size(), 1);
        QCOMPARE(TableRows(cn, "SELECT GLS_HISTORY_NO, GLS_INQ_NO, GLS_REMARKS FROM CGLASBS WHERE GLS_UNIQUE_KEY = " +
                                   Ado::Sql::Integer(kKey) + " ORDER BY GLS_HISTORY_NO"),
                 (QStringList{"1|-|前回の備考", "2|0120000000001|-", "3|0120000000099|-"}));
        QVERIFY(QFile::exists(root.filePath(QStringLiteral("Dat/JPG/202612/1200000042_003.JPG"))));
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("WorkJPG/202612/1200000042_003.JPG"))));
    }

    // The examination's picture is looked for under the picture folders by
    // a name of the system's shape only; the web lens order key fills the
    // empty first line of the examination shown.
    void pictureAndWebOrderOnTheEyeglassHistory_data() { ShopTest::addEngineRows(); }
    void pictureAndWebOrderOnTheEyeglassHistory()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1060, '1')");
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1220, '1')");
        const QString names[2] = {QStringLiteral("202612\\1200000042_001"), QStringLiteral("202612\\..\\..\\1200000042_002")};
        for (int h = 1; h <= 2; ++h)
            cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_YOBI3) "
                                      "VALUES ('012', ") + Ado::Sql::Integer(kKey) + ", " + Ado::Sql::Integer(h) +
                       ", '2026/12/01', " + Ado::Sql::Text(names[h - 1]) + ")");
        QDir(root.path()).mkpath(QStringLiteral("Dat/JPG/202612"));
        QFile pic(root.filePath(QStringLiteral("Dat/JPG/202612/1200000042_001.JPG")));
        QVERIFY(pic.open(QIODevice::WriteOnly));
        pic.close();
        Platform::ScriptedMessageService msgs;
        Doubles d;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
        FormDriver f(entry.Form());
        QWidget* f6 = openGlassesHistory(f);
        QVERIFY(f6);
        FormDriver g(f6);
        g.settle();
        auto* pictureBox = g.child<QLabel>(QStringLiteral("imgFacePic"));
        QVERIFY(pictureBox && pictureBox->isVisible());
        // The picture box stands clear of every field beside it.
        for (QWidget* w : pictureBox->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != pictureBox && w->isVisible())
                QVERIFY2(!w->geometry().intersects(pictureBox->geometry()), qPrintable(w->objectName()));
        // The prescription area stands 1160 twips left of its place
        // without pictures.
        const std::pair<const char*, int> designLeft[] = {
            {"grd_Dosu", 3885}, {"lbl_KindName_1", 1350}, {"lbl_Dosu_0", 5730}, {"txt_NomalSight_1", 4605}};
        for (const auto& [name, left] : designLeft) {
            auto* w = g.child<QWidget>(QString::fromLatin1(name));
            QVERIFY2(w, name);
            QCOMPARE(w->x(), Platform::TwipsToPixels(left) - Platform::TwipsToPixels(1160));
        }
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
        QCOMPARE(pictureBox->property("file").toString(), QString());
        g.fkey(7);
        g.settle();
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/2"));
        QCOMPARE(pictureBox->property("file").toString(), pic.fileName());

        auto* keys = f6->findChild<Platform::FuncKeyBar*>();
        QCOMPARE(keys->ButtonCaption(5), QStringLiteral("05 取込み"));
        QVERIFY(keys->ButtonEnabled(5));
        g.fkey(5);
        g.settle();
        auto* grid = f6->findChild<QWidget*>(QStringLiteral("grd_Dosu"));
        QVERIFY(grid);
        const auto held = entry.Module().puob_CustStore;
        QCOMPARE(held->GLASS()->Count(), 2);
        QCOMPARE(held->GLASS()->Item(1)->KENGAN_DOSU()->Count(), 1);
        const auto line = held->GLASS()->Item(1)->KENGAN_DOSU()->Item(1);
        QCOMPARE(line->SPH(1), QStringLiteral("-2.25"));
        QCOMPARE(line->WAY(1), 7);
        QCOMPARE(held->GLASS()->Item(1)->LENS_COLOR(1), QStringLiteral("BR"));
        QCOMPARE(entry.Module().puob_Order->HistoryNo, 1);
        // The line is no longer empty: the key is offered no more.
        QVERIFY(!keys->ButtonEnabled(5));
        QCOMPARE(msgs.Count(), 0);

        // The order is saved with the customer, in its transaction; a
        // refused order save leaves the customer unsaved.
        const QString where = QStringLiteral(" FROM CGLASDTL WHERE GLS_UNIQUE_KEY = ") + Ado::Sql::Integer(kKey) +
                              QStringLiteral(" AND GLS_HISTORY_NO = 1");
        d.o.calls.clear();
        d.o.orderSaveAnswer = 1;
        g.fkey(1);
        g.settle();
        QCOMPARE(d.o.calls, QStringList{QStringLiteral("save order %1 012 in").arg(kKey)});
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(TableRows(cn, QStringLiteral("SELECT COUNT(*)") + where), QStringList{QStringLiteral("0")});
        d.o.calls.clear();
        d.o.orderSaveAnswer = 0;
        if (QWidget* still = topLevel(QStringLiteral("CustEntryF6"))) {
            FormDriver(still).fkey(1);
        } else {
            f.fkey(1);
        }
        f.settle();
        QCOMPARE(d.o.calls, (QStringList{QStringLiteral("save order %1 012 in").arg(kKey),
                                         QStringLiteral("delete order file [] []")}));
        QCOMPARE(TableRows(cn, QStringLiteral("SELECT COUNT(*)") + where + QStringLiteral(" AND GLS_S_1 = -2.25")),
                 QStringList{QStringLiteral("1")});
    }

    // A lens order taken on the eyeglass history belongs to its customer:
    // whether he is saved with it or left, the next customer the same
    // terminal opens and saves files no order of his.
    void orderStaysWithItsCustomer_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("saved");
        for (const QString& e : ShopTest::engines())
            for (bool saved : {false, true})
                QTest::newRow(qPrintable(e + (saved ? QStringLiteral(":saved") : QStringLiteral(":left")))) << e << saved;
    }
    void orderStaysWithItsCustomer()
    {
        SHOP_TEST_DB(db);
        QFETCH(bool, saved);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1060, '1')");
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
        cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT) "
                                  "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '2026/12/01')"));
        const qint64 next = kKey + 1;
        cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                                  "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
                   Ado::Sql::Integer(next) + QStringLiteral(", 'ｽｽﾞｷ ｲﾁﾛｳ', '鈴木　一郎', 1, 0)"));
        Platform::ScriptedMessageService msgs;
        msgs.SetDefaultAnswer(Platform::vbYes);
        Doubles d;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
        FormDriver f(entry.Form());
        QWidget* f6 = openGlassesHistory(f);
        QVERIFY(f6);
        FormDriver g(f6);
        g.fkey(5);
        g.settle();
        QCOMPARE(entry.Module().puob_Order->HistoryNo, 1);
        d.o.calls.clear();
        if (saved) {
            g.fkey(1);
            g.settle();
        } else {
            // Out of the history and out of the customer without a save.
            g.fkey(12);
            g.settle();
            QVERIFY(!topLevel(QStringLiteral("CustEntryF6")));
            f.fkey(12);
            f.settle();
        }
        QCOMPARE(ends.size(), 1);
        QCOMPARE(ends.last().at(0).toInt(), saved ? 0 : 2);
        QCOMPARE(d.o.calls, saved ? QStringList({QStringLiteral("save order %1 012 in").arg(kKey),
                                                 QStringLiteral("delete order file [] []")})
                                  : QStringList());

        // The next customer, saved as he is.
        d.o.calls.clear();
        entry.ShowForm(QStringLiteral("012"), QString::number(next), kbn_Sairai, emMeiboYobi, QString());
        FormDriver n(entry.Form());
        n.fkey(1);
        n.settle();
        QCOMPARE(ends.size(), 2);
        QCOMPARE(ends.last().at(0).toInt(), 0);
        QCOMPARE(d.o.calls, QStringList());
        // Nothing said but the question of leaving without a save.
        QStringList said = msgs.Codes();
        said.removeAll(QStringLiteral("20064"));
        QCOMPARE(said, QStringList());
    }

    // Key 4 re-orders a history that came from a slip (and only such a
    // one), key 9 takes a chosen goods picture into the examination and
    // sets the customer's outside-link key aside, a name that leads to no
    // goods picture is refused, key 10 lists the customer's pictures.
    void reOrderAndPicturesOnTheEyeglassHistory_data() { ShopTest::addEngineRows(); }
    void reOrderAndPicturesOnTheEyeglassHistory()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1070, '1')");
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1280, '1')");
        for (int h = 1; h <= 2; ++h)
            cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_INQ_NO) "
                                      "VALUES ('012', ") + Ado::Sql::Integer(kKey) + ", " + Ado::Sql::Integer(h) +
                       ", '2026/12/01', " + (h == 1 ? Ado::Sql::Text(kGlasses) : QStringLiteral("NULL")) + ")");
        QDir(root.path()).mkpath(QStringLiteral("Goods"));
        QFile goods(root.filePath(QStringLiteral("Goods/") + kGlasses + QStringLiteral(".JPG")));
        QVERIFY(goods.open(QIODevice::WriteOnly));
        QImage(4, 4, QImage::Format_RGB32).save(&goods, "PNG");
        goods.close();

        Platform::ScriptedMessageService msgs;
        Doubles d;
        QStringList calls;
        auto reorder = std::make_shared<ReOrderDouble>();
        reorder->calls = &calls;
        const std::shared_ptr<Outside::GarnetC2> reorderAs = reorder;
        Outside::ScopedRegistration<Outside::GarnetC2> g2{Outside::kGarnetC2, [reorderAs] { return reorderAs; }};
        auto pictures = std::make_shared<PictureChoiceDouble>();
        pictures->folder = root.filePath(QStringLiteral("Goods")) + QLatin1Char('/');
        const std::shared_ptr<Outside::JasperC1> picturesAs = pictures;
        Outside::ScopedRegistration<Outside::JasperC1> j1{Outside::kJasperC1, [picturesAs] { return picturesAs; }};
        QStringList listed;
        Outside::SetPickList([&](const QString& title, const QStringList& rows) {
            listed = QStringList{title} + rows;
            return 0;
        });
        struct Restore { ~Restore() { Outside::SetPickList(nullptr); } } restore;

        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
        FormDriver f(entry.Form());
        QWidget* f6 = openGlassesHistory(f);
        QVERIFY(f6);
        FormDriver g(f6);
        g.settle();
        auto* keys = f6->findChild<Platform::FuncKeyBar*>();
        const auto held = entry.Module().puob_CustStore;
        CustStoreC1& c = *held;
        // The customer's key in the face-picture system.
        c.setLYRA_KEY(QStringLiteral("L77"));
        QCOMPARE(keys->ButtonCaption(9), QStringLiteral("09 画像取込"));
        QCOMPARE(keys->ButtonCaption(10), QStringLiteral("10 画像履歴"));
        QVERIFY(keys->ButtonEnabled(9) && keys->ButtonEnabled(10));

        // Into the grid and out again: the key of the page comes back.
        auto leaveGrid = [&] {
            g.focus(QStringLiteral("grd_Dosu"));
            g.settle();
            g.focus(QStringLiteral("txt_Remarks"));
            g.settle();
        };
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
        leaveGrid();
        QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 参照"));
        g.fkey(7);
        g.settle();
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/2"));
        QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 履歴参照"));
        leaveGrid();
        QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 再手配"));
        QVERIFY(keys->ButtonEnabled(4));
        g.fkey(4);
        g.settle();
        QCOMPARE(calls, QStringList{"reorder 012 1200000042 1"});
        QCOMPARE(msgs.Count(), 0);
        reorder->answer = 3;
        g.fkey(4);
        g.settle();
        QCOMPARE(msgs.Codes(), QStringList{"20047"});
        QCOMPARE(c.GLASS()->Item(1)->ChangeDataFLG(), false);

        // No choice: nothing changes.
        msgs.Clear();
        g.fkey(9);
        g.settle();
        QCOMPARE(c.GLASS()->Item(1)->YOBI3(), QString());
        // A name that leads out of the goods folder, or to no file, is
        // refused with the runtime's file-not-found, which names no file.
        for (const QString& choice : {QStringLiteral("../../etc/passwd"), QStringLiteral("0120000000077")}) {
            msgs.Clear();
            pictures->choice = choice;
            g.fkey(9);
            g.settle();
            QCOMPARE(msgs.Count(), 1);
            QCOMPARE(msgs.Last().title, QStringLiteral("CustEntryF6:prs_PicSlt Sub"));
            QCOMPARE(msgs.Last().text, QStringLiteral("53 : ファイルが見つかりません。"));
            QCOMPARE(c.GLASS()->Item(1)->YOBI3(), QString());
            QCOMPARE(c.LYRA_KEY(), QStringLiteral("L77"));
        }
        // The slip's goods picture: shown, the examination changed, the
        // outside-link key set aside.
        pictures->choice = kGlasses;
        g.fkey(9);
        g.settle();
        auto* pictureBox = g.child<QLabel>(QStringLiteral("imgFacePic"));
        QCOMPARE(pictureBox->property("file").toString(), goods.fileName());
        QCOMPARE(c.GLASS()->Item(1)->YOBI3(), kGlasses);
        QVERIFY(c.GLASS()->Item(1)->ChangeDataFLG());
        QCOMPARE(c.LYRA_KEY(), QString());
        QCOMPARE(entry.GlassHistory().savedLyraKey, QStringLiteral("L77"));

        // The picture history: none yet, then the customer's own only.
        msgs.Clear();
        g.fkey(10);
        g.settle();
        QCOMPARE(msgs.Codes(), QStringList{"14028"});
        QDir(root.path()).mkpath(QStringLiteral("Dat/JPG/202612"));
        for (const char* name : {"Dat/JPG/202612/1200000042_001.JPG", "Dat/JPG/202612/1200000099_001.JPG"}) {
            QFile file(root.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        msgs.Clear();
        g.fkey(10);
        g.settle();
        QCOMPARE(msgs.Count(), 0);
        // The names as the customer form shows them.
        QCOMPARE(listed, (QStringList{QStringLiteral("画像履歴 山田　花子  様"), QStringLiteral("202612\\1200000042_001")}));
        QVERIFY(entry.Module().pubo_GlassPicDone);

        g.fkey(1);
        g.settle();
        QCOMPARE(ends.size(), 1);
        // The customer form closed: the next customer's history fetches
        // his slip's pictures again.
        QVERIFY(!entry.Module().pubo_GlassPicDone);
        QCOMPARE(TableRows(cn, "SELECT GLS_HISTORY_NO, GLS_YOBI3 FROM CGLASBS WHERE GLS_UNIQUE_KEY = " +
                                   Ado::Sql::Integer(kKey) + " ORDER BY GLS_HISTORY_NO"),
                 (QStringList{QStringLiteral("1|") + kGlasses, "2|-"}));
        QCOMPARE(TableRows(cn, "SELECT CUBS_LYRA_KEY FROM CBASE WHERE CUBS_UNIQUE_KEY = " + Ado::Sql::Integer(kKey)),
                 QStringList{"-"});
        // The next opening starts with nothing set aside: the key of one
        // customer never goes into another's record.
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
        QCOMPARE(entry.GlassHistory().savedLyraKey, QString());
        QVERIFY(!entry.Module().pubo_GlassPicDone);
    }

    // Opened with a slip, the face-picture link fetches the slip's face
    // picture into the work folder and shows it; key 9 shows the picture
    // of the face-picture system; the save moves the picture into the
    // picture folder and lets the face-picture system know the customer
    // under its own key.
    // The goods pictures hear of the eyeglass history: the pictures of the
    // slip the screens opened with are fetched at the history's first
    // opening only (again for a customer opened anew), a new page is
    // announced, leaving clears them.
    void goodsPicturesFollowTheEyeglassHistory_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<int>("switchOn");
        QTest::addColumn<QStringList>("calls");
        // The slip already in an examination: the answer to taking it in again.
        QTest::addColumn<int>("takeAgain");
        QTest::newRow("goods pictures, a slip") << "sqlite" << kGlasses << 1280
                                                << QStringList{"slip 0120000000001", "add 2", "clear"} << 0;
        QTest::newRow("goods pictures, no slip") << "sqlite" << QString() << 1280 << QStringList{"add 2", "clear"} << 0;
        QTest::newRow("goods pictures, the slip taken in again")
            << "sqlite" << kGlasses << 1280 << QStringList{"slip 0120000000001", "add 2", "clear"} << 6;
        // The examination carries the slip's number, but the link did not
        // take the slip into it.
        QTest::newRow("goods pictures, the slip not taken in again")
            << "sqlite" << kGlasses << 1280 << QStringList{"add 2", "clear"} << 7;
        // (The customer form announced the examination of the face picture.)
        QTest::newRow("face pictures, a slip") << "sqlite" << kGlasses << 1220 << QStringList{"add 1", "add 2"} << 0;
    }
    void goodsPicturesFollowTheEyeglassHistory()
    {
        SHOP_TEST_DB(db);
        QFETCH(QString, slip);
        QFETCH(int, switchOn);
        QFETCH(QStringList, calls);
        QFETCH(int, takeAgain);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (" + Ado::Sql::Integer(switchOn) + ", '1')");
        if (slip.isEmpty())
            cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO) VALUES ('012', ") +
                       Ado::Sql::Integer(kKey) + QStringLiteral(", 1)"));
        if (takeAgain != 0)
            cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_INQ_NO) "
                                      "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, ") +
                       Ado::Sql::Text(slip) + QStringLiteral(")"));
        Platform::ScriptedMessageService msgs;
        Doubles d;
        auto pictures = std::make_shared<PictureLog>();
        const std::shared_ptr<Outside::JasperC1> picturesAs = pictures;
        Outside::ScopedRegistration<Outside::JasperC1> j1{Outside::kJasperC1, [picturesAs] { return picturesAs; }};
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        if (takeAgain != 0)
            msgs.QueueAnswer(takeAgain);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, slip);
        if (takeAgain != 0)
            QCOMPARE(msgs.Codes().value(0), QStringLiteral("22006"));
        QCOMPARE(entry.Module().puob_CustStore->GLASS()->Count(), 1);
        auto openGlasses = [&]() -> QWidget* {
            auto* tabs = entry.Form()->findChild<QTabBar*>(QStringLiteral("tab_Control"));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
            FormDriver(entry.Form(), false).settle();
            QWidget* f6 = topLevel(QStringLiteral("CustEntryF6"));
            if (f6)
                QMetaObject::invokeMethod(f6->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
            return f6;
        };
        QWidget* f6 = openGlasses();
        QVERIFY(f6);
        FormDriver g(f6);
        g.settle();
        g.fkey(6);
        g.settle();
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
        // Back to the customer form's first tab and into the history again.
        auto* ownTabs = f6->findChild<QTabBar*>(QStringLiteral("tab_Control"));
        QTest::mouseClick(ownTabs, Qt::LeftButton, {}, ownTabs->tabRect(0).center());
        FormDriver(entry.Form(), false).settle();
        f6 = openGlasses();
        QVERIFY(f6);
        FormDriver again(f6);
        again.settle();
        QCOMPARE(again.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
        msgs.QueueAnswer(6);
        again.fkey(12);
        FormDriver(entry.Form(), false).settle();
        QCOMPARE(pictures->calls, calls);
        entry.Form()->close();
        FormDriver(entry.Form(), false).settle();

        // The customer opened anew: the history's first opening is again
        // the one that fetches the slip's pictures.
        pictures->calls.clear();
        if (takeAgain != 0)
            msgs.QueueAnswer(takeAgain);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, slip);
        QCOMPARE(entry.ret(), 0);
        f6 = openGlasses();
        QVERIFY(f6);
        FormDriver third(f6);
        third.settle();
        third.fkey(6);
        third.settle();
        msgs.QueueAnswer(6);
        third.fkey(12);
        FormDriver(entry.Form(), false).settle();
        QCOMPARE(pictures->calls, calls);
        entry.Form()->close();
    }

    // The face picture of the slip the form is opened with is fetched into
    // the work folder under the customer's key (a new customer's the key
    // the numbering hands out), shown, and its journal id kept; a fetch
    // alone does not offer key 09 "素顔" nor have the face-picture system
    // learn the customer at the save, which writes the picture into the
    // picture folder.
    void facePictureOfTheLinkedSlip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("key");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":revisit")) << e << int(kbn_Sairai) << kKey;
            QTest::newRow(qPrintable(e + ":new")) << e << int(kbn_Sinki) << qint64(1200000001);
        }
    }
    void facePictureOfTheLinkedSlip()
    {
        SHOP_TEST_DB(db);
        QFETCH(int, kind);
        QFETCH(qint64, key);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1220, '1')");
        Platform::ScriptedMessageService msgs;
        Doubles d;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), kind == kbn_Sinki ? QStringLiteral("0") : QString::number(kKey), kind,
                       emMeiboYobi, kGlasses);
        CustEntryF1* form = entry.Form();
        FormDriver f(form);
        const QString picture = QStringLiteral("%1_001").arg(key);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(d.o.calls, (QStringList{"read 0120000000001", "face 0120000000001 30 " + picture + ".JPG"}));
        QCOMPARE(form->pictureTag(), "202612\\" + picture);
        QCOMPARE(entry.Module().puob_CustStore->LYRA_KEY(), QStringLiteral("555"));
        auto* keys = form->findChild<Platform::FuncKeyBar*>();
        QCOMPARE(keys->ButtonCaption(9), QString());
        QVERIFY(!keys->ButtonEnabled(9));
        d.o.calls.clear();
        f.fkey(1);
        f.settle();
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(ends.size(), 1);
        QCOMPARE(d.o.calls.filter(QRegularExpression(QStringLiteral("^(face|update|change) "))),
                 QStringList{"face 0120000000001 30 " + picture + ".JPG"});
        QVERIFY(QFile::exists(root.filePath("Dat/JPG/202612/" + picture + ".JPG")));
        QCOMPARE(TableRows(cn, "SELECT CUBS_LYRA_KEY, CUBS_JPG_PATH FROM CBASE WHERE CUBS_UNIQUE_KEY = " +
                                   Ado::Sql::Integer(key)),
                 QStringList{"555|202612\\" + picture});
    }

    // A slip already in an eyeglass examination, taken in again: its face
    // picture names that examination's picture. The newest examination's
    // is also the picture shown (the one saved before is not shown again);
    // an older one's leaves the picture shown as it was.
    void facePictureOfASlipTakenInAgain_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("examinations");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("saved");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":the newest examination"))
                << e << 1 << QStringLiteral("202612\\1200000042_001") << QStringList{"1|202612\\1200000042_001"};
            QTest::newRow(qPrintable(e + ":an older examination"))
                << e << 2 << QStringLiteral("202611\\1200000042_002")
                << QStringList{"1|202612\\1200000042_001", "2|202611\\1200000042_002"};
        }
    }
    void facePictureOfASlipTakenInAgain()
    {
        SHOP_TEST_DB(db);
        QFETCH(int, examinations);
        QFETCH(QString, shown);
        QFETCH(QStringList, saved);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1220, '1')");
        // The slip is in examination 1; each examination has the picture
        // stored last month.
        QDir(root.path()).mkpath(QStringLiteral("Dat/JPG/202611"));
        for (int h = 1; h <= examinations; ++h) {
            const QString name = QStringLiteral("1200000042_00%1").arg(h);
            cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                                      "GLS_INQ_NO, GLS_YOBI3) VALUES ('012', ") +
                       Ado::Sql::Integer(kKey) + ", " + Ado::Sql::Integer(h) + ", '2026/11/01', " +
                       Ado::Sql::Text(h == 1 ? kGlasses : QString()) + ", " + Ado::Sql::Text("202611\\" + name) + ")");
            QFile file(root.filePath("Dat/JPG/202611/" + name + ".JPG"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Platform::ScriptedMessageService msgs;
        msgs.QueueAnswer(6);  // Yes: take the slip in again
        Doubles d;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        QCOMPARE(msgs.Codes(), QStringList{"22006"});
        QCOMPARE(d.o.calls.filter(QStringLiteral("face ")), QStringList{"face 0120000000001 30 1200000042_001.JPG"});
        QCOMPARE(entry.Form()->pictureTag(), shown);
        FormDriver f(entry.Form());
        f.fkey(1);
        f.settle();
        QCOMPARE(ends.size(), 1);
        QCOMPARE(TableRows(cn, "SELECT GLS_HISTORY_NO, GLS_YOBI3 FROM CGLASBS WHERE GLS_UNIQUE_KEY = " +
                                   Ado::Sql::Integer(kKey) + " ORDER BY GLS_HISTORY_NO"),
                 saved);
    }

    // The first examination made on the eyeglass history takes the face
    // picture the customer form shows.
    void firstExaminationTakesTheFacePicture_data() { ShopTest::addEngineRows(); }
    void firstExaminationTakesTheFacePicture()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1220, '1')");
        Platform::ScriptedMessageService msgs;
        Doubles d;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        CustEntryF1* form = entry.Form();
        const QString tag = QStringLiteral("202612\\1200000042_001");
        QCOMPARE(form->pictureTag(), tag);
        auto& c = *entry.Module().puob_CustStore;
        FormDriver f(form);
        // Leaving the history drops the examination of the slip taken.
        QWidget* f6 = openGlassesHistory(f);
        QVERIFY(f6);
        msgs.QueueAnswer(6);  // Yes
        FormDriver(f6).fkey(12);
        f.settle();
        QCOMPARE(c.GLASS()->Count(), 0);
        f6 = openGlassesHistory(f);
        QVERIFY(f6);
        FormDriver(f6).fkey(1);
        f.settle();
        QCOMPARE(ends.size(), 1);
        QCOMPARE(TableRows(cn, "SELECT GLS_YOBI3 FROM CGLASBS WHERE GLS_UNIQUE_KEY = " + Ado::Sql::Integer(kKey)),
                 QStringList{tag});
    }

    // Deleting the examination whose picture is the customer's face
    // picture takes it from the customer: the form holds no picture name,
    // key 9 offers no face picture (a picture fetched for the slip never
    // does), and the save stores no picture and leaves the face-picture
    // system's customer data alone.
    void deletingTheFacePictureExamination_data() { ShopTest::addEngineRows(); }
    void deletingTheFacePictureExamination()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1220, '1')");
        Platform::ScriptedMessageService msgs;
        Doubles d;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        CustEntryF1* form = entry.Form();
        auto* keys = form->findChild<Platform::FuncKeyBar*>();
        const QString tag = QStringLiteral("202612\\1200000042_001");
        auto& c = *entry.Module().puob_CustStore;
        QCOMPARE(form->pictureTag(), tag);
        QCOMPARE(c.JPEG_PATH(), tag);
        QCOMPARE(keys->ButtonCaption(9), QString());
        FormDriver f(form);
        // The slip's examination dropped; the first examination made again
        // (as the history hands over to another tab) takes the face
        // picture, which is the customer's.
        QWidget* f6 = openGlassesHistory(f);
        QVERIFY(f6);
        msgs.QueueAnswer(6);  // Yes: leave
        FormDriver(f6).fkey(12);
        f.settle();
        f6 = openGlassesHistory(f);
        QVERIFY(f6);
        FormDriver(f6).key(Qt::Key_PageDown);
        FormDriver(f6).key(Qt::Key_Left);
        f.settle();
        QCOMPARE(c.GLASS()->Count(), 1);
        f6 = openGlassesHistory(f);
        QVERIFY(f6);
        FormDriver g(f6);
        QCOMPARE(c.GLASS()->Item(1)->YOBI3(), tag);
        msgs.QueueAnswer(6);  // Yes: delete
        g.fkey(3);
        g.settle();
        QCOMPARE(msgs.Codes().last(), QStringLiteral("20065"));
        QCOMPARE(c.GLASS()->Count(), 0);
        QCOMPARE(c.JPEG_PATH(), QString());
        msgs.QueueAnswer(6);  // Yes: leave
        g.fkey(12);
        f.settle();
        QVERIFY(form->isVisible());
        QCOMPARE(form->pictureTag(), QString());
        QCOMPARE(keys->ButtonCaption(9), QString());
        QVERIFY(!keys->ButtonEnabled(9));

        d.o.calls.clear();
        f.fkey(1);
        f.settle();
        QCOMPARE(ends.size(), 1);
        QCOMPARE(d.o.calls.filter(QRegularExpression(QStringLiteral("^(face|update|change) "))), QStringList());
        QCOMPARE(TableRows(cn, "SELECT CUBS_LYRA_KEY, CUBS_JPG_PATH FROM CBASE WHERE CUBS_UNIQUE_KEY = " +
                                   Ado::Sql::Integer(kKey)),
                 QStringList{"555|-"});
    }

    // A customer whose own face picture shows as the form starts (no
    // examination has a picture): after a save with the face-picture system
    // still held, the system learns the names and the customer's own key,
    // and the key saved is that one.
    void faceSystemLearnsTheSavedCustomer_data() { ShopTest::addEngineRows(); }
    void faceSystemLearnsTheSavedCustomer()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        QTemporaryDir root;
        settings.set(QStringLiteral("PictureRoot"), root.path());
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1220, '1')");
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_LYRA_KEY = '555', CUBS_JPG_PATH = '202611\\1200000042_000' "
                                  "WHERE CUBS_UNIQUE_KEY = ") + Ado::Sql::Integer(kKey));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("Dat/JPG/202611"))));
        QFile own(root.filePath(QStringLiteral("Dat/JPG/202611/1200000042_000.JPG")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        Platform::ScriptedMessageService msgs;
        Doubles d;
        // The slip has no face picture.
        d.o.faceAnswer = 0;
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, kGlasses);
        FormDriver f(entry.Form());
        QCOMPARE(entry.Form()->findChild<Platform::FuncKeyBar*>()->ButtonCaption(9), QStringLiteral("09 素顔"));
        d.o.calls.clear();
        f.fkey(1);
        f.settle();
        QCOMPARE(ends.size(), 1);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(d.o.calls.filter(QRegularExpression(QStringLiteral("^(update|change) "))),
                 (QStringList{"update 555 ﾔﾏﾀﾞ ﾀﾛｳ 山田 花子", "change 555 1200000042"}));
        QCOMPARE(TableRows(cn, "SELECT CUBS_LYRA_KEY FROM CBASE WHERE CUBS_UNIQUE_KEY = " + Ado::Sql::Integer(kKey)),
                 QStringList{"1200000042"});
    }

    // A slip taken again (Yes to 22006) overwrites the later examination
    // that carries it: date, slip, staff and purchase record are replaced,
    // the prescription and the examination's own history number stay.
    void glassesTakenAgainOverItsExamination_data() { ShopTest::addEngineRows(); }
    void glassesTakenAgainOverItsExamination()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        Platform::ScriptedMessageService msgs;
        Module mod(cn);
        CustStoreC1& c = mod.c();
        const QString key = QString::number(kKey);
        for (int h : {4, 7, 9}) {
            auto e = c.GLASS()->Add(QStringLiteral("012"), key, h, QStringLiteral("2026/10/01"), h == 9 ? QString() : kGlasses);
            e->KENGAN_DOSU()->Add(QStringLiteral("1"), {}, {}, {}, QStringLiteral("-1.00"));
            c.URIAGE_GLASS()->Add(QStringLiteral("012"), key, 1, h, {}, {}, {}, {}, QStringLiteral("0000001"))
                ->URIAGE()->Add(QStringLiteral("012"), QStringLiteral("古い"), QStringLiteral("OLD"), QStringLiteral("1"),
                                QStringLiteral("100"), QStringLiteral("100"), {}, {}, 0);
        }
        c.setGlassCurrentPage(3);
        msgs.QueueAnswer(Platform::vbYes);
        QCOMPARE(CustEntryH3::puf_GetRetailData(mod.m, kGlasses, 1, 0), 0);
        QCOMPARE(msgs.Codes(), QStringList{"22006"});
        QCOMPARE(c.GlassCurrentPage(), 2);
        QCOMPARE(c.GLASS()->Count(), 3);
        auto e = c.GLASS()->Item(2);
        QCOMPARE(e->HISTORY_NO(), 7);
        QCOMPARE(e->EXAM_DT(), QStringLiteral("2026/12/01"));
        QCOMPARE(e->CYL_CONTROL(1), QStringLiteral("0000007"));
        QCOMPARE(e->KENGAN_DOSU()->Item(1)->SPH(1), QStringLiteral("-1.00"));
        QCOMPARE(c.URIAGE_GLASS()->Count(), 3);
        auto sale = c.URIAGE_GLASS()->Item(3);
        QCOMPARE(sale->HISTORY_NO(), 7);
        QCOMPARE(sale->CHARGE_CD(), QStringLiteral("0000007"));
        QCOMPARE(SaleLines(sale).size(), 7);
        QCOMPARE(c.URIAGE_GLASS()->Item(QStringLiteral("4"))->URIAGE()->Item(1)->GOODS_CD(), QStringLiteral("OLD"));
    }

    // Other goods taken again keep the replaced record's own history
    // number, also where the numbers have gaps, and the record becomes the
    // last of the purchases; a given position overwrites without asking.
    void otherGoodsTakenAgainKeepTheirNumber_data() { ShopTest::addEngineRows(); }
    void otherGoodsTakenAgainKeepTheirNumber()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Fixture(cn);
        Platform::ScriptedMessageService msgs;
        Module mod(cn);
        CustStoreC1& c = mod.c();
        const QString key = QString::number(kKey);
        c.URIAGE_OTHER()->Add(QStringLiteral("012"), key, 3, 5, QStringLiteral("2026/10/01"), kOther);
        c.URIAGE_OTHER()->Add(QStringLiteral("012"), key, 3, 1, QStringLiteral("2026/10/02"), QStringLiteral("X"));
        msgs.QueueAnswer(Platform::vbYes);
        QCOMPARE(CustEntryH3::puf_GetRetailData(mod.m, kOther, 3, 0), 0);
        QCOMPARE(Describe(c), QStringLiteral("slip=0120000000003\npages=0,0,2,0\nS3.1 X \n"
                                             "S3.5 0120000000003 920/G1/眼鏡拭き/3/500/1,500/0/0;920/G2/液/1/900/900/100/0"));
        QVERIFY(c.URIAGE_OTHER()->Item(2)->ChangeDataFLG());
        // The caller names the position: no question.
        msgs.Clear();
        QCOMPARE(CustEntryH3::puf_GetRetailData(mod.m, kOther, 3, 1), 0);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(c.URIAGE_OTHER()->Item(2)->HISTORY_NO(), 1);
        QCOMPARE(c.URIAGE_OTHER()->Item(1)->HISTORY_NO(), 5);
        QCOMPARE(ShopTest::SaveCustomer(cn, c, kbn_Sairai, QStringLiteral("012")), 0);
        QCOMPARE(TableRows(cn, "SELECT CSALE_HISTORY_NO, CSALE_INQ_NO, CSALE_GOODS_NM FROM CSALE WHERE CSALE_UNIQUE_KEY = " +
                              Ado::Sql::Integer(kKey) + " ORDER BY CSALE_HISTORY_NO, CSALE_LINE_NO"),
                 (QStringList{"1|0120000000003|眼鏡拭き", "1|0120000000003|液", "5|0120000000003|眼鏡拭き",
                              "5|0120000000003|液"}));
    }
};

QTEST_MAIN(tst_CustImport)
#include "tst_custimport.moc"
