/*
 * Shows the customers found and turns one row into the pick kept in State(). prs_GridInit has to
 * run before prs_GridSet, which only appends rows and then gives the grid the focus. A double
 * click or Enter reads the current row, downloads the customer when puin_TaTenFlg is 1 and closes
 * the window. Key 12 and the close box end with 2 instead, and Unload tells the owner once the
 * result is set.
 */
#include "SlipRosterF2.h"

#include "RosterDownload.h"
#include "SlipRosterH1.h"

#include "ComError.h"
#include "Conversions.h"
#include "FlexGrid.h"
#include "KeyCodes.h"
#include "OleColor.h"
#include "SysCommon.h"

#include <QCloseEvent>

namespace SlipRosterLib {

namespace {

// The column order is shared by kWidths, the cells in prs_GridSet and the numbers read in
// grdGaitou_DblClick; a new or moved column must change in all three. The hidden columns carry
// values that the pick needs.
constexpr int kCols = 14;
// Widths of the columns in twips; 7 to 13 are hidden (the key too: a sliver
// of it would stand beyond the store name).
constexpr int kWidths[kCols] = {3000, 710, 1800, 2100, 600, 1720, 3060, 0, 0, 0, 0, 0, 0, 0};
constexpr quint32 kGrey = 0xE0E0E0;
constexpr quint32 kLines = 0xC0C0C0;
// OLE colours hold blue in the high byte and red in the low one: E6 is blue, EA green and FF red,
// which gives pink.
constexpr quint32 kPink = 0xE6EAFF;
constexpr quint32 kWhite = 0xFFFFFF;
constexpr int kMaxRowsWithoutScroll = 20;

} // namespace

SlipRosterF2::SlipRosterF2(QWidget* parent) : Platform::Screen(QStringLiteral("SlipRosterF2"), 13800, 10800, parent)
{
    setWindowTitle(QStringLiteral("伝票入力"));
    keyBar()->setObjectName(QStringLiteral("FuncKeyBar"));
    setKeyHandlerName(QStringLiteral("FuncKeyBar_KeyClick"));
    grdGaitou = place(new Platform::FlexGrid, this, QStringLiteral("grdGaitou"), 120, 960, 13080, 9000);
    grdGaitou->setCols(kCols);
    grdGaitou->setFixedRows(1);
    grdGaitou->setFixedCols(0);
    grdGaitou->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 12));
    grdGaitou->setBackColorFixed(Platform::OleColor(kGrey));
    grdGaitou->setBackColorBkg(Platform::OleColor(kGrey));
    grdGaitou->setGridColor(Platform::OleColor(kLines));
    grdGaitou->setGridColorFixed(Platform::OleColor(kLines));
    // The list opens with the grid in the focus: Enter picks at once.
    setEntryOrder({grdGaitou});
    setKeys({{12, QStringLiteral("12 中断")}});
    enableKeys({12});
    // The bar in the grid's grey.
    QPalette bar = keyBar()->palette();
    bar.setColor(QPalette::Window, Platform::OleColor(kGrey));
    keyBar()->setPalette(bar);
    keyBar()->setAutoFillBackground(true);
    on(grdGaitou, &Platform::FlexGrid::DblClick, QStringLiteral("grdGaitou_DblClick"), [this] { grdGaitou_DblClick(); });
    connect(grdGaitou, &Platform::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode != Platform::vkReturn) return;
        keyCode = 0;
        guard(QStringLiteral("grdGaitou_KeyDown"), [this] { grdGaitou_DblClick(); });
    });
    // One row is selected whatever the mouse or Shift with an arrow does.
    connect(grdGaitou, &Platform::FlexGrid::Click, this, [this] { grdGaitou->setHighLight(1); });
    // Pulls a stretched selection back to the current row. If setRowSel raises SelChange again,
    // RowSel already equals Row and it ends there.
    connect(grdGaitou, &Platform::FlexGrid::SelChange, this, [this] {
        if (grdGaitou->HighLight() == 1 && grdGaitou->Rows() >= 2 && grdGaitou->RowSel() != grdGaitou->Row())
            grdGaitou->setRowSel(grdGaitou->Row());
    });
    grdGaitou->pauseRedrawWhilePressed();
}

SlipRosterF2::~SlipRosterF2() = default;

// Leaves only the header row, so that a new result is not added to the old rows. areaNames changes
// just the caption of column 6.
void SlipRosterF2::prs_GridInit(bool areaNames)
{
    grdGaitou->Clear();
    grdGaitou->setRows(1);
    grdGaitou->setCols(kCols);
    grdGaitou->setRowHeight(0, 350);
    for (int c = 0; c < kCols; ++c) grdGaitou->setColWidth(c, kWidths[c]);
    const QStringList captions = {QStringLiteral("氏　名"),   QStringLiteral("性別"),
                                  QStringLiteral("電話番号"), QStringLiteral("誕　生　日"),
                                  QStringLiteral("年齢"),     QStringLiteral("顧客番号"),
                                  areaNames ? QStringLiteral("地区名称") : QStringLiteral("店舗名称")};
    for (int c = 0; c < captions.size(); ++c) {
        grdGaitou->setTextMatrix(0, c, captions[c]);
        grdGaitou->setRow(0);
        grdGaitou->setCol(c);
        grdGaitou->setCellAlignment(c == 0 ? Platform::FlexGrid::flexAlignLeftBottom
                                           : Platform::FlexGrid::flexAlignCenterBottom);
    }
}

void SlipRosterF2::prs_GridSet(const QList<RosterRow>& rows)
{
    setWindowTitle(QStringLiteral("伝票入力"));
    keyBar()->setGyoumu(QStringLiteral("該当者一覧"));
    grdGaitou->setRedraw(false);
    for (const RosterRow& r : rows) {
        // AddItem splits the joined line at the tabs, so the place in this list is the column
        // number.
        const QStringList cells = {r.CUSTOM_MEI, r.SEX_TEXT, r.HOME_TEL, r.BIRTH_DT, r.AGE_TEXT,
                                   r.CUSTOMER_NO, r.STORE_NM, r.STORE_NO, r.INQ_NO,  r.KANA_MEI,
                                   r.SEX,        r.CONNECT_TEL, r.AGE,   r.UNIQUE_KEY.text()};
        grdGaitou->AddItem(cells.join(QLatin1Char('\t')));
        const int row = grdGaitou->Rows() - 1;
        grdGaitou->setRow(row);
        for (int c : {1, 3, 5}) {
            grdGaitou->setCol(c);
            grdGaitou->setCellAlignment(Platform::FlexGrid::flexAlignCenterCenter);
        }
        const QColor back = Platform::OleColor(r.female ? kPink : kWhite);
        for (int c = 0; c < kCols; ++c) {
            grdGaitou->setCol(c);
            grdGaitou->setCellBackColor(back);
        }
    }
    grdGaitou->setRedraw(true);
    // The header does not count: 20 customers keep 13080 twips, 21 get 13320.
    const int dataRows = grdGaitou->Rows() - 1;
    // Room for the vertical scroll bar beyond twenty customers.
    grdGaitou->resize(Platform::TwipsToPixels(dataRows <= kMaxRowsWithoutScroll ? 13080 : 13320),
                      grdGaitou->height());
    grdGaitou->setHighLight(1);
    // Selects the first customer across the seven visible columns. An empty list has no row 1, and
    // the range check in grdGaitou_DblClick then ignores Enter.
    if (dataRows >= 1) {
        grdGaitou->setRow(1);
        grdGaitou->setCol(0);
        grdGaitou->setRowSel(1);
        grdGaitou->setColSel(6);
    }
    grdGaitou->setFocus();
}

void SlipRosterF2::grdGaitou_DblClick()
{
    RosterState& s = State();
    const int r = grdGaitou->Row();
    if (r < 1 || r >= grdGaitou->Rows()) return;
    try {
        auto cell = [&](int c) { return grdGaitou->TextMatrix(r, c); };
        RosterPick& p = s.pick;
        p.pust_CUSTOM_MEI = cell(0);
        p.pust_HOME_TEL = cell(2);
        p.pust_BIRTH_DT = cell(3);
        p.pust_CUSTOMER_NO = cell(5);
        p.pust_STORE_NM = cell(6);
        p.pust_STORE_NO = cell(7);
        p.pust_INQ_NO = cell(8);
        p.pust_KANA_MEI = cell(9);
        p.pust_SEX = cell(10);
        p.pust_CONNECT_TEL = cell(11);
        p.puin_AGE = Common::CInt(cell(12));
        p.pudb_UniqKey = Common::CustomerKey::fromDouble(Common::CDbl(cell(13)));
        long downloaded = 0;
        // The download comes before the result is set and the window closed, because its return
        // code decides between 0 and -1. PusHangUpList runs whichever code comes back.
        if (s.puin_TaTenFlg == 1) {
            downloaded = CustomerDownload(p.pust_STORE_NO, p.pudb_UniqKey.text());
            PusHangUpList();
        }
        // A failed download also closes the list; the -1 makes the search screen come back.
        s.pulg_RetValue = downloaded != 0 ? -1 : 0;
    } catch (const Platform::ComError&) {
        // After a ComError the list stays open and pulg_RetValue is left alone, so the clerk can
        // pick again.
        Messages().MSGDSP(QStringLiteral("21064"), {}, QStringLiteral("SlipRosterF2.grdGaitou_DblClick"));
        return;
    }
    unloadWindow();
}

void SlipRosterF2::prs_Chudan()
{
    State().pulg_RetValue = 2;
    PusHangUpList();
    unloadWindow();
}

void SlipRosterF2::keyClick(int key)
{
    if (key == 12) prs_Chudan();
}

// Marks the close as the program's own; without the flag closeEvent would replace the result of a
// pick with 2.
void SlipRosterF2::unloadWindow()
{
    m_unloading = true;
    close();
    m_unloading = false;
}

void SlipRosterF2::closeEvent(QCloseEvent* e)
{
    // The close box ends the list as key 12 does: nothing was picked.
    if (!m_unloading) {
        State().pulg_RetValue = 2;
        PusHangUpList();
    }
    Platform::Screen::closeEvent(e);
    // Comes last, when pulg_RetValue is final, because the owner acts on that value as soon as it
    // hears of the end.
    guard(QStringLiteral("Form_Unload"), [this] { emit Unload(); });
}

} // namespace SlipRosterLib
