#pragma once
// The sales slip screen "・伝票入力". It hosts the slip controls (customer
// header, sales category, staff, planned date, goods lines, payment lines,
// payment history, free items, checkout) and the function-key bar, owns the
// slip of the page shown (TranH, TranM, NyukinHist) and hands the same
// objects to every control. The controls never call one another: each
// raises its events and the form decides what is enabled, recomputed and
// focused next.
//
// A slip may have several pages (keys 10 and 11); the pages other than the
// one shown are kept as SlipEntryC1 records. "01 更新" saves the pages one
// after another, each in a transaction of its own, and prints the voucher
// of each as the shop's settings ask; a page that is not saved ends the
// registration (the pages before it stay saved) and says which pages were
// not saved. Each page is marked when it is saved, so that a registration
// interrupted by an error and started again never saves a page twice.
//
// The slip lock ("DENPYO" with the slip number) is taken by the customer
// header before a slip is taken up, taken again by "01 更新" before
// anything is saved (a slip another terminal holds is refused), released
// by the save for each page saved, and released by the form on every path
// that abandons a slip: keys 9 and 12, closing the window, a registration
// whose page was refused.

#include "BusinessKind.h"
#include "SlipEntryC1.h"
#include "SlipEntryH1.h"

#include "SlipGoodsU1.h"
#include "MousePointer.h"
#include "Screen.h"

#include <QList>

#include <array>
#include <exception>
#include <initializer_list>

#include <functional>
#include <memory>
#include <optional>

namespace SlipControlsApi {
class SaleKindU1;
class SlipCustHeader;
class SlipFreeU1;
class SlipPayU1;
class SlipTotalU1;
class TailorTicketC1;
}
namespace SlipOutsideCtl {
class XenotimeU1;
class YuksporiteU1;
class ZoisiteU1;
}

namespace SlipEntryApp {

// Makers of what the form hosts and uses; by default the stand-ins.
struct SlipParts {
    std::function<SlipControlsApi::SlipCustHeader*()> custom;
    std::function<SlipControlsApi::SaleKindU1*()> hanKbn;
    std::function<SlipControlsApi::SlipGoodsU1*()> goods;
    std::function<SlipControlsApi::SlipPayU1*()> inMny;
    std::function<SlipControlsApi::SlipFreeU1*()> free;
    std::function<SlipControlsApi::SlipTotalU1*()> kaikei;
    std::function<std::unique_ptr<SlipControlsApi::TailorTicketC1>()> ticket;
    static SlipParts StandIns();
};

class SlipEntryF1 : public Platform::Screen {
    Q_OBJECT
    bool m_clearing = false;
    // The payment lines read the small-goods mode through this property.
    Q_PROPERTY(bool KomonoMode READ KomonoMode)
public:
    explicit SlipEntryF1(SlipEntryH1& shared, const SlipParts& parts = SlipParts::StandIns(),
                         QWidget* parent = nullptr);
    ~SlipEntryF1() override;

    // The connections to a server database that the form opens as it is
    // made and first shown: the customer header's, the goods lines', the
    // payment lines', the checkout's and its system values', the one the
    // sales categories' list loads through, the system parameters' and the
    // masters'.
    static constexpr int kStartConnections = 8;

    // The form's start: the set-up for the business kind, no pages kept.
    // A form about to be shown works under the hourglass until it is shown.
    void Load();

    // Small-goods mode, switched on by key 8 until the next set-up.
    bool KomonoMode() const { return m_komono; }
    bool pub_CstmEx = false;
    int puin_Tax = 1;

    // Removes this terminal's slip locks: -3 when they could not be.
    qint16 LOCK_DEL();
    // False while the clearing sets the controls up again: keys and mouse
    // presses on the form are dropped then.
    bool TakesInput() const { return !m_clearing; }
    void ocxCustom_Requery2();

    // The page shown (1 = first) and the pages kept.
    long pageNo() const { return prlg_PageNo; }
    int pageCount() const { return int(prcl_Page.size()); }
    const SlipEntryC1& page(int n) const { return *prcl_Page.at(n - 1); }
    SlipControlsApi::TranHPtr tranH() const { return TranH; }
    SlipControlsApi::TranMPtr tranM() const { return TranM; }

signals:
    void Unload();

protected:
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void activatedAgain() override;

private:
    void buildControls();
    void wireControls();
    // The form becomes the window the clerk works in: shown, or back from
    // another window (not from a box over it).
    void Form_Activate();
    // The business kind of the form: pust_Gyoumu, which the form replaces
    // as the slip goes on.
    Common::BusinessKind kind() const;
    bool syoriIs(const char* code) const;
    void enableHanKbn(bool on);
    SaleTranLib::SaleTranC2& header() const;
    Common::Currency remaining() const;
    void taxFromSlip();
    int kaikeiCalk();
    long depositRule() const;

    // Set-up.
    void prs_GamenInit();
    void prs_InitHanKbn();
    void prs_InitCustom();
    void prs_InitTanto();
    void prs_InitDate();
    void prs_InitGoods();
    void prs_InitInMny();
    void prs_InitInMnyHist();
    void prs_InitFree();
    void prs_InitKaikei();
    void prs_GetTaxFlg();
    void prs_SetCaption();
    void prs_FuncEnabled(int key, bool on);
    void prs_Clear();

    // Registration.
    void prs_Touroku();
    void backToWhereKey01WasPressed(QWidget* field);
    bool copyHeaderToCheckout();
    bool planDateRefused();
    bool prf_TourokuCheck();
    bool chartNumberValid();
    void setTransactionCodes();
    void keepShownPage();
    bool relockPages();
    void dropPages();
    void showZeros();
    void prs_PrintTicket();
    void errorBox(const QString& number, const QString& description, const QString& source);
    void errorBox(const std::exception& error, const QString& caption);

    // Pages and locks.
    void prf_PageChange(long direction);
    void prf_ShowPage(bool kept, long direction);
    void prf_ShowTotals();
    std::array<long, 6> otherPageSums() const;
    void showOtherPageTotals();
    qint16 prf_LockCheck(const QString& slipNo);
    void releaseSlip(const QString& slipNo);
    void releaseAbandoned();

    // Handlers.
    void ocxCustom_Requery();
    bool refusedAsUsedOnAnotherPage();
    void ocxCustom_NextTantou();
    void ocxCustom_NextUpdate();
    void ocxCustom_NextGoods();
    void ocxCustom_fmkaikei();
    void ocxCustom_NashiRequery();
    void ocxTanto_GotFocus();
    void ocxTanto_NextControl();
    void ocxInMny_DenpyoCalk();
    void ocxInMny_NextControl();
    void reenableHeader();

    // Keys.
    void key9();
    void key12();
    void key6();
    bool prf_FindFrameLine();
    void prs_SetFrameLine();

    SlipEntryH1& m_h;
    SlipParts m_parts;

    SlipControlsApi::SaleKindU1* ocxHanKbn = nullptr;
    SlipControlsApi::SlipCustHeader* ocxCustom = nullptr;
    SlipOutsideCtl::YuksporiteU1* ocxDate = nullptr;
    SlipOutsideCtl::XenotimeU1* ocxTanto = nullptr;
    SlipControlsApi::SlipGoodsU1* ocxGoods = nullptr;
    SlipControlsApi::SlipPayU1* ocxInMny = nullptr;
    SlipOutsideCtl::ZoisiteU1* ocxInMnyHist = nullptr;
    SlipControlsApi::SlipFreeU1* ocxFree = nullptr;
    SlipControlsApi::SlipTotalU1* ocxKaikei = nullptr;

    SlipControlsApi::TranHPtr TranH;
    SlipControlsApi::TranMPtr TranM;
    SlipControlsApi::NyukinPtr NyukinHist;
    SlipControlsApi::GoodsInf prcl_GoodsInf;
    QList<std::shared_ptr<SlipEntryC1>> prcl_Page;
    QList<SlipControlsApi::GoodsInf> prcl_PageGoodsInf;
    long prlg_PageNo = 1;
    double prdb_CubsUniqKey = 0;
    bool m_komono = false;
    bool prbo_CustEnabled = true;
    bool prbo_FreeUse = false;
    int prin_Line = 0;
    bool m_closeAsked = false;
    // The tax of the receivable loaded for a payment (none before one is).
    std::optional<Common::Currency> prcy_KakeTax;
    // The hourglass of the load, until the form is shown.
    std::optional<Platform::Hourglass> m_loading;
};

} // namespace SlipEntryApp
