// The roster call-up of key 4: the slip roster of the shop
// (SlipRosterLib), whose result values are read when its window closes.
#include "SlipCustSeams.h"

#include "SlipRosterC1.h"

namespace SlipCustCtl {

namespace {

class SlipRoster : public SlipRosterCall {
public:
    SlipRoster()
    {
        connect(&m_roster, &SlipRosterLib::SlipRosterC1::MainMeiboEnd, this,
                [this](qint32& RetValue) { emit MainMeiboEnd(RetValue); });
    }
    void setBusinesCd(const QString& value) override { m_roster.setBusinesCd(value); }
    qint32 Main_Meibo2() override { return m_roster.Main_Meibo2(); }
    QString CUSTOM_MEI() const override { return m_roster.CUSTOM_MEI(); }
    QString KANA_MEI() const override { return m_roster.KANA_MEI(); }
    QString HOME_TEL() const override { return m_roster.HOME_TEL(); }
    QString CONNECT_TEL() const override { return m_roster.CONNECT_TEL(); }
    QString SEX() const override { return m_roster.SEX(); }
    qint16 AGE() const override { return m_roster.AGE(); }
    double UniqKey() const override { return m_roster.UniqKey(); }
    QString CUSTOMER_NO() const override { return m_roster.CUSTOMER_NO(); }

private:
    SlipRosterLib::SlipRosterC1 m_roster;
};

} // namespace

std::unique_ptr<SlipRosterCall> MakeSlipRosterCall() { return std::make_unique<SlipRoster>(); }

} // namespace SlipCustCtl
