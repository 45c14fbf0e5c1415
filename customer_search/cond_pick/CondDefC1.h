#pragma once
// The stored selection conditions in memory: one record per condition item
// (CDEFINE), each with a chosen flag and sixteen slots of flag, value and
// text. The definition screen loads it, the item lists and value dialogs
// change it, and the screen's save writes it back whole in one transaction.

#include <QString>

#include <array>
#include <vector>

namespace CondPickApp {

// One condition item (also the copy a value dialog takes when it opens).
struct CondRecord {
    qint16 No = 0;
    QString ItemNo;
    QString SetFlg;
    std::array<QString, 17> CondFlg;      // 1..16
    std::array<QString, 17> CondCond;     // 1..16
    std::array<QString, 17> CondCondStr;  // 1..16
};

class CondDefC1 {
public:
    bool UpdateFlg() const { return m_update; }
    void setUpdateFlg(bool on) { m_update = on; }

    void prs_Redim(int n);
    qint16 inCount() const { return qint16(m_rec.size()); }

    bool pufn_Set_No(int pos, qint16 no);
    qint16 pufn_Get_No(int pos) const;
    bool pufn_Set_ItemNo(int pos, const QString& itemNo);
    QString pufn_Get_ItemNo(int pos) const;

    bool pufn_Set_SetFlg(int no, const QString& flag);
    QString pufn_Get_SetFlg(int no) const;   // "-999" when absent
    // Flag "0" also empties the slot's value.
    bool pufn_Set_CondFlg(int no, int slot, const QString& flag);
    QString pufn_Get_CondFlg(int no, int slot) const;
    // A number is kept as a whole number ("12.6" -> "13"); anything else empty.
    bool pufn_Set_CondCond(int no, int slot, const QString& value);
    QString pufn_Get_CondCond(int no, int slot) const;
    bool pufn_Set_CondCondStr(int no, int slot, const QString& text);
    QString pufn_Get_CondCondStr(int no, int slot) const;
    int pufn_get_Idx(int no) const;   // 1-based position, -1 when absent

    // The record of an item as it stands, and putting it back whole (the
    // change flag as it was when the copy was taken).
    struct Backup {
        CondRecord record;
        bool update = false;
        bool valid = false;
    };
    Backup Copy(int no) const;
    void Restore(const Backup& b);

private:
    CondRecord* find(int no);
    const CondRecord* find(int no) const;
    static bool slotOk(int slot) { return slot >= 1 && slot <= 16; }

    std::vector<CondRecord> m_rec;
    bool m_update = false;
};

// A value as the table keeps it: the number rounded to a whole number, or
// empty when the text is no number.
QString WholeNumberText(const QString& text);

} // namespace CondPickApp
