#pragma once
// A caption on a raised, coloured cell: the captions of the petty cash
// screen's fields and grid columns. It shows its properties and nothing
// more: clicks and the focus pass it by.

#include <QColor>
#include <QFont>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace Platform { class PropertyBag; }

namespace PettyCashApp {

class PettyCashU1 : public QWidget {
    Q_OBJECT
public:
    explicit PettyCashU1(QWidget* parent = nullptr);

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
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor ambientBack() const;
    QFont ambientFont() const;
    static void paintBack(QWidget* w, const QColor& c);

    QPushButton* m_cmd;
    QFrame* m_fra;
    QLabel* m_lbl;
};

} // namespace PettyCashApp
