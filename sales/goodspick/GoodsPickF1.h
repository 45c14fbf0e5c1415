#pragma once
// The goods selection dialog "商品選択": the goods of an item, narrowed by a
// search group and (under company 000011) part of the name, listed with
// their numbers; the current goods is taken for both eyes, the right or the
// left eye (or plainly, for items not sold per eye), or the dialog is
// cancelled (Esc anywhere, the cancel button, the window's close).

#include "PickDialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
namespace InputFieldCtl { class InputFieldU1; }

namespace GoodsPickLib {

class GoodsPickF1 : public PickDialog {
    Q_OBJECT
public:
    explicit GoodsPickF1(QWidget* parent = nullptr);

protected:
    void opening() override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    void closedBySystem() override { prsb_Cancel(); }

private:
    void Form_Load();
    void prsb_Item_Set();
    void prsb_SearchGoods_Set();
    void prsb_Grid_Make(int allGroups);
    void prsb_Cancel();
    void prsb_SetGoodsType(int eye);
    void searchByField();
    void takeButtons(bool shown);
    bool perEye() const;

    QLabel* Label1 = nullptr;
    QComboBox* cmb_Item_code = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmb_Search_Goods_name = nullptr;
    QLabel* label_Goods_Nm = nullptr;
    InputFieldCtl::InputFieldU1* OCX_GOODS_NM = nullptr;
    QPushButton* cmdSel = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmd_Double = nullptr;
    QPushButton* cmd_ROnly = nullptr;
    QPushButton* cmd_LOnly = nullptr;
    QPushButton* cmd_Break = nullptr;
    QLabel* Label3 = nullptr;
    // Never shown: the RYOUGAN_KBN of each item, in the item combo's order.
    QListWidget* lstBUNRUI = nullptr;

    bool m_nameSearch = false;
    int m_found = 0;
};

} // namespace GoodsPickLib
