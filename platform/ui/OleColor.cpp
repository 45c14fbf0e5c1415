#include "OleColor.h"

#include <QApplication>
#include <QPalette>

namespace Platform {

QColor OleColor(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (value & 0xFFu) {
        case 5: return p.color(QPalette::Base);
        case 8: return p.color(QPalette::Text);
        case 15: return p.color(QPalette::Button);
        case 18: return p.color(QPalette::ButtonText);
        case 13: return p.color(QPalette::Highlight);
        case 14: return p.color(QPalette::HighlightedText);
        case 17: return p.color(QPalette::Disabled, QPalette::Text);
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

quint32 ToOleColor(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace Platform
