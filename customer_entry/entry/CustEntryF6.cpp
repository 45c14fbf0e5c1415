#include "CustEntryF6.h"

#include "CustEntryC3.h"
#include "CustEntryH3.h"
#include "Clock.h"
#include "ComError.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "Conversions.h"
#include "CustSalesU1.h"
#include "FlexGrid.h"
#include "Format.h"
#include "InputFieldU3.h"
#include "InputFieldU5.h"
#include "MasterLib.h"
#include "MessageService.h"
#include "NumericText.h"
#include "Settings.h"
#include "Sjis.h"
#include "SubLinkC1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTimer>
#include <QValidator>

#include <cmath>

namespace CustEntryLib {

using CustStoreLib::CustStoreC3;
using CustStoreLib::CustStoreC5;
using InputFieldCtl::emCheckRet;

namespace glasses_grid {

const QString kDirections[4] = {QStringLiteral("IN"), QStringLiteral("OT"), QStringLiteral("UP"),
                                QStringLiteral("DN")};

QString wayText(qint32 code)
{
    return code >= 6 && code <= 9 ? kDirections[code - 6] : QString();
}

qint32 wayCode(const QString& text)
{
    for (int i = 0; i < 4; ++i)
        if (text == kDirections[i])
            return 6 + i;
    return 0;
}

bool isLeftRow(int row) { return row % 2 == 1; }

// Grid columns of the values of one line.
enum Col { cSight = 2, cSightRL = 4, cSPH = 6, cCYL, cAX, cADD, cPrism, cBase, cHEN, cWAY, cPD, cNPD, cEyePoint };

// The row pair of a line kind "1" to "4"; another kind takes the pair of
// the line handled before it.
int rowOfKind(const QString& kind, int previous)
{
    const int k = kind.trimmed().toInt();
    return k >= 1 && k <= 4 ? (k - 1) * 2 : previous;
}

const QString kKey9 = QStringLiteral("09 R項同");
const QString kKey10 = QStringLiteral("10 R行同");
const QString kKey9Picture = QStringLiteral("09 画像取込");
const QString kKey10Pictures = QStringLiteral("10 画像履歴");
const QString kKey4ReOrder = QStringLiteral("04 再手配");
const QString kKey4LookUp = QStringLiteral("04 参照");

// Refuses an edit that would make the text longer than its limit in
// Shift-JIS bytes (a double-byte character counts two).
class ByteLimit : public QValidator {
public:
    ByteLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int&) const override
    {
        return Common::LenB(input) <= m_limit ? Acceptable : Invalid;
    }

private:
    int m_limit;
};

} // namespace glasses_grid

using namespace glasses_grid;

// The add-in hears of this form as history kind 0.
CustEntryF6::CustEntryF6(CustEntryH1& module) : HistoryFormBase(QStringLiteral("CustEntryF6"), module, 3, 0)
{
    buildControls();
    setDesignKeys({{1, QStringLiteral("01 更新")}, {2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ")}, {3, QStringLiteral("03 削除")},
                   {4, QStringLiteral("04 参照")}, {5, QStringLiteral("05 取込み")}, {6, QStringLiteral("06 追加")},
                   {7, QStringLiteral("07 前回")}, {8, QStringLiteral("08 次回")}, {9, kKey9}, {10, kKey10},
                   {12, QStringLiteral("12 中断")}},
                  {1, 2, 6, 12});
}

CustEntryF6::~CustEntryF6() = default;

void CustEntryF6::buildControls()
{
    auto label = [this](QWidget* parent, const QString& text, int left, int top, int width, const QString& name = {}) {
        auto* l = place(new QLabel(text), parent, name.isEmpty() ? QStringLiteral("lbl_") + text : name, left, top,
                        width, 300);
        return l;
    };
    auto line = [this](QWidget* parent, const QString& name, int left, int top, int width, int maxLength) {
        auto* e = place(new QLineEdit, parent, name, left, top, width, 300);
        e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    auto digits = [](QLineEdit* e) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    };
    // The name of a code, shown beside its field.
    auto nameBox = [this](QLineEdit* code, int left, int top) {
        return place(new QLabel, code->parentWidget(), code->objectName() + QStringLiteral("_NM"), left, top, 1800, 300);
    };

    lbl_KanaNM = place(new QLabel, this, QStringLiteral("lbl_KanaNM"), 240, 1530, 4500, 300);
    lbl_KanjiNM = place(new QLabel, this, QStringLiteral("lbl_KanjiNM"), 4800, 1530, 5000, 300);
    lbl_Page = place(new QLabel, this, QStringLiteral("lbl_Page"), 13800, 1530, 1300, 300);
    Frame1 = place(new QFrame, this, QStringLiteral("Frame1"), 120, 1860, 15120, 9540);

    int y = 60;
    label(Frame1, QStringLiteral("伝票番号"), 120, y, 960);
    txt_DenpyoNO = line(Frame1, QStringLiteral("txt_DenpyoNO"), 1080, y, 1800, 13);
    digits(txt_DenpyoNO);
    label(Frame1, QStringLiteral("年月日"), 3060, y, 720);
    txt_KenganDate = place(new InputFieldCtl::InputFieldU3, Frame1, QStringLiteral("txt_KenganDate"), 3780, y, 1500, 300);
    txt_KenganDate->setMinyuryoku(-1);
    connect(txt_KenganDate, &InputFieldCtl::InputFieldU3::KeyPress, this, [this](int& k) {
        guard(QStringLiteral("txt_KenganDate_KeyPress"), [&] { dateKeyEnter(txt_KenganDate, k, {}, true); });
    });
    label(Frame1, QStringLiteral("取扱店"), 5460, y, 720);
    txt_ToriTenpoCD = line(Frame1, QStringLiteral("txt_ToriTenpoCD"), 6180, y, 600, 3);
    digits(txt_ToriTenpoCD);
    lbl_ToriTenpoNM = nameBox(txt_ToriTenpoCD, 6840, y);
    label(Frame1, QStringLiteral("目的距離"), 8820, y, 960);
    txt_PurDistance = lensField(Frame1, QStringLiteral("txt_PurDistance"), 4, 1, 9999, QString(),
                                 {"InputComma", "InputMinus", "InputPlus", "InputMode", "OutputZero"},
                                 {"EnterSendTabKey"});
    txt_PurDistance->move(Platform::TwipsToPixels(9780), Platform::TwipsToPixels(y));
    label(Frame1, QStringLiteral("調節力"), 10560, y, 720);
    txt_Tuning = lensField(Frame1, QStringLiteral("txt_Tuning"), 5, 0.01f, 99.99f, QStringLiteral("0.00"),
                            {"InputMinus", "InputPlus"}, {"EnterSendTabKey"});
    txt_Tuning->move(Platform::TwipsToPixels(11280), Platform::TwipsToPixels(y));

    y = 480;
    label(Frame1, QStringLiteral("使用目的"), 120, y, 960);
    txt_UsePurpose = line(Frame1, QStringLiteral("txt_UsePurpose"), 1080, y, 720, 4);
    lbl_UsePurposeNM = nameBox(txt_UsePurpose, 1860, y);
    label(Frame1, QStringLiteral("紹介者"), 3840, y, 720);
    txt_IntroducerCD = line(Frame1, QStringLiteral("txt_IntroducerCD"), 4560, y, 720, 4);
    lbl_IntroducerNM = nameBox(txt_IntroducerCD, 5340, y);

    y = 900;
    const char* const staff[3] = {"検眼担当", "加工者", "販売担当"};
    for (int i = 0; i < 3; ++i) {
        const int left = 120 + i * 3900;
        label(Frame1, QString::fromUtf8(staff[i]), left, y, 960);
        txt_ChargeCD[i] = line(Frame1, QStringLiteral("txt_ChargeCD_%1").arg(i), left + 960, y, 960, 7);
        digits(txt_ChargeCD[i]);
        lbl_ChargeNM[i] = place(new QLabel, Frame1, QStringLiteral("lbl_ChargeNM_%1").arg(i), left + 1980, y, 1800, 300);
    }

    y = 1320;
    label(Frame1, QStringLiteral("レンズカラー"), 120, y, 1320);
    txt_LensColor[1] = line(Frame1, QStringLiteral("txt_LensColor_1"), 1440, y, 2400, 20);
    label(Frame1, QStringLiteral("濃度"), 4020, y, 480);
    txt_Noudo[1] = line(Frame1, QStringLiteral("txt_Noudo_1"), 4500, y, 480, 2);
    txt_Noudo[2] = line(Frame1, QStringLiteral("txt_Noudo_2"), 4500, y, 480, 2);
    label(Frame1, QStringLiteral("濃度(下)"), 5160, y, 960, QStringLiteral("lbl_NoudoUd"));
    txt_NoudoUd[1] = line(Frame1, QStringLiteral("txt_NoudoUd_1"), 6120, y, 480, 2);
    txt_NoudoUd[2] = line(Frame1, QStringLiteral("txt_NoudoUd_2"), 6135, y, 480, 2);
    label(Frame1, QStringLiteral("品質保証ID"), 6840, y, 1200);
    txt_LensColor[2] = line(Frame1, QStringLiteral("txt_LensColor_2"), 8040, y, 2400, 20);
    for (QLineEdit* e : {txt_Noudo[1], txt_Noudo[2], txt_NoudoUd[1], txt_NoudoUd[2]})
        digits(e);
    for (int i = 1; i <= 2; ++i)
        txt_LensColor[i]->setValidator(new ByteLimit(20, txt_LensColor[i]));
    txt_Noudo[2]->hide();
    txt_NoudoUd[2]->hide();

    y = 1740;
    label(Frame1, QStringLiteral("裸眼視力"), 2700, y, 960);
    const char* const eyes[3] = {"Ｒ", "Ｌ", "両"};
    for (int i = 1; i <= 3; ++i) {
        txt_NomalSight[i] = lensField(Frame1, QStringLiteral("txt_NomalSight_%1").arg(i), 4, 0, 2.55f,
                                       QStringLiteral("0.00"), {"InputMinus", "InputPlus", "OutputZero"},
                                       {"EnterSendTabKey"});
        label(Frame1, QString::fromUtf8(eyes[i - 1]), 3720 + (i - 1) * 1500, y, 300,
              QStringLiteral("lbl_NomalSight_%1").arg(i));
        txt_NomalSight[i]->move(Platform::TwipsToPixels(4020 + (i - 1) * 1500), Platform::TwipsToPixels(y));
    }

    // The prescription grid with its headings and kind labels.
    const int gridLeft = 2760, headTop = 2160, gridTop = 2490;
    lbl_KindName[0] = label(Frame1, QStringLiteral("検眼種"), 120, headTop, 2550, QStringLiteral("lbl_KindName_0"));
    for (int i = 1; i <= 4; ++i)
        lbl_KindName[i] = label(Frame1, QStringLiteral("処方１"), 120, gridTop + (i - 1) * 570, 2550,
                                QStringLiteral("lbl_KindName_%1").arg(i));
    label(Frame1, QStringLiteral("矯正視力"), gridLeft, headTop, 1845);
    const char* const heads[11] = {"SPH", "CYL", "AX", "ADD", "P", "B", "偏心", "方向", "PD", "NPD", "高さ"};
    const int headWidth[11] = {1155, 810, 615, 585, 705, 480, 750, 675, 600, 600, 825};
    int x = gridLeft + 1845;
    for (int i = 0; i < 11; ++i) {
        auto* l = label(Frame1, QString::fromUtf8(heads[i]), x, headTop, headWidth[i], QStringLiteral("lbl_Dosu_%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        x += headWidth[i];
    }
    grd_Dosu = place(new Platform::FlexGrid, Frame1, QStringLiteral("grd_Dosu"), gridLeft, gridTop, 9750, 2325);
    grd_Dosu->setRows(8);
    grd_Dosu->setCols(17);
    grd_Dosu->setFocusPolicy(Qt::StrongFocus);
    grd_Dosu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Dosu->installEventFilter(this);

    // One editor per value column, laid over the cell it edits.
    const QStringList none;
    m_editor[cSight] = lensField(Frame1, QStringLiteral("txt_Sight"), 4, 0, 2.55f, QStringLiteral("0.00"),
                                  {"InputMinus", "InputPlus", "OutputZero"}, {});
    m_editor[cSightRL] = lensField(Frame1, QStringLiteral("txt_SightRL"), 4, 0, 2.55f, QStringLiteral("0.00"),
                                    {"InputMinus", "InputPlus", "OutputZero"}, {});
    m_editor[cSPH] = lensField(Frame1, QStringLiteral("txt_SPH"), 6, -99.75f, 99.75f,
                                QStringLiteral("+0.00;-0.00;+0.00"), {}, {"MiddleDosuCheck"});
    m_editor[cCYL] = lensField(Frame1, QStringLiteral("txt_CYL"), 5, -9.75f, 9.75f, QStringLiteral("+0.00;-0.00"),
                                {"OutputZero"}, {"MiddleDosuCheck"});
    m_editor[cAX] = lensField(Frame1, QStringLiteral("txt_AX"), 3, 0, 360, QString(),
                               {"InputComma", "InputMinus", "InputPlus", "InputMode", "OutputZero"}, {});
    m_editor[cADD] = lensField(Frame1, QStringLiteral("txt_ADD"), 4, 0, 9.75f, QStringLiteral("0.00"),
                                {"InputMinus", "InputPlus", "InputAdd", "OutputZero"}, {"MiddleDosuCheck"});
    m_editor[cPrism] = lensField(Frame1, QStringLiteral("txt_Prism"), 5, 0, 99.75f, QStringLiteral("0.00"),
                                  {"InputMinus", "InputPlus", "OutputZero"}, {"MiddleDosuCheck"});
    m_editor[cBase] = lensField(Frame1, QStringLiteral("txt_Base"), 3, 0, 999, QString(),
                                 {"InputComma", "InputMinus", "InputPlus", "InputMode", "OutputZero"}, {});
    m_editor[cHEN] = lensField(Frame1, QStringLiteral("txt_HEN"), 5, 0, 99.75f, QStringLiteral("0.00"),
                                {"InputMinus", "InputPlus", "OutputZero"}, {"MiddleDosuCheck"});
    m_editor[cPD] = lensField(Frame1, QStringLiteral("txt_PD"), 4, 0, 99.9f, QStringLiteral("0.0"),
                               {"InputMinus", "InputPlus", "InputMode", "OutputZero"}, {});
    m_editor[cNPD] = lensField(Frame1, QStringLiteral("txt_NPD"), 4, 0, 99.9f, QStringLiteral("0.0"),
                                {"InputMinus", "InputPlus", "InputMode", "OutputZero"}, {});
    m_editor[cEyePoint] = lensField(Frame1, QStringLiteral("txt_EyePoint"), 5, -99.9f, 99.9f,
                                     QStringLiteral("+0.0;-0.0"), {"InputMode"}, {});
    for (int c = 0; c < 17; ++c)
        if (Field* e = m_editor[c]) {
            e->hide();
            connect(e, &Field::KeyDown, this, [this, c](int& keyCode, int& shift) {
                guard(m_editor[c]->objectName() + QStringLiteral("_KeyDown"), [&] { editorKeyDown(c, keyCode, shift); });
            });
        }
    cmb_WAY = place(new QComboBox, Frame1, QStringLiteral("cmb_WAY"), 0, 0, 675, 300);
    for (const QString& d : kDirections)
        cmb_WAY->addItem(d);
    cmb_WAY->setCurrentIndex(-1);
    cmb_WAY->installEventFilter(this);
    cmb_WAY->hide();

    ocx_Uriage = place(new CustSalesCtl::CustSalesU1, Frame1, QStringLiteral("ocx_Uriage"), 120, 4980, 14880, 3540);
    ocx_Uriage->setSaleKind(1);
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineDeleteEnable, this, [this] {
        keyBar()->setButtonCaption(3, QStringLiteral("03 行削除"));
        enableKey(3, true);
    });
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineDeleteDisable, this, [this] {
        keyBar()->setButtonCaption(3, QStringLiteral("03 削除"));
        enableKey(3, m.puob_CustStore->URIAGE_GLASS()->Count() > 0);
    });
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::SansyoEnable, this, [this] { prs_SansyoKeyOn(); });
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::SansyoDisable, this, [this] { prs_SansyoKeyOff(); });
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineAddEnable, this, [this] {
        keyBar()->setButtonCaption(6, QStringLiteral("06 行追加"));
        enableKey(6, true);
    });
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineAddDisable, this, [this] {
        keyBar()->setButtonCaption(6, QStringLiteral("06 追加"));
        enableKey(6, true);
    });
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineEditEnable, this,
            [this] { keyBar()->setButtonCaption(2, QStringLiteral("02 行編集")); });
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::LineEditDisable, this,
            [this] { keyBar()->setButtonCaption(2, QStringLiteral("02 以下略")); });
    connect(ocx_Uriage, &CustSalesCtl::CustSalesU1::PageUpDown, this, [this] { toTabStrip(false); });
    followAddedLines(ocx_Uriage);

    imgFacePic = place(new QLabel, Frame1, QStringLiteral("imgFacePic"), 12600, 1740, 2400, 3120);
    imgFacePic->setScaledContents(true);
    imgFacePic->hide();

    label(Frame1, QStringLiteral("備考"), 120, 8700, 720);
    txt_Remarks = line(Frame1, QStringLiteral("txt_Remarks"), 840, 8700, 14160, 100);
    txt_Remarks->setValidator(new ByteLimit(100, txt_Remarks));

    QList<QWidget*> order = {txt_DenpyoNO, txt_KenganDate, txt_ToriTenpoCD, txt_PurDistance, txt_Tuning,
                             txt_UsePurpose, txt_IntroducerCD, txt_ChargeCD[0], txt_ChargeCD[1], txt_ChargeCD[2],
                             txt_LensColor[1], txt_Noudo[1], txt_NoudoUd[1], txt_LensColor[2],
                             txt_NomalSight[1], txt_NomalSight[2], txt_NomalSight[3], grd_Dosu};
    for (int c = 0; c < 17; ++c)
        if (m_editor[c])
            order << m_editor[c];
    order << cmb_WAY << ocx_Uriage << txt_Remarks;
    setEntryOrder(order);
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    setPrescriptionWalk({grd_Dosu, cSight, cSightRL, cSPH, cEyePoint, [this](int line) { return kindDefined(line); },
                         [this] { prs_EditBoxSet(); }, txt_NomalSight[3], txt_Remarks});
}

// ---- load and activation --------------------------------------------------------

void CustEntryF6::formLoad()
{
    designKeys();
    keyBar()->setSyori(m.pust_FormTitle);
    keyBar()->setTenpoName(m.pust_StoreName);
    if (m.pulg_SyoriKBN == kbn_Sansyo) {
        Frame1->setEnabled(false);
        ocx_Uriage->setModeSansyo(true);
        switchOffEmptyTabs();
    }
    prf_SetGlassKindTitle();
    prs_GridInit();
    prs_FuncKeySet();
    m.puob_CustStore->setGlassCurrentPage(m.puob_CustStore->GLASS()->Count());
    imgFacePic->setVisible(picturesOn());
    m_key9Caption = keyBar()->ButtonCaption(9);
    m_key10Caption = keyBar()->ButtonCaption(10);
    if (picturesOn()) {
        goodsPictures();
        // The goods pictures of the slip the customer screens opened with,
        // once it is in the eyeglass history, on the first opening only.
        auto& c = *m.puob_CustStore;
        if (!m.pust_DenpyoNO.isEmpty() && m_genbutsu && !m.publ_GlassOpened && c.GLASS()->Count() >= 1 &&
            c.GLASS()->SearchDenpyoNo(m.pust_DenpyoNO) > 0)
            guard(QStringLiteral("prs_PicGet"), [&] { prs_PicGet(); });
        keyBar()->setButtonCaption(9, kKey9Picture);
        keyBar()->setButtonCaption(10, kKey10Pictures);
        enableKey(9, m_genbutsu);
        enableKey(10, true);
    } else {
        enableKey(9, false);
        enableKey(10, false);
    }
    m.publ_GlassOpened = true;
}

void CustEntryF6::formActivate()
{
    ocx_Uriage->setSaleObject(m.puob_CustStore->URIAGE_GLASS());
    prs_SetDisplay();
    lbl_KanaNM->setText(m.puob_CustStore->KANA_NM());
    lbl_KanjiNM->setText(m.puob_CustStore->KANJI_NM());
}

QWidget* CustEntryF6::firstField() const
{
    return txt_DenpyoNO->isEnabled() && Frame1->isEnabled() ? txt_DenpyoNO : nullptr;
}

void CustEntryF6::prf_SetGlassKindTitle()
{
    readKindTitles(43, lbl_KindName, m_kindTag);
}

bool CustEntryF6::kindDefined(int line) const
{
    return line >= 1 && line <= 4 && Common::IsNumeric(m_kindTag[line]);
}

// ---- keys -----------------------------------------------------------------------

void CustEntryF6::prs_FuncKeySet()
{
    enableKey(2, m.pust_PrtBtn == QLatin1String("1"));
    switch (m.pulg_SyoriKBN) {
    case kbn_Sinki:
    case kbn_Sairai:
        if (m_orderTorikomi || m_webOrder) {
            keyBar()->setButtonCaption(5, QStringLiteral("05 取込み"));
            enableKey(5, true);
        } else {
            keyBar()->setButtonCaption(5, QStringLiteral("05 行内略"));
            enableKey(5, false);
        }
        break;
    case kbn_Sansyo:
        for (int i = 1; i <= 4; ++i) {
            if (m_kindTag[i].isEmpty()) {
                keyBar()->setButtonCaption(i + 2, QString());
                enableKey(i + 2, false);
            } else {
                keyBar()->setButtonCaption(
                    i + 2, Common::LeftB(keyBar()->ButtonCaption(i + 2).left(2) + QLatin1Char(' ') + lbl_KindName[i]->text(), 11));
                enableKey(i + 2, true);
            }
        }
        keyBar()->setButtonCaption(9, m_kindTag[1].isEmpty() ? QString() : QStringLiteral("09 売上"));
        enableKey(9, !m_kindTag[1].isEmpty());
        keyBar()->setButtonCaption(10, picturesOn() ? kKey10Pictures : QString());
        enableKey(10, picturesOn());
        keyBar()->setButtonCaption(12, QStringLiteral("12 終了"));
        enableKey(1, false);
        break;
    default:
        keyBar()->setButtonCaption(12, QStringLiteral("12 終了"));
        for (int k = 1; k <= 11; ++k)
            enableKey(k, false);
        break;
    }
}

void CustEntryF6::prs_FuncKeyEnabled()
{
    const int n = m.puob_CustStore->GLASS()->Count();
    const int p = m.puob_CustStore->GlassCurrentPage();
    const bool open = m.pulg_SyoriKBN != kbn_Delete;
    if (m.pulg_SyoriKBN != kbn_Sansyo) {
        enableKey(3, open && n >= 1);
    }
    enableKey(7, n >= 2 && p > 1);
    enableKey(8, n >= 2 && p < n);
    if (m.puob_SysParm && m.puob_SysParm->TorikomiOrder() && m.pulg_SyoriKBN == kbn_Sairai && n > 0 &&
        judgeReOrder() == 0) {
        keyBar()->setButtonCaption(4, kKey4ReOrder);
        enableKey(4, true);
    } else {
        keyBar()->setButtonCaption(4, kKey4LookUp);
    }
    if (keyBar()->ButtonCaption(5) == QStringLiteral("05 取込み"))
        enableKey(5, editing() && prf_EnabledGetOrder());
    if (m.pulg_SyoriKBN == kbn_Sansyo)
        prs_FuncKeySet();
    if (activeControl() == txt_DenpyoNO) {
        enableKey(4, true);
        keyBar()->setButtonCaption(4, QStringLiteral("04 履歴参照"));
    }
}

void CustEntryF6::prs_FuncKeyReset()
{
    keyBar()->setButtonCaption(2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    if (m_orderTorikomi || m_webOrder)
        keyBar()->setButtonCaption(5, QStringLiteral("05 取込み"));
    else
        enableKey(5, false);
    if (m_genbutsu) {
        keyBar()->setButtonCaption(9, kKey9Picture);
        keyBar()->setButtonCaption(10, kKey10Pictures);
    } else {
        keyBar()->setButtonCaption(9, m_key9Caption);
        keyBar()->setButtonCaption(10, m_key10Caption);
    }
    enableKey(9, m_genbutsu);
    enableKey(10, m_genbutsu);
    prs_FuncKeyEnabled();
}

void CustEntryF6::keyClick(int key)
{
    const QString caption = keyBar()->ButtonCaption(key);
    if (m.pulg_SyoriKBN == kbn_Sansyo && ((key >= 3 && key <= 6) || key == 9)) {
        // The viewer opens once the key has been handled, so that its modal
        // display does not run inside the key's delivery.
        const qint16 kind = qint16(key == 9 ? 6 : key - 3);
        QTimer::singleShot(0, this, [this, kind] {
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(kind); });
        });
        return;
    }
    switch (key) {
    case 1:
        enableKey(1, false);
        ocx_Uriage->Kakutei();
        setReturn(10);
        guard(QStringLiteral("prs_Update"), [&] { prs_Update(); });
        break;
    case 2:
        if (caption == QStringLiteral("02 行編集")) {
            ocx_Uriage->Edit();
        } else if (caption == QStringLiteral("02 以下略")) {
            if (activeControl() == ocx_Uriage)
                focusOn(txt_LensColor[1]);
            else
                focusOn(txt_Remarks);
        }
        break;
    case 3:
        if (caption == QStringLiteral("03 行削除"))
            guard(QStringLiteral("prs_DeleteLine"), [&] { deleteGoodsLine(ocx_Uriage); });
        else
            guard(QStringLiteral("prs_Delete"), [&] { prs_Delete(); });
        break;
    case 4:
        if (caption == kKey4LookUp || caption == QStringLiteral("04 履歴参照"))
            guard(QStringLiteral("prs_Sansyo"), [&] { prs_Sansyo(); });
        else
            guard(QStringLiteral("prf_SaiTehai"), [&] { prf_SaiTehai(); });
        break;
    case 5:
        if (caption == QStringLiteral("05 取込み") && m_webOrder)
            guard(QStringLiteral("prs_WebOrderTorikomi"), [&] { prs_WebOrderTorikomi(); });
        else if (caption == QStringLiteral("05 取込み") && m_orderTorikomi)
            guard(QStringLiteral("prs_OrderDosuTorikomi"), [&] { prs_OrderDosuTorikomi(); });
        else if (caption == QStringLiteral("05 行内略"))
            guard(QStringLiteral("prs_Ryaku"), [&] { prs_Ryaku(); });
        break;
    case 6:
        if (caption == QStringLiteral("06 行追加"))
            ocx_Uriage->AddLine();
        else
            guard(QStringLiteral("prs_AddHistory"), [&] { prs_AddHistory(); });
        break;
    case 7:
    case 8:
        guard(QStringLiteral("prs_MoveHistory"), [&] { prs_MoveHistory(key == 7 ? 0 : 1); });
        break;
    case 9:
        if (caption == kKey9Picture)
            guard(QStringLiteral("prs_PicSlt"), [&] { prs_PicSlt(); });
        else if (caption == kKey9)
            guard(QStringLiteral("prs_ItemSame"), [&] { prs_ItemSame(); });
        break;
    case 10:
        if (caption == kKey10Pictures)
            guard(QStringLiteral("prs_PicHis"), [&] { prs_PicHis(); });
        else if (m.pulg_SyoriKBN != kbn_Sansyo && caption == kKey10)
            guard(QStringLiteral("prs_LineSame"), [&] { prs_LineSame(); });
        break;
    case 12:
        exitKey();
        break;
    default:
        break;
    }
}

void CustEntryF6::prs_Update()
{
    if (prf_InputCheck() != 0) {
        enableKey(1, true);
        return;
    }
    commitEditors();
    prs_GetDisplay();
    unloadWith(10);
}

bool CustEntryF6::prf_Exit()
{
    if (editing()) {
        commitEditors();
        prs_GetDisplay();
        if (msg(QStringLiteral("20064"), 260, QStringLiteral("中断の問合せ")) == 7)
            return false;
        m.puob_CustStore->GetGlass(m.puob_CustStore->UNIQUE_KEY());
    }
    if (m_genbutsu)
        goodsPictures().ClearHistory();
    setReturn(11);
    return true;
}

void CustEntryF6::prs_KenganSansyo(qint16 kind)
{
    showEyeglassViewer(kind, 0);
}

// ---- pages ----------------------------------------------------------------------

HistoryFormBase::ShownHistory CustEntryF6::shownHistory() const
{
    const auto exam = shownExam();
    return exam ? ShownHistory{m.puob_CustStore->GlassCurrentPage(), exam->HISTORY_NO()} : ShownHistory{};
}

std::shared_ptr<CustStoreC3> CustEntryF6::shownExam() const
{
    const auto glass = m.puob_CustStore->GLASS();
    const int p = m.puob_CustStore->GlassCurrentPage();
    return p >= 1 && p <= glass->Count() ? glass->Item(p) : nullptr;
}

void CustEntryF6::addEmptyKindLines(const std::shared_ptr<CustStoreC3>& exam)
{
    auto lines = exam->KENGAN_DOSU();
    for (int i = 1; i <= 4 && i > lines->Count(); ++i) {
        if (!kindDefined(i))
            break;
        lines->Add(m_kindTag[i]);
    }
}

void CustEntryF6::prs_AddHistory()
{
    auto& c = *m.puob_CustStore;
    if (editing()) {
        if (prf_InputCheck() != 0)
            return;
        ocx_Uriage->Kakutei();
        commitEditors();
        focusOn(txt_DenpyoNO);
        prs_GetDisplay();
    }
    const qint32 h = c.GLASS()->NewHistoryNo();
    auto exam = c.GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), h);
    if (!exam)
        return;
    c.setGlassCurrentPage(c.GLASS()->Count());
    exam->setUSE_PUR(QString());
    exam->setChangeDataFLG(false);
    exam->setYOBI1(c.STORE_CD().toInt());
    c.URIAGE_GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1, h);
    addEmptyKindLines(exam);
    prs_SetDisplay();
    noticeHistoryAdded();
    if (picturesOn())
        goodsPictures().AddHistory(h);
}

void CustEntryF6::prs_MoveHistory(int direction)
{
    const auto& c = *m.puob_CustStore;
    int p = c.GlassCurrentPage();
    if (direction == 0)
        --p;
    else if (direction == 1)
        ++p;
    else if (direction == 2)
        p = c.GLASS()->Count();
    prs_MoveHistoryTo(p);
}

// What was typed on the page shown goes into its examination first.
void CustEntryF6::prs_MoveHistoryTo(int page)
{
    auto& c = *m.puob_CustStore;
    if (editing()) {
        if (prf_InputCheck() != 0)
            return;
        commitEditors();
        focusOn(txt_DenpyoNO);
        prs_GetDisplay();
    }
    ocx_Uriage->Clear();
    c.setGlassCurrentPage(std::clamp(page, c.GLASS()->Count() > 0 ? 1 : 0, c.GLASS()->Count()));
    prs_SetDisplay();
}

void CustEntryF6::prs_Delete()
{
    auto& c = *m.puob_CustStore;
    if (c.GLASS()->Count() == 0)
        return;
    if (msg(QStringLiteral("20065"), 260, windowTitle()) == 7)
        return;
    const int p = c.GlassCurrentPage();
    const auto exam = shownExam();
    if (!exam)
        return;
    noticeHistoryDeleted();
    // The goods pictures of the examination go with it; once none is left
    // the customer's outside-link key set aside for them comes back.
    if (m_genbutsu) {
        goodsPictures().DeleteHistory(exam->HISTORY_NO());
        if (goodsPictures().CountImportFile() == 0)
            c.setLYRA_KEY(m.pust_SavedLyraKey);
    }
    // An examination without a slip number leaves the customer's outside
    // link alone: only the examination of the customer's own slip takes it.
    if (!exam->DENPYO_NO().isEmpty() && exam->DENPYO_NO() == c.DENPYO_NO()) {
        c.setDENPYO_NO(QString());
        c.setLYRA_KEY(QString());
    }
    if (!exam->YOBI3().isEmpty() && exam->YOBI3() == c.JPEG_PATH())
        c.setJPEG_PATH(QString());
    // The sale of the examination goes with it.
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO());
    c.GLASS()->Remove(p);
    if (ocx_Uriage->CurrentPage() > 0)
        ocx_Uriage->Remove();
    const int n = c.GLASS()->Count();
    int page = p > n ? n : p - 1;
    if (page < 1)
        page = n;
    c.setGlassCurrentPage(page);
    if (n == 0)
        m.publ_FacePicReset = true;
    prs_SetDisplay();
}

// ---- object to screen and back --------------------------------------------------

void CustEntryF6::prs_ClearDisplay()
{
    for (QLineEdit* e : {txt_DenpyoNO, txt_ToriTenpoCD, txt_UsePurpose, txt_IntroducerCD, txt_Remarks})
        e->clear();
    txt_KenganDate->setText(QString());
    for (QLineEdit* e : txt_ChargeCD)
        e->clear();
    for (QLabel* l : lbl_ChargeNM)
        l->clear();
    for (QLabel* l : {lbl_ToriTenpoNM, lbl_UsePurposeNM, lbl_IntroducerNM})
        l->clear();
    txt_PurDistance->setText(QString());
    txt_Tuning->setText(QString());
    for (int i = 1; i <= 2; ++i) {
        txt_LensColor[i]->clear();
        txt_Noudo[i]->clear();
        txt_NoudoUd[i]->clear();
    }
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i]->setText(QString());
    ocx_Uriage->Clear();
    for (int line = 1; line <= 4; ++line)
        prs_GridLineClear(line);
}

void CustEntryF6::prs_SetDisplay()
{
    auto& c = *m.puob_CustStore;
    lbl_Page->setText(QStringLiteral("%1/%2").arg(c.GlassCurrentPage()).arg(c.GLASS()->Count()));
    const auto exam = shownExam();
    if (!exam) {
        prs_ClearDisplay();
        lbl_Page->setText(QStringLiteral("1/1"));
        prs_FuncKeyEnabled();
        return;
    }
    txt_DenpyoNO->setText(exam->DENPYO_NO());
    txt_KenganDate->setText(exam->EXAM_DT());
    if (!exam->EXAM_DT().isEmpty() && QDate::fromString(exam->EXAM_DT(), QStringLiteral("yyyy/MM/dd")).isValid())
        txt_KenganDate->DateCHK(exam->EXAM_DT());
    txt_ToriTenpoCD->setText(exam->TORI_TENPO_CD());
    txt_IntroducerCD->setText(exam->INTRODUCER_CD());
    txt_ChargeCD[0]->setText(exam->CHARGE_CD());
    txt_ChargeCD[1]->setText(exam->YOBI2());
    txt_ChargeCD[2]->setText(exam->CYL_CONTROL(1));
    for (int i = 0; i < 3; ++i)
        showStaffName(i);
    txt_UsePurpose->setText(exam->USE_PUR());
    for (QLineEdit* e : {txt_ToriTenpoCD, txt_UsePurpose, txt_IntroducerCD})
        showCodeName(e);
    txt_PurDistance->setText(exam->PUR_DISTANCE());
    txt_Tuning->setText(exam->TUNING());
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO());
    ocx_Uriage->PutData();
    for (int i = 1; i <= 2; ++i) {
        txt_LensColor[i]->setText(exam->LENS_COLOR(i));
        txt_Noudo[i]->setText(exam->LENS_NOUDO(i));
        txt_NoudoUd[i]->setText(exam->LENS_NOUDO_UD(i));
    }
    // A density kept in the second column moves into the shown one.
    for (auto* pair : {&txt_Noudo, &txt_NoudoUd}) {
        QLineEdit* f1 = (*pair)[1];
        QLineEdit* f2 = (*pair)[2];
        const QString t1 = f1->text();
        const bool move = Common::IsNumeric(t1) ? std::nearbyint(t1.toDouble()) == 0 : t1.isEmpty();
        if (move && !f2->text().isEmpty()) {
            f1->setText(f2->text());
            f2->clear();
        }
    }
    txt_Remarks->setText(exam->REMARKS());
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i]->setText(exam->NOMAL_SIGHT(i));
    grd_Dosu->setRow(0);
    grd_Dosu->setCol(cSight);
    for (int line = 1; line <= 4; ++line)
        prs_GridLineClear(line);
    const auto lines = exam->KENGAN_DOSU();
    int row = 0;
    for (int i = 1; i <= lines->Count() && i <= 4; ++i) {
        const auto l = lines->Item(i);
        row = rowOfKind(l->KIND(), row);
        for (int eye = 1; eye <= 2; ++eye) {
            const int r = row + eye - 1;
            grd_Dosu->setTextMatrix(r, cSight, l->SIGHT(eye));
            grd_Dosu->setTextMatrix(r, cSPH, l->SPH(eye));
            grd_Dosu->setTextMatrix(r, cCYL, l->CYL(eye));
            grd_Dosu->setTextMatrix(r, cAX, l->AX(eye));
            grd_Dosu->setTextMatrix(r, cADD, l->Addition(eye));
            grd_Dosu->setTextMatrix(r, cPrism, l->Prism(eye));
            grd_Dosu->setTextMatrix(r, cBase, l->Base(eye));
            grd_Dosu->setTextMatrix(r, cHEN, l->HENSIN(eye));
            grd_Dosu->setTextMatrix(r, cWAY, wayText(l->WAY(eye)));
            grd_Dosu->setTextMatrix(r, cPD, l->PD(eye));
            grd_Dosu->setTextMatrix(r, cNPD, l->NPD(eye));
            grd_Dosu->setTextMatrix(r, cEyePoint, l->EYE_POINT(eye));
        }
        grd_Dosu->setTextMatrix(row, cSightRL, l->SIGHT(3));
    }
    if (picturesOn())
        guard(QStringLiteral("prs_PicSet"), [&] { prs_PicSet(); });
    prs_FuncKeyEnabled();
}

void CustEntryF6::prs_GetDisplay()
{
    auto& c = *m.puob_CustStore;
    if (c.GLASS()->Count() == 0) {
        auto exam = c.GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!exam)
            return;
        c.setGlassCurrentPage(c.GLASS()->Count());
        exam->setUSE_PUR(QString());
        exam->setChangeDataFLG(false);
        exam->setYOBI1(c.STORE_CD().toInt());
    }
    const auto exam = shownExam();
    if (!exam)
        return;
    if (c.URIAGE_GLASS()->Count() == 0) {
        c.URIAGE_GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1, exam->HISTORY_NO());
        ocx_Uriage->setHistoryNo(exam->HISTORY_NO());
    }
    exam->setDENPYO_NO(txt_DenpyoNO->text());
    exam->setEXAM_DT(txt_KenganDate->Text());
    exam->setTORI_TENPO_CD(txt_ToriTenpoCD->text());
    exam->setINTRODUCER_CD(txt_IntroducerCD->text());
    exam->setCHARGE_CD(txt_ChargeCD[0]->text());
    exam->setYOBI2(txt_ChargeCD[1]->text());
    exam->setCYL_CONTROL(1, txt_ChargeCD[2]->text());
    exam->setUSE_PUR(txt_UsePurpose->text());
    exam->setPUR_DISTANCE(txt_PurDistance->Text());
    exam->setTUNING(txt_Tuning->Text());
    prs_GetMeisai();
    for (const auto& sale : *c.URIAGE_GLASS())
        if (sale->HISTORY_NO() == exam->HISTORY_NO() && sale->ChangeDataFLG()) {
            exam->setChangeDataFLG(true);
            break;
        }
    for (int i = 1; i <= 2; ++i) {
        exam->setLENS_COLOR(i, txt_LensColor[i]->text());
        exam->setLENS_NOUDO(i, txt_Noudo[i]->text());
        exam->setLENS_NOUDO_UD(i, txt_NoudoUd[i]->text());
    }
    exam->setREMARKS(txt_Remarks->text());
    for (int i = 1; i <= 3; ++i)
        exam->setNOMAL_SIGHT(i, txt_NomalSight[i]->Text());
    const auto lines = exam->KENGAN_DOSU();
    for (int i = 1; i <= 4; ++i) {
        if (!kindDefined(i))
            break;
        bool held = false;
        for (const auto& l : *lines)
            held = held || l->KIND() == m_kindTag[i];
        if (!held)
            lines->Add(m_kindTag[i]);
    }
    int row = 0;
    for (const auto& l : *lines) {
        row = rowOfKind(l->KIND(), row);
        for (int eye = 1; eye <= 2; ++eye) {
            const int r = row + eye - 1;
            l->setSIGHT(eye, grd_Dosu->TextMatrix(r, cSight));
            l->setSPH(eye, grd_Dosu->TextMatrix(r, cSPH));
            l->setCYL(eye, grd_Dosu->TextMatrix(r, cCYL));
            l->setAX(eye, grd_Dosu->TextMatrix(r, cAX));
            l->setAddition(eye, grd_Dosu->TextMatrix(r, cADD));
            l->setPrism(eye, grd_Dosu->TextMatrix(r, cPrism));
            l->setBase(eye, grd_Dosu->TextMatrix(r, cBase));
            l->setHENSIN(eye, grd_Dosu->TextMatrix(r, cHEN));
            l->setWAY(eye, wayCode(grd_Dosu->TextMatrix(r, cWAY)));
            l->setPD(eye, grd_Dosu->TextMatrix(r, cPD));
            l->setNPD(eye, grd_Dosu->TextMatrix(r, cNPD));
            l->setEYE_POINT(eye, grd_Dosu->TextMatrix(r, cEyePoint));
        }
        l->setSIGHT(3, grd_Dosu->TextMatrix(row, cSightRL));
    }
}

void CustEntryF6::prs_GetMeisai()
{
    auto& c = *m.puob_CustStore;
    const auto exam = shownExam();
    if (!exam)
        return;
    std::shared_ptr<CustStoreLib::CustStoreC11> sale;
    for (const auto& s : *c.URIAGE_GLASS())
        if (s->HISTORY_NO() == exam->HISTORY_NO()) {
            sale = s;
            break;
        }
    if (!sale)
        sale = c.URIAGE_GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1, exam->HISTORY_NO());
    if (!sale)
        return;
    sale->setDENPYO_NO(exam->DENPYO_NO());
    sale->setSALE_DT(exam->EXAM_DT());
    sale->setTORI_TENPO_CD(exam->TORI_TENPO_CD());
    sale->setINTRODUCER_CD(exam->INTRODUCER_CD());
    sale->setCHARGE_CD(exam->CHARGE_CD());
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO());
    ocx_Uriage->GetData();
}

// ---- the slip number --------------------------------------------------------------

void CustEntryF6::txt_DenpyoNO_KeyPress()
{
    auto& c = *m.puob_CustStore;
    const QString s = txt_DenpyoNO->text();
    if (s.size() != 13) {
        nextControl();
        return;
    }
    if (c.GLASS()->Count() >= 1 && shownExam() && s == shownExam()->DENPYO_NO()) {
        nextControl();
        return;
    }
    // What was typed on the page shown goes into its examination before an
    // import shows another one (the number itself is not its slip yet).
    if (const auto exam = shownExam()) {
        if (prf_InputCheck() != 0)
            return;
        commitEditors();
        txt_DenpyoNO->setText(exam->DENPYO_NO());
        prs_GetDisplay();
        txt_DenpyoNO->setText(s);
    }
    auto stop = [this] { txt_DenpyoNO->clear(); };

    qint32 r = CustEntryH3::puf_GetRetailData(m, s, 1, 0);
    if (r == -2 || r == -3)
        return stop();
    if (r == 0) {
        prs_SetDisplay();
        prs_FuncKeyEnabled();
    }
    if (m_webOrder) {
        r = CustEntryH3::puf_GetOrderData(m, s, 0);
        if (r < 0)
            return stop();
        prs_SetDisplay();
    }
    if (m_genbutsu) {
        const QString folder = goodsPictures().JpgPath();
        if (!folder.isEmpty() && QFileInfo(folder + s + QStringLiteral(".JPG")).isFile()) {
            r = CustEntryH3::puf_GetGebutsuData(m, s);
            if (r < 0)
                return stop();
            prs_SetDisplay();
        }
    }
    if (m.puob_SysParm && m.puob_SysParm->RenkeiLyra() && !m.pust_PictureRoot.isEmpty()) {
        if (!m_lyra) {
            Outside::RegisterCustomerLinks();
            m_lyra = Outside::Factory::Create<Outside::CLYRA_IF>(Outside::kCLYRA_IF);
        }
        const QDir root(m.pust_PictureRoot);
        const QString work = root.filePath(QStringLiteral("WorkJPG"));
        const bool workMade = !QDir(work).exists();
        const QString month = Common::Format(Common::Clock::Today(), QStringLiteral("yyyymm"));
        QDir(work).mkpath(month);
        const int pageBefore = c.GlassCurrentPage();
        std::shared_ptr<CustStoreC3> made;
        if (c.GLASS()->SearchDenpyoNo(s) == 0) {
            made = c.GLASS()->Add(m.pust_StoreCD, m.pust_UniqueKey, c.GLASS()->NewHistoryNo(),
                                  Common::Format(Common::Clock::Today(), QStringLiteral("yyyy/mm/dd")), s, 0, {}, {}, {},
                                  {}, m.pust_StoreCD, 0, 0, 0, {}, {}, 0, 0, 0, 0, {}, {}, {}, {}, {}, {},
                                  m.puob_SubLink ? m.puob_SubLink->Tanto_cd_1() : QString());
            if (!made)
                return;
            c.setGlassCurrentPage(c.GLASS()->Count());
            made->setChangeDataFLG(true);
            made->setYOBI1(m.pust_StoreCD.toInt());
            made->setYOBI3(month + QLatin1Char('\\') + c.UNIQUE_KEY() +
                           Common::Format(made->HISTORY_NO(), QStringLiteral("_000")));
        }
        const auto exam = shownExam();
        QString path = QDir(work).filePath(month + QLatin1Char('/') + c.UNIQUE_KEY() +
                                           Common::Format(exam ? exam->HISTORY_NO() : 0, QStringLiteral("_000")) +
                                           QStringLiteral(".JPG"));
        if (m_lyra->FaceFileOut(s, 30, path) == 0) {
            m_lyra.reset();
            // No picture: the examination made for it goes again, so that
            // the page shown stays the examination the form works on.
            if (made) {
                c.GLASS()->Remove(c.GLASS()->Count());
                c.setGlassCurrentPage(pageBefore);
            }
            if (workMade)
                QDir(work).removeRecursively();
            nextControl();
            return;
        }
        r = CustEntryH3::puf_GetLyraData(m, s);
        if (r < 0)
            return stop();
        prs_SetDisplay();
    }
    nextControl();
}

// ---- pictures and the web lens order ------------------------------------------------

bool CustEntryF6::picturesOn() const
{
    return m_genbutsu || (m.puob_SysParm && m.puob_SysParm->RenkeiLyra());
}

// The picture of the examination shown: its work copy, its stored copy or
// the goods-picture folder's, the first that exists. Only names of the
// system's own shape are looked for, and only under the picture folders.
void CustEntryF6::prs_PicSet()
{
    imgFacePic->clear();
    goodsPictures();
    const auto exam = shownExam();
    if (!exam || exam->YOBI3().isEmpty())
        return;
    const QString name = exam->YOBI3();
    const QString key = m.puob_CustStore->UNIQUE_KEY();
    QStringList candidates;
    if (!key.isEmpty() && name.contains(key) && !m.pust_PictureRoot.isEmpty()) {
        const QDir root(m.pust_PictureRoot);
        candidates << CustEntryH3::PictureFile(root.filePath(QStringLiteral("WorkJPG")), name)
                   << CustEntryH3::PictureFile(root.filePath(QStringLiteral("Dat/JPG")), name);
    }
    candidates << CustEntryH3::PictureFile(m.puob_JasperC1->JpgPath(), name, true);
    for (const QString& file : std::as_const(candidates))
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            imgFacePic->setPixmap(QPixmap(file));
            imgFacePic->setProperty("file", file);
            return;
        }
    imgFacePic->setProperty("file", QString());
}

// The goods pictures of the slip of the examination shown, fetched by the
// component; the screen shows them when it next shows the examination.
void CustEntryF6::prs_PicGet()
{
    Outside::JasperC1& pictures = goodsPictures();
    const auto exam = shownExam();
    pictures.SlipNo = exam ? exam->DENPYO_NO() : QString();
    pictures.puf_GetJpgFile();
}

void CustEntryF6::prs_WebOrderTorikomi()
{
    if (!m.puob_Order) {
        Outside::RegisterCustomerLinks();
        m.puob_Order = Outside::Factory::Create<Outside::SodaliteC1>(Outside::kSodaliteC1);
    }
    Outside::SodaliteC1& order = *m.puob_Order;
    const qint32 answer = order.puf_GetOrder2();
    if (answer == 1) {
        msg(QStringLiteral("20046"));
        return;
    }
    if (answer != 0)
        return;
    const auto exam = orderedExamination(shownExam() != nullptr);
    if (!exam)
        return;
    const auto line = exam->KENGAN_DOSU()->Item(1);
    for (int i = 1; i <= 2; ++i) {
        const auto& v = order.eye(i);
        line->setSPH(i, v.SPH);
        line->setCYL(i, v.CYL);
        line->setAX(i, v.AX);
        line->setAddition(i, v.Add);
        line->setPrism(i, v.Prism);
        line->setBase(i, v.PrismBase);
        line->setHENSIN(i, v.HENSHIN);
        if (Common::IsNumeric(v.Way))
            line->setWAY(i, Common::CLng(v.Way));
        line->setPD(i, v.PD);
        line->setNPD(i, v.NPD);
        line->setEYE_POINT(i, v.EP);
        exam->setLENS_COLOR(i, v.Color);
        exam->setLENS_NOUDO(i, v.ColAbbr);
        exam->setLENS_NOUDO_UD(i, v.LColAbbr);
    }
    prs_SetDisplay();
    order.HistoryNo = exam->HISTORY_NO() != 0 ? exam->HISTORY_NO() : 1;
}

// The examination an order goes into: the one shown, or a first one made
// for it (the add-in and the goods pictures hear of it), with its kind
// lines. Null when no line can be made. What was typed on a shown page
// stays with its examination first.
std::shared_ptr<CustStoreLib::CustStoreC3> CustEntryF6::orderedExamination(bool pageShown)
{
    if (pageShown) {
        commitEditors();
        prs_GetDisplay();
    }
    auto& c = *m.puob_CustStore;
    if (c.GlassCurrentPage() == 0) {
        auto exam = c.GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!exam)
            return nullptr;
        if (m_genbutsu)
            goodsPictures().AddHistory(exam->HISTORY_NO());
        c.setGlassCurrentPage(c.GLASS()->Count());
        noticeHistoryAdded();
        exam->setYOBI1(c.STORE_CD().toInt());
        addEmptyKindLines(exam);
    }
    const auto exam = shownExam();
    if (!exam)
        return nullptr;
    // An examination kept without lines gets its kind lines first.
    if (exam->KENGAN_DOSU()->Count() == 0)
        addEmptyKindLines(exam);
    return exam->KENGAN_DOSU()->Count() == 0 ? nullptr : exam;
}

void CustEntryF6::prs_OrderDosuTorikomi()
{
    const auto shown = shownExam();
    Outside::HistoryOrderObj* fetched = fetchHistoryOrder(0, shown ? shown->HISTORY_NO() : 1);
    if (!fetched)
        return;
    Outside::HistoryOrderObj& order = *fetched;
    const auto exam = orderedExamination(shown != nullptr);
    if (!exam)
        return;
    const auto line = exam->KENGAN_DOSU()->Item(1);
    for (int i = 1; i <= 2; ++i) {
        line->setSPH(i, order.Sphere(i));
        line->setCYL(i, order.Cylinder(i));
        line->setAX(i, order.Axis(i));
        line->setAddition(i, order.Addition(i));
        line->setPrism(i, order.Prism(i));
        line->setBase(i, order.PrismBase(i));
        line->setPD(i, order.PD(i));
        line->setNPD(i, order.NPD(i));
        const QString way = order.Way(i);
        if (Common::IsNumeric(way))
            line->setWAY(i, Common::CLng(way));
    }
    prs_SetDisplay();
}

bool CustEntryF6::prf_EnabledGetOrder() const
{
    if (!m_orderTorikomi && !m_webOrder)
        return false;
    if (m.puob_CustStore->GLASS()->Count() == 0)
        return true;
    const auto exam = shownExam();
    return !exam || exam->KENGAN_DOSU()->Count() == 0 || exam->KENGAN_DOSU()->Item(1)->EnabledGetOrder();
}

Outside::JasperC1& CustEntryF6::goodsPictures()
{
    if (!m.puob_JasperC1) {
        Outside::RegisterCustomerLinks();
        m.puob_JasperC1 = Outside::Factory::Create<Outside::JasperC1>(Outside::kJasperC1);
        m.puob_JasperC1->CustBase = m.puob_CustStore;
    }
    return *m.puob_JasperC1;
}

// The checker's verdict on the eyeglass history of the page shown: 1 with
// no checker (order import off), -1 when the check could not run.
qint32 CustEntryF6::judgeReOrder() const
{
    const auto exam = shownExam();
    if (!exam)
        return 1;
    return Outside::ReOrderCheck::Judge(m.puob_ReOrderCheck.get(), m.puob_CustStore->UNIQUE_KEY().toDouble(), 1,
                                        exam->HISTORY_NO());
}

void CustEntryF6::prs_SansyoKeyOn()
{
    if (editing()) {
        keyBar()->setButtonCaption(4, kKey4LookUp);
        enableKey(4, true);
    } else {
        enableKey(4, false);
    }
}

void CustEntryF6::prs_SansyoKeyOff()
{
    if (m.pulg_SyoriKBN == kbn_Sairai && m_orderTorikomi && m.puob_CustStore->GLASS()->Count() >= 1 &&
        judgeReOrder() == 0) {
        keyBar()->setButtonCaption(4, kKey4ReOrder);
        enableKey(4, true);
    } else {
        enableKey(4, false);
    }
}

// No question before and no message after a re-order that went through;
// the examination stays as it is either way.
void CustEntryF6::prf_SaiTehai()
{
    const auto exam = shownExam();
    if (!exam)
        return;
    auto& c = *m.puob_CustStore;
    if (m_webOrder) {
        if (!m_webReOrder) {
            Outside::RegisterCustomerLinks();
            m_webReOrder = Outside::Factory::Create<Outside::TopaziteC1>(Outside::kTopaziteC1);
        }
        m_webReOrder->StoreCD = c.STORE_CD();
        m_webReOrder->UniqueKey = c.UNIQUE_KEY();
        m_webReOrder->HistoryNo = exam->HISTORY_NO();
        if (m_webReOrder->puf_ReOrder() < 0)
            msg(QStringLiteral("20047"));
        return;
    }
    if (!m_reOrder) {
        Outside::RegisterCustomerLinks();
        m_reOrder = Outside::Factory::Create<Outside::GarnetC2>(Outside::kGarnetC2);
    }
    m_reOrder->StoreNo = c.STORE_CD();
    m_reOrder->UniqueKey = c.UNIQUE_KEY().toDouble();
    m_reOrder->HistoryNo = qint16(exam->HISTORY_NO());
    if (m_reOrder->DBUpdate() != 0)
        msg(QStringLiteral("20047"));
}

// The component sets the chosen picture's name into the examination. A
// name that does not lead to a goods picture (another shape, or no such
// file) is not taken: the examination keeps its picture and the failure is
// reported.
void CustEntryF6::prs_PicSlt()
{
    Outside::JasperC1& pictures = goodsPictures();
    const auto exam = shownExam();
    const QString before = exam ? exam->YOBI3() : QString();
    if (pictures.Show_List() != 0)
        return;
    const auto chosen = shownExam();
    if (!chosen)
        return;
    const QString file = CustEntryH3::PictureFile(pictures.JpgPath(), chosen->YOBI3(), true);
    const QPixmap picture = file.isEmpty() || !QFileInfo(file).isFile() ? QPixmap() : QPixmap(file);
    if (picture.isNull()) {
        const QString name = chosen->YOBI3();
        chosen->setYOBI3(before);
        throw Platform::ComError(53, QStringLiteral("ファイルが見つかりません。(%1)").arg(name));
    }
    imgFacePic->setPixmap(picture);
    imgFacePic->setProperty("file", file);
    chosen->setChangeDataFLG(true);
    m.publ_FacePicReset = false;
    auto& c = *m.puob_CustStore;
    if (!c.LYRA_KEY().isEmpty())
        m.pust_SavedLyraKey = c.LYRA_KEY();
    c.setLYRA_KEY(QString());
}

void CustEntryF6::prs_PicHis()
{
    if (!m_pictureHistory) {
        Outside::RegisterCustomerLinks();
        m_pictureHistory = Outside::Factory::Create<Outside::KyaniteC1>(Outside::kKyaniteC1);
    }
    auto& c = *m.puob_CustStore;
    m_pictureHistory->StoreCodeL = c.STORE_CD();
    m_pictureHistory->UserUQKeyL = c.UNIQUE_KEY();
    m_pictureHistory->KanaNM = lbl_KanaNM->text();
    m_pictureHistory->KanjiNM = lbl_KanjiNM->text();
    if (m_pictureHistory->Show_List() != 0)
        msg(QStringLiteral("14028"));
}

// ---- checks before the screen is taken --------------------------------------------

bool CustEntryF6::additionRule()
{
    return Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000011");
}

// A power that is out of range, not a number or off its step stops the
// check with the field's own message: only a value the field accepts (or
// an empty one) reaches the customer record.
qint32 CustEntryF6::prf_InputCheck()
{
    const QString date = txt_KenganDate->Text();
    if (!date.isEmpty() && !txt_KenganDate->DateCHK(date)) {
        msg(QStringLiteral("11009"));
        focusOn(txt_KenganDate);
        return -1;
    }
    const QString store = txt_ToriTenpoCD->text().trimmed();
    if (Common::IsNumeric(store)) {
        Outside::MasterLibC2 stores;
        QString code = Common::Format(store.toInt(), QStringLiteral("000"));
        if (stores.GetMSTORE(code) != 0) {
            msg(QStringLiteral("11007"));
            focusOn(txt_ToriTenpoCD);
            return -1;
        }
    }
    if (m.puob_SysParm && m.puob_SysParm->HonSitenKBN() == 0 && m.puob_SysParm->AddIn() && store.isEmpty()) {
        const bool headerUsed = !txt_DenpyoNO->text().isEmpty() || !txt_UsePurpose->text().isEmpty() ||
                                !txt_Tuning->Text().isEmpty() || !txt_PurDistance->Text().isEmpty() ||
                                !txt_KenganDate->Text().isEmpty() || !txt_IntroducerCD->text().isEmpty() ||
                                !txt_ChargeCD[0]->text().isEmpty() || !txt_ChargeCD[1]->text().isEmpty() ||
                                !txt_ChargeCD[2]->text().isEmpty();
        if (headerUsed) {
            msg(QStringLiteral("20086"));
            focusOn(txt_ToriTenpoCD);
            return -1;
        }
    }
    for (int i = 1; i <= 3; ++i)
        if (txt_NomalSight[i]->InputCheck() < 0) {
            focusOn(txt_NomalSight[i]);
            return -1;
        }
    if (Field* e = activeEditor()) {
        const int col = editorColumn(e);
        if ((col == cADD && additionRule() ? e->InputCheck_ADD() : e->InputCheck()) < 0) {
            e->TextHanten();
            return -1;
        }
        closeEditor(e);
    }
    for (int row = 0; row < 8; ++row)
        for (int col = cSight; col <= cEyePoint; ++col) {
            Field* e = m_editor[col];
            if (!e || !Common::IsNumeric(grd_Dosu->TextMatrix(row, col)))
                continue;
            e->setText(grd_Dosu->TextMatrix(row, col));
            if ((col == cADD && additionRule() ? e->InputCheck_ADD() : e->InputCheck()) < 0) {
                m_busy = true;
                grd_Dosu->setRow(row);
                grd_Dosu->setCol(col);
                grd_Dosu->setFocus(Qt::OtherFocusReason);
                m_busy = false;
                return -1;
            }
        }
    QString remarks = txt_Remarks->text();
    if (Common::LenB(remarks) > 100)
        txt_Remarks->setText(Common::LeftB(remarks, 100));
    return 0;
}

void CustEntryF6::commitEditors()
{
    if (Field* e = activeEditor())
        closeEditor(e);
    else if (cmb_WAY->isVisible())
        closeEditor(cmb_WAY);
}

// ---- the prescription grid ----------------------------------------------------------

void CustEntryF6::prs_GridInit()
{
    m_busy = true;
    grd_Dosu->setColWidth(0, 0);
    for (int c : {1, 3, 5}) {
        grd_Dosu->setColWidth(c, 300);
        grd_Dosu->setColAlignment(c, Platform::FlexGrid::flexAlignCenterCenter);
    }
    grd_Dosu->setColWidth(cSight, 615);
    grd_Dosu->setColWidth(cSightRL, 615);
    grd_Dosu->setColAlignment(cWAY, Platform::FlexGrid::flexAlignCenterCenter);
    grd_Dosu->setColWidth(cSPH, 855);
    const int headWidth[10] = {810, 615, 585, 705, 480, 750, 675, 600, 600, 825};
    for (int i = 0; i < 10; ++i)
        grd_Dosu->setColWidth(cCYL + i, headWidth[i] - (i < 9 ? 15 : 0));
    for (int r = 0; r < 8; ++r) {
        grd_Dosu->setRowHeight(r, 2325 / 8 - 5);
        for (int c : {1, 3, 5}) {
            grd_Dosu->setRow(r);
            grd_Dosu->setCol(c);
            grd_Dosu->setCellBackColor(QColor(218, 218, 218));
        }
        const QString eye = isLeftRow(r) ? QStringLiteral("Ｌ") : QStringLiteral("Ｒ");
        grd_Dosu->setTextMatrix(r, 1, eye);
        grd_Dosu->setTextMatrix(r, 3, isLeftRow(r) ? QString() : QStringLiteral("両"));
        grd_Dosu->setTextMatrix(r, 5, eye);
    }
    grd_Dosu->setRow(0);
    grd_Dosu->setCol(cSight);
    m_busy = false;
}

void CustEntryF6::prs_GridLineClear(int line)
{
    const int row = line >= 2 && line <= 4 ? (line - 1) * 2 : 0;
    for (int r = row; r <= row + 1; ++r)
        for (int c : {2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
            grd_Dosu->setTextMatrix(r, c, QString());
}

int CustEntryF6::editorColumn(QWidget* w) const
{
    if (w == cmb_WAY)
        return cWAY;
    for (int c = 0; c < 17; ++c)
        if (m_editor[c] && m_editor[c] == w)
            return c;
    return -1;
}

InputFieldCtl::InputFieldU5* CustEntryF6::activeEditor() const
{
    QWidget* a = activeControl();
    const int c = editorColumn(a);
    return c >= 0 && c != cWAY && a->isVisible() ? m_editor[c] : nullptr;
}

void CustEntryF6::prs_EditBoxSet()
{
    if (m_busy || !grd_Dosu->hasFocus())
        return;
    int row = grd_Dosu->Row();
    const int col = grd_Dosu->Col();
    if (!kindDefined(row / 2 + 1)) {
        focusNextChild();
        return;
    }
    QWidget* editor = col == cWAY ? static_cast<QWidget*>(cmb_WAY) : (col >= 0 && col < 17 ? m_editor[col] : nullptr);
    if (!editor)
        return;
    if (col == cSightRL && isLeftRow(row)) {
        row -= 1;
        grd_Dosu->setRow(row);
    }
    const QRect cell = grd_Dosu->visualRect(grd_Dosu->model()->index(row, col));
    const QPoint at = grd_Dosu->viewport()->mapTo(Frame1, cell.topLeft());
    editor->setProperty("editRow", row);
    if (editor == cmb_WAY) {
        cmb_WAY->setGeometry(at.x(), at.y(), cell.width(), cmb_WAY->height());
        const QString t = grd_Dosu->TextMatrix(row, col);
        int index = -1;
        for (int i = 0; i < 4; ++i)
            if (t == kDirections[i])
                index = i;
        cmb_WAY->setCurrentIndex(index);
    } else {
        auto* f = m_editor[col];
        f->setGeometry(at.x(), at.y(), cell.width(), cell.height());
        f->setText(grd_Dosu->TextMatrix(row, col));
    }
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void CustEntryF6::closeEditor(QWidget* editor)
{
    const int col = editorColumn(editor);
    if (col < 0 || !editor->isVisible())
        return;
    prs_FuncKeyReset();
    const int row = editor->property("editRow").toInt();
    grd_Dosu->setTextMatrix(row, col, editor == cmb_WAY ? cmb_WAY->currentText() : m_editor[col]->Text());
    if (editor == cmb_WAY)
        cmb_WAY->setCurrentIndex(-1);
    editor->hide();
}

void CustEntryF6::prs_DosuFuncKeySet(QWidget* editor)
{
    keyBar()->setButtonCaption(2, QStringLiteral("02 以下略"));
    const int col = editorColumn(editor);
    const bool acuity = col == cSight || col == cSightRL;
    keyBar()->setButtonCaption(5, QStringLiteral("05 行内略"));
    enableKey(5, !acuity);
    if (isLeftRow(editor->property("editRow").toInt())) {
        enableKey(9, true);
        if (!acuity)
            enableKey(10, true);
    }
}

void CustEntryF6::gotFocus(QWidget* field)
{
    if (field == grd_Dosu) {
        QMetaObject::invokeMethod(this, [this] { guard(QStringLiteral("grd_Dosu_GotFocus"), [&] { prs_EditBoxSet(); }); },
                                  Qt::QueuedConnection);
        return;
    }
    if (editorColumn(field) >= 0) {
        if (auto* f = qobject_cast<Field*>(field))
            f->TextHanten();
        prs_DosuFuncKeySet(field);
        return;
    }
    if (field == txt_DenpyoNO) {
        txt_DenpyoNO->selectAll();
        enableKey(4, true);
        keyBar()->setButtonCaption(4, QStringLiteral("04 履歴参照"));
        return;
    }
    if (isCodeField(field)) {
        // The look-up key for the code fields.
        keyBar()->setButtonCaption(4, QStringLiteral("04 参照"));
        enableKey(4, editing());
    }
    if (field == txt_Remarks) {
        grd_Dosu->setRow(0);
        grd_Dosu->setCol(cSight);
    }
    if (field == txt_NomalSight[3]) {
        grd_Dosu->setRow(0);
        grd_Dosu->setCol(cSight);
    }
    if (auto* e = qobject_cast<QLineEdit*>(field))
        e->selectAll();
    if (field == ocx_Uriage && m.pulg_SyoriKBN != kbn_Sansyo)
        keyBar()->setButtonCaption(2, QStringLiteral("02 以下略"));
}

void CustEntryF6::lostFocus(QWidget* field)
{
    if (editorColumn(field) >= 0) {
        closeEditor(field);
        return;
    }
    if (field == txt_DenpyoNO) {
        keyBar()->setButtonCaption(4, QStringLiteral("04 参照"));
        enableKey(4, false);
        return;
    }
    if (field == ocx_Uriage) {
        keyBar()->setButtonCaption(2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
        return;
    }
    if (field == txt_Noudo[1] || field == txt_NoudoUd[1]) {
        QLineEdit* partner = field == txt_Noudo[1] ? txt_Noudo[2] : txt_NoudoUd[2];
        const QString t = static_cast<QLineEdit*>(field)->text();
        if (t.isEmpty() || (Common::IsNumeric(t) && t.toInt() == 0))
            partner->clear();
        return;
    }
    if (field == txt_ToriTenpoCD) {
        storeLeft();
        return;
    }
    if (isCodeField(field))
        prs_SansyoKeyOff();
    for (int i = 0; i < 3; ++i)
        if (field == txt_ChargeCD[i]) {
            // A staff code the master does not hold stays, zero-padded and
            // without a name.
            if (!showStaffName(i) && Common::IsNumeric(txt_ChargeCD[i]->text()))
                txt_ChargeCD[i]->setText(
                    Common::Format(txt_ChargeCD[i]->text().toLongLong(), QStringLiteral("0000000")));
        }
    // A code the list does not hold stays, written in four digits and
    // without a name.
    if (field == txt_IntroducerCD || field == txt_UsePurpose) {
        auto* e = static_cast<QLineEdit*>(field);
        const QString code = e->text().trimmed();
        if (!showCodeName(e) && Common::IsNumeric(code))
            e->setText(Common::Format(code.toLongLong(), QStringLiteral("0000")));
    }
}

// Leaving the store code: under the company "000001" a store other than
// this terminal's own is asked about; Cancel takes the clerk back to it.
// The settings are read at every leave.
void CustEntryF6::storeLeft()
{
    prs_SansyoKeyOff();
    showCodeName(txt_ToriTenpoCD);
    const QString code = txt_ToriTenpoCD->text().trimmed();
    if (Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000001") && Common::IsNumeric(code) &&
        Common::Format(code, QStringLiteral("000")) !=
            Common::Format(Platform::Settings::Common(QStringLiteral("termcd")), QStringLiteral("000"))) {
        if (Platform::MsgBox(QStringLiteral("入力した店舗ｺｰﾄﾞが自店舗ｺｰﾄﾞと異なりますがよろしいですか？"),
                             Platform::vbOKCancel | Platform::vbDefaultButton2,
                             QStringLiteral("顧客登録自店舗確認")) == Platform::vbCancel) {
            QTimer::singleShot(0, txt_ToriTenpoCD, [this] { focusOn(txt_ToriTenpoCD); });
            return;
        }
    }
    prs_SansyoKeyOff();
}

// The name of the store, purpose or introducer code in the box beside it;
// false (and no name) when the code is no number or its master does not
// hold it.
bool CustEntryF6::showCodeName(QLineEdit* field)
{
    QLabel* name = field == txt_ToriTenpoCD ? lbl_ToriTenpoNM : field == txt_UsePurpose ? lbl_UsePurposeNM
                                                                                          : lbl_IntroducerNM;
    name->clear();
    QString code = field->text().trimmed();
    if (!Common::IsNumeric(code))
        return false;
    if (field == txt_ToriTenpoCD) {
        Outside::MasterLibC2 stores;
        if (stores.GetMSTORE(code) != 0)
            return false;
        name->setText(stores.STORE_NM());
        return true;
    }
    Outside::MasterLibC6 codes;
    if (codes.GetDETAIL(field == txt_UsePurpose ? 35 : 36, code) != 0)
        return false;
    name->setText(codes.D_DETAIL_NM());
    return true;
}

bool CustEntryF6::isCodeField(QWidget* field) const
{
    return field && (field == txt_ToriTenpoCD || field == txt_UsePurpose || field == txt_IntroducerCD ||
                     field == txt_ChargeCD[0] || field == txt_ChargeCD[1] || field == txt_ChargeCD[2]);
}

bool CustEntryF6::showStaffName(int i)
{
    const QString code = txt_ChargeCD[i]->text().trimmed();
    Outside::MasterLibC4 staff;
    const bool found = !code.isEmpty() && staff.GetMCHARGE(code) == 0;
    lbl_ChargeNM[i]->setText(found ? staff.CHARGE_NM() : QString());
    return found;
}

void CustEntryF6::prs_Sansyo()
{
    QWidget* field = activeControl();
    if (!field)
        return;
    if (field == txt_DenpyoNO) {
        const qint32 page = chooseFromHistoryList(1);
        if (page >= 1 && page <= m.puob_CustStore->GLASS()->Count())
            prs_MoveHistoryTo(page);
        return;
    }
    if (field == txt_ToriTenpoCD) {
        Outside::MasterLibC2 stores;
        if (stores.GetMSTORE_List() == 0) {
            txt_ToriTenpoCD->setText(stores.STORE_CD());
            lbl_ToriTenpoNM->setText(stores.STORE_NM());
            nextControl();
        }
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (field == txt_ChargeCD[i]) {
            Outside::MasterLibC4 staff;
            const int rr = staff.GetMCHARGE_List();
            if (rr == 0) {
                txt_ChargeCD[i]->setText(staff.CHARGE_CD());
                lbl_ChargeNM[i]->setText(staff.CHARGE_NM());
                nextControl();
            }
            return;
        }
    if (field == txt_IntroducerCD || field == txt_UsePurpose) {
        Outside::MasterLibC6 codes;
        if (codes.GetDETAIL_List(field == txt_UsePurpose ? 35 : 36) == 0) {
            static_cast<QLineEdit*>(field)->setText(
                Common::Format(codes.D_DETAIL_NO().toLongLong(), QStringLiteral("0000")));
            (field == txt_UsePurpose ? lbl_UsePurposeNM : lbl_IntroducerNM)->setText(codes.D_DETAIL_NM());
            nextControl();
        }
        return;
    }
    if (field == ocx_Uriage)
        ocx_Uriage->SansyoList();
}

void CustEntryF6::editorKeyDown(int column, int& keyCode, int shift)
{
    Field* e = m_editor[column];
    if (keyCode == 9 || keyCode == 13) {
        e->setErrMsgDsp(false);
        const emCheckRet r = column == cADD && additionRule() ? e->InputCheck_ADD() : e->InputCheck();
        e->setErrMsgDsp(true);
        if (r != InputFieldCtl::NO_DATA && r != InputFieldCtl::NONAL) {
            keyCode = 0;
            return;
        }
        if (r == InputFieldCtl::NONAL && !e->FormatString().isEmpty())
            e->setText(Common::Format(e->Text().toDouble(), e->FormatString()));
        grd_Dosu->setTextMatrix(e->property("editRow").toInt(), column, e->Text());
        const bool back = keyCode == 9 && (shift & 1);
        keyCode = 0;
        // The move takes effect once the key has been handled.
        QMetaObject::invokeMethod(this, [this, back] {
            guard(QStringLiteral("prs_DosuKeyDown"), [&] { back ? prs_PrevCell() : prs_NextCell(); });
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

void CustEntryF6::wayKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        cmb_WAY->setCurrentIndex(-1);
        return;
    }
    const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Backtab ||
                      (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    grd_Dosu->setText(cmb_WAY->currentText());
    grd_Dosu->setTextMatrix(cmb_WAY->property("editRow").toInt(), cWAY, cmb_WAY->currentText());
    grd_Dosu->setCol(back ? cWAY - 1 : cWAY + 1);
    grd_Dosu->setFocus(Qt::OtherFocusReason);
}

bool CustEntryF6::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == cmb_WAY) {
            if (k->key() == Qt::Key_Delete || enter || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                k->key() == Qt::Key_Escape) {
                guard(QStringLiteral("cmb_WAY_KeyDown"), [&] { wayKey(k); });
                return true;
            }
            return false;
        }
        if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) {
            guard(QStringLiteral("Form_KeyDown"), [&] { toTabStrip(true); });
            return true;
        }
        if (enter && watched == txt_DenpyoNO) {
            guard(QStringLiteral("txt_DenpyoNO_KeyPress"), [&] { txt_DenpyoNO_KeyPress(); });
            return true;
        }
        if (enter && watched != grd_Dosu) {
            nextControl();
            return true;
        }
    }
    return HistoryFormBase::eventFilter(watched, event);
}

void CustEntryF6::prs_Ryaku()
{
    if (editorColumn(activeControl()) < 0)
        return;
    prs_NextLine();
}

void CustEntryF6::prs_ItemSame()
{
    QWidget* a = activeControl();
    const int col = editorColumn(a);
    if (col >= 0) {
        const int row = a->property("editRow").toInt();
        if (!isLeftRow(row))
            return;
        const QString right = grd_Dosu->TextMatrix(row - 1, col);
        if (a == cmb_WAY) {
            int index = -1;
            for (int i = 0; i < 4; ++i)
                if (right == kDirections[i])
                    index = i;
            cmb_WAY->setCurrentIndex(index);
        } else {
            m_editor[col]->setText(right);
        }
        prs_NextCell();
        return;
    }
    if (a == txt_Noudo[2])
        txt_Noudo[2]->setText(txt_Noudo[1]->text());
    if (a == txt_NoudoUd[2])
        txt_NoudoUd[2]->setText(txt_NoudoUd[1]->text());
    if (a == txt_Noudo[1] || a == txt_Noudo[2] || a == txt_NoudoUd[1] || a == txt_NoudoUd[2] ||
        a == txt_LensColor[1] || a == txt_LensColor[2])
        nextControl();
}

void CustEntryF6::prs_LineSame()
{
    QWidget* a = activeControl();
    const int col = editorColumn(a);
    if (col >= cSPH) {
        const int row = a->property("editRow").toInt();
        if (!isLeftRow(row))
            return;
        for (int c = cSPH; c <= cEyePoint; ++c)
            grd_Dosu->setTextMatrix(row, c, grd_Dosu->TextMatrix(row - 1, c));
        if (a == cmb_WAY) {
            cmb_WAY->setCurrentIndex(-1);
            for (int i = 0; i < 4; ++i)
                if (grd_Dosu->TextMatrix(row - 1, cWAY) == kDirections[i])
                    cmb_WAY->setCurrentIndex(i);
        } else {
            m_editor[col]->setText(grd_Dosu->TextMatrix(row - 1, col));
        }
        prs_NextLine();
    }
}

} // namespace CustEntryLib
