#pragma once
// The special processing dialog "特殊加工": the current goods of the class
// of system parameter 1180; Space or a double-click marks a row, the
// confirm button writes the first ten marked rows (in list order) into the
// record's processing entries. Esc closes without any change; the cancel
// button ends the choice.

#include "PickDialog.h"

class QLabel;
class QPushButton;

namespace GoodsPickLib {

class GoodsPickF3 : public PickDialog {
    Q_OBJECT
public:
    explicit GoodsPickF3(QWidget* parent = nullptr);

protected:
    void opening() override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    void closedBySystem() override { prsb_Cancel(); }

private:
    void Form_Load();
    void prsb_Grid_Make(const QString& step);
    void toggleMark();
    void cmd_OK_Click();
    void prsb_Cancel();

    QLabel* lbl_title = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmd_OK = nullptr;
    QPushButton* cmd_Break = nullptr;
    int m_rows = 0;
};

} // namespace GoodsPickLib
