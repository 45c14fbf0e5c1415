#pragma once
// The stored selection conditions (CDEFINE) and the condition item catalogue
// (CCNDITEM) as the condition program reads and writes them, on the
// connection its screen hands in. Nothing here begins, commits or rolls
// back: the save's transaction is its caller's. A failed statement raises
// the database's error.

#include "Ado.h"

#include <QString>
#include <QVariant>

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

// One chosen item's row as the reference screen reads it: the item number
// by its name, the slot columns by their place in the row, in the table's
// column order (values at places 2 to 17, flags at 18 to 33, texts at 34
// to 49), each as the database gives it (Null stays Null).
struct CondDefinePlaced {
    QVariant No;                      // COND_ITEM_NO
    std::array<QVariant, 17> Cond;    // slots 1 .. 16
    std::array<QVariant, 17> Flg;
    std::array<QVariant, 17> Str;
};

// The condition rows handed over one at a time, in ascending item number.
class CondDefineRows {
public:
    // Every stored item, its columns read by their names (row()).
    static CondDefineRows All(Ado::Connection& cn);
    // The chosen items (COND_SET_FLG 1), the slots read by their places
    // (placed()).
    static CondDefineRows Chosen(Ado::Connection& cn);

    // Moves to the next row (the first on the first call): false past the
    // last one.
    bool next();
    const CondDefineRow& row() const { return m_row; }
    const CondDefinePlaced& placed() const { return m_placed; }
    void close();

private:
    CondDefineRows(Ado::Recordset rs, bool byPlace) : m_rs(std::move(rs)), m_byPlace(byPlace) {}

    Ado::Recordset m_rs;
    bool m_byPlace = false;
    bool m_started = false;
    CondDefineRow m_row;
    CondDefinePlaced m_placed;
};

// The rewrite of the stored conditions: every row removed, then each item
// added back through the row set of the table.
void DeleteCondDefines(Ado::Connection& cn);

// "SELECT * FROM CDEFINE ORDER BY COND_ITEM_NO" opened with a dynamic
// cursor and optimistic locking, to add the rows of the conditions: the
// set flag and the slot flags as 16-bit numbers, the values as 32-bit
// numbers (an empty or non-numeric text as Null), the texts as Null when
// empty. A value beyond its number raises the runtime's overflow.
class CondDefineWriter {
public:
    static CondDefineWriter Open(Ado::Connection& cn);
    // Adds one row and writes it.
    void Add(const CondDefineRow& row);
    void Close();

private:
    explicit CondDefineWriter(Ado::Recordset rs) : m_rs(std::move(rs)) {}
    Ado::Recordset m_rs;
};

// One entry of the item catalogue, every column as its text (Null as "").
struct CondItemRow {
    QString No, ItemNo, ItemNm, Zokusei, Hyokbn;
};

// The catalogue entry of an item number; none when there is none.
std::optional<CondItemRow> ReadCondItem(Ado::Connection& cn, int no);
// The whole catalogue in the order of its master numbers (ITEM_NO).
std::vector<CondItemRow> ReadCondItems(Ado::Connection& cn);

} // namespace CondViewLib
