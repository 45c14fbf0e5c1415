#include "SlipEntryF3.h"

#include "SlipRoster.h"

#include "ComError.h"
#include "BusinessKind.h"
#include "CommandButton.h"
#include "Guard.h"
#include "MousePointer.h"
#include "OwnConnection.h"
#include "SysValues.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace SlipEntryApp {

SlipEntryF3::SlipEntryF3(SlipEntryH1& shared, std::unique_ptr<SlipControlsApi::SlipRoster> roster,
                         const SlipParts& parts, QWidget* parent)
    : QWidget(parent)
    , m_h(shared)
    , prob_SlipRosterC1(std::move(roster))
    , m_parts(parts)
{
    setObjectName(QStringLiteral("SlipEntryF3"));
    setWindowTitle(QStringLiteral("伝票入力制御"));
    auto* col = new QVBoxLayout(this);
    auto* label = new QLabel(
        QStringLiteral("前回使用した伝票入力ﾓｼﾞｭｰﾙが残っています。伝票入力ﾓｼﾞｭｰﾙを終了します。"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    col->addWidget(label);
    auto* ok = new Platform::CommandButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    col->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(prob_SlipRosterC1.get(), &SlipControlsApi::SlipRoster::MainMeiboEnd, this,
            [this](long& r) { Runtime::Guard(objectName(), QStringLiteral("MainMeiboEnd"), [&] { prob_SlipRosterC1_MainMeiboEnd(r); }); });
}

SlipEntryF3::~SlipEntryF3()
{
    // Stop listening before the form goes, so that its end reaches nobody.
    if (prfrm_SlipEntryF1)
        disconnect(prfrm_SlipEntryF1.get(), nullptr, this, nullptr);
    prfrm_SlipEntryF1.reset();
    prob_SlipRosterC1.reset();
}

bool SlipEntryF3::Form_Load()
{
    move(0, 0);
    // The connections the start opens on a server database are started
    // together now, so that the server makes them side by side while this
    // program builds its screens: the slip form's; the system values' below
    // is the first of them, and goes back to the process's idle ones for the
    // form to take again. Each open still waits for its own at its step and
    // reports its own failure there.
    Runtime::ConnectAhead(Runtime::AreaRule::ShopElseServer, SlipEntryF1::kStartConnections);
    try {
        Outside::SysValues values;
        m_h.pus_GetSysValue(values);
    } catch (const Platform::ComError&) {
        pus_MsgDsp(QStringLiteral("11004"));
        return false;
    }
    // A slip form that cannot set itself up (a component it needs cannot
    // be made) is not opened: the error is shown once the hourglass is
    // gone, and the program ends.
    std::exception_ptr notOpened;
    {
        // The hourglass from the forms' making to the slip form's locks
        // removed.
        Platform::Hourglass hourglass;
        prfrm_SlipEntryF1 = std::make_unique<SlipEntryF1>(m_h, m_parts);
        connect(prfrm_SlipEntryF1.get(), &SlipEntryF1::Unload, this, [this] {
            Runtime::Guard(objectName(), QStringLiteral("prfrm_SlipEntryF1_Unload"), [this] { prfrm_SlipEntryF1_Unload(); });
        });
        prs_MeiboCall();
        if (m_h.puin_MeiboMode == 3) {
            try {
                showSlipForm();
            } catch (...) {
                notOpened = std::current_exception();
            }
            if (!notOpened && prfrm_SlipEntryF1->LOCK_DEL() == -3) {
                prfrm_SlipEntryF1->hide();
                return false;
            }
        }
    }
    if (notOpened) {
        Runtime::Guard(objectName(), QStringLiteral("Form_Load"), [&] { std::rethrow_exception(notOpened); });
        return false;
    }
    // The start form is the program's first window in every mode: its OK
    // closes it alone while the slip form is open. The slip form, shown
    // already, keeps the clerk's keys.
    show();
    if (prfrm_SlipEntryF1 && prfrm_SlipEntryF1->isVisible()) {
        prfrm_SlipEntryF1->raise();
        prfrm_SlipEntryF1->activateWindow();
    }
    return true;
}

void SlipEntryF3::showSlipForm()
{
    prfrm_SlipEntryF1->Load();
    prfrm_SlipEntryF1->show();
}

void SlipEntryF3::prs_MeiboCall()
{
    m_h.pust_CustomMei.clear();
    m_h.pust_HomeTel.clear();
    m_h.pust_BirthDt.clear();
    m_h.pust_CustomerNo.clear();
    m_h.pust_StoreNm.clear();
    m_h.pust_StoreNo.clear();
    m_h.pust_InqNo.clear();
    prob_SlipRosterC1->setBusinesCd(m_h.pust_Gyoumu);
    m_h.puin_MeiboMode = int(prob_SlipRosterC1->Main_Meibo(Common::BusinessKind::fromText(m_h.pust_Gyoumu).number(), m_h.pust_SyoriKbn.toLong()));
}

void SlipEntryF3::prob_SlipRosterC1_MainMeiboEnd(long& retValue)
{
    m_h.puin_MeiboMode = int(retValue);
    const SlipControlsApi::SlipRoster& r = *prob_SlipRosterC1;
    if (retValue == 0) {
        m_h.pust_CustomMei = r.CUSTOM_MEI();
        m_h.pust_Sex = r.SEX();
        m_h.pust_HomeTel = r.HOME_TEL();
        m_h.pust_BirthDt = r.BIRTH_DT();
        m_h.pust_CustomerNo = r.CUSTOMER_NO();
        m_h.pust_StoreNm = r.STORE_NM();
        m_h.pust_StoreNo = r.STORE_NO();
        m_h.pust_InqNo = r.INQ_NO();
        m_h.pust_KanaMei = r.KANA_MEI();
        m_h.pust_ConnectTel = r.CONNECT_TEL();
        m_h.pust_Age = QString::number(r.AGE());
        m_h.pudb_UniqKey = r.UniqKey();
    }
    if (retValue == 2) {
        close();
        QApplication::quit();
        return;
    }
    showSlipForm();
}

void SlipEntryF3::prfrm_SlipEntryF1_Unload()
{
    if (m_h.puin_MeiboMode == 3) {
        close();
        return;
    }
    prs_MeiboCall();
    if (m_h.puin_MeiboMode == 3)
        show();
}

} // namespace SlipEntryApp
