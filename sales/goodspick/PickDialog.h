#pragma once
// What the three goods dialogs share: the modal window without a close box
// that sees every key before its controls, the numbered list grid with its
// number box (typing digits on the grid carries them into the box; Enter
// there goes to the row of that number), the thin line Picture1 down the
// grid, and the dialog's own connection to the shop database. A dialog
// opens in a sizable window with its close box; the goods dialog fixes its
// size and shows none.

#include "Ado.h"
#include "FlexGrid.h"
#include "FocusMoves.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>

class QFrame;

#include <memory>

class QKeyEvent;

namespace GoodsPickLib {

class PickDialog : public QDialog {
    Q_OBJECT
public:
    explicit PickDialog(const QString& name, QWidget* parent = nullptr);
    ~PickDialog() override;

    Platform::FlexGrid* grid() const { return MSFlexGrid1; }
    Ado::Connection* connection() const { return m_cn.get(); }

    // Opens the dialog over the program's window that is in front now.
    int exec() override;

protected:
    // The dialog's opening, before it stands over the window it was opened
    // from: each show by the program, never the return of the window from
    // the minimised state, which leaves the dialog as the clerk left it.
    virtual void opening() = 0;
    void showEvent(QShowEvent* event) override;

    // Keys seen before the control that has the focus; true consumes.
    virtual bool previewKey(QWidget* target, QKeyEvent* event) = 0;
    // A close that is neither a take nor a cancel of the dialog (the
    // window manager's close): a cancel.
    virtual void closedBySystem() = 0;

    // Opens the dialog's connection (area "1": DBPARMC, else DBPARMS):
    // 0, or -1 after message 11002 titled source. Its commands wait
    // commandTimeout seconds (0: no limit).
    int connect(const QString& source, int commandTimeout = 0);
    // Closes the dialog as its own procedures do.
    void finish();

    // Grid rows numbered "0001".. in column 0; the number box follows.
    void numberBoxFollowsRow();
    void digitTyped(int& keyAscii);
    void countGotFocus();
    // Enter in the number box: true when a row of that number was found
    // (it is then current, whole row selected, scrolled to the top).
    bool countEnter();
    void selectWholeRow(int row);
    // Grid width for a list of rows: narrower by the scroll bar's room
    // below 16 rows.
    void fitGridWidth(int rows, int designTwips);

    // Stands the dialog, laid out as it opens, centred over the window it
    // was opened from, as the message boxes do.
    void standOverOwner();
    // A fixed dialog: no close box, no minimize or maximize button, and a
    // size that follows its contents only.
    void fixedBorder();

    void installPreview();
    void placePicture1();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    Platform::FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* txt_Count = nullptr;
    // The thin line down the grid where the name's column ends.
    QFrame* Picture1 = nullptr;
    int m_typedDigit = 0;
    // A box or another program in front of the dialog is no leaving of
    // the number box, nor is its own menu: its entry rule is not run again
    // on the way back.
    Platform::FocusDetour m_countDetour{Platform::FocusDetour::PopUps::Detour};
    int m_currentRow = 0;
    bool m_closing = false;
    std::unique_ptr<Ado::Connection> m_cn;
    QPointer<QWidget> m_owner;
};

// Text of a number column, "0" for Null or anything not a number.
QString NumberText(const QVariant& v);

} // namespace GoodsPickLib
