/*
 * Shows a caption through three nested widgets: a push button in the cell, a frame lying over the
 * button, and a label inside the frame. The widgets themselves store the property values: a getter
 * reads back from the widget its setter wrote to, and the setter then emits PropertyChanged.
 * Loading goes through the setters and saving through the getters. The constructor fixes the
 * positions of the parts and resizeEvent() their sizes, both in twips converted to pixels.
 */
#include "CaptionCell.h"

#include "PropertyBag.h"
#include "Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace Platform {

CaptionCell::CaptionCell(int labelMargin, QWidget* parent)
    : QWidget(parent)
    , m_labelMargin(labelMargin)
    , m_cmd(new QPushButton(this))
    , m_fra(new QFrame(this))
    , m_lbl(new QLabel(m_fra))
{
    m_cmd->setObjectName(QStringLiteral("Cmd"));
    m_fra->setObjectName(QStringLiteral("Fra"));
    m_lbl->setObjectName(QStringLiteral("Lbl"));
    setFocusPolicy(Qt::NoFocus);
    m_cmd->setFocusPolicy(Qt::NoFocus);
    // A click on a part reaches the cell instead, whose default handling passes it on to the
    // container. The casts give the list one element type.
    for (QWidget* w : {static_cast<QWidget*>(m_cmd), static_cast<QWidget*>(m_fra), static_cast<QWidget*>(m_lbl)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cmd->move(TwipsToPixels(15), TwipsToPixels(45));
    m_fra->move(TwipsToPixels(60), TwipsToPixels(75));
    m_lbl->move(TwipsToPixels(30), TwipsToPixels(30));
    // Frame and button are siblings that overlap; below the button, the frame would be hidden
    // together with its label.
    m_fra->raise();
    // Set directly on the label, so that construction emits no PropertyChanged.
    m_lbl->setText(QStringLiteral("Label"));
    setAutoFillBackground(true);
}

// Sets both roles because a frame fills itself with Window and a button draws its face with
// Button.
void CaptionCell::paintBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QString CaptionCell::Caption() const { return m_lbl->text(); }
void CaptionCell::setCaption(const QString& caption)
{
    m_lbl->setText(caption);
    emit PropertyChanged(QStringLiteral("Caption"));
}
QColor CaptionCell::UcBackColor() const { return palette().color(QPalette::Window); }
void CaptionCell::setUcBackColor(const QColor& color)
{
    paintBack(this, color);
    emit PropertyChanged(QStringLiteral("UcBackColor"));
}
QColor CaptionCell::BackColor() const { return m_fra->palette().color(QPalette::Window); }

void CaptionCell::setBackColor(const QColor& color)
{
    paintBack(m_fra, color);
    paintBack(m_cmd, color);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

QFont CaptionCell::Font() const { return m_lbl->font(); }
void CaptionCell::setFont(const QFont& font)
{
    m_lbl->setFont(font);
    emit PropertyChanged(QStringLiteral("Font"));
}

int CaptionCell::Alignment() const
{
    const Qt::Alignment a = m_lbl->alignment();
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

// Values other than 1 and 2 mean left, so 7 is shown as left and reads back as 0.
void CaptionCell::setAlignment(int alignment)
{
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    m_lbl->setAlignment(h | Qt::AlignVCenter);
    emit PropertyChanged(QStringLiteral("Alignment"));
}

// Looked up at each call, so it follows the container's present colour; a cell without a parent
// uses its own.
QColor CaptionCell::ambientBack() const
{
    return parentWidget() ? parentWidget()->palette().color(QPalette::Window) : palette().color(QPalette::Window);
}

QFont CaptionCell::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QWidget::font();
}

void CaptionCell::ReadProperties(const PropertyBag& bag)
{
    // Every setter called here emits PropertyChanged, so a load is announced like five separate
    // changes.
    setUcBackColor(bag.ReadProperty(QStringLiteral("UcBackColor"), ambientBack()).value<QColor>());
    const QColor back = bag.ReadProperty(QStringLiteral("BackColor"), ambientBack()).value<QColor>();
    setBackColor(back);
    setFont(bag.ReadProperty(QStringLiteral("Font"), ambientFont()).value<QFont>());
    setAlignment(bag.ReadProperty(QStringLiteral("Alignment"), 0).toInt());
    setCaption(bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("Label")).toString());
}

void CaptionCell::WriteProperties(PropertyBag& bag) const
{
    // Keys and defaults match those in ReadProperties() and have to be changed together with them.
    bag.WriteProperty(QStringLiteral("UcBackColor"), UcBackColor(), ambientBack());
    bag.WriteProperty(QStringLiteral("BackColor"), BackColor(), ambientBack());
    bag.WriteProperty(QStringLiteral("Font"), Font(), ambientFont());
    bag.WriteProperty(QStringLiteral("Alignment"), Alignment(), 0);
    bag.WriteProperty(QStringLiteral("Caption"), Caption(), QStringLiteral("Label"));
}

void CaptionCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sizes in whole twips: the button 60 smaller than the cell, the frame
    // 70 smaller than the button, the label by its margin smaller than the
    // frame.
    const int h = PixelsToTwips(height());
    const int w = PixelsToTwips(width());
    // A cell 600 twips high gives a button of 540 and a frame of 470; a margin of 100 leaves the
    // label 370.
    const int bh = h - 60, bw = w - 60;
    const int fh = bh - 70, fw = bw - 70;
    // In a small cell the differences fall below zero and are cut to 0: a height of 80 gives a
    // button of 20 and a frame of -50, thus 0.
    m_cmd->resize(TwipsToPixels(qMax(0, bw)), TwipsToPixels(qMax(0, bh)));
    m_fra->resize(TwipsToPixels(qMax(0, fw)), TwipsToPixels(qMax(0, fh)));
    m_lbl->resize(TwipsToPixels(qMax(0, fw - m_labelMargin)), TwipsToPixels(qMax(0, fh - m_labelMargin)));
}

} // namespace Platform
