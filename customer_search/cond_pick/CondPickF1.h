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
    // The set-up: key bar, grid, keys and the connection; 0, or -1 when
    // the connection failed (reported).
    int prf_FormInit();
    void prs_KeyCaption();
    void prs_GridInit();
    void prs_KeyEnabled();
    // 0 opened; -1 failed (reported).
    int prf_init_dbopen();
    // The conditions read and the grid filled; false when either failed.
    bool prf_DataLoad();
    bool prf_TempCondDefine_Set();
    void prf_GridSet();
    // The catalogue name of an item; empty when the catalogue has none.
    // Raises on a database error.
    QString prf_CatalogName(qint16 no);
    // A column's value: its number (0 for Null or no number, 32-bit), or
    // its text (empty for Null).
    static qint32 prf_NullNum(const QVariant& value);
    static QString prf_NullStr(const QVariant& value);
    void prs_ToCondDef();
    void prs_End();

    CondProgram m_program;
    std::unique_ptr<Ado::Connection> m_cn;
    std::unique_ptr<CondMasters> m_masters;
    std::vector<ItemRow> m_rows;
    Platform::FlexGrid* grd_msgrid;
};

} // namespace CondPickApp
