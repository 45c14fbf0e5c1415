#pragma once
// SlipGoodsU1 (ocxGoods): the goods lines of a sales slip. The clerk types
// or scans a goods code, or chooses goods with the reference key, into the
// line-kind field; priced goods become a line at once (a both-eyes pair
// with quantity 2, then the processing lines that come with them), goods
// without a retail price wait for the typed unit price. After a goods line
// the discount kinds are offered: "51" a rate of the goods above, "52" an
// amount, "53" the price the goods above are to cost together (stored as
// "52", spread over them in the grid). The lines live in the slip's line
// collection (TranM, section "1"); the grid is their view with hidden
// working columns, written first and copied into the slip. Key 3 deletes
// the chosen line, key 4 opens the goods choice, key 5 confirms the goods
// or opens them again; DenpyoCalk, NextControl and GoodsEdit tell the host.

#include "SlipGoodsC1.h"
#include "SlipGoodsSeams.h"
#include "SlipGoodsU1.h"   // the interface the slip form drives

#include "BusinessKind.h"
#include "FlexGrid.h"
#include "FuncKeyBar.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace Ado { class Connection; }
namespace Platform { class FocusMoves; class PropertyBag; }
namespace Outside { class SysValues; }
namespace SysCommon { class SysCommonC1; }

namespace SlipGoodsCtl {

using Common::Currency;

// Business kinds and goods confirmation as the control takes them. Gyoumu
// stays a long: the slip form passes its business code as a number, so 7,
// 23 and 24 occur besides these values. (The meta-object compiler does not
// read identifiers of Japanese letters.)
#ifndef Q_MOC_RUN
enum EnGyoumu { お買上 = 1, 承り = 2, お渡し = 3, 入金 = 4, お戻し = 5, 承り取消 = 6 };
enum EnKakutei { 未確定 = 0, 確定済 = 1 };
#endif

// Grid columns; 5 to 15 are hidden working columns.
enum GridCol {
    COL_SYUBETU = 0, COL_GOODS_NM, COL_SURYO, COL_TANKA, COL_KINGAKU, COL_GOODS_CD, COL_BC_KBN,
    COL_MEISAI_CD, COL_STANKA, COL_BUNRUI_CD, COL_TAX_KBN, COL_MOTO_MEISAI_CD, COL_LINE_NO,
    COL_SENSYOKU_KBN, COL_HYOJI_MNY, COL_DISC_MNY, kGridCols
};

// The line being entered or changed.
struct GyoData {
    QString GOODS_CD;
    QString GOODS_NAME;
    QString BC_KBN;
    QString MEISAI_CD;
    Currency JTANKA;
    Currency STANKA;
    QString BUNRUI_CD;
    QString TAX_KBN;
    qint32 QTY = 0;
    Currency HYOJI_MNY;
    QString MOTO_MEISAI_CD;
    QString SENSYOKU_KBN;
    qint32 LINE_NO = 0;
};

class SlipGoodsU1 : public SlipControlsApi::SlipGoodsU1 {
    Q_OBJECT
public:
    // Opens the control's own connection (settings "area", DBPARMC or
    // DBPARMS) and reads the system parameters; outside gives the goods
    // choice, purchase-price entry and stock reader (defaults: the real ones).
    explicit SlipGoodsU1(QWidget* parent = nullptr, SlipGoodsOutside outside = {});
    ~SlipGoodsU1() override;

    void setGyoumu(long gyoumu) override;
    void setTaxFlg(int taxFlg) override { prin_TaxFlg = taxFlg; }
    int Kakutei() const override { return prst_Kakutei.toInt(); }
    void setKakutei(int kakutei) override;
    void setTranH(SlipControlsApi::TranHPtr tranH) override { prob_TranH = std::move(tranH); }
    void setTranM(SlipControlsApi::TranMPtr tranM) override { prob_TranM = std::move(tranM); }
    void setButtonEnabled(Platform::FuncKeyBar* bar) override;
    void setLineDelFncNo(int key) override;
    void setSansyoFncNo(int key) override;
    void setKakuteiFncNo(int key) override;
    void setMakerToriFrmCd(const QString& code) override { prst_MakerToriFrmCd = code; }
    void setOtherInf(SlipControlsApi::GoodsInf inf) override;
    void setProb_NextFlg(bool on) override { prbl_NextFlg = on; }
    void setProb_EndFlg(bool on) override { prbl_EndFlg = on; }
    void setProb_TaxMny(long tax) override;
    void setProb_TotalMny(long total) override;
    void Requery() override;
    void FieldClear() override;
    qint32 prfn_LenB_32(const QString& StrArg) const override;

    // Design data: a new instance on a form, and the saved properties
    // ("Enabled", "Kakutei", "LineDelFncNo", "SansyoFncNo", "KakuteiFncNo").
    void InitProperties();
    // The control's own Enabled, apart from its parents'; the setter marks
    // the member as changed (so does QWidget::setEnabled through the slip
    // form's interface, when the control's own state changes).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool enabled);
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

    // The grid's width in twips (8500, or 8765 from seven rows on).
    int GridWidthTwips() const { return m_gridTwips; }

signals:
    // A member's let ran ("Enabled", "Kakutei", "LineDelFncNo",
    // "SansyoFncNo", "KakuteiFncNo"): the host keeps the control's settings.
    void PropertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ---- set-up, keys, focus
    void buildScreen();
    qint16 prf_DBconnect();
    void prs_GetSysParm();
    // The focus moved inside the window from old to now (either may be
    // null): the leaving and entering rules of the fields and the control.
    void onFocusMoved(QWidget* old, QWidget* now);
    void onKeyClick(int key);
    void keyEnable(int key, bool on);
    bool keyEnabled(int key) const;
    void setGuide(const QString& text);
    void lockField(QFrame* frame, QWidget* field);
    void unlockField(QFrame* frame, QWidget* field);
    void setGridWidth(int twips);
    QString kigyo() const;

    // ---- grid
    void prs_GridInit();
    void grdGotFocus();
    void grdLostFocus();
    void grdSelChange();
    void grdKeyDown(int& keyCode, int shift);
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    // ---- line kind field
    void cmbGotFocus();
    void cmbLostFocus();
    void cmbChange(const QString& text);
    void cmbClick();
    bool cmbKeyDown(int key, Qt::KeyboardModifiers mods);
    bool cmbKeyPress(const QString& ch);
    void takeHighlighted();
    void listClear();
    void listAdd(const QString& text, int data);
    int listCount() const;

    // ---- quantity, unit price, amount
    void txtGotFocus(QLineEdit* field);
    bool txtKeyPress(QLineEdit* field, int limit, const QString& ch);
    void txtSuryoEnter();
    void txtTankaEnter();
    void txtKingakuEnter();
    void selectAll(QLineEdit* field);

    // ---- entry and change
    void prs_NyuryokuClear();
    void prs_GyoDataClear();
    void prs_NextField();
    // The input line emptied and the grid on its first row, unmarked.
    void prs_GridTop();
    void prs_GridSelect();
    void prs_GyoHenkou();
    void prs_GyoSakujo();
    void prs_Sansyo();
    void prs_GoodsSet();
    void prs_GyoKakutei(int KakouCnt);
    // After lines are stored: no row open for change, the grid back in use
    // and scrolled to its last six rows.
    void prs_GyoKakuteiEnd();
    void offerDiscountKinds();
    void scrollToLastSix();

    // ---- discounts and kind lists
    void prs_SyubetuList(const QString& Code, const QString& Pattern);
    void prs_SyubetuListSet();
    QString prf_TaxKbnMix() const;
    void prs_RitsuNebiki();
    bool prf_GakuNebikiChk() const;
    Currency segmentSum(bool ownAmount) const;

    // ---- chosen goods into lines
    void prs_GoodsAdd();
    void prs_KakouAdd();
    QString quantityOf(const QString& cls) const;
    int appendRow();

    // ---- lines into the slip
    void prs_TranAdd(int Row);
    void prs_TranUpdate(int LineNo, int Row);
    void prs_TranDelete(int LineNo);
    qint32 prf_NewLineNo() const;
    qint32 prf_TranIndex(int LineNo) const;
    void rowToLine(int Row, SaleTranLib::SaleTranC4& line, SlipControlsApi::SlipGoodsC2& inf);

    // ---- goods choice, purchase price, stock
    // 0 chosen, 1 unknown code, -1 declined, kReadFailed the read failed
    // (its cause shown).
    static constexpr qint32 kReadFailed = -2;
    qint32 prf_GoodsSelect(const QString& GoodsCd);
    bool prf_SiireInput(Currency& Price);
    bool prf_ZaikoChk(const QString& GoodsCd, const QString& ItemCd, const QString& RlKbn);
    void prf_GetItemInfo(const QString& ItemCd, int& InvFlg, int& RyouganKbn);

    // ---- combination and row rules
    bool prf_KumiawaseChk(const QString& Kind);
    bool prf_KumiawaseGyo(const QString& Kind, int Row) const;
    bool prf_KakouChk();
    bool prf_HinmokuChk(const QString& ItemCd);
    bool prf_GyoLimitChk(int AddCount);
    bool prf_GyoHenkouChk();
    bool prf_GyoSakujoChk() const;
    int prf_SyubetuItemData(const QString& Text) const;

    // ---- confirmation, totals, spreading
    void prs_KakuteiKirikae();
    void prs_GoukeiHyoji();
    void prs_SiteiHaibun(int Row);

    int msg(const QString& code);

    // Child controls.
    Platform::FlexGrid* grdDetail = nullptr;
    QFrame* fraSyubetu = nullptr;
    QComboBox* cmbSyubetu = nullptr;
    QLabel* lblGoodsNm = nullptr;
    QFrame* fraSuryo = nullptr;
    QLineEdit* txtSuryo = nullptr;
    QFrame* fraTanka = nullptr;
    QLineEdit* txtTanka = nullptr;
    QFrame* fraKingaku = nullptr;
    QLineEdit* txtKingaku = nullptr;
    QLabel* lblTax = nullptr;
    QLabel* lblGoukei = nullptr;
    // The right button's menu on the quantity, unit price and amount: it
    // keeps the edit menu (with its paste) away; its one item is empty.
    QMenu* mnuDmy = nullptr;

    SlipGoodsOutside m_outside;
    std::unique_ptr<Ado::Connection> prob_Con;
    std::unique_ptr<SysCommon::SysCommonC1> prob_SysCommon;   // created on first use
    std::unique_ptr<Outside::SysValues> prob_SysValues;
    SlipGoodsC1 prob_Meisai;
    QString prst_Gyoumu;
    Common::BusinessKind kind() const;
    SlipControlsApi::TranHPtr prob_TranH;
    SlipControlsApi::TranMPtr prob_TranM;
    QString prst_Kakutei = QStringLiteral("0");
    bool prbl_NextFlg = false;
    bool prbl_EndFlg = false;
    int prin_LineDelFncNo = 3;
    int prin_SansyoFncNo = 4;
    int prin_KakuteiFncNo = 5;
    SlipControlsApi::GoodsInf prcl_OtherInf = std::make_shared<QList<SlipControlsApi::SlipGoodsC2>>();
    int prlg_EditRow = 0;
    bool prbl_EditFlg = false;
    int prin_KakouCnt = 0;
    int prin_Suryo = 0;
    QString prst_MakerToriFrmCd;
    GoodsData prty_Goods;
    GyoData prty_Gyo;
    QString m_goodsClass;   // class of the goods last turned into lines
    int prin_SiireNyuryoku = 0;
    QString prst_KyoutuItemCd;
    qint32 prlg_ZaikoChk = 0;
    QString prst_BarcodeKbn;
    QString prst_BarcodePad;
    QString prst_BcItemCd;
    int prin_TaxFlg = 0;
    long prlg_TaxMny = 0;
    long prlg_TotalMny = 0;
    QPointer<Platform::FuncKeyBar> ToolBar;
    QMetaObject::Connection m_keyClick;
    Platform::FocusMoves* m_focusMoves = nullptr;
    int m_gridTwips = 8500;
    bool m_ownEnabled = true;
    bool m_settingEnabled = false;
    bool m_inside = false;
};

} // namespace SlipGoodsCtl
