#include "CustEntryF7.h"

#include "Clock.h"
#include "CustEntryC3.h"
#include "CustEntryF3.h"
#include "CustEntryH3.h"
#include "CustSalesU1.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "Format.h"
#include "InputFieldU3.h"
#include "InputFieldU5.h"
#include "MasterLib.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "Report.h"
#include "Sjis.h"
#include "SqlValue.h"

#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace CustEntryLib {

using CustStoreLib::CustStoreC7;
using CustStoreLib::CustStoreC9;
using InputFieldCtl::emCheckRet;

namespace {


// Grid columns of the values of a slot.
enum ContactCol { colSight = 2, colSightRL = 4, colBC = 6, colP, colSIZ, colC, colAX, colADD };
const int kValueCols[8] = {colSight, colSightRL, colBC, colP, colSIZ, colC, colAX, colADD};

bool leftEyeRow(int row) { return row % 2 == 1; }
int slotOfRow(int row) { return row >= 0 && row <= 7 ? row / 2 + 1 : 0; }
bool sightColumn(int col) { return col == colSight || col == colSightRL; }

const QString kHardCopy = QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ");
const QString kSkipRest = QStringLiteral("02 以下略");
const QString kLineEdit = QStringLiteral("02 行編集");
const QString kDelete = QStringLiteral("03 削除");
const QString kDeleteLine = QStringLiteral("03 行削除");
const QString kLookUp = QStringLiteral("04 参照");
const QString kPicker = QStringLiteral("04 履歴参照");
const QString kReOrder = QStringLiteral("04 再手配");
const QString kImport = QStringLiteral("05 取込み");
const QString kOmitRow = QStringLiteral("05 行内略");
const QString kAdd = QStringLiteral("06 追加");
const QString kAddLine = QStringLiteral("06 行追加");

// The staff master, read as the other masters are.
class ChargeReader : public Outside::MasterReader {
public:
    int Get(const QString& code)
    {
        return readRow(QStringLiteral("SELECT CHARGE_CD, CHARGE_NM FROM MCHARGE WHERE CHARGE_CD = ") + Ado::Sql::Text(code));
    }
    int List(QString* code)
    {
        return pickCode(QStringLiteral("SELECT CHARGE_CD, CHARGE_NM FROM MCHARGE ORDER BY CHARGE_CD"),
                        QStringLiteral("CHARGE_CD"), QStringLiteral("CHARGE_NM"), QStringLiteral("担当者"), code);
    }
};

} // namespace

CustEntryF7::CustEntryF7(CustEntryH1& module)
    // The add-in hears of this form as history kind 1.
    : HistoryFormBase(QStringLiteral("CustEntryF7"), module, 4, 1)
{
    buildControls();
    setDesignKeys({{1, QStringLiteral("01 更新")}, {2, kHardCopy}, {3, kDelete}, {4, kLookUp}, {5, kImport},
                   {6, kAdd}, {7, QStringLiteral("07 前回")}, {8, QStringLiteral("08 次回")},
                   {9, QStringLiteral("09 R項同")}, {10, QStringLiteral("10 R行同")}, {12, QStringLiteral("12 中断")}},
                  {1, 2, 5, 6, 12});
}

CustEntryF7::~CustEntryF7() = default;

CustEntryF7::CodeField CustEntryF7::codeField(const QString& name, int list, int left, int top, int codeWidth,
                                              int maxLength)
{
    CodeField f;
    f.list = list;
    f.code = place(new QLineEdit, Frame1, name, left, top, codeWidth, 300);
    f.code->setMaxLength(maxLength);
    f.code->installEventFilter(this);
    f.name = place(new QLabel, Frame1, name + QStringLiteral("_NM"), left + codeWidth + 60, top, 1800, 300);
    if (list <= 0)
        f.code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), f.code));
    return f;
}

void CustEntryF7::buildControls()
{
    auto label = [this](QWidget* parent, const QString& text, int left, int top, int width, const QString& name = {}) {
        return place(new QLabel(text), parent, name.isEmpty() ? QStringLiteral("lbl_") + text : name, left, top,
                     width, 300);
    };

    lbl_KanaNM = place(new QLabel, this, QStringLiteral("lbl_KanaNM"), 240, 1530, 4500, 300);
    lbl_KanjiNM = place(new QLabel, this, QStringLiteral("lbl_KanjiNM"), 4800, 1530, 5000, 300);
    lbl_ContactPage = place(new QLabel, this, QStringLiteral("lbl_ContactPage"), 13800, 1530, 1300, 300);
    Frame1 = place(new QFrame, this, QStringLiteral("Frame1"), 120, 1860, 15120, 9540);

    int y = 60;
    label(Frame1, QStringLiteral("伝票番号"), 120, y, 960);
    txt_DenpyoNO = place(new QLineEdit, Frame1, QStringLiteral("txt_DenpyoNO"), 1080, y, 1800, 300);
    txt_DenpyoNO->setMaxLength(13);
    txt_DenpyoNO->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txt_DenpyoNO));
    txt_DenpyoNO->installEventFilter(this);
    label(Frame1, QStringLiteral("年月日"), 3060, y, 720);
    txt_KenganDate = place(new InputFieldCtl::InputFieldU3, Frame1, QStringLiteral("txt_KenganDate"), 3780, y, 1500, 300);
    txt_KenganDate->setMinyuryoku(-1);
    connect(txt_KenganDate, &InputFieldCtl::InputFieldU3::KeyPress, this, [this](int& k) {
        guard(QStringLiteral("txt_KenganDate_KeyPress"), [&] { dateKeyEnter(txt_KenganDate, k, {}, true); });
    });
    label(Frame1, QStringLiteral("取扱店"), 5460, y, 720);
    txt_ToriTenpoCD = codeField(QStringLiteral("txt_ToriTenpoCD"), 0, 6180, y, 600, 3);

    y = 480;
    label(Frame1, QStringLiteral("紹介者"), 120, y, 960);
    txt_IntroducerCD = codeField(QStringLiteral("txt_IntroducerCD"), 36, 1080, y, 720, 4);
    label(Frame1, QStringLiteral("使用目的"), 4920, y, 960);
    txt_UsePurpose = codeField(QStringLiteral("txt_UsePurpose"), 35, 5880, y, 720, 4);
    label(Frame1, QStringLiteral("担当医"), 9720, y, 960);
    ocx_DoctorCD = codeField(QStringLiteral("ocx_DoctorCD"), 37, 10680, y, 720, 4);

    y = 900;
    label(Frame1, QStringLiteral("検眼担当"), 120, y, 960);
    txt_ChargeCD[1] = codeField(QStringLiteral("txt_ChargeCD_1"), -1, 1080, y, 1200, 7);
    label(Frame1, QStringLiteral("販売担当"), 4920, y, 960);
    txt_ChargeCD[0] = codeField(QStringLiteral("txt_ChargeCD_0"), -1, 5880, y, 1200, 7);

    ocx_Uriage = place(new CustSalesCtl::CustSalesU1, Frame1, QStringLiteral("ocx_Uriage"), 120, 1320, 14880, 3300);
    ocx_Uriage->setSaleKind(2);
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::SansyoEnable, QStringLiteral("ocx_Uriage_SansyoEnable"),
       [this] { prs_SetSansyoKey(); });
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::SansyoDisable, QStringLiteral("ocx_Uriage_SansyoDisable"),
       [this] { prs_SetSaiTehaiKey(); });
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineDeleteEnable, QStringLiteral("ocx_Uriage_LineDeleteEnable"),
       [this] {
           keyBar()->setButtonCaption(3, kDeleteLine);
           enableKey(3, true);
       });
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineDeleteDisable, QStringLiteral("ocx_Uriage_LineDeleteDisable"),
       [this] {
           if (m.pulg_SyoriKBN == kbn_Sansyo)
               return;
           keyBar()->setButtonCaption(3, kDelete);
           enableKey(3, m.puob_CustStore->URIAGE_CONTACT()->Count() > 0);
       });
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineAddEnable, QStringLiteral("ocx_Uriage_LineAddEnable"),
       [this] {
           keyBar()->setButtonCaption(6, kAddLine);
           enableKey(6, true);
       });
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineAddDisable, QStringLiteral("ocx_Uriage_LineAddDisable"),
       [this] {
           keyBar()->setButtonCaption(6, kAdd);
           enableKey(6, true);
       });
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineEditEnable, QStringLiteral("ocx_Uriage_LineEditEnable"),
       [this] { keyBar()->setButtonCaption(2, kLineEdit); });
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineEditDisable, QStringLiteral("ocx_Uriage_LineEditDisable"),
       [this] { keyBar()->setButtonCaption(2, kSkipRest); });
    on(ocx_Uriage, &CustSalesCtl::CustSalesU1::PageUpDown, QStringLiteral("ocx_Uriage_PageUpDown"),
       [this] { toTabStrip(false); });
    followAddedLines(ocx_Uriage);

    // Keratometry and naked sights.
    y = 4740;
    const char* const heads[4] = {"HK", "VK", "AX", "AVG"};
    for (int i = 0; i < 4; ++i)
        label(Frame1, QString::fromUtf8(heads[i]), 600 + i * 900, y, 840, QStringLiteral("lbl_Kerat_%1").arg(i))
            ->setAlignment(Qt::AlignCenter);
    label(Frame1, QStringLiteral("裸眼視力"), 5040, y, 2700)->setAlignment(Qt::AlignCenter);
    for (int eye = 1; eye <= 2; ++eye) {
        const int top = y + eye * 330;
        label(Frame1, eye == 1 ? QStringLiteral("Ｒ") : QStringLiteral("Ｌ"), 240, top, 300,
              QStringLiteral("lbl_KeratEye_%1").arg(eye));
        txt_HK[eye] = lensField(Frame1, QStringLiteral("txt_HK_%1").arg(eye), 4, 0, 9.99f, QStringLiteral("0.00"),
                                {"InputMinus", "InputPlus", "OutputZero"}, {"EnterSendTabKey"});
        txt_VK[eye] = lensField(Frame1, QStringLiteral("txt_VK_%1").arg(eye), 4, 0, 9.99f, QStringLiteral("0.00"),
                                {"InputMinus", "InputPlus", "OutputZero"}, {"EnterSendTabKey"});
        txt_LensAX[eye] = lensField(Frame1, QStringLiteral("txt_LensAX_%1").arg(eye), 3, 0, 360, QString(),
                                    {"InputMinus", "InputPlus", "InputComma", "InputMode", "OutputZero"},
                                    {"EnterSendTabKey"});
        Field* row[3] = {txt_HK[eye], txt_VK[eye], txt_LensAX[eye]};
        for (int i = 0; i < 3; ++i) {
            Field* f = row[i];
            f->setGeometry(Platform::TwipsToPixels(600 + i * 900), Platform::TwipsToPixels(top),
                           Platform::TwipsToPixels(840), Platform::TwipsToPixels(300));
            // Page Up / Page Down: the whole check, then the tab strip.
            connect(f, &Field::KeyDown, this, [this, f](int& keyCode, int&) {
                if (keyCode != 33 && keyCode != 34)
                    return;
                keyCode = 0;
                guard(f->objectName() + QStringLiteral("_KeyDown"), [&] { toTabStrip(true); });
            });
        }
        lbl_AGV[eye] = label(Frame1, QString(), 3300, top, 840, QStringLiteral("lbl_AGV_%1").arg(eye));
        lbl_AGV[eye]->setAlignment(Qt::AlignCenter);
    }
    const char* const eyes[3] = {"Ｒ", "Ｌ", "両"};
    for (int i = 1; i <= 3; ++i) {
        label(Frame1, QString::fromUtf8(eyes[i - 1]), 5040 + (i - 1) * 900, y + 330, 840,
              QStringLiteral("lbl_NomalEye_%1").arg(i))
            ->setAlignment(Qt::AlignCenter);
        txt_NomalSight[i] = lensField(Frame1, QStringLiteral("txt_NomalSight_%1").arg(i), 4, 0, 2.55f,
                                      QStringLiteral("0.00"), {"InputMinus", "InputPlus", "OutputZero"},
                                      {"EnterSendTabKey"});
        txt_NomalSight[i]->setErrMsgDsp(false);
        txt_NomalSight[i]->setGeometry(Platform::TwipsToPixels(5040 + (i - 1) * 900), Platform::TwipsToPixels(y + 660),
                                       Platform::TwipsToPixels(840), Platform::TwipsToPixels(300));
    }

    // The prescription grid with its headings and kind slots.
    const int gridLeft = 2760, headTop = 5820, gridTop = 6120;
    lbl_KindName[0] = label(Frame1, QStringLiteral("検眼種"), 120, headTop, 2550, QStringLiteral("lbl_KindName_0"));
    const char* const slotNames[4] = {"処方１", "処方２", "処方３", "処方４"};
    for (int i = 1; i <= 4; ++i)
        lbl_KindName[i] = label(Frame1, QString::fromUtf8(slotNames[i - 1]), 120, gridTop + (i - 1) * 600 + 150, 2550,
                                QStringLiteral("lbl_KindName_%1").arg(i));
    label(Frame1, QStringLiteral("矯正視力"), gridLeft + 300, headTop, 1830, QStringLiteral("lbl_ContactSight"))
        ->setAlignment(Qt::AlignCenter);
    label(Frame1, QStringLiteral("BC"), gridLeft + 2145, headTop, 825, QStringLiteral("lbl_BC"))
        ->setAlignment(Qt::AlignCenter);
    const char* const dosu[5] = {"P", "SIZ", "C", "AX", "ADD"};
    const int dosuWidth[5] = {900, 705, 810, 615, 705};
    int x = gridLeft + 2970;
    for (int k = 1; k <= 5; ++k) {
        lbl_Dosu[k] = label(Frame1, QString::fromUtf8(dosu[k - 1]), x, headTop, dosuWidth[k - 1],
                            QStringLiteral("lbl_Dosu_%1").arg(k));
        lbl_Dosu[k]->setAlignment(Qt::AlignCenter);
        x += dosuWidth[k - 1];
    }
    grd_Dosu = place(new Platform::FlexGrid, Frame1, QStringLiteral("grd_Dosu"), gridLeft, gridTop, 6690, 2460);
    grd_Dosu->setRows(8);
    grd_Dosu->setCols(12);
    grd_Dosu->setFocusPolicy(Qt::StrongFocus);
    grd_Dosu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Dosu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Dosu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Dosu->installEventFilter(this);

    // One editor per value column, floated over the cell it edits.
    m_editor[colSight] = lensField(Frame1, QStringLiteral("txt_ContactSight"), 4, 0, 2.55f, QStringLiteral("0.00"),
                                 {"InputPlus", "InputMinus", "OutputZero"}, {});
    m_editor[colSightRL] = lensField(Frame1, QStringLiteral("txt_SightRL"), 4, 0, 2.55f, QStringLiteral("0.00"),
                                   {"InputPlus", "InputMinus", "OutputZero"}, {});
    m_editor[colBC] = lensField(Frame1, QStringLiteral("txt_BC"), 4, 0, 9.99f, QStringLiteral("0.00"),
                              {"InputPlus", "InputMinus", "OutputZero"}, {});
    m_editor[colP] = lensField(Frame1, QStringLiteral("txt_P"), 6, -99.75f, 99.75f, QStringLiteral("+0.00;-0.00;+0.00"),
                             {}, {"MiddleDosuCheck"});
    m_editor[colSIZ] = lensField(Frame1, QStringLiteral("txt_SIZ"), 4, 0, 99.9f, QStringLiteral("0.0"),
                               {"InputPlus", "InputMinus", "OutputZero"}, {});
    m_editor[colC] = lensField(Frame1, QStringLiteral("txt_C"), 5, -9.75f, 9.75f, QStringLiteral("+0.00;-0.00"),
                             {"OutputZero"}, {"MiddleDosuCheck"});
    m_editor[colAX] = lensField(Frame1, QStringLiteral("txt_cntAX"), 3, 0, 360, QString(),
                              {"InputPlus", "InputMinus", "InputComma", "InputMode", "OutputZero"}, {});
    m_editor[colADD] = lensField(Frame1, QStringLiteral("txt_cntADD"), 4, 0, 9.75f, QStringLiteral("0.00"),
                               {"InputPlus", "InputMinus", "OutputZero"}, {"MiddleDosuCheck"});
    for (int c : kValueCols) {
        Field* e = m_editor[c];
        e->hide();
        if (QWidget* box = e->focusProxy())
            box->installEventFilter(this);
        connect(e, &Field::KeyDown, this, [this, e](int& keyCode, int& shift) {
            guard(e->objectName() + QStringLiteral("_KeyDown"), [&] { prs_EditorKeyDown(e, keyCode, shift); });
        });
    }

    label(Frame1, QStringLiteral("備考"), 120, 8760, 720);
    txt_Remarks = place(new QLineEdit, Frame1, QStringLiteral("txt_Remarks"), 840, 8760, 14160, 300);
    txt_Remarks->setMaxLength(100);
    txt_Remarks->installEventFilter(this);

    QList<QWidget*> order = {txt_DenpyoNO, txt_KenganDate, txt_ToriTenpoCD.code, txt_IntroducerCD.code,
                             txt_UsePurpose.code, ocx_DoctorCD.code, txt_ChargeCD[1].code, txt_ChargeCD[0].code,
                             ocx_Uriage};
    for (int eye = 1; eye <= 2; ++eye)
        order << txt_HK[eye] << txt_VK[eye] << txt_LensAX[eye];
    order << txt_NomalSight[1] << txt_NomalSight[2] << txt_NomalSight[3] << grd_Dosu;
    for (int c : kValueCols)
        order << m_editor[c];
    order << txt_Remarks;
    setEntryOrder(order);
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    setTabOrder(txt_Remarks, tab_Control);
    setPrescriptionWalk({grd_Dosu, colSight, colSightRL, colBC, colADD,
                         [this](int line) { return slotInUse(line); }, [this] { prs_SetDosuEditor(); },
                         txt_NomalSight[3], txt_Remarks});
}

// ---- load and activation --------------------------------------------------------

void CustEntryF7::formLoad()
{
    Platform::Hourglass wait;
    designKeys();
    keyBar()->setSyori(m.pust_FormTitle);
    keyBar()->setTenpoName(m.pust_StoreName);
    auto& c = *m.puob_CustStore;
    if (m.pulg_SyoriKBN == kbn_Sansyo) {
        Frame1->setEnabled(false);
        ocx_Uriage->setModeSansyo(true);
        if (c.GLASS()->Count() == 0) switchOffTab(3);
        if (c.CONTACT()->Count() == 0) switchOffTab(4);
        if (c.URIAGE_OTHER()->Count() == 0) switchOffTab(5);
        if (c.SYOKAN().isEmpty()) switchOffTab(6);
    }
    readKindTitles(45, lbl_KindName, m_kindTag);
    prs_SetFuncKey();
    enableKey(9, false);
    enableKey(10, false);
    c.setContactCurrentPage(c.CONTACT()->Count());
    prs_GridInit();
}

void CustEntryF7::formActivate()
{
    ocx_Uriage->setSaleObject(m.puob_CustStore->URIAGE_CONTACT());
    prs_SetDisplay();
    prs_SetHistoryKeys();
    lbl_KanaNM->setText(m.puob_CustStore->KANA_NM());
    lbl_KanjiNM->setText(m.puob_CustStore->KANJI_NM());
}

QWidget* CustEntryF7::firstField() const
{
    return txt_DenpyoNO->isEnabled() && Frame1->isEnabled() ? txt_DenpyoNO : nullptr;
}

bool CustEntryF7::slotInUse(int slot) const
{
    return slot >= 1 && slot <= 4 && Common::IsNumeric(m_kindTag[slot]);
}

// The slot whose kind a line carries: lines stand under their own kind,
// whatever their place in the examination; a kind without a slot is not
// shown (and so never rewritten from the screen).
int CustEntryF7::slotOfKind(const QString& kind) const
{
    if (!Common::IsNumeric(kind))
        return 0;
    for (int s = 1; s <= 4 && slotInUse(s); ++s)
        if (m_kindTag[s].toDouble() == kind.toDouble())
            return s;
    return 0;
}

std::shared_ptr<CustStoreC9> CustEntryF7::lineOfSlot(const std::shared_ptr<CustStoreC7>& exam, int slot) const
{
    if (!exam || !slotInUse(slot))
        return nullptr;
    for (const auto& l : *exam->KENGAN_DOSU())
        if (slotOfKind(l->KIND()) == slot)
            return l;
    return nullptr;
}

void CustEntryF7::addSlotLines(const std::shared_ptr<CustStoreC7>& exam)
{
    for (int s = 1; s <= 4 && slotInUse(s); ++s)
        if (!lineOfSlot(exam, s))
            exam->KENGAN_DOSU()->Add(m_kindTag[s]);
}

// ---- keys -----------------------------------------------------------------------

void CustEntryF7::prs_SetFuncKey()
{
    setModeKeys(m_orderTorikomi, lbl_KindName, m_kindTag);
}

void CustEntryF7::prs_SetHistoryKeys()
{
    auto& c = *m.puob_CustStore;
    const int n = c.CONTACT()->Count();
    const int p = c.ContactCurrentPage();
    const bool reorder = m_orderTorikomi && m.pulg_SyoriKBN == kbn_Sairai && n > 0 && judgeReOrder() == 0;
    if (m.pulg_SyoriKBN != kbn_Sansyo)
        keyBar()->setButtonCaption(4, reorder ? kReOrder : kLookUp);
    bool importable = false;
    if (m_orderTorikomi && editing())
        importable = prf_EnabledGetOrder();
    if (keyBar()->ButtonCaption(5) == kImport)
        enableKey(5, importable);
    enableKey(3, n != 0);
    enableKey(7, n >= 2 && p > 1);
    enableKey(8, n >= 2 && p < n);
    if (m.pulg_SyoriKBN == kbn_Sansyo)
        prs_SetFuncKey();
    if (activeControl() == txt_DenpyoNO)
        keyBar()->setButtonCaption(4, kPicker);
}

void CustEntryF7::keyClick(int key)
{
    const QString caption = keyBar()->ButtonCaption(key);
    const bool reference = m.pulg_SyoriKBN == kbn_Sansyo;
    switch (key) {
    case 1:
        enableKey(1, false);
        ocx_Uriage->Kakutei();
        setReturn(10);
        guard(QStringLiteral("prs_Update"), [&] { updateAndClose(); });
        break;
    case 2:
        if (caption == kHardCopy) {
            Platform::Reports::HardCopy(this);
        } else if (caption == kLineEdit) {
            ocx_Uriage->Edit();
        } else if (caption == kSkipRest) {
            focusOn(activeControl() == ocx_Uriage ? static_cast<QWidget*>(txt_HK[1]) : txt_Remarks);
        }
        break;
    case 3:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(0); });
        else if (caption == kDeleteLine)
            guard(QStringLiteral("prs_DeleteLine"), [&] { deleteGoodsLine(ocx_Uriage); });
        else
            guard(QStringLiteral("prs_Delete"), [&] { prs_Delete(); });
        break;
    case 4:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(1); });
        else if (caption == kPicker || caption == kLookUp)
            guard(QStringLiteral("prs_Sansyo"), [&] { prs_Sansyo(); });
        else
            guard(QStringLiteral("prf_SaiTehai"), [&] { prf_SaiTehai(); });
        break;
    case 5:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(2); });
        else if (caption == kImport)
            guard(QStringLiteral("prs_GetOrder"), [&] { prs_GetOrder(); });
        else
            guard(QStringLiteral("prs_Ryaku"), [&] { prs_Ryaku(); });
        break;
    case 6:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(3); });
        else if (caption == kAddLine)
            ocx_Uriage->AddLine();
        else
            guard(QStringLiteral("prs_AddHistory"), [&] { prs_AddHistory(); });
        break;
    case 7:
    case 8:
        guard(QStringLiteral("prs_MoveHistory"), [&] { prs_MoveHistory(key == 7 ? 0 : 1); });
        break;
    case 9:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(6); });
        else
            guard(QStringLiteral("prs_ItemSame"), [&] { prs_ItemSame(); });
        break;
    case 10:
        guard(QStringLiteral("prs_LineSame"), [&] { prs_LineSame(); });
        break;
    case 12:
        exitKey();
        break;
    default:
        break;
    }
}

bool CustEntryF7::prf_Exit()
{
    if (editing()) {
        commitEditors();
        prs_GetDisplay();
        if (msg(QStringLiteral("20064"), 260, QStringLiteral("中断の問合せ")) == 7)
            return false;
        m.puob_CustStore->GetContact(m.puob_CustStore->UNIQUE_KEY());
        m.puob_HistoryOrder[1].reset();
    }
    setReturn(11);
    return true;
}

void CustEntryF7::prs_KenganSansyo(int kind)
{
    // The viewer opens once the key has been handled, so that its modal
    // display does not run inside the key's delivery.
    QTimer::singleShot(0, this, [this, kind] {
        guard(QStringLiteral("prs_KenganSansyo"), [&] {
            CustEntryF3 viewer(m);
            viewer.setStoreCode_C(m.puob_CustStore->STORE_CD());
            viewer.setKanaMei_C(m.puob_CustStore->KANA_NM());
            viewer.setCustomMei_C(m.puob_CustStore->KANJI_NM());
            viewer.setUniqueKey_C(m.puob_CustStore->UNIQUE_KEY());
            viewer.setKind_C(qint16(kind));
            viewer.ShowModal();
        });
    });
}

void CustEntryF7::prs_Sansyo()
{
    QWidget* a = activeControl();
    auto& c = *m.puob_CustStore;
    if (a == txt_DenpyoNO) {
        // The customer's saved examinations by slip number; the one chosen
        // is shown once the page shown has been taken back.
        const qint32 page = chooseFromHistoryList(2);
        if (page >= 1 && page <= c.CONTACT()->Count())
            prs_MoveHistory(3, page);
        return;
    }
    if (a == ocx_Uriage) {
        ocx_Uriage->SansyoList();
        return;
    }
    for (CodeField* f : {&txt_ToriTenpoCD, &txt_IntroducerCD, &txt_UsePurpose, &ocx_DoctorCD, &txt_ChargeCD[0],
                         &txt_ChargeCD[1]})
        if (a == f->code) {
            if (lookUpList(*f) == 0)
                nextControl();
            return;
        }
}

// ---- pages ----------------------------------------------------------------------

HistoryFormBase::ShownHistory CustEntryF7::shownHistory() const
{
    const auto exam = shownExam();
    return exam ? ShownHistory{m.puob_CustStore->ContactCurrentPage(), exam->HISTORY_NO().toInt()} : ShownHistory{};
}

std::shared_ptr<CustStoreC7> CustEntryF7::shownExam() const
{
    const auto contact = m.puob_CustStore->CONTACT();
    const int p = m.puob_CustStore->ContactCurrentPage();
    return p >= 1 && p <= contact->Count() ? contact->Item(p) : nullptr;
}

void CustEntryF7::prs_AddHistory()
{
    auto& c = *m.puob_CustStore;
    if (editing() && prf_InputCheck() != 0)
        return;
    Platform::Hourglass wait;
    if (editing()) {
        ocx_Uriage->Kakutei();
        commitEditors();
        focusOn(txt_DenpyoNO);
        prs_GetDisplay();
    }
    const qint32 h = c.CONTACT()->NewHistoryNo();
    auto exam = c.CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), h);
    if (!exam)
        return;
    c.setContactCurrentPage(c.CONTACT()->Count());
    exam->setUSE_PUR(QString());
    exam->setChangeDataFLG(false);
    exam->setYOBI1(c.STORE_CD().toInt());
    c.URIAGE_CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 2, h);
    addSlotLines(exam);
    prs_SetDisplay();
    prs_SetHistoryKeys();
    noticeHistoryAdded();
}

// Direction 0 back, 1 forward, 2 to the last page, 3 to page.
void CustEntryF7::prs_MoveHistory(int direction, int page)
{
    auto& c = *m.puob_CustStore;
    if (editing()) {
        if (prf_InputCheck() != 0)
            return;
        commitEditors();
        focusOn(txt_DenpyoNO);
        prs_GetDisplay();
    }
    int p = c.ContactCurrentPage();
    if (direction == 0)
        --p;
    else if (direction == 1)
        ++p;
    else if (direction == 2)
        p = c.CONTACT()->Count();
    else if (direction == 3)
        p = page;
    const int n = c.CONTACT()->Count();
    c.setContactCurrentPage(std::clamp(p, n > 0 ? 1 : 0, n));
    prs_SetDisplay();
    prs_SetHistoryKeys();
}

void CustEntryF7::prs_Delete()
{
    auto& c = *m.puob_CustStore;
    if (c.CONTACT()->Count() == 0)
        return;
    if (msg(QStringLiteral("20065"), 260, windowTitle()) == 7)
        return;
    const int p = c.ContactCurrentPage();
    const auto exam = shownExam();
    if (!exam)
        return;
    noticeHistoryDeleted();
    // The purchase slip of the examination goes with it; an examination
    // without one takes nothing else away.
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO().toInt());
    c.CONTACT()->Remove(p);
    if (ocx_Uriage->CurrentPage() > 0)
        ocx_Uriage->Remove();
    const int n = c.CONTACT()->Count();
    int page = p > n ? n : p - 1;
    if (page < 1)
        page = n;
    c.setContactCurrentPage(page);
    prs_SetDisplay();
    prs_SetHistoryKeys();
}

// ---- object to screen and back --------------------------------------------------

void CustEntryF7::showCode(CodeField& f, const QString& code)
{
    f.code->setText(code);
    f.name->clear();
    if (Common::IsNumeric(code))
        knownCode(f);
    f.code->setText(code);
}

// Looks the code up in its master and shows its name: true when known.
bool CustEntryF7::knownCode(CodeField& f)
{
    f.name->clear();
    const QString code = f.code->text().trimmed();
    if (f.list > 0) {
        Outside::MasterLibC6 define;
        if (define.GetDETAIL(f.list, code) != 0)
            return false;
        f.name->setText(define.D_DETAIL_NM());
        return true;
    }
    if (f.list == 0) {
        Outside::MasterLibC2 stores;
        QString c = code;
        if (stores.GetMSTORE(c) != 0)
            return false;
        f.name->setText(stores.STORE_NM());
        return true;
    }
    ChargeReader staff;
    const QString padded = Common::Format(code.toLongLong(), QStringLiteral("0000000"));
    if (staff.Get(code) != 0 && staff.Get(padded) != 0)
        return false;
    f.name->setText(staff.Value(QStringLiteral("CHARGE_NM")));
    return true;
}

// Leaving a code field: a code the master does not hold stays, written
// with the master's width, and shows no name.
void CustEntryF7::leaveCode(CodeField& f)
{
    const QString code = f.code->text().trimmed();
    if (!Common::IsNumeric(code))
        f.name->clear();
    prs_SetSaiTehaiKey();
    if (f.list == 0 || !Common::IsNumeric(code))
        return;
    if (!knownCode(f)) {
        f.code->setText(Common::Format(code.toLongLong(), f.list > 0 ? QStringLiteral("0000") : QStringLiteral("0000000")));
        f.name->clear();
    }
}

int CustEntryF7::lookUpList(CodeField& f)
{
    if (f.list > 0) {
        Outside::MasterLibC6 define;
        const int r = define.GetDETAIL_List(f.list);
        if (r == 0) {
            f.code->setText(Common::Format(define.D_DETAIL_NO().toLongLong(), QStringLiteral("0000")));
            f.name->setText(define.D_DETAIL_NM());
        }
        return r;
    }
    if (f.list == 0) {
        Outside::MasterLibC2 stores;
        const int r = stores.GetMSTORE_List();
        if (r == 0) {
            f.code->setText(stores.STORE_CD());
            f.name->setText(stores.STORE_NM());
        }
        return r;
    }
    ChargeReader staff;
    QString code;
    const int r = staff.List(&code);
    if (r == 0) {
        f.code->setText(code);
        knownCode(f);
    }
    return r;
}

void CustEntryF7::prs_ClearDisplay()
{
    txt_DenpyoNO->clear();
    txt_KenganDate->setText(QString());
    for (CodeField* f : {&txt_ToriTenpoCD, &txt_IntroducerCD, &txt_UsePurpose, &ocx_DoctorCD, &txt_ChargeCD[0],
                         &txt_ChargeCD[1]}) {
        f->code->clear();
        f->name->clear();
    }
    ocx_Uriage->Clear();
    for (int i = 1; i <= 2; ++i) {
        txt_HK[i]->setText(QString());
        txt_VK[i]->setText(QString());
        txt_LensAX[i]->setText(QString());
    }
    txt_Remarks->clear();
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i]->setText(QString());
    for (int s = 1; s <= 4; ++s)
        prs_ClearDosu(s);
}

void CustEntryF7::prs_SetDisplay()
{
    auto& c = *m.puob_CustStore;
    lbl_ContactPage->setText(QStringLiteral("%1/%2").arg(c.ContactCurrentPage()).arg(c.CONTACT()->Count()));
    const auto exam = shownExam();
    if (!exam) {
        prs_ClearDisplay();
        lbl_ContactPage->setText(QStringLiteral("1/1"));
        return;
    }
    txt_DenpyoNO->setText(exam->DENPYO_NO());
    txt_KenganDate->setText(exam->EXAM_DT());
    if (QDate::fromString(exam->EXAM_DT(), QStringLiteral("yyyy/MM/dd")).isValid())
        txt_KenganDate->DateCHK(exam->EXAM_DT());
    showCode(txt_ToriTenpoCD, exam->TORI_TENPO_CD());
    showCode(txt_IntroducerCD, exam->INTRODUCER_CD());
    showCode(txt_ChargeCD[1], exam->CHARGE_CD());
    showCode(txt_ChargeCD[0], exam->YOBI2());
    showCode(txt_UsePurpose, exam->USE_PUR());
    showCode(ocx_DoctorCD, exam->DOCTOR_CD());
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO().toInt());
    ocx_Uriage->PutData();
    for (int i = 1; i <= 2; ++i) {
        txt_VK[i]->setText(exam->VKerat(i));
        txt_HK[i]->setText(exam->HKerat(i));
        txt_LensAX[i]->setText(exam->AXIS(i));
        lbl_AGV[i]->setText(exam->AGV(i));
    }
    txt_Remarks->setText(exam->REMARKS());
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i]->setText(exam->NOMAL_SIGHT(i));
    grd_Dosu->setRow(0);
    grd_Dosu->setCol(colSight);
    for (int s = 1; s <= 4; ++s)
        prs_ClearDosu(s);
    for (int s = 1; s <= 4; ++s) {
        const auto l = lineOfSlot(exam, s);
        if (!l)
            continue;
        const int r = (s - 1) * 2;
        for (int eye = 1; eye <= 2; ++eye) {
            grd_Dosu->setTextMatrix(r + eye - 1, colSight, l->SIGHT(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colBC, l->BaseCurve(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colP, l->Power(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colSIZ, l->SIZ(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colC, l->CYL(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colAX, l->AX(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colADD, l->Addition(eye));
        }
        grd_Dosu->setTextMatrix(r, colSightRL, l->SIGHT(3));
    }
}

void CustEntryF7::writeLine(const std::shared_ptr<CustStoreC9>& l, int slot)
{
    const int r = (slot - 1) * 2;
    l->setSIGHT(1, grd_Dosu->TextMatrix(r, colSight));
    l->setSIGHT(3, grd_Dosu->TextMatrix(r, colSightRL));
    l->setSIGHT(2, grd_Dosu->TextMatrix(r + 1, colSight));
    for (int eye = 1; eye <= 2; ++eye) {
        const int row = r + eye - 1;
        l->setBaseCurve(eye, grd_Dosu->TextMatrix(row, colBC));
        l->setPower(eye, grd_Dosu->TextMatrix(row, colP));
        l->setSIZ(eye, grd_Dosu->TextMatrix(row, colSIZ));
        l->setCYL(eye, grd_Dosu->TextMatrix(row, colC));
        l->setAX(eye, grd_Dosu->TextMatrix(row, colAX));
        l->setAddition(eye, grd_Dosu->TextMatrix(row, colADD));
    }
}

void CustEntryF7::prs_GetDisplay()
{
    auto& c = *m.puob_CustStore;
    if (c.CONTACT()->Count() == 0) {
        auto exam = c.CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!exam)
            return;
        c.setContactCurrentPage(c.CONTACT()->Count());
        exam->setUSE_PUR(QString());
        exam->setChangeDataFLG(false);
        exam->setYOBI1(c.STORE_CD().toInt());
    }
    const auto exam = shownExam();
    if (!exam)
        return;
    if (c.URIAGE_CONTACT()->Count() == 0) {
        c.URIAGE_CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 2, exam->HISTORY_NO().toInt());
        ocx_Uriage->setCurrentPage(c.URIAGE_CONTACT()->Count());
    }
    exam->setDENPYO_NO(txt_DenpyoNO->text());
    exam->setEXAM_DT(txt_KenganDate->Text());
    exam->setTORI_TENPO_CD(txt_ToriTenpoCD.code->text());
    exam->setINTRODUCER_CD(txt_IntroducerCD.code->text());
    exam->setCHARGE_CD(txt_ChargeCD[1].code->text());
    exam->setYOBI2(txt_ChargeCD[0].code->text());
    exam->setUSE_PUR(txt_UsePurpose.code->text());
    exam->setDOCTOR_CD(ocx_DoctorCD.code->text());
    prs_GetMeisai();
    for (const auto& sale : *c.URIAGE_CONTACT())
        if (sale->HISTORY_NO() == exam->HISTORY_NO().toInt() && sale->ChangeDataFLG()) {
            exam->setChangeDataFLG(true);
            break;
        }
    for (int i = 1; i <= 2; ++i) {
        exam->setHKerat(i, txt_HK[i]->Text());
        exam->setVKerat(i, txt_VK[i]->Text());
        exam->setAXIS(i, txt_LensAX[i]->Text());
    }
    exam->setREMARKS(txt_Remarks->text());
    for (int i = 1; i <= 3; ++i)
        exam->setNOMAL_SIGHT(i, txt_NomalSight[i]->Text());
    // Each slot in use writes the line of its own kind.
    addSlotLines(exam);
    for (int s = 1; s <= 4 && slotInUse(s); ++s)
        if (const auto l = lineOfSlot(exam, s))
            writeLine(l, s);
}

void CustEntryF7::takeScreenBack()
{
    Platform::Hourglass wait;
    prs_GetDisplay();
}

void CustEntryF7::prs_GetMeisai()
{
    auto& c = *m.puob_CustStore;
    const auto exam = shownExam();
    if (!exam)
        return;
    const qint32 h = exam->HISTORY_NO().toInt();
    std::shared_ptr<CustStoreLib::CustStoreC11> sale;
    for (const auto& s : *c.URIAGE_CONTACT())
        if (s->HISTORY_NO() == h) {
            sale = s;
            break;
        }
    if (!sale)
        sale = c.URIAGE_CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 2, h);
    if (!sale)
        return;
    sale->setDENPYO_NO(exam->DENPYO_NO());
    sale->setSALE_DT(exam->EXAM_DT());
    sale->setTORI_TENPO_CD(exam->TORI_TENPO_CD());
    sale->setINTRODUCER_CD(exam->INTRODUCER_CD());
    sale->setCHARGE_CD(exam->CHARGE_CD());
    ocx_Uriage->setHistoryNo(h);
    ocx_Uriage->GetData();
}

// ---- header fields --------------------------------------------------------------

// Enter in the slip number: a whole number that is not the examination's
// own takes that sales slip into the histories.
void CustEntryF7::slipEnter()
{
    const QString slip = txt_DenpyoNO->text();
    auto& c = *m.puob_CustStore;
    const auto exam = shownExam();
    if (slip.size() != 13 || (exam && slip == exam->DENPYO_NO())) {
        nextControl();
        return;
    }
    const qint32 r = CustEntryH3::puf_GetRetailData(m, slip, 2, 0);
    if (r == -2 || r == -3) {
        txt_DenpyoNO->clear();
        return;
    }
    if (r == 0) {
        if (c.ContactCurrentPage() < 1 || c.ContactCurrentPage() > c.CONTACT()->Count())
            c.setContactCurrentPage(c.CONTACT()->Count());
        prs_SetDisplay();
        prs_SetHistoryKeys();
    }
    nextControl();
}

void CustEntryF7::prs_SetAGV(int eye)
{
    const QString h = txt_HK[eye]->Text();
    const QString v = txt_VK[eye]->Text();
    if (Common::IsNumeric(h) && Common::IsNumeric(v))
        lbl_AGV[eye]->setText(Common::Format(static_cast<double>((h.toFloat() + v.toFloat()) / 2), QStringLiteral("0.00")));
    else
        lbl_AGV[eye]->clear();
}

void CustEntryF7::gotFocus(QWidget* field)
{
    if (field == grd_Dosu) {
        QMetaObject::invokeMethod(this, [this] {
            if (!prbl_Processing)
                guard(QStringLiteral("grd_Dosu_GotFocus"), [&] { prs_SetDosuEditor(); });
        }, Qt::QueuedConnection);
        return;
    }
    if (const int col = editorColumn(field); col >= 0) {
        auto* e = m_editor[col];
        e->TextHanten();
        prs_SetEditKeys(e);
        if (leftEyeRow(e->property("editRow").toInt())) {
            enableKey(9, true);
            if (!sightColumn(col))
                enableKey(10, true);
        }
        return;
    }
    if (field == txt_DenpyoNO) {
        txt_DenpyoNO->selectAll();
        keyBar()->setButtonCaption(4, kPicker);
        enableKey(4, true);
        return;
    }
    for (CodeField* f : {&txt_ToriTenpoCD, &txt_IntroducerCD, &txt_UsePurpose, &ocx_DoctorCD, &txt_ChargeCD[0],
                         &txt_ChargeCD[1]})
        if (field == f->code) {
            prs_SetSansyoKey();
            return;
        }
    for (int i = 1; i <= 2; ++i)
        if (field == txt_HK[i] || field == txt_VK[i] || field == txt_LensAX[i]) {
            static_cast<Field*>(field)->TextHanten();
            enableKey(5, true);
            return;
        }
    for (int i = 1; i <= 3; ++i)
        if (field == txt_NomalSight[i]) {
            txt_NomalSight[i]->TextHanten();
            return;
        }
    if (field == txt_Remarks) {
        grd_Dosu->setRow(0);
        grd_Dosu->setCol(colSight);
        txt_Remarks->selectAll();
        return;
    }
    if (field == ocx_Uriage && m.pulg_SyoriKBN != kbn_Sansyo)
        keyBar()->setButtonCaption(2, kSkipRest);
}

void CustEntryF7::lostFocus(QWidget* field)
{
    if (const int col = editorColumn(field); col >= 0) {
        closeEditor(m_editor[col]);
        return;
    }
    if (field == txt_DenpyoNO) {
        keyBar()->setButtonCaption(4, kLookUp);
        enableKey(4, false);
        return;
    }
    if (field == ocx_Uriage) {
        keyBar()->setButtonCaption(2, kHardCopy);
        return;
    }
    if (field == txt_ToriTenpoCD.code) {
        prs_SetSaiTehaiKey();
        return;
    }
    for (CodeField* f : {&txt_IntroducerCD, &txt_UsePurpose, &ocx_DoctorCD, &txt_ChargeCD[0], &txt_ChargeCD[1]})
        if (field == f->code) {
            leaveCode(*f);
            return;
        }
    for (int i = 1; i <= 2; ++i)
        if (field == txt_HK[i] || field == txt_VK[i] || field == txt_LensAX[i]) {
            enableKey(5, false);
            if (field != txt_LensAX[i])
                prs_SetAGV(i);
            return;
        }
}

bool CustEntryF7::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab in an open editor walk the cells as Enter and
        // Esc do, after the same check: while an editor is open the Tab
        // order reaches none of the other fields. Every other key is the
        // editor's own.
        for (int c : kValueCols)
            if (watched == m_editor[c]->focusProxy()) {
                const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
                if (!tab || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                    return HistoryFormBase::eventFilter(watched, event);
                int keyCode = 9;
                int shift = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier) ? 1 : 0;
                Field* e = m_editor[c];
                guard(e->objectName() + QStringLiteral("_KeyDown"), [&] { prs_EditorKeyDown(e, keyCode, shift); });
                return true;
            }
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) {
            if (watched == grd_Dosu)
                return true;
            guard(QStringLiteral("Form_KeyDown"), [&] { toTabStrip(true); });
            return true;
        }
        if (enter && watched == txt_DenpyoNO) {
            guard(QStringLiteral("txt_DenpyoNO_KeyPress"), [&] { slipEnter(); });
            return true;
        }
        if (enter && watched == txt_Remarks) {
            if (tab_Control->isEnabled())
                tab_Control->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (enter && watched != grd_Dosu) {
            nextControl();
            return true;
        }
        // The remarks take at most 100 bytes.
        if (watched == txt_Remarks && !k->text().isEmpty() && k->text().at(0).unicode() >= 32) {
            const QString kept = txt_Remarks->text().remove(txt_Remarks->selectionStart(),
                                                            txt_Remarks->selectedText().size());
            if (Common::LenB(kept + k->text()) > 100)
                return true;
        }
    }
    return HistoryFormBase::eventFilter(watched, event);
}

// ---- checks ---------------------------------------------------------------------

// Every value the screen holds passes its field's check before the record
// takes it: a value out of range, not a number or off its step stops here
// with the field's own message, so none is stored empty behind the clerk.
qint32 CustEntryF7::prf_InputCheck()
{
    const QString date = txt_KenganDate->Text();
    if (!date.isEmpty() && !txt_KenganDate->DateCHK(date)) {
        msg(QStringLiteral("11009"));
        focusOn(txt_KenganDate);
        return -1;
    }
    const QString store = txt_ToriTenpoCD.code->text().trimmed();
    if (Common::IsNumeric(store)) {
        Outside::MasterLibC2 stores;
        QString code = store;
        if (stores.GetMSTORE(code) != 0) {
            msg(QStringLiteral("11007"));
            focusOn(txt_ToriTenpoCD.code);
            return -1;
        }
    }
    if (m.puob_SysParm && m.puob_SysParm->AddIn() && m.puob_SysParm->HonSitenKBN() == 0 && store.isEmpty()) {
        bool used = !txt_KenganDate->Text().isEmpty() || !txt_DenpyoNO->text().isEmpty();
        for (CodeField* f : {&ocx_DoctorCD, &txt_IntroducerCD, &txt_UsePurpose, &txt_ChargeCD[0], &txt_ChargeCD[1]})
            used = used || !f->code->text().isEmpty();
        if (used) {
            msg(QStringLiteral("20086"));
            focusOn(txt_ToriTenpoCD.code);
            return -1;
        }
    }
    for (int i = 1; i <= 2; ++i)
        for (Field* f : {txt_HK[i], txt_VK[i], txt_LensAX[i]})
            if (f->InputCheck() < 0) {
                focusOn(f);
                return -1;
            }
    for (int i = 1; i <= 3; ++i)
        if (txt_NomalSight[i]->InputCheck() < 0) {
            focusOn(txt_NomalSight[i]);
            return -1;
        }
    if (Field* e = activeEditor()) {
        if (e->InputCheck() < 0) {
            e->TextHanten();
            return -1;
        }
        closeEditor(e);
        QCoreApplication::processEvents();
    }
    for (int row = 0; row < 8; ++row)
        for (int col : kValueCols) {
            const QString cell = grd_Dosu->TextMatrix(row, col);
            if (cell.trimmed().isEmpty())
                continue;
            Field* e = m_editor[col];
            e->setText(cell);
            if (e->InputCheck() < 0) {
                prbl_Processing = true;
                grd_Dosu->setRow(row);
                grd_Dosu->setCol(col);
                grd_Dosu->setFocus(Qt::OtherFocusReason);
                prbl_Processing = false;
                return -1;
            }
        }
    const QString remarks = txt_Remarks->text().trimmed();
    txt_Remarks->setText(Common::LenB(remarks) > 100 ? Common::LeftB(remarks, 100) : remarks);
    return 0;
}

void CustEntryF7::commitEditors()
{
    if (Field* e = activeEditor())
        closeEditor(e);
    ocx_Uriage->Kakutei();
}

// ---- the prescription grid ----------------------------------------------------------

void CustEntryF7::prs_GridInit()
{
    prbl_Processing = true;
    grd_Dosu->setColWidth(0, 0);
    for (int c : {1, 3, 5}) {
        grd_Dosu->setColWidth(c, 300);
        grd_Dosu->setColAlignment(c, Platform::FlexGrid::flexAlignCenterCenter);
    }
    grd_Dosu->setColWidth(colSight, 615);
    grd_Dosu->setColWidth(colSightRL, 615);
    grd_Dosu->setColWidth(colBC, 825);
    for (int k = 1; k <= 5; ++k)
        grd_Dosu->setColWidth(k + 6, Platform::PixelsToTwips(lbl_Dosu[k]->width()) - 15);
    grd_Dosu->setColWidth(11, grd_Dosu->ColWidth(11) + 15);
    for (int r = 0; r < 8; ++r) {
        grd_Dosu->setRowHeight(r, 300);
        for (int c : {1, 3, 5}) {
            grd_Dosu->setRow(r);
            grd_Dosu->setCol(c);
            grd_Dosu->setCellBackColor(QColor(0xDA, 0xDA, 0xDA));
        }
        const QString eye = leftEyeRow(r) ? QStringLiteral("Ｌ") : QStringLiteral("Ｒ");
        grd_Dosu->setTextMatrix(r, 1, eye);
        grd_Dosu->setTextMatrix(r, 3, leftEyeRow(r) ? QString() : QStringLiteral("両"));
        grd_Dosu->setTextMatrix(r, 5, eye);
    }
    grd_Dosu->setRow(0);
    grd_Dosu->setCol(colSight);
    prbl_Processing = false;
}

void CustEntryF7::prs_ClearDosu(int slot)
{
    const int row = (slot - 1) * 2;
    for (int r = row; r <= row + 1; ++r)
        for (int c : kValueCols)
            grd_Dosu->setTextMatrix(r, c, QString());
}

int CustEntryF7::editorColumn(QWidget* w) const
{
    for (int c : kValueCols)
        if (m_editor[c] == w)
            return c;
    return -1;
}

CustEntryF7::Field* CustEntryF7::activeEditor() const
{
    QWidget* a = activeControl();
    const int c = editorColumn(a);
    return c >= 0 && a->isVisible() ? m_editor[c] : nullptr;
}

void CustEntryF7::prs_SetDosuEditor()
{
    if (prbl_Processing || !grd_Dosu->hasFocus())
        return;
    int row = grd_Dosu->Row();
    const int col = grd_Dosu->Col();
    if (!slotInUse(slotOfRow(row))) {
        nextControl();
        return;
    }
    Field* editor = col >= 0 && col < 12 ? m_editor[col] : nullptr;
    if (!editor)
        return;
    if (col == colSightRL && leftEyeRow(row)) {
        row -= 1;
        grd_Dosu->setRow(row);
    }
    const QRect cell = grd_Dosu->visualRect(grd_Dosu->model()->index(row, col));
    const QPoint at = grd_Dosu->viewport()->mapTo(Frame1, cell.topLeft());
    editor->setProperty("editRow", row);
    editor->setGeometry(at.x() + 1, at.y() + 1, cell.width() - 1, cell.height() - 1);
    editor->setText(grd_Dosu->TextMatrix(row, col));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void CustEntryF7::closeEditor(Field* editor)
{
    const int col = editorColumn(editor);
    if (col < 0 || !editor->isVisible())
        return;
    prs_ResetEditKeys();
    enableKey(9, false);
    if (!sightColumn(col))
        enableKey(10, false);
    grd_Dosu->setTextMatrix(editor->property("editRow").toInt(), col, editor->Text());
    editor->hide();
}

void CustEntryF7::prs_EditorKeyDown(Field* e, int& keyCode, int& shift)
{
    if (keyCode == 9 || keyCode == 27 || keyCode == 13) {
        e->setErrMsgDsp(false);
        const emCheckRet r = e->InputCheck();
        e->setErrMsgDsp(true);
        if (r != InputFieldCtl::NO_DATA && r != InputFieldCtl::NONAL) {
            keyCode = 0;
            return;
        }
        if (r == InputFieldCtl::NONAL && !e->FormatString().isEmpty())
            e->setText(Common::Format(e->Text().toDouble(), e->FormatString()));
        grd_Dosu->setTextMatrix(e->property("editRow").toInt(), editorColumn(e), e->Text());
        const bool back = keyCode == 27 || (keyCode == 9 && (shift & 1));
        if (back)
            shift = 0;
        keyCode = 0;
        // The move takes effect once the key has been handled.
        QMetaObject::invokeMethod(this, [this, back] {
            guard(QStringLiteral("prs_EditorKeyDown"), [&] { back ? prs_PrevCell() : prs_NextCell(); });
        }, Qt::QueuedConnection);
        return;
    }
    if (keyCode == 33 || keyCode == 34) {
        const emCheckRet r = e->InputCheck();
        if (r == InputFieldCtl::NO_DATA || r == InputFieldCtl::NONAL)
            toTabStrip(false);
        else
            e->TextHanten();
        keyCode = 0;
    }
}

// Key 5 "05 行内略" in an editor: the rest of the row is left empty.
void CustEntryF7::prs_Ryaku()
{
    if (!activeEditor())
        return;
    Platform::Hourglass wait;
    prs_NextLine();
}

void CustEntryF7::prs_ItemSame()
{
    Platform::Hourglass wait;
    QWidget* a = activeControl();
    for (int i = 1; i <= 2; ++i)
        for (std::array<Field*, 3>* arr : {&txt_HK, &txt_VK, &txt_LensAX})
            if (a == (*arr)[i]) {
                if (i == 2)
                    (*arr)[2]->setText((*arr)[1]->Text());
                nextControl();
                return;
            }
    const int col = editorColumn(a);
    if (col < 0 || col == colSightRL)
        return;
    const int row = a->property("editRow").toInt();
    if (row < 1)
        return;
    m_editor[col]->setText(grd_Dosu->TextMatrix(row - 1, col));
    grd_Dosu->setTextMatrix(row, col, m_editor[col]->Text());
    prs_NextCell();
}

void CustEntryF7::prs_LineSame()
{
    Platform::Hourglass wait;
    QWidget* a = activeControl();
    if (a == txt_HK[2] || a == txt_VK[2] || a == txt_LensAX[2]) {
        txt_HK[2]->setText(txt_HK[1]->Text());
        txt_VK[2]->setText(txt_VK[1]->Text());
        txt_LensAX[2]->setText(txt_LensAX[1]->Text());
        focusOn(txt_NomalSight[1]);
        return;
    }
    const int col = editorColumn(a);
    if (col < colBC)
        return;
    const int row = a->property("editRow").toInt();
    if (row < 1)
        return;
    for (int c = colBC; c <= colADD; ++c)
        grd_Dosu->setTextMatrix(row, c, grd_Dosu->TextMatrix(row - 1, c));
    m_editor[col]->setText(grd_Dosu->TextMatrix(row - 1, col));
    prs_NextLine();
}

void CustEntryF7::prs_SetEditKeys(Field* editor)
{
    keyBar()->setButtonCaption(2, kSkipRest);
    if (sightColumn(editorColumn(editor))) {
        enableKey(5, false);
    } else {
        keyBar()->setButtonCaption(5, kOmitRow);
        enableKey(5, true);
    }
}

void CustEntryF7::prs_ResetEditKeys()
{
    keyBar()->setButtonCaption(2, kHardCopy);
    if (m_orderTorikomi)
        keyBar()->setButtonCaption(5, kImport);
    else
        enableKey(5, false);
    prs_SetHistoryKeys();
}

void CustEntryF7::prs_SetSansyoKey()
{
    if (editing()) {
        keyBar()->setButtonCaption(4, kLookUp);
        enableKey(4, true);
    } else {
        enableKey(4, false);
    }
}

void CustEntryF7::prs_SetSaiTehaiKey()
{
    bool available = false;
    if (m.pulg_SyoriKBN == kbn_Sairai && m_orderTorikomi && m.puob_CustStore->CONTACT()->Count() > 0 &&
        judgeReOrder() == 0) {
        keyBar()->setButtonCaption(4, kReOrder);
        available = true;
    }
    enableKey(4, available);
}

// ---- order import and re-order ----------------------------------------------------

bool CustEntryF7::prf_EnabledGetOrder()
{
    if (!m_orderTorikomi)
        return false;
    const auto exam = shownExam();
    if (!exam)
        return true;
    if (exam->KENGAN_DOSU()->Count() == 0)
        return true;
    const auto first = lineOfSlot(exam, 1);
    return (first ? first : exam->KENGAN_DOSU()->Item(1))->EnabledGetOrder();
}

// The order's lens values go into the first prescription of the history
// shown (a first history is made when there is none). What was typed on
// the page is checked and stays with its examination.
void CustEntryF7::prs_GetOrder()
{
    auto& c = *m.puob_CustStore;
    if (editing() && shownExam()) {
        if (prf_InputCheck() != 0)
            return;
        commitEditors();
        prs_GetDisplay();
    }
    const auto shown = shownExam();
    Outside::HistoryOrderObj* fetched = fetchHistoryOrder(1, shown ? shown->HISTORY_NO().toInt() : 1);
    if (!fetched)
        return;
    Outside::HistoryOrderObj& order = *fetched;
    Platform::Hourglass wait;
    if (!shown) {
        auto exam = c.CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!exam)
            return;
        c.setContactCurrentPage(c.CONTACT()->Count());
        exam->setYOBI1(c.STORE_CD().toInt());
        addSlotLines(exam);
    }
    const auto exam = shownExam();
    if (!exam || exam->KENGAN_DOSU()->Count() == 0)
        return;
    const auto first = lineOfSlot(exam, 1);
    const auto line = first ? first : exam->KENGAN_DOSU()->Item(1);
    for (int eye = 1; eye <= 2; ++eye) {
        line->setBaseCurve(eye, order.BaseCurve(eye));
        line->setCYL(eye, order.Cylinder(eye));
        line->setAX(eye, order.Axis(eye));
        line->setAddition(eye, order.Addition(eye));
        line->setPower(eye, order.Power(eye));
        line->setSIZ(eye, order.Size(eye));
    }
    prs_SetDisplay();
    prs_SetHistoryKeys();
}

// The module's checker on the contact-lens history shown: 0 it can be
// re-ordered.
qint32 CustEntryF7::judgeReOrder() const
{
    const auto exam = shownExam();
    if (!exam)
        return 1;
    return Outside::ReOrderCheck::Judge(m.puob_ReOrderCheck.get(), m.puob_CustStore->UNIQUE_KEY().toDouble(), 2,
                                        exam->HISTORY_NO().toInt());
}

// The re-order component lives for one call; no message when it took the
// re-order.
void CustEntryF7::prf_SaiTehai()
{
    auto& c = *m.puob_CustStore;
    const auto exam = shownExam();
    if (!exam)
        return;
    Outside::RegisterCustomerLinks();
    const auto reOrder = Outside::Factory::Create<Outside::GarnetC2>(Outside::kGarnetC2);
    reOrder->StoreNo = c.STORE_CD();
    reOrder->UniqueKey = c.UNIQUE_KEY().toDouble();
    reOrder->HistoryNo = qint16(exam->HISTORY_NO().toInt());
    reOrder->Kind = 2;
    reOrder->OrdName = c.KANA_NM();
    if (reOrder->DBUpdate() != 0)
        msg(QStringLiteral("20047"));
}

} // namespace CustEntryLib
