/*
 * Paints the same two-pixel frame in two ways. For option buttons, check boxes, tabs and combo
 * boxes, a proxy style lets the base style draw first and then adds the frame on top, judging by
 * the state flags in the style option. For listed fields, one overlay widget per screen follows
 * the application's focus changes, and moves, shows or hides itself.
 */
#include "FocusFrame.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace Platform {
namespace {

void drawFrame(const QStyleOption* option, QPainter* painter)
{
    if (!(option->state & QStyle::State_HasFocus) || !(option->state & QStyle::State_Enabled))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(FocusFrameColor(), 2));
    painter->setBrush(Qt::NoBrush);
    // The pen straddles its path, so the one-pixel inset keeps the stroke inside: for a width of
    // 100 the left line covers 0 to 2 and the right one 98 to 100.
    painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

} // namespace

QColor FocusFrameColor() { return QColor(0x00, 0x50, 0xD0); }

FocusFrameStyle::FocusFrameStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // A tab strip marks its current tab while it holds the focus.
    if (element == CE_RadioButton || element == CE_CheckBox || element == CE_TabBarTab)
        drawFrame(option, painter);
}

void FocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox)
        drawFrame(option, painter);
}

void InstallFocusFrame(QApplication* app)
{
    // Only the name is passed on, because setStyle deletes the application's old style; the proxy
    // makes its own base from it.
    app->setStyle(new FocusFrameStyle(app->style() ? app->style()->name() : QString()));
}

FocusMark::FocusMark(QWidget* screen, const QList<QWidget*>& fields) : QWidget(screen)
{
    setObjectName(QStringLiteral("focusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* f : fields)
        m_fields << f;
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusMark::follow(QWidget* now)
{
    for (const QPointer<QWidget>& f : m_fields) {
        // A composite field matches through its inner widget too; null focus matches nothing and
        // hides the mark.
        if (f && now && (now == f || f->isAncestorOf(now)) && f->isVisible()) {
            // mapTo needs the mark's parent to be an ancestor of the field.
            setGeometry(QRect(f->mapTo(parentWidget(), QPoint(0, 0)), f->size()));
            raise();
            show();
            return;
        }
    }
    hide();
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(FocusFrameColor(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace Platform
