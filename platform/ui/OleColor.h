#pragma once
// Colours as the forms store them: a 32-bit value that is either a
// plain colour (red in the low byte, then green, then blue) or, with the
// top bit set, the index of a system colour (&H80000005 the window
// background, &H80000008 the window text, &H8000000F the button face,
// &H80000012 the button text). The system colours are taken from the
// application's palette.

#include <QColor>

namespace Platform {

enum SystemColorIndex : quint32 {
    vbWindowBackground = 0x80000005u,
    vbWindowText = 0x80000008u,
    vbButtonFace = 0x8000000Fu,
    vbButtonText = 0x80000012u,
};

// The colour an OLE colour value shows.
QColor OleColor(quint32 value);
// The OLE colour value of a plain colour (no system index).
quint32 ToOleColor(const QColor& color);

} // namespace Platform
