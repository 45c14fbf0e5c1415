#include "SlipEntryF1.h"
#include "SlipEntryF2.h"

#include "SlipStandIns.h"
#include "SlipOutsideControls.h"

#include "SlipSaveC1.h"

#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "Kana.h"
#include "MessageCatalogue.h"
#include "MessageService.h"
#include "OwnConnection.h"
#include "RecordLock.h"
#include "Settings.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "Twips.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QCloseEvent>
#include <QDate>
#include <optional>
#include <utility>

namespace SlipEntryApp {

using Common::Currency;
using namespace SlipControlsApi;
using SlipOutsideCtl::XenotimeU1;
using SlipOutsideCtl::YuksporiteU1;
using SlipOutsideCtl::ZoisiteU1;

namespace {

// The window with its frame fits the 1024 x 768 counter screen.
constexpr int kWidth = 15360;
constexpr int kHeight = 11520;

const QString kLockMessage = QStringLiteral("50052");
const QString kPagesNotSaved = QStringLiteral("50051");

QDateTime dayOf(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The system parameters, a component created by its name for the question
// at hand. One that cannot be made raises under "CreateObject Function",
// its name on the first line, to the box of the step that asked.
std::shared_ptr<SysCommon::SysCommonC2> sysParms()
{
    return Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
}

// A system parameter's value; empty when it does not exist. Parameters that
// cannot be read raise to the box of the step that asked.
QString sysParm(SysCommon::SysCommonC2& parameters, qint16 number)
{
    return parameters.GetSysParmOrRaise(number) == 0 ? parameters.NAIYO() : QString();
}

QString dateText(const QDateTime& d)
{
    return SaleTranLib::IsZeroDateTime(d) ? QString() : d.date().toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

SlipParts SlipParts::StandIns()
{
    SlipParts p;
    p.custom = [] { return new StandInCustHeader; };
    p.hanKbn = [] { return new StandInKind; };
    p.goods = [] { return new StandInGoods; };
    p.inMny = [] { return new StandInPay; };
    p.free = [] { return new StandInFree; };
    p.kaikei = [] { return new StandInTotal; };
    p.ticket = [] { return std::make_unique<StandInTicket>(); };
    return p;
}

SlipEntryF1::SlipEntryF1(SlipEntryH1& shared, const SlipParts& parts, QWidget* parent)
    : Platform::Screen(QStringLiteral("SlipEntryF1"), kWidth, kHeight, parent)
    , m_h(shared)
    , m_parts(parts)
{
    keyBar()->setObjectName(QStringLiteral("ocxFunc"));
    setKeyHandlerName(QStringLiteral("ocxFunc_KeyClick"));
    // Initialize: the customer-extension mode of the company.
    pub_CstmEx = Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000011") &&
                 kind().isOneOf({"01", "02"});
    buildControls();
    wireControls();
}

SlipEntryF1::~SlipEntryF1()
{
    // The form's end is told once more as the object goes; a listener gone
    // before it was disconnected with it.
    emit Unload();
}

void SlipEntryF1::buildControls()
{
    Platform::FuncKeyBar* bar = keyBar();
    QFont entry(QStringLiteral("IPAGothic"));
    entry.setPointSize(11);
    setFont(entry);
    const int top = Platform::PixelsToTwips(bar->sizeHint().height()) + 120;

    // Rows from the top: sales category; customer header; staff with the
    // planned date beside it; goods lines (or, for payments, the payment
    // history in their place: the two are never shown together); payment
    // lines with the free items beside them; the checkout.
    // The customer header, the goods lines, the payment lines and the
    // checkout each open their own connection when they are created, and the
    // services they and the form call open theirs at first use: all are
    // started together here (unless the program's start did), and each
    // waits for its own.
    Runtime::ConnectAhead(Runtime::AreaRule::ShopElseServer, kStartConnections);
    ocxHanKbn = place(m_parts.hanKbn(), this, QStringLiteral("ocxHanKbn"), 120, top, 3600, 450);
    ocxCustom = place(m_parts.custom(), this, QStringLiteral("ocxCustom"), 120, top + 480, 11400, 900);
    ocxTanto = place(new XenotimeU1, this, QStringLiteral("ocxTanto"), 120, top + 1440, 9600, 420);
    ocxDate = place(new YuksporiteU1, this, QStringLiteral("ocxDate"), 9840, top + 1440, 5400, 420);
    ocxGoods = place(m_parts.goods(), this, QStringLiteral("ocxGoods"), 120, top + 1920, 14880, 3300);
    ocxInMnyHist = place(new ZoisiteU1, this, QStringLiteral("ocxInMnyHist"), 120, top + 1920, 5700, 2400);
    ocxInMny = place(m_parts.inMny(), this, QStringLiteral("ocxInMny"), 120, top + 5280, 9000, 2700);
    ocxFree = place(m_parts.free(), this, QStringLiteral("ocxFree"), 9240, top + 5280, 4650, 2745);
    ocxKaikei = place(m_parts.kaikei(), this, QStringLiteral("ocxKaikei"), 120, top + 8100, 14880, 900);
    // A control never gets less than it needs to show itself whole: its
    // minimum, or what its layout asks for in the form's font.
    for (QWidget* w : std::initializer_list<QWidget*>{ocxHanKbn, ocxCustom, ocxGoods, ocxInMny, ocxFree, ocxKaikei})
        w->resize(w->size().expandedTo(w->minimumSize()).expandedTo(w->minimumSizeHint()));
    setEntryOrder({ocxHanKbn, ocxCustom, ocxTanto, ocxDate, ocxGoods, ocxInMny, ocxFree, ocxKaikei});

    setKeys({{1, QStringLiteral("01 更新")}, {2, QStringLiteral("02 該当無し")}, {3, QStringLiteral("03 行削除")},
             {4, QStringLiteral("04 参照")}, {5, QStringLiteral("05 確定")}, {6, QStringLiteral("06 振替")},
             {7, QStringLiteral("07 入金")}, {9, QStringLiteral("09 クリア")}, {12, QStringLiteral("12 中断")}});
    enableKeys({9, 12});
}

void SlipEntryF1::wireControls()
{
    on(ocxHanKbn, &SaleKindU1::NextControl, QStringLiteral("ocxHanKbn_NextControl"),
       [this] { focusOn(ocxCustom->isEnabled() ? static_cast<QWidget*>(ocxCustom) : ocxTanto); });
    on(ocxCustom, &SlipCustHeader::NextTantou, QStringLiteral("ocxCustom_NextTantou"),
       [this] { ocxCustom_NextTantou(); });
    on(ocxCustom, &SlipCustHeader::NextUpdate, QStringLiteral("ocxCustom_NextUpdate"),
       [this] { ocxCustom_NextUpdate(); });
    on(ocxCustom, &SlipCustHeader::NextGoods, QStringLiteral("ocxCustom_NextGoods"), [this] { ocxCustom_NextGoods(); });
    on(ocxCustom, &SlipCustHeader::Requery, QStringLiteral("ocxCustom_Requery"), [this] { ocxCustom_Requery(); });
    on(ocxCustom, &SlipCustHeader::Requery2, QStringLiteral("ocxCustom_Requery2"), [this] { ocxCustom_Requery2(); });
    on(ocxCustom, &SlipCustHeader::fmkaikei, QStringLiteral("ocxCustom_fmkaikei"), [this] { ocxCustom_fmkaikei(); });
    on(ocxCustom, &SlipCustHeader::NashiRequery, QStringLiteral("ocxCustom_NashiRequery"),
       [this] { ocxCustom_NashiRequery(); });
    on(ocxDate, &YuksporiteU1::NextControl, QStringLiteral("ocxDate_NextControl"), [this] { focusOn(ocxGoods); });
    on(ocxTanto, &XenotimeU1::NextControl, QStringLiteral("ocxTanto_NextControl"), [this] { ocxTanto_NextControl(); });
    on(ocxGoods, &SlipGoodsU1::DenpyoCalk, QStringLiteral("ocxGoods_DenpyoCalk"), [this] {
        taxFromSlip();
        ocxGoods->setTaxFlg(puin_Tax);
        ocxKaikei->setTaxFlg(puin_Tax);
        ocxKaikei->setGaitouNashi(ocxCustom->GaitouNashi());
        kaikeiCalk();
        if (kind().isOneOf({"01", "02", "03"}))
            prf_ShowTotals();
    });
    on(ocxGoods, &SlipGoodsU1::NextControl, QStringLiteral("ocxGoods_NextControl"), [this] {
        ocxInMny->setInputState(0);
        // The payment lines learn the balance before they take the focus:
        // entered in small-goods mode they at once propose it in cash.
        ocxInMny->setNyukinZan(remaining());
        focusOn(ocxInMny);
        ocxInMny->setNyukinZan(remaining());
        ocxInMny->Requery();
    });
    on(ocxGoods, &SlipGoodsU1::GoodsEdit, QStringLiteral("ocxGoods_GoodsEdit"), [this] {
        ocxInMny->MeisaiClr();
        ocxInMny->setInputState(1);
        reenableHeader();
    });
    on(ocxInMny, &SlipPayU1::DenpyoCalk, QStringLiteral("ocxInMny_DenpyoCalk"), [this] { ocxInMny_DenpyoCalk(); });
    on(ocxInMny, &SlipPayU1::NextControl, QStringLiteral("ocxInMny_NextControl"), [this] { ocxInMny_NextControl(); });
    on(ocxFree, &SlipFreeU1::NextControl, QStringLiteral("ocxFree_NextControl"), [this] { focusOn(ocxKaikei); });
}

// ---------------------------------------------------------------- helpers

Common::BusinessKind SlipEntryF1::kind() const { return Common::BusinessKind::fromText(m_h.pust_Gyoumu); }

bool SlipEntryF1::syoriIs(const char* code) const { return m_h.pust_SyoriKbn == QLatin1String(code); }

// A sales category list that is empty after its reload offers no code to
// choose: the field stays out of the entry (the focus never enters it) and
// the slip goes on with category 0.
void SlipEntryF1::enableHanKbn(bool on) { ocxHanKbn->setEnabled(on && ocxHanKbn->ListCount() != 0); }

SaleTranLib::SaleTranC2& SlipEntryF1::header() const { return *TranH->Item(1); }

Currency SlipEntryF1::remaining() const
{
    const SaleTranLib::SaleTranC2& h = header();
    return h.TOTAL_MNY + h.TAX_MNY - h.INTOTAL_MNY;
}

// The checkout takes the tax of a write-off off the header's tax of a
// receivable payment each time it computes the slip: the header is given
// the receivable's tax as loaded first, so that computing the slip again
// (at every payment line and at registration) takes it off once.
int SlipEntryF1::kaikeiCalk()
{
    if (prcy_KakeTax && kind().isOneOf({"04", "24"}))
        header().TAX_MNY = *prcy_KakeTax;
    return ocxKaikei->DenpyoCalk();
}

void SlipEntryF1::taxFromSlip()
{
    if (TranM->Count() > 0 && kind().number() > 2)
        puin_Tax = TranM->Item(1)->TORI_CD2 == QLatin1String("01") ? 2 : 1;
}

long SlipEntryF1::depositRule() const
{
    if (m_h.pust_AzukariKbn != QLatin1String("1") || kind().isOneOf({"06"}))
        return 0;
    if (kind().isOneOf({"05"}) && syoriIs("0") && !ocxCustom->GaitouNashi())
        return 0;
    return 1;
}

// ---------------------------------------------------------------- life cycle

namespace {

// Drops the keys and presses that reach a slip form while it sets its
// controls up again (prs_Clear). One watcher serves every form for the life
// of the application, set to watch as the application starts: a filter
// that came while the application's filters were at work on a key (key 09
// clears the form) would hand that key to the filter at work once more.
class InputWhileClearing : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            break;
        default:
            return false;
        }
        if (!o->isWidgetType())
            return false;
        const auto* form = qobject_cast<const SlipEntryF1*>(static_cast<QWidget*>(o)->window());
        return form && !form->TakesInput();
    }
};

void watchClearingForms()
{
    auto* watcher = new InputWhileClearing;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}
Q_COREAPP_STARTUP_FUNCTION(watchClearingForms)

} // namespace

void SlipEntryF1::Load()
{
    setGeometry(QRect(QPoint(0, 0), size()));
    // The activation that follows the show takes the hourglass away; a form
    // already in sight has no activation to come.
    if (!isVisible())
        m_loading.emplace();
    try {
        // The form object outlives its showings: the slip of the last one is
        // let go and the customer header is blank again, as the header of a
        // form made anew would be. The set-up then leaves every entry
        // control off (the staff too) until the header hands on.
        TranH.reset();
        TranM = std::make_shared<SaleTranLib::SaleTranC3>();
        NyukinHist = std::make_shared<SaleTranLib::SaleTranC5>();
        prcl_GoodsInf = std::make_shared<QList<SlipGoodsC2>>();
        prcy_KakeTax.reset();
        ocxCustom->setEnabled(true);
        ocxCustom->Screen_Init(true);
        prs_GamenInit();
        prcl_Page.clear();
        prcl_PageGoodsInf.clear();
        prlg_PageNo = 1;
        ocxInMny->setEndFlg(true);
        ocxGoods->setProb_EndFlg(true);
        ocxInMny->setProb_EndFlg(true);
        ocxKaikei->setProb_EndFlg(true);
        m_h.pub_KaikeiBackup = false;
        m_closeAsked = false;
    } catch (...) {
        m_loading.reset();
        throw;
    }
}

void SlipEntryF1::showEvent(QShowEvent* event)
{
    m_loading.reset();
    Platform::Screen::showEvent(event);
    // The window system shows the form again as it is restored from the
    // task bar: no activation, the clerk goes on where he was.
    if (event->spontaneous())
        return;
    guard(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

// A box over the form belongs to the step that shows it: when it closes,
// the step goes on where it stood. Only another window of the program (the
// roster, the start window) makes the form's return an activation.
void SlipEntryF1::activatedAgain()
{
    guard(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

void SlipEntryF1::Form_Activate()
{
    m_loading.reset();
    // A sale, an order or a return correction starts at the customer header,
    // not on the sales category before it. A slip under way (a slip number
    // taken) keeps the field the clerk is in: the window may come back
    // after the roster has given the header its customer and the entry has
    // moved on to the staff.
    if (((kind().isOneOf({"01", "02"}) && (syoriIs("0") || syoriIs("1"))) ||
         (kind().isOneOf({"05"}) && syoriIs("1"))) &&
        ocxCustom->Inq_no().isEmpty()) {
        QWidget* held = focusWidget();
        if (!held || (held != ocxCustom && !ocxCustom->isAncestorOf(held)))
            focusOn(ocxCustom);
    }
    ocxCustom->setBusinesCd(m_h.pust_Gyoumu);
}

void SlipEntryF1::closeEvent(QCloseEvent* event)
{
    // Asking to close: a slip with a number is given up only on Yes.
    if (!ocxCustom->Inq_no().isEmpty()) {
        SysCommon::SysCommonC1 common;
        if (common.MSGDSP(QStringLiteral("22002"), 4, windowTitle()) != SysCommon::vbYes) {
            event->ignore();
            return;
        }
    }
    guard(QStringLiteral("Form_QueryUnload"), [this] {
        releaseAbandoned();
        prs_Clear();
    });
    event->accept();
    emit Unload();
}

qint16 SlipEntryF1::LOCK_DEL()
{
    Outside::RecordLock lock;
    return lock.DeleteLocks(QStringLiteral("DENPYO"));
}

// ---------------------------------------------------------------- set-up

void SlipEntryF1::prs_GamenInit()
{
    prdb_CubsUniqKey = 0;
    if (!TranH)
        TranH = std::make_shared<SaleTranLib::SaleTranC1>();
    if (TranH->Count() == 0)
        TranH->Add();
    if (kind().isOneOf({"07", "24"}))
        m_h.pust_Gyoumu = QStringLiteral("04");
    else if (kind().isOneOf({"23"}))
        m_h.pust_Gyoumu = QStringLiteral("03");
    prs_GetTaxFlg();
    prs_InitHanKbn();
    prs_InitCustom();
    prs_InitTanto();
    prs_InitDate();
    prs_InitGoods();
    prs_InitInMny();
    prs_InitInMnyHist();
    prs_InitFree();
    prs_InitKaikei();
    ocxTanto->setInputEnabled(false);
    ocxDate->setInputEnabled(false);
    ocxGoods->setEnabled(false);
    ocxInMny->setInputState(1);
    ocxInMnyHist->setListEnabled(false);
    ocxFree->setInputState(1);
    ocxKaikei->setEnabled(false);
    // A processing kind the save has no writer for takes no slip at all:
    // the slip number takes no Enter, so nothing is issued, loaded or
    // locked, and key 1 never comes on.
    if (!IsSavedKind(m_h.pust_SyoriKbn))
        ocxCustom->setEnabled(false);
    prs_SetCaption();
}

void SlipEntryF1::prs_InitHanKbn()
{
    ocxHanKbn->setHanbai_kbn(0);
    ocxHanKbn->Clear();
    bool on = false;
    if (kind().isOneOf({"01", "02"}))
        on = syoriIs("0") || syoriIs("1");
    else if (kind().isOneOf({"05"}))
        on = syoriIs("1");
    enableHanKbn(on);
    if (on && ocxHanKbn->isEnabled())
        ocxHanKbn->setHanbai_kbn(m_h.pust_HanbaiKbn.toInt());
}

void SlipEntryF1::prs_InitCustom()
{
    ocxCustom->setGyoumu(kind().number());
    ocxCustom->setSyori_kbn(m_h.pust_SyoriKbn.toLong());
    ocxCustom->setRecept(m_h.pust_Recept.toLong());
    ocxCustom->setTranH(TranH);
    ocxCustom->setTranM(TranM);
    ocxCustom->setNyukinHist(NyukinHist);
    ocxCustom->setButtonEnabled(keyBar());
    if (m_h.puin_MeiboMode == 0) {
        ocxCustom->setSinkiSairai(1);
        m_h.pust_MeiboSel = QStringLiteral("1");
        ocxCustom->setKanji_name(m_h.pust_CustomMei);
        ocxCustom->setSex(m_h.pust_Sex == QLatin1String("1") ? 1 : 2);
        ocxCustom->setTel_no(m_h.pust_HomeTel);
        ocxCustom->setInq_no(QString());
        ocxCustom->setKana_name(m_h.pust_KanaMei);
        ocxCustom->setRenraku_tel_no(m_h.pust_ConnectTel);
        ocxCustom->setAge(m_h.pust_Age);
        prdb_CubsUniqKey = m_h.pudb_UniqKey;
    }
}

void SlipEntryF1::prs_InitTanto()
{
    ocxTanto->setSansyoFncNo(4);
    ocxTanto->setButtonEnabled(keyBar());
    ocxTanto->setEntryEnabled(!syoriIs("2"));
    ocxTanto->setSalesmanUse(!syoriIs("2") && !kind().isOneOf({"04", "24", "07"}));
    ocxTanto->setTantouOption(m_h.pust_TantouKbn != QLatin1String("0"));
    ocxTanto->setTantou_Cd(QString());
    ocxTanto->setTantou_Nm(QString());
    ocxTanto->setSalesman_1(QString());
    ocxTanto->setSalesman_1_Nm(QString());
    ocxTanto->setSalesman_2(QString());
    ocxTanto->setSalesman_2_Nm(QString());
}

void SlipEntryF1::prs_InitDate()
{
    if (kind().isOneOf({"02", "07"})) {
        ocxDate->setDateKind(1);
        ocxDate->show();
    } else if (kind().isOneOf({"04", "24"})) {
        ocxDate->setDateKind(2);
        ocxDate->show();
    } else {
        ocxDate->hide();
    }
    ocxDate->setPlanDateOrg(QString());
    ocxDate->setWorkDate(QString());
    ocxDate->setDateText(QString());
    ocxDate->setPlanDate(QString());
}

void SlipEntryF1::prs_InitGoods()
{
    ocxGoods->setGyoumu(kind().number());
    ocxGoods->setVisible(!kind().isOneOf({"04", "24", "07"}));
    ocxGoods->setTranH(TranH);
    ocxGoods->setTranM(TranM);
    ocxGoods->setButtonEnabled(keyBar());
    ocxGoods->setLineDelFncNo(3);
    ocxGoods->setSansyoFncNo(4);
    ocxGoods->setKakuteiFncNo(5);
    ocxGoods->setKakutei(0);
    ocxGoods->setMakerToriFrmCd(m_h.pust_FrmToriCd);
    ocxGoods->setOtherInf(prcl_GoodsInf);
}

void SlipEntryF1::prs_InitInMny()
{
    ocxInMny->setGyoumu(kind().isOneOf({"24"}) ? 4 : kind().number());
    ocxInMny->setTranH(TranH);
    ocxInMny->setTranM(TranM);
    ocxInMny->setNyukin_History(NyukinHist);
    ocxInMny->setButtonEnabled(keyBar());
    ocxInMny->setLineDelFncNo(3);
    ocxInMny->setSansyoFncNo(4);
    ocxInMny->setNyukinZan({});
    ocxInMny->setTotal_NyukinZan({});
    ocxInMny->setKzeiMny({});
    ocxInMny->setNotKzeiMny({});
    ocxInMny->setProtctLine(0);
}

void SlipEntryF1::prs_InitInMnyHist()
{
    ocxInMnyHist->setVisible(kind().isOneOf({"04", "24", "07"}));
    ocxInMnyHist->setNyukinHist(NyukinHist);
    ocxInMnyHist->setTotalMny({});
}

void SlipEntryF1::prs_InitFree()
{
    for (int n = 1; n <= 4; ++n)
        ocxFree->setFree_Num(n, 0);
    ocxFree->setFree_Str(1, QString());
    ocxFree->setFree_Str(2, QString());
    ocxFree->Set_Label();
    if ((kind().isOneOf({"01", "02"}) && !syoriIs("2")) || (kind().isOneOf({"05"}) && syoriIs("1")))
        ocxFree->Set_Init_Val();
    ocxFree->setButtonEnabled(keyBar());
    ocxFree->setSansyoFncNo(4);
    prbo_FreeUse = ocxFree->ContEnabled();
}

void SlipEntryF1::prs_InitKaikei()
{
    ocxKaikei->setGyoumu(kind().number());
    ocxKaikei->setRegi_Link(m_h.pust_AzukariKbn == QLatin1String("1") ? 1 : 0);
    ocxKaikei->setTranH(TranH);
    ocxKaikei->setTranM(TranM);
    ocxKaikei->setAzukarikin_Enable(1);
    if (m_h.pust_AzukariKbn == QLatin1String("2") || syoriIs("2") || kind().isOneOf({"06"}) ||
        (kind().isOneOf({"05"}) && syoriIs("0") && !ocxCustom->GaitouNashi()))
        ocxKaikei->setAzukarikin_Enable(0);
    ocxKaikei->setSyori(m_h.pust_SyoriKbn.toLong());
    ocxKaikei->setGaitouNashi(ocxCustom->GaitouNashi());
    ocxKaikei->setUpdateFncNo(1);
    ocxKaikei->setButtonEnabled(keyBar());
}

void SlipEntryF1::prs_GetTaxFlg()
{
    puin_Tax = 1;
    const auto parameters = sysParms();
    if (parameters->GetSysParmOrRaise(3280) == 0)
        puin_Tax = Common::CInt(parameters->NAIYO());
    ocxGoods->setTaxFlg(puin_Tax);
}

void SlipEntryF1::prs_SetCaption()
{
    Platform::FuncKeyBar* bar = keyBar();
    bar->setGyoumu(kTitle);
    const QString name = GyoumuName(m_h.pust_Gyoumu);
    if (!name.isEmpty())
        bar->setSubTitle(name + SyoriSuffix(m_h.pust_SyoriKbn));
    setWindowTitle(bar->SubTitle() + QStringLiteral("・伝票入力"));
    for (int k = 1; k <= 7; ++k)
        prs_FuncEnabled(k, false);
    prs_FuncEnabled(9, true);
    prs_FuncEnabled(12, true);
    static const char* const kCaptions[] = {"01 更新", "02 該当無し", "03 行削除", "04 参照",
                                            "05 確定", "06 振替",     "07 入金"};
    for (int k = 1; k <= 7; ++k)
        bar->setButtonName(k, QString::fromUtf8(kCaptions[k - 1]));
    bar->setButtonName(8, QString());
    m_komono = false;
    if (syoriIs("0") && kind().isOneOf({"01"}) && m_h.puin_SmallGoods == 1) {
        bar->setButtonName(8, QStringLiteral("08 小物"));
        prs_FuncEnabled(8, true);
    }
    bar->setButtonName(9, QStringLiteral("09 クリア"));
    bar->setButtonName(10, QStringLiteral("10 前頁"));
    bar->setButtonName(11, QStringLiteral("11 次頁"));
    bar->setButtonName(12, QStringLiteral("12 中断"));
}

void SlipEntryF1::prs_FuncEnabled(int key, bool on) { keyBar()->setButtonEnabled(key, on); }

void SlipEntryF1::prs_Clear()
{
    TranH = std::make_shared<SaleTranLib::SaleTranC1>();
    TranM = std::make_shared<SaleTranLib::SaleTranC3>();
    NyukinHist = std::make_shared<SaleTranLib::SaleTranC5>();
    prcl_GoodsInf = std::make_shared<QList<SlipGoodsC2>>();
    prcy_KakeTax.reset();
    ocxCustom->setEnabled(true);
    QWidget* active = activeControl();
    if (!active) {
        ocxCustom->Screen_Init(true);
    } else if (active == ocxCustom) {
        ocxCustom->Screen_Init(true);
        if (m_h.puin_MeiboMode == 0) {
            m_h.puin_MeiboMode = 1;
            ocxCustom->setSinkiSairai(0);
            m_h.pust_MeiboSel = QStringLiteral("0");
        }
    } else {
        ocxCustom->Screen_Init(m_h.puin_MeiboMode != 0);
    }
    focusOn(ocxCustom);
    // No input while the controls are set up again: keys and presses on
    // the form are dropped (InputWhileClearing; a box shown meanwhile is a
    // window of its own and answers), and the fields keep their focus. The
    // form takes input once more after the captions, also when a step
    // raises on its way.
    struct NoInput {
        SlipEntryF1* form;
        explicit NoInput(SlipEntryF1* f) : form(f) { form->m_clearing = true; }
        ~NoInput() { form->m_clearing = false; }
    };
    std::optional<NoInput> noInput(std::in_place, this);
    prs_GamenInit();
    ocxTanto->Requery();
    ocxKaikei->Requery();
    if (!kind().isOneOf({"04", "24", "07"})) {
        ocxGoods->setTaxFlg(puin_Tax);
        ocxGoods->Requery();
    }
    ocxInMny->setTaoreFlg(QString());
    ocxInMny->Requery();
    if (kind().isOneOf({"04", "24", "07"}))
        ocxInMnyHist->Requery();
    ocxFree->Requery();
    prs_SetCaption();
    noInput.reset();
    if (!syoriIs("2"))
        ocxTanto->setInputEnabled(true);
    focusOn(ocxCustom);
}

// ---------------------------------------------------------------- routing

void SlipEntryF1::gotFocus(QWidget* field)
{
    if (field == ocxHanKbn) {
        keyBar()->setGuideText(ocxHanKbn->property("Tag").toString());
    } else if (field == ocxCustom) {
        if (!syoriIs("2") && isEnabled())
            ocxTanto->setInputEnabled(true);
    } else if (field == ocxDate) {
        keyBar()->setGuideText(ocxDate->property("Tag").toString());
        ocxDate->setWorkDate(keyBar()->WorkDate().toString(QStringLiteral("yyyy/MM/dd")));
        ocxGoods->setEnabled(true);
    } else if (field == ocxTanto) {
        ocxTanto_GotFocus();
    } else if (field == ocxGoods) {
        if (ocxGoods->Kakutei() == 0)
            reenableHeader();
        if (kind().isOneOf({"01", "02", "03"}))
            ocxGoods->setProb_NextFlg(prlg_PageNo != 1);
    } else if (field == ocxInMny) {
        ocxInMny->setNyukinZan(remaining());
        ocxInMny->Requery();
        if (kind().isOneOf({"01", "02", "03"}))
            ocxInMny->setProb_NextFlg(prlg_PageNo != 1);
    } else if (field == ocxFree) {
        keyBar()->setGuideText(QString());
        ocxKaikei->setAzukarikin_Enable(depositRule());
        ocxKaikei->setEnabled(true);
        prs_FuncEnabled(10, false);
        prs_FuncEnabled(11, false);
    } else if (field == ocxKaikei) {
        prs_FuncEnabled(5, false);
        if (kind().isOneOf({"03", "23"}))
            prs_FuncEnabled(7, true);
        if (syoriIs("2"))
            ocxFree->setInputState(1);
        else if (prbo_FreeUse)
            ocxFree->setInputState(0);
        if (kind().isOneOf({"01", "02", "03"}))
            ocxKaikei->setProb_NextFlg(prlg_PageNo != 1);
    }
}

void SlipEntryF1::lostFocus(QWidget* field)
{
    if (field == ocxCustom) {
        if (pub_CstmEx && !syoriIs("1"))
            ocxFree->setFree_Str(1, ocxCustom->CstmNo().trimmed().left(12));
    } else if (field == ocxGoods) {
        ocxGoods->FieldClear();
        prs_FuncEnabled(4, false);
        prs_FuncEnabled(5, false);
    } else if (field == ocxInMny) {
        ocxInMny->FieldClear();
    } else if (field == ocxKaikei) {
        prs_FuncEnabled(7, false);
    }
}

void SlipEntryF1::reenableHeader()
{
    enableHanKbn(true);
    ocxCustom->setEnabled(prbo_CustEnabled);
    ocxTanto->setInputEnabled(true);
    ocxDate->setInputEnabled(ocxDate->isVisibleTo(this));
    ocxInMny->setInputState(1);
    ocxInMnyHist->setListEnabled(false);
    ocxFree->setInputState(1);
    ocxKaikei->setEnabled(false);
}

void SlipEntryF1::ocxCustom_NextTantou()
{
    prbo_CustEnabled = ocxCustom->isEnabled();
    if (m_h.pust_MeiboSel != QLatin1String("1"))
        prdb_CubsUniqKey = ocxCustom->CubsUniqKey();
    if (!ocxCustom->Tantou().isEmpty()) {
        ocxTanto->setTantou_Cd(ocxCustom->Tantou());
        ocxTanto->Requery();
    }
    ocxTanto->setInputEnabled(false);
    ocxTanto->setInputEnabled(true);
    focusOn(ocxTanto);
    if (kind().isOneOf({"05"}) && syoriIs("1"))
        ocxCustom->setEnabled(false);
    if (kind().isOneOf({"04", "24", "07"})) {
        ocxCustom->setEnabled(false);
        if (prbo_FreeUse)
            ocxFree->setInputState(0);
        if (NyukinHist->Count() > 8)
            ocxInMnyHist->setListEnabled(true);
        const QString loaded = ocxCustom->Gyoumu_cd();
        if (loaded == QLatin1String("04") || loaded == QLatin1String("24")) {
            keyBar()->setSubTitle(QStringLiteral("売掛入金"));
            ocxDate->setDateKind(2);
            ocxDate->setPlanDate(dateText(header().PLAN_DATE));
        } else if (loaded == QLatin1String("07")) {
            keyBar()->setSubTitle(QStringLiteral("受注入金"));
            ocxDate->setDateKind(1);
            ocxDate->setPlanDate(dateText(header().PLAN_DATE));
        }
        m_h.pust_Gyoumu = loaded;
    }
    QCoreApplication::processEvents();
    prs_FuncEnabled(4, true);
}

void SlipEntryF1::ocxCustom_NextUpdate()
{
    ocxKaikei->setEnabled(true);
    ocxKaikei->setAzukarikin_Enable(0);
    focusOn(ocxKaikei);
    ocxCustom->setEnabled(false);
    if (kind().isOneOf({"03", "23"}) && !syoriIs("2")) {
        prs_FuncEnabled(7, true);
        if (prf_FindFrameLine())
            prs_FuncEnabled(6, true);
    }
    m_h.pust_Gyoumu = ocxCustom->Gyoumu_cd();
}

void SlipEntryF1::ocxCustom_NextGoods()
{
    // A corrected sale or order keeps the customer its slip was saved with.
    if (m_h.pust_MeiboSel != QLatin1String("1"))
        prdb_CubsUniqKey = ocxCustom->CubsUniqKey();
    if (kind().isOneOf({"02"}))
        ocxDate->setInputEnabled(true);
    ocxInMny->setInputState(0);
    ocxKaikei->setAzukarikin_Enable(m_h.pust_AzukariKbn == QLatin1String("1") ? 1 : 0);
    prbo_CustEnabled = ocxCustom->isEnabled();
    if (prbo_FreeUse)
        ocxFree->setInputState(0);
    ocxKaikei->setEnabled(true);
    ocxGoods->setEnabled(true);
    focusOn(ocxGoods);
}

void SlipEntryF1::ocxCustom_fmkaikei()
{
    if (m_h.pub_KaikeiBackup) {
        ocxKaikei->format_kaikei();
        m_h.pub_KaikeiBackup = false;
    }
}

void SlipEntryF1::ocxCustom_NashiRequery()
{
    enableHanKbn(true);
    ocxHanKbn->setHanbai_kbn(m_h.pust_HanbaiKbn.toInt());
    ocxGoods->setEnabled(true);
    ocxInMny->setInputState(1);
    ocxFree->Set_Init_Val();
}

void SlipEntryF1::ocxTanto_GotFocus()
{
    prs_FuncEnabled(5, false);
    if (header().INQ_NO.isEmpty()) {
        focusOn(ocxCustom);
        return;
    }
    prbo_CustEnabled = ocxCustom->isEnabled();
    const bool goodsNext = kind().isOneOf({"01"}) || (kind().isOneOf({"05"}) && (ocxCustom->GaitouNashi() || syoriIs("1")));
    if (goodsNext) {
        ocxGoods->setEnabled(true);
    } else if (kind().isOneOf({"02"})) {
        ocxDate->setInputEnabled(true);
    } else if (kind().isOneOf({"03", "23", "06", "05"})) {
        ocxKaikei->setEnabled(true);
        ocxKaikei->setAzukarikin_Enable(0);
    } else if (kind().isOneOf({"04", "24", "07"})) {
        ocxInMny->setInputState(0);
    }
    if (m_h.puin_MeiboMode == 0) {
        ocxCustom->setEnabled(false);
        prbo_CustEnabled = false;
    }
    prs_FuncEnabled(10, false);
    prs_FuncEnabled(11, false);
}

void SlipEntryF1::ocxTanto_NextControl()
{
    const bool goodsNext = kind().isOneOf({"01"}) || (kind().isOneOf({"05"}) && (syoriIs("1") || ocxCustom->GaitouNashi()));
    if (goodsNext) {
        focusOn(ocxGoods);
    } else if (kind().isOneOf({"02"})) {
        focusOn(ocxDate);
    } else if (kind().isOneOf({"03", "23", "06", "05"})) {
        ocxKaikei->setAzukarikin_Enable(0);
        focusOn(ocxKaikei);
    } else if (kind().isOneOf({"04", "24", "07"})) {
        focusOn(ocxInMny);
    }
}

void SlipEntryF1::ocxInMny_DenpyoCalk()
{
    if (kind().isOneOf({"04", "24"})) {
        Currency s;
        for (const auto& row : *NyukinHist)
            s += row->SELL_MNY;
        ocxKaikei->setIntotal_Mny(s);
        ocxKaikei->setTaoreTax(ocxInMny->TaoreTax());
        ocxKaikei->setTaoreFlg(ocxInMny->TaoreFlg());
        ocxKaikei->setTaoreNotTax(ocxInMny->TaoreNotTax());
        if (ocxInMny->TaoreFlg() == QLatin1String("9")) {
            ocxKaikei->setTaoreNotTax(-ocxInMny->TaoreNotTax());
        } else if (ocxInMny->TaoreFlg().isEmpty()) {
            ocxKaikei->setTaoreNotTax(ocxInMny->TaoreNotTax());
            ocxKaikei->setIntotal_Mny(s + ocxInMny->TaoreNotTax());
        }
    }
    kaikeiCalk();
    if (kind().isOneOf({"01", "02", "03"}))
        prf_ShowTotals();
    ocxInMny->setNyukinZan(remaining());
}

void SlipEntryF1::ocxInMny_NextControl()
{
    const bool g = ocxCustom->GaitouNashi();
    if (kind().isOneOf({"01", "02"}) || (kind().isOneOf({"05"}) && (g || syoriIs("1")))) {
        enableHanKbn(true);
        ocxCustom->setEnabled(prbo_CustEnabled);
        ocxTanto->setInputEnabled(true);
        if (kind().isOneOf({"02"}))
            ocxDate->setInputEnabled(true);
        ocxGoods->setEnabled(true);
        if (prbo_FreeUse) {
            ocxFree->setInputState(0);
            focusOn(ocxFree);
            return;
        }
        ocxKaikei->setAzukarikin_Enable(depositRule());
        ocxKaikei->setEnabled(true);
        focusOn(ocxKaikei);
        return;
    }
    ocxTanto->setInputEnabled(true);
    if (prbo_FreeUse)
        ocxFree->setInputState(0);
    ocxKaikei->setEnabled(true);
    ocxKaikei->setAzukarikin_Enable(m_h.pust_AzukariKbn == QLatin1String("1") ? 1 : 0);
    focusOn(ocxKaikei);
}

// A slip number that another page of this slip already uses is refused:
// the form is cleared and the header told by "--1" to start again.
bool SlipEntryF1::refusedAsUsedOnAnotherPage()
{
    const QString number = ocxCustom->Inq_no();
    for (int i = 1; i <= prcl_Page.size(); ++i) {
        if (i != prlg_PageNo && prcl_Page[i - 1]->InqNo == number) {
            Platform::MessageService::Current().MsgBox(QStringLiteral("同一の伝票番号は入力しないでください。"));
            prs_Clear();
            showOtherPageTotals();
            ocxCustom->setInq_no(QStringLiteral("--1"));
            return true;
        }
    }
    return false;
}

void SlipEntryF1::ocxCustom_Requery()
{
    if (refusedAsUsedOnAnotherPage())
        return;
    const SaleTranLib::SaleTranC2& h = header();
    ocxHanKbn->setHanbai_kbn(h.HANBAI_KBN.toInt());
    ocxTanto->setTantou_Cd(h.TANTOU_CD);
    ocxTanto->setSalesman_1(h.SALESMAN_1);
    ocxTanto->setSalesman_2(h.SALESMAN_2);
    if (!SaleTranLib::IsZeroDateTime(h.PLAN_DATE)) {
        ocxDate->setPlanDate(dateText(h.PLAN_DATE));
        ocxDate->setPlanDateOrg(dateText(h.PLAN_DATE));
        if (kind().isOneOf({"02"}) && syoriIs("1"))
            ocxDate->setDaysText(QString::number(h.SLIP_DATE.date().daysTo(h.PLAN_DATE.date())));
    } else {
        ocxDate->setPlanDate(QString());
        ocxDate->setPlanDateOrg(QString());
    }
    ocxFree->Set_Init_Val();
    const int codes[4] = {h.FREE1_CD, h.FREE2_CD, h.FREE3_CD, h.FREE4_CD};
    for (int n = 1; n <= 4; ++n)
        ocxFree->setFree_Num(n, codes[n - 1]);
    ocxFree->setFree_Str(1, h.FREE1_STR);
    ocxFree->setFree_Str(2, h.FREE2_STR);
    if (ocxCustom->Gyoumu_cd() == QLatin1String("07"))
        ocxInMny->setGyoumu(7);
    ocxInMny->setKzeiMny(ocxCustom->KzeiMny());
    ocxInMny->setNotKzeiMny(ocxCustom->NotKzeiMny());
    ocxInMny->setProtctLine(ocxCustom->Lock_CountSel());
    if (ocxInMnyHist->isVisibleTo(this))
        ocxInMnyHist->setTotalMny(h.TAX_MNY + h.TOTAL_MNY);
    ocxKaikei->setSlip_Date(h.SLIP_DATE);
    ocxKaikei->setHanbai_Kbn(h.HANBAI_KBN);
    ocxKaikei->setTantou_Cd(h.TANTOU_CD);
    ocxKaikei->setSalesman_1(h.SALESMAN_1);
    ocxKaikei->setSalesman_2(h.SALESMAN_2);
    ocxKaikei->setPlan_Date(h.PLAN_DATE);
    for (int n = 1; n <= 4; ++n)
        ocxKaikei->setFree_Cd(n, codes[n - 1]);
    ocxKaikei->setFree1_Str(h.FREE1_STR);
    ocxKaikei->setFree2_Str(h.FREE2_STR);
    if (kind().isOneOf({"04", "24"})) {
        Currency s;
        for (const auto& row : *NyukinHist)
            s += row->SELL_MNY;
        ocxKaikei->setIntotal_Mny(s);
        SaleTranLib::SaleTranC2& w = header();
        w.INTOTAL_MNY = s;
        w.INCASH_MNY = {};
        if (NyukinHist->Count() > 0 && NyukinHist->Item(NyukinHist->Count())->TAORE_FLG == QLatin1String("1")) {
            w.TAX_MNY = w.TAX_MNY - NyukinHist->Item(NyukinHist->Count())->TAX_MNY;
            ocxKaikei->setTaoreFlg(QStringLiteral("1"));
        }
        prcy_KakeTax = w.TAX_MNY;
    }
    ocxKaikei->Requery();
    if (ocxGoods->isVisibleTo(this)) {
        if (!(kind().isOneOf({"05"}) && syoriIs("1"))) {
            ocxGoods->setKakutei(1);
            taxFromSlip();
            ocxGoods->setTaxFlg(puin_Tax);
            ocxGoods->Requery();
        } else {
            ocxGoods->setKakutei(0);
        }
    }
    ocxInMny->setNyukinZan(remaining());
    ocxInMny->Requery();
    if (ocxInMnyHist->isVisibleTo(this))
        ocxInMnyHist->Requery();
    if (kind().isOneOf({"03"})) {
        ocxGoods->setProb_TaxMny(ocxKaikei->Mny(2));
        ocxGoods->setProb_TotalMny((h.TAX_MNY + h.TOTAL_MNY).ToLong());
    }
    ocxHanKbn->Requery();
    ocxTanto->Requery();
    ocxFree->Requery();
}

// ---------------------------------------------------------------- registration

void SlipEntryF1::errorBox(const QString& number, const QString& description, const QString& source)
{
    Platform::MessageService::Current().MsgBox(QStringLiteral("Error #") + number + QLatin1Char('\n') + description +
                                                   QStringLiteral("\n       (Source: ") + source + QLatin1Char(')'),
                                               Platform::vbOKOnly, windowTitle());
}

// A run-time error that ends a registration or a page change: a
// component's error names the component, any other the form (by the
// caption it had when the key was pressed).
void SlipEntryF1::errorBox(const std::exception& error, const QString& caption)
{
    if (const auto* com = dynamic_cast<const Platform::ComError*>(&error))
        errorBox(QString::number(com->Number()), com->Description(), com->Source());
    else if (const auto* value = dynamic_cast<const Common::ValueError*>(&error))
        errorBox(QString::number(value->Number()), value->Description(), caption);
    else
        errorBox(QStringLiteral("5"), QString::fromLocal8Bit(error.what()), caption);
}

// The header values into the checkout, and the checkout's computation;
// false when the planned date was refused or the computation failed.
bool SlipEntryF1::copyHeaderToCheckout()
{
    const QDateTime work = dayOf(keyBar()->WorkDate());
    ocxKaikei->setSlip_Date(work);
    ocxKaikei->setHanbai_Kbn(QString::number(ocxHanKbn->Hanbai_kbn()));
    ocxKaikei->setTantou_Cd(ocxTanto->Tantou_Cd());
    ocxKaikei->setSalesman_1(ocxTanto->Salesman_1());
    ocxKaikei->setSalesman_2(ocxTanto->Salesman_2());
    if (kind().isOneOf({"01"})) {
        ocxKaikei->setPlan_Date(work);
    } else if (kind().isOneOf({"02"})) {
        if (planDateRefused())
            return false;
        const QString plan = ocxDate->PlanDate();
        ocxKaikei->setPlan_Date(plan.isEmpty() ? work : dayOf(QDate::fromString(plan, QStringLiteral("yyyy/MM/dd"))));
    }
    for (int n = 1; n <= 4; ++n)
        ocxKaikei->setFree_Cd(n, ocxFree->Free_Num(n));
    ocxKaikei->setFree1_Str(ocxFree->Free_Str(1));
    ocxKaikei->setFree2_Str(ocxFree->Free_Str(2));
    // A slip the checkout could not compute is not saved with stale totals.
    return kaikeiCalk() != -1;
}

// A planned date its box refuses on Enter (left there by a click away) is
// refused again where the slip takes it, with the box's message and the
// focus on the box: it is neither saved as the working date nor put in
// place of the date a corrected order holds.
bool SlipEntryF1::planDateRefused()
{
    if (ocxDate->PlanDateValid())
        return false;
    pus_MsgDsp(QStringLiteral("11009"));
    if (!ocxDate->InputEnabled())
        ocxDate->setInputEnabled(true);
    focusOn(ocxDate);
    ocxDate->SelectPlanDate();
    return true;
}

bool SlipEntryF1::chartNumberValid()
{
    const QString chart = Common::ToNarrow(ocxFree->Free_Str(2)).trimmed();
    if (chart.isEmpty())
        return false;
    for (const QChar c : chart)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    ocxKaikei->setFree2_Str(chart);
    ocxFree->setFree_Str(2, chart);
    return true;
}

bool SlipEntryF1::prf_TourokuCheck()
{
    const bool notDelete = !syoriIs("2");
    if (kind().isOneOf({"01", "02"}) && notDelete && ocxCustom->Kana_name().trimmed().isEmpty()) {
        pus_MsgDsp(QStringLiteral("20033"));
        focusOn(ocxCustom);
        return false;
    }
    if (notDelete && pub_CstmEx && ocxCustom->Kanji_name().trimmed() != QStringLiteral("上") &&
        ocxFree->Free_Str(1).trimmed().size() != 12) {
        pus_MsgDsp(QStringLiteral("20032"));
        focusOn(ocxFree);
        return false;
    }
    if (notDelete && ocxTanto->Tantou_Cd().isEmpty()) {
        pus_MsgDsp(QStringLiteral("11019"));
        focusOn(ocxTanto);
        return false;
    }
    if (notDelete) {
        ocxTanto->Requery();
        if (ocxTanto->Ret() != 0) {
            // A failed look-up has shown its cause already.
            if (ocxTanto->Ret() > 0)
                pus_MsgDsp(QStringLiteral("10002"));
            return false;
        }
        ocxFree->Requery();
        if (ocxFree->Ret() != 0) {
            pus_MsgDsp(QStringLiteral("10002"));
            return false;
        }
    }
    // Money kinds that could not be read leave the cash unentered: the slip
    // would be saved as unpaid. The control shows why.
    if (notDelete && !ocxInMny->KinsyuReady()) {
        focusOn(ocxInMny);
        return false;
    }
    if (notDelete && kind().isOneOf({"04", "24", "07"}) && TranM->Count() == 0) {
        pus_MsgDsp(QStringLiteral("50020"));
        focusOn(ocxInMny);
        return false;
    }
    if (kind().isOneOf({"06", "05"}) || syoriIs("2")) {
        SysCommon::SysCommonC1 common;
        if (common.MSGDSP(QStringLiteral("40086"), 4, windowTitle()) == SysCommon::vbNo)
            return false;
    }
    const bool balanceWarning = sysParm(*sysParms(), 3250) == QLatin1String("1");
    if (balanceWarning && kind().isOneOf({"01", "03"}) && notDelete && ocxKaikei->zandaka() != 0) {
        const int answer = Platform::MessageService::Current().MsgBox(
            QStringLiteral("残金があります。 （売掛金が発生します。）\r\n\r\n登録しても宜しいですか。"),
            Platform::vbOKCancel + Platform::vbExclamation + Platform::vbDefaultButton2, kTitle);
        if (answer == Platform::vbCancel) {
            ocxInMny->setInputState(0);
            focusOn(ocxInMny);
            return false;
        }
    }
    if (Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000011") && kind().isOneOf({"01", "02"}) &&
        (syoriIs("0") || syoriIs("1")) && !chartNumberValid()) {
        Platform::MessageService::Current().MsgBox(QStringLiteral("カルテＮＯの入力に誤りがあります。"));
        focusOn(ocxFree);
        return false;
    }
    return true;
}

void SlipEntryF1::setTransactionCodes()
{
    Outside::SysValues values;
    const QString gyoumu = Common::BusinessKind::fromNumber(kind().number()).text();
    for (const auto& line : *TranM) {
        QString name;
        values.CodeName(gyoumu, line->MEISAI_CD, name);
        line->TORI_CD1 = name;
        line->TORI_CD2 = puin_Tax == 1 ? QStringLiteral("00") : QStringLiteral("01");
    }
}

// Keeps the slip on the screen as the record of its page.
void SlipEntryF1::keepShownPage()
{
    auto rec = std::make_shared<SlipEntryC1>(m_h);
    const bool kept = prlg_PageNo >= 1 && prlg_PageNo <= prcl_Page.size();
    if (!kept && kind().isOneOf({"01", "02"}) && ocxCustom->InqNoAutoSaiban() == 1) {
        const QString main = ocxCustom->Main_inqno();
        m_h.pust_MainInqno = main.isEmpty() ? QStringLiteral("0001")
                                            : QStringLiteral("%1").arg(main.toInt() + 1, 4, 10, QLatin1Char('0'));
        ocxCustom->setMain_inqno(m_h.pust_MainInqno);
    }
    rec->setGyoumu(m_h.pust_Gyoumu);
    rec->setSyoriKBN(qint16(m_h.pust_SyoriKbn.toInt()));
    rec->Recept = m_h.pust_Recept;
    rec->SinkiSairai = m_h.pust_MeiboSel == QLatin1String("0") || m_h.pust_MeiboSel == QLatin1String("1")
                           ? m_h.pust_MeiboSel
                           : QStringLiteral(" ");
    rec->TranH = TranH;
    rec->TranM = TranM;
    rec->Nyukin = NyukinHist;
    rec->InqNo = ocxCustom->Inq_no();
    rec->SlipDate = dayOf(keyBar()->WorkDate());
    rec->setInqNoAutoSaiban(qint16(ocxCustom->InqNoAutoSaiban()));
    rec->AiteShopCD = header().AITE_SHOP_CD;
    rec->KanaName = ocxCustom->Kana_name();
    rec->KanjiName = ocxCustom->Kanji_name();
    rec->HomeTelNo = ocxCustom->Tel_no();
    rec->RenrakuTelNo = ocxCustom->Renraku_tel_no();
    rec->Sex = QString::number(ocxCustom->sex());
    // The age as a 16-bit number: a text past that range is an overflow, not
    // an age wrapped round.
    rec->Age = ocxCustom->Age().trimmed().isEmpty() ? 0 : Common::CInt(ocxCustom->Age().trimmed());
    rec->GaitoNasi = ocxCustom->GaitouNashi() ? QStringLiteral("1") : QStringLiteral(" ");
    const QString taore = ocxInMny->TaoreFlg();
    if (taore == QLatin1String("1") || taore == QLatin1String("9")) {
        rec->TaoreTax = ocxInMny->TaoreTax();
        rec->TaoreNotTax = ocxInMny->TaoreNotTax();
        rec->TaoreFlg = taore;
    } else {
        rec->TaoreFlg = QStringLiteral("0");
    }
    rec->CubsUniqKey = prdb_CubsUniqKey;
    SaleTranLib::SaleTranC2& h = header();
    h.TANTOU_CD = ocxTanto->Tantou_Cd();
    h.FREE1_CD = qint16(ocxFree->Free_Num(1));
    h.FREE2_CD = qint16(ocxFree->Free_Num(2));
    h.FREE3_CD = qint16(ocxFree->Free_Num(3));
    h.FREE4_CD = qint16(ocxFree->Free_Num(4));
    h.FREE1_STR = ocxFree->Free_Str(1);
    h.FREE2_STR = ocxFree->Free_Str(2);
    if (kept) {
        // A page saved before an interruption stays marked.
        rec->Saved = prcl_Page[prlg_PageNo - 1]->Saved;
        prcl_Page[prlg_PageNo - 1] = rec;
        prcl_PageGoodsInf[prlg_PageNo - 1] = prcl_GoodsInf;
    } else {
        prcl_Page.append(rec);
        prcl_PageGoodsInf.append(prcl_GoodsInf);
    }
}

// Takes the lock of every slip number about to be saved again: another
// terminal may have taken up a slip whose lock this one gave up (keys 9
// and 12 release it before they ask). False, with the message, when one
// is held elsewhere; nothing is saved then.
bool SlipEntryF1::relockPages()
{
    QStringList numbers;
    const bool shownKept = prlg_PageNo >= 1 && prlg_PageNo <= prcl_Page.size();
    const QString shown = ocxCustom->Inq_no();
    if (!shown.isEmpty() && !(shownKept && prcl_Page[prlg_PageNo - 1]->Saved))
        numbers << shown;
    for (const auto& rec : std::as_const(prcl_Page))
        if (!rec->Saved && !rec->InqNo.isEmpty() && !numbers.contains(rec->InqNo))
            numbers << rec->InqNo;
    Outside::RecordLock lock;
    for (const QString& n : std::as_const(numbers)) {
        const qint16 answer = lock.LockRecord(QStringLiteral("DENPYO"), n);
        if (answer == Outside::RecordLock::LockedElsewhere) {
            pus_MsgDsp(kLockMessage);
            return false;
        }
        if (answer == Outside::RecordLock::Failed) {
            pus_MsgDsp(QStringLiteral("50047"));
            return false;
        }
    }
    return true;
}

void SlipEntryF1::showZeros()
{
    ocxKaikei->Requery2(0, 0, 0, 0, 0, 0);
    ocxInMny->setTotal_NyukinZan({});
}

void SlipEntryF1::dropPages()
{
    prcl_Page.clear();
    prcl_PageGoodsInf.clear();
    prlg_PageNo = 1;
}

void SlipEntryF1::prs_Touroku()
{
    const QString caption = windowTitle();
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    try {
        QCoreApplication::processEvents();
        ocxKaikei->backup_kaikei();
        if (!copyHeaderToCheckout())
            return;
        if (!prf_TourokuCheck())
            return;
        if (!IsSavedKind(m_h.pust_SyoriKbn))
            return;
        if (!relockPages())
            return;
        setTransactionCodes();
        keepShownPage();

        SlipSaveLib::SlipSaveC1 save;
        const int pages = int(prcl_Page.size());
        for (int i = 1; i <= pages; ++i) {
            prlg_PageNo = i;
            const std::shared_ptr<SlipEntryC1> rec = prcl_Page[i - 1];
            if (rec->Saved)
                continue;
            if (kind().isOneOf({"01", "02", "03"}))
                prf_ShowPage(true, 1);
            save.setGyoumu(rec->Gyoumu());
            save.setSyoriKBN(rec->SyoriKBN());
            save.setRecept(rec->Recept);
            if (rec->SinkiSairai == QLatin1String("0") || rec->SinkiSairai == QLatin1String("1"))
                save.setSinkiSairai(qint16(rec->SinkiSairai.toInt()));
            save.setTranH(rec->TranH);
            save.setTranM(rec->TranM);
            save.setNyukin(rec->Nyukin);
            save.setInqNo(rec->InqNo);
            save.setSlipDate(rec->SlipDate);
            save.setInqNoAutoSaiban(rec->InqNoAutoSaiban());
            save.setAiteShopCD(rec->TranH->Item(1)->AITE_SHOP_CD);
            save.setKanaName(rec->KanaName);
            save.setKanjiName(rec->KanjiName);
            save.setHomeTelNo(rec->HomeTelNo);
            save.setRenrakuTelNo(rec->RenrakuTelNo);
            save.setSex(rec->Sex);
            save.setAge(rec->Age);
            if (!rec->GaitoNasi.trimmed().isEmpty())
                save.setGaitoNasi(QStringLiteral("1"));
            save.setTaoreTax(rec->TaoreTax);
            save.setTaoreNotTax(rec->TaoreNotTax);
            save.setTaoreFlg(rec->TaoreFlg);
            save.setCubsUniqKey(rec->CubsUniqKey);

            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The hourglass reaches the screen before the save may wait for
            // another program's write: what the window system is sent goes
            // out only when events are processed (the clerk's keys and
            // clicks stay queued).
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const QVariant result = save.Update();
            QApplication::restoreOverrideCursor();

            if (result.isValid()) {
                // The page was refused: the pages before it stay saved, the
                // slip is given up (its locks with it) and the clerk is told
                // which pages were not saved.
                QStringList notSaved;
                for (int j = i; j <= pages; ++j)
                    if (!prcl_Page[j - 1]->Saved) {
                        notSaved << QString::number(j);
                        releaseSlip(prcl_Page[j - 1]->InqNo);
                    }
                if (pages > 1) {
                    const QString text = SysCommon::MessageCatalogue::Instance().Text(kPagesNotSaved);
                    Platform::MessageService::Current().MsgBox(
                        text.arg(notSaved.join(QStringLiteral("、"))), Platform::vbOKOnly + Platform::vbExclamation,
                        kTitle, kPagesNotSaved);
                }
                dropPages();
                showZeros();
                backToWhereKey01WasPressed(focusBefore);
                return;
            }
            rec->Saved = true;
            const bool prints = kind().isOneOf({"01", "02", "03", "23", "04", "24", "07"}) && !syoriIs("2") &&
                                ocxInMny->TaoreFlg() != QLatin1String("1") && m_h.pust_PrintKbn == QLatin1String("1");
            if (prints) {
                const auto parameters = sysParms();
                const QString p3210 = sysParm(*parameters, 3210);
                const QString p3220 = sysParm(*parameters, 3220);
                if ((kind().isOneOf({"02", "07"}) && p3210 != QLatin1String("0")) ||
                    (kind().isOneOf({"01", "03", "04", "23", "24"}) && p3220 != QLatin1String("0")))
                    prs_PrintTicket();
            }
        }
        if ((m_h.puin_MeiboMode != 0 && m_h.puin_MeiboMode != 1) || m_komono) {
            prs_Clear();
        } else {
            ocxCustom->setInq_no(QString());
            key12();
        }
        dropPages();
        showZeros();
        ocxKaikei->restore_kaikei();
        m_h.pub_KaikeiBackup = true;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        errorBox(e, caption);
        backToWhereKey01WasPressed(focusBefore);
    }
}

// A registration that failed on its way leaves the clerk where key 01 was
// pressed, with the key ready for the next try: showing the page to save
// has moved the focus into the customer header.
void SlipEntryF1::backToWhereKey01WasPressed(QWidget* field)
{
    if (field && field->isVisible() && field->isEnabled() && field->window() == window())
        field->setFocus(Qt::OtherFocusReason);
}

void SlipEntryF1::prs_PrintTicket()
{
    std::unique_ptr<TailorTicketC1> ticket = m_parts.ticket();
    ticket->Oazukari = Currency::FromInteger(ocxKaikei->Mny(7));
    ticket->Otsuri = Currency::FromInteger(ocxKaikei->Mny(8));
    ticket->Print_Flag = 0;
    ticket->setGyoumu(m_h.pust_Gyoumu);
    ticket->TranH = TranH;
    ticket->TranM = TranM;
    ticket->Kanji_name = ocxCustom->Kanji_name();
    ticket->InsiZei_Mny = {};
    ticket->InqNo = ocxCustom->Inq_no();
    if (kind().isOneOf({"02"})) {
        const QDate plan = QDate::fromString(ocxDate->PlanDate(), QStringLiteral("yyyy/MM/dd"));
        if (plan.isValid())
            ticket->PlanDate = dayOf(plan);
    } else if (kind().isOneOf({"01", "03", "23"}) && keyBar()->WorkDate().isValid()) {
        ticket->PlanDate = dayOf(keyBar()->WorkDate());
    }
    ticket->PrintReport_Ryosyu(QString());
    ticket->PrintReport();
}

// ---------------------------------------------------------------- pages and locks

void SlipEntryF1::prf_PageChange(long direction)
{
    if (direction < 0 && prlg_PageNo <= 1)
        return;  // no page before the first
    const QString caption = windowTitle();
    try {
        if (!prf_TourokuCheck())
            return;
        bool kept = prlg_PageNo >= 1 && prlg_PageNo <= prcl_Page.size();
        if (!copyHeaderToCheckout())
            return;
        setTransactionCodes();
        keepShownPage();
        if (prlg_PageNo == prcl_Page.size())
            kept = false;
        prlg_PageNo += direction;
        prs_Clear();
        prf_ShowPage(kept, direction);
        prs_FuncEnabled(10, false);
        prs_FuncEnabled(11, false);
        if (direction > 0) {
            ocxCustom->setPrevPageInf([this]() -> std::optional<PrevPageCustomer> {
                if (prcl_Page.isEmpty())
                    return std::nullopt;
                const SlipEntryC1& last = *prcl_Page.last();
                return PrevPageCustomer{last.KanaName, last.KanjiName, last.HomeTelNo, last.RenrakuTelNo,
                                        qint16(last.Sex.toInt()), last.Age};
            });
            ocxTanto->setPrevPageInf(&prcl_Page);
        }
    } catch (const std::exception& e) {
        errorBox(e, caption);
    }
}

void SlipEntryF1::prf_ShowPage(bool kept, long direction)
{
    if (!(direction == -1 || kept))
        return;
    const std::shared_ptr<SlipEntryC1> r = prcl_Page.at(prlg_PageNo - 1);
    ocxCustom->setAge(r->Age == 0 ? QString() : QString::number(r->Age));
    ocxCustom->setGyoumu(Common::BusinessKind::fromText(r->Gyoumu()).number());
    ocxCustom->setInq_no(r->InqNo);
    ocxCustom->setKana_name(r->KanaName);
    ocxCustom->setKanji_name(r->KanjiName);
    ocxCustom->setRecept(r->Recept.toLong());
    ocxCustom->setRenraku_tel_no(r->RenrakuTelNo);
    ocxCustom->setSex(r->Sex.toLong());
    ocxCustom->setSyori_kbn(r->SyoriKBN());
    ocxCustom->setTel_no(r->HomeTelNo);
    // The page's customer: a page kept with a customer of the register saves
    // with it again, whatever the clearing of the page change left.
    prdb_CubsUniqKey = r->CubsUniqKey;
    ocxCustom->setCubsUniqKey(r->CubsUniqKey);
    TranH = r->TranH;
    TranM = r->TranM;
    NyukinHist = r->Nyukin;
    ocxCustom->setTranH(TranH);
    ocxCustom->setTranM(TranM);
    ocxCustom->setNyukinHist(NyukinHist);
    ocxCustom->setButtonEnabled(keyBar());
    ocxDate->setDaysText(QString::number(keyBar()->WorkDate().daysTo(header().PLAN_DATE.date())));
    ocxGoods->setTranH(TranH);
    ocxGoods->setTranM(TranM);
    prcl_GoodsInf = prcl_PageGoodsInf.at(prlg_PageNo - 1);
    ocxGoods->setOtherInf(prcl_GoodsInf);
    ocxInMny->setTranH(TranH);
    ocxInMny->setTranM(TranM);
    ocxInMny->setNyukin_History(NyukinHist);
    ocxKaikei->setTranH(TranH);
    ocxKaikei->setTranM(TranM);
    ocxCustom_Requery();
    if (kind().isOneOf({"01", "02"})) {
        ocxCustom->setEnabled(true);
        ocxCustom->prob_event();
        ocxTanto->setInputEnabled(true);
        ocxGoods->setEnabled(true);
        ocxInMny->setInputState(0);
        ocxFree->setInputState(0);
    }
    if (kind().isOneOf({"01", "02", "03"}))
        ocxKaikei->setEnabled(true);
    if (kind().isOneOf({"03"}))
        ocxCustom->setEnabled(false);
}

std::array<long, 6> SlipEntryF1::otherPageSums() const
{
    std::array<long, 6> s{};
    for (int i = 1; i <= prcl_Page.size(); ++i) {
        if (i == prlg_PageNo)
            continue;
        const SaleTranLib::SaleTranC2& h = *prcl_Page[i - 1]->TranH->Item(1);
        const long total = h.TOTAL_MNY.ToLong(), tax = h.TAX_MNY.ToLong(), in = h.INTOTAL_MNY.ToLong();
        s[0] += total;
        s[1] += tax;
        s[2] += total + tax;
        s[3] += in;
        s[4] += total + tax - in;
        s[5] += h.INCASH_MNY.ToLong();
    }
    return s;
}

void SlipEntryF1::showOtherPageTotals()
{
    const std::array<long, 6> s = otherPageSums();
    ocxKaikei->Requery2(s[0], s[1], s[2], s[3], s[4], s[5]);
    ocxInMny->setTotal_NyukinZan(Currency::FromInteger(s[4]));
}

void SlipEntryF1::prf_ShowTotals()
{
    if (prcl_Page.isEmpty())
        return;
    std::array<long, 6> s = otherPageSums();
    for (int n = 0; n < 6; ++n)
        s[n] += ocxKaikei->Mny(n + 1);
    ocxKaikei->Requery2(s[0], s[1], s[2], s[3], s[4], s[5]);
    ocxInMny->setTotal_NyukinZan(Currency::FromInteger(s[4]));
}

void SlipEntryF1::ocxCustom_Requery2()
{
    if (refusedAsUsedOnAnotherPage())
        return;
}

qint16 SlipEntryF1::prf_LockCheck(const QString& slipNo)
{
    SlipSaveLib::SlipSaveC1 save;
    return save.LOCK_ED(slipNo);
}

// Releases the lock of a slip number that is given up, unless a kept page
// that goes on holds the same number.
void SlipEntryF1::releaseSlip(const QString& slipNo)
{
    if (slipNo.trimmed().isEmpty())
        return;
    Outside::RecordLock lock;
    lock.UnlockRecord(QStringLiteral("DENPYO"), slipNo.trimmed());
}

// Every number of the slip on the screen and of its kept pages not saved.
void SlipEntryF1::releaseAbandoned()
{
    releaseSlip(ocxCustom->Inq_no());
    for (const auto& rec : std::as_const(prcl_Page))
        if (!rec->Saved)
            releaseSlip(rec->InqNo);
}

// ---------------------------------------------------------------- keys

void SlipEntryF1::keyClick(int key)
{
    switch (key) {
    case 1:
        if (IsSavedKind(m_h.pust_SyoriKbn))
            prs_Touroku();
        break;
    case 5:
        taxFromSlip();
        ocxGoods->setTaxFlg(puin_Tax);
        break;
    case 6:
        key6();
        break;
    case 7:
        if (activeControl() == ocxKaikei && kind().isOneOf({"03", "23"})) {
            ocxInMny->setInputState(0);
            ocxKaikei->setAzukarikin_Enable(1);
            focusOn(ocxInMny);
        }
        break;
    case 8:
        m_komono = true;
        for (int n = m_h.puin_MeiboMode == 0 ? 1 : 2; n > 0; --n) {
            if (QWidget* w = QApplication::focusWidget()) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(w, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(w, &release);
            }
        }
        break;
    case 9:
        key9();
        break;
    case 10:
        prf_PageChange(-1);
        break;
    case 11:
        prf_PageChange(1);
        break;
    case 12:
        key12();
        break;
    default:
        break;
    }
}

void SlipEntryF1::key9()
{
    if (prf_LockCheck(ocxCustom->Inq_no()) == -3) {
        SysCommon::SysCommonC1 common;
        common.MSGDSP(QStringLiteral("50047"), 0, QStringLiteral("ocxFunc_KeyClick"));
    }
    QWidget* active = activeControl();
    if (active == ocxDate)
        focusOn(ocxTanto);
    if (ocxCustom->GaitouNashi() && kind().isOneOf({"05"}) && active == ocxHanKbn)
        focusOn(ocxCustom);
    SysCommon::SysCommonC1 common;
    if (common.MSGDSP(QStringLiteral("51023"), 4, windowTitle()) != SysCommon::vbYes)
        return;
    prs_Clear();
    showOtherPageTotals();
}

void SlipEntryF1::key12()
{
    if (prf_LockCheck(ocxCustom->Inq_no()) == -3) {
        SysCommon::SysCommonC1 common;
        common.MSGDSP(QStringLiteral("50047"), 0, QStringLiteral("ocxFunc_KeyClick"));
    }
    if (!kind().isOneOf({"01", "02", "03"})) {
        close();
        return;
    }
    auto toLastStored = [this] {
        prlg_PageNo = prcl_Page.size();
        prf_ShowPage(true, 1);
    };
    SysCommon::SysCommonC1 common;
    if (prlg_PageNo == 1) {
        if (prcl_Page.size() <= 1) {
            close();
            return;
        }
        if (common.MSGDSP(QStringLiteral("22002"), 4, windowTitle()) != SysCommon::vbYes)
            return;
        prcl_Page.removeFirst();
        prcl_PageGoodsInf.removeFirst();
        prlg_PageNo = prcl_Page.size();
        prf_ShowPage(true, 1);
        return;
    }
    if (prcl_Page.size() < prlg_PageNo) {
        toLastStored();
        return;
    }
    if (!ocxCustom->Inq_no().isEmpty() &&
        common.MSGDSP(QStringLiteral("22002"), 4, windowTitle()) != SysCommon::vbYes)
        return;
    prcl_Page.removeAt(prlg_PageNo - 1);
    prcl_PageGoodsInf.removeAt(prlg_PageNo - 1);
    toLastStored();
}

bool SlipEntryF1::prf_FindFrameLine()
{
    for (qint32 i = 1; i <= TranM->Count(); ++i) {
        if (TranM->Item(i)->GOODS_CD == m_h.pust_FrmToriCd) {
            prin_Line = int(i);
            return true;
        }
    }
    return false;
}

void SlipEntryF1::prs_SetFrameLine()
{
    SaleTranLib::SaleTranC4& line = *TranM->Item(prin_Line);
    line.GOODS_CD = m_h.pust_FrmGoodsCd;
    line.GOODS_NAME = m_h.pust_FrmGoodsNm;
    line.BUNRUI_CD = m_h.pust_FrmItemCd;
    line.STANKA = m_h.pucy_FrmSiirePrc;
    line.MTANKA = m_h.pucy_FrmKouriPrc;
    header().FRM_NAME = m_h.pust_FrmGoodsNm;
}

} // namespace SlipEntryApp

namespace SlipEntryApp {

void SlipEntryF1::key6()
{
    if (!kind().isOneOf({"03", "23"}))
        return;
    {
        Platform::CentredDialog<SlipEntryF2> dialog(m_h, this);
        dialog.exec();
    }
    if (m_h.pust_FrmGoodsCd.isEmpty())
        return;
    prs_SetFrameLine();
    taxFromSlip();
    ocxGoods->setTaxFlg(puin_Tax);
    ocxGoods->Requery();
    prs_FuncEnabled(6, false);
}

} // namespace SlipEntryApp
