#pragma once
// A multiple-choice free item of the customer form: its title and sixteen
// choices, each a check box with its name beside it. The choices come from
// the code list of the item's definition (ItemNo): code c names choice c
// (codes 1 to 16). A choice without a name is disabled, and so is the whole
// item when none is left. Enter on a box moves to the next enabled box, and
// from the last one on to the next field of the form (LeaveForward); a click
// on a choice's name ticks or clears its box.

#include <QFrame>

#include <array>

class QCheckBox;
class QLabel;

namespace Outside { class MasterLibC6; }

namespace CustEntryLib {

class CustEntryU1 : public QFrame {
    Q_OBJECT
public:
    explicit CustEntryU1(QWidget* parent = nullptr);

    // Index 1 to 16: 0 unchecked, 1 checked (other indexes read 0 and are
    // ignored when set).
    qint16 Value(int index) const;
    void setValue(int index, qint16 value);
    QString Caption() const;
    void setCaption(const QString& caption);
    qint32 ItemNo() const { return m_itemNo; }
    void setItemNo(qint32 itemNo) { m_itemNo = itemNo; }
    // Title and choices from the definitions; nothing changes when they
    // cannot be read.
    void SetItemName(Outside::MasterLibC6* define);

signals:
    void LeaveForward();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* box(int index) const { return chk_Free[std::size_t(index - 1)]; }
    QLabel* choice(int index) const { return lbl_Free[std::size_t(index)]; }

    qint32 m_itemNo = 0;
    std::array<QCheckBox*, 16> chk_Free{};
    // 0 the title, 1 to 16 the names of the choices.
    std::array<QLabel*, 17> lbl_Free{};
};

} // namespace CustEntryLib
