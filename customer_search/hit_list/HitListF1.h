#pragma once
// HitListF1 "該当者一覧": the matching customers in a grid, one row each;
// a double-click or Enter on a row chooses the customer, "12 中断" closes
// the list. The first 20 rows are loaded before the window shows; the rest
// load in the progress dialog HitListF2, which can be stopped at any row.

#include "Ado.h"
#include "HitListRows.h"
#include "Screen.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTimer;

namespace Platform { class FlexGrid; }

namespace HitListLib {

// HitListF2 "該当者一覧処理中": the running number and "中　　断".
class HitListF2 : public QDialog {
    Q_OBJECT
public:
    explicit HitListF2(QWidget* parent = nullptr);
    QLabel* Lbl_Kensu;
    QPushButton* Cmd_Chudan;
signals:
    void Activate();
    void CmdChudanClick();
protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

class HitListF1 : public Platform::Screen {
    Q_OBJECT
public:
    explicit HitListF1(QWidget* parent = nullptr);
    ~HitListF1() override;

    Platform::FlexGrid* grid() const { return grdGaitou; }

    // Header row, captions, widths (areaNames: the name column holds area
    // names).
    void GridInit(bool areaNames);
    // Adds the current row of rows to the grid and moves rows on.
    void AddRecord(HitRows& rows);
    // After the first stage: the selection and width.
    void SelectAfterLoad(bool topIsSelected);
    // The list being shown; the window keeps it open for the second stage.
    HitRows& listRows() { return m_rows; }
    void setHasMore(bool more) { m_hasMore = more; }
    // The first stage read only the first rows: the second stage opens the
    // whole list on the connection and goes on after the rows shown. The
    // connection must stay open until the rest is read or cleared.
    void setRest(Ado::Connection* cn, const QString& orderedList, int shown);
    void clearRest() { m_restConnection = nullptr; }
    // Starts the second stage (from the window's timer).
    void startRest();
    // The timer that completes the list once the window shows; each
    // activation of the window starts it again.
    void enableTimer1();
    QTimer* Timer1 = nullptr;

    bool loaded() const { return m_loaded; }
    void setStoreCaption(const QString& text);

signals:
    void Load();
    void GridDblClick();
    void Unload(int returnValue);

protected:
    void keyClick(int key) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void timerTick();
    void loadRest();
    void setWidth();

    Platform::FlexGrid* grdGaitou;
    QPointer<HitListF2> m_dialog;
    HitRows m_rows;
    Ado::Connection* m_restConnection = nullptr;
    QString m_restSql;
    int m_restSkip = 0;
    bool m_hasMore = false;
    bool m_loaded = false;
    bool m_restStarted = false;
    bool m_inTick = false;
};

} // namespace HitListLib
