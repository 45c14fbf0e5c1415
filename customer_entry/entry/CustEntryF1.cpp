#include "CustEntryF1.h"

#include "CustEntryC2.h"
#include "CustEntryC3.h"
#include "CustEntryC4.h"
#include "CustEntryH2.h"
#include "CustEntryH3.h"
#include "CustEntryH6.h"
#include "HearingLogC1.h"
#include "ReferrersC1.h"
#include "CustEntryRecords.h"
#include "CustFamily.h"
#include "CustEntryF4.h"
#include "CustEntryF5.h"
#include "CustEntryF9.h"
#include "CustEntryU1.h"
#include "HistoryScreens.h"
#include "CustUniqueKey.h"
#include "OlivineC1.h"

#include "Ado.h"
#include "CustLookupC2.h"
#include "CentredDialog.h"
#include "ChoiceList.h"
#include "Clock.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "SubLinkC1.h"
#include "ErrorReport.h"
#include "Format.h"
#include "InputFieldU3.h"
#include "InputFieldU4.h"
#include "Kana.h"
#include "MasterLib.h"
#include "MaskEdit.h"
#include "MessageService.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "RecordLock.h"
#include "SelectOnEntry.h"
#include "Report.h"
#include "Settings.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "TabStrip.h"
#include "TextBoxCut.h"
#include "TextGate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextCursor>
#include <QTabBar>
#include <QTimer>

#include <new>
#include <optional>
#include <utility>

namespace CustEntryLib {

namespace {

const QString kTitle = QStringLiteral("顧客登録");
// The notice of impressions; "所感" is the title of the impressions tab.
const QString kSyokanNotice = QStringLiteral("所感が入力されています。");

// Design of the form, in twips.
constexpr int kWidth = 15360, kHeight = 11520;
constexpr int kPitch = 510, kRowHeight = 420;
constexpr int kCapL = 120, kFieldL = 1500, kCapR = 7800, kFieldR = 9180;
constexpr int kCapWidth = 1320;

// Built-in captions of the seven tabs.
const std::array<QString, 7> kTabCaptions = {
    QStringLiteral("顧客基本"), QStringLiteral(" 自由１ "), QStringLiteral(" 自由２ "), QStringLiteral("検眼メガネ"),
    QStringLiteral("検眼コンタクト"), QStringLiteral("その他売上"), QStringLiteral(" 所感 ")};
const std::array<QString, 4> kModeCaptions = {QStringLiteral("（新規）"), QStringLiteral("（再来）"),
                                              QStringLiteral("（参照）"), QStringLiteral("（削除）")};

int row(int r) { return 120 + r * kPitch; }

QString today() { return Common::Format(Common::Clock::Today(), QStringLiteral("yyyy/mm/dd")); }

bool isDigits(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString digitsOf(const QString& t)
{
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

// The text of a date field as "yyyy/mm/dd", or empty when it is no date.
QString dateOf(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// Whole numbers as the free items show them.
QString grouped(const QString& number)
{
    return Common::IsNumeric(number) ? Common::Format(number, QStringLiteral("##,###,##0")) : number;
}
QString ungrouped(const QString& text) { return QString(text).remove(QLatin1Char(',')).trimmed(); }

} // namespace

CustEntryF1::CustEntryF1(CustEntryH1& module, Ado::Connection* cn, const QString& slipCheckConnection,
                         QWidget* parent)
    : Platform::Screen(QStringLiteral("CustEntryF1"), kWidth, kHeight, parent)
    , m(module)
    , m_cn(cn)
    , m_unique(std::make_unique<CustUniqueKey>())
    , m_define(std::make_unique<Outside::MasterLibC6>())
{
    setWindowTitle(kTitle);
    setKeyHandlerName(QStringLiteral("ocx_FuncKeyBar_KeyClick"));
    keyBar()->setObjectName(QStringLiteral("ocx_FuncKeyBar"));
    m_unique->setDBCon(cn);
    buildControls();
    Form_Initialize(slipCheckConnection);
}

// The components the form keeps for its life, made once with it. One that
// cannot be made is reported, and the form works on without it and without
// those still to be made: a slip check whose database cannot be reached
// leaves registration without it (a slip then counts as no hearing-aid
// sale).
void CustEntryF1::Form_Initialize(const QString& slipCheckConnection)
{
    prbo_Loading = true;
    guard(QStringLiteral("Form_Initialize"), [&] {
        // The address look-up lives as long as the form.
        m_postal = std::make_unique<OlivineC1>();
        // The kanji name typed through the input method gives its reading
        // to the kana name.
        puob_CustEntryC2 = new CustEntryC2(this);
        puob_CustEntryC2->setTarget(txt_KanjiNM);
        connect(puob_CustEntryC2, &CustEntryC2::Converted, this, [this] {
            guard(QStringLiteral("txt_KanjiNM_KeyDown"), [&] { kanjiConverted(); });
        });
        pubo_CustNoOffer = false;
        m.puob_HochoCheck.reset();
        m.puob_HochoCheck = std::make_shared<CustEntryC4>(
            slipCheckConnection.isEmpty() && m_cn ? m_cn->ConnectionString() : slipCheckConnection,
            m.puob_SysParm ? m.puob_SysParm->HochoBunrui() : QString());
    });
    prbo_Loading = false;
}

CustEntryF1::~CustEntryF1()
{
    m.pubo_GlassPicDone = false;
}

void CustEntryF1::setPostal(std::unique_ptr<OlivineC1> postal) { m_postal = std::move(postal); }
void CustEntryF1::setObjFamily(std::unique_ptr<CustFamily> family) { m_family = std::move(family); }
void CustEntryF1::setDefine(std::unique_ptr<Outside::MasterLibC6> define) { m_define = std::move(define); }

int CustEntryF1::msg(const QString& code, int buttons, const QString& title)
{
    return m.puob_Message->MSGDSP(code, buttons, title.isEmpty() ? kTitle : title);
}

// ---- controls ---------------------------------------------------------------

QLabel* CustEntryF1::caption(QWidget* parent, const QString& name, const QString& text, int left, int top, int width)
{
    auto* l = place(new QLabel(text), parent, name, left, top, width, kRowHeight);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* CustEntryF1::edit(QWidget* parent, const QString& name, int left, int top, int width, int maxLength)
{
    auto* e = place(new QLineEdit, parent, name, left, top, width, kRowHeight);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->installEventFilter(this);
    return e;
}

void CustEntryF1::buildControls()
{
    Platform::FuncKeyBar* bar = keyBar();
    bar->setGyoumu(kTitle);
    // The keys as the form is designed; every load starts from them.
    setDesignKeys({{1, QStringLiteral("01 更新")}, {2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ")}, {3, QStringLiteral("03 削除")},
                   {4, QStringLiteral("04 参照")}, {5, QStringLiteral("05 累計")}, {6, QStringLiteral("06 企画")},
                   {7, QStringLiteral("07 家族･紹介")}, {8, QStringLiteral("08 一覧")}, {12, QStringLiteral("12 中断")}},
                  {1, 2, 5, 6, 7, 12});

    QFont entry(QStringLiteral("IPAGothic"));
    entry.setPointSize(11);
    setFont(entry);

    const int top = Platform::PixelsToTwips(bar->height()) + 60;
    tab_Control = place(new Platform::TabStrip, this, QStringLiteral("tab_Control"), 120, top, 10500, 420);
    for (const QString& c : kTabCaptions)
        tab_Control->addTab(c);
    tab_Control->setFocusPolicy(Qt::StrongFocus);
    lbl_KanjiNM = place(new QLabel, this, QStringLiteral("lbl_KanjiNM"), 10740, top, 2700, 420);
    lbl_KanaNM = place(new QLabel, this, QStringLiteral("lbl_KanaNM"), 13500, top, 1740, 420);
    // The design's two fixed labels of the header, behind the names; the
    // code never changes them.
    for (const QString& name : {QStringLiteral("lbl_Yellow"), QStringLiteral("Label1")})
        place(new QLabel, this, name, 10740, top, 4500, 420)->lower();
    QFont head = entry;
    head.setPointSize(12);
    head.setBold(true);
    lbl_KanjiNM->setFont(head);

    const int frameTop = top + 450, frameHeight = kHeight - frameTop - 60;
    auto frame = [&](const QString& name) {
        auto* f = place(new QFrame, this, name, 120, frameTop, 15120, frameHeight);
        f->setFrameShape(QFrame::StyledPanel);
        return f;
    };
    fra_Base = frame(QStringLiteral("fra_Base"));
    fra_Free = frame(QStringLiteral("fra_Free"));
    fra_Free2 = frame(QStringLiteral("fra_Free2"));
    fra_Syokan = frame(QStringLiteral("fra_Syokan"));
    // A page shown read-only (reference, deletion) stays readable: its
    // texts keep a dark colour.
    for (QFrame* f : {fra_Base, fra_Free, fra_Free2, fra_Syokan}) {
        QPalette p = f->palette();
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, QColor(0x20, 0x20, 0x20));
        f->setPalette(p);
    }
    buildBase(fra_Base);
    buildFree(fra_Free);
    for (int i = 0; i < 3; ++i) {
        auto* u = place(new CustEntryU1, fra_Free2, QStringLiteral("ocx_Free%1").arg(17 + i), 120, 120 + i * 2700,
                        14820, 2580);
        u->setItemNo(29 + i);
        u->setBackColor(QColor(0xE0, 0xE0, 0xE0));
        connect(u, &CustEntryU1::LeaveForward, this, [this] { nextControl(); });
        // The form sees the keys of the item's boxes first, as of its own
        // fields: Page Up and Page Down lead back to the tabs from there too.
        for (QCheckBox* b : u->findChildren<QCheckBox*>())
            b->installEventFilter(this);
        ocx_Free17to19[std::size_t(i)] = u;
    }
    txt_Syokan = place(new QPlainTextEdit, fra_Syokan, QStringLiteral("txt_Syokan"), 120, 120, 14820, frameHeight - 240);

    QList<QWidget*> order{txt_CustomNO, txt_KaruteNo, txt_KanaNM, txt_KanjiNM, cmb_Sex, txt_Birthday};
    for (auto* t : txt_Tel)
        order << t;
    order << cmb_ContactKBN << txt_ContactRemarks << txt_Email << txt_ZipCD;
    for (auto* a : txt_Address)
        order << a;
    order << ocx_TikuCD << cmb_FamilyKBN << ocx_FamilyCD << ocx_VisitDate[0] << ocx_VisitDate[1] << cmb_DM
          << txt_License;
    for (auto* c : chk_Buy)
        order << c;
    order << txt_Remarks;
    for (auto* f : txt_Free)
        order << f;
    for (auto* u : ocx_Free17to19)
        order << u;
    order << txt_Syokan;
    setEntryOrder(order);

    // Text that arrives other than by a typed key (a paste, a drop, an
    // input-method commit) meets the same key filter as typing: the fields
    // of digits take a paste whole or not at all, the texts as far as
    // typing would go.
    using InputFieldCtl::PasteRule;
    using InputFieldCtl::TextGate;
    for (QLineEdit* e : {txt_CustomNO, ocx_TikuCD, ocx_FamilyCD})
        TextGate::Put(e, PasteRule::whole);
    for (QLineEdit* e : txt_Tel)
        TextGate::Put(e, PasteRule::whole);
    for (QLineEdit* e : txt_Free)
        TextGate::Put(e, PasteRule::whole);
    for (QLineEdit* e : {txt_KaruteNo, txt_KanaNM, txt_KanjiNM, txt_Email, txt_ContactRemarks, txt_Remarks})
        TextGate::Put(e, PasteRule::asTyped);
    for (QLineEdit* e : txt_Address)
        TextGate::Put(e, PasteRule::asTyped);
    // The postal code's mask places each digit typed and skips the rest.
    TextGate::Put(txt_ZipCD, PasteRule::each);
    txt_Syokan->installEventFilter(this);
    TextGate::Put(txt_Syokan, PasteRule::asTyped);

    // The form's filter takes a click on a tab, as the arrows on the tabs;
    // the tabs' own signal of a click still runs the tab change.
    on(tab_Control, &QTabBar::tabBarClicked, QStringLiteral("tab_Control_Click"), [this](int tab) { tabClicked(tab); });
    tab_Control->installEventFilter(this);
    showTab(0);

    // The picture box of the hard copy: it holds the form as captured for
    // key 02 and is never shown.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setVisible(false);
}

void CustEntryF1::buildBase(QFrame* f)
{
    fra_CustomNO = place(new QFrame, f, QStringLiteral("fra_CustomNO"), kFieldL, row(0), 2400, kRowHeight);
    caption(f, QStringLiteral("lbl_Base_1"), QStringLiteral("顧客番号"), kCapL, row(0), kCapWidth);
    txt_CustomNO = edit(fra_CustomNO, QStringLiteral("txt_CustomNO"), 0, 0, 2400, 12);
    caption(f, QStringLiteral("lbl_Base_2"), QStringLiteral("カルテNo"), kCapR, row(0), kCapWidth);
    txt_KaruteNo = edit(f, QStringLiteral("txt_KaruteNo"), kFieldR, row(0), 2400, 20);
    lbl_InputSyokan = place(new QLabel(kSyokanNotice), f, QStringLiteral("lbl_InputSyokan"), 12000,
                            row(0), 2900, kRowHeight);
    lbl_InputSyokan->setStyleSheet(QStringLiteral("color: #c00000;"));
    lbl_InputSyokan->setVisible(false);
    m_noticeFont = lbl_InputSyokan->font();
    tmr_MsgBlink = new QTimer(this);
    tmr_MsgBlink->setObjectName(QStringLiteral("tmr_MsgBlink"));
    tmr_MsgBlink->setInterval(720);
    connect(tmr_MsgBlink, &QTimer::timeout, this, [this] { lbl_InputSyokan->setVisible(lbl_InputSyokan->isHidden()); });
    img_Picture = place(new QLabel, f, QStringLiteral("img_Picture"), 13900, row(1), 1000, 3 * kPitch);
    img_Picture->setScaledContents(true);

    caption(f, QStringLiteral("lbl_Base_3"), QStringLiteral("フリガナ"), kCapL, row(1), kCapWidth);
    txt_KanaNM = edit(f, QStringLiteral("txt_KanaNM"), kFieldL, row(1), 5400, 60);
    caption(f, QStringLiteral("lbl_Base_4"), QStringLiteral("性別"), kCapR, row(1), kCapWidth);
    cmb_Sex = place(new Platform::ChoiceList, f, QStringLiteral("cmb_Sex"), kFieldR, row(1), 1500, kRowHeight);
    cmb_Sex->addItem(QStringLiteral("男"), 1);
    cmb_Sex->addItem(QStringLiteral("女"), 2);
    cmb_Sex->setCurrentIndex(-1);
    cmb_Sex->installEventFilter(this);
    on(cmb_Sex, &QComboBox::activated, QStringLiteral("cmb_Sex_Click"), [this](int) {
        if (m.puob_SysParm->ManageCustNo() != 3)
            return;
        auto& c = *m.puob_CustStore;
        const qint32 sex = cmb_Sex->currentData().toInt();
        const QString birthday = birthdayText();
        if (sex == c.SEX() || birthday.isEmpty())
            return;
        c.setCUSTOMER_NO(puf_GetCustomNo(birthday, sex));
        txt_CustomNO->setText(c.CUSTOMER_NO());
        c.setSEX(sex);
    });

    caption(f, QStringLiteral("lbl_Base_5"), QStringLiteral("氏名"), kCapL, row(2), kCapWidth);
    txt_KanjiNM = edit(f, QStringLiteral("txt_KanjiNM"), kFieldL, row(2), 5400, 30);
    caption(f, QStringLiteral("lbl_Base_6"), QStringLiteral("生年月日"), kCapR, row(2), kCapWidth);
    txt_Birthday = place(new InputFieldCtl::InputFieldU4, f, QStringLiteral("txt_Birthday"), kFieldR, row(2), 4600,
                         kRowHeight);
    txt_Birthday->setMask(QStringLiteral("##/##/##"));
    txt_Birthday->setMaskFormatDisp(true);
    txt_Birthday->setEmptyChk(false);
    txt_Birthday->setEnterSendTabKey(0);
    txt_Birthday->setEnterErrCheck(false);
    txt_Birthday->setGengo_Width(900);
    txt_Birthday->setDate_Width(1300);
    txt_Birthday->setDate_Height(kRowHeight);
    txt_Birthday->setAge_Width(600);
    txt_Birthday->setAge_Top(0);
    txt_Birthday->setAge_Height(kRowHeight);
    txt_Birthday->setAge_Left(2700);
    txt_Birthday->setAge_Visible(false);

    static const char* telCaptions[3] = {"自宅TEL", "携帯TEL", "連絡先TEL"};
    const int telRows[3] = {3, 3, 4};
    const int telLeft[3] = {kFieldL, kFieldR, kFieldL};
    const int telCapLeft[3] = {kCapL, kCapR, kCapL};
    for (int i = 0; i < 3; ++i) {
        caption(f, QStringLiteral("lbl_Tel_%1").arg(i + 1), QString::fromUtf8(telCaptions[i]), telCapLeft[i],
                row(telRows[i]), kCapWidth);
        txt_Tel[i] = edit(f, QStringLiteral("txt_Tel_%1").arg(i + 1), telLeft[i], row(telRows[i]), 2800, 20);
        txt_Tel[i]->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    lbl_Base[7] = caption(f, QStringLiteral("lbl_Base_7"), QStringLiteral("連絡区分"), kCapR, row(4), kCapWidth);
    cmb_ContactKBN = place(new Platform::ChoiceList, f, QStringLiteral("cmb_ContactKBN"), kFieldR, row(4), 2400, kRowHeight);
    cmb_ContactKBN->installEventFilter(this);
    lbl_Base[8] = caption(f, QStringLiteral("lbl_Base_8"), QStringLiteral("連絡備考"), kCapR, row(5), kCapWidth);
    txt_ContactRemarks = edit(f, QStringLiteral("txt_ContactRemarks"), kFieldR, row(5), 5700, 40);

    caption(f, QStringLiteral("lbl_Base_9"), QStringLiteral("E-mail"), kCapL, row(5), kCapWidth);
    txt_Email = edit(f, QStringLiteral("txt_Email"), kFieldL, row(5), 6000, 80);
    txt_Email->setAttribute(Qt::WA_InputMethodEnabled, false);

    caption(f, QStringLiteral("lbl_Base_10"), QStringLiteral("郵便番号"), kCapL, row(6), kCapWidth);
    txt_ZipCD = edit(f, QStringLiteral("txt_ZipCD"), kFieldL, row(6), 1500, 0);
    txt_ZipCD->setInputMask(QStringLiteral("999-9999;_"));
    txt_ZipCD->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The mask takes any digit; a full-width one ("１００－０００１" pasted
    // from Japanese text) is taken as its half-width digit, so that the
    // code shown is the code stored.
    connect(txt_ZipCD, &QLineEdit::textChanged, this, [this](const QString& text) {
        QString digits;
        bool other = false;
        for (QChar c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                digits += c;
            } else if (c.isNumber()) {
                other = true;
                const int v = c.digitValue();
                if (v >= 0 && v <= 9)
                    digits += QChar(u'0' + v);
            }
        }
        if (!other)
            return;
        const int at = txt_ZipCD->cursorPosition();
        txt_ZipCD->setText(digits);
        txt_ZipCD->setCursorPosition(at);
    });
    caption(f, QStringLiteral("lbl_Base_11"), QStringLiteral("地区"), kCapR, row(6), kCapWidth);
    ocx_TikuCD = edit(f, QStringLiteral("ocx_TikuCD"), kFieldR, row(6), 900, 4);
    ocx_TikuCD->setAttribute(Qt::WA_InputMethodEnabled, false);
    lbl_TikuNM = place(new QLabel, f, QStringLiteral("lbl_TikuNM"), kFieldR + 960, row(6), 4700, kRowHeight);
    static const char* addressCaptions[3] = {"住所1", "住所2", "方書"};
    for (int i = 0; i < 3; ++i) {
        caption(f, QStringLiteral("lbl_Address_%1").arg(i + 1), QString::fromUtf8(addressCaptions[i]), kCapL,
                row(7 + i), kCapWidth);
        // Lines of 80 bytes: 40 characters of full width.
        txt_Address[i] = edit(f, QStringLiteral("txt_Address_%1").arg(i + 1), kFieldL, row(7 + i), 13380, 40);
    }

    caption(f, QStringLiteral("lbl_Base_12"), QStringLiteral("家族区分"), kCapL, row(10), kCapWidth);
    cmb_FamilyKBN = place(new Platform::ChoiceList, f, QStringLiteral("cmb_FamilyKBN"), kFieldL, row(10), 1500, kRowHeight);
    cmb_FamilyKBN->addItem(QStringLiteral("代表者"));
    cmb_FamilyKBN->addItem(QStringLiteral("家　族"));
    cmb_FamilyKBN->installEventFilter(this);
    on(cmb_FamilyKBN, &QComboBox::activated, QStringLiteral("cmb_FamilyKBN_Click"),
       [this](int index) { prs_FamilyKbnClick(index); });
    lbl_Base[17] = caption(f, QStringLiteral("lbl_Base_17"), QStringLiteral("続柄"), kCapR, row(10), kCapWidth);
    ocx_FamilyCD = edit(f, QStringLiteral("ocx_FamilyCD"), kFieldR, row(10), 900, 4);
    lbl_FamilyCD = place(new QLabel, f, QStringLiteral("lbl_FamilyCD"), kFieldR + 960, row(10), 4700, kRowHeight);

    caption(f, QStringLiteral("lbl_Base_13"), QStringLiteral("初回来店"), kCapL, row(11), kCapWidth);
    caption(f, QStringLiteral("lbl_Base_14"), QStringLiteral("最終来店"), 3300, row(11), kCapWidth);
    for (int i = 0; i < 2; ++i) {
        auto* d = place(new InputFieldCtl::InputFieldU3, f, QStringLiteral("ocx_VisitDate_%1").arg(i + 1),
                        i == 0 ? kFieldL : 4680, row(11), 1680, kRowHeight);
        d->setEnterSendTabKey(0);
        d->setMaxLength(10);
        ocx_VisitDate[i] = d;
        on(d, &InputFieldCtl::FieldBase::KeyDown, QStringLiteral("ocx_VisitDate_KeyDown"),
           [this, d](int& keyCode, int&) {
               if (keyCode != 13)
                   return;
               keyCode = 0;
               if (d->Text().trimmed().isEmpty()) {
                   nextControl();
                   return;
               }
               if (d->DateCHK(d->Text())) {
                   prf_NewestSave();
                   nextControl();
                   return;
               }
               msg(QStringLiteral("11009"));
               d->TextHanten();
           });
    }
    caption(f, QStringLiteral("lbl_Base_15"), QStringLiteral("ＤＭ"), kCapR, row(11), kCapWidth);
    cmb_DM = place(new Platform::ChoiceList, f, QStringLiteral("cmb_DM"), kFieldR, row(11), 1500, kRowHeight);
    cmb_DM->addItem(QStringLiteral("送付"), 0);
    cmb_DM->addItem(QStringLiteral("不要"), 1);
    cmb_DM->installEventFilter(this);

    place(new QLabel(QStringLiteral("免許更新")), f, QStringLiteral("lbl_License"), kCapL, row(12), kCapWidth,
          kRowHeight)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt_License = edit(f, QStringLiteral("txt_License"), kFieldL, row(12), 900, 4);
    place(new QLabel(QStringLiteral("年")), f, QStringLiteral("lbl_LicenseNen"), kFieldL + 960, row(12), 400,
          kRowHeight);

    // The heading of the purchase marks is the first of their titles.
    lbl_Buy0 = caption(f, QStringLiteral("lbl_Buy_0"), QStringLiteral("お買上品"), kCapL, row(13), kCapWidth);
    for (int i = 0; i < 16; ++i) {
        const int left = kFieldL + (i % 8) * 1680, top = row(13 + i / 8);
        chk_Buy[i] = place(new QCheckBox, f, QStringLiteral("chk_Buy_%1").arg(i + 1), left, top, 300, kRowHeight);
        chk_Buy[i]->installEventFilter(this);
        lbl_Buy[i] = place(new QLabel, f, QStringLiteral("lbl_Buy_%1").arg(i + 1), left + 300, top, 1360, kRowHeight);
        lbl_Buy[i]->installEventFilter(this);
    }
    caption(f, QStringLiteral("lbl_Base_18"), QStringLiteral("備考"), kCapL, row(15), kCapWidth);
    txt_Remarks = edit(f, QStringLiteral("txt_Remarks"), kFieldL, row(15), 13380, 100);

    // Page Up and Page Down in either part of the birthday check the base
    // page and lead to the tabs, as from the page's other fields.
    auto pageKey = [this](int& keyCode) {
        if (keyCode != 33 && keyCode != 34)
            return false;
        keyCode = 0;
        if (!prf_InputCheck())
            tab_Control->setFocus(Qt::OtherFocusReason);
        return true;
    };
    on(txt_Birthday, &InputFieldCtl::InputFieldU4::DateKeyDown, QStringLiteral("txt_Birthday_DateKeyDown"),
       [this, pageKey](int& keyCode, int&) {
           if (pageKey(keyCode))
               return;
           if (keyCode == 13) {
               keyCode = 0;
               birthdayEnter();
           }
       });
    on(txt_Birthday, &InputFieldCtl::InputFieldU4::GengouKeyDown, QStringLiteral("txt_Birthday_GengouKeyDown"),
       [pageKey](int& keyCode, int&) { pageKey(keyCode); });
    // One company keeps the birthday in free item 3 as well.
    on(txt_Birthday, &InputFieldCtl::InputFieldU4::DateLostFocus, QStringLiteral("txt_Birthday_DateLostFocus"), [this] {
        if (Platform::Settings::Common(QStringLiteral("KIGYO")) != QLatin1String("000001"))
            return;
        const QString date = birthdayText();
        if (!date.isEmpty())
            txt_Free[2]->setText(date);
    });
}

void CustEntryF1::buildFree(QFrame* f)
{
    for (int i = 0; i < 16; ++i) {
        const int left = i < 8 ? 120 : 7680, top = row(i % 8);
        lbl_Free[i] = place(new QLabel, f, QStringLiteral("lbl_Free_%1").arg(i + 1), left, top, 2400, kRowHeight);
        lbl_Free[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txt_Free[i] = edit(f, QStringLiteral("txt_Free_%1").arg(i + 1), left + 2460, top, 2000, 13);
        m_freeWidth = txt_Free[i]->width();
        txt_Free[i]->setAttribute(Qt::WA_InputMethodEnabled, false);
        lbl_FreeNM[i] = place(new QLabel, f, QStringLiteral("lbl_FreeNM_%1").arg(i + 1), left + 4520, top, 2400,
                              kRowHeight);
    }
}

// ---- start-up ----------------------------------------------------------------


void CustEntryF1::Opening(qint32 yobiMoto)
{
    pulg_YobiMoto = yobiMoto;
    pubo_StartFlg = true;
    pubo_CustNoOffer = false;
    pust_SalesCustomNO.clear();
}

bool CustEntryF1::Load()
{
    emit FormLoad();
    m_unloaded = false;
    prbo_Loading = true;
    pulg_ReturnValue = 0;
    pubo_SlipLinked = false;
    m_kanaCheck = false;
    m.publ_FacePicLinked = false;
    m_pictureTag.clear();
    img_Picture->clear();
    m_history.reset();
    prdb_FamilyKey = 0;
    closeSameNameList();
    designKeys();
    prst_Key9Caption.clear();
    tab_Control->setEnabled(true);
    for (int t = 0; t < 7; ++t)
        tab_Control->setTabVisible(t, true);
    for (QFrame* f : {fra_Base, fra_Free, fra_Free2, fra_Syokan})
        f->setEnabled(true);
    fra_CustomNO->setEnabled(false);
    if (!m_postal)
        m_postal = std::make_unique<OlivineC1>();
    bool ok = true;
    // The hourglass over the whole start, its boxes included.
    Platform::Hourglass wait;
    const bool ran = guard(QStringLiteral("Form_Load"), [&] {
        probe(QStringLiteral("Form_Load"));
        // The tab titles are the names of items 1 to 7 of definition 59;
        // without the definition the titles of the last start stay (none
        // at the first), and a tab without a title is not offered.
        if (m_define->GetDETAIL_All(59) == 0) {
            std::array<QString, 7> titles;
            for (int i = 1; i <= m_define->DetailCount(); ++i) {
                const QVariant no = m_define->DetailNumber(i);
                if (Common::IsNumeric(no.toString()) && no.toInt() >= 1 && no.toInt() <= 7)
                    titles[std::size_t(no.toInt() - 1)] = m_define->DetailName(i).toString().trimmed();
            }
            pust_TabTitle = titles;
        }
        Outside::MasterLibC2 stores;
        QString store = m.pust_StoreCD;
        m.pust_StoreName = stores.GetMSTORE(store) == 0 ? stores.STORE_NM() : QString();
        // The address key the numbering hands out goes to the address
        // choice; "1" when the numbering cannot start.
        prst_AddressKey = QStringLiteral("1");
        if (m_unique->InitCheck() == 0) {
            if (m_unique->SetStore(m.pust_StoreCD) != 0) {
                msg(QStringLiteral("21036"));
                pulg_ReturnValue = -1;
                ok = false;
                return;
            }
            prst_AddressKey = m_unique->AddressKey();
        }
        auto& c = *m.puob_CustStore;
        switch (m.pulg_SyoriKBN) {
        case kbn_Sinki:
            c.setSTORE_CD(m.pust_StoreCD);
            if (m.puob_SysParm->ManageCustNo() == 2)
                fra_CustomNO->setEnabled(true);
            break;
        case kbn_Sairai:
            if (m.puob_SysParm->ManageCustNo() == 2)
                fra_CustomNO->setEnabled(true);
            break;
        case kbn_Sansyo:
            for (QFrame* fr : {fra_Base, fra_Free, fra_Free2, fra_Syokan})
                fr->setEnabled(false);
            tab_Control->setTabVisible(3, c.GLASS()->Count() > 0);
            tab_Control->setTabVisible(4, c.CONTACT()->Count() > 0);
            tab_Control->setTabVisible(5, c.URIAGE_OTHER()->Count() > 0);
            tab_Control->setTabVisible(6, !c.SYOKAN().isEmpty());
            break;
        case kbn_Delete:
            // The customer to be deleted is shown on the base page alone;
            // nothing typed there is saved (key 01 stays off).
            for (int t = 1; t < 7; ++t)
                tab_Control->setTabVisible(t, false);
            tab_Control->setEnabled(false);
            break;
        default:
            break;
        }
        // Impressions shown for reference are read, scrolled and selected,
        // never changed: nothing would keep a change.
        txt_Syokan->setReadOnly(m.pulg_SyoriKBN == kbn_Sansyo);
        if (txt_Syokan->isReadOnly())
            txt_Syokan->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The face-picture link is made at the start; a shop whose link
        // cannot be made works on without it.
        if (m.puob_SysParm->RenkeiLyra() && !prob_LyraIF) {
            try {
                Outside::RegisterCustomerLinks();
                prob_LyraIF = CustEntryH2::CreateObject<Outside::CLYRA_IF>(Outside::kCLYRA_IF);
            } catch (const Platform::ComError&) {
                m.publ_FacePicLinked = false;
            }
        }
        pust_JpegPath = c.JPEG_PATH();
        // The slip the screens were opened with comes in before the
        // customer is shown.
        if ((m.pulg_SyoriKBN == kbn_Sinki || m.pulg_SyoriKBN == kbn_Sairai) && !m.pust_DenpyoNO.trimmed().isEmpty())
            linkSlip();
        // A new customer takes the key and the number the numbering hands
        // out now (the save draws them for good); numbered from the
        // birthday, when it is known (from the slip's reception), at once.
        if (m.pulg_SyoriKBN == kbn_Sinki) {
            if (m_unique->UniqueKey()) {
                c.setUniqueKey(m_unique->UniqueKey());
                if (c.FAMILY_KBN() != QLatin1String("2"))
                    c.setFamilyKey(c.UniqueKey());
            }
            switch (m.puob_SysParm->ManageCustNo()) {
            case 1:
                c.setCUSTOMER_NO(m_unique->CustomerNo().left(12));
                break;
            case 3:
                if (Common::IsDate(c.BIRTHDAY()))
                    c.setCUSTOMER_NO(puf_GetCustomNo(c.BIRTHDAY(), c.SEX()));
                break;
            default:
                break;
            }
        }
        if (m.pulg_SyoriKBN >= 0 && m.pulg_SyoriKBN <= 3)
            m.pust_FormTitle = kTitle + kModeCaptions[std::size_t(m.pulg_SyoriKBN)];
        prs_StartPicture();
        keyBar()->setGyoumu(m.pust_FormTitle);
        keyBar()->setTenpoName(m.pust_StoreName);
        txt_CustomNO->setStyleSheet(fra_CustomNO->isEnabled() ? QStringLiteral("color: #000000; background: #E0E0E0;")
                                                              : QStringLiteral("color: rgb(52,102,153);"));
        prs_SetTabTitle();
        prf_SetContactKBN();
        prf_SetBuyTitle();
        prf_SetFreeTitle();
        for (auto* u : ocx_Free17to19)
            u->SetItemName(m_define.get());
        prs_SetDisplayBase();
        prs_SetDisplayFree1();
        prs_SetDisplayFree2();
        prs_SetDisplaySyokan();
        tab_Control->setCurrentIndex(0);
        showTab(0);
        QFont notice = m_noticeFont;
        if (!m.puob_SysParm->SyokanBlink())
            notice.setPointSizeF(notice.pointSizeF() - 1);
        lbl_InputSyokan->setFont(notice);
        // The notice names the impressions by the title of their tab, an
        // empty title too.
        lbl_InputSyokan->setText(QString(kSyokanNotice).replace(QStringLiteral("所感"), pust_TabTitle[6]));
        prs_SyokanNotice();
        prs_ToolbarChange();
        prs_HearingLogLoad();
        prs_AddinLoad();
        prs_SameNameListLoad();
    });
    // A start that failed, by a refusal or an error, closes the form.
    if (!ran || !ok || pulg_ReturnValue == -1) {
        pulg_ReturnValue = -1;
        ok = false;
        releaseCustomerLinks();
    }
    prbo_Loading = false;
    return ok;
}

void CustEntryF1::showEvent(QShowEvent* event)
{
    Platform::Screen::showEvent(event);
    // The window system shows the form again as it is restored from the
    // task bar: the clerk goes on in the field he left.
    if (event->spontaneous())
        return;
    m_ownDialogShown = false;
    formActivate();
}

// Back from the totals or the campaigns, dialogs of the form itself. The
// look-ups and lists of other components (the code and address choices,
// the customers of the same name, the family's list) belong to the step
// that opens them, which leaves the focus where the clerk goes on.
void CustEntryF1::activatedAgain()
{
    if (std::exchange(m_ownDialogShown, false))
        formActivate();
}

void CustEntryF1::formActivate()
{
    guard(QStringLiteral("Form_Activate"), [&] {
        probe(QStringLiteral("Form_Activate"));
        showNameLabels();
        prs_SetTabFocus();
    });
    // The start's own work is done by the time the queue runs this.
    QMetaObject::invokeMethod(
        this, [this] { guard(QStringLiteral("Form_Activate"), [&] { prs_CustNoOffer(); }); }, Qt::QueuedConnection);
}

void CustEntryF1::prs_SetTabFocus()
{
    switch (currentTab()) {
    case 0:
        if (fra_CustomNO->isEnabled() && fra_CustomNO->isVisibleTo(this))
            focusOn(txt_CustomNO);
        else if (txt_KaruteNo->isEnabled() && txt_KaruteNo->isVisibleTo(this))
            focusOn(txt_KaruteNo);
        break;
    case 1:
        for (auto* f : txt_Free)
            if (f->isVisible() && f->isEnabled()) {
                focusOn(f);
                break;
            }
        break;
    case 2:
        for (auto* u : ocx_Free17to19)
            if (u->isVisibleTo(this) && u->isEnabled()) {
                focusOn(u);
                break;
            }
        break;
    case 6:
        focusOn(txt_Syokan);
        break;
    default:
        break;
    }
}

void CustEntryF1::prs_SetTabTitle()
{
    for (int t = 0; t < 7; ++t) {
        tab_Control->setTabText(t, pust_TabTitle[std::size_t(t)]);
        if (pust_TabTitle[std::size_t(t)].isEmpty())
            tab_Control->setTabVisible(t, false);
    }
}

void CustEntryF1::prf_SetContactKBN()
{
    // Definitions that cannot be read leave the list as it is.
    if (m_define->DBStatus() != 0)
        return;
    int defaultCd = 0;
    if (m_define->GetDEFINE(5) == 0)
        defaultCd = m_define->H_DEFAULT_CD();
    if (m_define->GetDETAIL_All(5) != 0)
        return;
    cmb_ContactKBN->clear();
    cmb_ContactKBN->setCurrentIndex(-1);
    for (int i = 1; i <= m_define->DetailCount(); ++i) {
        const int code = m_define->DetailNumber(i).toInt();
        cmb_ContactKBN->addItem(m_define->DetailName(i).toString(), code);
        if (code == defaultCd)
            cmb_ContactKBN->setCurrentIndex(cmb_ContactKBN->count() - 1);
    }
}

void CustEntryF1::prf_SetBuyTitle()
{
    // Each start begins with the marks as designed: no title, every box
    // open. Definitions that cannot be read leave them so.
    for (int i = 0; i < 16; ++i) {
        lbl_Buy[i]->setText(QString());
        lbl_Buy[i]->setProperty("Tag", QString());
        lbl_Buy[i]->setEnabled(true);
        chk_Buy[i]->setEnabled(true);
    }
    if (m_define->DBStatus() != 0)
        return;
    if (m_define->GetDETAIL_All(11) == 0) {
        for (int r = 1; r <= 16 && r <= m_define->DetailCount(); ++r) {
            const int code = m_define->DetailNumber(r).toInt();
            if (code > 16)
                break;
            if (code == 0)
                continue;
            lbl_Buy[code - 1]->setText(Common::LeftB(m_define->DetailName(r).toString().trimmed(), 4));
            lbl_Buy[code - 1]->setProperty("Tag", QString::number(code));
        }
    }
    for (int i = 0; i < 16; ++i) {
        const bool titled = !lbl_Buy[i]->property("Tag").toString().isEmpty() && !lbl_Buy[i]->text().isEmpty();
        lbl_Buy[i]->setEnabled(titled);
        chk_Buy[i]->setEnabled(titled);
    }
}

void CustEntryF1::prf_SetFreeTitle()
{
    // Each start begins with the items as designed: shown, without a title
    // or a kind. Definitions that cannot be read leave them so: an item
    // without a kind shows no value, takes no key and keeps its stored
    // value at the save.
    for (int i = 0; i < 16; ++i) {
        lbl_Free[i]->setProperty("Tag", QString());
        lbl_Free[i]->setText(QString());
        for (QWidget* w : {static_cast<QWidget*>(lbl_Free[i]), static_cast<QWidget*>(txt_Free[i]),
                           static_cast<QWidget*>(lbl_FreeNM[i])})
            w->setVisible(true);
        setFreeField(i, QString());
    }
    if (m_define->DBStatus() != 0)
        return;
    for (int i = 0; i < 16; ++i) {
        QString kind;
        QString title;
        if (m_define->GetDEFINE(i + 13) == 0 && m_define->H_ITEM_USE() == 1) {
            const int z = m_define->H_ZOKUSEI();
            if (z >= 1 && z <= 5)
                kind = QString::number(z);
            title = m_define->H_ITEM_NM().trimmed();
        }
        // The kind lives in the title's tag: an item without one is hidden
        // and never copied back.
        lbl_Free[i]->setProperty("Tag", kind);
        lbl_Free[i]->setText(title);
        const bool shown = !kind.isEmpty();
        lbl_Free[i]->setVisible(shown);
        txt_Free[i]->setVisible(shown);
        lbl_FreeNM[i]->setVisible(shown && (kind == QLatin1String("2") || kind == QLatin1String("3")));
        setFreeField(i, kind);
    }
}

// Each kind's field as wide and as long as what it shows: numbers to the
// right, a whole number of 13 digits with its separators, a signed one of 11
// digits, two decimals and its sign, a code of four digits, a date as the
// visit dates show one; without a kind, as designed.
void CustEntryF1::setFreeField(int index, const QString& kind)
{
    QLineEdit* f = txt_Free[std::size_t(index)];
    QRect box = f->geometry();
    box.setWidth(m_freeWidth);
    int length = 13;
    Qt::Alignment align = Qt::AlignLeft;
    if (kind == QLatin1String("1")) {
        align = Qt::AlignRight;
        length = 17;
    } else if (kind == QLatin1String("2")) {
        align = Qt::AlignRight;
    } else if (kind == QLatin1String("3")) {
        length = 4;
        box.setWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + Platform::TwipsToPixels(100));
    } else if (kind == QLatin1String("4")) {
        align = Qt::AlignRight;
        length = 16;
    } else if (kind == QLatin1String("5")) {
        box.setWidth(ocx_VisitDate[0]->width());
    }
    f->setGeometry(box);
    f->setAlignment(align | Qt::AlignVCenter);
    f->setMaxLength(length);
}

// The base page from the customer: a failure is shown here and the fields
// filled so far keep their values.
void CustEntryF1::prs_SetDisplayBase()
{
    guard(QStringLiteral("prs_SetDisplayBase"), [&] { displayBase(); }, ProcKind::Function);
}

void CustEntryF1::displayBase()
{
    probe(QStringLiteral("prs_SetDisplayBase"));
    auto& c = *m.puob_CustStore;
    txt_CustomNO->setText(c.CUSTOMER_NO());
    txt_KaruteNo->setText(c.KARUTE_NO());
    txt_KanaNM->setText(c.KANA_NM());
    txt_KanjiNM->setText(c.KANJI_NM());
    cmb_Sex->setCurrentIndex(c.SEX() - 1);
    txt_Birthday->setDateText(c.BIRTHDAY());
    txt_Birthday->setAge(c.BIRTHDAY().isEmpty() ? QString() : QString::number(c.Age()));
    prst_CustomNO = c.CUSTOMER_NO();
    txt_Tel[0]->setText(c.HOME_TEL());
    txt_Tel[1]->setText(c.PORTABLE_TEL());
    txt_Tel[2]->setText(c.CONTACT_TEL());
    for (int i = 0; i < cmb_ContactKBN->count(); ++i)
        if (cmb_ContactKBN->itemData(i).toInt() == c.CONTACT_KBN()) {
            cmb_ContactKBN->setCurrentIndex(i);
            break;
        }
    txt_Email->setText(c.E_MAIL());
    txt_ContactRemarks->setText(c.CONTACT_REMARKS());
    txt_ZipCD->setText(c.ZIP_CD());
    for (int i = 0; i < 3; ++i)
        txt_Address[i]->setText(c.ADDRESS(i + 1));
    ocx_TikuCD->setText(c.AREA_CD());
    lbl_TikuNM->setText(Common::IsNumeric(c.AREA_CD()) && m_define->GetDETAIL(33, c.AREA_CD()) == 0
                            ? m_define->D_DETAIL_NM()
                            : QString());
    if (c.FAMILY_KBN() == QLatin1String("2")) {
        cmb_FamilyKBN->setCurrentIndex(1);
        const QString cd = c.FAMILY_CD();
        ocx_FamilyCD->setText(cd == QLatin1String("0") ? QString() : cd);
        lbl_FamilyCD->setText(Common::IsNumeric(cd) && cd != QLatin1String("0") && m_define->GetDETAIL(8, cd) == 0
                                  ? m_define->D_DETAIL_NM()
                                  : QString());
        lbl_FamilyCD->setVisible(true);
        ocx_FamilyCD->setVisible(true);
        prdb_FamilyKey = c.FamilyKey().toDouble();
    } else {
        cmb_FamilyKBN->setCurrentIndex(0);
        lbl_FamilyCD->setText(QString());
        lbl_FamilyCD->setVisible(false);
        ocx_FamilyCD->setVisible(false);
    }
    cmb_DM->setCurrentIndex(c.DM_SEND_FLG());
    const bool fresh = m.pulg_SyoriKBN == kbn_Sinki;
    const QString first = c.FIRST_VISIT_DT(), newest = c.NEWEST_VISIT_DT();
    ocx_VisitDate[0]->setText(fresh && dateOf(first).isEmpty() ? today() : first);
    ocx_VisitDate[1]->setText(!dateOf(newest).isEmpty() ? newest : (fresh ? today() : QString()));
    for (int i = 0; i < 16; ++i)
        chk_Buy[i]->setCheckState(c.BUY_FLG(i + 1) ? Qt::Checked : Qt::Unchecked);
    txt_Remarks->setText(c.REMARKS());
    txt_Birthday->setAge_Visible(!birthdayText().isEmpty());
    prs_ContactVisible(telKeyCheck(txt_Tel[2]->text()));
    lbl_KanaNM->setText(txt_KanaNM->text());
    lbl_KanjiNM->setText(txt_KanjiNM->text().trimmed().isEmpty() ? QString() : txt_KanjiNM->text() + QStringLiteral("  様"));
}

void CustEntryF1::prs_SetDisplayFree1()
{
    auto& c = *m.puob_CustStore;
    for (int i = 0; i < 16; ++i) {
        const QString kind = lbl_Free[i]->property("Tag").toString();
        const QString v = c.FREE(i + 1).trimmed();
        QString text, name;
        if (kind == QLatin1String("1")) {
            text = Common::IsNumeric(v) ? grouped(v) : QStringLiteral("0");
        } else if (kind == QLatin1String("2")) {
            text = QStringLiteral("0");
            name = Common::IsNumeric(v) ? grouped(v) : QStringLiteral("0");
        } else if (kind == QLatin1String("3")) {
            if (Common::IsNumeric(v)) {
                text = Common::Format(v, QStringLiteral("0000"));
                if (m_define->GetDETAIL(i + 13, v) == 0)
                    name = m_define->D_DETAIL_NM();
            }
        } else if (kind == QLatin1String("4")) {
            if (Common::IsNumeric(v))
                text = Common::Format(v.toDouble() / 100.0, QStringLiteral("+#0.00;-#0.00;0"));
        } else if (kind == QLatin1String("5")) {
            const QDate d = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
            text = d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
        }
        txt_Free[i]->setText(text);
        lbl_FreeNM[i]->setText(name);
    }
}

void CustEntryF1::prs_SetDisplayFree2()
{
    auto& c = *m.puob_CustStore;
    for (int i = 1; i <= 16; ++i) {
        ocx_Free17to19[0]->setValue(i, c.FREE17(i) ? 1 : 0);
        ocx_Free17to19[1]->setValue(i, c.FREE18(i) ? 1 : 0);
        ocx_Free17to19[2]->setValue(i, c.FREE19(i) ? 1 : 0);
    }
}

void CustEntryF1::prs_SetDisplaySyokan()
{
    guard(QStringLiteral("prs_SetDisplaySyokan"), [&] {
        probe(QStringLiteral("prs_SetDisplaySyokan"));
        // A text past the bytes is shown cut to them, as the box takes it.
        const QString stored = m.puob_CustStore->SYOKAN();
        txt_Syokan->setPlainText(Common::LenB(stored) > kSyokanBytes ? Common::LeftB(stored, kSyokanBytes) : stored);
    }, ProcKind::Function);
}

// The notice on the base page that the customer has impressions: shown, or
// blinking when the settings say so, while the base page is open.
void CustEntryF1::prs_SyokanNotice()
{
    if (currentTab() != 0 || txt_Syokan->toPlainText().isEmpty()) {
        tmr_MsgBlink->stop();
        lbl_InputSyokan->setVisible(false);
        return;
    }
    if (m.puob_SysParm->SyokanBlink()) {
        if (!tmr_MsgBlink->isActive())
            tmr_MsgBlink->start();
    } else {
        tmr_MsgBlink->stop();
        lbl_InputSyokan->setVisible(true);
    }
}

void CustEntryF1::prs_ContactVisible(bool visible)
{
    lbl_Base[7]->setVisible(visible);
    lbl_Base[8]->setVisible(visible);
    cmb_ContactKBN->setVisible(visible);
    txt_ContactRemarks->setVisible(visible);
}

int CustEntryF1::currentTab() const { return tab_Control->currentIndex(); }

// The keys of the page shown: a failure is shown here, the keys already
// set keep their new state and the others their old one.
void CustEntryF1::prs_ToolbarChange()
{
    guard(QStringLiteral("prs_ToolbarChange"), [&] { toolbarChange(); }, ProcKind::Function);
}

void CustEntryF1::toolbarChange()
{
    probe(QStringLiteral("prs_ToolbarChange"));
    Platform::FuncKeyBar* bar = keyBar();
    const qint32 kind = m.pulg_SyoriKBN;
    CustEntryC3& parm = *m.puob_SysParm;
    auto set = [bar](int key, const QString& caption, bool enabled) {
        bar->setButtonCaption(key, caption);
        bar->setButtonEnabled(key, enabled);
    };
    switch (currentTab()) {
    case 0: {
        if (kind < 3) {
            bar->setButtonCaption(3, QStringLiteral("03 家族"));
            if (kind != 0)
                bar->setButtonEnabled(3, true);
        } else {
            bar->setButtonCaption(3, QStringLiteral("03 削除"));
        }
        bar->setButtonCaption(4, QStringLiteral("04 参照"));
        bar->setButtonCaption(5, QStringLiteral("05 累計"));
        bar->setButtonCaption(6, QStringLiteral("06 企画"));
        bar->setButtonCaption(8, QStringLiteral("08 一覧"));
        if (pust_Area == QLatin1String("1") && Common::IsNumeric(m.puob_CustStore->LYRA_KEY()) && m.publ_FacePicLinked)
            set(9, QStringLiteral("09 素顔"), true);
        else
            set(9, QString(), false);
        if (parm.Hochoki() && kind != kbn_Delete) {
            if (kind == kbn_Sansyo && m.puob_CustStore->HOCHO()->Count() == 0)
                set(9, QString(), false);
            else
                set(9, QStringLiteral("09 補聴器"), true);
        }
        if (parm.AddIn())
            set(10, QStringLiteral("10 ｱﾄﾞｲﾝ"), true);
        else if (parm.Syoukai())
            set(10, QStringLiteral("10 紹介者"), true);
        else
            set(10, QString(), false);
        if (kind == kbn_Sansyo) {
            bar->setButtonEnabled(1, false);
            bar->setButtonEnabled(4, false);
            bar->setButtonCaption(12, QStringLiteral("12 終了"));
        } else if (kind == kbn_Delete) {
            bar->setButtonEnabled(1, false);
            bar->setButtonEnabled(4, false);
            bar->setButtonEnabled(3, true);
            bar->setButtonEnabled(10, false);
        }
        bar->setButtonEnabled(5, true);
        bar->setButtonEnabled(6, true);
        bar->setButtonEnabled(8, pulg_YobiMoto == emGaitou1run || puin_KakusyuShiryo != 0);
        if (parm.Syoukai())
            set(7, QStringLiteral("07 家族･紹介"), kind != kbn_Sinki);
        else
            set(7, QString(), false);
        break;
    }
    case 1:
    case 2:
        for (int k : {3, 5, 6, 8, 9})
            bar->setButtonCaption(k, QString());
        bar->setButtonCaption(4, QStringLiteral("04 参照"));
        if (kind == kbn_Sansyo || kind == kbn_Delete) {
            bar->setButtonEnabled(1, false);
            bar->setButtonEnabled(4, false);
        } else {
            bar->setButtonEnabled(1, true);
        }
        for (int k : {5, 6, 8, 9})
            bar->setButtonEnabled(k, false);
        set(10, QString(), false);
        break;
    case 6:
        for (int k : {3, 4, 5, 6, 8, 9})
            bar->setButtonCaption(k, QString());
        bar->setButtonEnabled(1, !(kind == kbn_Sansyo || kind == kbn_Delete));
        for (int k : {5, 6, 8, 9})
            bar->setButtonEnabled(k, false);
        set(10, QString(), false);
        break;
    default:
        break;
    }
    bar->setButtonEnabled(2, m.pust_PrtBtn == QLatin1String("1"));
}

// ---- fields -------------------------------------------------------------------

QString CustEntryF1::birthdayText() const
{
    if (digitsOf(txt_Birthday->dateBox()->Text()).isEmpty() || !txt_Birthday->CheckDate())
        return {};
    const QDate d = txt_Birthday->dt_Date();
    return d.isValid() && d > QDate(1899, 12, 30) ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

bool CustEntryF1::telKeyCheck(const QString& tel)
{
    const QString last = tel.trimmed().right(4);
    return last.size() == 4 && isDigits(last);
}

void CustEntryF1::gotFocus(QWidget* field)
{
    if (field == txt_ZipCD || field == ocx_TikuCD || field == ocx_FamilyCD ||
        std::find(txt_Address.begin(), txt_Address.end(), field) != txt_Address.end())
        enableKey(4, true);
    for (int i = 0; i < 16; ++i)
        if (field == txt_Free[i] && lbl_Free[i]->property("Tag").toString() == QLatin1String("3"))
            enableKey(4, true);
    if (std::find(ocx_Free17to19.begin(), ocx_Free17to19.end(), field) != ocx_Free17to19.end())
        keyBar()->setButtonCaption(2, QStringLiteral("02 以下略"));
    if (field == txt_KanaNM)
        m_kanaCheck = true;
    if (field == cmb_FamilyKBN)
        enableKey(1, false);
    if (field == ocx_FamilyCD)
        m_familyCdShown = ocx_FamilyCD->text();
    const auto buy = std::find(chk_Buy.begin(), chk_Buy.end(), field);
    if (buy != chk_Buy.end()) {
        (*buy)->setStyleSheet(QStringLiteral("background: #FFBA75;"));
        keyBar()->setButtonCaption(2, QStringLiteral("02 以下略"));
        if (prst_Key9Caption != QStringLiteral("09 一括消去")) {
            prst_Key9Caption = keyBar()->ButtonCaption(9);
            prbo_Key9Enabled = keyBar()->ButtonEnabled(9);
        }
        keyBar()->setButtonCaption(9, QStringLiteral("09 一括消去"));
        keyBar()->setButtonEnabled(9, true);
    }
    // The names, the numbers and texts of the base record, the address
    // block (the zip code's whole mask) and the free items take what is
    // typed in place of their value, however they are entered.
    auto* box = qobject_cast<QLineEdit*>(field);
    const auto among = [box](const auto& fields) {
        return std::find(fields.begin(), fields.end(), box) != fields.end();
    };
    if (box && (box == txt_KanjiNM || box == txt_KanaNM || box == txt_CustomNO || box == txt_ContactRemarks ||
                box == txt_Email || box == txt_KaruteNo || box == txt_Remarks || box == txt_ZipCD ||
                among(txt_Tel) || among(txt_Address) || among(txt_Free)))
        Platform::SelectOnEntry(box);
}

void CustEntryF1::lostFocus(QWidget* field)
{
    if (field == txt_ZipCD || field == ocx_TikuCD || field == ocx_FamilyCD ||
        std::find(txt_Address.begin(), txt_Address.end(), field) != txt_Address.end())
        enableKey(4, false);
    for (int i = 0; i < 16; ++i) {
        if (field != txt_Free[i])
            continue;
        if (lbl_Free[i]->property("Tag").toString() == QLatin1String("3"))
            enableKey(4, false);
        if (!m_unloaded && isVisible())
            freeTake(i, false);
    }
    if (field == cmb_FamilyKBN) {
        showFamilyCode(cmb_FamilyKBN->currentIndex() == 1);
        if (m.pulg_SyoriKBN < kbn_Sansyo)
            enableKey(1, true);
    }
    if (field == txt_CustomNO && fra_CustomNO->isEnabled() && isDigits(txt_CustomNO->text()))
        txt_CustomNO->setText(Common::Format(txt_CustomNO->text(), QStringLiteral("000000000000")));
    if (field == txt_KanaNM && !m_unloaded && isVisible())
        kanaLostFocus();
    if (field == txt_KanjiNM)
        showNameLabels();
    if (field == ocx_TikuCD)
        tikuLostFocus();
    if (field == ocx_FamilyCD)
        familyCdLostFocus();
    const auto buy = std::find(chk_Buy.begin(), chk_Buy.end(), field);
    if (buy != chk_Buy.end()) {
        (*buy)->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
        keyBar()->setButtonCaption(2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
        keyBar()->setButtonCaption(9, prst_Key9Caption);
        keyBar()->setButtonEnabled(9, prbo_Key9Enabled);
        prst_Key9Caption.clear();
    }
    if (std::find(ocx_Free17to19.begin(), ocx_Free17to19.end(), field) != ocx_Free17to19.end())
        keyBar()->setButtonCaption(2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    if (field == ocx_VisitDate[1] && !ocx_VisitDate[1]->Text().trimmed().isEmpty() &&
        ocx_VisitDate[1]->DateCHK(ocx_VisitDate[1]->Text()))
        prf_NewestSave();
    if (field == txt_Syokan)
        InputFieldCtl::CutTextByte(txt_Syokan, kSyokanBytes);
}

// A conversion taken in the kanji name: its reading goes to the end of the
// kana name in half-width katakana, as far as the kana name takes it.
void CustEntryF1::kanjiConverted()
{
    const QString reading = puob_CustEntryC2->ResultRead();
    if (reading.isEmpty() || !txt_KanaNM->isEnabled())
        return;
    txt_KanaNM->end(false);
    if (auto* gate = InputFieldCtl::TextGate::Of(txt_KanaNM))
        gate->offer(Common::ToNarrow(Common::ToKatakana(reading)), InputFieldCtl::PasteRule::asTyped);
}

// The impressions hold at most 8000 bytes: a typed key past them is refused
// with a beep (syokanKey). The whole text counts, a selection the key would
// replace included. Enter is no such key: it always makes its new line
// (syokanEnter). What arrives otherwise (a paste, an input-method commit)
// comes through the field's gate as typed keys, cut where typing stops; a
// text the screen shows is cut there (prs_SetDisplaySyokan).
bool CustEntryF1::syokanKey(const QString& text)
{
    if (text.isEmpty())
        return true;
    const QChar first = text.at(0);
    // Backspace, Esc and the other control keys put nothing into the text;
    // Tab does.
    if (first.unicode() < 32 && first != QLatin1Char('\t'))
        return true;
    // A character takes at most two bytes: a text far from the limit is not
    // measured.
    if (2 * (txt_Syokan->document()->characterCount() + text.size()) <= kSyokanBytes)
        return true;
    const int bytes = Common::LenB(txt_Syokan->toPlainText()) + Common::LenB(text);
    if (bytes <= kSyokanBytes)
        return true;
    Platform::Beep();
    return false;
}

// Enter in the impressions: the text is trimmed and cut to its bytes, then
// the new line goes where the Enter was typed, even in a full text. The one
// line break that may stand past the bytes then is cut by leaving the box
// or by the save.
void CustEntryF1::syokanEnter()
{
    if (txt_Syokan->isReadOnly())
        return;
    InputFieldCtl::CutTextByte(txt_Syokan, kSyokanBytes);
    QTextCursor caret = txt_Syokan->textCursor();
    caret.insertBlock();
    txt_Syokan->setTextCursor(caret);
    txt_Syokan->ensureCursorVisible();
}

void CustEntryF1::cleanBlanks()
{
    for (int round = 0; round < 31; ++round) {
        QString kana = txt_KanaNM->text(), kanji = txt_KanjiNM->text();
        if (!kana.contains(QLatin1String("  ")) && !kanji.contains(QStringLiteral("　　")))
            break;
        txt_KanaNM->setText(kana.replace(QStringLiteral("  "), QStringLiteral(" ")));
        txt_KanjiNM->setText(kanji.replace(QStringLiteral("　　"), QStringLiteral("　")));
    }
}

void CustEntryF1::LenByte(const QVariant& text, qint16& length) const
{
    // The kana name and the other short fields measured here stay far
    // below the 16-bit limit; a longer text reports the limit.
    length = qint16(std::min(Common::LenB(text.toString()), 32767));
}

// The kana name holds a character of two bytes (kana names are half-width).
bool CustEntryF1::kanaHasDoubleByte() const
{
    qint16 bytes = 0;
    LenByte(txt_KanaNM->text(), bytes);
    return bytes != txt_KanaNM->text().toUcs4().size();
}

// The names over the tabs, as the fields now hold them: the clean-up of
// blanks and the readings of the kanji conversions change both.
void CustEntryF1::showNameLabels()
{
    lbl_KanaNM->setText(txt_KanaNM->text());
    lbl_KanjiNM->setText(txt_KanjiNM->text().trimmed().isEmpty() ? QString()
                                                                  : txt_KanjiNM->text() + QStringLiteral("  様"));
}

void CustEntryF1::kanaLostFocus()
{
    txt_KanaNM->setText(Common::ToNarrow(txt_KanaNM->text()));
    if (kanaHasDoubleByte()) {
        msg(QStringLiteral("31009"));
        focusOn(txt_KanaNM);
        return;
    }
    cleanBlanks();
    showNameLabels();
    if (m.pulg_SyoriKBN != kbn_Sinki && m.pulg_SyoriKBN != kbn_Sairai)
        return;
    if (!m_kanaCheck)
        return;
    if (txt_KanaNM->text().isEmpty()) {
        msg(QStringLiteral("20033"));
        focusOn(txt_KanaNM);
    } else if (!txt_KanaNM->text().contains(QLatin1Char(' '))) {
        msg(QStringLiteral("21016"));
        focusOn(txt_KanaNM);
    }
}

void CustEntryF1::birthdayEnter()
{
    const QString date = birthdayText();
    if (!date.isEmpty()) {
        txt_Birthday->setAge_Visible(true);
        auto& c = *m.puob_CustStore;
        if (m.puob_SysParm->ManageCustNo() == 3 && date != c.BIRTHDAY()) {
            c.setCUSTOMER_NO(puf_GetCustomNo(date, cmb_Sex->currentIndex() >= 0 ? cmb_Sex->currentData().toInt() : 0));
            txt_CustomNO->setText(c.CUSTOMER_NO());
            c.setBIRTHDAY(date);
        }
        nextControl();
        return;
    }
    if (!txt_Birthday->CheckDate()) {
        msg(QStringLiteral("21001"), 0, m.pust_FormTitle);
        txt_Birthday->setAge_Visible(false);
        return;
    }
    txt_Birthday->setAge_Visible(false);
    nextControl();
}

// A customer number made from the birthday and the sex; empty (and the
// clerk told) when none can be made.
QString CustEntryF1::puf_GetCustomNo(const QString& birthday, qint32 sex)
{
    const auto date = Common::ParseDateText(birthday);
    if (m_unique->MakeCustNo(m.pust_StoreCD, 1, date ? *date : QDate(), sex) != 0) {
        msg(QStringLiteral("20030"));
        return {};
    }
    return m_unique->CustomerNo().left(12);
}

// The free item named by the settings keeps the newest visit date that a
// changed one replaces (the earlier of the two when the new one is older).
void CustEntryF1::prf_NewestSave()
{
    CustEntryC3& parm = *m.puob_SysParm;
    if (!parm.NewestSave())
        return;
    const QString typed = dateOf(ocx_VisitDate[1]->Text());
    const QString stored = dateOf(m.puob_CustStore->NEWEST_VISIT_DT());
    if (typed.isEmpty() || stored.isEmpty() || typed == stored)
        return;
    const std::size_t n = std::size_t(parm.NewestFreeNo() - 1);
    if (lbl_Free[n]->property("Tag").toString() != QLatin1String("5"))
        return;
    txt_Free[n]->setText(typed < stored ? typed : stored);
}

// Key 02: the form captured into its picture box and printed from there,
// on a landscape page.
void CustEntryF1::prs_HardCopy()
{
    CustEntryH6::HardCopyPrinter printer;
    printer.Setup.Orientation = 2;
    printer.Title = windowTitle();
    Picture1->setPixmap(CustEntryH6::pus_CaptureForm(this));
    CustEntryH6::pus_PrintHardCopy(printer, Picture1->pixmap());
    printer.EndDoc();
}

void CustEntryF1::telEnter(int index)
{
    bool hasKey = false;
    if (!txt_Tel[std::size_t(index)]->text().isEmpty()) {
        hasKey = telKeyCheck(txt_Tel[std::size_t(index)]->text());
        if (!hasKey && index == 0) {
            msg(QStringLiteral("21002"));
            return;
        }
    }
    if (index == 2)
        prs_ContactVisible(hasKey);
    nextControl();
}

void CustEntryF1::zipEnter()
{
    const QString digits = digitsOf(txt_ZipCD->text());
    if ((digits.size() == 7 || digits.size() == 3) && txt_Address[0]->text().isEmpty() &&
        txt_Address[1]->text().isEmpty())
        guard(QStringLiteral("prs_SerachAddress"), [&] { prs_SerachAddress(digits); }, ProcKind::Function);
    nextControl();
}

void CustEntryF1::prs_SerachAddress(const QString& zip)
{
    probe(QStringLiteral("prs_SerachAddress"));
    if (m_postal->GetAddressName(zip, 1).isEmpty())
        return;
    fillAddress();
}

// The address the postal component holds now, on the block: its three
// parts spread over the lines by the lengths the component gives them.
void CustEntryF1::fillAddress()
{
    for (auto* a : txt_Address)
        a->clear();
    txt_ZipCD->setText(Common::Format(digitsOf(m_postal->YubinNo()), QStringLiteral("!&&&-&&&&")));
    ocx_TikuCD->setText(m_postal->AreaCD());
    tikuLostFocus();
    txt_Address[0]->setText(m_postal->Address(1));
    std::size_t line = 0;
    if (txt_Address[0]->maxLength() >= m_postal->AddressLen(1) + m_postal->AddressLen(2)) {
        txt_Address[0]->setText(txt_Address[0]->text() + m_postal->Address(2));
    } else {
        txt_Address[1]->setText(m_postal->Address(2));
        line = 1;
    }
    QLineEdit* current = txt_Address[line];
    if (current->maxLength() >= current->text().size() + m_postal->AddressLen(3))
        current->setText(current->text() + m_postal->Address(3));
    else
        txt_Address[line + 1]->setText(m_postal->Address(3));
}

void CustEntryF1::tikuLostFocus()
{
    const QString code = ocx_TikuCD->text().trimmed();
    if (Common::IsNumeric(code)) {
        if (m_define->GetDETAIL(33, code) == 0) {
            lbl_TikuNM->setText(m_define->D_DETAIL_NM());
        } else {
            ocx_TikuCD->setText(Common::Format(code, QStringLiteral("0000")));
            lbl_TikuNM->setText(QString());
        }
    } else if (code.isEmpty()) {
        lbl_TikuNM->setText(QString());
    }
}

// A typed date of a date item as "yyyy/mm/dd": digits alone get their
// separators first (yyyymmdd, or yymmdd). Empty when it is no date.
QString CustEntryF1::freeDate(const QString& typed)
{
    QString t = typed.trimmed();
    if (!t.contains(QLatin1Char('/')))
        t = Common::Format(t, QStringLiteral("00/00/00"));
    if (!Common::IsDate(t))
        return {};
    const auto d = Common::ParseDateText(t);
    return d ? Common::Format(*d, QStringLiteral("yyyy/mm/dd")) : QString();
}

// A signed-number item shows its value with two decimals and its sign;
// what is no number is dropped.
QString CustEntryF1::freeSigned(const QString& typed)
{
    return Common::IsNumeric(typed) ? Common::Format(typed, QStringLiteral("+#0.00;-#0.00;0")) : QString();
}

// A number typed into a running-total item is added to the total; the
// field goes back to 0 whatever was typed.
void CustEntryF1::freeAddToTotal(int index)
{
    QLineEdit* f = txt_Free[std::size_t(index)];
    QLabel* total = lbl_FreeNM[std::size_t(index)];
    const QString t = ungrouped(f->text());
    if (Common::IsNumeric(t)) {
        const qint64 sum = qint64(ungrouped(total->text()).toDouble()) + qint64(t.toDouble());
        total->setText(grouped(QString::number(sum)));
    }
    f->setText(QStringLiteral("0"));
}

// What a free item takes by its kind when the clerk leaves it, by Enter
// (entered) or any other way. False when the item refuses its text: the text
// is selected for correction and the focus stays.
bool CustEntryF1::freeTake(int index, bool entered)
{
    const std::size_t i = std::size_t(index);
    QLineEdit* f = txt_Free[i];
    QLabel* name = lbl_FreeNM[i];
    const QString kind = lbl_Free[i]->property("Tag").toString();
    const QString t = ungrouped(f->text());
    if (kind == QLatin1String("1")) {
        f->setText(grouped(t));
    } else if (kind == QLatin1String("2")) {
        if (freeTotalFits(index)) {
            freeAddToTotal(index);
        } else if (!entered && prbo_Loading) {
            f->setText(QStringLiteral("0"));  // a key is at work: the number is dropped
        } else {
            // A total past its column is corrected here.
            msg(QStringLiteral("10002"));
            f->selectAll();
            if (!entered)
                focusOn(f);
            return false;
        }
    } else if (kind == QLatin1String("3")) {
        if (!Common::IsNumeric(t)) {
            name->clear();
        } else if (m_define->GetDETAIL(index + 13, t) == 0) {
            name->setText(m_define->D_DETAIL_NM());
            f->setText(Common::Format(t, QStringLiteral("0000")));
        } else if (entered) {
            // A code the item's list does not hold is corrected here.
            msg(QStringLiteral("11003"));
            name->clear();
            f->selectAll();
            return false;
        } else {
            // Kept, without a name; while a key works the field is emptied.
            name->clear();
            f->setText(prbo_Loading ? QString() : Common::Format(t, QStringLiteral("0000")));
        }
    } else if (kind == QLatin1String("4")) {
        f->setText(freeSigned(t));
    } else if (kind == QLatin1String("5") && !t.trimmed().isEmpty()) {
        const QString d = freeDate(t);
        if (!d.isEmpty()) {
            f->setText(d);
        } else if (!entered && prbo_Loading) {
            f->clear();  // a key is at work: the date is dropped
        } else {
            msg(QStringLiteral("21001"));
            f->selectAll();
            if (!entered)
                focusOn(f);
            return false;
        }
    }
    return true;
}

// The text a line edit would hold with `text` typed at its cursor (over
// its selection).
static QString afterTyping(const QLineEdit* e, const QString& text)
{
    QString t = e->text();
    if (e->hasSelectedText())
        return t.replace(e->selectionStart(), e->selectionLength(), text);
    return t.insert(e->cursorPosition(), text);
}

// Characters a field takes: false refuses the key.
bool CustEntryF1::filterChar(QWidget* w, const QString& text)
{
    // The impressions weigh a Tab too.
    if (w == txt_Syokan)
        return syokanKey(text);
    if (text.isEmpty() || text.at(0).unicode() < 32)
        return true;
    const QChar ch = text.at(0);
    const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (w == txt_CustomNO)
        return digit;
    if (std::find(txt_Tel.begin(), txt_Tel.end(), w) != txt_Tel.end())
        return digit || ch == QLatin1Char('-');
    if (w == ocx_TikuCD || w == ocx_FamilyCD)
        return digit;
    for (int i = 0; i < 16; ++i) {
        if (w != txt_Free[std::size_t(i)])
            continue;
        const QString kind = lbl_Free[std::size_t(i)]->property("Tag").toString();
        const QString after = afterTyping(txt_Free[std::size_t(i)], text);
        if (kind == QLatin1String("1"))
            return digit && freeFits(kind, after);
        if (kind == QLatin1String("3"))
            return digit;
        if (kind == QLatin1String("2"))
            return (digit || ch == QLatin1Char('-')) && freeFits(kind, after);
        if (kind == QLatin1String("4"))
            return (digit || ch == QLatin1Char('+') || ch == QLatin1Char('-') || ch == QLatin1Char('.')) &&
                   freeFits(kind, after);
        if (kind == QLatin1String("5"))
            return digit || ch == QLatin1Char('/');
        return false;
    }
    // The byte limit counts the whole text, a selection the key would
    // replace included.
    if (w == txt_Address[2] || w == txt_ContactRemarks || w == txt_Remarks) {
        auto* e = static_cast<QLineEdit*>(w);
        return Common::LenB(e->text()) + Common::LenB(text) <= e->maxLength() * (w == txt_Address[2] ? 2 : 1);
    }
    return true;
}

namespace {
constexpr double kFreeLargest = 9999999999999.0;  // a free item's column: 13 digits
}

// Whether a whole-number (kind 1) or signed (kind 4, stored times 100)
// free item's text fits the item's column, numeric(13,0), as it will be
// stored; for a running total (kind 2), whether the number to add does.
// A text that is no number yet (a sign alone) fits.
bool CustEntryF1::freeFits(const QString& kind, const QString& text)
{
    const QString t = ungrouped(text);
    if (!Common::IsNumeric(t))
        return true;
    if (kind == QLatin1String("2"))
        return digitsOf(t).size() <= 13;
    if (kind == QLatin1String("1")) {
        for (QChar c : t)
            if (!c.isDigit())
                return false;
        return digitsOf(t).size() <= 13;
    }
    if (kind == QLatin1String("4"))
        return std::abs(std::round(t.toDouble() * 100)) <= kFreeLargest;
    return true;
}

// Whether a running total (kind 2) with the number in its field added
// still fits the item's column, either sign.
bool CustEntryF1::freeTotalFits(int index) const
{
    const QString total = ungrouped(lbl_FreeNM[std::size_t(index)]->text());
    const QString t = ungrouped(txt_Free[std::size_t(index)]->text());
    double sum = Common::IsNumeric(total) ? total.toDouble() : 0.0;
    if (Common::IsNumeric(t))
        sum += t.toDouble();
    return std::abs(sum) <= kFreeLargest;
}

// Before a save: a free item holding what its kind cannot store stops the
// save at that item with its message, so that no stored value is lost.
bool CustEntryF1::freeItemRefused()
{
    for (int i = 0; i < 16; ++i) {
        QLineEdit* f = txt_Free[std::size_t(i)];
        const QString kind = lbl_Free[std::size_t(i)]->property("Tag").toString();
        const QString t = f->text().trimmed();
        QString code;
        if (kind == QLatin1String("5") && !t.isEmpty() && freeDate(t).isEmpty())
            code = QStringLiteral("21001");
        else if ((kind == QLatin1String("1") || kind == QLatin1String("4")) && !freeFits(kind, t))
            code = QStringLiteral("10002");
        else if (kind == QLatin1String("2") && !freeTotalFits(i))
            code = QStringLiteral("10002");
        if (code.isEmpty())
            continue;
        if (currentTab() != 1) {
            tab_Control->setCurrentIndex(1);
            showTab(1);
            prs_ToolbarChange();
            prs_SyokanNotice();
        }
        msg(code);
        focusOn(f);
        f->selectAll();
        return true;
    }
    return false;
}

// Before a save: a birth date or a visit date that its box refuses, left
// there by a click away or met by a save that does not check the base page
// (a history screen closing with "save"), stops the save at that box with
// its message, so that the customer is not saved without the date.
bool CustEntryF1::baseDateRefused()
{
    InputFieldCtl::InputFieldU3* visit = nullptr;
    for (InputFieldCtl::InputFieldU3* d : ocx_VisitDate)
        if (!visit && !d->Text().trimmed().isEmpty() && !d->DateCHK(d->Text()))
            visit = d;
    const bool birthday = birthdayText().isEmpty() && !txt_Birthday->CheckDate();
    if (!birthday && !visit)
        return false;
    if (currentTab() != 0) {
        tab_Control->setCurrentIndex(0);
        showTab(0);
        prs_ToolbarChange();
        prs_SyokanNotice();
    }
    if (birthday) {
        msg(QStringLiteral("21001"));
        focusOn(txt_Birthday);
        txt_Birthday->TextHanten();
    } else {
        msg(QStringLiteral("11009"));
        focusOn(visit);
        visit->TextHanten();
    }
    return true;
}

// Enter in a field: true when the key is used up here.
bool CustEntryF1::onEnter(QWidget* w)
{
    if (w == txt_CustomNO) {
        if (isDigits(txt_CustomNO->text()))
            txt_CustomNO->setText(Common::Format(txt_CustomNO->text(), QStringLiteral("000000000000")));
        nextControl();
    } else if (w == txt_KanjiNM) {
        txt_KanjiNM->setText(Common::ToWide(txt_KanjiNM->text()));
        nextControl();
    } else if (w == cmb_FamilyKBN) {
        showFamilyCode(cmb_FamilyKBN->currentIndex() == 1);
        nextControl();
    } else if (w == txt_KanaNM) {
        if (m.pulg_SyoriKBN == kbn_Sinki && !txt_KanaNM->text().trimmed().isEmpty() && duplicateNameLookUp())
            return true;
        if (!kanaHasDoubleByte()) {
            cleanBlanks();
            nextControl();
        } else {
            msg(QStringLiteral("31009"));
            focusOn(txt_KanaNM);
        }
    } else if (w == txt_Tel[0] || w == txt_Tel[1] || w == txt_Tel[2]) {
        telEnter(int(std::find(txt_Tel.begin(), txt_Tel.end(), w) - txt_Tel.begin()));
    } else if (w == txt_ZipCD) {
        zipEnter();
    } else if (w == txt_Address[0] || w == txt_Address[1]) {
        auto* e = static_cast<QLineEdit*>(w);
        e->setText(Common::ToWide(e->text()));
        nextControl();
    } else if (w == txt_Syokan) {
        syokanEnter();
    } else {
        for (int i = 0; i < 16; ++i)
            if (w == txt_Free[std::size_t(i)]) {
                if (freeTake(i, true))
                    nextControl();
                return true;
            }
        nextControl();
    }
    return true;
}

bool CustEntryF1::eventFilter(QObject* watched, QEvent* event)
{
    // The tab change alone moves the tabs: a click leaves them where the
    // change puts them (back on the base page when its check fails, on the
    // page shown when a history opens), as the arrow keys do.
    if (watched == tab_Control && event->type() == QEvent::MouseButtonPress) {
        auto* click = static_cast<QMouseEvent*>(event);
        const int tab = tab_Control->tabAt(click->position().toPoint());
        if (click->button() == Qt::LeftButton && tab_Control->isEnabled())
            guard(QStringLiteral("tab_Control_Click"), [&] { tabClicked(tab); });
        return true;
    }
    // The second press of a double click is no second tab change (the
    // wheel turns no tab of any strip).
    if (watched == tab_Control && event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto label = std::find(lbl_Buy.begin(), lbl_Buy.end(), watched);
        if (label != lbl_Buy.end()) {
            guard(QStringLiteral("lbl_Buy_Click"), [&] { prs_BuyLabelClick(int(label - lbl_Buy.begin())); });
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return Platform::Screen::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    bool eaten = false;
    if (ke->key() == Qt::Key_PageUp || ke->key() == Qt::Key_PageDown) {
        guard(QStringLiteral("Form_KeyDown"), [&] {
            eaten = true;
            if (currentTab() == 0 && w != tab_Control) {
                if (!prf_InputCheck())
                    tab_Control->setFocus(Qt::OtherFocusReason);
            } else if (currentTab() == 1 && w != tab_Control) {
                if (prf_FreeItemCheck() == 0)
                    tab_Control->setFocus(Qt::OtherFocusReason);
            } else {
                tab_Control->setFocus(Qt::OtherFocusReason);
            }
        });
        return true;
    }
    // The other keys of a choice item's boxes are the item's own.
    if (w && qobject_cast<CustEntryU1*>(w->parentWidget()))
        return Platform::Screen::eventFilter(watched, event);
    if (w == tab_Control) {
        if (ke->key() == Qt::Key_Left || ke->key() == Qt::Key_Right) {
            const int step = ke->key() == Qt::Key_Right ? 1 : -1;
            for (int t = currentTab() + step; t >= 0 && t < 7; t += step)
                if (tab_Control->isTabVisible(t) && tab_Control->isEnabled()) {
                    guard(QStringLiteral("tab_Control_Click"), [&] { tabClicked(t); });
                    break;
                }
            return true;
        }
        // Enter on the tabs leads on as the Tab key does.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            guard(QStringLiteral("tab_Control_KeyPress"), [&] { focusNextChild(); });
            return true;
        }
        return Platform::Screen::eventFilter(watched, event);
    }
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        guard(w->objectName() + QStringLiteral("_KeyPress"), [&] { eaten = onEnter(w); });
        return eaten;
    }
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return Platform::Screen::eventFilter(watched, event);
    guard(w->objectName() + QStringLiteral("_KeyPress"), [&] { eaten = !filterChar(w, ke->text()); });
    return eaten || Platform::Screen::eventFilter(watched, event);
}

// ---- family ----------------------------------------------------------------------

// The relation code and its name follow the family kind; a code hidden
// keeps what it holds (the save writes none for a representative).
void CustEntryF1::showFamilyCode(bool shown)
{
    ocx_FamilyCD->setVisible(shown);
    lbl_FamilyCD->setVisible(shown);
}

// The kana surname: the kana name up to its first blank.
QString CustEntryF1::kanaSurname() const { return txt_KanaNM->text().trimmed().section(QLatin1Char(' '), 0, 0); }

// The family kind chosen. A customer who joins a family chooses his
// representative through the family object; a stored family member made a
// representative is split from his family at once. Nothing reaches the
// database before the save.
void CustEntryF1::prs_FamilyKbnClick(int index)
{
    if (prbo_Loading)
        return;
    auto& c = *m.puob_CustStore;
    const QString phone4 = txt_Tel[0]->text().right(4);
    // The area code is handed over only when it is a number.
    const QString area = ocx_TikuCD->text().trimmed();
    const auto giveArea = [&area](qint16& to) {
        if (Common::IsNumeric(area))
            to = Common::CInt(area);
    };
    if (index == 1) {
        // What the database holds decides, not the customer as it was
        // read: a representative who has gained members since cannot
        // become a member.
        try {
            const auto stored = CustEntryRecords::StoredFamilyKind(*m_cn, c.UniqueKey());
            if (stored && stored->kbn == QLatin1String("1") && stored->cnt > 0) {
                msg(QStringLiteral("20027"));
                cmb_FamilyKBN->setCurrentIndex(0);
                return;
            }
        } catch (const Platform::ComError& e) {
            Runtime::ReportDbError(QStringLiteral("11001"),
                                   Runtime::DbErrorSource(objectName(), QStringLiteral("cmb_FamilyKBN_Click")),
                                   m_cn->errors(), e, 0, m.puob_Message);
            cmb_FamilyKBN->setCurrentIndex(0);
            focusOn(cmb_FamilyKBN);
            return;
        }
        if (c.FAMILY_KBN() != QLatin1String("1"))
            return;
        // The surnames: the kana name up to its half-width blank (a name
        // without one has none), the kanji name up to its full-width blank
        // (the whole name without one).
        const QString kana = txt_KanaNM->text();
        const QString kanaSei = kana.contains(QLatin1Char(' ')) ? kana.section(QLatin1Char(' '), 0, 0) : QString();
        const QString kanji = txt_KanjiNM->text();
        const QString kanjiSei = kanji.section(QChar(0x3000), 0, 0);
        if (m_family) {
            CustFamily& family = *m_family;
            family.Reset();
            family.StoreCD = c.STORE_CD();
            family.StoreName = m.pust_StoreName;
            family.OwnKey = c.UniqueKey().toDouble();
            family.KanaSei = kanaSei;
            family.KanjiSei = kanjiSei;
            giveArea(family.AreaCD);
            family.TelKey = phone4;
        }
        if (prfm_FeldsparC1) {
            Outside::FeldsparC1& list = *prfm_FeldsparC1;
            list.DBCon = m_cn;
            list.UniqueKey = c.UNIQUE_KEY();
            list.KanaName = kanaSei;
        }
        if (!kanji.isEmpty() && !kanji.contains(QChar(0x3000))) {
            Platform::MessageService::Current().MsgBox(
                QStringLiteral("漢字の性と名の間に空白がありません。空白1文字は必須です。"), Platform::vbOKOnly, kTitle);
            cmb_FamilyKBN->setCurrentIndex(0);
            showFamilyCode(false);
            return;
        }
        if (prfm_FeldsparC1) {
            Outside::FeldsparC1& list = *prfm_FeldsparC1;
            list.KanjiName = kanjiSei;
            list.TelKey = phone4;
            giveArea(list.AreaCD);
            list.StoreCD = c.STORE_CD();
        }
        if (!m_family)
            return;
        m_family->DBCon = m_cn;
        if (m_family->SelectFamily() == 0) {
            // The relation code comes next.
            showFamilyCode(true);
            nextControl();
        } else {
            cmb_FamilyKBN->setCurrentIndex(0);
            focusOn(cmb_FamilyKBN);
        }
        return;
    }
    // A stored family member made a representative: his own family.
    if (c.FAMILY_KBN() != QLatin1String("2"))
        return;
    if (prfm_FeldsparC1) {
        Outside::FeldsparC1& list = *prfm_FeldsparC1;
        list.UniqueKey = c.UNIQUE_KEY();
        list.KanaName = txt_KanaNM->text();
        list.KanjiName = txt_KanjiNM->text();
        list.TelKey = phone4;
        giveArea(list.AreaCD);
        list.StoreCD = c.STORE_CD();
        list.DBCon = m_cn;
        list.SplitFamily();
    }
    c.setFAMILY_KBN(QStringLiteral("1"));
    c.setFamilyKey(c.UniqueKey());
    showFamilyCode(false);
}

// Key 09 on the purchase marks: every ticked mark is cleared (a grayed one
// stays grayed).
void CustEntryF1::prs_ClearBuy()
{
    for (auto* c : chk_Buy)
        if (c->checkState() == Qt::Checked)
            c->setCheckState(Qt::Unchecked);
}

// A click on a purchase title gives its box the focus and marks or clears
// it (a grayed box stays grayed); a disabled box is left as it is.
void CustEntryF1::prs_BuyLabelClick(int index)
{
    QCheckBox* box = chk_Buy[std::size_t(index)];
    if (!box->isEnabled())
        return;
    // The box takes the focus first: a field that refuses to be left keeps
    // the clerk, and the click marks nothing.
    focusOn(box);
    if (box->window()->focusWidget() != box)
        return;
    if (box->checkState() == Qt::Unchecked)
        box->setCheckState(Qt::Checked);
    else if (box->checkState() == Qt::Checked)
        box->setCheckState(Qt::Unchecked);
}

// The relation code: its name from the code list; a code list that cannot
// be read is reported and the code shown before comes back.
void CustEntryF1::familyCdLostFocus()
{
    const QString code = ocx_FamilyCD->text().trimmed();
    if (code.isEmpty()) {
        lbl_FamilyCD->clear();
        return;
    }
    const int found = Common::IsNumeric(code) ? m_define->GetDETAIL(8, code) : 1;
    if (found < 0) {
        msg(QStringLiteral("11001"));
        ocx_FamilyCD->setText(m_familyCdShown);
        return;
    }
    if (found == 0) {
        lbl_FamilyCD->setText(m_define->D_DETAIL_NM());
        return;
    }
    // A number the list does not hold is kept as a code of four digits.
    if (Common::IsNumeric(code))
        ocx_FamilyCD->setText(Common::Format(code, QStringLiteral("0000")));
    lbl_FamilyCD->clear();
}

// The checks of a family member against its representative before a save:
// true when the save may go on.
bool CustEntryF1::familyMemberCheck()
{
    auto box = [this](const QStringList& lines) {
        Platform::MessageService::Current().MsgBox(lines.join(QLatin1Char('\r')), 0, kTitle);
    };
    const QString area = ocx_TikuCD->text().trimmed();
    if (area.isEmpty()) {
        box({QStringLiteral("地区が入力されておりません。地区が未入力の場合は、家族として登録ができません。")});
        return false;
    }
    auto& c = *m.puob_CustStore;
    // The representative chosen on this form, else the one the customer
    // holds (his stored family, or the one the same-name list gave).
    const Common::CustomerKey chosen = m_family ? Common::CustomerKey::fromDouble(m_family->FamilyKey)
                                                : Common::CustomerKey();
    const Common::CustomerKey key = chosen && chosen.value() != 0 ? chosen : c.FamilyKey();
    const QString tel4 = txt_Tel[0]->text().trimmed().right(4);
    const QString kanaSei = kanaSurname();
    const QString kanjiSei = txt_KanjiNM->text().trimmed().section(QStringLiteral("　"), 0, 0);
    const auto rep = CustEntryRecords::Representative(*m_cn, key);
    if (!rep) {
        box({QStringLiteral("代表者が存在しません。再度代表者を確認の上、入力をお願いします。"),
             QStringLiteral("顧客カナ苗字＝") + kanaSei, QStringLiteral("顧客地区コード　＝") + area,
             QStringLiteral("顧客電話番号下４桁　＝") + tel4});
        return false;
    }
    const QString repKanji = rep->kanjiName.trimmed().section(QStringLiteral("　"), 0, 0);
    const QString repKana = rep->kanaName.trimmed().section(QLatin1Char(' '), 0, 0);
    const qint64 repArea = rep->areaCd.toLongLong();
    const QString repTel = rep->telKey;
    const qint64 ownArea = area.toLongLong();
    if (repKanji != kanjiSei || repArea != ownArea || repTel != tel4 || repKana != kanaSei) {
        box({QStringLiteral("代表者とキーが一致しません。再度代表者を確認の上、入力をお願いします。"),
             QStringLiteral("代表者苗字  ＝") + repKanji, QStringLiteral("顧客苗字　　＝") + kanjiSei,
             QStringLiteral("代表者カナ苗字  ＝") + repKana, QStringLiteral("顧客カナ苗字　　＝") + kanaSei,
             QStringLiteral("代表者地区コード＝") + QString::number(repArea),
             QStringLiteral("顧客地区コード　＝") + QString::number(ownArea),
             QStringLiteral("代表者電話番号下４桁＝") + repTel, QStringLiteral("顧客電話番号下４桁　＝") + tel4});
        return false;
    }
    return true;
}

// ---- check and copy ------------------------------------------------------------

bool CustEntryF1::prf_InputCheck()
{
    if (m.puob_SysParm->ManageCustNo() == 3 && birthdayText().isEmpty()) {
        msg(QStringLiteral("20031"));
        focusOn(txt_Birthday);
        return true;
    }
    if (birthdayText().isEmpty() && !txt_Birthday->CheckDate()) {
        msg(QStringLiteral("21001"));
        focusOn(txt_Birthday);
        return true;
    }
    const QString no = txt_CustomNO->text();
    if (isDigits(no) && no.size() < 13)
        txt_CustomNO->setText(Common::Format(no, QStringLiteral("000000000000")));
    m_kanaCheck = false;
    if (txt_KanaNM->text().isEmpty()) {
        msg(QStringLiteral("20033"));
        focusOn(txt_KanaNM);
        return true;
    }
    if (!txt_KanaNM->text().contains(QLatin1Char(' '))) {
        msg(QStringLiteral("21016"));
        focusOn(txt_KanaNM);
        return true;
    }
    txt_KanaNM->setText(CustEntryH2::puf_CutRepeat(txt_KanaNM->text(), QLatin1Char(' ')));
    if (!txt_Tel[0]->text().isEmpty() && !telKeyCheck(txt_Tel[0]->text())) {
        msg(QStringLiteral("21002"));
        focusOn(txt_Tel[0]);
        return true;
    }
    tikuLostFocus();
    return false;
}

void CustEntryF1::prs_SetDataBase()
{
    auto& c = *m.puob_CustStore;
    c.setCUSTOMER_NO(txt_CustomNO->text());
    c.setKARUTE_NO(txt_KaruteNo->text());
    c.setKANJI_NM(txt_KanjiNM->text());
    c.setKANA_NM(txt_KanaNM->text());
    c.setSEX(cmb_Sex->currentIndex() >= 0 ? cmb_Sex->currentData().toInt() : 0);
    c.setBIRTHDAY(birthdayText());
    c.setHOME_TEL(txt_Tel[0]->text());
    c.setPORTABLE_TEL(txt_Tel[1]->text());
    c.setCONTACT_TEL(txt_Tel[2]->text());
    c.setE_MAIL(txt_Email->text());
    for (int i = 0; i < 3; ++i)
        c.setADDRESS(i + 1, txt_Address[std::size_t(i)]->text());
    c.setAREA_CD(ocx_TikuCD->text().trimmed());
    if (cmb_ContactKBN->currentIndex() >= 0)
        c.setCONTACT_KBN(cmb_ContactKBN->currentData().toInt());
    c.setCONTACT_REMARKS(txt_ContactRemarks->text());
    c.setZIP_CD(digitsOf(txt_ZipCD->text()));
    if (cmb_DM->currentIndex() >= 0)
        c.setDM_SEND_FLG(cmb_DM->currentData().toInt());
    c.setFIRST_VISIT_DT(ocx_VisitDate[0]->Text());
    c.setNEWEST_VISIT_DT(ocx_VisitDate[1]->Text());
    if (cmb_FamilyKBN->currentIndex() == 1) {
        c.setFAMILY_KBN(QStringLiteral("2"));
        c.setFAMILY_CD(ocx_FamilyCD->text().trimmed());
        if (m_family && m_family->FamilyKey != 0)
            c.setFamilyKey(Common::CustomerKey::fromDouble(m_family->FamilyKey));
    } else {
        c.setFAMILY_KBN(QStringLiteral("1"));
        c.setFAMILY_CD(QString());
        c.setFamilyKey(c.UniqueKey());
    }
    for (int i = 0; i < 16; ++i) {
        const Qt::CheckState s = chk_Buy[std::size_t(i)]->checkState();
        if (s != Qt::PartiallyChecked)
            c.setBUY_FLG(i + 1, s == Qt::Checked);
    }
    c.setREMARKS(txt_Remarks->text());
}

void CustEntryF1::prs_SetDataFree1()
{
    auto& c = *m.puob_CustStore;
    for (int i = 0; i < 16; ++i) {
        const QString kind = lbl_Free[std::size_t(i)]->property("Tag").toString();
        const QString t = ungrouped(txt_Free[std::size_t(i)]->text());
        // An item whose kind is unknown (no definition, or the definitions
        // could not be read) shows and takes nothing: its value stays.
        if (kind == QLatin1String("1"))
            c.setFREE(i + 1, t);
        else if (kind == QLatin1String("2"))
            c.setFREE(i + 1, ungrouped(lbl_FreeNM[std::size_t(i)]->text()));
        else if (kind == QLatin1String("3"))
            c.setFREE(i + 1, Common::IsNumeric(t) ? t : QString());
        else if (kind == QLatin1String("4"))
            c.setFREE(i + 1, Common::IsNumeric(t) ? QString::number(qRound64(t.toDouble() * 100)) : QString());
        else if (kind == QLatin1String("5")) {
            const QString d = dateOf(t);
            c.setFREE(i + 1, d.isEmpty() ? QString() : QString(d).remove(QLatin1Char('/')));
        }
    }
}

void CustEntryF1::prs_SetDataFree2()
{
    auto& c = *m.puob_CustStore;
    for (int i = 1; i <= 16; ++i) {
        c.setFREE17(i, ocx_Free17to19[0]->Value(i) == 1);
        c.setFREE18(i, ocx_Free17to19[1]->Value(i) == 1);
        c.setFREE19(i, ocx_Free17to19[2]->Value(i) == 1);
    }
}

// A save from the key bar leaves the focus in the impressions, so the line
// break an Enter put past the bytes is cut here as leaving the box cuts it:
// what is stored never passes 8000 bytes.
void CustEntryF1::prs_SetDataSyokan()
{
    if (Common::LenB(txt_Syokan->toPlainText()) > kSyokanBytes)
        InputFieldCtl::CutTextByte(txt_Syokan, kSyokanBytes);
    m.puob_CustStore->setSYOKAN(txt_Syokan->toPlainText());
}

// Leaving a new or revisited customer always asks first: a change may lie
// in a history, a campaign flag or a linked slip as well as on the pages
// shown here. Reference and deletion change nothing.
bool CustEntryF1::prf_ChangeCheck() const
{
    return m.pulg_SyoriKBN == kbn_Sinki || m.pulg_SyoriKBN == kbn_Sairai;
}

// ---- tabs and the history screens -------------------------------------------------

void CustEntryF1::showTab(int tab)
{
    fra_Base->setVisible(tab == 0);
    fra_Free->setVisible(tab == 1);
    fra_Free2->setVisible(tab == 2);
    fra_Syokan->setVisible(tab == 6);
    // A customer for reference keeps every page locked but the
    // impressions, which are there to be read (the text stays read-only).
    if (m.pulg_SyoriKBN == kbn_Sansyo)
        fra_Syokan->setEnabled(tab == 6);
}

void CustEntryF1::tabClicked(int tab)
{
    probe(QStringLiteral("tab_Control_Click"));
    if (tab < 0 || tab == currentTab() || !tab_Control->isTabVisible(tab))
        return;
    const int from = currentTab();
    if (from == 0 && m.pulg_SyoriKBN < kbn_Sansyo && prf_InputCheck()) {
        tab_Control->setCurrentIndex(0);
        return;
    }
    if (tab >= 3 && tab <= 5) {
        tab_Control->setCurrentIndex(from);
        openHistory(tab);
        return;
    }
    tab_Control->setCurrentIndex(tab);
    showTab(tab);
    if (tab == 0)
        prs_RefreshPicture();
    prs_ToolbarChange();
    prs_SyokanNotice();
    prs_SetTabFocus();
}

// The history screens of tabs 3 to 5 (eyeglasses, contact lenses, other
// goods) are the forms CustEntryF6 to F8; their opening and closing are
// named after them in a failure's box.
static int historyForm(int tab) { return tab + 3; }

// A history screen that could not be opened or closed: a screen that could
// not be made (error 372, a control that failed to load, or 7, no memory)
// gives 20060, any other error its box; both under the routine's name.
void CustEntryF1::historyFailed(const QString& routine, ProcKind kind, const std::exception& e)
{
    long number = 7;
    QString description = QString::fromLocal8Bit(e.what());
    if (const auto* com = dynamic_cast<const Platform::ComError*>(&e)) {
        number = com->Number();
        description = com->Description();
    } else if (!dynamic_cast<const std::bad_alloc*>(&e)) {
        number = 0;
    }
    if (number == 372 || number == 7)
        msg(QStringLiteral("20060"), 0, Runtime::ErrorTitle(objectName(), routine, kind));
    else
        Runtime::ReportError(objectName(), routine, kind, number, description);
}

void CustEntryF1::openHistory(int tab)
{
    const QString routine = QStringLiteral("prf_CustEntryF%1_Disp").arg(historyForm(tab));
    try {
        probe(routine);
        // What is typed on the form's own pages stays on them: the customer
        // object takes it with the save alone, so that the exit key still
        // gives up what was typed on a page. The history screen reads the
        // names from the form's labels.
        if (!m_historyMaker)
            return;
        m_history = m_historyMaker(tab, m);
        if (!m_history)
            return;
        m_historyTab = tab;
        connect(m_history.get(), &HistoryScreen::Unload, this, [this] {
            const QString closing = QStringLiteral("prfm_CustEntryF%1_Unload").arg(historyForm(m_historyTab));
            try {
                historyClosed();
            } catch (const std::exception& e) {
                if (!m_unloaded && !isVisible())
                    show();
                historyFailed(closing, ProcKind::Event, e);
            }
        }, Qt::QueuedConnection);
        hide();
        m_history->Show(this);
    } catch (const std::exception& e) {
        // The customer form stays as it was, without the history screen.
        if (m_history) {
            m_history->disconnect(this);
            m_history.reset();
        }
        if (!m_unloaded && !isVisible()) {
            show();
            activateWindow();
        }
        historyFailed(routine, ProcKind::Function, e);
    }
}

void CustEntryF1::historyClosed()
{
    if (!m_history)
        return;
    const qint16 r = m_history->FormReturnValue();
    m_history.release()->deleteLater();
    show();
    activateWindow();
    probe(QStringLiteral("prfm_CustEntryF%1_Unload").arg(historyForm(m_historyTab)));
    if (r == 10) {
        enableKey(1, false);
        pubo_StartFlg = true;
        prs_Update();
        return;
    }
    // The history's own tab is the tab already chosen: the customer form
    // stands on it, and nothing of a tab change runs.
    if (r == m_historyTab) {
        tab_Control->setCurrentIndex(r);
        showTab(r);
        return;
    }
    // Its exit key leads to the base page; a code of no tab does nothing
    // more.
    const int tab = r == 11 ? 0 : r;
    if (tab < 0 || tab > 6)
        return;
    if (tab >= 3 && tab <= 5) {
        openHistory(tab);
        return;
    }
    guard(QStringLiteral("tab_Control_Click"), [&] {
        tab_Control->setCurrentIndex(tab);
        showTab(tab);
        if (tab == 0)
            prs_RefreshPicture();
        prs_ToolbarChange();
        prs_SyokanNotice();
        prs_SetTabFocus();
    });
}

// ---- keys ----------------------------------------------------------------------------

void CustEntryF1::keyClick(int key)
{
    prbo_Loading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{prbo_Loading};
    probe(keyHandlerName());
    Platform::FuncKeyBar* bar = keyBar();
    switch (key) {
    case 1: {
        enableKey(1, false);
        if (prf_InputCheck()) {
            enableKey(1, true);
            return;
        }
        if (kanaHasDoubleByte()) {
            msg(QStringLiteral("31009"));
            txt_KanaNM->selectAll();
            focusOn(txt_KanaNM);
            enableKey(1, true);
            return;
        }
        for (int round = 0; round < 31 && txt_KanaNM->text().contains(QLatin1String("  ")); ++round) {
            txt_KanaNM->setText(txt_KanaNM->text().replace(QStringLiteral("  "), QStringLiteral(" ")));
            txt_KanjiNM->setText(txt_KanjiNM->text().replace(QStringLiteral("　　"), QStringLiteral("　")));
        }
        pubo_StartFlg = true;
        prs_Update();
        break;
    }
    case 2: {
        const QString caption = bar->ButtonCaption(2);
        if (caption == QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ")) {
            prs_HardCopy();
        } else if (caption == QStringLiteral("02 以下略")) {
            // Past the following choice items, else on to the remarks.
            const auto at = std::find(ocx_Free17to19.begin(), ocx_Free17to19.end(), activeControl());
            if (at == ocx_Free17to19.end()) {
                focusOn(txt_Remarks);
                break;
            }
            const int i = int(at - ocx_Free17to19.begin());
            for (int step : {1, 2}) {
                CustEntryU1* next = ocx_Free17to19[std::size_t((i + step) % 3)];
                if (next->isEnabled() && next->isVisibleTo(this)) {
                    focusOn(next);
                    break;
                }
            }
        }
        break;
    }
    case 3:
        if (m.pulg_SyoriKBN == kbn_Delete) {
            if (m.puob_SysParm->Syoukai()) {
                const qint32 referred = prf_ReferredCheck();
                if (referred == 1) {
                    msg(QStringLiteral("20084"));
                    return;
                }
                if (referred != 0) {
                    // Whether others name this customer as referrer is
                    // unknown: nothing is deleted.
                    msg(QStringLiteral("20085"));
                    return;
                }
            }
            // A family's representative with members: the clerk sees the
            // family first and may stop there. A list that cannot be made
            // ends the key after its box: nothing is asked or deleted.
            auto& c = *m.puob_CustStore;
            if (c.FAMILY_KBN().toInt() == 1 && c.FAMILY_CNT() > 0) {
                const std::optional<qint32> answer = prf_IoliteFamilyList(c.UniqueKey());
                if (!answer || *answer == 0)
                    return;
            }
            if (msg(QStringLiteral("22001"), 260) == SysCommon::vbYes)
                prs_Delete();
        } else if (m.pulg_SyoriKBN == kbn_Sansyo) {
            prf_IoliteFamilyList(m.puob_CustStore->FamilyKey());
        } else if (m.pulg_SyoriKBN == kbn_Sinki || m.pulg_SyoriKBN == kbn_Sairai) {
            prs_SameNameFamily();
        }
        break;
    case 4: {
        QWidget* active = activeControl();
        if (active == txt_ZipCD || std::find(txt_Address.begin(), txt_Address.end(), active) != txt_Address.end()) {
            if (prf_SansyoAddress() == 0)
                nextControl();
        } else if (active == ocx_FamilyCD || active == ocx_TikuCD) {
            // The area code lists the areas of the shop of the work: the
            // field is given its shop before its list opens.
            if (active == ocx_TikuCD)
                ocx_TikuCD->setProperty(kCodeStore, m.pust_StoreCD);
            if (codeLookUpList(static_cast<QLineEdit*>(active)) == 0)
                nextControl();
        } else {
            prs_Sansyo();
        }
        break;
    }
    case 5:
        prs_Ruikei();
        break;
    case 6:
        prs_DM();
        break;
    case 7:
        prs_FamilyReferrals();
        break;
    case 8:
        pubo_StartFlg = false;
        prs_List();
        break;
    case 9:
        if (bar->ButtonCaption(9) == QStringLiteral("09 一括消去")) {
            prs_ClearBuy();
        } else if (bar->ButtonCaption(9) == QStringLiteral("09 補聴器")) {
            prs_Hocho();
        } else if (bar->ButtonCaption(9) == QStringLiteral("09 素顔")) {
            prs_Fase();
        }
        break;
    case 10:
        if (m.puob_SysParm->AddIn())
            prs_Addin();
        else if (m.puob_SysParm->Syoukai())
            prs_Nephrite();
        break;
    case 12:
        pubo_StartFlg = true;
        if (prf_Exit())
            leave();
        break;
    default:
        break;
    }
}

// A new customer's kana name that live customers already carry: the clerk
// may pick one of them, and the form then shows that customer as a revisit
// (its row locked for this terminal first). True when the Enter ends here:
// the form switched, or the customer picked is in use elsewhere and the
// registration stays new with the focus on the kana name.
bool CustEntryF1::duplicateNameLookUp()
{
    if (!puob_CustLookupC2)
        puob_CustLookupC2 = std::make_unique<CustLookupLib::CustLookupC2>();
    const int found = puob_CustLookupC2->GetMKana(txt_KanaNM->text().trimmed(), txt_KanjiNM->text().trimmed());
    if (found != 0) {
        txt_KanaNM->setText(CustEntryH2::puf_CutRepeat(txt_KanaNM->text(), QLatin1Char(' ')));
        return false;
    }
    const QString key = puob_CustLookupC2->UNIQUE_KEY().trimmed();
    const qint16 locked = puob_Lock->LockRecord(QStringLiteral("CBASE"), key);
    if (locked == Outside::RecordLock::LockedElsewhere) {
        msg(QStringLiteral("21090"));
        return true;
    }
    if (locked != Outside::RecordLock::Locked) {
        // No lock could be taken at all (its database out of reach): the
        // clerk is told what failed, and the registration stays new.
        throw puob_Lock->LastError().value_or(Platform::ComError(locked, QStringLiteral("RecordLock.LockRecord")));
    }
    m.pukey_UniqueKey = Common::CustomerKey::fromText(key);
    m.pulg_SyoriKBN = kbn_Sairai;
    emit GetCustom();
    if (!m.puob_CustStore || !m.pukey_UniqueKey || m.puob_CustStore->UniqueKey() != m.pukey_UniqueKey) {
        // The customer could not be read: the registration stays new.
        puob_Lock->UnlockRecord(QStringLiteral("CBASE"), key);
        m.pulg_SyoriKBN = kbn_Sinki;
        m.pukey_UniqueKey = Common::CustomerKey(0);
        m.puob_CustStore = std::make_shared<CustStoreLib::CustStoreC1>();
        m.puob_CustStore->setSTORE_CD(m.pust_StoreCD);
        m.puob_CustStore->setWorkStore(m.pust_StoreCD);
        return false;
    }
    m.pust_FormTitle = kTitle + kModeCaptions[kbn_Sairai];
    keyBar()->setGyoumu(m.pust_FormTitle);
    // The add-in follows the customer now shown, as at the start.
    if (m.puob_SysParm->AddIn())
        prs_AddinLoad();
    prs_SetDisplayBase();
    prs_SetDisplayFree1();
    prs_SetDisplayFree2();
    prs_SetDisplaySyokan();
    // The slip the screens were opened with goes to the customer picked, as
    // it went to the new one at the start.
    if (pubo_SlipLinked) {
        if (prf_ExecRenkei() == 0) {
            m.puob_CustStore->setDENPYO_NO(m.pust_DenpyoNO);
            prs_SetDisplayBase();
            prs_SetDisplayFree1();
            prs_SetDisplayFree2();
            prs_SetDisplaySyokan();
        } else {
            // Not linked to this customer: the save must not link it.
            pubo_SlipLinked = false;
        }
    }
    m.puob_CustStore->setWorkStore(m.pust_StoreCD);
    return true;
}

// The list of a code field for a choice: relations (8) or areas (33), of
// the field's shop when it was given one. 0 a code was chosen (the field
// shows it with its name), 1 none, -1 the list cannot be read.
int CustEntryF1::codeLookUpList(QLineEdit* field)
{
    const int answer =
        m_define->GetDETAIL_List(field == ocx_FamilyCD ? 8 : 33, field->property(kCodeStore).toString());
    if (answer == 0) {
        // The code as the field keeps every code: four digits.
        field->setText(Common::Format(m_define->D_DETAIL_NO(), QStringLiteral("0000")));
        (field == ocx_FamilyCD ? lbl_FamilyCD : lbl_TikuNM)->setText(m_define->D_DETAIL_NM());
    }
    return answer;
}

// The code choice of a coded free item (its definition item's list).
void CustEntryF1::prs_Sansyo()
{
    guard(QStringLiteral("prs_Sansyo"), [&] {
        probe(QStringLiteral("prs_Sansyo"));
        QWidget* active = activeControl();
        for (int i = 0; i < 16; ++i) {
            if (active != txt_Free[std::size_t(i)])
                continue;
            if (lbl_Free[std::size_t(i)]->property("Tag").toString() != QLatin1String("3"))
                return;
            if (m_define->GetDETAIL_List(i + 13) != 0) {
                txt_Free[std::size_t(i)]->selectAll();
                return;
            }
            txt_Free[std::size_t(i)]->setText(Common::Format(m_define->D_DETAIL_NO(), QStringLiteral("0000")));
            lbl_FreeNM[std::size_t(i)]->setText(m_define->D_DETAIL_NM());
            nextControl();
            return;
        }
    }, ProcKind::Function);
}

// 0 an address was taken (or the look-up cannot be had), 1 none was
// chosen, -1 an error (shown here).
qint32 CustEntryF1::prf_SansyoAddress()
{
    qint32 result = -1;
    guard(QStringLiteral("prf_SansyoAddress"), [&] {
        probe(QStringLiteral("prf_SansyoAddress"));
        if (m_postal->FailFlg()) {
            msg(QStringLiteral("21035"));
            result = 0;
            return;
        }
        m_postal->setAddressKey(prst_AddressKey);
        // The choice opens on the digits typed so far, which the clerk may
        // clear to search by the address instead.
        if (!m_postal->AddressDsp(digitsOf(txt_ZipCD->text()))) {
            result = 1;
            return;
        }
        fillAddress();
        result = 0;
    }, ProcKind::Function);
    return result;
}

qint32 CustEntryF1::prf_ReferredCheck()
{
    try {
        return CustEntryRecords::IsReferrer(*m_cn, m.puob_CustStore->UniqueKey()) ? 1 : 0;
    } catch (const Platform::ComError&) {
        m_cn->errors().Clear();
        return -1;
    }
}

qint32 CustEntryF1::prf_UniqueKeyUpdate()
{
    if (m.pulg_SyoriKBN != kbn_Sinki)
        return 0;
    auto& c = *m.puob_CustStore;
    if (m_unique->IssueUniqueKey(m.pust_StoreCD) != 0) {
        msg(QStringLiteral("20041"));
        return -1;
    }
    if (m_unique->UniqueKey() != c.UniqueKey()) {
        c.setUniqueKey(m_unique->UniqueKey());
        // A representative carries its own key.
        if (c.FAMILY_KBN() != QLatin1String("2"))
            c.setFamilyKey(c.UniqueKey());
    }
    // The shop's customer number is drawn in every way of numbering; only
    // numbering by the system takes it.
    if (m_unique->IssueCustomerNo(m.pust_StoreCD) != 0) {
        msg(QStringLiteral("20042"));
        return -1;
    }
    const qint32 manage = m.puob_SysParm->ManageCustNo();
    if (manage == 1) {
        if (m_unique->CustomerNo().left(12) != c.CUSTOMER_NO())
            c.setCUSTOMER_NO(m_unique->CustomerNo().left(12));
    } else if (manage == 3) {
        if (m_unique->MakeCustNo(m.pust_StoreCD, 2, QDate::fromString(c.BIRTHDAY(), QStringLiteral("yyyy/MM/dd")),
                                 c.SEX()) != 0) {
            msg(QStringLiteral("20044"));
            return -1;
        }
        // The number confirmed free just now is the one stored.
        c.setCUSTOMER_NO(m_unique->CustomerNo().left(12));
    }
    return 0;
}

// ---- the slip link and the face pictures -----------------------------------------

bool CustEntryF1::linkSlip()
{
    // Only the slip of this start may offer its customer number.
    m.pust_Free1Str.clear();
    const bool linked = prf_ExecRenkei() == 0;
    pubo_SlipLinked = linked;
    if (linked)
        m.puob_CustStore->setDENPYO_NO(m.pust_DenpyoNO);
    pust_SalesCustomNO = (puob_SlipCustomerNo ? puob_SlipCustomerNo->CustomerNo(m.pust_StoreCD, m.pust_DenpyoNO)
                                                  : m.pust_Free1Str)
                               .trimmed();
    return linked;
}

// The customer number of the slip the screens were opened with, offered
// once as the form first shows: taken at once into an empty number, over
// another number only when the clerk says so (No is the default).
void CustEntryF1::prs_CustNoOffer()
{
    if (m_unloaded || !isVisible() || !pubo_CustNoOffer)
        return;
    pubo_CustNoOffer = false;
    const QString sales = pust_SalesCustomNO;
    const QString shown = txt_CustomNO->text();
    if (sales.isEmpty() || shown.trimmed() == sales)
        return;
    if (!shown.isEmpty()) {
        auto padded = [](const QString& n) { return Common::Format(n, QStringLiteral("000000000000")); };
        const QString question = QStringLiteral("元の顧客番号(") + padded(shown) + QStringLiteral(")に\n") +
                                 QStringLiteral("販売より取得した顧客番号(") + padded(sales) +
                                 QStringLiteral(")を上書きしますか？");
        if (Platform::MessageService::Current().MsgBox(question, Platform::vbYesNo | Platform::vbDefaultButton2,
                                                       kTitle) != Platform::vbYes) {
            prs_SetTabFocus();
            return;
        }
    }
    txt_CustomNO->setText(sales);
    prs_SetTabFocus();
}

qint32 CustEntryF1::prf_ExecRenkei()
{
    qint32 result = -1;
    const QString s = m.pust_DenpyoNO;
    // The hourglass over the whole link, its questions and boxes included.
    Platform::Hourglass wait;
    m_slipTakenIntoGlasses = false;
    try {
        auto& c = *m.puob_CustStore;
        const CustEntryC3& parm = *m.puob_SysParm;
        Outside::RegisterCustomerLinks();
        puob_CustInfo = CustEntryH2::CreateObject<Outside::CustInfoReader>(Outside::kCustInfoReader);
        puob_ReceptLink = CustEntryH2::CreateObject<Outside::ReceptCustUpdate>(Outside::kReceptCustUpdate);
        const qint32 recept = CustEntryH3::puf_GetReceptData(m, puob_CustInfo.get(), s);
        if (recept == -1) {
            msg(QStringLiteral("21038"));
            return -1;
        }
        if (recept == 1) {
            msg(QStringLiteral("21062"));
            return -1;
        }
        if (recept == 0)
            pubo_SlipLinked = true;

        // The slip into the history that carries it, else as a new entry.
        auto again = [&](qint32 kind, int index, const std::function<void()>& setPage) -> bool {
            if (msg(QStringLiteral("22006"), 4) != SysCommon::vbYes)
                return false;
            setPage();
            if (CustEntryH3::puf_GetRetailData(m, s, kind, index) == -1)
                msg(QStringLiteral("21039"));
            return true;
        };
        qint32 pictureIndex = -1;
        int index = c.GLASS()->SearchDenpyoNo(s);
        if (index > 0) {
            m_glassReimport = again(1, index, [&] { c.setGlassCurrentPage(index); });
            if (!m_glassReimport)
                return 0;
            m_slipTakenIntoGlasses = true;
            pictureIndex = index;
        } else {
            m_glassReimport = false;
            pictureIndex = 0;
            if ((index = c.CONTACT()->SearchDenpyoNo(s)) > 0) {
                if (!again(2, index, [&] { c.setContactCurrentPage(index); }))
                    return 0;
            } else if (parm.Hochoki() && (index = c.HOCHO()->SearchDenpyoNo(s)) > 0) {
                if (!again(4, index, [&] { c.setHochoCurrentPage(index); }))
                    return 0;
            } else {
                pictureIndex = -1;
                const qint32 r = CustEntryH3::puf_GetRetailData(m, s, 0, 0);
                m_slipTakenIntoGlasses = c.GLASS()->SearchDenpyoNo(s) > 0;
                if (r == -3)
                    msg(QStringLiteral("22007"));
                else if (r != 0 && r != 1)
                    msg(QStringLiteral("21039"));
            }
        }
        if (parm.RenkeiLyra())
            prf_GetPictureFile(pictureIndex);
        if (parm.WebOrder() && CustEntryH3::puf_GetOrderData(m, s, 0) < 0)
            msg(QStringLiteral("14007"));
        if (parm.Genbutsu()) {
            if (!m.puob_JasperC1) {
                m.puob_JasperC1 = CustEntryH2::CreateObject<Outside::JasperC1>(Outside::kJasperC1);
                m.puob_JasperC1->CustBase = m.puob_CustStore;
            }
            const QString folder = m.puob_JasperC1->JpgPath();
            if (!folder.isEmpty() && QFileInfo(folder + s + QStringLiteral(".JPG")).isFile()) {
                if (CustEntryH3::puf_GetGebutsuData(m, s) >= 0) {
                    const int p = c.GlassCurrentPage();
                    if (p >= 1 && p <= c.GLASS()->Count())
                        c.GLASS()->Item(p)->setYOBI3(s);
                    return 0;
                }
                msg(QStringLiteral("14029"));
            }
        }
        const int p = c.GlassCurrentPage();
        const QString work = pictureFolder(QStringLiteral("WorkJPG"));
        if (parm.RenkeiLyra() && !work.isEmpty() && p >= 1 && p <= c.GLASS()->Count()) {
            const auto exam = c.GLASS()->Item(p);
            const QString name = c.UNIQUE_KEY() + Common::Format(exam->HISTORY_NO(), QStringLiteral("_000"));
            if (QFileInfo(QDir(work).filePath(name + QStringLiteral(".JPG"))).isFile()) {
                if (CustEntryH3::puf_GetLyraData(m, s) < 0) {
                    msg(QStringLiteral("20037"));
                    return 0;
                }
                if (p == c.GLASS()->Count()) {
                    exam->setYOBI3(Common::Format(Common::Clock::Today(), QStringLiteral("yyyymm")) +
                                   QLatin1Char('\\') + name);
                    exam->setChangeDataFLG(true);
                    if (!m.puob_JasperC1) {
                        m.puob_JasperC1 = CustEntryH2::CreateObject<Outside::JasperC1>(Outside::kJasperC1);
                        m.puob_JasperC1->CustBase = m.puob_CustStore;
                    }
                    m.puob_JasperC1->AddHistory(p);
                }
            }
        }
        result = 0;
    } catch (const Platform::ComError& e) {
        Runtime::ReportError(objectName(), QStringLiteral("prf_ExecRenkei"), Runtime::ProcKind::Function, e);
        result = -1;
    }
    return result;
}

void CustEntryF1::showPicture(const QString& file, const QString& tag)
{
    QPixmap picture(file);
    img_Picture->setPixmap(picture);
    m_pictureTag = tag;
}

// A picture named "yyyymm\\<key>_<history>" in a folder under the picture
// root; empty when the file is not there or the name would lead out of
// the root.
QString CustEntryF1::pictureFile(const QString& folder, const QString& name) const
{
    if (m.pust_PictureRoot.isEmpty() || name.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QDir(m.pust_PictureRoot).absolutePath());
    const QString relative = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (QDir::isAbsolutePath(relative) || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral(".")))
        return {};
    const QString file = QDir::cleanPath(QDir(folder).absoluteFilePath(relative + QStringLiteral(".JPG")));
    if (!file.startsWith(root + QLatin1Char('/')) || !QFileInfo(file).isFile())
        return {};
    return file;
}

// The picture of the customer's newest examination that has one: stored,
// else still in the work folder, else among the goods pictures. Without
// such an examination, the customer's own picture.
void CustEntryF1::prs_StartPicture()
{
    if (!m.puob_SysParm->Genbutsu() && !m.puob_SysParm->RenkeiLyra())
        return;
    auto& c = *m.puob_CustStore;
    auto glass = c.GLASS();
    QString name;
    for (int i = glass ? glass->Count() : 0; i >= 1 && name.isEmpty(); --i)
        name = glass->Item(i)->YOBI3().trimmed();
    const QString root = m.pust_PictureRoot;
    if (!name.isEmpty()) {
        const QString file = examPicture(name, false);
        if (file.isEmpty()) {
            img_Picture->clear();
            return;
        }
        showPicture(file, name);
        return;
    }
    const QString own = pictureFile(root + QStringLiteral("/Dat/JPG"), pust_JpegPath);
    if (own.isEmpty()) {
        img_Picture->clear();
        return;
    }
    img_Picture->setPixmap(QPixmap(own));
    m.publ_FacePicLinked = true;
}

QString CustEntryF1::examPicture(const QString& name, bool workFirst) const
{
    const QString root = m.pust_PictureRoot;
    const QString work = pictureFile(root + QStringLiteral("/WorkJPG"), name);
    const QString stored = pictureFile(root + QStringLiteral("/Dat/JPG"), name);
    QString file = workFirst ? (work.isEmpty() ? stored : work) : (stored.isEmpty() ? work : stored);
    if (file.isEmpty() && m.puob_SysParm->Genbutsu()) {
        // The screens' goods-picture component, made on its first use; one
        // that cannot be made is the failure of the caller (the start, or
        // the tab change showing the base page again), shown by its
        // handler.
        if (!m.puob_JasperC1) {
            Outside::RegisterCustomerLinks();
            m.puob_JasperC1 = CustEntryH2::CreateObject<Outside::JasperC1>(Outside::kJasperC1);
            m.puob_JasperC1->CustBase = m.puob_CustStore;
        }
        const QString folder = m.puob_JasperC1->JpgPath();
        // The goods picture is the folder followed directly by the name.
        if (!folder.isEmpty() && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
            file = pictureFile(folder, name);
    }
    return file;
}

void CustEntryF1::prs_RefreshPicture()
{
    if (!m.puob_SysParm->Genbutsu() && !m.puob_SysParm->RenkeiLyra())
        return;
    auto& c = *m.puob_CustStore;
    // The customer's own picture as loaded; the name shown stays.
    auto own = [this] {
        const QString file = pictureFile(m.pust_PictureRoot + QStringLiteral("/Dat/JPG"), pust_JpegPath);
        if (file.isEmpty())
            img_Picture->clear();
        else
            img_Picture->setPixmap(QPixmap(file));
    };
    auto glass = c.GLASS();
    if (!glass || glass->Count() == 0) {
        if (!c.JPEG_PATH().isEmpty())
            own();
        return;
    }
    QString name;
    for (int i = glass->Count(); i >= 1 && name.isEmpty(); --i)
        name = glass->Item(i)->YOBI3().trimmed();
    if (name.isEmpty()) {
        if (c.JPEG_PATH().isEmpty())
            img_Picture->clear();
        else
            own();
        return;
    }
    const QString file = examPicture(name, true);
    if (file.isEmpty())
        img_Picture->clear();
    else
        showPicture(file, name);
}

qint32 CustEntryF1::prf_GetPictureFile(qint32 index)
{
    try {
        auto& c = *m.puob_CustStore;
        // A new customer's picture is named by the key the numbering
        // handed out.
        if (!c.UniqueKey() && m_unique && m_unique->UniqueKey())
            c.setUniqueKey(m_unique->UniqueKey());
        // Pictures lie only under the configured root.
        const QString work = pictureFolder(QStringLiteral("WorkJPG"));
        if (work.isEmpty())
            return 0;
        const QString month = QFileInfo(work).fileName();
        const bool madeWork = !QDir(QFileInfo(work).path()).exists();
        QDir().mkpath(work);
        auto glass = c.GLASS();
        // The slip's import left its number on the customer; a slip that
        // was not taken in leaves the customer's last one.
        if (glass->SearchDenpyoNo(c.DENPYO_NO()) == 0 && index == -1) {
            auto e = glass->Add(m.pust_StoreCD, m.pukey_UniqueKey.text(), glass->NewHistoryNo(),
                                Common::Format(Common::Clock::Today(), QStringLiteral("yyyy/mm/dd")), m.pust_DenpyoNO, 0,
                                {}, {}, {}, {}, m.pust_StoreCD, 0, 0, 0, {}, {}, 0, 0, 0, 0, {}, {}, {}, {}, {}, {},
                                m.puob_SubLink ? m.puob_SubLink->Tanto_cd_1() : QString());
            if (e) {
                c.setGlassCurrentPage(glass->Count());
                e->setChangeDataFLG(true);
                e->setYOBI1(m.pust_StoreCD.toInt());
                e->setYOBI3(month + QLatin1Char('\\') + c.UNIQUE_KEY() +
                            Common::Format(e->HISTORY_NO(), QStringLiteral("_000")));
            }
        }
        // The picture is named by the customer's key and the examination
        // shown; without either there is no name to fetch it under.
        const int p = c.GlassCurrentPage();
        if (p < 1 || p > glass->Count() || !isDigits(c.UNIQUE_KEY()))
            return 0;
        const QString name = c.UNIQUE_KEY() + Common::Format(glass->Item(p)->HISTORY_NO(), QStringLiteral("_000"));
        QString target = QDir(work).filePath(name + QStringLiteral(".JPG"));
        if (!prob_LyraIF) {
            Outside::RegisterCustomerLinks();
            prob_LyraIF = CustEntryH2::CreateObject<Outside::CLYRA_IF>(Outside::kCLYRA_IF);
        }
        const qint32 answer = prob_LyraIF->FaceFileOut(m.pust_DenpyoNO, 30, target);
        if (answer == 1) {
            const QString tag = month + QLatin1Char('\\') + name;
            if (index == glass->Count() || index == -1) {
                showPicture(target, tag);
                c.setJPEG_PATH(tag);
            }
            // The examination holding the slip names its picture; the
            // newest one's too, or the next opening shows the old picture.
            if (index >= 1 && index <= glass->Count()) {
                auto e = glass->Item(index);
                e->setYOBI3(month + QLatin1Char('\\') + c.UNIQUE_KEY() +
                            Common::Format(e->HISTORY_NO(), QStringLiteral("_000")));
            }
            // The picture is fetched; whether key 09 offers the face
            // picture is decided as the form starts.
            c.setLYRA_KEY(prob_LyraIF->JournalCustID());
        } else if (answer == 0) {
            // No picture: only the folders made for it go; pictures that
            // lie there already (other customers' too) stay.
            if (madeWork)
                QDir(QFileInfo(work).path()).removeRecursively();
        } else {
            msg(QStringLiteral("20038"));
        }
        return 0;
    } catch (const Platform::ComError& e) {
        Runtime::ReportError(objectName(), QStringLiteral("prf_GetPictureFile"), Runtime::ProcKind::Function, e);
    }
    return -1;
}

void CustEntryF1::prs_Fase()
{
    // The hourglass while the face-picture system shows the picture, its
    // boxes included.
    Platform::Hourglass wait;
    try {
        if (!m.puob_SysParm->RenkeiLyra())
            return;
        if (!prob_LyraIF) {
            try {
                Outside::RegisterCustomerLinks();
                prob_LyraIF = CustEntryH2::CreateObject<Outside::CLYRA_IF>(Outside::kCLYRA_IF);
            } catch (const Platform::ComError&) {
                m.publ_FacePicLinked = false;
                msg(QStringLiteral("21076"));
                return;
            }
        }
        const QString key = m.puob_CustStore->LYRA_KEY();
        if (Common::IsNumeric(key)) {
            const qint32 answer = prob_LyraIF->FaceShow(0, Common::CDbl(key));
            if (answer == 0)
                msg(QStringLiteral("20035"));
            else if (answer == -1 || answer == -2)
                msg(QStringLiteral("20036"));
            else if (answer != 1)
                msg(QStringLiteral("20037"));
        }
        prob_LyraIF.reset();
    } catch (const Platform::ComError& e) {
        Runtime::ReportError(objectName(), QStringLiteral("prs_Fase"), Runtime::ProcKind::Function, e);
    }
}

qint32 CustEntryF1::prf_UpdateLyraInfo(const QString& lyraKey)
{
    if (!m.puob_SysParm->RenkeiLyra() || !prob_LyraIF || !Common::IsNumeric(lyraKey))
        return 1;
    try {
        auto& c = *m.puob_CustStore;
        Outside::CLYRA_IF& lyra = *prob_LyraIF;
        const QString kana = c.KANA_NM();
        const qsizetype blank = kana.indexOf(QLatin1Char(' '));
        if (!kana.isEmpty() && blank >= 0) {
            lyra.FirstName = kana.left(blank);
            lyra.LastName = kana.mid(blank + 1);
            lyra.FirstNameSet = true;
        }
        const QString kanji = c.KANJI_NM();
        if (!kanji.isEmpty()) {
            const qsizetype wide = kanji.indexOf(QChar(0x3000));
            lyra.KanjiSei = wide >= 0 ? kanji.left(wide) : kanji;
            lyra.KanjiNa = wide >= 0 ? kanji.mid(wide + 1) : QString();
            lyra.KanjiSet = true;
        }
        lyra.Sex = c.SEX();
        lyra.CustNo = c.CUSTOMER_NO();
        if (lyra.CustInfoUpdate(Common::CDbl(lyraKey)) != 1) {
            msg(QStringLiteral("20039"));
            return -1;
        }
        if (lyraKey == c.UNIQUE_KEY())
            return 0;
        const qint32 answer = lyra.ChangeCustID(Common::CDbl(lyraKey), Common::CDbl(c.UNIQUE_KEY()));
        if (answer == 1)
            return 0;
        msg(answer == 0 ? QStringLiteral("20040")
            : answer == -1 || answer == -2 ? QStringLiteral("20036")
                                          : QStringLiteral("20039"));
    } catch (const Platform::ComError& e) {
        Runtime::ReportError(objectName(), QStringLiteral("prf_UpdateLyraInfo"), Runtime::ProcKind::Function, e);
    }
    return -1;
}

// Writes the customer in one transaction; a new customer whose key another
// registration took meanwhile takes a fresh key, in up to ten further
// attempts. Any other failure ends the save with nothing written: a
// statement's error is shown in the save's box, a step that only refuses
// (the add-in, the web order, the goods pictures) has shown what it had to.
bool CustEntryF1::writeCustomer(QStringList& moved)
{
    auto& c = *m.puob_CustStore;
    c.setSyoriKBN(m.pulg_SyoriKBN);
    c.setDBCon(m_cn);
    c.setWorkStore(m.pust_StoreCD);
    const bool isNew = m.pulg_SyoriKBN == kbn_Sinki;
    auto rollback = [this] {
        if (m_cn->InTransaction()) {
            try {
                m_cn->RollbackTrans();
            } catch (const Platform::ComError&) {
            }
        }
    };
    const bool pictureLinks = m.puob_SysParm->Genbutsu() || m.puob_SysParm->RenkeiLyra();
    // The save ended undone: the goods-picture component of a failure is
    // let go; a failure's error is shown in the save's box.
    auto failed = [&](const Platform::ComError* e, bool letGoPictures) {
        // The statement's errors as they stood before the rollback.
        const bool tooLong = e && std::any_of(m_cn->errors().begin(), m_cn->errors().end(), [](const Ado::Error& x) {
            return x.SQLState == QLatin1String("22001");
        });
        rollback();
        if (letGoPictures && pictureLinks)
            m.puob_JasperC1.reset();
        if (!e)
            return false;
        if (tooLong) {
            // A text longer than its column: the clerk shortens it and
            // saves again.
            m_cn->errors().Clear();
            msg(QStringLiteral("10002"));
            return false;
        }
        Runtime::ReportError(objectName(), QStringLiteral("prs_Update"), Runtime::ProcKind::Function, *e);
        return false;
    };
    // The goods-picture component brings the examinations' picture names
    // in line with the key about to be saved; a face picture still named by
    // a slip number (13 digits) then takes the newest examination's picture.
    auto pictureNames = [this, &c] {
        if (!m.puob_JasperC1) {
            Outside::RegisterCustomerLinks();
            m.puob_JasperC1 = CustEntryH2::CreateObject<Outside::JasperC1>(Outside::kJasperC1);
            m.puob_JasperC1->CustBase = m.puob_CustStore;
        }
        m.puob_JasperC1->ModifyJPGName();
        const QString path = c.JPEG_PATH();
        if (path.size() != 13 || !Common::IsNumeric(path))
            return;
        auto glass = c.GLASS();
        for (int i = glass->Count(); i >= 1; --i) {
            const QString picture = glass->Item(i)->YOBI3();
            if (!picture.isEmpty()) {
                c.setJPEG_PATH(picture);
                return;
            }
        }
    };
    // The first try, then up to ten further attempts of a new customer,
    // each after a fresh key and number.
    for (int attempt = 0;; ++attempt) {
        // From the picture names until the write has answered, a new
        // customer's duplicate key is a key clash.
        bool clashWindow = false;
        qint32 result = -1;
        try {
            m_cn->BeginTrans();
            if (attempt == 0) {
                // The picture the form shows (taken, chosen, or an
                // examination's) is the customer's picture from now on.
                if (!m_pictureTag.isEmpty())
                    c.setJPEG_PATH(m_pictureTag);
                moved = transferPictures();
            }
            clashWindow = isNew;
            if (pictureLinks)
                pictureNames();
            // The face-picture system learns the customer under its own
            // key before the customer is written, so that the key it now
            // knows is the one saved.
            if (m.publ_FacePicLinked && pubo_SlipLinked && prf_UpdateLyraInfo(c.LYRA_KEY()) == 0)
                c.setLYRA_KEY(c.UNIQUE_KEY());
            result = c.Update();
        } catch (const Platform::ComError& e) {
            const bool clash = clashWindow && m_cn->errors().HasDuplicateKey();
            if (!clash || attempt >= 10)
                return failed(&e, true);
            rollback();
            m_cn->errors().Clear();
            if (prf_UniqueKeyUpdate() != 0)
                return false;
            continue;
        }
        if (result == 0)
            break;
        // The write answered a failure (the customer object has shown it).
        if (isNew && attempt >= 1 && attempt < 10) {
            rollback();
            if (prf_UniqueKeyUpdate() != 0)
                return false;
            continue;
        }
        return failed(nullptr, isNew && attempt == 0);
    }
    try {
        // The order data the history screens took orders from learns the
        // saved customer in the same transaction, eyeglasses first.
        for (const auto& order : m.puob_HistoryOrder) {
            if (!order)
                continue;
            order->StoreCode = c.STORE_CD();
            order->CustomerKey = c.UniqueKey().toDouble();
            order->DBConnection = m_cn;
            if (order->SaveOrder() != 0) {
                m.puob_Message->DBERRDSP(QStringLiteral("21075"), m_cn->errors(), 0, kTitle);
                return failed(nullptr, false);
            }
        }
        if (pubo_SlipLinked) {
            // The reception and slip side learn the saved customer in the
            // same transaction.
            QString code;
            if (CustEntryH3::pus_SetCustLink1(m, puob_ReceptLink.get(), *m_cn, m.pust_DenpyoNO, c.UniqueKey()) == -1)
                code = QStringLiteral("21008");
            else if (CustEntryH3::pus_SetVisitLink(m, puob_VisitLink, puob_CustInfo.get(), *m_cn) == -1)
                code = QStringLiteral("21010");
            else if (CustEntryH3::pus_SetCustLink2(m, puob_CustLink, *m_cn, m.pust_DenpyoNO) == -1)
                code = QStringLiteral("21009");
            if (!code.isEmpty()) {
                m.puob_Message->DBERRDSP(code, m_cn->errors(), 0, kTitle);
                return failed(nullptr, false);
            }
        }
        // The add-in's own data of the customer is saved with it; an add-in
        // that refuses has said why itself.
        if (puob_AgateC1) {
            puob_AgateC1->DBCon = m_cn;
            if (!puob_AgateC1->AddinSave(m.pulg_SyoriKBN))
                return failed(nullptr, true);
        }
        // The web lens order taken on the eyeglass history is saved with
        // the customer, and its file removed.
        if (m.puob_Order && m.puob_SysParm && m.puob_SysParm->WebOrder() && m.puob_Order->HasOrderData()) {
            Outside::SodaliteC1& order = *m.puob_Order;
            order.DBconnection = m_cn;
            order.UniqueKey = c.UNIQUE_KEY();
            order.StoreCD = c.STORE_CD();
            if (order.puf_SaveOrderData() != 0)
                return failed(nullptr, true);
            const QString file = order.OrderFileName();
            const qint32 removed =
                file.isEmpty() ? order.puf_DelFile(c.DENPYO_NO()) : order.puf_DelFile(QString(), file);
            if (removed < 0)
                return failed(nullptr, true);
        }
        if (pictureLinks && m.puob_JasperC1 && m.puob_JasperC1->CopyJpgFile() != 0)
            return failed(nullptr, true);
        if (m_saveProbe)
            m_saveProbe();
        m_cn->CommitTrans();
        return true;
    } catch (const Platform::ComError& e) {
        return failed(&e, true);
    }
}

// The month folder of the pictures taken while a form is open ("WorkJPG")
// or of the stored ones ("Dat/JPG"), under the product root.
QString CustEntryF1::pictureFolder(const QString& kind) const
{
    if (m.pust_PictureRoot.isEmpty())
        return {};
    return QDir(m.pust_PictureRoot).filePath(kind + QLatin1Char('/') +
                                             Common::Format(Common::Clock::Today(), QStringLiteral("yyyymm")));
}

// The customer's pictures in the work folder ("<key>_<history>.JPG").
QStringList CustEntryF1::workPictures() const
{
    const QString key = m.puob_CustStore ? m.puob_CustStore->UNIQUE_KEY() : QString();
    const QString work = pictureFolder(QStringLiteral("WorkJPG"));
    if (key.isEmpty() || work.isEmpty())
        return {};
    QStringList files;
    const QDir dir(work);
    for (const QString& name : dir.entryList({key + QStringLiteral("_*")}, QDir::Files))
        if (name.endsWith(QLatin1String("JPG"), Qt::CaseInsensitive) && name.section(QLatin1Char('_'), 0, 0) == key)
            files << dir.filePath(name);
    return files;
}

// Has the face-picture system write the picture of each of the customer's
// work pictures whose examination has a slip into the picture folder;
// answers the work files handled, which go only once the save is
// committed. A picture the system fails to write is reported and the others
// go on.
QStringList CustEntryF1::transferPictures()
{
    QStringList moved;
    const QStringList files = workPictures();
    if (files.isEmpty())
        return moved;
    const QString target = pictureFolder(QStringLiteral("Dat/JPG"));
    QDir().mkpath(target);
    if (!prob_LyraIF) {
        Outside::RegisterCustomerLinks();
        prob_LyraIF = CustEntryH2::CreateObject<Outside::CLYRA_IF>(Outside::kCLYRA_IF);
    }
    auto glass = m.puob_CustStore->GLASS();
    for (const QString& file : files) {
        const QString history = QFileInfo(file).completeBaseName().section(QLatin1Char('_'), 1, 1).left(3);
        if (!isDigits(history))
            continue;
        QString slip;
        for (int i = glass->Count(); i >= 1; --i) {
            auto e = glass->Item(i);
            if (e->HISTORY_NO() == history.toInt()) {
                slip = e->DENPYO_NO();
                break;
            }
        }
        if (slip.isEmpty())
            continue;
        QString to = QDir(target).filePath(m.puob_CustStore->UNIQUE_KEY() +
                                           Common::Format(history.toInt(), QStringLiteral("_000")) +
                                           QStringLiteral(".JPG"));
        const qint32 answer = prob_LyraIF->FaceFileOut(slip, 30, to);
        if (answer != 1 && answer != 0) {
            msg(QStringLiteral("20038"));
            continue;
        }
        moved << file;
    }
    return moved;
}

void CustEntryF1::prs_Update()
{
    bool saved = false;
    QStringList moved;
    // The hourglass while the customer is checked and written, the boxes of
    // a refusal or failure included; the form closes after it.
    std::optional<Platform::Hourglass> wait(std::in_place);
    guard(QStringLiteral("prs_Update"), [&] {
        probe(QStringLiteral("prs_Update"));
        // Every way to the save (key 01, the list key's Yes, a history
        // screen closing with "save") meets the check of the dates of the
        // base page and of the free items first.
        if (baseDateRefused() || freeItemRefused())
            return;
        if ((m.pulg_SyoriKBN == kbn_Sinki || m.pulg_SyoriKBN == kbn_Sairai) && cmb_FamilyKBN->currentIndex() == 1 &&
            !familyMemberCheck())
            return;
        prs_SetDataBase();
        prs_SetDataFree1();
        prs_SetDataFree2();
        prs_SetDataSyokan();
        auto& c = *m.puob_CustStore;
        if (m.pulg_SyoriKBN == kbn_Sairai && m.puob_SysParm->ManageCustNo() == 3 && c.CUSTOMER_NO() != prst_CustomNO &&
            m_unique->MakeCustNo(m.pust_StoreCD, 2, QDate::fromString(c.BIRTHDAY(), QStringLiteral("yyyy/MM/dd")),
                                 c.SEX()) != 0) {
            msg(QStringLiteral("20044"));
            return;
        }
        if (m.pulg_SyoriKBN == kbn_Sairai && m.puob_SysParm->ManageCustNo() == 3 && c.CUSTOMER_NO() != prst_CustomNO)
            c.setCUSTOMER_NO(m_unique->CustomerNo().left(12));
        if (prf_UniqueKeyUpdate() != 0)
            return;
        saved = writeCustomer(moved);
    }, ProcKind::Function);
    if (!saved) {
        enableKey(1, true);
        return;
    }
    // The pictures are stored with the customer: their work copies go.
    for (const QString& file : std::as_const(moved))
        QFile::remove(file);
    wait.reset();
    if (pulg_ReturnValue == -1)
        pulg_ReturnValue = 0;
    unload();
}

void CustEntryF1::prs_Delete()
{
    if (m.pulg_SyoriKBN != kbn_Delete)
        return;
    auto& c = *m.puob_CustStore;
    c.setDBCon(m_cn);
    c.setWorkStore(m.pust_StoreCD);
    bool deleted = false;
    // The hourglass while the customer is deleted, a failure's box included.
    std::optional<Platform::Hourglass> wait(std::in_place);
    try {
        probe(QStringLiteral("prs_Delete"));
        m_cn->BeginTrans();
        deleted = c.Delete() == 0;
        // The add-in's own data of the customer goes in the same
        // transaction; when it cannot, nothing is deleted.
        if (deleted && puob_AgateC1) {
            puob_AgateC1->DBCon = m_cn;
            deleted = puob_AgateC1->AddinDelete();
        }
        if (deleted)
            m_cn->CommitTrans();
        else
            m_cn->RollbackTrans();
    } catch (const Platform::ComError& e) {
        if (m_cn->InTransaction()) {
            try {
                m_cn->RollbackTrans();
            } catch (const Platform::ComError&) {
            }
        }
        Runtime::ReportError(objectName(), QStringLiteral("prs_Delete"), Runtime::ProcKind::Function, e);
        deleted = false;
    }
    wait.reset();
    if (!deleted)
        return;
    if (pulg_ReturnValue == -1)
        pulg_ReturnValue = 0;
    unload();
}

// The purchase totals of the customer as they stand in memory, unsaved
// changes included.
void CustEntryF1::prs_Ruikei()
{
    guard(QStringLiteral("prs_Ruikei"), [&] { ruikei(); }, ProcKind::Function);
}

void CustEntryF1::ruikei()
{
    // The hourglass while the sums are gathered; the dialog itself is shown
    // with the normal pointer.
    std::optional<Platform::Hourglass> wait(std::in_place);
    probe(QStringLiteral("prs_Ruikei"));
    CustStoreLib::CustStoreC1& c = *m.puob_CustStore;
    // Centred over the form, as the message boxes stand.
    Platform::CentredDialog<CustEntryF4> dialog(this);
    dialog.setGL_AMT_SUM(c.URIAGE_GLASS()->SumAMT());
    dialog.setCL_AMT_SUM(c.URIAGE_CONTACT()->SumAMT());
    dialog.setOTH_AMT_SUM(c.URIAGE_OTHER()->SumAMT());
    dialog.setHO_AMT_SUM(c.URIAGE_HOCHO()->SumAMT());
    dialog.setBUY_TIMES(c.BUY_TIMES());
    dialog.setF_DEGREE_SUM(c.Total_S());
    dialog.setN_DEGREE_SUM(c.Total_ADD());
    dialog.setCYL_SUM(c.Total_C());
    dialog.Form_Load(c, {pust_TabTitle[3], pust_TabTitle[4], pust_TabTitle[5]}, m.puob_SysParm->Hochoki());
    wait.reset();
    m_ownDialogShown = true;
    dialog.exec();
}

// The campaign flags: changed only in new and revisit mode, and then kept
// in the customer object for the next save.
void CustEntryF1::prs_DM()
{
    guard(QStringLiteral("prs_DM"), [&] { dm(); }, ProcKind::Function);
}

void CustEntryF1::dm()
{
    std::optional<Platform::Hourglass> wait(std::in_place);
    probe(QStringLiteral("prs_DM"));
    CustStoreLib::CustStoreC1& c = *m.puob_CustStore;
    Platform::CentredDialog<CustEntryF5> dialog(this);
    dialog.setEvent_Mode(m.pulg_SyoriKBN == kbn_Sinki || m.pulg_SyoriKBN == kbn_Sairai);
    for (int i = 1; i <= 16; ++i)
        dialog.setEvent_Flg(i, c.EVENT_FLG(i));
    dialog.Form_Load(m_define.get());
    wait.reset();
    m_ownDialogShown = true;
    dialog.exec();
    wait.emplace();
    if (dialog.Event_Mode())
        for (int i = 1; i <= 16; ++i)
            c.setEVENT_FLG(i, dialog.Event_Flg(i));
}

void CustEntryF1::prs_List()
{
    guard(QStringLiteral("prs_List"), [&] {
        Platform::Hourglass wait;
        probe(QStringLiteral("prs_List"));
        pulg_ReturnValue = 1;
        if (m.pulg_SyoriKBN == kbn_Sinki || m.pulg_SyoriKBN == kbn_Sairai) {
            if (msg(QStringLiteral("20028"), 4, kTitle + QStringLiteral(" 一覧(F8)")) == SysCommon::vbYes) {
                puin_UpdateFlg = 1;
                if (prf_InputCheck() || prf_FreeItemCheck() != 0)
                    return;
                prs_Update();
                return;
            }
            puin_UpdateFlg = 0;
        }
        leave();
    }, ProcKind::Function);
}

// True when the form may close now; an error keeps what was decided
// before it.
bool CustEntryF1::prf_Exit()
{
    bool result = false;
    guard(QStringLiteral("prf_Exit"), [&] {
        Platform::Hourglass wait;
        probe(QStringLiteral("prf_Exit"));
        if (prf_ChangeCheck() &&
            msg(QStringLiteral("20064"), 260, QStringLiteral("中断の問合せ")) != SysCommon::vbYes)
            return;
        if (currentTab() == 0) {
            pulg_ReturnValue = 2;
            result = true;
            return;
        }
        if (currentTab() == 1)
            prs_SetDisplayFree1();
        else if (currentTab() == 2)
            prs_SetDisplayFree2();
        else if (currentTab() == 6)
            prs_SetDisplaySyokan();
        // The base page again goes through the tab change, as a click on
        // its tab would: the customer's picture is shown anew.
        guard(QStringLiteral("tab_Control_Click"), [&] {
            tab_Control->setCurrentIndex(0);
            showTab(0);
            prs_RefreshPicture();
            prs_ToolbarChange();
            prs_SyokanNotice();
            prs_SetTabFocus();
        });
        // What was given up includes the pictures taken for the customer
        // while the form was open, as when the form closes.
        dropWorkPictures();
    }, ProcKind::Function);
    return result;
}

void CustEntryF1::closeEvent(QCloseEvent* event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    event->ignore();
    guard(QStringLiteral("Form_QueryUnload"), [&] {
        if (prf_Exit())
            leave();
    });
}

// Leaving without a save: the pictures taken for this customer while the
// form was open are dropped (those of other customers stay).
void CustEntryF1::leave()
{
    dropWorkPictures();
    unload();
}

void CustEntryF1::dropWorkPictures()
{
    for (const QString& file : workPictures())
        QFile::remove(file);
}

// The goods-picture component, the lens order and the slip's links work
// on the customer shown: the next one gets his own, so that nothing taken
// for this one is saved with the next.
void CustEntryF1::releaseCustomerLinks()
{
    m.puob_JasperC1.reset();
    m.puob_Order.reset();
    m.puob_SubLink.reset();
    puob_CustInfo.reset();
    puob_ReceptLink.reset();
    puob_VisitLink.reset();
    puob_CustLink.reset();
}

void CustEntryF1::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    tmr_MsgBlink->stop();
    if (m_history) {
        m_history->disconnect(this);
        m_history.reset();
    }
    closeReferrers();
    closeNephrite();
    closeSameNameList();
    closeAddin();
    closeHearingLog();
    releaseCustomerLinks();
    m.pubo_GlassPicDone = false;
    hide();
    QCoreApplication::processEvents();
    emit Unload();
}

} // namespace CustEntryLib
