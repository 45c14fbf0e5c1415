#pragma once
// A caption on a coloured panel set into a button face: the caption cells
// of the screens' fields and grid columns (PettyCashU1, SlipRosterU1). It
// shows its properties and nothing more: clicks and the focus pass it by.
// The controls differ only in the label's margin inside the panel and in
// their design look.

#include <QColor>
#include <QFont>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace Platform {

class PropertyBag;

class CaptionCell : public QWidget {
    Q_OBJECT
public:
    // labelMargin: twips by which the label is smaller than its panel.
    CaptionCell(int labelMargin, QWidget* parent);

    QString Caption() const;
    void setCaption(const QString& caption);
    // The cell's own background, the margin around the button.
    QColor UcBackColor() const;
    void setUcBackColor(const QColor& color);
    // The frame's background; the button's face takes it too.
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QFont Font() const;
    void setFont(const QFont& font);
    // 0 left, 1 right, 2 centre.
    int Alignment() const;
    void setAlignment(int alignment);

    // The saved design data (keys UcBackColor, BackColor, Font, Alignment,
    // Caption); defaults are the container's background and font, left and
    // "Label".
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

signals:
    // A property was set (its name as in the design data), for the
    // container to save.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

    static void paintBack(QWidget* w, const QColor& c);
    QPushButton* button() const { return m_cmd; }
    QFrame* panel() const { return m_fra; }
    QLabel* label() const { return m_lbl; }

private:
    QColor ambientBack() const;
    QFont ambientFont() const;

    int m_labelMargin;

    QPushButton* m_cmd;
    QFrame* m_fra;
    QLabel* m_lbl;
};

} // namespace Platform
