#pragma once
// A multiple-choice free item of the customer form: its title and sixteen
// choices, each a check box with its name beside it. The choices come from
// the code list of the item's definition (ItemNo): code c names choice c
// (codes 1 to 16). A choice without a name is disabled, and so is the whole
// item when none is left. Enter on a box moves to the next enabled box, and
// from the last one on to the next field of the form (LeaveForward); a click
// on a choice's name ticks or clears its box. The item given the focus
// rests on its last box that takes input; Tab and Shift+Tab go through its
// boxes and out of the item on either side. The name of the box with the
// focus is lit, and stays lit while a box or another program is in front.
//
// Its look is stored with the host form's design data (ReadProperties,
// WriteProperties): "BackColor", "ForeColor", "Enabled", "Font",
// "BackStyle", "BorderStyle" and "ItemNo"; assigning any of them reports
// the change under its key (PropertyChanged).

#include <QColor>
#include <QFont>
#include <QFrame>

#include "FocusMoves.h"

#include <array>

class QCheckBox;
class QLabel;

namespace Outside { class MasterLibC6; }
namespace Platform { class PropertyBag; }

namespace CustEntryLib {

class CustEntryU1 : public QFrame {
    Q_OBJECT
public:
    explicit CustEntryU1(QWidget* parent = nullptr);

    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& color);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled);
    QFont Font() const { return font(); }
    void setFont(const QFont& font);
    // 0 transparent, 1 opaque.
    qint16 BackStyle() const { return m_backStyle; }
    void setBackStyle(qint16 style);
    // 0 no frame, 1 a single line.
    qint16 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);
    void Refresh() { update(); }

    // Index 1 to 16: 0 unchecked, 1 checked (other indexes read 0 and are
    // ignored when set).
    qint16 Value(int index) const;
    void setValue(int index, qint16 value);
    QString Caption() const;
    void setCaption(const QString& caption);
    qint32 ItemNo() const { return m_itemNo; }
    void setItemNo(qint32 itemNo);
    // Title and choices from the definitions; without definitions that can
    // be read (or none given) the item stays as designed.
    void SetItemName(Outside::MasterLibC6* define);

    // The stored look: each key read against its default (the font of the
    // host as the default font); a value equal to its default is not
    // written.
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

signals:
    void LeaveForward();
    void PropertyChanged(const QString& name);

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* box(int index) const { return chk_Free[std::size_t(index - 1)]; }
    QLabel* choice(int index) const { return lbl_Free[std::size_t(index)]; }

    QFont ambientFont() const;
    void applyLook();

    qint32 m_itemNo = 0;
    QColor m_backColor;
    QColor m_foreColor;
    qint16 m_backStyle = 1;
    qint16 m_borderStyle = 1;
    std::array<QCheckBox*, 16> chk_Free{};
    // 0 the title, 1 to 16 the names of the choices.
    std::array<QLabel*, 17> lbl_Free{};
    std::array<Platform::FocusDetour, 16> m_boxDetour;
};

} // namespace CustEntryLib
