#pragma once
// The stored selection conditions (CDEFINE) and the condition item catalogue
// (CCNDITEM) as the condition program reads and writes them, on the
// connection its screen hands in. Nothing here begins, commits or rolls
// back: the save's transaction is its caller's. A failed statement raises
// the database's error.

#include "Ado.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace CondViewLib {

// One condition item's row: every column as its text (Null as ""), slots
// 1 to 16.
struct CondDefineRow {
    qint16 No = 0;                        // COND_ITEM_NO
    QString SetFlg;                       // COND_SET_FLG
    std::array<QString, 17> CondFlg;      // COND_FLG_1 .. COND_FLG_16
    std::array<QString, 17> CondCond;     // COND_COND_1 .. COND_COND_16
    std::array<QString, 17> CondCondStr;  // COND_COND_STR1 .. COND_COND_STR16
};

// The condition rows handed over one at a time, in ascending item number.
class CondDefineRows {
public:
    // Every stored item.
    static CondDefineRows All(Ado::Connection& cn);
    // The chosen items (COND_SET_FLG 1).
    static CondDefineRows Chosen(Ado::Connection& cn);

    // Moves to the next row (the first on the first call): false past the
    // last one.
    bool next();
    const CondDefineRow& row() const { return m_row; }
    void close();

private:
    explicit CondDefineRows(Ado::Recordset rs) : m_rs(std::move(rs)) {}

    Ado::Recordset m_rs;
    bool m_started = false;
    CondDefineRow m_row;
};

// The rewrite of the stored conditions: every row removed, then each item
// written back.
void DeleteCondDefines(Ado::Connection& cn);
// Flags and the set flag as 16-bit numbers, values as 32-bit numbers (an
// empty or non-numeric text as Null), texts as Null when empty.
void InsertCondDefine(Ado::Connection& cn, const CondDefineRow& row);

// One entry of the item catalogue, every column as its text (Null as "").
struct CondItemRow {
    QString No, ItemNo, ItemNm, Zokusei, Hyokbn;
};

// The catalogue entry of an item number; none when there is none.
std::optional<CondItemRow> ReadCondItem(Ado::Connection& cn, int no);
// The whole catalogue in the order of its master numbers (ITEM_NO).
std::vector<CondItemRow> ReadCondItems(Ado::Connection& cn);

} // namespace CondViewLib
