#pragma once
// The print options dialog "印刷モード", asked before every card: the print
// mode ("通常" everything, "住所" the address items only), whether the
// purchase date prints and whether the dioptres print. OK gives FormReturn
// 2; Cancel, Esc and the close box give 3. It opens centred over the window
// that asks, as the program's message boxes do.

#include "CentredDialog.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ListPrintApp {

class ListPrintF3 : public Platform::CentredDialog<QDialog> {
    Q_OBJECT
public:
    explicit ListPrintF3(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ListPrintF3)

    long FormReturn() const { return m_formReturn; }
    long PrintMode() const { return m_printMode; }
    bool OkaiagePrint() const { return m_okaiage; }
    bool DosuPrint() const { return m_dosu; }
    // The purchase-date group usable or shown disabled.
    void setOkaiageEnable(bool on);
    // The dioptre group shown or hidden; hidden, the buttons move up.
    void setDosuEnable(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmd_OK_Click();
    void cmd_Cancel_Click();

    QGroupBox* fra_PrintMode;
    QGroupBox* fra_BuyDate;
    QGroupBox* fra_Dosu;
    QRadioButton* opt_Mode[2];
    QRadioButton* opt_DetePrint[2];
    QRadioButton* opt_DosuPrint[2];
    QPushButton* cmd_OK;
    QPushButton* cmd_Cancel;
    long m_formReturn = 1;
    long m_printMode = 0;
    bool m_okaiage = true;
    bool m_dosu = true;
    bool m_closing = false;
};

} // namespace ListPrintApp
