#pragma once
// The reference screen of the selection conditions: every chosen item with
// its conditions written out, read-only. Key 04 switches to the definition
// screen, key 12 ends.

#include "CondMasters.h"
#include "CondProgram.h"
#include "CondText.h"

#include "Screen.h"

#include <memory>
#include <vector>

namespace Platform {
class FlexGrid;
}
namespace SysCommon { class SysCommonC1; }

namespace CondPickApp {

class CondPickF1 : public Platform::Screen {
    Q_OBJECT

public:
    explicit CondPickF1(CondProgram program, QWidget* parent = nullptr);

    // Set-up and load (also run by the constructor).
    void pufsansyojikou();
    Platform::FlexGrid* Grid() const { return grd_msgrid; }
    // An item's name and eight lines as last loaded.
    struct ItemRow {
        QString name;
        std::array<QString, 9> lines;
    };
    const std::vector<ItemRow>& Rows() const { return m_rows; }

protected:
    void keyClick(int key) override;

private:
    static std::shared_ptr<SysCommon::SysCommonC1> messages();
    // 0 opened; -1 failed (reported).
    int prf_init_dbopen();
    bool prf_TempCondDefine_Set();
    void prf_GridSet();

    CondProgram m_program;
    std::unique_ptr<Ado::Connection> m_cn;
    std::unique_ptr<CondMasters> m_masters;
    std::vector<ItemRow> m_rows;
    Platform::FlexGrid* grd_msgrid;
};

} // namespace CondPickApp
