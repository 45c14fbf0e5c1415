#include "SlipEntryLinks.h"

#include "SlipCustHeader.h"
#include "SlipRoster.h"

#include "SaleKindCtl.h"
#include "SlipCustU1.h"
#include "SlipFreeCtl.h"
#include "SlipGoodsCtl.h"
#include "SlipPayCtl.h"
#include "SlipRosterC1.h"
#include "SlipTotalCtl.h"
#include "TailorTicket.h"

#include <QFocusEvent>
#include <QHBoxLayout>

namespace SlipEntryApp {
namespace {

using SlipControlsApi::NyukinPtr;
using SlipControlsApi::TranHPtr;
using SlipControlsApi::TranMPtr;

// The customer header control, placed whole inside the host's frame.
class CustHeader : public SlipControlsApi::SlipCustHeader {
public:
    CustHeader()
    {
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        m_u = new SlipCustCtl::SlipCustU1(this);
        m_u->setObjectName(QStringLiteral("SlipCustU1"));
        m_controlOwn = own(m_u);
        box->addWidget(m_u);
        box->addStretch();
        setFocusProxy(m_u);
        m_u->installEventFilter(this);
        connect(m_u, &SlipCustCtl::SlipCustU1::NextTantou, this, &SlipCustHeader::NextTantou);
        connect(m_u, &SlipCustCtl::SlipCustU1::NextUpdate, this, &SlipCustHeader::NextUpdate);
        connect(m_u, &SlipCustCtl::SlipCustU1::NextGoods, this, &SlipCustHeader::NextGoods);
        connect(m_u, &SlipCustCtl::SlipCustU1::Requery, this, &SlipCustHeader::Requery);
        connect(m_u, &SlipCustCtl::SlipCustU1::Requery2, this, &SlipCustHeader::Requery2);
        connect(m_u, &SlipCustCtl::SlipCustU1::fmkaikei, this, &SlipCustHeader::fmkaikei);
        connect(m_u, &SlipCustCtl::SlipCustU1::NashiRequery, this, &SlipCustHeader::NashiRequery);
        connect(m_u, &SlipCustCtl::SlipCustU1::PropertyChanged, this, [this](const QString& member) {
            if (member == QLatin1String("Enabled"))
                takeControlsState();
        });
    }

    // The form knows the header by this frame, the control switches itself
    // off once its customer is fixed: the two are one control with one
    // enabled state, whichever of them sets it. Their own states are
    // compared, so that a form disabled around them changes neither; the
    // frame follows the control only when the control's own state changed,
    // not when the frame's change reaches the control inside it (Qt tells
    // the control first), which would set the frame back.
    static bool own(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
    void takeControlsState()
    {
        const bool control = own(m_u);
        if (control == m_controlOwn)
            return;
        m_controlOwn = control;
        if (own(this) != control)
            QWidget::setEnabled(control);
    }
    void changeEvent(QEvent* event) override
    {
        SlipControlsApi::SlipCustHeader::changeEvent(event);
        if (event->type() == QEvent::EnabledChange && own(this) != own(m_u)) {
            m_controlOwn = own(this);
            m_u->setEnabled(own(this));
        }
    }

    // The focus given to the header goes on to its first open field, so
    // the clerk types the slip number (or the name) at once.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_u && event->type() == QEvent::EnabledChange)
            takeControlsState();
        if (watched == m_u && event->type() == QEvent::FocusIn) {
            for (QWidget* w = m_u->nextInFocusChain(); w && w != m_u && m_u->isAncestorOf(w);
                 w = w->nextInFocusChain()) {
                if (w->isEnabled() && w->isVisibleTo(m_u) && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(static_cast<QFocusEvent*>(event)->reason());
                    break;
                }
            }
        }
        return SlipControlsApi::SlipCustHeader::eventFilter(watched, event);
    }

    void setGyoumu(long g) override { m_u->setGyoumu(qint16(g)); }
    void setSyori_kbn(long s) override { m_u->setSyori_kbn(qint16(s)); }
    void setRecept(long r) override { m_u->setRecept(qint16(r)); }
    void setTranH(TranHPtr h) override { m_u->setTranH(std::move(h)); }
    void setTranM(TranMPtr m) override { m_u->setTranM(std::move(m)); }
    void setNyukinHist(NyukinPtr n) override { m_u->setNyukinHist(std::move(n)); }
    void setButtonEnabled(Platform::FuncKeyBar* bar) override { m_u->setButtonEnabled(bar); }
    void setBusinesCd(const QString& g) override { m_u->setBusinesCd(g); }
    void setSinkiSairai(int v) override { m_u->setSinkiSairai(qint16(v)); }
    QString Inq_no() const override { return m_u->Inq_no(); }
    void setInq_no(const QString& v) override { m_u->setInq_no(v); }
    QString Kana_name() const override { return m_u->Kana_name(); }
    void setKana_name(const QString& v) override { m_u->setKana_name(v); }
    QString Kanji_name() const override { return m_u->Kanji_name(); }
    void setKanji_name(const QString& v) override { m_u->setKanji_name(v); }
    QString Tel_no() const override { return m_u->Tel_no(); }
    void setTel_no(const QString& v) override { m_u->setTel_no(v); }
    QString Renraku_tel_no() const override { return m_u->Renraku_tel_no(); }
    void setRenraku_tel_no(const QString& v) override { m_u->setRenraku_tel_no(v); }
    long sex() const override { return m_u->sex(); }
    void setSex(long v) override { m_u->setSex(qint16(v)); }
    QString Age() const override { return m_u->Age(); }
    void setAge(const QString& v) override { m_u->setAge(v); }
    bool GaitouNashi() const override { return m_u->GaitouNashi(); }
    QString Gyoumu_cd() const override { return m_u->Gyoumu_cd(); }
    int InqNoAutoSaiban() const override { return m_u->InqNoAutoSaiban(); }
    QString Main_inqno() const override { return m_u->Main_inqno(); }
    void setMain_inqno(const QString& v) override { m_u->setMain_inqno(v); }
    QString CstmNo() const override { return m_u->CstmNo(); }
    double CubsUniqKey() const override { return m_u->CubsUniqKey(); }
    void setCubsUniqKey(double v) override { m_u->setCubsUniqKey(v); }
    QString Tantou() const override { return m_u->Tantou(); }
    Common::Currency KzeiMny() const override { return m_u->KzeiMny(); }
    Common::Currency NotKzeiMny() const override { return m_u->NotKzeiMny(); }
    int Lock_CountSel() const override { return m_u->Lock_CountSel(); }
    void Screen_Init(bool clear) override { m_u->Screen_Init(clear); }
    void prob_event() override { m_u->prob_event(); }
    void setPrevPageInf(SlipControlsApi::PrevPageInfo pages) override
    {
        m_u->setPrevPageInf([pages]() -> std::optional<SlipCustCtl::PrevPageCustomer> {
            const auto last = pages ? pages() : std::nullopt;
            if (!last)
                return std::nullopt;
            return SlipCustCtl::PrevPageCustomer{last->KanaName, last->KanjiName, last->HomeTelNo,
                                                 last->RenrakuTelNo, last->sex, last->Age};
        });
    }

private:
    SlipCustCtl::SlipCustU1* m_u;
    bool m_controlOwn = true;  // the control's own enabled state, as the frame last followed it
};

class Roster : public SlipControlsApi::SlipRoster {
public:
    Roster()
    {
        connect(&m_c1, &SlipRosterLib::SlipRosterC1::MainMeiboEnd, this, [this](qint32& ret) {
            long value = ret;
            emit MainMeiboEnd(value);
            ret = qint32(value);
        });
    }
    long Main_Meibo(long toriCd, long kbn) override { return m_c1.Main_Meibo(qint32(toriCd), qint32(kbn)); }
    void setBusinesCd(const QString& g) override { m_c1.setBusinesCd(g); }
    QString CUSTOM_MEI() const override { return m_c1.CUSTOM_MEI(); }
    QString KANA_MEI() const override { return m_c1.KANA_MEI(); }
    QString HOME_TEL() const override { return m_c1.HOME_TEL(); }
    QString CONNECT_TEL() const override { return m_c1.CONNECT_TEL(); }
    QString BIRTH_DT() const override { return m_c1.BIRTH_DT(); }
    QString CUSTOMER_NO() const override { return m_c1.CUSTOMER_NO(); }
    QString STORE_NM() const override { return m_c1.STORE_NM(); }
    QString STORE_NO() const override { return m_c1.STORE_NO(); }
    QString INQ_NO() const override { return m_c1.INQ_NO(); }
    QString SEX() const override { return m_c1.SEX(); }
    int AGE() const override { return m_c1.AGE(); }
    double UniqKey() const override { return m_c1.UniqKey(); }

private:
    SlipRosterLib::SlipRosterC1 m_c1;
};

} // namespace

SlipParts ProgramParts()
{
    SlipParts p = SlipParts::StandIns();
    p.custom = [] { return new CustHeader; };
    p.hanKbn = [] { return new SaleKindCtl::SaleKindU1; };
    p.goods = [] { return new SlipGoodsCtl::SlipGoodsU1; };
    p.inMny = [] { return new SlipPayCtl::SlipPayU1; };
    p.free = [] { return new SlipFreeCtl::SlipFreeU1; };
    p.kaikei = [] { return new SlipTotalCtl::SlipTotalU1; };
    p.ticket = [] { return std::make_unique<TailorTicketLib::TailorTicketC1>(); };
    return p;
}

std::unique_ptr<SlipControlsApi::SlipRoster> ProgramRoster() { return std::make_unique<Roster>(); }

} // namespace SlipEntryApp
