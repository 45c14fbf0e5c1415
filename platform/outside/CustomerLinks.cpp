#include "CustomerLinks.h"

#include "Factory.h"
#include "MasterLib.h"
#include "ReceptionLink.h"
#include "Settings.h"
#include "ShopDatabase.h"
#include "SqlValue.h"

#include <QDir>
#include <QRegularExpression>

#include <mutex>

namespace Outside {
namespace {

// The reception of the slip number, from URECEPT.
class ReceptionReader : public CustInfoReader {
public:
    qint32 Status() override { return 0; }
    qint32 Read(QString& slipNo) override
    {
        ReceptionVisitor v;
        const qint32 r = ReadReception(slipNo, v);
        KanaName = v.KanaName;
        KanjiName = v.KanjiName;
        Sex = v.Sex;
        BirthDay = v.BirthDay;
        HomeTel = v.HomeTel;
        PortableTel = v.PortableTel;
        ContactTel = v.ContactTel;
        ContactKind = v.ContactKind;
        ContactRemarks = v.ContactRemarks;
        VisitDate = v.VisitDate;
        Remarks = v.Remarks;
        Staff = v.Staff();
        UniqueKey = v.UniqueKey.toDouble();
        return r;
    }
};

// The registered customer into the reception of the slip number, on the
// customer save's connection. A number no reception holds changes nothing.
class ReceptionLinkUpdate : public ReceptCustUpdate {
public:
    qint32 Status() override { return 0; }
    qint32 Update() override
    {
        if (!Connection)
            return -1;
        RegisteredCustomer c;
        c.SlipNo = SlipNo;
        c.UniqueKey = Common::CustomerKey::fromDouble(UniqueKey);
        c.CustomerNo = CustomerNo;
        c.KanjiName = KanjiName;
        c.KanaName = KanaName;
        c.Sex = Sex;
        c.BirthDay = BirthDay;
        c.Age = Age;
        c.LyraKey = LyraKey;
        c.HomeTel = HomeTel;
        c.PortableTel = PortableTel;
        c.ContactTel = ContactTel;
        c.ContactKind = ContactKind;
        c.ContactRemarks = ContactRemarks;
        c.Remarks = Remarks;
        c.RemarksGiven = RemarksGiven;
        try {
            Connection->Execute(RegisteredReceptionUpdateText(c));
            return 0;
        } catch (const Platform::ComError&) {
            return -1;
        }
    }
};

class QuietVisit : public LastVisitInfo {
public:
    qint32 Status() override { return 0; }
    qint32 PostVisit(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                     const QString&, const QString&) override
    {
        return 0;
    }
};

class QuietCustLink : public CustLinkUpdate {
public:
    qint32 Update(const QString&, const QString&, const QString&) override { return 0; }
};

class NoOrders : public SodaliteC1 {
public:
    qint32 puf_GetOrder(qint64) override { return 1; }
    qint32 puf_GetOrder2() override { return 1; }
};

class GoodsPictures : public JasperC1 {
public:
    qint32 puf_GetJpgFile() override { return 0; }
    QString JpgPath() override
    {
        const QString root = Platform::Settings::Common(QStringLiteral("PictureRoot"));
        return root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral("Goods")) + QLatin1Char('/');
    }
    void AddHistory(qint32) override {}
    void DeleteHistory(qint32) override {}
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override {}
    qint32 Show_List() override { return 1; }
};

class NoFacePictures : public CLYRA_IF {
public:
    qint32 FaceFileOut(const QString&, qint32, QString&) override { return 0; }
    qint32 FaceShow(qint32, double) override { return 0; }
    QString JournalCustID() override { return {}; }
    qint32 CustInfoUpdate(double) override { return 1; }
    qint32 ChangeCustID(double, double) override { return 1; }
};

// Whether the saved history of a kind (1 eyeglasses, 2 contact lenses) came
// from a slip: 0 yes, 1 no, -1 when the shop database cannot be asked.
qint32 savedFromSlip(Common::CustomerKey uniqueKey, qint32 kind, qint64 historyNo)
{
    if (kind != 1 && kind != 2)
        return -1;
    LazyConnection cn(ShopConnectionString());
    Ado::Connection* db = cn.TryGet("ReOrderCheck");
    if (!db)
        return -1;
    const QString p = kind == 1 ? QStringLiteral("GLS_") : QStringLiteral("CNT_");
    const QString sql = QStringLiteral("SELECT %1INQ_NO FROM %2 WHERE %1UNIQUE_KEY = ").arg(p, kind == 1 ? QStringLiteral("CGLASBS") : QStringLiteral("CCNTBS")) +
                        Ado::Sql::Key(uniqueKey) + QStringLiteral(" AND %1HISTORY_NO = ").arg(p) +
                        Ado::Sql::Integer(historyNo);
    try {
        Ado::Recordset rs = db->Query(sql);
        return !rs.Eof() && !rs.Fields(0).Text().trimmed().isEmpty() ? 0 : 1;
    } catch (const Platform::ComError&) {
        return -1;
    }
}

class SlipReOrderCheck : public ReOrderCheck {
public:
    qint32 Check(double uniqueKey, qint32 kind, qint16 historyNo, qint16& verdict) override
    {
        const qint32 r = savedFromSlip(Common::CustomerKey::fromDouble(uniqueKey), kind, historyNo);
        if (r < 0)
            return -1;
        verdict = qint16(r);
        return 0;
    }
};

class SlipReOrder : public GarnetC2 {
public:
    qint32 DBUpdate() override
    {
        return savedFromSlip(Common::CustomerKey::fromDouble(UniqueKey), Kind, HistoryNo) == 0 ? 0 : 1;
    }
};

class SlipWebReOrder : public TopaziteC1 {
public:
    qint32 puf_ReOrder() override
    {
        const auto key = Common::CustomerKey::fromText(UniqueKey);
        return key && savedFromSlip(key, 1, HistoryNo) == 0 ? 0 : -1;
    }
};

// The pictures of the customer's examinations in the picture folder,
// "Dat/JPG/<yyyymm>/<unique key>_<ddd>.JPG", newest month first.
class PictureHistory : public KyaniteC1 {
public:
    qint32 Show_List() override
    {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
        static const QRegularExpression month(QStringLiteral("^[0-9]{4}(0[1-9]|1[0-2])$"));
        const QString root = Platform::Settings::Common(QStringLiteral("PictureRoot"));
        const QString key = UserUQKeyL.trimmed();
        if (root.isEmpty() || !digits.match(key).hasMatch())
            return 1;
        const QDir folder(QDir(root).filePath(QStringLiteral("Dat/JPG")));
        const QRegularExpression own(QStringLiteral("^") + key + QStringLiteral("_[0-9]{3,}\\.JPG$"),
                                     QRegularExpression::CaseInsensitiveOption);
        QStringList rows;
        const QStringList months = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString& m : months) {
            if (!month.match(m).hasMatch())
                continue;
            const QStringList files = QDir(folder.filePath(m)).entryList(QDir::Files, QDir::Name);
            for (const QString& f : files)
                if (own.match(f).hasMatch())
                    rows << m + QLatin1Char('\\') + f.left(f.size() - 4);
        }
        if (rows.isEmpty())
            return 1;
        PickFromList(QStringLiteral("画像履歴 ") + KanjiNM.trimmed(), rows);
        return 0;
    }
};

// The lens orders as the shop database holds them: one row per history of
// a customer at a store, GLORDER for eyeglasses and CLORDER for contact
// lenses. The order data is blocked while the database cannot be reached.
class HistoryOrders : public HistoryOrderObj, private MasterReader {
public:
    bool Blocked() override { return DBStatus() != 0; }
    qint16 Fetch(qint16 kind) override
    {
        m_prefix.clear();
        if (kind != 1 && kind != 2)
            return 2;
        const QString table = kind == 1 ? QStringLiteral("GLORDER") : QStringLiteral("CLORDER");
        const QString prefix = kind == 1 ? QStringLiteral("GLO_") : QStringLiteral("CLO_");
        const int r = readRow(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + prefix +
                              QStringLiteral("STORE_NO = ") + Ado::Sql::Text(StoreCode) + QStringLiteral(" AND ") +
                              prefix + QStringLiteral("UNIQUE_KEY = ") +
                              Ado::Sql::Key(Common::CustomerKey::fromDouble(CustomerKey)) +
                              QStringLiteral(" AND ") + prefix + QStringLiteral("HISTORY_NO = ") +
                              Ado::Sql::Integer(HistoryNo));
        if (r == 0)
            m_prefix = prefix;
        return r == 0 ? 0 : r == 1 ? 2 : -1;
    }
    QString Cylinder(int eye) const override { return value("C", eye); }
    QString Axis(int eye) const override { return value("AX", eye); }
    QString Addition(int eye) const override { return value("ADD", eye); }
    QString BaseCurve(int eye) const override { return contact("BC", eye); }
    QString Power(int eye) const override { return contact("P", eye); }
    QString Size(int eye) const override { return contact("SIZ", eye); }
    QString Sphere(int eye) const override { return glass("SPH", eye); }
    QString Prism(int eye) const override { return glass("PRISM", eye); }
    QString PrismBase(int eye) const override { return glass("BASE", eye); }
    QString PD(int eye) const override { return glass("PD", eye); }
    QString NPD(int eye) const override { return glass("NPD", eye); }
    QString Way(int eye) const override { return glass("WAY", eye); }

private:
    QString contact(const char* what, int eye) const
    {
        return m_prefix == QLatin1String("CLO_") ? value(what, eye) : QString();
    }
    QString glass(const char* what, int eye) const
    {
        return m_prefix == QLatin1String("GLO_") ? value(what, eye) : QString();
    }
    // A number as the order system writes it, whatever the engine's
    // spelling of the column's decimals ("180", not "180.00").
    QString value(const char* what, int eye) const
    {
        if (m_prefix.isEmpty())
            return {};
        const QString text =
            Value(m_prefix + QStringLiteral("%1_%2").arg(QLatin1String(what)).arg(eye == 2 ? 2 : 1)).trimmed();
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? QString::number(v, 'g', 15) : text;
    }

    QString m_prefix;  // the table of the order loaded; empty when none
};

// The reception of a number (URECEPT, one row per number).
class ReceptionRecords : public BorniteC1 {
public:
    qint32 GetRcIF(const QString& inqNo) override
    {
        ReceptionVisitor v;
        // Empty values where no reception is read.
        const qint32 r = ReadReception(inqNo, v, DBCon);
        // A reception of no registered customer (Null, 0 or no number) has 0.
        Cm_Unique = v.UniqueKey ? v.UniqueKey.value() : 0;
        CustomNo = v.CustomerNo;
        STORE_CD = v.StoreCd;
        Kname = v.KanaName;
        Name = v.KanjiName;
        SEX = v.Sex;
        BirthDay = v.BirthDay;
        Tel = v.HomeTel;
        CARRY_TEL = v.PortableTel;
        CONNECT_TEL = v.ContactTel;
        Connect_Cls = v.ContactKind;
        Connect_Rmks = v.ContactRemarks;
        Rsv_Dt = v.ReserveDate;
        Rsv_Time = v.ReserveTime;
        Rsv_Clark = v.ReserveStaff;
        Come_Date = v.VisitDate;
        Come_Time = v.VisitTime;
        Recept_Clark = v.ReceptStaff;
        Remarks = v.Remarks;
        return r;
    }
};

// Receptions not yet linked to a customer, by inquiry number.
class ImportList : public LazuriteC1, private MasterReader {
public:
    void Show() override
    {
        Inq_No.clear();
        QString number;
        ShowRetValue = pickCode(QStringLiteral("SELECT RC_INQ_NO, RC_KNAME FROM URECEPT "
                                               "WHERE RC_CM_UNIQUE IS NULL OR RC_CM_UNIQUE = 0 "
                                               "ORDER BY RC_INQ_NO"),
                                QStringLiteral("RC_INQ_NO"), QStringLiteral("RC_KNAME"),
                                QStringLiteral("取込参照"), &number);
        if (ShowRetValue == 0) Inq_No = number.trimmed();
    }
};

template <class Base, class Impl>
void registerOnce(const QString& name)
{
    if (!Factory::IsRegistered(name))
        Factory::Register<Base>(name, [] { return std::make_shared<Impl>(); });
}

} // namespace

qint32 ReOrderCheck::Judge(ReOrderCheck* checker, Common::CustomerKey uniqueKey, qint32 kind, qint32 historyNo)
{
    if (kind != 1 && kind != 2)
        return -1;
    if (!checker)
        return 1;
    qint16 verdict = 1;
    // The checker takes the key as a Double.
    if (checker->Check(uniqueKey.toDouble(), kind, qint16(historyNo), verdict) != 0)
        return -1;
    return verdict;
}

int QuartziteC1::GetKigyoParm(int number)
{
    m_naiyo = Platform::Settings::Get(QStringLiteral("KigyoParm"), QString::number(number));
    return m_naiyo.isNull() ? 1 : 0;
}

void RegisterCustomerLinks()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    registerOnce<CustInfoReader, ReceptionReader>(kCustInfoReader);
    registerOnce<ReceptCustUpdate, ReceptionLinkUpdate>(kReceptCustUpdate);
    registerOnce<LastVisitInfo, QuietVisit>(kLastVisitInfo);
    registerOnce<CustLinkUpdate, QuietCustLink>(kCustLinkUpdate);
    registerOnce<SodaliteC1, NoOrders>(kSodaliteC1);
    registerOnce<JasperC1, GoodsPictures>(kJasperC1);
    registerOnce<CLYRA_IF, NoFacePictures>(kCLYRA_IF);
    registerOnce<BorniteC1, ReceptionRecords>(kBorniteC1);
    registerOnce<LazuriteC1, ImportList>(kLazuriteC1);
    registerOnce<QuartziteC1, QuartziteC1>(kQuartziteC1);
    registerOnce<ReOrderCheck, SlipReOrderCheck>(kReOrderCheck);
    registerOnce<GarnetC2, SlipReOrder>(kGarnetC2);
    registerOnce<TopaziteC1, SlipWebReOrder>(kTopaziteC1);
    registerOnce<KyaniteC1, PictureHistory>(kKyaniteC1);
    registerOnce<HistoryOrderObj, HistoryOrders>(kHistoryOrderObj);
}

} // namespace Outside
