#pragma once
// SlipRosterF2 "伝票入力": the match list of a roster search, one customer
// per row (women's rows light pink). The first customer is selected; a
// double-click or Enter picks the selected one (a customer of another
// store is first copied from head office into this store), "12 中断" ends
// the list. The window closing in any way raises Unload.

#include "RosterSearch.h"
#include "Screen.h"

namespace Platform { class FlexGrid; }

namespace SlipRosterLib {

class SlipRosterF2 : public Platform::Screen {
    Q_OBJECT
public:
    explicit SlipRosterF2(QWidget* parent = nullptr);
    ~SlipRosterF2() override;

    Platform::FlexGrid* grid() const { return grdGaitou; }

    // Lays the grid out; areaNames: the name column holds area names.
    void prs_GridInit(bool areaNames);
    // Fills the grid and selects the first customer.
    void prs_GridSet(const QList<RosterRow>& rows);

signals:
    void Unload();

protected:
    void keyClick(int key) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void grdGaitou_DblClick();
    void prs_Chudan();
    void unloadWindow();

    Platform::FlexGrid* grdGaitou;
    bool m_unloading = false;
};

} // namespace SlipRosterLib
