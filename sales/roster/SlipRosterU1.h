#pragma once
// SlipRosterU1: a caption on a coloured panel set into a button face, the
// captions of the roster search screen's fields. It shows its properties
// and nothing more: clicks and the focus pass it by. Freshly placed it
// shows its design look (light yellow, navy "Label1") until its properties
// are read or set.

#include <QColor>
#include <QFont>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace Platform { class PropertyBag; }

namespace SlipRosterLib {

class SlipRosterU1 : public QWidget {
    Q_OBJECT
public:
    explicit SlipRosterU1(QWidget* parent = nullptr);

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

} // namespace SlipRosterLib
