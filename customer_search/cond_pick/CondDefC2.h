#pragma once
// The item lists of the definition screen: CondDefC2 the chosen items,
// CondDefC3 the candidates. Each keeps its items in ascending item number
// with their names and attribute kinds.

#include <QString>

#include <vector>

namespace CondPickApp {

class CondItemList {
public:
    // 1-based position of an item as text; empty when absent.
    QString stKey(int no) const;
    qint16 inCount() const { return qint16(m_items.size()); }
    QString stNumber(int no) const { return QString::number(at(no).no); }
    QString stKoumoku(int no) const { return at(no).name; }
    QString stTeigi(int no) const { return QString::number(at(no).kind); }
    // Inserts in number order; nothing when the number is present.
    void pus_Add(int no, const QString& name, qint16 kind);
    void pus_Remove(int no);
    bool Has(int no) const { return !stKey(no).isEmpty(); }

protected:
    struct Item {
        qint16 no;
        QString name;
        qint16 kind;
    };
    const Item& at(int no) const;   // raises when absent
    std::vector<Item> m_items;
};

class CondDefC2 : public CondItemList {
public:
    QString stNumberIndex(int pos) const { return QString::number(byPos(pos).no); }
    QString stKoumokuIndex(int pos) const { return byPos(pos).name; }
    QString stTeigiIndex(int pos) const { return QString::number(byPos(pos).kind); }

private:
    const Item& byPos(int pos) const;
};

class CondDefC3 : public CondItemList {};

} // namespace CondPickApp
