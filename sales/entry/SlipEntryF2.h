#pragma once
// The ordered-frame transfer dialog "取寄せフレーム振替": the clerk scans or
// types the 13-digit code of the frame that was delivered for an order;
// a frame found in the goods master is chosen with OK. The choice goes to
// the program's shared state (pust_FrmGoodsCd empty: nothing chosen).

#include "SlipEntryH1.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace SlipEntryApp {

class SlipEntryF2 : public QDialog {
    Q_OBJECT
public:
    explicit SlipEntryF2(SlipEntryH1& shared, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool prf_GetGoods();
    void enterCode();
    void cmdOk_Click();
    void cancel();
    void selectAll();

    SlipEntryH1& m_h;
    QLineEdit* txtGoodsCd;
    QPushButton* cmdOk;
    QPushButton* cmdCan;
    QString prst_BcKbn;
};

} // namespace SlipEntryApp
