#pragma once
// The add-on dialog: the details of add-on 1 (list 52) and then add-on 2
// (list 53) of the goods in the record, as its flags ask. Enter or a
// double-click takes the current detail, Esc skips the add-on (its detail
// and its four prices emptied); the cancel button ends the choice. After
// the last add-on the special processing dialog follows when the goods
// takes it.

#include "PickDialog.h"

class QLabel;
class QPushButton;

namespace GoodsPickLib {

class GoodsPickF2 : public PickDialog {
    Q_OBJECT
public:
    explicit GoodsPickF2(QWidget* parent = nullptr);

protected:
    void opening() override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    void closedBySystem() override { prsb_Cancel(); }

private:
    void Form_Load();
    void prsb_Grid_Make(const QString& step);
    void prsb_SetFuka(int skip);
    QString prfn_GetTitle(int listNo);
    void prsb_Cancel();

    QLabel* lbl_title = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmd_Break = nullptr;
    int m_rows = 0;
};

} // namespace GoodsPickLib
