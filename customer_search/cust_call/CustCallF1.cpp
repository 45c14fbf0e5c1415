#include "CustCallF1.h"

#include "CustCallH1.h"
#include "CustCallU2.h"
#include "HitListC1.h"

#include "CustLookupC2.h"
#include "CustomerLinks.h"

#include "Ado.h"
#include "CaretHome.h"
#include "ChoiceList.h"
#include "Conversions.h"
#include "CustCallRecords.h"
#include "Era.h"
#include "ErrorReport.h"
#include "FocusFrame.h"
#include "Halite.h"
#include "InputFieldU1.h"
#include "InputMethodOff.h"
#include "KeyCodes.h"
#include "MasterLib.h"
#include "OleColor.h"
#include "SelectOnEntry.h"
#include "Settings.h"
#include "SysCommon.h"
#include "SysParmError.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace CustCallApp {

using namespace HitListLib;

namespace {

const QString kEmptyMD = QStringLiteral("__月__日");
const QString kEmptyDate = QStringLiteral("__年__月__日");
const int kTop = 1100;       // first item row
const int kRowStep = 670;
const int kCaptionLeft = 600, kCaptionWidth = 2600, kInputLeft = 3400;
const QColor kLockedText(52, 102, 153);

QString maskText(const QLineEdit* e) { return e->displayText(); }

bool numeric(const QString& s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}

// The date text kept in GBAKCHK.
QString stampText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

} // namespace

void DailyCleanup(Ado::Connection& cn, const QDate& businessDate, const QString& title,
                  SysCommon::SysCommonC1& messages)
{
    const CustSearchRecords::CleanupStamp st = CustSearchRecords::ReadCleanupStamp(cn);
    if (!st.found) return;
    const QString stamp = st.stamp;
    // A stamp that is no date is taken as a day on which the clean-up has
    // not run.
    const QDate last = QDate::fromString(stamp, QStringLiteral("yyyy/MM/dd"));
    if (stamp.isEmpty() || !last.isValid() || last != businessDate) {
        try {
            auto halite = CustCallH1::CreateObject<Outside::HaliteC1>(Outside::kHaliteC1);
            if (halite->DBDelete() != 0) messages.MSGDSP(QStringLiteral("10003"), {}, title);
        } catch (...) {
            // The stamp is written whatever the clean-up did.
        }
        CustSearchRecords::WriteCleanupStamp(cn, st.seq, stampText(businessDate));
    }
}

CustCallF1::CustCallF1(Ado::Connection* cn, const QString& termcd, bool firstOpeningFailed, QWidget* parent)
    : Platform::Screen(QStringLiteral("CustCallF1"), 11700, 11200, parent), m_cn(cn), pust_TermCD(termcd)
{
    setWindowTitle(QStringLiteral("顧客登録　"));
    RegisterHitList();
    CustLookupLib::RegisterCustLookupC2();
    Outside::RegisterCustomerLinks();
    puob_Message = CustCallH1::CreateObject<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    puob_CustEntryC1 = CustCallH1::CreateObject<CustEntryLink>(kCustEntryProgId);
    puob_HitListC1 = CustCallH1::CreateObject<HitListC1>(kHitListProgId);
    puob_Store = CustCallH1::CreateObject<Outside::MasterLibC2>(QStringLiteral("MasterLib.MasterLibC2"));
    puob_Store->setConnection(m_cn);
    puob_Recept = CustCallH1::CreateObject<Outside::BorniteC1>(Outside::kBorniteC1);
    puob_SysParm = CustCallH1::CreateObject<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    puob_SysParm->setConnection(m_cn);
    puob_Kihyobi = CustCallH1::CreateObject<SysCommon::SysCommonC3>(QStringLiteral("SysCommon.SysCommonC3"));
    puob_Torikomi = CustCallH1::CreateObject<Outside::LazuriteC1>(Outside::kLazuriteC1);
    connect(puob_CustEntryC1.get(), &CustEntryLink::ShowFormEnd, this, [this](int ret) {
        guard(QStringLiteral("puob_CustEntryC1_ShowFormEnd"), [&] {
            if (ret == 1) {
                puob_HitListC1->Show();
                if (puob_HitListC1->ShowRetValue() != 0) showAgain();
            } else {
                showAgain();
            }
        });
    });
    connect(puob_HitListC1.get(), &HitListC1::ShowEnd, this,
            [this](int) { guard(QStringLiteral("puob_HitListC1_ShowEnd"), [this] { showAgain(); }); });

    buildControls();
    readParameters(firstOpeningFailed);
    if (puob_Kihyobi->funcKihyobi() == 0) prdt_Kihyobi = puob_Kihyobi->KIHYOBI();
    move(0, 0);
    prin_Mode = Platform::Settings::Common(QStringLiteral("area")) == u"2" ? 2 : 1;
    prst_StoreCD = prin_Mode == 2 ? QString() : pust_TermCD;

    if (!pubo_TorikomiUse) {
        lblItem[0]->hide();
        txt_RCinqNO->hide();
        lock(txt_RCinqNO, true);
        lblHaikei->move(lblHaikei->x(), lblHaikei->y() + Platform::TwipsToPixels(360));
    }
    SysCommon::SysCommonC2& parm = *puob_SysParm;
    if (parm.GetSysParm(2060) == 0 && parm.NAIYO() == u"1") prs_SetItemLayout();
    prs_FormInit();
    prbo_TatenOK = pust_HonSitenKBN == u"0" && prin_Mode == 1;
    if (Platform::Settings::Common(QStringLiteral("SLAN")) == u"1"
        && Platform::Settings::Common(QStringLiteral("LANMS")) == u"2")
        prbo_TatenOK = false;
    // Keys 3 and 4 exist where the office kind allows searching other
    // stores: key 3 on a terminal with a store code, key 4 (the store
    // choice) at head office.
    const bool office = pust_HonSitenKBN == u"0";
    setKeys({{1, QStringLiteral("01 実行")},
             {3, office ? QStringLiteral("03 他店検索") : QString()},
             {4, office && prin_Mode == 2 ? QStringLiteral("04 店舗参照") : QString()},
             {5, pubo_TorikomiUse ? QStringLiteral("05 取込参照") : QString()},
             {9, QStringLiteral("09 条件消")},
             {12, QStringLiteral("12 終了")}});
    enableKeys({1, 9, 12});
    enableKey(3, office && prbo_TatenOK && !pust_TermCD.isEmpty() && pust_TermCD != u"000");
    enableKey(4, office && prin_Mode == 2);
    setKeyHandlerName(QStringLiteral("FuncKeyBar_KeyClick"));
    keyBar()->setGyoumu(QStringLiteral("顧客登録"));
    keyBar()->setSyori(QStringLiteral("名簿呼出し"));
}

CustCallF1::~CustCallF1() = default;

void CustCallF1::buildControls()
{
    QFont entry = font();
    entry.setPointSize(12);
    lblHaikei = place(new QLabel, this, QStringLiteral("lblHaikei"), 360, kTop - 200, 10800, kRowStep * 12 + 300);
    lblHaikei->setFrameShape(QFrame::StyledPanel);
    const QStringList captions = {
        QStringLiteral("伝　票　番　号"), QStringLiteral("処　理　区　分"), QStringLiteral("誕　生　月　日"),
        QStringLiteral("誕　生　日"),     QStringLiteral("カ　ナ　氏　名"), QStringLiteral("漢　字　氏　名"),
        QStringLiteral("性　  別"),       QStringLiteral("電話番号下４桁"), QStringLiteral("カ ル テ 番 号"),
        QStringLiteral("顧　客　番　号"), QStringLiteral("お買上商品名"),   QStringLiteral("補聴器製造番号"),
    };
    for (int i = 0; i < 12; ++i) {
        auto* u = place(new CustCallU2, this, QStringLiteral("lblItem_%1").arg(i), kCaptionLeft, kTop + kRowStep * i,
                        kCaptionWidth, 560);
        u->setCaption(captions[i]);
        u->setUcBackColor(Platform::OleColor(0xC0FFC0));
        u->setBackColor(Platform::OleColor(0xE0E0E0));
        lblItem << u;
    }
    auto y = [](int row) { return kTop + kRowStep * row; };
    auto text = [&](const QString& name, int row, int width, int maxLen) {
        auto* f = place(new InputFieldCtl::InputFieldU1, this, name, kInputLeft, y(row), width, 480);
        f->setMaxLength(maxLen);
        f->setFont(entry);
        f->setEnterSendTabKey(0);
        return f;
    };
    txt_RCinqNO = place(new QLineEdit, this, QStringLiteral("txt_RCinqNO"), kInputLeft, y(0), 2600, 480);
    txt_RCinqNO->setMaxLength(13);
    txt_RCinqNO->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txt_RCinqNO));
    cmb_Proc = place(new Platform::ChoiceList, this, QStringLiteral("cmb_Proc"), kInputLeft, y(1), 1800, 480);
    cmb_Proc->addItems({QStringLiteral("新規"), QStringLiteral("再来"), QStringLiteral("参照"), QStringLiteral("削除")});
    txt_CSbCode = place(new QLineEdit, this, QStringLiteral("txt_CSbCode"), kInputLeft, y(2), 1800, 480);
    txt_CSbCode->setInputMask(QStringLiteral("99月99日;_"));
    Platform::CaretHomeWhenEmptied(txt_CSbCode);
    cmb_Gengou = place(new Platform::ChoiceList, this, QStringLiteral("cmb_Gengou"), kInputLeft, y(3), 1200, 480);
    cmb_Gengou->addItems({QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"), QStringLiteral("大正"),
                          QStringLiteral("明治")});
    txt_CSbDate = place(new QLineEdit, this, QStringLiteral("txt_CSbDate"), kInputLeft + 1300, y(3), 2200, 480);
    txt_CSbDate->setInputMask(QStringLiteral("99年99月99日;_"));
    Platform::CaretHomeWhenEmptied(txt_CSbDate);
    txt_CSkname = text(QStringLiteral("txt_CSkname"), 4, 4800, 24);
    txt_CSkname->setIMEMode(9);
    txt_CSname = text(QStringLiteral("txt_CSname"), 5, 4800, 24);
    txt_CSname->setIMEMode(4);
    cmb_Sex = place(new Platform::ChoiceList, this, QStringLiteral("cmb_Sex"), kInputLeft, y(6), 1400, 480);
    cmb_Sex->addItems({QString(), QStringLiteral("男性"), QStringLiteral("女性")});
    txt_CStelCD = text(QStringLiteral("txt_CStelCD"), 7, 1200, 4);
    txt_CStelCD->setIImeEisuu(InputFieldCtl::InputFieldU1::ImeEisuuDigits);
    chktel = place(new QRadioButton(QStringLiteral("電話")), this, QStringLiteral("chktel"), kInputLeft + 1400, y(7), 1100, 480);
    chkphone = place(new QRadioButton(QStringLiteral("携帯")), this, QStringLiteral("chkphone"), kInputLeft + 2600, y(7), 1100, 480);
    chkinfo = place(new QRadioButton(QStringLiteral("連絡先")), this, QStringLiteral("chkinfo"), kInputLeft + 3800, y(7), 1300, 480);
    txt_CScno = text(QStringLiteral("txt_CScno"), 8, 1800, 8);
    txt_CScno->setIImeEisuu(InputFieldCtl::InputFieldU1::ImeEisuuAlnum);
    txt_CSno = text(QStringLiteral("txt_CSno"), 9, 2600, 12);
    txt_CSno->setIImeEisuu(InputFieldCtl::InputFieldU1::ImeEisuuDigits);
    txt_GdsNm = text(QStringLiteral("txt_GdsNm"), 10, 4800, 24);
    txt_HochoNo = text(QStringLiteral("txt_HochoNo"), 11, 2600, 13);
    for (InputFieldCtl::InputFieldU1* f : {txt_GdsNm, txt_HochoNo}) {
        f->setIMEMode(3);
        Platform::SwitchInputMethodOff(f->box());
    }
    for (QWidget* w : QList<QWidget*>{txt_RCinqNO, cmb_Proc, txt_CSbCode, cmb_Gengou, txt_CSbDate, cmb_Sex, chktel,
                                      chkphone, chkinfo})
        w->setFont(entry);

    m_focusMark = std::make_unique<Platform::FocusMark>(
        this, QList<QWidget*>{txt_CSkname, txt_CSname, txt_CStelCD, txt_CScno, txt_CSno, txt_GdsNm, txt_HochoNo});

    const QList<QWidget*> order = {txt_RCinqNO, cmb_Proc,  txt_CSbCode, cmb_Gengou, txt_CSbDate, txt_CSkname,
                                   txt_CSname,  cmb_Sex,   txt_CStelCD, chktel,     chkphone,    chkinfo,
                                   txt_CScno,   txt_CSno,  txt_GdsNm,   txt_HochoNo};
    m_tab = order;
    setEntryOrder(order);

    for (QWidget* w : QList<QWidget*>{txt_RCinqNO, cmb_Proc, txt_CSbCode, cmb_Gengou, txt_CSbDate, cmb_Sex, chktel,
                                      chkphone, chkinfo})
        w->installEventFilter(this);
    for (InputFieldCtl::InputFieldU1* f : {txt_CSkname, txt_CSname, txt_CStelCD, txt_CScno, txt_CSno, txt_GdsNm, txt_HochoNo}) {
        on(f, &InputFieldCtl::FieldBase::KeyDown, f->objectName() + QStringLiteral("_KeyDown"), [this, f](int& keyCode, int&) {
            if (keyCode != Platform::vkReturn) return;
            keyCode = 0;
            enterOn(f);
        });
    }
    on(cmb_Proc, QOverload<int>::of(&QComboBox::activated), QStringLiteral("cmb_Proc_Click"), [this](int) { cmbProcClick(); });
    // The other-store search is no search of an inquiry number.
    on(txt_RCinqNO, &QLineEdit::textChanged, QStringLiteral("txt_RCinqNO_Change"), [this](const QString& text) {
        if (!text.isEmpty()) enableKey(3, false);
        else if (prin_Mode == 1) enableKey(3, prbo_TatenOK);
    });
}

void CustCallF1::readParameters(bool firstOpeningFailed)
{
    // The values of missing parameters stand until a parameter is read. The
    // three of the start are read on the connection of its first opening:
    // when that opening failed they keep these values.
    pust_HonSitenKBN = QStringLiteral("1");
    puin_ManageCustNo = 1;
    pubo_TorikomiUse = true;
    const bool reported = !firstOpeningFailed && !funcGetSysStatus();
    // The store code of the site keeps "000" when it cannot be read, told
    // once: a reading that already failed has shown its box.
    SysCommon::SysCommonC2& parm = *puob_SysParm;
    const int found = parm.GetSysParm(1110);
    prst_SiteStoreCD = found == 0 ? parm.NAIYO() : QStringLiteral("000");
    if (found < 0 && !reported) reportUnread();
}

void CustCallF1::reportUnread()
{
    const SysCommon::SysCommonC2& parm = *puob_SysParm;
    Runtime::ReportDbError(QStringLiteral("11001"), kSource, parm.LastErrors(), SysCommon::UnreadParameters(parm), {},
                           puob_Message.get());
}

// A parameter that cannot be read, or a value beyond a whole number, ends
// the reading with its box; the values read so far stay.
bool CustCallF1::funcGetSysStatus()
{
    SysCommon::SysCommonC2& parm = *puob_SysParm;
    struct Unread {};
    const auto found = [&](qint16 no) {
        const int r = parm.GetSysParm(no);
        if (r < 0) throw Unread{};
        return r == 0;
    };
    try {
        if (found(1200)) pust_HonSitenKBN = parm.NAIYO();
        if (found(2080) && numeric(parm.NAIYO())) puin_ManageCustNo = Common::CLng(parm.NAIYO());
        if (found(2140) && numeric(parm.NAIYO()) && Common::CDbl(parm.NAIYO()) == 0) pubo_TorikomiUse = false;
        return true;
    } catch (const Unread&) {
        reportUnread();
    } catch (const Common::ValueError& e) {
        puob_Message->setErrObject(e.Number(), e.Description());
        puob_Message->DBERRDSP(QStringLiteral("11001"), m_cn->errors(), {}, kSource);
    }
    return false;
}

// The layout of the items from T_TREMS_NO: each known item moves to its
// row in the table's order, takes the row's caption and the row's place in
// the tab order (a birth date's era list the place before it); the items
// not in the table keep their order after and between them.
void CustCallF1::prs_SetItemLayout()
{
    try {
        const QList<CustSearchRecords::CriterionPlace> places = CustSearchRecords::ReadCriteriaLayout(*m_cn, 12);
        if (places.isEmpty()) return;
        const QMap<QString, QWidget*> items = {
            {QStringLiteral("TOI_NO"), txt_RCinqNO},     {QStringLiteral("SYORI_KBN"), cmb_Proc},
            {QStringLiteral("BIRTH_MMDD"), txt_CSbCode}, {QStringLiteral("BIRTH_YYMMDD"), txt_CSbDate},
            {QStringLiteral("KANA_MEI"), txt_CSkname},   {QStringLiteral("KANJ_MEI"), txt_CSname},
            {QStringLiteral("TEL_KEY"), txt_CStelCD},    {QStringLiteral("CUSTOM_NO"), txt_CSno},
        };
        int counter = 0;
        for (int row = 0; row < places.size(); ++row, ++counter) {
            const CustSearchRecords::CriterionPlace& place = places[row];
            QWidget* input = items.value(place.labelName);
            if (!input) continue;
            const int top = Platform::TwipsToPixels(2640 + 707 * row);
            if (input == txt_CSbDate) {
                cmb_Gengou->move(cmb_Gengou->x(), top);
                setTabIndex(cmb_Gengou, counter++);
            }
            lblItem[row]->setCaption(place.caption);
            input->move(input->x(), top);
            setTabIndex(input, counter);
            if (input != cmb_Proc) lock(input, true);
            if (place.defaultFocus == u"1" && prst_DefFocus.isEmpty())
                prst_DefFocus = input->objectName();
        }
    } catch (const Platform::ComError&) {
        // The layout ends where the table cannot be read.
    }
    setEntryOrder(m_tab);
}

// An item's place in the tab order; the items after it move up one place,
// as a form's tab order does.
void CustCallF1::setTabIndex(QWidget* item, int index)
{
    m_tab.removeOne(item);
    m_tab.insert(std::clamp(index, 0, int(m_tab.size())), item);
}

void CustCallF1::prs_FormInit()
{
    prs_SetSyoriMode(true);
    if (prin_Mode == 1) {
        Outside::MasterLibC2& store = *puob_Store;
        QString code = prst_StoreCD;
        if (store.GetMSTORE(code) == 0) {
            const QString kind = store.CUSTOM_KBN().trimmed();
            if (kind == u"1" || kind == u"3") {
                // The company 000001 starts on 参照; the items keep the new
                // state that the step before set.
                cmb_Proc->setCurrentIndex(Platform::Settings::Common(QStringLiteral("KIGYO")) == u"000001" ? 2 : 0);
            } else if (kind == u"2" || kind == u"4") {
                cmb_Proc->setCurrentIndex(2);
                lock(cmb_Proc, true);
                prs_SetSyoriMode(false);
            }
        }
    }
    txt_RCinqNO->clear();
    chktel->setChecked(true);
}

void CustCallF1::lock(QWidget* item, bool locked)
{
    item->setEnabled(!locked);
    QPalette p = item->palette();
    p.setColor(QPalette::Text, locked ? kLockedText : palette().color(QPalette::WindowText));
    p.setColor(QPalette::Disabled, QPalette::Text, locked ? kLockedText : palette().color(QPalette::WindowText));
    item->setPalette(p);
}

bool CustCallF1::isLocked(QWidget* item) const { return !item->isEnabled(); }

void CustCallF1::prs_SetSyoriMode(bool newState)
{
    const QList<QWidget*> criteria = {txt_CSbCode, cmb_Gengou, txt_CSbDate, txt_CSkname, txt_CSname, txt_CStelCD,
                                      txt_GdsNm,   cmb_Sex,    chktel,      chkphone,    chkinfo,     txt_CSno};
    if (newState) {
        txt_RCinqNO->clear();
        cmb_Proc->setCurrentIndex(0);
        txt_CSbCode->clear();
        cmb_Gengou->setCurrentIndex(0);
        txt_CSbDate->clear();
        for (InputFieldCtl::InputFieldU1* f : {txt_CSkname, txt_CSname, txt_CStelCD, txt_CSno, txt_CScno, txt_GdsNm, txt_HochoNo})
            f->setText(QString());
        cmb_Sex->setCurrentIndex(0);
        for (QWidget* w : criteria) lock(w, true);
        SysCommon::SysCommonC2& parm = *puob_SysParm;
        prst_HochoUse = parm.GetSysParm(1150) == 0 ? parm.NAIYO() : QString();
        lblItem[11]->setVisible(prst_HochoUse == u"1");
        txt_HochoNo->setVisible(prst_HochoUse == u"1");
        lock(txt_HochoNo, true);
        lock(txt_CScno, tabOf(txt_CScno) > tabOf(cmb_Proc));
        if (pubo_TorikomiUse) lock(txt_RCinqNO, tabOf(txt_RCinqNO) > tabOf(cmb_Proc));
        for (int k = 2; k <= 11; ++k)
            if (k != 9) enableKey(k, false);
        enableKey(4, prin_Mode == 2);
    } else {
        for (QWidget* w : criteria) lock(w, false);
        lock(txt_CScno, false);
        lock(txt_HochoNo, false);
        if (pubo_TorikomiUse) lock(txt_RCinqNO, false);
    }
}

int CustCallF1::tabOf(QWidget* item) const { return int(m_tab.indexOf(item)); }

// The customer number comes before the processing kind: a number entered
// is searched as soon as the focus moves on.
bool CustCallF1::custNoFirst() const { return tabOf(txt_CSno) < tabOf(cmb_Proc); }

void CustCallF1::cmbProcClick()
{
    const int kind = cmb_Proc->currentIndex();
    prs_SetSyoriMode(kind == 0);
    const bool revisit = kind == 1, reference = kind == 2;
    bool other = (revisit || reference) && prbo_TatenOK;
    if (revisit && Platform::Settings::Common(QStringLiteral("KIGYO")) == u"000001") other = false;
    enableKey(3, other);
    if (pubo_TorikomiUse) enableKey(5, kind == 0);
}

void CustCallF1::prs_Clear()
{
    txt_RCinqNO->clear();
    for (InputFieldCtl::InputFieldU1* f : {txt_CSkname, txt_CSname, txt_CStelCD, txt_CScno, txt_CSno, txt_GdsNm, txt_HochoNo})
        f->setText(QString());
    txt_CSbCode->clear();
    cmb_Gengou->setCurrentIndex(0);
    txt_CSbDate->clear();
    cmb_Sex->setCurrentIndex(0);
}

void CustCallF1::keyClick(int key)
{
    switch (key) {
    case 1: prs_Jikkou(); break;
    case 3: prs_TatenSearch(); break;
    case 4: prs_TenpoSansyo(); break;
    case 5: prs_TorikomiSansyo(); break;
    case 9: prs_Clear(); break;
    case 12: close(); break;
    default: break;
    }
}

// The first item to take the focus at head office, while no store is
// chosen, asks for the working store. Key 05 offers the receptions to take
// in while a new customer's inquiry number can be entered. An inquiry number
// given for a new customer is followed as soon as the focus leaves it; where
// the customer number comes before the processing kind, a customer number
// entered is searched as soon as the focus leaves it.
void CustCallF1::gotFocus(QWidget* field)
{
    if (field == txt_RCinqNO && pubo_TorikomiUse) enableKey(5, cmb_Proc->currentIndex() == 0);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        if (!numeric(prst_StoreCD)) {
            keyBar()->setSyori(QStringLiteral("店舗未選択"));
            prs_SelTenpo();
            enableKey(4, true);
        }
    }
    const bool inquiryNew = !txt_RCinqNO->text().isEmpty() && cmb_Proc->currentIndex() == 0;
    if (field == txt_RCinqNO) {
        if (custNoFirst()) prs_CustNoSearch();
        else Platform::SelectOnEntry(txt_RCinqNO);
        return;
    }
    if (field == cmb_Proc) {
        if (pubo_TorikomiUse) enableKey(5, cmb_Proc->currentIndex() == 0);
        if (inquiryNew) prs_Search();
        else if (custNoFirst()) prs_CustNoSearch();
        return;
    }
    if (field == txt_CSbCode) {
        if (inquiryNew) lockedSearch();
        else if (custNoFirst()) prs_CustNoSearch();
        else Platform::SelectOnEntry(txt_CSbCode);
        return;
    }
    if (field == txt_CSbDate) {
        if (inquiryNew) lockedSearch();
        else Platform::SelectOnEntry(txt_CSbDate);
        return;
    }
    if (field == txt_CSno) {
        if (inquiryNew) lockedSearch();
        return;
    }
    if (field == txt_CScno) return;
    if (inquiryNew) lockedSearch();
    else if (custNoFirst()) prs_CustNoSearch();
}

void CustCallF1::lostFocus(QWidget* field)
{
    if (field == txt_RCinqNO) enableKey(5, false);
}

void CustCallF1::prs_Jikkou()
{
    if (custNoFirst()) {
        prs_CustNoSearch();
        return;
    }
    if (txt_RCinqNO->text().isEmpty() || cmb_Proc->currentIndex() != 0) {
        lockedSearch();
        prs_SyoriKbnLock();
    } else {
        prs_Search();
    }
}

// The search by customer number: the number completed as on Enter and,
// while the customer number comes before the processing kind, searched;
// a new customer's screen searches as a revisit and is a new customer's
// screen again afterwards, its items cleared.
void CustCallF1::prs_CustNoSearch()
{
    if (txt_CSno->Text().isEmpty() || m_custNoSearching) return;
    m_custNoSearching = true;
    struct Done { bool& f; ~Done() { f = false; } } done{m_custNoSearching};
    txt_CSno->setText(completedCustNo(txt_CSno->Text()));
    if (!custNoFirst()) return;
    const bool wasNew = cmb_Proc->currentIndex() == 0;
    if (wasNew) {
        cmb_Proc->setCurrentIndex(1);
        cmbProcClick();
    }
    prs_Search();
    if (wasNew) {
        cmb_Proc->setCurrentIndex(0);
        cmbProcClick();
    }
}

// The customer number as the register writes it: in customer-number mode 2
// twelve digits, else completed with the terminal code.
QString CustCallF1::completedCustNo(const QString& number) const
{
    if (number.isEmpty()) return number;
    return puin_ManageCustNo == 2 ? number.rightJustified(12, u'0') : prf_EditCustNo(number);
}

// Only the inquiry number and the processing kind, around a search started
// from the kind. A hidden inquiry number stays locked.
void CustCallF1::prs_ProcLock(bool enable)
{
    lock(cmb_Proc, !enable);
    if (pubo_TorikomiUse || !enable) lock(txt_RCinqNO, !enable);
}

// A search that fails on its way (a component that cannot be made) gives
// the items back before its error is shown.
void CustCallF1::lockedSearch()
{
    prs_ItemLock(false);
    try {
        prs_Search();
    } catch (...) {
        prs_ItemLock(true);
        throw;
    }
    prs_ItemLock(true);
}

// At head office a store whose customers are managed at the store itself is
// only looked at.
void CustCallF1::prs_SyoriKbnLock()
{
    if (prin_Mode != 2) return;
    Outside::MasterLibC2& store = *puob_Store;
    QString code = prst_StoreCD;
    if (store.GetMSTORE(code) == 0 && store.CUSTOM_KBN().trimmed() == u"1") {
        cmb_Proc->setCurrentIndex(2);
        lock(cmb_Proc, true);
    }
}

// Key 03: the same criteria searched in another store (at head office, in
// the working store).
void CustCallF1::prs_TatenSearch()
{
    if (maskText(txt_CSbCode) == kEmptyMD && maskText(txt_CSbDate) == kEmptyDate && txt_CSno->Text().isEmpty()
        && txt_CSkname->Text().trimmed().isEmpty() && txt_CSname->Text().trimmed().isEmpty()
        && txt_CStelCD->Text().isEmpty()) {
        msg(QStringLiteral("31201"));
        return;
    }
    if (prf_InputCheck()) return;
    if (prin_Mode == 1) {
        QString other;
        if (prf_SelTaTenpo(other)) return;
        prs_SetHitList(prst_StoreCD, other, true);
    } else {
        prs_SetHitList(prst_StoreCD, prst_StoreCD, true);
    }
    puob_HitListC1->Show();
    if (puob_HitListC1->ShowRetValue() == 0) hide();
}

// The other store of a search from a store terminal; true when the search
// is not to run.
bool CustCallF1::prf_SelTaTenpo(QString& otherStore)
{
    otherStore.clear();
    Outside::MasterLibC2& store = *puob_Store;
    const int r = store.GetMSTORE_List();
    if (r == 0) {
        otherStore = store.STORE_CD();
        const QString kind = store.CUSTOM_KBN().trimmed();
        if (kind.isEmpty() || kind == u"0") {
            msg(QStringLiteral("51191"));
            return true;
        }
        if (kind != u"1" && kind != u"2") {
            const QString managing = prf_GetHonbuCD(store.STORE_CD());
            if (!managing.isEmpty()) otherStore = managing;
        }
    } else if (r == 1) {
        if (ask(QStringLiteral("22003"), 3) == SysCommon::vbCancel) return true;
    } else if (r == -1) {
        msg(QStringLiteral("11020"));
        return true;
    }
    if (otherStore == prst_StoreCD) {
        msg(QStringLiteral("21065"));
        return true;
    }
    if (otherStore == prst_SiteStoreCD) {
        msg(QStringLiteral("51190"));
        return true;
    }
    return false;
}

// The store that manages the customers of a store, or empty.
QString CustCallF1::prf_GetHonbuCD(const QString& store)
{
    try {
        return CustSearchRecords::ReadManagingStore(*m_cn, store);
    } catch (const Platform::ComError& e) {
        puob_Message->setErrObject(e);
        puob_Message->DBERRDSP(QStringLiteral("21604"), m_cn->errors(), {}, QString());
        return {};
    }
}

// The working store at head office, chosen from the store list. Where a
// store's customers are managed elsewhere, the managing store is taken.
void CustCallF1::prs_SelTenpo()
{
    Outside::MasterLibC2& store = *puob_Store;
    const int r = store.GetMSTORE_List();
    if (r == -1) {
        msg(QStringLiteral("11020"));
        return;
    }
    if (r != 0) return;
    // The chosen store's values are kept before the managing store is read
    // into the same master: its kind decides below.
    const QString chosen = store.STORE_CD(), kind = store.CUSTOM_KBN().trimmed();
    QString code = chosen == prst_SiteStoreCD ? QString() : chosen;
    QString name = chosen == prst_SiteStoreCD ? QStringLiteral("店舗未選択") : store.STORE_NM();
    if (numeric(kind) && (kind.toDouble() == 3 || kind.toDouble() == 4)) {
        const QString managing = prf_GetHonbuCD(chosen);
        if (!managing.isEmpty()) {
            code = managing;
            QString c = managing;
            if (store.GetMSTORE(c) == 0) name = store.STORE_NM();
        }
    }
    prst_StoreCD = code;
    keyBar()->setSyori(name);
    if (kind == u"1" || kind == u"3") {
        cmb_Proc->setCurrentIndex(2);
        lock(cmb_Proc, true);
        prs_SetSyoriMode(false);
    } else if (kind == u"2" || kind == u"4") {
        cmb_Proc->setCurrentIndex(0);
        lock(cmb_Proc, false);
        prs_SetSyoriMode(true);
    } else {
        msg(QStringLiteral("21005"));
        return;
    }
    if (prin_Mode == 2) {
        enableKey(3, false);
        enableKey(4, true);
    } else {
        enableKey(3, prbo_TatenOK);
    }
}

// Key 04: another working store.
void CustCallF1::prs_TenpoSansyo()
{
    prs_SelTenpo();
    if (txt_RCinqNO->isVisible() && txt_RCinqNO->isEnabled()) focusOn(txt_RCinqNO);
}

void CustCallF1::prs_Search()
{
    if (m_searching) return;
    m_searching = true;
    struct Done { bool& f; ~Done() { f = false; } } done{m_searching};
    const int kind = cmb_Proc->currentIndex();
    if (kind == 0 && !txt_RCinqNO->text().isEmpty()) {
        if (prf_InqNoCall() != 0 && txt_RCinqNO->isEnabled() && txt_RCinqNO->isVisible()) {
            focusInquiry();
            if (pubo_TorikomiUse) enableKey(5, true);
        }
        return;
    }
    if (kind == 0) {
        if (prin_Mode == 2 && (prst_StoreCD == prst_SiteStoreCD || !numeric(prst_StoreCD))) {
            msg(QStringLiteral("21030"));
            if (txt_RCinqNO->isEnabled() && txt_RCinqNO->isVisible()) focusOn(txt_RCinqNO);
            return;
        }
        if (puob_CustEntryC1->ShowForm(prst_StoreCD, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString())) hide();
        return;
    }
    if (txt_RCinqNO->text().isEmpty() && prf_InputCheck()) return;
    prs_SetHitList(prst_StoreCD, QString(), false);
    puob_HitListC1->Show();
    if (puob_HitListC1->ShowRetValue() == 0) hide();
}

void CustCallF1::focusInquiry()
{
    focusOn(txt_RCinqNO);
    txt_RCinqNO->selectAll();
}

// A new customer from the reception of an inquiry number: the reception's
// customer as a revisit when it is linked to one, else a customer of the
// same kana name picked by the clerk, else a new customer at the
// reception's store. The inquiry number typed is the one followed to the
// end, even where reading the reception at head office resets the items.
// Answers whether the reception can be read again afterwards (0 = yes).
long CustCallF1::prf_InqNoCall()
{
    // The duplicate-name check is made first, for every inquiry number, and
    // released when the call ends.
    const auto lookup = CustCallH1::CreateObject<CustLookupLib::CustLookupC2>(CustLookupLib::kCustLookupC2ProgId);
    const QString inquiry = txt_RCinqNO->text();
    const long got = prf_GetRecept(inquiry);
    if (got != 0) {
        msg(got == 1 ? QStringLiteral("21062") : QStringLiteral("21038"));
        return prf_GetRecept(inquiry);
    }
    QString store = puob_Recept->STORE_CD;
    // Customer 0, no customer, opens a new registration.
    Common::CustomerKey key(0);
    int kind = kbn_Sinki;
    if (puob_Recept->Cm_Unique != 0) {
        key = Common::CustomerKey(puob_Recept->Cm_Unique);
        kind = kbn_Sairai;
    } else {
        const QString kana = puob_Recept->Kname;
        if (lookup->GetMKana(kana, QString()) == 0) {
            bool ok = false;
            const double picked = lookup->UNIQUE_KEY().trimmed().toDouble(&ok);
            if (ok && picked != 0) {
                store = lookup->STORE_CD().trimmed();
                key = Common::CustomerKey(qint64(picked));
                kind = kbn_Sairai;
            }
        }
    }
    const bool opened = puob_CustEntryC1->ShowForm(store, key.text(), kind, emMeiboYobi, inquiry);
    const bool loaded = puob_CustEntryC1->ret() == 0;
    if (loaded) prs_SetSyoriMode(true);
    if (txt_RCinqNO->isVisible()) focusInquiry();
    if (pubo_TorikomiUse) enableKey(5, true);
    // The roster stays in view whenever registration did not open.
    if (loaded && opened) hide();
    return prf_GetRecept(inquiry);
}

// At head office the reception's store becomes the working store, and its
// customer management decides the processing kind.
long CustCallF1::prf_GetRecept(const QString& inquiry)
{
    const long r = puob_Recept->GetRcIF(inquiry);
    if (prin_Mode != 2 || r != 0) return r;
    prst_StoreCD = puob_Recept->STORE_CD;
    Outside::MasterLibC2& store = *puob_Store;
    QString code = prst_StoreCD;
    if (store.GetMSTORE(code) != 0) return r;
    keyBar()->setSyori(store.STORE_NM());
    const QString kind = store.CUSTOM_KBN().trimmed();
    if (kind == u"1" || kind == u"3") {
        focusInquiry();
        cmb_Proc->setCurrentIndex(2);
        lock(cmb_Proc, true);
        prs_SetSyoriMode(false);
    } else if (kind == u"2" || kind == u"4") {
        focusInquiry();
        cmb_Proc->setCurrentIndex(0);
        prs_SetSyoriMode(true);
        enableKey(3, false);
    }
    return r;
}

// Key 05: a reception chosen from the list is followed at once.
void CustCallF1::prs_TorikomiSansyo()
{
    puob_Torikomi->Show();
    if (puob_Torikomi->ShowRetValue == 0) {
        txt_RCinqNO->setText(puob_Torikomi->Inq_No);
        if (!txt_RCinqNO->text().isEmpty()) {
            prs_Search();
            return;
        }
    }
    showAgain();
    focusInquiry();
}

bool CustCallF1::prf_InputCheck()
{
    const bool none = txt_CSno->Text().isEmpty() && txt_CScno->Text().isEmpty() && maskText(txt_CSbCode) == kEmptyMD
        && maskText(txt_CSbDate) == kEmptyDate && txt_CSkname->Text().trimmed().isEmpty()
        && txt_CSname->Text().trimmed().isEmpty() && txt_CStelCD->Text().isEmpty() && txt_GdsNm->Text().isEmpty()
        && cmb_Sex->currentIndex() == 0 && (prst_HochoUse != u"1" || txt_HochoNo->Text().isEmpty());
    if (none) return ask(prst_HochoUse == u"1" ? QStringLiteral("22008") : QStringLiteral("22004"), 1) == SysCommon::vbCancel;
    return prf_ChkBirthMD() != 0 || prf_ChkBirthDay() != 0;
}

QString CustCallF1::birthDate() const
{
    if (maskText(txt_CSbDate) == kEmptyDate) return {};
    const QString t = maskText(txt_CSbDate).remove(u'_');
    const auto era = Common::FindEra(cmb_Gengou->currentText());
    if (!era) return {};
    const auto d = Common::FromEra(*era, t.left(2).toInt(), t.mid(3, 2).toInt(), t.mid(6, 2).toInt(),
                                   Common::EraYears::WithinEra);
    return d ? d->toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

void CustCallF1::prs_SetHitList(const QString& store, const QString& otherStore, bool otherSearch)
{
    HitListC1& h = *puob_HitListC1;
    h.setMenu(0);
    h.setProc(cmb_Proc->currentIndex());
    h.setInqNo(txt_RCinqNO->text());
    const QString md = maskText(txt_CSbCode);
    h.setBirthMD(md == kEmptyMD ? QString() : md.mid(0, 2) + md.mid(3, 2));
    h.setBirthDT(birthDate());
    h.setKanaMei(txt_CSkname->Text().trimmed());
    h.setKanjMei(txt_CSname->Text().trimmed());
    h.setCstmMei(QString());
    h.setTelKey(txt_CStelCD->Text());
    h.setCstmNo(txt_CSno->Text());
    h.setKaruteNo(txt_CScno->Text());
    h.setTenpo(store);
    h.setTaTenpo(otherStore);
    h.setTaTenSrc(otherSearch);
    h.setGdsNm(txt_GdsNm->Text());
    h.setSex(cmb_Sex->currentIndex());
    h.setTelselect(chkphone->isChecked() ? QStringLiteral("2") : chkinfo->isChecked() ? QStringLiteral("3") : QStringLiteral("1"));
    h.setHochoNo(txt_HochoNo->Text());
    if (!h.CmEntryObject()) h.setCmEntryObject(puob_CustEntryC1);
}

void CustCallF1::prs_ItemLock(bool restore)
{
    const QList<QWidget*> ten = {txt_CSbCode, txt_CSbDate, txt_CSkname, txt_CSname, txt_CSno,
                                 txt_CStelCD, cmb_Gengou,  cmb_Proc,    txt_RCinqNO, txt_CScno};
    if (!restore) {
        QWidget* f = activeControl();
        m_savedFocus = f ? f->objectName() : QString();
        for (QWidget* w : ten) {
            m_saved[w] = w->isEnabled();
            lock(w, true);
        }
        return;
    }
    for (QWidget* w : ten) lock(w, !m_saved.value(w, w->isEnabled()));
    if (m_savedFocus.isEmpty() || !isVisible()) return;
    QWidget* target = findChild<QWidget*>(m_savedFocus);
    // The checks before the search have said what is wrong; here the focus
    // only goes back to it.
    if (maskText(txt_CSbCode) != kEmptyMD && !birthMonthDayValid()) target = txt_CSbCode;
    if (maskText(txt_CSbDate) != kEmptyDate && birthDate().isEmpty()) target = txt_CSbDate;
    focusOn(cmb_Proc->currentIndex() == 0 ? cmb_Proc : target);
}

void CustCallF1::prs_ItemEnable()
{
    const QList<QWidget*> nine = {txt_CSbCode, txt_CSbDate, txt_CSkname, txt_CSname, txt_CSno, txt_CStelCD, cmb_Gengou};
    const bool isNew = cmb_Proc->currentIndex() == 0;
    for (QWidget* w : nine) lock(w, isNew);
    if (pubo_TorikomiUse) lock(txt_RCinqNO, false);
    lock(cmb_Proc, false);
}

void CustCallF1::showAgain()
{
    if (isHidden()) {
        show();
        prs_ItemLock(true);
        prs_ItemEnable();
    }
}

// A birth month and day that is a day of the leap year 2000.
bool CustCallF1::birthMonthDayValid() const
{
    const QString t = maskText(txt_CSbCode);
    const QString m = t.mid(0, 2).remove(u'_'), d = t.mid(3, 2).remove(u'_');
    return !m.isEmpty() && !d.isEmpty() && QDate(2000, m.toInt(), d.toInt()).isValid();
}

int CustCallF1::prf_ChkBirthMD()
{
    const QString t = maskText(txt_CSbCode);
    if (t == kEmptyMD) return 0;
    const QString m = t.mid(0, 2).remove(u'_'), d = t.mid(3, 2).remove(u'_');
    const QDate date(2000, m.toInt(), d.toInt());
    if (!birthMonthDayValid()) {
        msg(QStringLiteral("21001"));
        return -1;
    }
    txt_CSbCode->setText(QStringLiteral("%1%2").arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0')));
    return 0;
}

int CustCallF1::prf_ChkBirthDay()
{
    const QString t = maskText(txt_CSbDate);
    if (t == kEmptyDate) return 0;
    const QString d = birthDate();
    if (d.isEmpty()) {
        msg(QStringLiteral("21001"));
        return -1;
    }
    const QString p = t;
    auto two = [](const QString& s) { return QStringLiteral("%1").arg(QString(s).remove(u'_').toInt(), 2, 10, QLatin1Char('0')); };
    txt_CSbDate->setText(two(p.mid(0, 2)) + two(p.mid(3, 2)) + two(p.mid(6, 2)));
    return 0;
}

QString CustCallF1::prf_EditCustNo(const QString& number) const
{
    const int n = int(number.size());
    if (n >= 1 && n <= 9) return pust_TermCD + number.rightJustified(9, u'0');
    if (n == 10 || n == 11) return number.rightJustified(12, u'0');
    return number;
}

// Enter in an item: the next item, or the search from the last one.
void CustCallF1::enterOn(QWidget* item)
{
    const int last = prst_HochoUse == u"1" ? 15 : 14;
    if (item == txt_CSbCode && prf_ChkBirthMD() != 0) {
        txt_CSbCode->selectAll();
        return;
    }
    if (item == txt_CSbDate) {
        if (prf_ChkBirthDay() != 0) {
            txt_CSbDate->selectAll();
            return;
        }
        if (tabOf(item) == 11) lockedSearch();
        else nextControl();
        return;
    }
    if (item == txt_CSno && !txt_CSno->Text().isEmpty()) txt_CSno->setText(completedCustNo(txt_CSno->Text()));
    if (item == cmb_Proc && cmb_Proc->currentIndex() == 0) {
        prs_ProcLock(false);
        try {
            prs_Search();
        } catch (...) {
            prs_ProcLock(true);
            throw;
        }
        prs_ProcLock(true);
        // Locking the kind took the focus from it: where the screen is still
        // in view, an inquiry number left for correction has it, else the kind.
        if (isVisible() && !activeControl()) focusOn(txt_RCinqNO->text().isEmpty() ? static_cast<QWidget*>(cmb_Proc) : txt_RCinqNO);
        return;
    }
    if (item == txt_RCinqNO || item == cmb_Gengou || item == cmb_Proc) {
        nextControl();
        return;
    }
    const int tab = tabOf(item);
    if ((item == txt_GdsNm && tab == last) || (item != txt_GdsNm && tab == 15)) lockedSearch();
    else nextControl();
}

bool CustCallF1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (m_tab.contains(w)) {
                guard(w->objectName() + QStringLiteral("_KeyDown"), [&] { enterOn(w); });
                return true;
            }
        }
    }
    return Platform::Screen::eventFilter(watched, e);
}

// Each activation puts the focus on the layout's default item, enabled
// when it was not.
bool CustCallF1::event(QEvent* e)
{
    const bool r = Platform::Screen::event(e);
    if (e->type() == QEvent::WindowActivate && !prst_DefFocus.isEmpty()) {
        guard(QStringLiteral("Form_Activate"), [this] {
            if (QWidget* w = findChild<QWidget*>(prst_DefFocus)) {
                if (!w->isEnabled()) lock(w, false);
                focusOn(w);
            }
        });
    }
    return r;
}

void CustCallF1::closeEvent(QCloseEvent* e)
{
    if (prin_Mode == 1)
        guard(QStringLiteral("Form_Unload"),
              [this] { DailyCleanup(*m_cn, prdt_Kihyobi, keyBar()->gyoumu(), *puob_Message); });
    Platform::Screen::closeEvent(e);
}

void CustCallF1::msg(const QString& code) { puob_Message->MSGDSP(code, {}, keyBar()->gyoumu()); }

int CustCallF1::ask(const QString& code, int buttons)
{
    return puob_Message->MSGDSP(code, buttons, keyBar()->gyoumu());
}

} // namespace CustCallApp
