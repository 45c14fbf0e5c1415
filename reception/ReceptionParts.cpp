#include "ReceptionParts.h"

#include "Ado.h"
#include "MasterLib.h"
#include "SqlValue.h"
#include "SysCommon.h"

namespace ReceptionLib {

namespace {

constexpr qint64 kVisitBase = 1000000000000LL;

QString counterWhere(const QString& shop)
{
    return QStringLiteral(" WHERE SAIBAN_KBN = ") + Ado::Sql::Text(QStringLiteral("RECEPT")) +
           QStringLiteral(" AND SAIBAN_KEY = ") + Ado::Sql::Text(shop);
}

// Until the print service is adapted, a slip cannot be printed: the save
// reports the failed print and keeps nothing.
class MissingVisitSlip : public VisitSlip {
public:
    void setKidouKbnL(int) override {}
    void setSyoriKbnL(int) override {}
    void setBarcodeKbnL(int) override {}
    void setQNumberL(const QString&) override {}
    void setDenpKbnL(int) override {}
    void setStoreCodeL(const QString&) override {}
    void setUserUQKeyL(double) override {}
    void setOutNumberL(int) override {}
    void setOutKbnL(int) override {}
    void setPrintKbnL(int) override {}
    void setOutDate(const QString&) override {}
    void setDenpyoNo(const QString&) override {}
    void setDBconnection(Ado::Connection*) override {}
    void setHOME_TEL(const QString&) override {}
    void setRENRAKUSAKI(const QString&) override {}
    void setRENRAKUBIKOU(const QString&) override {}
    void setKANA(const QString&) override {}
    void setKANJI(const QString&) override {}
    void setSEX(int) override {}
    void setBIRTH(const QString&) override {}
    long RaitenDenpyoPRINT() override { return -1; }
    int PRINT_OUT() const override { return 0; }
};

// The slip of an existing reception reads the reception row for a visitor
// and the customer for a registered customer, as the row says.
class RowCustInfoReader : public CustInfoReader {
public:
    void setDBConnection(Ado::Connection* cn) override { m_cn = cn; }
    int ReadByInqNo(const QString& inqNo) override
    {
        try {
            Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT RC_PROC_KBN FROM URECEPT WHERE RC_INQ_NO = ") +
                                            Ado::Sql::Text(inqNo));
            if (rs.Eof())
                return 1;
            m_kind = rs.Fields(0).Value().toInt() == 2 ? 2 : 1;
            return 0;
        } catch (const Platform::ComError&) {
            return -1;
        }
    }
    int SyoriKbn() const override { return m_kind; }

private:
    Ado::Connection* m_cn = nullptr;
    int m_kind = 0;
};

class NoVisitPosting : public LastVisitInfo {
public:
    int GetState() override { return 0; }
    void setDBConnection(Ado::Connection*) override {}
    long PostVisit(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                   const QString&, const QString&) override
    {
        return 0;
    }
};

} // namespace

int CounterReceptMaster::Numbering(int kind)
{
    if (kind != 1)
        return 0;
    m_inqNo.clear();
    try {
        // A number a reception row holds already (written before the counter
        // existed, or by hand) is passed over: a failed insert rolls the
        // counter back with it, so it would be taken again and again.
        for (int guard = 0; guard < 1000; ++guard) {
            if (m_cn->Execute(QStringLiteral("UPDATE GSAIBAN SET SAIBAN_NO = SAIBAN_NO + 1") + counterWhere(m_shop)) == 0)
                m_cn->Execute(QStringLiteral("INSERT INTO GSAIBAN (SAIBAN_KBN, SAIBAN_KEY, SAIBAN_NO) VALUES (") +
                              Ado::Sql::Text(QStringLiteral("RECEPT")) + QStringLiteral(", ") + Ado::Sql::Text(m_shop) +
                              QStringLiteral(", 1)"));
            Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT SAIBAN_NO FROM GSAIBAN") + counterWhere(m_shop));
            if (rs.Eof())
                return -1;
            const QString no = QString::number(kVisitBase + rs.Fields(0).Value().toLongLong());
            rs.Close();
            Ado::Recordset used = m_cn->Query(QStringLiteral("SELECT COUNT(*) FROM URECEPT WHERE RC_INQ_NO = ") +
                                              Ado::Sql::Text(no));
            if (used.Fields(0).Value().toLongLong() == 0) {
                m_inqNo = no;
                return 0;
            }
        }
        return -1;
    } catch (const Platform::ComError&) {
        return -1;
    }
}

QString CounterReceptMaster::Peek()
{
    try {
        Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT SAIBAN_NO FROM GSAIBAN") + counterWhere(m_shop));
        const qint64 n = rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
        return QString::number(kVisitBase + n + 1);
    } catch (const Platform::ComError&) {
        return {};
    }
}

ReceptionParts DefaultParts()
{
    ReceptionParts p;
    p.visitSlip = [] { return std::make_unique<MissingVisitSlip>(); };
    p.receptMaster = [](const QString& shop) { return std::make_unique<CounterReceptMaster>(shop); };
    p.custInfoReader = [] { return std::make_unique<RowCustInfoReader>(); };
    p.lastVisitInfo = [] { return std::make_unique<NoVisitPosting>(); };
    p.contactClasses = [](Ado::Connection* cn, QList<ContactClass>& entries, int& defaultCode) {
        Outside::MasterLibC6 codes;
        codes.setConnection(cn);
        defaultCode = 0;
        if (codes.GetDETAIL_All(5) != 0)
            return false;
        entries.clear();
        for (int i = 1; i <= codes.DetailCount(); ++i)
            entries.append({codes.DetailNumber(i).toInt(), codes.DetailName(i).toString()});
        return true;
    };
    p.exportXml = [](const QString&, const QString&) -> long { return 0; };
    p.sysParm = [](int number, QString* value) {
        SysCommon::SysCommonC2 parms;
        if (parms.GetSysParm(qint16(number)) != 0)
            return false;
        *value = parms.NAIYO();
        return true;
    };
    p.familyTotals = [](double) {};
    return p;
}

} // namespace ReceptionLib
