/*
 * Gives a caption cell its starting text and colours in the constructor.
 */
#include "SlipRosterU1.h"

#include "OleColor.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace SlipRosterLib {

SlipRosterU1::SlipRosterU1(QWidget* parent) : CaptionCell(100, parent)
{
    label()->setText(QStringLiteral("Label1"));
    QPalette text = label()->palette();
    // Blue is the high byte: 0x800000 is navy, 0xC0FFFF light yellow.
    text.setColor(QPalette::WindowText, Platform::OleColor(0x800000));
    label()->setPalette(text);
    paintBack(panel(), Platform::OleColor(0xC0FFFF));
    paintBack(button(), Platform::OleColor(0xC0FFFF));
}

} // namespace SlipRosterLib
