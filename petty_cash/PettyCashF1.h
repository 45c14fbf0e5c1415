#pragma once
// The petty cash entry screen "小口入出金": the receipts or payments of one
// staff member on the business day, as lines with a use code, a summary
// and an amount.
//
// Header mode: the kind (cmbKbn) and the staff code (txtTanto); Enter on a
// known staff code (or a pick with "04 参照") loads the day's lines into the
// grid and switches to detail mode. Detail mode: lines are entered (use
// code, summary, amount, each with Enter), opened from the grid with Enter
// for correction, removed with "03 行削除"; "01 更新" writes every change of
// the day in one transaction and returns to header mode; a save that fails
// writes nothing and leaves the lines on the screen. "12 中断" drops the
// changes; in header mode "12 終了" closes the program.

#include "Currency.h"
#include "Masters.h"
#include "Screen.h"

#include <QDate>
#include <QList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace Ado { class Connection; }
namespace InputFieldCtl { class InputFieldU1; }
namespace Platform { class FlexGrid; }

namespace PettyCashApp {

class PettyCashU1;

class PettyCashF1 : public Platform::Screen {
    Q_OBJECT
public:
    // The screen works on cn (not owned) for terminal termcd on the
    // business date.
    PettyCashF1(Ado::Connection* cn, const QString& termcd, const QDate& businessDate, QWidget* parent = nullptr);
    ~PettyCashF1() override;

    bool detailMode() const;

protected:
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Removed {
        qint64 key;
        qint16 lineNo;
    };

    void buildControls();
    QString kindCode() const;     // "11" receipts, "12" payments
    QString masterKind() const;   // "1", "2"
    void msg(const QString& code);

    void prs_GamenInit();
    void prs_MeisaiMode();
    void prs_TourokuEnable();
    void staffCheck();
    // The staff control's check and list; a master that cannot be read
    // raises its error to the handler of the event.
    int staffCodeCheck();
    int staffList();
    void prs_GridInit();
    bool prs_MeisaiRead();
    int prf_KamokuCheck();
    void showUse(const QString& name, const QString& code);
    int prf_KingakuCheck();
    void prs_GridSet(bool editMode, int editRow);
    void prs_GridEdit();
    void prs_DeleteLine();
    void prs_MeisaiCancel();
    void clearLineEntry();
    void setKingaku(const QString& text);
    void prs_GridFocus();
    void prs_Touroku();
    void showTotal();
    void setGridWidth();
    bool detailKey(int& keyCode);

    Ado::Connection* m_cn;
    QString m_termcd;
    QDate m_date;
    PettyInputCtl m_uses;

    QFrame* picKbn = nullptr;
    QComboBox* cmbKbn = nullptr;
    MasterCtlU4* txtTanto = nullptr;
    QFrame* picDetail = nullptr;
    InputFieldCtl::InputFieldU1* txtKamoku = nullptr;
    QLabel* lblKamokuCD = nullptr;
    InputFieldCtl::InputFieldU1* txtTekiyo = nullptr;
    QLineEdit* txtKingaku = nullptr;
    Platform::FlexGrid* grdDetail = nullptr;
    QLabel* lblGoukei = nullptr;

    bool prbl_EditMode = false;
    int prlg_EditRow = 0;
    QList<Removed> prty_DelLine;
    QString m_kingakuShown;   // the amount text as last put in or accepted from the clerk
    QString m_kamokuShown;    // the use's name the screen last put into txtKamoku
};

} // namespace PettyCashApp
