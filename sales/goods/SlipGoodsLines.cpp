// The goods-lines control: the entry row's procedures, the discount rules,
// chosen goods into lines, lines into the slip, the goods choice with its
// purchase price and stock warning, the combination and row rules, the
// confirmation, the totals and the spreading of a designated amount.
#include "SlipGoodsCtl.h"

#include "Ado.h"
#include "ComError.h"
#include "BusinessKind.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "Format.h"
#include "MessageService.h"
#include "NumericText.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "MasterRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace SlipGoodsCtl {

namespace {

// Shown as the guide text when prs_KakuteiKirikae confirms the goods; opening them again puts the
// line-kind field's own "Tag" text back.
const QString kConfirmedGuide = QStringLiteral("明細を変更したい場合は、商品編集ボタンを押して下さい。");

// Blank or non-numeric text counts as 0, so an empty hidden cell can be compared like a number,
// and a row without a kind falls outside the goods range 1 to 9.
double num(const QString& text) { return Common::NumericValue(text).value_or(0); }
// Blank text is taken as zero before the conversion, because amount and price cells may be empty
// on a row.
Currency money(const QString& text) { return text.trimmed().isEmpty() ? Currency() : Currency::CCur(text); }
QString plain(double v) { return Common::Format(v); }

// The addition has to match one of the words exactly, in its full-width or half-width spelling.
// Other text, an empty one included, gives "0".
QString tintOf(const QString& add1)
{
    if (add1 == u"オール" || add1 == u"ｵｰﾙ")
        return QStringLiteral("1");
    if (add1 == u"ハーフ" || add1 == u"ﾊｰﾌ")
        return QStringLiteral("2");
    if (add1 == u"ダブル" || add1 == u"ﾀﾞﾌﾞﾙ")
        return QStringLiteral("3");
    return QStringLiteral("0");
}

bool isDiscountKind(const QString& k) { return k == u"51" || k == u"52" || k == u"53"; }
// Goods of these kinds become a line in prs_Sansyo even when their retail price is zero.
// prf_GyoHenkouChk names the same five kinds to keep such a line from being opened for change, so
// the two lists belong together.
bool isBcAtOnce(const QString& bc)
{
    const QString b = KindNumber(bc);
    return b == u"10" || b == u"16" || b == u"17" || b == u"18" || b == u"19";
}

} // namespace

// ---- entry and change

void SlipGoodsU1::prs_GyoDataClear() { prty_Gyo = GyoData{}; }

// Company 000008 asks for the list with code "52" in place of "51"; the pattern is the same for
// both.
void SlipGoodsU1::offerDiscountKinds()
{
    prs_SyubetuList(kigyo() == u"000008" ? QStringLiteral("52") : QStringLiteral("51"), QStringLiteral("05"));
}

// Returns the input line to its resting state: fields empty and locked, no row open for change.
// With goods not confirmed it then decides from the grid whether discounts may follow. Callers
// that change prst_Kakutei or the rows must do so first, since both are read here.
void SlipGoodsU1::prs_NyuryokuClear()
{
    {
        // The field is emptied by the program and not by the clerk, so its signals are held back
        // and the handlers for typing and choosing do not run.
        const QSignalBlocker block(cmbSyubetu);
        cmbSyubetu->clear();
        cmbSyubetu->setEditText({});
    }
    txtSuryo->clear();
    txtTanka->clear();
    txtKingaku->clear();
    lblGoodsNm->clear();
    lockField(fraSuryo, txtSuryo);
    lockField(fraTanka, txtTanka);
    lockField(fraKingaku, txtKingaku);
    prlg_EditRow = 0;
    prbl_EditFlg = false;
    // Confirmed goods take no entry, so no kinds are offered and the goods choice and confirmation
    // keys are left as they are.
    if (prst_Kakutei == u"1")
        return;
    if (grdDetail->Rows() > 0) {
        // The last goods or discount row decides. Kinds 1, 4 give true and the discounts are
        // offered; 1, 4, 51 give false, as the discount already closes that group; 1, 51, 9 give
        // true again.
        bool goodsLast = false;
        for (int r = 0; r < grdDetail->Rows(); ++r) {
            const QString k = cell(r, COL_MEISAI_CD);
            const double v = num(k);
            if (v >= 1 && v <= 9)
                goodsLast = true;
            else if (isDiscountKind(k))
                goodsLast = false;
        }
        if (goodsLast)
            offerDiscountKinds();
        keyEnable(prin_SansyoFncNo, true);
        keyEnable(prin_KakuteiFncNo, true);
    }
    prs_GyoDataClear();
}

// Moves the focus to the next enabled entry field. Locked fields are passed over, so the lock
// state set for a line kind also sets the path of the Enter key. With nothing enabled further on,
// or the focus elsewhere, it stays where it is.
void SlipGoodsU1::prs_NextField()
{
    // The entry fields in their tab order after the line kind.
    QWidget* const order[] = {cmbSyubetu, txtSuryo, txtTanka, txtKingaku};
    QWidget* active = QApplication::focusWidget();
    // The combo box and its inner edit field count as one stop; without this the inner field would
    // not be found in the order.
    if (active == cmbSyubetu->lineEdit())
        active = cmbSyubetu;
    int i = 0;
    while (i < 4 && order[i] != active)
        ++i;
    if (i == 4)
        return;
    for (int t = i + 1; t < 4; ++t)
        if (order[t]->isEnabled()) {
            order[t]->setFocus();
            return;
        }
}

void SlipGoodsU1::prs_GridTop()
{
    prs_NyuryokuClear();
    grdDetail->setHighLight(Platform::FlexGrid::flexHighlightNever);
    if (grdDetail->Rows() > 0) {
        grdDetail->setRow(0);
        grdDetail->setCol(0);
        // Columns 0 to 4 are the visible ones, so the selection spans the whole row as the clerk
        // sees it.
        grdDetail->setColSel(4);
    }
}

void SlipGoodsU1::prs_GridSelect()
{
    prs_GridTop();
    grdDetail->setEnabled(true);
}

// Opens the grid's current row for change: its cells go into the entry fields and into prty_Gyo,
// and prlg_EditRow with prbl_EditFlg make prs_GyoKakutei or prs_GoodsAdd write back to this row
// instead of adding one.
void SlipGoodsU1::prs_GyoHenkou()
{
    const int r = grdDetail->Row();
    if (grdDetail->Rows() == 0)
        return;
    // The check has already shown its message and put the grid back on its first row.
    if (!prf_GyoHenkouChk()) {
        cmbSyubetu->setFocus();
        return;
    }
    prs_GyoDataClear();
    listClear();
    lockField(fraTanka, txtTanka);
    lockField(fraKingaku, txtKingaku);
    // Another kind can be chosen for the last row alone. For a row further up the list stays
    // empty, and prs_GyoKakutei then takes the kind unchanged from prty_Gyo.
    if (grdDetail->Rows() == r + 1) {
        if (cell(r, COL_MEISAI_CD).startsWith(QLatin1Char('5')))
            offerDiscountKinds();
        else
            prs_SyubetuListSet();
    }
    // The kind decides what may be altered. A rate discount keeps its rate in the quantity field,
    // an amount discount or designated price uses the amount field, and goods open the unit price.
    // Kinds 6 and 9 open the quantity as well.
    const QString k = cell(r, COL_MEISAI_CD);
    if (k == u"51") {
        unlockField(fraSuryo, txtSuryo);
    } else if (k == u"52" || k == u"53") {
        unlockField(fraKingaku, txtKingaku);
    } else if (k == u"1" || k == u"6" || k == u"5" || k == u"4") {
        unlockField(fraTanka, txtTanka);
    } else if (k == u"9") {
        unlockField(fraTanka, txtTanka);
        unlockField(fraSuryo, txtSuryo);
    }
    if (k == u"6")
        unlockField(fraSuryo, txtSuryo);
    {
        const QSignalBlocker block(cmbSyubetu);
        // The exact kind is turned into a list position: for kind 1 the codes 1, 2, 3 are
        // positions 0, 1, 2, and for kind 6 the codes 6, 7, 8 are the same positions. So 7 selects
        // position 1. This needs the list in code order; outside its range the row's own text is
        // shown.
        const int moto = int(num(cell(r, COL_MOTO_MEISAI_CD)));
        if (KindNumber(cell(r, COL_BC_KBN)) == u"1" && listCount() > 0 && moto - 1 >= 0 && moto - 1 < listCount())
            cmbSyubetu->setCurrentIndex(moto - 1);
        else if (KindNumber(cell(r, COL_BC_KBN)) == u"6" && listCount() > 0 && moto - 6 >= 0 && moto - 6 < listCount())
            cmbSyubetu->setCurrentIndex(moto - 6);
        else
            cmbSyubetu->setEditText(cell(r, COL_SYUBETU));
    }
    lblGoodsNm->setText(cell(r, COL_GOODS_NM));
    txtSuryo->setText(cell(r, COL_SURYO));
    txtTanka->setText(cell(r, COL_TANKA));
    // The row's own amount comes before the shown one, because spreading a designated price
    // overwrites COL_KINGAKU. Goods of 10,000 lowered to 8,000 by the spreading appear here as
    // 10,000 again.
    txtKingaku->setText(!cell(r, COL_HYOJI_MNY).isEmpty() ? cell(r, COL_HYOJI_MNY) : cell(r, COL_KINGAKU));
    prty_Gyo.GOODS_CD = cell(r, COL_GOODS_CD);
    prty_Gyo.GOODS_NAME = cell(r, COL_GOODS_NM);
    prty_Gyo.BC_KBN = cell(r, COL_BC_KBN);
    prty_Gyo.MEISAI_CD = k;
    prty_Gyo.JTANKA = money(cell(r, COL_TANKA));
    prty_Gyo.STANKA = money(cell(r, COL_STANKA));
    prty_Gyo.BUNRUI_CD = cell(r, COL_BUNRUI_CD);
    prty_Gyo.TAX_KBN = cell(r, COL_TAX_KBN);
    prty_Gyo.QTY = cell(r, COL_SURYO).isEmpty() ? 0 : Common::CInt(num(cell(r, COL_SURYO)));
    prty_Gyo.HYOJI_MNY = money(!cell(r, COL_HYOJI_MNY).isEmpty() ? cell(r, COL_HYOJI_MNY) : cell(r, COL_KINGAKU));
    prty_Gyo.MOTO_MEISAI_CD = cell(r, COL_MOTO_MEISAI_CD);
    prty_Gyo.LINE_NO = int(num(cell(r, COL_LINE_NO)));
    prty_Gyo.SENSYOKU_KBN = cell(r, COL_SENSYOKU_KBN);
    // In the slip a designated price is a discount of kind 52, so prty_Gyo holds it in that form
    // with the amount taken off. The entry field still shows the price the clerk typed, which
    // comes from COL_HYOJI_MNY.
    if (prty_Gyo.MEISAI_CD == u"53") {
        prty_Gyo.BC_KBN = prty_Gyo.MEISAI_CD = QStringLiteral("52");
        prty_Gyo.HYOJI_MNY = money(cell(r, COL_DISC_MNY));
    }
    cmbSyubetu->setFocus();
    prlg_EditRow = r;
    prbl_EditFlg = true;
    // While a row is open the grid is out of use, so the clerk cannot move to another row;
    // prs_GyoKakuteiEnd or prs_GridSelect gives it back.
    grdDetail->setEnabled(false);
    keyEnable(prin_KakuteiFncNo, false);
}

// Deletes the current row and its slip line. Whether the row may go is not tested here; that is
// the task of prf_GyoSakujoChk.
void SlipGoodsU1::prs_GyoSakujo()
{
    if (grdDetail->Rows() == 0)
        return;
    grdDetail->setRedraw(false);
    // The line number has to be read before the row is removed, as it is the key to the slip line.
    const int n = int(num(cell(grdDetail->Row(), COL_LINE_NO)));
    // The last remaining row is not removed singly: the grid is set up afresh, and the keys that
    // need a row are switched off.
    if (grdDetail->Rows() == 1) {
        keyEnable(prin_LineDelFncNo, false);
        keyEnable(prin_KakuteiFncNo, false);
        prs_GridInit();
    } else {
        grdDetail->RemoveItem(grdDetail->Row());
        if (grdDetail->Rows() == 6)
            setGridWidth(8500);
    }
    grdDetail->setRedraw(true);
    // The slip follows the grid, because prs_TranDelete numbers the remaining rows again and the
    // deleted one must be gone by then.
    prs_TranDelete(n);
    cmbSyubetu->setFocus();
    prlg_EditRow = 0;
    prbl_EditFlg = false;
    emit DenpyoCalk();
    // Comes last so that the discount offer is worked out from the rows that are left. Deleting a
    // discount below goods, for example, brings the discount kinds back.
    prs_NyuryokuClear();
}

// Takes goods from the choice to a line. The steps are choice, purchase price, then either a
// finished line or an entry waiting for the unit price. Leaving one of the first two steps adds
// nothing.
void SlipGoodsU1::prs_Sansyo()
{
    prin_KakouCnt = 0;
    if (prf_GoodsSelect({}) != 0)
        return;
    // The price typed is written straight into prty_Goods, from where it goes into the line's
    // purchase price, so this has to come before prs_GoodsAdd and prs_GoodsSet.
    if (!prf_SiireInput(prty_Goods.SIIRE_PRC))
        return;
    if (isBcAtOnce(prty_Goods.BC_KBN)) {
        prs_GoodsAdd();
        prs_NyuryokuClear();
        return;
    }
    // The basic retail price alone decides. The prices of the two additions are not looked at, so
    // goods with a zero basic price wait for the typed price even when an addition has one.
    if (!prty_Goods.KOURI_PRC.IsZero()) {
        prs_GoodsAdd();
        prs_NyuryokuClear();
    } else {
        // The number of processing lines is kept while the clerk types the price, since the lines
        // can follow only after the goods line is stored.
        prin_KakouCnt = prty_Goods.KAKOU_COUNT;
        prs_GoodsSet();
    }
    const QString bc = KindNumber(prty_Goods.BC_KBN);
    if (bc == u"6" || bc == u"9")
        unlockField(fraSuryo, txtSuryo);
}

// Fills the input line with chosen goods that have no retail price and waits in the unit price
// field. Nothing reaches the grid or the slip until prs_GyoKakutei runs.
void SlipGoodsU1::prs_GoodsSet()
{
    listClear();
    prob_Meisai.ConvertCode(prty_Goods.BC_KBN);
    const QString c = prob_Meisai.Code();
    // Reset before the combination check, because for kind 4 that check puts the quantity of the
    // kind 1 row above into prin_Suryo, which is used further down.
    prin_Suryo = 0;
    if (prf_KumiawaseChk(c))
        return;
    m_goodsClass = c;
    const int rl = prty_Goods.RL_KBN;
    if (c != u"1" && c != u"6") {
        txtSuryo->setText(QStringLiteral("1"));
    } else {
        txtSuryo->setText(rl == 1 || rl == 6 ? QStringLiteral("2") : QStringLiteral("1"));
        // The left or right code is also the exact kind: code 2 gives "2" for kind 1 and "7" for
        // kind 6. The lookup changes the name shown in the kind field below.
        prob_Meisai.GetName(QString::number(c == u"1" ? rl : rl + 5));
    }
    if (c == u"4")
        txtSuryo->setText(QString::number(prin_Suryo));
    {
        const QSignalBlocker block(cmbSyubetu);
        cmbSyubetu->setEditText(prob_Meisai.Name());
    }
    lblGoodsNm->setText(prty_Goods.GOODS_NM + prty_Goods.ADD_1 + prty_Goods.ADD_2);
    prs_GyoDataClear();
    prty_Gyo.GOODS_CD = prty_Goods.GOODS_CD;
    prty_Gyo.GOODS_NAME = lblGoodsNm->text();
    prty_Gyo.BC_KBN = prty_Goods.BC_KBN;
    prty_Gyo.MEISAI_CD = c;
    // The purchase price of a line is the basic price plus both additions, the same sum as in
    // prs_GoodsAdd.
    prty_Gyo.STANKA = prty_Goods.SIIRE_PRC + prty_Goods.S_ADD1_PRC + prty_Goods.S_ADD2_PRC;
    prty_Gyo.BUNRUI_CD = prty_Goods.ITEM_CODE;
    prty_Gyo.TAX_KBN = prty_Goods.TAX_FREE;
    // Other kinds get a number here too, but rowToLine reads the exact kind back for kinds 1 and 6
    // only.
    prty_Gyo.MOTO_MEISAI_CD = QString::number(c == u"1" ? rl : rl + 5);
    prty_Gyo.QTY = Common::CInt(num(txtSuryo->text()));
    prty_Gyo.SENSYOKU_KBN = tintOf(prty_Goods.ADD_1);
    const QString bc = KindNumber(prty_Goods.BC_KBN);
    if (bc == u"1")
        prs_SyubetuList(QStringLiteral("01"), QStringLiteral("01"));
    else if (bc == u"6")
        prs_SyubetuList(QStringLiteral("06"), QStringLiteral("01"));
    unlockField(fraTanka, txtTanka);
    txtTanka->setFocus();
}

// With nine rows the top row becomes 3, so rows 3 to 8 are in view and row 3 is selected. Up to
// six rows there is nothing to scroll.
void SlipGoodsU1::scrollToLastSix()
{
    if (grdDetail->Rows() > 6) {
        grdDetail->setTopRow(grdDetail->Rows() - 6);
        grdDetail->setRow(grdDetail->TopRow());
        grdDetail->setCol(0);
        grdDetail->setColSel(4);
    }
}

// Adds an empty row at the end and returns its index, counted from 0. The width changes with the
// seventh row; prs_GyoSakujo takes it back when six are left.
int SlipGoodsU1::appendRow()
{
    grdDetail->AddItem(QString());
    if (grdDetail->Rows() > 6)
        setGridWidth(8765);
    return grdDetail->Rows() - 1;
}

// Stores the input line: first into a grid row, new or open for change, then from that row into
// the slip. The row must be complete before prs_TranAdd or prs_TranUpdate, since those read
// nothing but the cells for the line's contents.
void SlipGoodsU1::prs_GyoKakutei(int KakouCnt)
{
    // Checked with the processing lines counted in, so a line is not stored without room for those
    // that come with it. On refusal the input stays as typed.
    if (!prf_GyoLimitChk(KakouCnt))
        return;
    grdDetail->setRedraw(false);
    int r = prlg_EditRow;
    qint32 n = 0;
    if (!prbl_EditFlg) {
        // prs_TranAdd works the number out again and gets the same one, because the slip does not
        // grow in between.
        n = prf_NewLineNo();
        r = appendRow();
    }
    const QString kindText = cmbSyubetu->currentText();
    setCell(r, COL_SYUBETU, kindText);
    setCell(r, COL_GOODS_NM, lblGoodsNm->text());
    setCell(r, COL_SURYO, txtSuryo->text());
    setCell(r, COL_TANKA, txtTanka->text().isEmpty() ? QString()
                                                     : Common::Format(money(txtTanka->text()), QStringLiteral("#,##0")));
    // The amount is kept twice: COL_KINGAKU is what the clerk sees and may later be lowered by
    // spreading, while COL_HYOJI_MNY keeps the line's own amount.
    setCell(r, COL_KINGAKU, Common::Format(money(txtKingaku->text()), QStringLiteral("#,##0")));
    setCell(r, COL_HYOJI_MNY, txtKingaku->text());
    setCell(r, COL_GOODS_CD, prty_Gyo.GOODS_CD);
    setCell(r, COL_BC_KBN, prty_Gyo.BC_KBN);
    // The kind number comes from the list entry with exactly this text; text that is not in the
    // list gives 0.
    const int c = prf_SyubetuItemData(kindText);
    if (listCount() > 0 && (c == 51 || c == 52 || c == 53))
        setCell(r, COL_BC_KBN, QString::number(c));
    // Without a list the kind stays as prty_Gyo has it. Kinds 1 and 6 keep their group and let the
    // list change only the exact kind: a changed row of kind 1 with entry 3 chosen is stored as
    // kind 1, exact kind 3. Kind 5 stays 5 even while discounts are listed. Otherwise the list
    // number is the kind, as with 51 to 53.
    if (listCount() == 0) {
        setCell(r, COL_MEISAI_CD, prty_Gyo.MEISAI_CD);
        setCell(r, COL_MOTO_MEISAI_CD, prty_Gyo.MOTO_MEISAI_CD);
    } else if (prty_Gyo.MEISAI_CD == u"1" || prty_Gyo.MEISAI_CD == u"6") {
        setCell(r, COL_MEISAI_CD, prty_Gyo.MEISAI_CD);
        setCell(r, COL_MOTO_MEISAI_CD, prbl_EditFlg ? QString::number(c) : prty_Gyo.MOTO_MEISAI_CD);
    } else if (prty_Gyo.MEISAI_CD == u"5") {
        setCell(r, COL_MEISAI_CD, QStringLiteral("5"));
    } else {
        setCell(r, COL_MEISAI_CD, QString::number(c));
    }
    setCell(r, COL_STANKA, prty_Gyo.STANKA.ToString());
    setCell(r, COL_BUNRUI_CD, prty_Gyo.BUNRUI_CD);
    setCell(r, COL_TAX_KBN, prty_Gyo.TAX_KBN);
    setCell(r, COL_LINE_NO, QString::number(prbl_EditFlg ? prty_Gyo.LINE_NO : n));
    setCell(r, COL_SENSYOKU_KBN, prty_Gyo.SENSYOKU_KBN);
    // Has to come before the line goes into the slip: the spreading works out COL_DISC_MNY, and
    // rowToLine stores that as the discount amount.
    if (cell(r, COL_MEISAI_CD) == u"53")
        prs_SiteiHaibun(r);
    if (prbl_EditFlg)
        prs_TranUpdate(prty_Gyo.LINE_NO, r);
    else
        prs_TranAdd(r);
    // The processing lines come after their goods line, because prf_KakouChk looks upward from
    // them for the kind 1 row they belong to.
    if (KakouCnt > 0)
        prs_KakouAdd();
    prin_KakouCnt = 0;
    emit DenpyoCalk();
    prs_GyoKakuteiEnd();
    // Runs after the row is stored and closed, so that a goods line just added brings up the
    // discount kinds.
    prs_NyuryokuClear();
    cmbSyubetu->setFocus();
}

// ---- discounts and kind lists

void SlipGoodsU1::prs_SyubetuList(const QString& Code, const QString& Pattern)
{
    listClear();
    prob_Meisai.GetAll(Code, qint16(num(Pattern)));
    const int n = prob_Meisai.Count();
    // Kinds are listed when the rows share one tax kind, or whatever the rows hold when
    // prin_TaxFlg is 1. With an empty grid prf_TaxKbnMix gives an empty text, not "0", so nothing
    // is listed then either unless the flag is 1.
    if (prf_TaxKbnMix() == u"0" || prin_TaxFlg == 1)
        for (int i = 1; i <= n; ++i) {
            const auto k = qint16(i);
            listAdd(prob_Meisai.MeisaiNM(k), int(num(prob_Meisai.MeisaiCD(k))));
        }
}

// Gives an empty text without rows, "0" for one tax kind and "1" for a mix. Later rows are
// compared with the first, and blank ones are passed over: "1", blank, "1" is no mix, "1", "2" is
// one.
QString SlipGoodsU1::prf_TaxKbnMix() const
{
    if (grdDetail->Rows() == 0)
        return {};
    const QString t0 = cell(0, COL_TAX_KBN);
    for (int i = 0; i < grdDetail->Rows(); ++i)
        if (!cell(i, COL_TAX_KBN).isEmpty() && cell(i, COL_TAX_KBN) != t0)
            return QStringLiteral("1");
    return QStringLiteral("0");
}

void SlipGoodsU1::prs_SyubetuListSet()
{
    const int rows = grdDetail->Rows();
    // With a kind 1 or 6 row above the last one no list is built, so the last row keeps its kind.
    // The caller has emptied the list before.
    if (rows > 1)
        for (int i = 0; i <= rows - 2; ++i)
            if (cell(i, COL_MEISAI_CD) == u"6" || cell(i, COL_MEISAI_CD) == u"1")
                return;
    // The business kind sets the pattern: "01" and "02" list goods and discounts, "05" lists goods
    // with a pattern of its own. Other business kinds get no list.
    const QString b = kind().text();
    const QString k = cell(grdDetail->Row(), COL_MEISAI_CD);
    if (b == u"01" || b == u"02") {
        if (k == u"1" || k == u"6")
            prs_SyubetuList(k, QStringLiteral("01"));
        else if (isDiscountKind(k))
            prs_SyubetuList(k, QStringLiteral("05"));
    } else if (b == u"05") {
        if (k == u"1" || k == u"6")
            prs_SyubetuList(k, QStringLiteral("02"));
    }
}

// Adds up the goods a discount applies to, which are those since the previous discount row.
// ownAmount chooses the amounts before spreading in place of the shown ones.
Currency SlipGoodsU1::segmentSum(bool ownAmount) const
{
    // When a row is being changed the sum ends at that row, otherwise at the last one.
    const int e = prbl_EditFlg ? prlg_EditRow : grdDetail->Rows() - 1;
    Currency s;
    for (int b = 0; b <= e; ++b) {
        const QString k = cell(b, COL_MEISAI_CD);
        if (num(k) < 10) {
            const QString amount = ownAmount && !cell(b, COL_HYOJI_MNY).isEmpty() ? cell(b, COL_HYOJI_MNY)
                                                                                  : cell(b, COL_KINGAKU);
            s += money(amount);
        }
        // A discount above starts the sum again: 10,000, a discount, 5,000 and 3,000 give 8,000.
        // The end row is left out of this, since it may be the very discount being changed and
        // would wipe out its own base.
        if (b != e && isDiscountKind(k))
            s = Currency();
    }
    return s;
}

// The rate is read as a percentage from the quantity field and the result is cut to a whole
// number: 10 percent of 12,345 is 1,234.5 and gives 1,234.
void SlipGoodsU1::prs_RitsuNebiki()
{
    const double s = segmentSum(false).ToDouble();
    const double p = num(txtSuryo->text());
    const Currency d = Currency::FromDouble(Common::Int(p * s / 100));
    txtKingaku->setText(Common::Format(d, QStringLiteral("#,##0")));
}

// Measured against the goods' own amounts, so an earlier spreading does not lower the limit. A
// discount equal to the whole sum still passes.
bool SlipGoodsU1::prf_GakuNebikiChk() const { return money(txtKingaku->text()) <= segmentSum(true); }

// ---- chosen goods into lines

QString SlipGoodsU1::quantityOf(const QString& cls) const
{
    // For kinds 1 and 6 the codes 1 and 6 mean a pair and count 2. Kind 4 takes the quantity that
    // prf_KakouChk found on the kind 1 row, so the combination check must have run before.
    if (cls == u"1" || cls == u"6")
        return prty_Goods.RL_KBN == 1 || prty_Goods.RL_KBN == 6 ? QStringLiteral("2") : QStringLiteral("1");
    if (cls == u"4")
        return QString::number(prin_Suryo);
    return QStringLiteral("1");
}

void SlipGoodsU1::prs_GoodsAdd()
{
    // Room is needed for the goods and their processing lines together, so this is asked before
    // the grid or the slip is touched.
    if (!prf_GyoLimitChk(prty_Goods.KAKOU_COUNT))
        return;
    prob_Meisai.ConvertCode(prty_Goods.BC_KBN);
    const QString c = prob_Meisai.Code();
    prin_Suryo = 0;
    // A refused combination adds nothing, but the end of the method still runs: a row open for
    // change is closed and the grid comes back into use.
    if (!prf_KumiawaseChk(c)) {
        m_goodsClass = c;
        grdDetail->setEnabled(true);
        grdDetail->setRedraw(false);
        int r = prlg_EditRow;
        qint32 n = 0;
        // With a row open for change the chosen goods take its place and keep its line number.
        if (!prbl_EditFlg) {
            n = prf_NewLineNo();
            r = appendRow();
        }
        const int rl = prty_Goods.RL_KBN;
        setCell(r, COL_GOODS_NM, prty_Goods.GOODS_NM + prty_Goods.ADD_1 + prty_Goods.ADD_2);
        setCell(r, COL_SURYO, quantityOf(c));
        if (c == u"1")
            prob_Meisai.GetName(QString::number(rl));
        else if (c == u"6")
            prob_Meisai.GetName(QString::number(rl + 5));
        setCell(r, COL_SYUBETU, prob_Meisai.Name());
        // The unit price includes both additions: 20,000 with 1,000 and 500 is 21,500, and a pair
        // then comes to 43,000.
        const Currency unit = prty_Goods.KOURI_PRC + prty_Goods.K_ADD1_PRC + prty_Goods.K_ADD2_PRC;
        const double amount = unit.ToDouble() * num(cell(r, COL_SURYO));
        setCell(r, COL_TANKA, Common::Format(unit, QStringLiteral("#,##0")));
        setCell(r, COL_KINGAKU, Common::Format(amount, QStringLiteral("#,##0")));
        setCell(r, COL_HYOJI_MNY, plain(amount));
        setCell(r, COL_GOODS_CD, prty_Goods.GOODS_CD);
        setCell(r, COL_BC_KBN, prty_Goods.BC_KBN);
        setCell(r, COL_MEISAI_CD, c);
        setCell(r, COL_STANKA, (prty_Goods.SIIRE_PRC + prty_Goods.S_ADD1_PRC + prty_Goods.S_ADD2_PRC).ToString());
        setCell(r, COL_BUNRUI_CD, prty_Goods.ITEM_CODE);
        setCell(r, COL_TAX_KBN, prty_Goods.TAX_FREE);
        setCell(r, COL_MOTO_MEISAI_CD, QString::number(c == u"1" ? rl : rl + 5));
        setCell(r, COL_SENSYOKU_KBN, tintOf(prty_Goods.ADD_1));
        if (prbl_EditFlg) {
            setCell(r, COL_LINE_NO, QString::number(prty_Gyo.LINE_NO));
            prs_TranUpdate(prty_Gyo.LINE_NO, r);
        } else {
            setCell(r, COL_LINE_NO, QString::number(n));
            prs_TranAdd(r);
        }
        // prs_TranAdd or prs_TranUpdate has run by now, so the processing lines get the numbers
        // after the lines already in the slip.
        if (prty_Goods.KAKOU_COUNT > 0)
            prs_KakouAdd();
        emit DenpyoCalk();
    }
    prs_GyoKakuteiEnd();
}

// Closes the change and switches redrawing on again; the storing methods switch it off before they
// fill a row.
void SlipGoodsU1::prs_GyoKakuteiEnd()
{
    prlg_EditRow = 0;
    prbl_EditFlg = false;
    grdDetail->setEnabled(true);
    grdDetail->setHighLight(Platform::FlexGrid::flexHighlightNever);
    grdDetail->setRedraw(true);
    scrollToLastSix();
}

// Adds the processing lines of the goods in prty_Goods below the line just stored. They go
// straight into the slip without a combination check of their own.
void SlipGoodsU1::prs_KakouAdd()
{
    const int count = std::min(prty_Goods.KAKOU_COUNT, 10);
    for (int i = 0; i < count; ++i) {
        // Worked out anew in the loop, because the slip has grown by the line of the previous
        // round.
        const qint32 n = prf_NewLineNo();
        const int r = appendRow();
        setCell(r, COL_GOODS_NM, prty_Goods.KAKOU[i]);
        // The class of the goods sets the quantity, not the kind 4 of the line itself: processing
        // for a pair is counted twice as well.
        setCell(r, COL_SURYO, quantityOf(m_goodsClass));
        prob_Meisai.GetName(QStringLiteral("04"));
        setCell(r, COL_SYUBETU, prob_Meisai.Name());
        const Currency unit = prty_Goods.K_KOURI_PRC[i];
        const double amount = unit.ToDouble() * num(cell(r, COL_SURYO));
        setCell(r, COL_TANKA, Common::Format(unit, QStringLiteral("#,##0")));
        setCell(r, COL_KINGAKU, Common::Format(amount, QStringLiteral("#,##0")));
        setCell(r, COL_HYOJI_MNY, plain(amount));
        setCell(r, COL_GOODS_CD, prty_Goods.KAKOU_CODE[i]);
        setCell(r, COL_BC_KBN, QStringLiteral("4"));
        setCell(r, COL_MEISAI_CD, QStringLiteral("4"));
        setCell(r, COL_STANKA, prty_Goods.K_SIIRE_PRC[i].ToString());
        // Item code and tax kind come from the goods, so a processing line does not by itself make
        // the tax kinds mixed.
        setCell(r, COL_BUNRUI_CD, prty_Goods.ITEM_CODE);
        setCell(r, COL_TAX_KBN, prty_Goods.TAX_FREE);
        setCell(r, COL_MOTO_MEISAI_CD, QString());
        setCell(r, COL_LINE_NO, QString::number(n));
        setCell(r, COL_SENSYOKU_KBN, QString());
        prs_TranAdd(r);
    }
}

// ---- lines into the slip

qint32 SlipGoodsU1::prf_NewLineNo() const
{
    // The count of section "1" lines plus one is a free number as long as they are numbered
    // without gaps, which prs_TranDelete restores after a removal.
    if (!prob_TranM || prob_TranM->Count() == 0)
        return 1;
    qint32 n = 0;
    for (const auto& l : *prob_TranM)
        if (l->SYORI_KBN == u"1")
            ++n;
    return n + 1;
}

// Turns a line number into the position within the whole collection, counted from 1. The two can
// differ, as lines of other sections take up positions too. 0 means not found.
qint32 SlipGoodsU1::prf_TranIndex(int LineNo) const
{
    if (!prob_TranM)
        return 0;
    qint32 i = 0;
    for (const auto& l : *prob_TranM) {
        ++i;
        if (l->SYORI_KBN == u"1" && l->LINE_NO == LineNo)
            return i;
    }
    return 0;
}

void SlipGoodsU1::rowToLine(int Row, SaleTranLib::SaleTranC4& l, SlipControlsApi::SlipGoodsC2& inf)
{
    const QString col7 = cell(Row, COL_MEISAI_CD);
    const QString kind = KindText(col7);
    l.GOODS_CD = cell(Row, COL_GOODS_CD);
    l.GOODS_NAME = cell(Row, COL_GOODS_NM);
    l.SENSYOKU_KBN = cell(Row, COL_SENSYOKU_KBN);
    l.BC_KBN = KindText(cell(Row, COL_BC_KBN));
    // The grid's group kind gives way to the exact kind: a row of kind 1 with exact kind 2 is
    // stored as "02". Requery makes the opposite step.
    QString meisai = (col7 == u"6" || col7 == u"1") ? KindText(cell(Row, COL_MOTO_MEISAI_CD)) : kind;
    const bool designated = meisai == u"53";
    if (designated) {
        meisai = QStringLiteral("52");
        l.BC_KBN = QStringLiteral("52");
    }
    l.MEISAI_CD = meisai;
    l.JTANKA = money(cell(Row, COL_TANKA));
    l.STANKA = money(cell(Row, COL_STANKA));
    l.BUNRUI_CD = cell(Row, COL_BUNRUI_CD);
    l.TAX_KBN = cell(Row, COL_TAX_KBN);
    l.SDSC1_MNY = l.IDSC_MNY = l.ADD_MNY = Currency();
    l.QTY = cell(Row, COL_SURYO).isEmpty() ? 0 : Common::CLng(num(cell(Row, COL_SURYO)));
    Currency shown;
    // The line's own amount goes into the slip, not the share that spreading left in the visible
    // column.
    if (!cell(Row, COL_KINGAKU).isEmpty())
        shown = money(!cell(Row, COL_HYOJI_MNY).isEmpty() ? cell(Row, COL_HYOJI_MNY) : cell(Row, COL_KINGAKU));
    l.HYOJI_MNY = shown;
    // For a designated price the slip gets the amount taken off. Goods of 30,000 that are to cost
    // 25,000 give a slip line of 5,000, while inf keeps 25,000 as the price and 5,000 as the
    // discount, so that Requery can show the row as 53 again.
    if (kind == u"53" && !cell(Row, COL_DISC_MNY).isEmpty())
        l.HYOJI_MNY = money(cell(Row, COL_DISC_MNY));
    if (!prob_SysValues)
        prob_SysValues = std::make_unique<Outside::SysValues>();
    QString tori;
    prob_SysValues->CodeName(this->kind().text(),
                             kind == u"53" ? QStringLiteral("52") : kind, tori);
    l.TORI_CD1 = tori;
    inf.MeisaiCode = kind == u"53" ? QStringLiteral("53") : l.MEISAI_CD;
    inf.HyojiMny = shown;
    inf.DiscMny = kind == u"53" && !cell(Row, COL_DISC_MNY).isEmpty() ? money(cell(Row, COL_DISC_MNY)) : Currency();
}

void SlipGoodsU1::prs_TranAdd(int Row)
{
    if (!prob_TranM) {
        msg(QStringLiteral("10005"));
        return;
    }
    // Worked out before the new line exists, so the line cannot count itself.
    const qint32 n = prf_NewLineNo();
    auto l = prob_TranM->Add();
    const qint32 k = prob_TranM->Count();
    l->LINE_NO = qint16(n);
    SlipControlsApi::SlipGoodsC2 inf;
    rowToLine(Row, *l, inf);
    // The mark that makes the line one of this control's: prf_NewLineNo and prf_TranIndex pass
    // over lines without it.
    l->SYORI_KBN = QStringLiteral("1");
    l->TORI_CD2 = prin_TaxFlg == 2 ? QStringLiteral("01") : QStringLiteral("00");
    // Position k of the list belongs to line k.
    while (prcl_OtherInf->size() < k - 1)
        prcl_OtherInf->append(SlipControlsApi::SlipGoodsC2{});
    // A record already standing at this place is written over, so none left from earlier is taken
    // for the new line's.
    if (prcl_OtherInf->size() == k - 1)
        prcl_OtherInf->append(inf);
    else
        (*prcl_OtherInf)[k - 1] = inf;
}

void SlipGoodsU1::prs_TranUpdate(int LineNo, int Row)
{
    if (!prob_TranM) {
        msg(QStringLiteral("10005"));
        return;
    }
    const qint32 k = prf_TranIndex(LineNo);
    if (k == 0)
        return;  // no such line: nothing changes
    // The contents are replaced, while line number, section and TORI_CD2 stay as prs_TranAdd set
    // them.
    SlipControlsApi::SlipGoodsC2 inf;
    rowToLine(Row, *prob_TranM->Item(k), inf);
    while (prcl_OtherInf->size() < k)
        prcl_OtherInf->append(SlipControlsApi::SlipGoodsC2{});
    (*prcl_OtherInf)[k - 1] = inf;
}

// Removes the line and its record in prcl_OtherInf together, then closes the gap in the numbers.
// The caller must have taken the row out of the grid already.
void SlipGoodsU1::prs_TranDelete(int LineNo)
{
    if (!prob_TranM) {
        msg(QStringLiteral("10005"));
        return;
    }
    const qint32 k = prf_TranIndex(LineNo);
    if (k == 0)
        return;  // no such line: nothing changes
    prob_TranM->Remove(k);
    if (prcl_OtherInf->size() >= k)
        prcl_OtherInf->removeAt(k - 1);
    // Without its first record the list is built again at the next redraw.
    if (k == 1)
        prcl_OtherInf->clear();
    qint16 n = 0;
    for (const auto& l : *prob_TranM)
        if (l->SYORI_KBN == u"1")
            l->LINE_NO = ++n;
    for (int r = 0; r < grdDetail->Rows(); ++r)
        setCell(r, COL_LINE_NO, QString::number(r + 1));
}

// ---- goods choice, purchase price, stock

qint32 SlipGoodsU1::prf_GoodsSelect(const QString& GoodsCd)
{
    // Emptied first, so that after a failed read or a choice given up no earlier goods are left to
    // become a line.
    prty_Goods = GoodsData{};
    GoodsData picked;
    qint32 r = m_outside.goods->GOODS_SELECT(GoodsCd, picked);
    // The read failed, its cause shown: no goods, and no unknown code.
    if (r == -1)
        return kReadFailed;
    if (r == 0) {
        // The item code of the last kind 1 goods is remembered for goods that carry the common
        // item code prst_KyoutuItemCd. They take over the remembered code or, without one, the
        // code of a slip line of kind "01"; as that search runs to its end, the last such line
        // counts.
        if (KindNumber(picked.BC_KBN) == u"1")
            prst_BcItemCd = picked.ITEM_CODE;
        if (picked.ITEM_CODE != prst_KyoutuItemCd) {
            prty_Goods.ITEM_CODE = picked.ITEM_CODE;
        } else if (!prst_BcItemCd.isEmpty()) {
            prty_Goods.ITEM_CODE = prst_BcItemCd;
        } else if (prob_TranM) {
            for (const auto& l : *prob_TranM)
                if (l->BC_KBN == u"01") {
                    prst_BcItemCd = l->BUNRUI_CD;
                    prty_Goods.ITEM_CODE = l->BUNRUI_CD;
                }
        }
        prty_Goods.GOODS_NM = picked.GOODS_NM;
        prty_Goods.GOODS_CD = picked.GOODS_CD;
        prty_Goods.SIIRE_PRC = picked.SIIRE_PRC;
        prty_Goods.S_ADD1_PRC = picked.S_ADD1_PRC;
        prty_Goods.S_ADD2_PRC = picked.S_ADD2_PRC;
        prty_Goods.KOURI_PRC = picked.KOURI_PRC;
        prty_Goods.K_ADD1_PRC = picked.K_ADD1_PRC;
        prty_Goods.K_ADD2_PRC = picked.K_ADD2_PRC;
        prty_Goods.RL_KBN = picked.RL_KBN;
        // Proposes the missing side. If the rows of kinds 1 and 6 have only exact kind 2 or 7, the
        // new goods get code 3; if only 3 or 8, they get code 2. With a pair, with both sides or
        // with no such row the goods keep their own code.
        if (grdDetail->Rows() > 0 && picked.ITEM_CODE != prst_KyoutuItemCd) {
            bool both = false, right = false, left = false;
            for (int i = grdDetail->Rows() - 1; i >= 0; --i) {
                const QString k = cell(i, COL_MEISAI_CD);
                if (k != u"1" && k != u"6")
                    continue;
                const QString e = cell(i, COL_MOTO_MEISAI_CD);
                if (e == u"1" || e == u"6")
                    both = true;
                else if (e == u"2" || e == u"7")
                    right = true;
                else if (e == u"3" || e == u"8")
                    left = true;
            }
            if (right && !left && !both)
                prty_Goods.RL_KBN = 3;
            else if (left && !right && !both)
                prty_Goods.RL_KBN = 2;
        }
        prty_Goods.TAX_FREE = picked.TAX_FREE;
        prty_Goods.BC_KBN = picked.BC_KBN;
        prty_Goods.ADD_1 = picked.ADD_1;
        prty_Goods.ADD_2 = picked.ADD_2;
        // The count is held to 0 to 10, and the loops over the processing entries here and in
        // prs_KakouAdd rely on that limit.
        prty_Goods.KAKOU_COUNT = std::clamp(picked.KAKOU_COUNT, 0, 10);
        for (int i = 0; i < prty_Goods.KAKOU_COUNT; ++i) {
            prty_Goods.KAKOU[i] = picked.KAKOU[i];
            prty_Goods.KAKOU_CODE[i] = picked.KAKOU_CODE[i];
            prty_Goods.K_SIIRE_PRC[i] = picked.K_SIIRE_PRC[i];
            prty_Goods.K_KOURI_PRC[i] = picked.K_KOURI_PRC[i];
        }
        // Goods with the code set by the host are treated as kind 5 whatever kind was read, and so
        // follow the combination rules of that kind.
        if (!prst_MakerToriFrmCd.isEmpty() && prty_Goods.GOODS_CD == prst_MakerToriFrmCd)
            prty_Goods.BC_KBN = QStringLiteral("5");
    }
    // The code passed on is that of the goods as chosen, before the missing side was proposed.
    // With text in the kind field it is left empty, and the stock check falls back on the item's
    // own pair flag.
    const QString side = cmbSyubetu->currentText().isEmpty() ? QString::number(picked.RL_KBN) : QString();
    // A stock warning answered with cancel ends like a choice given up, so prs_Sansyo adds
    // nothing.
    if (prf_ZaikoChk(picked.GOODS_CD, picked.ITEM_CODE, side))
        return -1;
    return r;
}

bool SlipGoodsU1::prf_SiireInput(Currency& Price)
{
    // The clerk is asked only when the price is zero and the entry of purchase prices is switched
    // on; otherwise the price stands as it is.
    if (!Price.IsZero() || prin_SiireNyuryoku == 0)
        return true;
    // The entry works on a copy, so giving it up leaves the caller's price untouched.
    Currency price = Price;
    // The entry is made by its name for this price and let go after it.
    RegisterAlbite();
    if (Outside::CreateNamed<SiireInputCall>(kAlbiteC1)->SIIRE_INPUT(price) != 0)
        return false;
    Price = price;
    return true;
}

void SlipGoodsU1::prf_GetItemInfo(const QString& ItemCd, int& InvFlg, int& RyouganKbn)
{
    // A connection of its own for each read, given back after it: the
    // check does not hang on the control's connection being there. A
    // failed opening goes to the handler of the key, as a failed read does.
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own)
        Runtime::RaiseOpenFailure(own, QStringLiteral("SlipGoods.prf_GetItemInfo"));
    {
        MasterRecords::Rows rs = MasterRecords::GoodsItem(*own.connection, ItemCd);
        // For an unknown item both results keep the caller's values. prf_ZaikoChk starts them at
        // 0, so such an item counts as not stock-managed.
        if (!rs.Eof()) {
            // The item's stock management flag: '1' stock-managed.
            InvFlg = int(num(rs.Text(QStringLiteral("INV_MANAGE"))));
            RyouganKbn = int(num(rs.Text(QStringLiteral("RYOUGAN_KBN"))));
        }
        rs.Close();
    }
    own.connection->Close();
}

// The business kind of the number prst_Gyoumu holds as decimal text.
Common::BusinessKind SlipGoodsU1::kind() const { return Common::BusinessKind::fromNumber(qint64(num(prst_Gyoumu))); }

bool SlipGoodsU1::prf_ZaikoChk(const QString& GoodsCd, const QString& ItemCd, const QString& RlKbn)
{
    // True means the clerk declined. The check applies to business kinds "01" and "03" when it is
    // switched on; in the other cases the goods pass without a question.
    if (prlg_ZaikoChk == 0 || !kind().isOneOf({"01", "03"}))
        return false;
    int inv = 0, ryougan = 0;
    prf_GetItemInfo(ItemCd, inv, ryougan);
    if (inv != 1)
        return false;
    const int side = RlKbn.isEmpty() ? ryougan : int(num(RlKbn));
    // A pair needs two pieces. With 1 in stock and none on consignment a pair brings the warning,
    // a single piece does not.
    const double needed = side == 1 ? 2 : 1;
    // One reader for this check, let go at its end; one that cannot be
    // made goes to the handler of the key, and no line is added.
    StockCheckCall stock;
    // If the reader cannot connect, the goods go through without a warning.
    if (stock.Connect() != 0)
        return false;
    bool noRecord = false;
    stock.ReadStock(Platform::Settings::Common(QStringLiteral("TERMCD")), QStringLiteral("00"), GoodsCd, noRecord);
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (noRecord) {
        text = QStringLiteral("在庫に登録されていません。") + crlf + crlf +
               QStringLiteral("処理を継続された場合、在庫数をマイナスとして在庫登録します。") + crlf + crlf +
               QStringLiteral("処理を継続しますか。");
    } else if (num(stock.StockQty()) + num(stock.ConsignQty()) < needed) {
        text = QStringLiteral("在庫がマイナスになります。") + crlf + crlf + QStringLiteral("現在庫数：") +
               stock.StockQty() + crlf + QStringLiteral("現受託数：") + stock.ConsignQty() + crlf + crlf +
               QStringLiteral("処理を継続しますか。");
    } else {
        return false;
    }
    // The second button, Cancel, is the default, so pressing Enter without reading declines the
    // goods.
    const int answer = Platform::MsgBox(text, Platform::vbOKCancel | Platform::vbExclamation | Platform::vbDefaultButton2,
                                        QStringLiteral("伝票入力"));
    return answer == Platform::vbCancel;
}

// ---- combination and row rules

bool SlipGoodsU1::prf_KumiawaseChk(const QString& Kind)
{
    // True means refused, with the message already shown, so callers just stop. For kind 4 the
    // check also has a result to pass on: prf_KakouChk leaves the quantity in prin_Suryo.
    bool refused = false;
    const int rows = grdDetail->Rows();
    if (Kind == u"4") {
        refused = rows == 0 || prf_KakouChk();
    } else {
        const bool k8 = kigyo() == u"000008";
        // For company 000008 item 950 cannot be the first line of a slip.
        if (k8 && prty_Goods.ITEM_CODE == u"950" && rows == 0) {
            refused = true;
        } else if (rows > 0) {
            for (int r = 0; r < rows; ++r) {
                // The row being changed is going to be replaced, so it must not stand in the way
                // of its own successor.
                if (prbl_EditFlg && r == prlg_EditRow)
                    continue;
                if (prf_KumiawaseGyo(Kind, r)) {
                    refused = true;
                    break;
                }
            }
            // The item-family rule speaks first, whatever the rows found:
            // its own box has been shown, and no code message follows.
            if (k8 && prf_HinmokuChk(prty_Goods.ITEM_CODE))
                return true;
        }
    }
    if (refused) {
        msg(QStringLiteral("50012"));
        return true;
    }
    return false;
}

// Tells whether new goods clash with one existing row. Within kind 1 a pair clashes with any other
// kind 1 row, and a single side with the same side or a pair, so 2 and 3 may stand together. Kind
// 6 follows the same pattern with 6, 7 and 8. Kinds 1 and 6 exclude each other, and kind 5
// excludes 5 and 6.
bool SlipGoodsU1::prf_KumiawaseGyo(const QString& Kind, int Row) const
{
    const QString shown = cell(Row, COL_MEISAI_CD);
    const QString exact = cell(Row, COL_MOTO_MEISAI_CD);
    const int side = prty_Goods.RL_KBN;
    if (Kind == u"1") {
        if (shown == u"1")
            return side == 1 || (side == 2 && (exact == u"2" || exact == u"1"))
                || (side == 3 && (exact == u"3" || exact == u"1"));
        return shown == u"6";
    }
    if (Kind == u"6") {
        if (shown == u"6")
            return side == 1 || (side == 2 && (exact == u"7" || exact == u"6"))
                || (side == 3 && (exact == u"8" || exact == u"6"));
        return shown == u"5" || shown == u"1";
    }
    if (Kind == u"5")
        return shown == u"5" || shown == u"6";
    return false;
}

// Finds the kind 1 row that a processing line belongs to, takes over its quantity, and refuses the
// same processing twice in one group. True means refused.
bool SlipGoodsU1::prf_KakouChk()
{
    const int rows = grdDetail->Rows();
    const QString code = prty_Goods.GOODS_CD;
    if (prbl_EditFlg) {
        // The group ends before the next kind 1 row. With kind 1 in rows 0 and 3 and row 1 being
        // changed, f is 2: row 2 is compared, row 1 is passed over, and row 0 gives the quantity.
        int f = rows - 1;
        for (int r = prlg_EditRow + 1; r < rows; ++r)
            if (cell(r, COL_MEISAI_CD) == u"1") {
                f = r - 1;
                break;
            }
        for (int r = f; r >= 0; --r) {
            if (cell(r, COL_MEISAI_CD) == u"1") {
                prin_Suryo = int(num(cell(r, COL_SURYO)));
                return false;
            }
            if (r != prlg_EditRow && cell(r, COL_GOODS_CD) == code)
                return true;
        }
        return false;
    }
    const int last = rows - 1;
    const QString k = cell(last, COL_MEISAI_CD);
    if (k == u"1") {
        prin_Suryo = int(num(cell(last, COL_SURYO)));
        return false;
    }
    // New processing can only follow a kind 1 row or other processing; after a discount, for
    // example, it is refused.
    if (k != u"4")
        return true;
    int lens = -1;
    for (int r = last - 1; r >= 0; --r)
        if (cell(r, COL_MEISAI_CD) == u"1") {
            lens = r;
            break;
        }
    if (lens < 0)
        return true;
    for (int r = lens + 1; r <= last; ++r)
        if (cell(r, COL_GOODS_CD) == code)
            return true;
    prin_Suryo = int(num(cell(lens, COL_SURYO)));
    return false;
}

// Tells whether the item code of new goods may join those in the grid. The codes are gone through
// in row order with the new one last, at i == rows.
bool SlipGoodsU1::prf_HinmokuChk(const QString& ItemCd)
{
    const int rows = grdDetail->Rows();
    if (rows == 0)
        return false;
    const QString first = cell(0, COL_BUNRUI_CD);
    int mode = 0;
    bool refused = false;
    for (int i = 1; i <= rows && !refused; ++i) {
        const QString code = i == rows ? ItemCd : cell(i, COL_BUNRUI_CD);
        // When the first row is outside 010, 020 and 030, the new goods need the same item code or
        // 950.
        if (first != u"010" && first != u"020" && first != u"030") {
            refused = !(first == ItemCd || ItemCd == u"950");
            continue;
        }
        if (first == u"020")
            mode = 1;
        else if (first == u"030")
            mode = 2;
        if (mode == 1) {
            refused = !(code == u"020" || code == u"010" || code == u"920" || code == u"950");
        } else if (mode == 2) {
            refused = !(code == u"030" || code == u"010" || code == u"920" || code == u"950");
        } else {
            // As long as only 010 and the codes that go with either family have come, both 020 and
            // 030 are open. The first of them settles the family: after 010, 020 a new 030 is
            // refused.
            refused = !(code == u"020" || code == u"010" || code == u"030" || code == u"920" || code == u"950");
            if (code == u"020")
                mode = 1;
            else if (code == u"030")
                mode = 2;
        }
    }
    if (refused)
        Platform::MsgBox(QStringLiteral("その組み合わせは無効です。異なる品目を入力する場合は「次ページ」で、新たな伝票にて入力して下さい。"),
                         Platform::vbOKOnly);
    return refused;
}

// The limit of 99 rows applies to company 000011. At 96 rows new goods with two processing lines
// make 99 and pass; with three they are refused. A changed row takes no new place, so only its
// processing lines count.
bool SlipGoodsU1::prf_GyoLimitChk(int AddCount)
{
    if (kigyo() != u"000011")
        return true;
    const int n = AddCount + (prbl_EditFlg ? 0 : 1);
    if (grdDetail->Rows() + n > 99) {
        Platform::MsgBox(QStringLiteral("これ以上行を追加できません。"), Platform::vbOKOnly);
        return false;
    }
    return true;
}

bool SlipGoodsU1::prf_GyoHenkouChk()
{
    const int r = grdDetail->Row();
    const int last = grdDetail->Rows() - 1;
    bool refused = false;
    if (r == last) {
        // The last row is judged by its goods kind, while a row further up is refused when it or
        // one below it is a discount, since that discount was worked out from the goods above it.
        const QString bc = cell(r, COL_BC_KBN);
        refused = bc == u"19" || bc == u"17" || bc == u"16" || bc == u"18" || bc == u"10";
    } else {
        for (int i = r; i <= last && !refused; ++i)
            refused = KindText(cell(i, COL_MEISAI_CD)).startsWith(QLatin1Char('5'));
    }
    if (!refused)
        return true;
    // After a refusal the selection goes back to the first row, so prs_GyoHenkou needs no clearing
    // up of its own.
    msg(QStringLiteral("50013"));
    grdDetail->setHighLight(Platform::FlexGrid::flexHighlightNever);
    grdDetail->setRow(0);
    grdDetail->setCol(0);
    grdDetail->setColSel(4);
    return false;
}

bool SlipGoodsU1::prf_GyoSakujoChk() const
{
    const int rows = grdDetail->Rows();
    if (rows == 0)
        return false;
    const int r = grdDetail->Row();
    if (r == rows - 1)
        return true;
    // Away from the end only kinds 4 and 9 can be deleted, and only with no row of a kind
    // beginning with 5 from there on. The cell is compared as it stands, so kind 5 blocks the
    // deletion just as 51 to 53 do.
    const int v = int(num(cell(r, COL_MEISAI_CD)));
    if (v != 4 && v != 9)
        return false;
    for (int i = r; i < rows; ++i)
        if (cell(i, COL_MEISAI_CD).startsWith(QLatin1Char('5')))
            return false;
    return true;
}

int SlipGoodsU1::prf_SyubetuItemData(const QString& Text) const
{
    for (int i = 0; i < cmbSyubetu->count(); ++i)
        if (cmbSyubetu->itemText(i) == Text)
            return cmbSyubetu->itemData(i).toInt();
    return 0;
}

// ---- the grid from the slip

void SlipGoodsU1::Requery()
{
    // Builds the grid anew from the slip, the reverse of rowToLine. The slip is the source for the
    // rows, and prcl_OtherInf adds what the slip cannot tell: that a discount stored as 52 was
    // entered as a designated price.
    if (!prob_TranM) {
        msg(QStringLiteral("10005"));
        return;
    }
    grdDetail->setRedraw(false);
    prs_GridInit();
    if (prcl_OtherInf->isEmpty())
        for (const auto& l : *prob_TranM)
            prcl_OtherInf->append({l->MEISAI_CD, l->HYOJI_MNY, Currency()});
    int i = 0;
    for (const auto& l : *prob_TranM) {
        ++i;
        if (prcl_OtherInf->size() < i)
            prcl_OtherInf->append({l->MEISAI_CD, l->HYOJI_MNY, Currency()});
        const SlipControlsApi::SlipGoodsC2 inf = prcl_OtherInf->at(i - 1);
        const QString m = l->MEISAI_CD;
        // Lines of other kinds get no row, but i has already counted them, which keeps the records
        // in step with the slip's positions.
        if (!m.startsWith(QLatin1Char('0')) && !m.startsWith(QLatin1Char('5')))
            continue;
        const int r = appendRow();
        prob_Meisai.GetName(m);
        setCell(r, COL_SYUBETU, prob_Meisai.Name());
        setCell(r, COL_GOODS_NM, l->GOODS_NAME);
        setCell(r, COL_SURYO, Common::Format(qint64(l->QTY), QStringLiteral("#,###")));
        setCell(r, COL_TANKA, Common::Format(l->JTANKA, QStringLiteral("#,###")));
        setCell(r, COL_KINGAKU, Common::Format(l->HYOJI_MNY, QStringLiteral("#,##0")));
        setCell(r, COL_GOODS_CD, l->GOODS_CD);
        setCell(r, COL_BC_KBN, l->BC_KBN);
        // The stored exact kind is split again into group and exact kind: "07" becomes kind 6 with
        // exact kind 7.
        if (m == u"01" || m == u"02" || m == u"03") {
            setCell(r, COL_MEISAI_CD, QStringLiteral("1"));
            setCell(r, COL_MOTO_MEISAI_CD, KindNumber(m));
        } else if (m == u"06" || m == u"07" || m == u"08") {
            setCell(r, COL_MEISAI_CD, QStringLiteral("6"));
            setCell(r, COL_MOTO_MEISAI_CD, KindNumber(m));
        } else {
            setCell(r, COL_MEISAI_CD, KindNumber(m));
            if (inf.MeisaiCode == u"53") {
                prob_Meisai.GetName(QStringLiteral("53"));
                setCell(r, COL_SYUBETU, prob_Meisai.Name());
                setCell(r, COL_MEISAI_CD, QStringLiteral("53"));
            }
        }
        setCell(r, COL_STANKA, l->STANKA.ToString());
        setCell(r, COL_BUNRUI_CD, l->BUNRUI_CD);
        setCell(r, COL_TAX_KBN, l->TAX_KBN);
        setCell(r, COL_LINE_NO, QString::number(l->LINE_NO));
        // The goods rows above are already in the grid, so their shares can be worked out afresh.
        // Amount and designated price must be in the row first, because prs_SiteiHaibun reads
        // both.
        if (inf.MeisaiCode == u"53") {
            setCell(r, COL_KINGAKU, Common::Format(inf.HyojiMny, QStringLiteral("#,##0")));
            setCell(r, COL_HYOJI_MNY, inf.HyojiMny.ToString());
            setCell(r, COL_DISC_MNY, inf.DiscMny.ToString());
            prs_SiteiHaibun(r);
        }
    }
    setGridWidth(grdDetail->Rows() < 7 ? 8500 : 8765);
    prlg_EditRow = 0;
    prbl_EditFlg = false;
    grdDetail->setRedraw(true);
    // Also tells the host through DenpyoCalk. For goods not yet confirmed the two totals are
    // cleared again further down.
    prs_GoukeiHyoji();
    prs_NyuryokuClear();
    if (prst_Kakutei != u"0") {
        listClear();
        grdDetail->setEnabled(false);
        keyEnable(prin_SansyoFncNo, false);
    } else {
        lblTax->clear();
        lblGoukei->clear();
        grdDetail->setEnabled(true);
        keyEnable(prin_SansyoFncNo, true);
    }
}

// ---- confirmation, totals, spreading

void SlipGoodsU1::prs_KakuteiKirikae()
{
    if (prst_Kakutei == u"0") {
        // Changed before the other steps, because prs_NyuryokuClear reads it: with "1" it stops
        // after emptying the fields, and with "0" in the other branch it offers the discount kinds
        // and switches the keys on.
        prst_Kakutei = QStringLiteral("1");
        setGuide(kConfirmedGuide);
        if (ToolBar)
            ToolBar->setButtonCaption(prin_KakuteiFncNo, QStringLiteral("05 商品編集"));
        prs_GoukeiHyoji();
        prs_NyuryokuClear();
        listClear();
        grdDetail->setEnabled(false);
        keyEnable(prin_SansyoFncNo, false);
        // For these business kinds key 10 follows the flag given by the host and key 11 is
        // switched on.
        if (kind().isOneOf({"01", "02", "03"})) {
            keyEnable(10, prbl_NextFlg);
            keyEnable(11, true);
        }
        // Sent last, when the goods are locked and the totals are shown, so the host finds the
        // control in its final state.
        emit NextControl();
    } else {
        prst_Kakutei = QStringLiteral("0");
        setGuide(cmbSyubetu->property("Tag").toString());
        if (ToolBar)
            ToolBar->setButtonCaption(prin_KakuteiFncNo, QStringLiteral("05 確定"));
        lblTax->clear();
        lblGoukei->clear();
        grdDetail->setEnabled(true);
        keyEnable(prin_SansyoFncNo, true);
        prs_NyuryokuClear();
        emit GoodsEdit();
    }
}

void SlipGoodsU1::prs_GoukeiHyoji()
{
    // Without a slip the three sums stay 0 and the total is 0 as well.
    qint64 goods = 0, tax = 0, discount = 0;
    if (prob_TranM) {
        const qint32 count = prob_TranM->Count();
        for (qint32 i = 1; i <= count; ++i) {
            const auto l = prob_TranM->Item(i);
            const QString m = l->MEISAI_CD;
            if (m.startsWith(QLatin1Char('0'))) {
                // Goods count with SELL_MNY, except goods of tax kind "2" or when prin_TaxFlg is
                // 1; then HYOJI_MNY is used.
                goods += (l->TAX_KBN != u"2" && prin_TaxFlg != 1) ? l->SELL_MNY.ToLong() : l->HYOJI_MNY.ToLong();
            } else if (m.startsWith(QLatin1Char('5')) || m == u"91") {
                bool exempt = false;
                // The tax kind for a discount is taken from the nearest goods line above it, so
                // the order of the lines in the slip matters.
                for (qint32 j = i; j >= 1; --j) {
                    const auto g = prob_TranM->Item(j);
                    if (g->MEISAI_CD.startsWith(QLatin1Char('0'))) {
                        exempt = num(g->TAX_KBN) == 2;
                        break;
                    }
                }
                if (prin_TaxFlg == 1 || exempt)
                    discount += l->HYOJI_MNY.ToLong();
                else
                    discount = 0;
            } else if (m == u"61") {
                tax = l->SELL_MNY.ToLong();
            }
        }
    }
    const qint64 total = goods + tax - discount;
    lblTax->setText(Common::Format(tax, QStringLiteral("#,###")));
    lblGoukei->setText(Common::Format(total, QStringLiteral("#,###")));
    emit DenpyoCalk();
}

// Spreads a designated price over the goods between this row and the discount above, in proportion
// to their own amounts. Only the visible amounts change, and the total reduction goes into this
// row's COL_DISC_MNY.
void SlipGoodsU1::prs_SiteiHaibun(int Row)
{
    const double target = num(cell(Row, COL_HYOJI_MNY));
    QList<qint64> amounts;
    for (int r = Row - 1; r >= 0; --r) {
        const QString k = cell(r, COL_MEISAI_CD);
        if (isDiscountKind(k))
            break;
        // Starting from the own amounts makes the spreading repeatable: a second run gives the
        // same shares instead of lowering lowered ones.
        const QString a = !cell(r, COL_HYOJI_MNY).isEmpty() ? cell(r, COL_HYOJI_MNY) : cell(r, COL_KINGAKU);
        amounts << Common::CLng(num(a));
    }
    qint64 sum = 0;
    for (qint64 a : amounts)
        sum += a;
    // Nothing to spread over (no goods above, or goods of no amount): the
    // lines keep their amounts.
    if (amounts.isEmpty() || sum == 0)
        return;
    // acc follows the rounded shares. Three goods of 10,000 that are to cost 20,000 get 6,667
    // apiece, and acc runs through 6,667 and 13,334 to 20,001.
    double acc = 0;
    for (int i = 0; i < amounts.size(); ++i) {
        const int r = Row - i - 1;
        const double share = target * (double(amounts[i]) / double(sum));
        acc = Common::RoundHalfEven(share + acc);
        // Saved before the visible amount is overwritten, as rows built by Requery may have no own
        // amount yet.
        if (cell(r, COL_HYOJI_MNY).isEmpty())
            setCell(r, COL_HYOJI_MNY, money(cell(r, COL_KINGAKU)).ToString());
        setCell(r, COL_KINGAKU, Common::Format(Currency::FromDouble(share), QStringLiteral("#,##0")));
    }
    const qint64 rowAmount = Common::CLng(num(cell(Row, COL_KINGAKU)));
    // The rounding difference goes to the row directly above. In the example 20,000 less 20,001 is
    // -1, so that row becomes 6,666 and the three add up to 20,000 exactly.
    if (qint64(acc) != rowAmount)
        setCell(Row - 1, COL_KINGAKU,
                Common::Format(double(rowAmount) - acc + num(cell(Row - 1, COL_KINGAKU)), QStringLiteral("#,##0")));
    // In the same example the sum of 30,000 less the price of 20,000 leaves a discount of 10,000,
    // which rowToLine writes into the slip.
    setCell(Row, COL_DISC_MNY, QString::number(sum - qint64(target)));
}

} // namespace SlipGoodsCtl
