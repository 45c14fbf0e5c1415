#include "SlipRosterC1.h"

#include "SlipRosterF1.h"
#include "SlipRosterH1.h"

namespace SlipRosterLib {

SlipRosterC1::SlipRosterC1(QObject* parent) : QObject(parent) {}

SlipRosterC1::~SlipRosterC1() = default;

qint32 SlipRosterC1::Main_Meibo(qint32 /*TORI_CD*/, qint32 /*KBN*/)
{
    State().pulg_RetValue = 3;
    return 3;
}

QString SlipRosterC1::CUSTOM_MEI() const { return State().pick.pust_CUSTOM_MEI; }
QString SlipRosterC1::SEX() const { return State().pick.pust_SEX; }
QString SlipRosterC1::HOME_TEL() const { return State().pick.pust_HOME_TEL; }
QString SlipRosterC1::BIRTH_DT() const { return State().pick.pust_BIRTH_DT; }
QString SlipRosterC1::CUSTOMER_NO() const { return State().pick.pust_CUSTOMER_NO; }
QString SlipRosterC1::STORE_NM() const { return State().pick.pust_STORE_NM; }
QString SlipRosterC1::STORE_NO() const { return State().pick.pust_STORE_NO; }
QString SlipRosterC1::INQ_NO() const { return State().pick.pust_INQ_NO; }
QString SlipRosterC1::KANA_MEI() const { return State().pick.pust_KANA_MEI; }
QString SlipRosterC1::CONNECT_TEL() const { return State().pick.pust_CONNECT_TEL; }
qint16 SlipRosterC1::AGE() const { return State().pick.puin_AGE; }
double SlipRosterC1::UniqKey() const { return State().pick.pudb_UniqKey.toDouble(); }
Common::CustomerKey SlipRosterC1::UniqueKey() const
{
    const Common::CustomerKey k = State().pick.pudb_UniqKey;
    return k.value() == 0 ? Common::CustomerKey() : k;
}

qint32 SlipRosterC1::Main_Meibo2()
{
    if (PufDBconnect() != 0) return 0;
    if (!m_form) {
        m_form = std::make_unique<SlipRosterF1>();
        connect(m_form.get(), &SlipRosterF1::Unload, this, [this] { prfrm_SlipRosterF1_Unload(); });
    }
    m_form->setBusinesCd(prst_BusinesCd);
    m_form->Load();
    m_form->show();
    return 0;
}

void SlipRosterC1::setBusinesCd(const QString& businesCd) { prst_BusinesCd = businesCd; }

void SlipRosterC1::prfrm_SlipRosterF1_Unload()
{
    emit MainMeiboEnd(State().pulg_RetValue);
}

} // namespace SlipRosterLib
