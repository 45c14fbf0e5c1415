/*
 * Nests a raised face, a sunken frame and the caption label inside an outer panel. The setters
 * change text, alignment and colours, while the resize handler alone sets the sizes and positions.
 */
#include "CustCallU2.h"

#include "Twips.h"

#include <QLabel>

namespace CustCallApp {

CustCallU2::CustCallU2(QWidget* parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    m_face = new QFrame(this);
    m_face->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_face->setAutoFillBackground(true);
    m_frame = new QFrame(m_face);
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_frame->setAutoFillBackground(true);
    m_label = new QLabel(QStringLiteral("Label"), m_frame);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString CustCallU2::Caption() const { return m_label->text(); }
void CustCallU2::setCaption(const QString& text) { m_label->setText(text); }

void CustCallU2::setAlignment(int a)
{
    // 1 is right and 2 is centred; any other value falls back to left.
    m_label->setAlignment((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

void CustCallU2::setUcBackColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void CustCallU2::setBackColor(const QColor& c)
{
    for (QWidget* w : {static_cast<QWidget*>(m_face), static_cast<QWidget*>(m_frame)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
    }
}

void CustCallU2::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    const int d60 = Platform::TwipsToPixels(60), d70 = Platform::TwipsToPixels(70), d100 = Platform::TwipsToPixels(100);
    // The strip of 60 twips left at the right and bottom shows the outer colour. Apart from
    // rounding, a width of 2000 twips gives a face of 1940, a frame of 1870 and a label of 1770;
    // qMax stops a tiny panel from going negative.
    m_face->setGeometry(0, 0, qMax(0, width() - d60), qMax(0, height() - d60));
    m_frame->setGeometry(d70 / 2, d70 / 2, qMax(0, m_face->width() - d70), qMax(0, m_face->height() - d70));
    m_label->setGeometry(d100 / 2, d100 / 2, qMax(0, m_frame->width() - d100), qMax(0, m_frame->height() - d100));
}

} // namespace CustCallApp
