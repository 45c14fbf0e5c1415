#pragma once
// CustCallU2: the caption panel of a roster item, a raised face with a
// sunken frame and the caption inside.

#include <QFrame>

class QLabel;

namespace CustCallApp {

class CustCallU2 : public QFrame {
    Q_OBJECT
public:
    explicit CustCallU2(QWidget* parent = nullptr);
    QString Caption() const;
    void setCaption(const QString& text);
    // 0 left, 1 right, 2 centre.
    void setAlignment(int alignment);
    void setUcBackColor(const QColor& c);
    void setBackColor(const QColor& c);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QFrame* m_face;
    QFrame* m_frame;
    QLabel* m_label;
};

} // namespace CustCallApp
